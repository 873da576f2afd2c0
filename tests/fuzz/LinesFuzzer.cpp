// Any bytes split into lines: no line holds CR or LF; the lines are those of a plain reading of
// the format; joining them loses no byte but line breaks, and splitting again gives the same
// lines; the editor's split and the main window's views sort every line exactly once and keep the
// file order; UTF-16 text is told from single bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "LineFile.h"
#include "MacroRules.h"
#include "WideText.h"

using namespace kalvox;

namespace {

// The format read byte by byte, as simply as it can be said.
std::vector<std::string> plainSplit(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') line += bytes[i++];
    lines.push_back(line);
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
  }
  return lines;
}

std::string withoutBreaks(std::string_view bytes) {
  std::string kept;
  for (char c : bytes) {
    if (c != '\r' && c != '\n') kept += c;
  }
  return kept;
}

// a is b with some lines left out, in b's order.
bool isOrderedPart(const LineList& a, const LineList& b, std::vector<bool>& taken) {
  std::size_t j = 0;
  for (auto line : a) {
    // Views share the file's buffer: the same line is the same address.
    while (j < b.size() && (b[j].data() != line.data() || b[j].size() != line.size())) ++j;
    if (j == b.size() || taken[j]) return false;
    taken[j++] = true;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto views = splitLines(bytes);
  const auto plain = plainSplit(bytes);
  FUZZ_CHECK(views.size() == plain.size());
  LineList lines;
  for (std::size_t i = 0; i < views.size(); ++i) {
    FUZZ_CHECK(views[i] == plain[i]);
    FUZZ_CHECK(views[i].find_first_of("\r\n") == std::string_view::npos);
    lines.append(views[i]);
  }

  const std::string joined = joinLines(lines);
  FUZZ_CHECK(withoutBreaks(joined) == withoutBreaks(bytes));
  const auto again = splitLines(joined);
  FUZZ_CHECK(again.size() == lines.size());
  for (std::size_t i = 0; i < again.size(); ++i) FUZZ_CHECK(again[i] == lines[i]);

  // Single bytes without a NUL are never taken for wide text (unless they begin like its mark);
  // the same text as UTF-16 without a mark always is, once it has a line break.
  if (bytes.find('\0') == std::string_view::npos && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) {
    FUZZ_CHECK(wideTextOf(bytes) == WideText::None);
  }
  if (bytes.find_first_of("\r\n") != std::string_view::npos) {
    std::string littleEndian, bigEndian;
    for (char c : bytes) {
      littleEndian += {c, '\0'};
      bigEndian += {'\0', c};
    }
    FUZZ_CHECK(wideTextOf(littleEndian) != WideText::None && wideTextOf(bigEndian) != WideText::None);
  }

  // The editor's lists: every line in exactly one, by its first byte, in file order.
  const LineList shared(nullptr, std::vector<std::string_view>(views.begin(), views.end()));
  const auto lists = splitMacroLines(shared);
  FUZZ_CHECK(lists.speech.size() + lists.emote.size() == shared.size());
  std::vector<bool> taken(shared.size(), false);
  FUZZ_CHECK(isOrderedPart(lists.speech, shared, taken));
  FUZZ_CHECK(isOrderedPart(lists.emote, shared, taken));
  for (auto line : lists.speech) FUZZ_CHECK(line.empty() || line.front() != ':');
  for (auto line : lists.emote) FUZZ_CHECK(!line.empty() && line.front() == ':');
  // Written by the editor and read again: the same two lists.
  const std::string written = joinLines(joinMacroLines(lists.speech, lists.emote));
  const auto rewritten = splitLines(written);
  const auto reread = splitMacroLines(LineList(nullptr, rewritten));
  FUZZ_CHECK(reread.speech == lists.speech && reread.emote == lists.emote);

  // The main window's two views: every line in exactly one, by whether it holds ": ".
  const auto speechView = viewLines(shared, View::Speech);
  const auto emoteView = viewLines(shared, View::Emote);
  FUZZ_CHECK(speechView.size() + emoteView.size() == shared.size());
  std::vector<bool> shown(shared.size(), false);
  FUZZ_CHECK(isOrderedPart(speechView, shared, shown));
  FUZZ_CHECK(isOrderedPart(emoteView, shared, shown));
  for (auto line : speechView) FUZZ_CHECK(line.find(": ") == std::string_view::npos);
  for (auto line : emoteView) FUZZ_CHECK(line.find(": ") != std::string_view::npos);
  return 0;
}
