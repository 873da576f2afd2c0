/*
 * Sorts macro lines by two independent emote tests, one for the editor's lists and one for the
 * main window's views, and joins the editor's lists again.
 */
#include "MacroRules.h"

namespace kalvox {

bool isEditorEmote(std::string_view line) noexcept { return !line.empty() && line.front() == ':'; }

// Can disagree with isEditorEmote: ":wave" is an emote only there, "note: hi" only here.
bool isEmoteViewLine(std::string_view line) noexcept {
  return line.find(kEmoteMarker) != std::string_view::npos;
}

MacroLists splitMacroLines(const LineList& fileLines) {
  return {fileLines.filtered([](std::string_view line) { return !isEditorEmote(line); }),
          fileLines.filtered(isEditorEmote)};
}

LineList viewLines(const LineList& fileLines, View view) {
  const bool emote = view == View::Emote;
  return fileLines.filtered([emote](std::string_view line) { return isEmoteViewLine(line) == emote; });
}

LineList joinMacroLines(const LineList& speech, const LineList& emote) {
  LineList all = speech;
  all.appendAll(emote);
  return all;
}

}  // namespace kalvox
