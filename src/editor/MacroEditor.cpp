#include "MacroEditor.h"

#include "DataFolder.h"
#include "EditorTexts.h"
#include "FileSystem.h"
#include "LineFile.h"
#include "MacroFileNotice.h"
#include "MacroRules.h"
#include "Win1252.h"

namespace kalvox::editor {
namespace {

constexpr std::string_view kMacroExtension = ".mpd";

}  // namespace

std::string withMacroExtension(const std::string& path) {
  const auto name = fileNamePart(path);
  // A leading dot names a hidden file on Linux and is no extension.
  if (name.empty() || name.find('.', 1) != std::string::npos) return path;
  return path + std::string(kMacroExtension);
}

MacroEditor::MacroEditor(AppState& state, Dialogs& dialogs) : state_(state), dialogs_(dialogs) {}

void MacroEditor::open() {
  auto& macroFile = state_.Hauptformular.MacroFile;
  if (!hasMacroFile(state_.Hauptformular)) {
    caption_ = texts::kCaption;
  } else if (!fs::isFile(macroFile)) {
    dialogs_.showMessage(missingMacroFileNotice(macroFile));
    macroFile = kNoMacroFile;
    caption_ = texts::kCaption;
    if (emptyMainWindow) emptyMainWindow();
    empty(ListKind::Speech);
    empty(ListKind::Emote);
    return;  // Saved stays as it was
  } else {
    showCaptionFor(macroFile);
    Macrosladen();
  }
  speech_.select(0);
  emote_.select(0);
  state_.Macrobearbeitung.Saved = 1;
}

void MacroEditor::closeQuery() {
  if (state_.Macrobearbeitung.Saved == 0) askToSaveChanges();
}

void MacroEditor::newList() {
  if (state_.Macrobearbeitung.Saved == 0) askToSaveChanges();
  empty(ListKind::Speech);
  empty(ListKind::Emote);
  caption_ = texts::kCaption;
  state_.Macrobearbeitung.Saved = 1;
}

void MacroEditor::load() {
  const auto chosen = dialogs_.chooseFileToOpen({state_.Hauptformular.DataDir, ""});
  if (!chosen) return;
  state_.Hauptformular.MacroFile = withMacroExtension(*chosen);
  showCaptionFor(state_.Hauptformular.MacroFile);
  Macrosladen();
}

void MacroEditor::save() {
  if (speech_.lines.empty() && emote_.lines.empty()) {
    showNotice(texts::listsEmpty());
    return;
  }
  const auto& hf = state_.Hauptformular;
  const auto chosen = dialogs_.chooseFileToSave({hf.DataDir, hasMacroFile(hf) ? hf.MacroFile : ""});
  if (!chosen) return;
  state_.Hauptformular.MacroFile = withMacroExtension(*chosen);
  showCaptionFor(state_.Hauptformular.MacroFile);
  macrosspeichern();
}

void MacroEditor::add(ListKind kind) {
  state_.Eingabe.EditMode = 1;
  state_.Eingabe.ListKind = static_cast<std::uint8_t>(kind);
  if (showEntryDialog) showEntryDialog();
}

void MacroEditor::change(ListKind kind) {
  const auto& changed = list(kind);
  if (changed.lines.empty()) {
    showNotice(texts::nothingToChange(kind));
    return;
  }
  // The entry dialog replaces the selected entry; without one there is nothing to replace.
  if (!changed.hasSelection()) {
    showNotice(texts::nothingSelectedToChange(kind));
    return;
  }
  // The entry field ends its text at a NUL: confirming it would cut the entry short.
  if (changed.lines[static_cast<std::size_t>(changed.selected)].find('\0') != std::string_view::npos) {
    showNotice(texts::nulInSelectedEntry());
    return;
  }
  state_.Eingabe.EditMode = 2;
  state_.Eingabe.ListKind = static_cast<std::uint8_t>(kind);
  if (showEntryDialog) showEntryDialog();
}

void MacroEditor::remove(ListKind kind) {
  auto& shortened = edit(kind);
  if (shortened.lines.empty()) {
    showNotice(texts::nothingToDelete(kind));
    return;
  }
  const auto answer = dialogs_.showMessage(
      {"Frage", texts::deleteQuestion(kind), MessageButtons::YesNo, MessageIcon::Question});
  if (answer != MessageAnswer::Yes) return;
  const long long removed = shortened.selected;
  if (removed >= 0) {
    shortened.lines.erase(static_cast<std::size_t>(removed));
    changed(kind, {ListChange::Kind::Removed, static_cast<std::size_t>(removed)});
  }
  const auto left = static_cast<long long>(shortened.lines.size());
  // The entry that followed the removed one, or the new last entry.
  shortened.select(removed > left - 1 ? left - 1 : removed);
  state_.Macrobearbeitung.Saved = 0;
}

void MacroEditor::drop(ListKind kind, int target) {
  auto& dropped = edit(kind);
  const int dragged = dropped.selected;
  // A drag begun below the last entry carries nothing.
  if (dragged < 0) return;
  if (dragged != target) {
    const auto from = static_cast<std::size_t>(dragged);
    const auto to = target < 0 ? dropped.lines.size() - 1 : static_cast<std::size_t>(target);
    dropped.lines.move(from, to);
    changed(kind, {ListChange::Kind::Moved, from, to});
  }
  dropped.select(target);
  state_.Macrobearbeitung.Saved = 0;
}

void MacroEditor::appendEntry(ListKind kind, std::string_view text) {
  auto& entries = edit(kind);
  entries.lines.append(text);
  changed(kind, {ListChange::Kind::Appended, entries.lines.size() - 1});
  entries.select(static_cast<long long>(entries.lines.size()) - 1);
}

void MacroEditor::replaceSelectedEntry(ListKind kind, std::string_view text) {
  auto& entries = edit(kind);
  if (!entries.hasSelection()) return;
  const auto i = static_cast<std::size_t>(entries.selected);
  // In place: inserted at i, then the old entry, now at i + 1, removed.
  entries.lines.insert(i, text);
  entries.lines.erase(i + 1);
  changed(kind, {ListChange::Kind::Replaced, i});
  entries.select(static_cast<long long>(i));
}

void MacroEditor::Macrosladen() {
  empty(ListKind::Speech);
  empty(ListKind::Emote);
  const std::string& path = state_.Hauptformular.MacroFile;
  // Taken before reading: a write in between makes the next save ask once too often, never once
  // too few.
  const auto stamp = fs::fileStamp(path);
  auto lists = splitMacroLines(LoadMacroLines(path));
  speech_.lines = std::move(lists.speech);
  emote_.lines = std::move(lists.emote);
  knownFile_ = path;
  knownStamp_ = stamp;
  changed(ListKind::Speech, {ListChange::Kind::Reset});
  changed(ListKind::Emote, {ListChange::Kind::Reset});
}

void MacroEditor::macrosspeichern() {
  const std::string& path = state_.Hauptformular.MacroFile;
  if (!mayReplace(path)) return;
  SaveLines(path, joinMacroLines(speech_.lines, emote_.lines));
  knownFile_ = path;
  knownStamp_ = fs::fileStamp(path);
  state_.Macrobearbeitung.Saved = 1;
}

// A file chosen in the save dialog is replaced as the user chose, but the file the lists came
// from may have been written since by another program (a second Kalvox, a text editor): that
// newer content is replaced only when the user says so.
bool MacroEditor::mayReplace(const std::string& path) {
  const auto now = fs::fileStamp(path);
  if (!now) return true;  // nothing there to lose
  const bool known = path == knownFile_;
  if (known && now == knownStamp_) return true;  // as the editor read or wrote it
  refuseToReplaceWideText(path);
  if (!known) return true;
  const auto answer = dialogs_.showMessage(
      {"Frage", texts::changedSinceReadQuestion(pathInText(path)), MessageButtons::YesNo, MessageIcon::Question});
  return answer == MessageAnswer::Yes;
}

void MacroEditor::changed(ListKind kind, const ListChange& change) {
  if (listChanged) listChanged(kind, change);
}

void MacroEditor::empty(ListKind kind) {
  edit(kind).clear();
  changed(kind, {ListChange::Kind::Reset});
}

void MacroEditor::askToSaveChanges() {
  const auto answer = dialogs_.showMessage(
      {"Frage", texts::unsavedChangesQuestion(), MessageButtons::YesNo, MessageIcon::Question});
  if (answer == MessageAnswer::Yes) save();
}

void MacroEditor::showCaptionFor(const std::string& path) {
  caption_ = texts::captionWithFile(pathInText(fileNamePart(path)));
}

void MacroEditor::showNotice(const std::string& text) { dialogs_.showMessage({"Hinweis", text}); }

}  // namespace kalvox::editor
