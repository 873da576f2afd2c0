// The Windows entry dialog's conversion between the field's text and the bytes of a line, with
// the system's ANSI code page given, so the UTF-8 system code page is tested on any system.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FileCodePage.h"
#include "PrintableText.h"

namespace kalvox::win32ui {
namespace {

TEST(FileCodePage, IsTheAnsiCodePageUnlessThatIsUtf8) {
  const std::pair<UINT, UINT> cases[] = {{1252, 1252}, {CP_UTF8, 1252}, {1250, 1250}, {1251, 1251}};
  for (const auto& [ansi, file] : cases) EXPECT_EQ(fileCodePage(ansi), file) << ansi;
}

TEST(FileCodePage, TypedTextBecomesLineBytesOrIsRefused) {
  struct Case {
    UINT ansiCodePage;
    std::wstring typed;
    std::optional<std::string> bytes;  // nothing: the notice, the dialog stays open
  };
  const Case cases[] = {
      {CP_UTF8, L"Hallo", "Hallo"},
      {CP_UTF8, L"Gr\u00FC\u00DFe, J\u00F6rg! 5 \u20AC", "Gr\xFC\xDF" "e, J\xF6rg! 5 \x80"},
      {CP_UTF8, L"", ""},
      {CP_UTF8, L"Hallo \u263A", std::nullopt},
      {CP_UTF8, L"\u0101", std::nullopt},  // ā: no look-alike "a" in its place
      {1252, L"Gr\u00FC\u00DFe \u20AC", "Gr\xFC\xDF" "e \x80"},
      {1252, L"\u0101", std::nullopt},
      {1250, L"\u0141\u00F3d\u017A", "\xA3\xF3" "d\x9F"},  // Łódź in the system's own code page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ansiCodePage << " " << c.bytes.value_or("(refused)"));
    EXPECT_EQ(toCodePage(c.typed, fileCodePage(c.ansiCodePage)), c.bytes);
  }
}

TEST(FileCodePage, EveryPrintableByteOfALineSurvivesTheField) {
  const std::string line = test::printableWindows1252();
  for (UINT ansi : {1252u, static_cast<UINT>(CP_UTF8)}) {
    const std::wstring shown = fromCodePage(line, fileCodePage(ansi));
    EXPECT_EQ(shown.size(), line.size()) << ansi;
    EXPECT_EQ(toCodePage(shown, fileCodePage(ansi)), line) << ansi;
  }
  EXPECT_EQ(fromCodePage("Gr\xFC\xDF" "e \x80", fileCodePage(CP_UTF8)), L"Gr\u00FC\u00DFe \u20AC");
}

}  // namespace
}  // namespace kalvox::win32ui
