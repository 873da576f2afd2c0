#pragma once
// An editor and its entry dialog over a temporary data folder, with scripted answers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MacroEditor.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TextEntry.h"

namespace kalvox::editor::test {

using Lines = std::vector<std::string>;
using kalvox::test::readBytes;
using kalvox::test::writeBytes;

inline MessageAnswer yes() { return MessageAnswer::Yes; }
inline MessageAnswer no() { return MessageAnswer::No; }

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    state.Hauptformular.DataDir = dir.path();
    state.Hauptformular.MacroFile = "0";
    editor.emptyMainWindow = [this] { ++mainWindowEmptied; };
    // A view that follows the change notices, as the window's lists do.
    editor.listChanged = [this](ListKind kind, const ListChange& change) {
      auto& view = followed(kind);
      const auto& lines = editor.list(kind).lines;
      switch (change.kind) {
        case ListChange::Kind::Reset: view = lines; break;
        case ListChange::Kind::Appended: view.append(lines[change.from]); break;
        case ListChange::Kind::Replaced:
          view.erase(change.from);
          view.insert(change.from, lines[change.from]);
          break;
        case ListChange::Kind::Removed: view.erase(change.from); break;
        case ListChange::Kind::Moved: view.move(change.from, change.to); break;
      }
    };
    editor.showEntryDialog = [this] {
      const auto setup = entry.setUp();
      entryShownWith.push_back(setup);
      if (typedInEntry) entry.confirm(*typedInEntry);  // else: cancelled
    };
  }

  // A view that followed the notices shows the lists as they are.
  void expectViewsFollowed() {
    for (auto kind : {ListKind::Speech, ListKind::Emote}) {
      EXPECT_EQ(followed(kind).toStrings(), editor.list(kind).lines.toStrings()) << static_cast<int>(kind);
    }
  }
  void TearDown() override {
    expectViewsFollowed();
    EXPECT_EQ(dialogs.takeErrorBoxes(), Lines{}) << "unexpected errors";
  }

  LineList& followed(ListKind kind) { return kind == ListKind::Speech ? followedSpeech : followedEmote; }

  // A macro file in the data folder holding bytes.
  std::string macroFile(const std::string& name, const std::string& bytes) {
    const auto path = dir.file(name);
    writeBytes(path, bytes);
    return path;
  }

  // Opens the editor on a file holding bytes.
  void openOn(const std::string& bytes) {
    state.Hauptformular.MacroFile = macroFile("macros.mpd", bytes);
    editor.open();
  }

  // Fills a list as typed through the entry dialog and leaves the editor as just opened.
  void fill(ListKind kind, const Lines& texts) {
    for (const auto& text : texts) {
      typedInEntry = text;
      editor.add(kind);
    }
    typedInEntry.reset();
    editor.select(kind, 0);
    state.Macrobearbeitung.Saved = 1;
  }

  // Empty lists, nothing unsaved, no messages yet.
  void startOver() {
    expectViewsFollowed();
    EXPECT_EQ(dialogs.takeErrorBoxes(), Lines{}) << "unexpected errors";
    state.Macrobearbeitung.Saved = 1;
    editor.newList();
    dialogs = {};
  }

  Lines lines(ListKind kind) const { return editor.list(kind).lines.toStrings(); }
  int selected(ListKind kind) const { return editor.list(kind).selected; }
  int saved() const { return state.Macrobearbeitung.Saved; }

  kalvox::test::TempDir dir;
  AppState state;
  kalvox::test::ScriptedDialogs dialogs;
  MacroEditor editor{state, dialogs};
  TextEntry entry{editor, dialogs};

  LineList followedSpeech;
  LineList followedEmote;
  int mainWindowEmptied = 0;
  std::vector<EntrySetup> entryShownWith;
  std::optional<std::string> typedInEntry;  // what the user confirms in the entry dialog; nothing: cancel
};

constexpr auto Speech = ListKind::Speech;
constexpr auto Emote = ListKind::Emote;

}  // namespace kalvox::editor::test
