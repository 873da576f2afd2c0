#pragma once
// What a macro file's lines mean: which are emotes for the editor, which the main window shows
// in which view, and the order in which the editor writes them.

#include <string_view>

#include "LineList.h"

namespace kalvox {

// The emote marker, in front of every emote that Kalvox writes.
inline constexpr std::string_view kEmoteMarker = ": ";

enum class View { Speech, Emote };

// The editor sorts a line into its emote list when its first byte is ":".
bool isEditorEmote(std::string_view line) noexcept;

// The main window shows a line in the emote view when it holds ": " anywhere.
bool isEmoteViewLine(std::string_view line) noexcept;

struct MacroLists {
  LineList speech;
  LineList emote;
};

// The editor's two lists from a macro file's lines, each in file order.
MacroLists splitMacroLines(const LineList& fileLines);

// The main window's lines for a view, in file order.
LineList viewLines(const LineList& fileLines, View view);

// The lines a macro file holds: speech lines, then emote lines.
LineList joinMacroLines(const LineList& speech, const LineList& emote);

}  // namespace kalvox
