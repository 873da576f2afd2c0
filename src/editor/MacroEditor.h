#pragma once
// What the macro editor does, without a window: the speech and emote lists with their
// selections, the unsaved-changes flag and the file operations. The window's handlers call one
// operation each and then show the lists and the caption again.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "AppState.h"
#include "Dialogs.h"
#include "EditorList.h"
#include "FileSystem.h"

namespace kalvox::editor {

class MacroEditor {
 public:
  MacroEditor(AppState& state, Dialogs& dialogs);

  // Empties the main window's file-name bar and list (when the macro file has gone missing).
  std::function<void()> emptyMainWindow;
  // Shows the entry dialog modally; it has EditMode and ListKind set when this runs.
  std::function<void()> showEntryDialog;
  // Told of every change of a list's entries, so that a view can follow row by row.
  std::function<void(ListKind, const ListChange&)> listChanged;

  const EditorList& list(ListKind kind) const { return kind == ListKind::Speech ? speech_ : emote_; }
  // The user selected an entry in the list, or none (-1).
  void select(ListKind kind, int index) { edit(kind).select(index); }
  // The window's title: "Bearbeitung der Macros", with ": " and the file name once one is chosen.
  const std::string& caption() const { return caption_; }
  AppState& state() { return state_; }

  void open();           // FormShow, at every opening
  void closeQuery();     // FormCloseQuery: the window may close unless this raises an error
  void newList();        // ToolButton10Click
  void load();           // ToolButton1Click
  void save();           // ToolButton2Click
  void add(ListKind kind);     // ToolButton4Click, ToolButton7Click
  void change(ListKind kind);  // ToolButton5Click, ToolButton8Click
  void remove(ListKind kind);  // ToolButton6Click, ToolButton9Click

  // ListBox1DragOver, ListBox2DragOver: a drag is taken only by the list it began in.
  static bool dragOver(ListKind sender, ListKind source) { return sender == source; }
  // ListBox1DragDrop, ListBox2DragDrop: target is the entry under the drop point, -1 for none.
  void drop(ListKind kind, int target);

  // The entry dialog's confirmed text: appended and selected, or put in place of the selected
  // entry and selected.
  void appendEntry(ListKind kind, std::string_view text);
  void replaceSelectedEntry(ListKind kind, std::string_view text);

  // Empties both lists and fills them from the file MacroFile names.
  void Macrosladen();
  // Writes the speech entries, then the emote entries, to MacroFile; then Saved is 1. Over a file
  // another program wrote since the editor read or wrote it, only when the user says so; never
  // over a file of wide text.
  void macrosspeichern();

 private:
  EditorList& edit(ListKind kind) { return kind == ListKind::Speech ? speech_ : emote_; }
  void changed(ListKind kind, const ListChange& change);
  void empty(ListKind kind);
  void askToSaveChanges();
  void showCaptionFor(const std::string& path);
  void showNotice(const std::string& text);
  bool mayReplace(const std::string& path);

  // The file the lists were last read from or written to, and its stamp then.
  std::string knownFile_;
  std::optional<fs::FileStamp> knownStamp_;

  AppState& state_;
  Dialogs& dialogs_;
  EditorList speech_;
  EditorList emote_;
  std::string caption_;
};

// A file name typed without an extension gets ".mpd".
std::string withMacroExtension(const std::string& path);

}  // namespace kalvox::editor
