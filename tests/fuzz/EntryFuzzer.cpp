// The entry dialog's rules on any bytes: the stored text is the typed one without leading and
// trailing characters up to code 32, everything between kept byte for byte, behind the marker
// ": " for an emote; a text with CR, LF or NUL between its ends is refused and changes nothing;
// a change opened on an entry the dialog wrote and confirmed unedited gives back that same entry.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "MacroEditor.h"
#include "TextEntry.h"

using namespace kalvox;
using namespace kalvox::editor;

namespace {

class SilentDialogs : public Dialogs {
 public:
  MessageAnswer showMessage(const MessageSpec&) override { return MessageAnswer::Ok; }
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> chooseFileToSave(const FileDialogSpec&) override { return std::nullopt; }
};

bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = (data[0] & 1) ? ListKind::Emote : ListKind::Speech;
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);

  const auto trimmed = trimControls(typed);
  FUZZ_CHECK(trimmed.empty() || (!blankOrControl(trimmed.front()) && !blankOrControl(trimmed.back())));
  // Only the ends go: what is left is one piece of the typed text, and all around it was trimmable.
  const auto start = static_cast<std::size_t>(trimmed.data() - typed.data());
  FUZZ_CHECK(start + trimmed.size() <= typed.size());
  for (std::size_t i = 0; i < start; ++i) FUZZ_CHECK(blankOrControl(typed[i]));
  for (std::size_t i = start + trimmed.size(); i < typed.size(); ++i) FUZZ_CHECK(blankOrControl(typed[i]));

  AppState state;
  SilentDialogs dialogs;
  MacroEditor editor(state, dialogs);
  TextEntry entry(editor, dialogs);
  editor.showEntryDialog = [] {};

  // Add.
  state.Macrobearbeitung.Saved = 1;
  editor.add(kind);
  const auto addSetup = entry.setUp();
  FUZZ_CHECK(addSetup.fieldText.empty());
  const bool oneLine = trimmed.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
  FUZZ_CHECK(entry.confirm(typed) == oneLine);
  if (!oneLine) {
    FUZZ_CHECK(editor.list(kind).lines.empty() && state.Macrobearbeitung.Saved == 1);
    return 0;
  }
  const std::string expected = (kind == ListKind::Emote ? ": " : "") + std::string(trimmed);
  const auto& list = editor.list(kind);
  FUZZ_CHECK(list.lines.size() == 1 && list.lines[0] == expected && list.selected == 0);
  FUZZ_CHECK(state.Macrobearbeitung.Saved == 0);

  // Change, confirmed as shown: the same entry.
  state.Macrobearbeitung.Saved = 1;
  editor.change(kind);
  const auto changeSetup = entry.setUp();
  FUZZ_CHECK(changeSetup.fieldText == trimmed);
  FUZZ_CHECK(entry.confirm(changeSetup.fieldText));
  FUZZ_CHECK(list.lines.size() == 1 && list.lines[0] == expected && list.selected == 0);
  FUZZ_CHECK(state.Macrobearbeitung.Saved == 0);
  FUZZ_CHECK(editor.list(kind == ListKind::Emote ? ListKind::Speech : ListKind::Emote).lines.empty());
  return 0;
}
