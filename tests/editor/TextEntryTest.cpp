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

}  // namespace
}  // namespace kalvox::editor::test
