#pragma once
// What the text entry dialog does, without a window: how it sets itself up for the editor's
// EditMode and ListKind, and how a confirmed text goes into the editor's list.

#include <optional>
#include <string>
#include <string_view>

#include "MacroEditor.h"

namespace kalvox::editor {

// Typing stops at this many characters; longer entries read from a file are kept whole.
inline constexpr int kTypingLimit = 79;

struct EntrySetup {
  std::string caption;
  std::string label;        // StaticText1
  bool markerNoticeShown;   // Label1
  std::string fieldText;    // Edit1
};

class TextEntry {
 public:
  TextEntry(MacroEditor& editor, Dialogs& dialogs);

  // FormShow.
  EntrySetup setUp() const;
  // ToolButton1Click with the field's text as typed (UTF-8). False, after a notice, when the
  // text holds a character a macro file cannot store; the dialog then stays open.
  bool confirmTyped(std::string_view utf8);
  // ToolButton1Click with the field's text converted to the code page of macro files, or nothing
  // when it holds a character the code page lacks: then a notice, false, and the dialog stays open.
  bool confirmConverted(const std::optional<std::string>& bytes);
  // ToolButton1Click with the field's text as bytes. False, after a notice, when the text holds a
  // line break or a NUL between its ends: every entry is one line of the macro file, so such a
  // text would come back as several entries, or cut off. The dialog then stays open.
  bool confirm(std::string_view typed);
  // A paste into a field that would cut the pasted text at its first line break (the Windows
  // one), with that text as bytes of any code page that keeps ASCII as it is. What the paste puts
  // into the field: the text without the blanks and controls at an end that hold a break, as
  // confirm would trim them. Nothing, after the notice confirm gives, when a break stands between
  // its ends: the paste is refused rather than cut.
  std::optional<std::string> pasted(std::string_view text);

 private:
  // Shows why the text cannot be one entry of a macro file, if it cannot.
  bool refused(std::string_view text);

  MacroEditor& editor_;
  Dialogs& dialogs_;
};

// Leading and trailing characters with codes up to 32 removed; code 160 stays.
std::string_view trimControls(std::string_view text);

// An emote entry as the field shows it for a change: without ": ", or without a lone ":".
std::string_view withoutEmoteMarker(std::string_view entry);

}  // namespace kalvox::editor
