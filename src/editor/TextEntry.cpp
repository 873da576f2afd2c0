/*
 * Turns the text of the entry dialog into one macro entry and hands it to MacroEditor. setUp and
 * confirm both read EditMode and ListKind, which the editor sets before it shows the dialog. Typed
 * text is converted, trimmed and checked, and an emote gets its marker before it is stored. Pasted
 * text goes back to the caller instead, after the same check.
 */
#include "TextEntry.h"

#include "EditorTexts.h"
#include "MacroRules.h"
#include "Win1252.h"

namespace kalvox::editor {
namespace {

// The cast matters where char is signed: byte 0xE4 would be -28 there and be trimmed like a
// control.
bool isControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool holdsBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why a text cannot be one entry of a macro file, or nothing when it can.
std::optional<std::string> whyNotOneLine(std::string_view text) {
  if (holdsBreak(text)) return texts::lineBreakInText();
  if (text.find('\0') != std::string_view::npos) return texts::characterNotStorable();
  return std::nullopt;
}

}  // namespace

std::string_view trimControls(std::string_view text) {
  while (!text.empty() && isControlOrBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isControlOrBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The full marker is tried before the single colon, and only one of them is cut.
std::string_view withoutEmoteMarker(std::string_view entry) {
  if (entry.starts_with(kEmoteMarker)) return entry.substr(kEmoteMarker.size());
  if (entry.starts_with(':')) return entry.substr(1);
  return entry;
}

TextEntry::TextEntry(MacroEditor& editor, Dialogs& dialogs) : editor_(editor), dialogs_(dialogs) {}

EntrySetup TextEntry::setUp() const {
  const auto& mode = editor_.state().Eingabe;
  const auto kind = static_cast<ListKind>(mode.ListKind);
  const bool change = mode.EditMode == 2;
  const bool emote = kind == ListKind::Emote;
  EntrySetup setup{texts::entryCaption(kind, change), texts::entryLabel(kind), emote, ""};
  const auto& entries = editor_.list(kind);
  if (change && entries.hasSelection()) {
    const auto entry = entries.lines[static_cast<std::size_t>(entries.selected)];
    // The field shows an emote without its marker because confirm puts one in front again.
    setup.fieldText = emote ? withoutEmoteMarker(entry) : entry;
  }
  return setup;
}

bool TextEntry::confirmTyped(std::string_view utf8) { return confirmConverted(utf8ToWin1252(utf8)); }

bool TextEntry::confirmConverted(const std::optional<std::string>& bytes) {
  if (!bytes) {
    dialogs_.showMessage({"Hinweis", texts::characterNotStorable()});
    return false;
  }
  return confirm(*bytes);
}

bool TextEntry::confirm(std::string_view typed) {
  const auto& mode = editor_.state().Eingabe;
  std::string text(trimControls(typed));
  // Trimming comes first, so a break or NUL at either end is dropped and only one inside the text
  // is refused.
  if (refused(text)) return false;
  if (mode.ListKind == static_cast<std::uint8_t>(ListKind::Emote)) text.insert(0, kEmoteMarker);
  const auto kind = static_cast<ListKind>(mode.ListKind);
  if (mode.EditMode == 1) {
    editor_.appendEntry(kind, text);
  } else {
    // The editor opens a change only with an entry selected.
    if (!editor_.list(kind).hasSelection()) return true;
    editor_.replaceSelectedEntry(kind, text);
  }
  // Reached only after an entry was added or replaced; refused text leaves the flag alone.
  editor_.state().Macrobearbeitung.Saved = 0;
  return true;
}

std::optional<std::string> TextEntry::pasted(std::string_view text) {
  // Blanks next to the field's text stay: " Welt" pasted after "Hallo" keeps its space.
  const auto kept = trimControls(text);
  // kept is a view into text, so the pointer difference is the length of the leading part. For "\n
  // Hallo " head is "\n " and tail is " ": head holds a break and goes, tail stays, and the result
  // is "Hallo ".
  const auto head = text.substr(0, static_cast<std::size_t>(kept.data() - text.data()));
  const auto tail = text.substr(head.size() + kept.size());
  if (holdsBreak(head)) text.remove_prefix(head.size());
  if (holdsBreak(tail)) text.remove_suffix(tail.size());
  if (refused(text)) return std::nullopt;
  return std::string(text);
}

bool TextEntry::refused(std::string_view text) {
  const auto refusal = whyNotOneLine(text);
  if (refusal) dialogs_.showMessage({"Hinweis", *refusal});
  return refusal.has_value();
}

}  // namespace kalvox::editor
