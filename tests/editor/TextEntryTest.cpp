#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Win1252.h"

namespace kalvox::editor::test {
namespace {

using EntryDialog = EditorFixture;

TEST_F(EntryDialog, SetsItselfUpForListAndMode) {
  struct Case {
    ListKind kind;
    int mode;
    const char* caption;
    const char* label;
    bool notice;
    const char* field;
  };
  const Case cases[] = {
      {Speech, 1, "Hinzufügen eines Sprachtextes", " Sprachtext:", false, ""},
      {Speech, 2, "Ändern eines Sprachtextes", " Sprachtext:", false, "Hallo: Welt"},
      {Emote, 1, "Hinzufügen eines Emotetextes", " Emotetext:", true, ""},
      {Emote, 2, "Ändern eines Emotetextes", " Emotetext:", true, "winkt"},
  };
  fill(Speech, {"A", "Hallo: Welt"});
  fill(Emote, {"x", "winkt"});
  editor.select(Speech, 1);
  editor.select(Emote, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    typedInEntry.reset();
    if (c.mode == 1) editor.add(c.kind);
    else editor.change(c.kind);
    const auto& setup = entryShownWith.back();
    EXPECT_EQ(setup.caption, cp1252(c.caption));
    EXPECT_EQ(setup.label, c.label);
    EXPECT_EQ(setup.markerNoticeShown, c.notice);
    EXPECT_EQ(setup.fieldText, c.field);
  }
}

TEST_F(EntryDialog, ChangeShowsAnEmoteWithoutItsMarkerOnly) {
  // The marker is ": " or, in lines from elsewhere, a colon alone; the text behind it stays whole.
  const std::pair<const char*, const char*> cases[] = {
      {": winkt", "winkt"}, {":winkt", "winkt"},   {": : winkt", ": winkt"},
      {":", ""},            {":  zwei", " zwei"},  {"::x", ":x"},
  };
  for (const auto& [entry, field] : cases) EXPECT_EQ(withoutEmoteMarker(entry), field) << entry;

  openOn(":winkt\r\n");
  typedInEntry.reset();
  editor.change(Emote);
  EXPECT_EQ(entryShownWith.back().fieldText, "winkt");
  typedInEntry = entryShownWith.back().fieldText;  // confirmed unedited
  editor.change(Emote);
  EXPECT_EQ(lines(Emote), (Lines{": winkt"}));
}

TEST_F(EntryDialog, ConfirmTrimsAndMarksTheText) {
  struct Case {
    ListKind kind;
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {Speech, "  Hallo  ", "Hallo"},
      {Speech, "\t\x01Hallo Welt\x1F ", "Hallo Welt"},
      {Speech, "\xA0Hallo\xA0", "\xA0Hallo\xA0"},  // 160 is no blank here
      {Speech, "   ", ""},
      {Speech, "Gr\xFC\xDF" "e", "Gr\xFC\xDF" "e"},
      {Emote, "winkt", ": winkt"},
      {Emote, ": winkt", ": : winkt"},
      {Emote, "  ", ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    startOver();
    typedInEntry = c.typed;
    editor.add(c.kind);
    EXPECT_EQ(lines(c.kind), (Lines{c.stored}));
    EXPECT_EQ(selected(c.kind), 0);
    EXPECT_EQ(saved(), 0);
  }
}

TEST_F(EntryDialog, ChangeReplacesTheSelectedEntryInPlace) {
  fill(Speech, {"A", "B", "C", "D"});
  editor.select(Speech, 2);
  typedInEntry = "X";
  editor.change(Speech);
  EXPECT_EQ(lines(Speech), (Lines{"A", "B", "X", "D"}));
  EXPECT_EQ(selected(Speech), 2);
  EXPECT_EQ(saved(), 0);

  // Confirmed unedited: the same list, but a change all the same.
  state.Macrobearbeitung.Saved = 1;
  typedInEntry = "X";
  editor.change(Speech);
  EXPECT_EQ(lines(Speech), (Lines{"A", "B", "X", "D"}));
  EXPECT_EQ(saved(), 0);
}

TEST_F(EntryDialog, AnEntryLongerThanTheTypingLimitStaysWhole) {
  const std::string longText(120, 'x');
  openOn(longText + "\r\n");
  typedInEntry.reset();
  editor.change(Speech);
  EXPECT_EQ(entryShownWith.back().fieldText, longText);
  typedInEntry = longText;
  editor.change(Speech);
  EXPECT_EQ(lines(Speech), (Lines{longText}));
}

TEST_F(EntryDialog, RefusesACharacterAMacroFileCannotHold) {
  fill(Speech, {"A"});
  state.Eingabe = {1, 1};
  EXPECT_FALSE(entry.confirmTyped("Hallo \xE2\x98\xBA"));  // U+263A has no Windows-1252 byte
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
  EXPECT_EQ(dialogs.shown[0].text,
            cp1252("Der Text enthält ein Zeichen, das in einer Macrodatei nicht gespeichert werden kann. "
                   "Bitte dieses Zeichen entfernen oder ersetzen!"));
  EXPECT_EQ(lines(Speech), (Lines{"A"}));
  EXPECT_EQ(saved(), 1);

  EXPECT_TRUE(entry.confirmTyped("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"));  // "Grüße €"
  EXPECT_EQ(lines(Speech), (Lines{"A", "Gr\xFC\xDF" "e \x80"}));
}

// Every entry is one line of the macro file: a pasted text with a break inside would come back
// as two entries (here a speech text and an emote), a NUL would cut it off. Breaks at the ends
// go with the other blanks and controls there.
TEST_F(EntryDialog, RefusesALineBreakOrNulInsideTheTextAndKeepsTheListAsItWas) {
  const std::string lineBreak = cp1252(
      "Der Text enthält einen Zeilenumbruch, doch jeder Eintrag ist eine Zeile der Macrodatei. "
      "Bitte den Text in eine Zeile schreiben!");
  const std::string notStorable = cp1252(
      "Der Text enthält ein Zeichen, das in einer Macrodatei nicht gespeichert werden kann. "
      "Bitte dieses Zeichen entfernen oder ersetzen!");
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::string typed;         // UTF-8, as the Linux field gives it
    std::string notice;        // "" when accepted
    const char* speechAfter;   // the second entry afterwards
  };
  const Case cases[] = {
      {"LF", 1, "Seid gegr\xC3\xBC\xC3\x9Ft!\n: winkt", lineBreak, nullptr},
      {"CR LF", 1, "eins\r\nzwei", lineBreak, nullptr},
      {"CR", 2, "eins\rzwei", lineBreak, "B"},
      {"NUL", 2, std::string("eins\0zwei", 9), notStorable, "B"},
      {"breaks at the ends", 1, "\r\nHallo\r\n", "", "Hallo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    fill(Speech, {"A", "B"});
    editor.select(Speech, 1);
    state.Macrobearbeitung.Saved = 1;
    state.Eingabe = {c.mode, 1};
    dialogs.shown.clear();
    EXPECT_EQ(entry.confirmTyped(c.typed), c.notice.empty());
    EXPECT_EQ(dialogs.texts(), c.notice.empty() ? Lines{} : Lines{c.notice});
    if (!c.notice.empty()) {
      EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
      EXPECT_EQ(lines(Speech), (Lines{"A", "B"}));
      EXPECT_EQ(saved(), 1);
    } else {
      EXPECT_EQ(lines(Speech), (Lines{"A", "B", c.speechAfter}));
    }
  }
  // The Windows field gives bytes of the code page; the same rule holds for them.
  state.Eingabe = {1, 2};
  dialogs.shown.clear();
  EXPECT_FALSE(entry.confirmConverted(std::string("winkt\nl\xE4" "chelt")));
  EXPECT_EQ(dialogs.texts(), Lines{lineBreak});
  EXPECT_TRUE(lines(Emote).empty());
}

// The Windows field cuts a pasted text at its first break; the paste goes through the same rule
// instead, so the text is refused whole with the notice, or pasted as confirm would trim it.
TEST_F(EntryDialog, APasteWithABreakInsideIsRefusedAndBreaksAtItsEndsGo) {
  const std::string lineBreak = cp1252(
      "Der Text enthält einen Zeilenumbruch, doch jeder Eintrag ist eine Zeile der Macrodatei. "
      "Bitte den Text in eine Zeile schreiben!");
  struct Case {
    std::string clipboard;
    std::optional<std::string> pasted;  // nothing: refused with the notice
  };
  const Case cases[] = {
      {"Seid gegr\xC3\xBC\xC3\x9Ft!\n: winkt", std::nullopt},
      {"eins\r\nzwei\r\n", std::nullopt},
      {"eins\rzwei", std::nullopt},
      {"eins \r\n \r\nzwei", std::nullopt},
      {"Seid gegr\xFC\xDFt!\r\n", "Seid gegr\xFC\xDFt!"},  // a copied line
      {"\r\n\tHallo \r\n ", "Hallo"},
      {" Welt", " Welt"},  // blanks without a break stay: they may part it from the field's text
      {"\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.clipboard));
    dialogs.shown.clear();
    EXPECT_EQ(entry.pasted(c.clipboard), c.pasted);
    EXPECT_EQ(dialogs.texts(), c.pasted ? Lines{} : Lines{lineBreak});
    for (const auto& shown : dialogs.shown) EXPECT_EQ(shown.title, "Hinweis");
  }
  EXPECT_TRUE(lines(Speech).empty());
}

// A Linux file name may hold a line break, which no line of the options file could keep.
TEST(FileDialogAnswer, APathWithALineBreakOrNulIsRefusedWithANotice) {
  kalvox::test::ScriptedDialogs dialogs;
  EXPECT_EQ(acceptedPath(dialogs, "/home/j\xC3\xBCrgen/Held.mpd"), "/home/j\xC3\xBCrgen/Held.mpd");
  EXPECT_EQ(acceptedPath(dialogs, std::nullopt), std::nullopt);
  EXPECT_TRUE(dialogs.shown.empty());
  for (const auto& bad : Lines{"/home/a/Held\n.mpd", "/home/a\r/Held.mpd", std::string("/home/a/\0.mpd", 13)}) {
    dialogs.shown.clear();
    EXPECT_EQ(acceptedPath(dialogs, bad), std::nullopt);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
    EXPECT_EQ(dialogs.shown[0].text,
              cp1252("Der gewählte Dateiname enthält einen Zeilenumbruch und kann nicht verwendet werden. "
                     "Bitte die Datei umbenennen oder eine andere wählen!"));
  }
}

}  // namespace
}  // namespace kalvox::editor::test
