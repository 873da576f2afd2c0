#pragma once
// The editor's and the entry dialog's own texts, as Windows-1252 bytes.

#include <string>
#include <string_view>

#include "EditorList.h"

namespace kalvox::editor::texts {

inline constexpr std::string_view kCaption = "Bearbeitung der Macros";
inline constexpr std::string_view kSpeechHeading = "Sprache";
inline constexpr std::string_view kEmoteHeading = "Emotes";

// The hint of the editor's ToolButton1 ... 9 as its caption strip shows it; empty for
// ToolButton10, which has none, and for other numbers.
std::string editorButtonHint(int buttonNumber);
// The hint of the entry dialog's ToolButton1 and 2.
std::string entryButtonHint(int buttonNumber);
std::string captionWithFile(std::string_view fileName);

std::string unsavedChangesQuestion();
std::string listsEmpty();
std::string changedSinceReadQuestion(std::string_view shownPath);
std::string nothingToChange(ListKind kind);
std::string nothingSelectedToChange(ListKind kind);
std::string nulInSelectedEntry();
std::string nothingToDelete(ListKind kind);
std::string deleteQuestion(ListKind kind);

std::string entryCaption(ListKind kind, bool change);
std::string entryLabel(ListKind kind);
std::string markerNotice();
std::string characterNotStorable();
std::string lineBreakInText();

}  // namespace kalvox::editor::texts
