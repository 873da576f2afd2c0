/*
 * Drives the editor's logic without its windows. The tests script the answers of the dialogs and
 * the text for the entry dialog, call an editor method, and then compare the lists, the selection,
 * the Saved flag, the caption and the files on disk. Answers must be scripted before the call that
 * needs them, because the dialogs are answered inside that call. The fixture also compares its
 * views with the lists at the end of a test and in startOver(), so a wrong change notice fails
 * tests that never look at the views.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>

#include "EditorFixture.h"
#include "EditorTexts.h"
#include "KalvoxError.h"
#include "Win1252.h"

namespace kalvox::editor::test {
namespace {

// The editor's texts are Windows-1252 bytes while the literals here are UTF-8, so expected texts
// with umlauts go through cp1252(). Pure ASCII texts such as kListsEmpty need no conversion.
const std::string kQuestion = cp1252(
    "Die letzten Änderungen wurden nicht gespeichert, die letzten Änderungen gehen verloren. "
    "Soll jetzt gespeichert werden?");
#ifdef _WIN32
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif
const std::string kListsEmpty = "Die Listen sind leer. Es kann nicht gespeichert werden, was nicht da ist!";

using Opening = EditorFixture;

// With no file to read, opening has nothing to replace the lists with, so unsaved entries survive
// it. Opening still sets Saved to 1.
TEST_F(Opening, WithoutFileKeepsTheListsAndCountsThemSaved) {
  editor.open();
  EXPECT_EQ(editor.caption(), "Bearbeitung der Macros");
  EXPECT_TRUE(lines(Speech).empty());
  EXPECT_EQ(selected(Speech), -1);
  EXPECT_EQ(saved(), 1);
  editor.closeQuery();  // asks nothing: an unscripted question would fail
  EXPECT_TRUE(dialogs.shown.empty());

  // Entries added, the question on closing answered No: the next opening still has them.
  typedInEntry = "Hallo";
  editor.add(Speech);
  typedInEntry = "winkt";
  editor.add(Emote);
  dialogs.answers = {no()};
  editor.closeQuery();
  editor.open();
  EXPECT_EQ(lines(Speech), (Lines{"Hallo"}));
  EXPECT_EQ(lines(Emote), (Lines{": winkt"}));
  EXPECT_EQ(selected(Speech), 0);
  EXPECT_EQ(selected(Emote), 0);
  EXPECT_EQ(saved(), 1);
  // Asks nothing although the entries were never written, since the opening set Saved to 1. The
  // one recorded question comes from the earlier closing.
  editor.closeQuery();
  EXPECT_EQ(dialogs.texts(), (Lines{kQuestion}));
}

TEST_F(Opening, ReadsTheFileAndSelectsTheFirstEntries) {
  // A colon at the start of a line makes it an emote, with or without a blank after it; a colon
  // further on, as in \"Uhr: 12\", does not. Both lists keep the order of the file, and the colon
  // stays part of the entry.
  openOn("S1\r\n: E1\r\nS2\r\n:kurz\r\nUhr: 12\r\n");
  EXPECT_EQ(editor.caption(), "Bearbeitung der Macros: macros.mpd");
  EXPECT_EQ(lines(Speech), (Lines{"S1", "S2", "Uhr: 12"}));
  EXPECT_EQ(lines(Emote), (Lines{": E1", ":kurz"}));
  EXPECT_EQ(selected(Speech), 0);
  EXPECT_EQ(selected(Emote), 0);
  EXPECT_EQ(saved(), 1);
}

// The counterpart to opening without a file: here the file is read again and replaces the lists,
// so the entry answered with No is gone.
TEST_F(Opening, DropsChangesThatWereNeverWritten) {
  openOn("S1\r\n");
  typedInEntry = "neu";
  editor.add(Speech);
  dialogs.answers = {no()};
  editor.closeQuery();
  editor.open();
  EXPECT_EQ(lines(Speech), (Lines{"S1"}));
}

TEST_F(Opening, AMissingFileIsReportedAndForgotten) {
  const std::string gone = dir.file("weg.mpd");
  // A folder is no file either.
  for (const auto& path : {gone, dir.path()}) {
    SCOPED_TRACE(path);
    dialogs.shown.clear();
    mainWindowEmptied = 0;
    // Puts an entry in the list and Saved at 0, so the checks below show that the failed opening
    // empties the lists and leaves Saved alone.
    typedInEntry = "alt";
    editor.add(Speech);  // Saved 0
    state.Hauptformular.MacroFile = path;
    editor.open();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Kalvox Hinweis");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].text, "Die Datei " + path + " existiert nicht mehr und kann nicht geladen werden!");
    // With the path back at \"0\" the next opening counts as one without a file and does not
    // report the same loss again.
    EXPECT_EQ(state.Hauptformular.MacroFile, "0");
    EXPECT_EQ(editor.caption(), "Bearbeitung der Macros");
    EXPECT_EQ(mainWindowEmptied, 1);
    EXPECT_TRUE(lines(Speech).empty());
    EXPECT_TRUE(lines(Emote).empty());
    EXPECT_EQ(saved(), 0);
  }
  // Closing asks; Yes meets the empty lists, and the editor closes all the same.
  dialogs.answers = {yes()};
  dialogs.shown.clear();
  editor.closeQuery();
  EXPECT_EQ(dialogs.texts(), (Lines{kQuestion, kListsEmpty}));
}

#ifndef _WIN32  // Windows file names are in the code page already
// The path holds UTF-8 bytes, which the caption has to convert; copied as they are, they would
// show as two characters for each umlaut.
TEST_F(Opening, ShowsAUtf8FileNameByItsCharacters) {
  state.Hauptformular.MacroFile = macroFile("Grüße.mpd", "x\r\n");
  editor.open();
  EXPECT_EQ(editor.caption(), cp1252("Bearbeitung der Macros: Grüße.mpd"));
}
#endif

// The unsaved-changes question, shared by closing and by a new list.
struct UnsavedCase {
  const char* name;
  bool changed;                         // Saved 0 beforehand
  bool entries;                         // the lists hold entries
  std::optional<MessageAnswer> answer;  // nothing: no question expected
  std::optional<std::string> saveAs;    // the save dialog's answer; nothing: cancelled
  // The save dialog is reached only by Yes with entries in the lists.
  bool dialogShown;
  bool written;
  Lines messages;
};

// The rows follow the decisions in order: is anything unsaved, what is answered, are there
// entries, is a file chosen. Only the third row gets through to a written file.
const UnsavedCase kUnsavedCases[] = {
    {"saved, no question", false, true, std::nullopt, std::nullopt, false, false, {}},
    {"No", true, true, MessageAnswer::No, std::nullopt, false, false, {kQuestion}},
    {"Yes, saved", true, true, MessageAnswer::Yes, "neu.mpd", true, true, {kQuestion}},
    {"Yes, dialog cancelled", true, true, MessageAnswer::Yes, std::nullopt, true, false, {kQuestion}},
    {"Yes, lists empty", true, false, MessageAnswer::Yes, std::nullopt, false, false, {kQuestion, kListsEmpty}},
};

class UnsavedChanges : public EditorFixture {
 protected:
  // The order matters. The path is reset first, so that a file saved in the previous case plays no
  // part. Saved is set last, because adding an entry sets it to 0 and the first case needs an
  // entry together with Saved 1.
  void prepare(const UnsavedCase& c) {
    state.Hauptformular.MacroFile = "0";
    startOver();
    if (c.entries) {
      typedInEntry = "Hallo";
      editor.add(Speech);
    }
    state.Macrobearbeitung.Saved = c.changed ? 0 : 1;
    if (c.answer) dialogs.answers = {*c.answer};
    // A listed nullopt is a save dialog the user cancels; without a listed answer no dialog is
    // expected at all.
    if (c.dialogShown) dialogs.files = {c.saveAs ? std::optional(dir.file(*c.saveAs)) : std::nullopt};
  }
  void expectAsked(const UnsavedCase& c) {
    EXPECT_EQ(dialogs.texts(), c.messages);
    EXPECT_EQ(dialogs.fileDialogs.size(), c.dialogShown ? 1u : 0u);
    // Works by counting because the folder starts out empty and each test removes the file a case
    // has written before the next case runs.
    EXPECT_EQ(kalvox::test::folderEntries(dir.path()).size(), c.written ? 1u : 0u);
  }
};

TEST_F(UnsavedChanges, ClosingAsksAndClosesWhateverTheAnswer) {
  for (const auto& c : kUnsavedCases) {
    SCOPED_TRACE(c.name);
    prepare(c);
    editor.closeQuery();  // returns: the window may close
    expectAsked(c);
    // No, a cancelled save and the refused empty lists leave Saved at 0: the editor may close, but
    // the changes still count as unsaved.
    EXPECT_EQ(saved(), c.written || !c.changed ? 1 : 0);
    EXPECT_EQ(lines(Speech).size(), c.entries ? 1u : 0u);  // closing keeps the lists
    if (c.written) std::remove(dir.file(*c.saveAs).c_str());
  }
}

// Unlike closing, a new list empties both lists and sets Saved to 1 whatever was answered, so
// after No or a cancelled save dialog the entries are gone.
TEST_F(UnsavedChanges, NewListAsksThenEmptiesTheLists) {
  for (const auto& c : kUnsavedCases) {
    SCOPED_TRACE(c.name);
    prepare(c);
    editor.newList();
    expectAsked(c);
    EXPECT_TRUE(lines(Speech).empty());
    EXPECT_TRUE(lines(Emote).empty());
    EXPECT_EQ(editor.caption(), "Bearbeitung der Macros");
    EXPECT_EQ(saved(), 1);
    if (c.written) {
      // Shows the order inside newList(): the entries are written first and the lists emptied
      // afterwards.
      EXPECT_EQ(readBytes(dir.file(*c.saveAs)), "Hallo\r\n");
      std::remove(dir.file(*c.saveAs).c_str());
    }
  }
}

// The caption drops the file name, but the path stays, so that the next save proposes the same
// file.
TEST_F(UnsavedChanges, NewListKeepsTheMacroFileForTheNextSave) {
  openOn("S1\r\n");
  const auto file = state.Hauptformular.MacroFile;
  editor.newList();
  EXPECT_EQ(state.Hauptformular.MacroFile, file);
  // Without an entry the save would be refused before its dialog opens. Cancelling that dialog is
  // enough, as the test reads only the proposed path.
  fill(Speech, {"x"});
  dialogs.files = {std::nullopt};
  editor.save();
  EXPECT_EQ(dialogs.fileDialogs.at(0).presetPath, file);
}

TEST_F(UnsavedChanges, AWriteErrorKeepsTheEditorOpenAndTheListsFull) {
  fill(Speech, {"Hallo"});
  state.Macrobearbeitung.Saved = 0;
  const auto unwritable = dir.file("fehlt") + kSeparator + "neu.mpd";
  // One answer and one path for each of the two calls. Both fail because the folder does not
  // exist.
  dialogs.answers = {yes(), yes()};
  dialogs.files = {unwritable, unwritable};
  // The exception is what tells the window to stay open, and it leaves newList() before the lists
  // are emptied.
  EXPECT_THROW(editor.closeQuery(), FileError);
  EXPECT_THROW(editor.newList(), FileError);
  EXPECT_EQ(lines(Speech), (Lines{"Hallo"}));
  EXPECT_EQ(saved(), 0);
  // The chosen path and its caption are taken over before the write, so they remain after it has
  // failed.
  EXPECT_EQ(state.Hauptformular.MacroFile, unwritable);
  EXPECT_EQ(editor.caption(), "Bearbeitung der Macros: neu.mpd");
}

using Saving = EditorFixture;

TEST_F(Saving, WritesSpeechLinesBeforeEmoteLines) {
  // Speech and emotes alternate in the file. A save does not keep that mix: it writes the speech
  // list, new entry included, and then the emote list, each in its own order.
  openOn("S1\r\n: E1\r\nS2\r\n: E2\r\n");
  const auto file = state.Hauptformular.MacroFile;
  typedInEntry = "x";
  editor.add(Speech);
  dialogs.files = {file};
  editor.save();
  // Saving asks for the path even when a file is open, and proposes that file.
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].initialFolder, dir.path());
  EXPECT_EQ(dialogs.fileDialogs[0].presetPath, file);
  EXPECT_EQ(readBytes(file), "S1\r\nS2\r\nx\r\n: E1\r\n: E2\r\n");
  EXPECT_EQ(saved(), 1);
}

TEST_F(Saving, EmptyListsAreRefused) {
  editor.open();
  editor.save();
  EXPECT_EQ(dialogs.texts(), (Lines{kListsEmpty}));
  EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
  // The check for empty lists comes before the save dialog, so no path is chosen and none is
  // remembered.
  EXPECT_TRUE(dialogs.fileDialogs.empty());
  EXPECT_EQ(state.Hauptformular.MacroFile, "0");
}

TEST_F(Saving, EmotesAloneAreWrittenUnderTheChosenName) {
  editor.open();
  fill(Emote, {"winkt"});
  // fill() leaves Saved at 1; setting it to 0 makes sure that the 1 at the end comes from the
  // save.
  state.Macrobearbeitung.Saved = 0;
  dialogs.files = {dir.file("Neu")};
  editor.save();
  EXPECT_EQ(dialogs.fileDialogs[0].presetPath, "");  // no file chosen yet
  // The extension is added before the path is remembered, so the path, the caption and the file on
  // disk agree on Neu.mpd.
  EXPECT_EQ(state.Hauptformular.MacroFile, dir.file("Neu.mpd"));
  EXPECT_EQ(editor.caption(), "Bearbeitung der Macros: Neu.mpd");
  EXPECT_EQ(readBytes(dir.file("Neu.mpd")), ": winkt\r\n");
  EXPECT_EQ(saved(), 1);
}

TEST_F(Saving, CancelledDialogChangesNothing) {
  openOn("S1\r\n");
  const auto file = state.Hauptformular.MacroFile;
  state.Macrobearbeitung.Saved = 0;
  dialogs.files = {std::nullopt};
  editor.save();
  EXPECT_EQ(state.Hauptformular.MacroFile, file);
  EXPECT_EQ(saved(), 0);
}

// A stray NUL is one byte of its line: the lines after it are read, and a save writes it back.
TEST_F(Saving, ANulInsideALineCostsNoLine) {
  // The length is given because a literal would otherwise end at its NUL: 4 bytes for S1, 8 for
  // the line with the NUL, 6 for the emote and 4 for S3 make 22, line breaks included.
  openOn(std::string("S1\r\nS\0zwei\r\n: E1\r\nS3\r\n", 22));
  EXPECT_EQ(lines(Speech), (Lines{"S1", std::string("S\0zwei", 6), "S3"}));
  EXPECT_EQ(lines(Emote), (Lines{": E1"}));
  dialogs.files = {state.Hauptformular.MacroFile};
  editor.save();
  // The same 22 bytes as read, with S3 moved in front of the emote.
  EXPECT_EQ(readBytes(state.Hauptformular.MacroFile), std::string("S1\r\nS\0zwei\r\nS3\r\n: E1\r\n", 22));
}

// Another program (a second Kalvox, a text editor) wrote the file after the editor read it: the
// save asks before it writes over that, and No leaves the newer content and the lists unsaved.
TEST_F(Saving, AsksBeforeOverwritingAFileChangedSinceItWasRead) {
  namespace stdfs = std::filesystem;
  // change acts on the file between the editor's reading and its saving; asks tells whether the
  // save must notice.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
    bool asks;
  };
  // Size and time must both be compared. \"S2\" with its line break has the same 4 bytes as
  // \"S1\", so only the time gives it away; the second case has 8 bytes under the old time, so
  // only the size does. A removed file holds nothing that could be lost, so there is no question.
  const Case cases[] = {
      {"same size, later time",
       [](const std::string& p) {
         // The time is set explicitly, since a write so soon after the reading could land on the
         // same time stamp.
         const auto time = stdfs::last_write_time(p);
         writeBytes(p, "S2\r\n");
         stdfs::last_write_time(p, time + std::chrono::seconds(5));
       },
       true},
      {"other size, same time",
       [](const std::string& p) {
         const auto time = stdfs::last_write_time(p);
         writeBytes(p, "S1\r\nS2\r\n");
         stdfs::last_write_time(p, time);
       },
       true},
      {"removed", [](const std::string& p) { stdfs::remove(p); }, false},
      {"untouched", [](const std::string&) {}, false},
  };
  const std::string written = "S1\r\nneu\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    openOn("S1\r\n");
    const auto file = state.Hauptformular.MacroFile;
    typedInEntry = "neu";
    editor.add(Speech);
    c.change(file);
    // The content another program left, to be compared after No. A removed file counts as empty.
    const std::string changed = stdfs::exists(file) ? readBytes(file) : "";
    if (c.asks) {
      // No comes after the file has been chosen, so the save dialog needs its answer as well.
      dialogs.answers = {no()};
      dialogs.files = {file};
      editor.save();
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].title, "Frage");
      EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
      EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Question);
      EXPECT_EQ(dialogs.shown[0].text, "Die Datei " + file +
                                           cp1252(" wurde seit dem Laden von einem anderen Programm geändert. "
                                                  "Trotzdem speichern und die Änderungen überschreiben?"));
      EXPECT_EQ(readBytes(file), changed);
      EXPECT_EQ(saved(), 0);
      // For the second save below: after No the file still differs from what was read, so the
      // question comes again.
      dialogs.answers = {yes()};
    }
    dialogs.files = {file};
    editor.save();
    EXPECT_EQ(readBytes(file), written);
    EXPECT_EQ(saved(), 1);
    // What the editor wrote itself is no other program's change.
    dialogs.shown.clear();
    // A successful write must renew the remembered size and time; otherwise this third save would
    // ask about the editor's own change.
    dialogs.files = {file};
    editor.save();
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

using WideText = EditorFixture;

// A list another editor saved as Unicode: Kalvox would show its lines wrong and tear its line
// breaks on a save, so it refuses to read it, says what it is, and never writes over it.
TEST_F(WideText, IsRefusedByNameAndNeverWrittenOver) {
  // The mark FF FE for UTF-16 with the low byte first, then five letters and the line break at two
  // bytes each: 2 + 10 + 4 = 16.
  const std::string utf16("\xFF\xFE" "H\0a\0l\0l\0o\0\r\0\n\0", 16);
  const auto file = macroFile("unicode.mpd", utf16);
  // Loading and saving share the explanation but begin differently, so the caller passes the
  // beginning. An action that throws nothing is a failure, and so is an error of another type,
  // which escapes the handler.
  const auto expectRefusal = [&](const std::function<void()>& action, const std::string& start) {
    try {
      action();
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      const std::string text = error.what();
      EXPECT_TRUE(text.starts_with(start)) << text;
      EXPECT_NE(text.find("ist eine Unicode-Datei (UTF-16)"), std::string::npos) << text;
    }
  };
  fill(Speech, {"alt"});
  dialogs.files = {file};
  // The old entries are gone although nothing was read, and the refused file is remembered, which
  // is why the save dialog proposes it next.
  expectRefusal([&] { editor.load(); }, "Datei " + file + cp1252(" kann nicht geöffnet werden. "));
  EXPECT_TRUE(lines(Speech).empty());
  EXPECT_EQ(state.Hauptformular.MacroFile, file);

  typedInEntry = "neu";
  editor.add(Speech);
  dialogs.files = {file};  // the save dialog proposes the file; the user takes it
  // The check looks at the file on disk at the time of saving. Overwriting it would destroy a list
  // the editor has never shown.
  expectRefusal([&] { editor.save(); }, "Datei \"" + file + "\" kann nicht erstellt werden. ");
  EXPECT_EQ(readBytes(file), utf16);
  EXPECT_EQ(saved(), 0);
}

TEST(MacroExtension, IsAddedToANameWithoutOne) {
  // An extension already typed is kept, even a foreign one. Only the last part of the path counts:
  // the dot in the folder \"d.x\" does not stop .mpd from being added.
  const std::pair<std::string, std::string> cases[] = {
      {"Makros", "Makros.mpd"},         {"Makros.mpd", "Makros.mpd"},
      {"Makros.txt", "Makros.txt"},     {"d.x" + kSeparator + "Makros", "d.x" + kSeparator + "Makros.mpd"},
      {".Makros", ".Makros.mpd"},  // a hidden file's name, not an extension
  };
  const std::string folder = kSeparator + "d" + kSeparator;
  for (const auto& [typed, used] : cases) EXPECT_EQ(withMacroExtension(folder + typed), folder + used) << typed;
}

using Loading = EditorFixture;

TEST_F(Loading, ReadsTheChosenFileWithoutSelectionOrQuestion) {
  editor.open();
  fill(Speech, {"alt"});
  // Loading asks nothing about unsaved changes and leaves Saved as it was. Starting from 0 shows
  // both.
  state.Macrobearbeitung.Saved = 0;
  const auto file = macroFile("b.mpd", ":winkt\r\nHallo\r\n");
  dialogs.files = {file};
  editor.load();
  EXPECT_EQ(dialogs.fileDialogs[0].initialFolder, dir.path());
  EXPECT_EQ(state.Hauptformular.MacroFile, file);
  EXPECT_EQ(editor.caption(), "Bearbeitung der Macros: b.mpd");
  EXPECT_EQ(lines(Speech), (Lines{"Hallo"}));
  EXPECT_EQ(lines(Emote), (Lines{":winkt"}));
  // Opening selects the first entries, loading selects none, so changing an entry right after a
  // load needs a selection first.
  EXPECT_EQ(selected(Speech), -1);
  EXPECT_EQ(selected(Emote), -1);
  EXPECT_EQ(saved(), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Loading, CancelledDialogChangesNothing) {
  openOn("S1\r\n");
  dialogs.files = {std::nullopt};
  editor.load();
  EXPECT_EQ(lines(Speech), (Lines{"S1"}));
  EXPECT_EQ(selected(Speech), 0);
}

TEST_F(Loading, AFileThatCannotBeReadLeavesTheListsEmpty) {
  const auto folder = dir.file("ordner.mpd");
  std::filesystem::create_directory(folder);
  // A missing file and a folder fail in different ways but must end in the same state.
  for (const auto& chosen : {dir.file("fehlt.mpd"), folder}) {
    SCOPED_TRACE(chosen);
    fill(Speech, {"alt"});
    dialogs.files = {chosen};
    try {
      editor.load();
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      // The comparison stops in the middle of a word, so the rest of the message may differ
      // between the two cases.
      EXPECT_TRUE(std::string(error.what()).starts_with("Datei " + chosen + " kann nicht ge"));
    }
    EXPECT_TRUE(lines(Speech).empty());
    EXPECT_EQ(selected(Speech), -1);
    EXPECT_EQ(state.Hauptformular.MacroFile, chosen);
    // fill() set Saved to 1 and the failed load has not touched it.
    EXPECT_EQ(saved(), 1);
  }
}

using AddChangeDelete = EditorFixture;

TEST_F(AddChangeDelete, AddAsksTheEntryDialogAndAppends) {
  fill(Speech, {"A"});
  // Both kinds run in one pass, so the lists also prove that an entry goes to its own list and
  // that only the emote gets a colon and a blank in front.
  for (auto kind : {Speech, Emote}) {
    typedInEntry = "neu";
    editor.add(kind);
    // EditMode tells the entry dialog its task: 1 for adding, 2 for changing.
    EXPECT_EQ(state.Eingabe.EditMode, 1);
    EXPECT_EQ(state.Eingabe.ListKind, static_cast<int>(kind));
  }
  EXPECT_EQ(lines(Speech), (Lines{"A", "neu"}));
  EXPECT_EQ(lines(Emote), (Lines{": neu"}));
  EXPECT_EQ(selected(Speech), 1);
  EXPECT_EQ(saved(), 0);
}

TEST_F(AddChangeDelete, CancelledEntryChangesNothing) {
  fill(Speech, {"A", "B"});
  editor.select(Speech, 1);
  // fill() went through the entry dialog too and left one record per text. Cleared, the count
  // below covers only the two cancelled calls.
  entryShownWith.clear();
  typedInEntry.reset();
  editor.add(Speech);
  editor.change(Speech);
  EXPECT_EQ(entryShownWith.size(), 2u);
  EXPECT_EQ(lines(Speech), (Lines{"A", "B"}));
  EXPECT_EQ(selected(Speech), 1);
  EXPECT_EQ(saved(), 1);
}

TEST_F(AddChangeDelete, ChangeNeedsAnEntryAndASelection) {
  struct Case {
    ListKind kind;
    Lines entries;
    int selection;
    const char* notice;  // nullptr: the entry dialog opens
  };
  // The empty list is checked before the selection: with no entries and no selection the notice
  // speaks of the list. The last row has both and opens the dialog.
  const Case cases[] = {
      {Speech, {}, -1, "Da ist nichts in der Sprachliste, was man ändern könnte!"},
      {Emote, {}, -1, "Da ist nichts in der Emoteliste, was man ändern könnte!"},
      {Speech, {"A"}, -1, "Es ist kein Sprachtext selektiert, den man ändern könnte!"},
      {Emote, {"a"}, -1, "Es ist kein Emote selektiert, das man ändern könnte!"},
      {Speech, {"A", "B"}, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice ? c.notice : "dialog");
    startOver();
    fill(c.kind, c.entries);
    // fill() selects the first entry, so the rows without a selection have to take it away again.
    editor.select(c.kind, c.selection);
    entryShownWith.clear();
    typedInEntry = "X";
    editor.change(c.kind);
    if (c.notice) {
      EXPECT_EQ(dialogs.texts(), (Lines{cp1252(c.notice)}));
      EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
      EXPECT_TRUE(entryShownWith.empty());
      EXPECT_EQ(saved(), 1);
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
      EXPECT_EQ(state.Eingabe.EditMode, 2);
      EXPECT_EQ(lines(c.kind), (Lines{"A", "X"}));
    }
  }
}

// The entry field cannot show a NUL nor what follows it, so confirming the field would cut the
// entry short: such an entry is moved or deleted, not changed.
TEST_F(AddChangeDelete, AnEntryHoldingANulIsNotChanged) {
  const std::string entry("S\0zwei", 6);
  for (auto kind : {Speech, Emote}) {
    startOver();
    // Appended directly, since the entry dialog cannot supply a NUL. This way nothing is put in
    // front of an emote, so the test adds the colon and blank itself: 6 bytes of text become the 8
    // checked below.
    editor.appendEntry(kind, kind == Speech ? entry : ": " + entry);
    entryShownWith.clear();
    // What the field would show of this entry. Were the dialog opened and confirmed, the entry
    // would shrink to this one letter.
    typedInEntry = "S";
    editor.change(kind);
    EXPECT_TRUE(entryShownWith.empty());
    EXPECT_EQ(dialogs.texts(), (Lines{cp1252("Der selektierte Eintrag enthält ein Nullzeichen, das das "
                                             "Eingabefeld nicht zeigen kann. Er kann nur verschoben oder "
                                             "gelöscht werden!")}));
    EXPECT_EQ(lines(kind).at(0).size(), kind == Speech ? 6u : 8u);
  }
}

TEST_F(AddChangeDelete, DeleteSelectsTheFollowingOrTheNewLastEntry) {
  struct Case {
    Lines entries;
    int selection;
    std::optional<MessageAnswer> answer;  // nothing: refused without a question
    Lines left;
    int selectedAfter;
    int savedAfter;
  };
  const Lines five{"A", "B", "C", "D", "E"};
  // The selection keeps its index, so it lands on the entry that moved up: with B deleted at 1, C
  // is selected. Deleting the last entry moves it back by one, from 4 to 3, and an emptied list
  // has -1. With nothing selected the question still comes, and Yes removes nothing but sets Saved
  // to 0.
  const Case cases[] = {
      {five, 4, MessageAnswer::Yes, {"A", "B", "C", "D"}, 3, 0},
      {five, 1, MessageAnswer::Yes, {"A", "C", "D", "E"}, 1, 0},
      {five, 0, MessageAnswer::Yes, {"B", "C", "D", "E"}, 0, 0},
      {{"A"}, 0, MessageAnswer::Yes, {}, -1, 0},
      {five, -1, MessageAnswer::Yes, five, -1, 0},  // right after a load
      {five, 2, MessageAnswer::No, five, 2, 1},
      {{}, -1, std::nullopt, {}, -1, 1},
  };
  for (auto kind : {Speech, Emote}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.entries.size() << " entries, selected " << c.selection);
      startOver();
      // Appending directly leaves Saved at the 1 that startOver() set, so the 0 expected after Yes
      // comes from remove() itself.
      for (const auto& e : c.entries) editor.appendEntry(kind, e);
      editor.select(kind, c.selection);
      if (c.answer) dialogs.answers = {*c.answer};
      editor.remove(kind);
      EXPECT_EQ(lines(kind), c.left);
      EXPECT_EQ(selected(kind), c.selectedAfter);
      EXPECT_EQ(saved(), c.savedAfter);
      ASSERT_EQ(dialogs.shown.size(), 1u);
      const bool speech = kind == Speech;
      if (c.answer) {
        EXPECT_EQ(dialogs.shown[0].title, "Frage");
        EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(dialogs.shown[0].text, speech ? cp1252("Soll der selektierte Sprachtext wirklich gelösscht werden?")
                                                : cp1252("Soll der selektierte Emotetext wirklich gelösscht werden?"));
      } else {
        EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
        EXPECT_EQ(dialogs.shown[0].text, speech ? cp1252("Da ist nichts in der Sprachliste, was gelöscht werden könnte!")
                                                : cp1252("Da ist nichts in der Emoteliste, was gelöscht werden könnte!"));
      }
    }
  }
}

using DragAndDrop = EditorFixture;

TEST_F(DragAndDrop, MovesTheDraggedEntryToTheDropPoint) {
  struct Case {
    int dragged;  // the selected entry, -1: none
    int target;   // the entry under the drop point, -1: none
    Lines after;
    int selectedAfter;
    int savedAfter;
  };
  // The target is an index in the list before the move and becomes the entry's index after it, in
  // both directions: A dropped on 2 ends at 2, D dropped on 1 ends at 1. A drop below the last
  // entry puts it at the end and clears the selection. A drop that changes no order still counts
  // as a change.
  const Case cases[] = {
      {0, 2, {"B", "C", "A", "D"}, 2, 0},   // A onto C
      {3, 1, {"A", "D", "B", "C"}, 1, 0},   // D onto B
      {1, -1, {"A", "C", "D", "B"}, -1, 0}, // below the last entry
      {3, -1, {"A", "B", "C", "D"}, -1, 0},
      {2, 2, {"A", "B", "C", "D"}, 2, 0},   // onto itself: still a change
      {-1, 1, {"A", "B", "C", "D"}, -1, 1}, // nothing dragged: no change
  };
  for (auto kind : {Speech, Emote}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.dragged << " onto " << c.target);
      startOver();
      for (const auto* e : {"A", "B", "C", "D"}) editor.appendEntry(kind, e);
      // drop() takes no source: the dragged entry is the selected one.
      editor.select(kind, c.dragged);
      editor.drop(kind, c.target);
      EXPECT_EQ(lines(kind), c.after);
      EXPECT_EQ(selected(kind), c.selectedAfter);
      EXPECT_EQ(saved(), c.savedAfter);
    }
  }
}

using LargeLists = EditorFixture;

TEST_F(LargeLists, TwoHundredThousandLinesComeBackByteExact) {
  std::string bytes;
  for (int i = 0; i < 150000; ++i) {
    // Umlauts, the euro sign, a no-break space and a tab before the line break: trimming or
    // converting lines would change these bytes.
    bytes += "Sprachtext " + std::to_string(i) + " \xE4\xF6\xFC\x80\xA0\t\r\n";
  }
  // The emotes follow the speech lines because a save writes them in that order; mixed, the copy
  // could not equal the input.
  for (int i = 0; i < 50000; ++i) bytes += ": Emote " + std::to_string(i) + " \xDF\r\n";
  openOn(bytes);
  ASSERT_EQ(editor.list(Speech).lines.size(), 150000u);
  ASSERT_EQ(editor.list(Emote).lines.size(), 50000u);
  editor.select(Speech, 149999);
  // The last entry goes to the top and the selection goes with it, so the second drop takes the
  // same entry back to the end and restores the order.
  editor.drop(Speech, 0);
  editor.drop(Speech, 149999);
  dialogs.files = {dir.file("kopie.mpd")};
  editor.save();
  // Compared inside EXPECT_TRUE, so that a failure does not print both texts of several megabytes.
  EXPECT_TRUE(readBytes(dir.file("kopie.mpd")) == bytes);
}

}  // namespace
}  // namespace kalvox::editor::test
