/*
 * Checks how lines are sorted into speech and emotes, for which there are two tests that disagree
 * on some lines. splitMacroLines and joinMacroLines take a list apart and put it back with speech
 * first, while viewLines picks lines out and keeps their order. Apart from one round trip through
 * a file, the cases work on lists in memory, and the last test covers LineList's move by itself.
 */
#include <gtest/gtest.h>

#include "LineFile.h"
#include "MacroRules.h"
#include "TempDir.h"

namespace kalvox {
namespace {

using Lines = std::vector<std::string>;

TEST(MacroRules, EditorWritesSpeechLinesBeforeEmoteLines) {
  test::TempDir dir;
  const std::string path = dir.file("a.mpd");
  test::writeBytes(path, "S1\r\n: E1\r\nS2\r\n: E2\r\n");
  const auto lists = splitMacroLines(LoadLines(path));
  EXPECT_EQ(lists.speech.toStrings(), (Lines{"S1", "S2"}));
  EXPECT_EQ(lists.emote.toStrings(), (Lines{": E1", ": E2"}));
  // Joining does not undo the split: the alternating order of the file is lost with this save.
  SaveLines(path, joinMacroLines(lists.speech, lists.emote));
  EXPECT_EQ(test::readBytes(path), "S1\r\nS2\r\n: E1\r\n: E2\r\n");
}

struct ShapeCase {
  const char* line;
  bool editorEmote;
  bool emoteView;
};

// The editor's test looks for a colon at the very start, the view's test for ": " anywhere. So
// ":winkt" is an emote for the first alone and "Hallo: Welt" for the second alone. A byte-order
// mark pushes the colon off the start but leaves ": " to be found.
TEST(MacroRules, TheTwoEmoteTestsForEveryShapeOfLine) {
  const ShapeCase cases[] = {
      {": winkt", true, true},             // the marker
      {":winkt", true, false},             // colon without blank, no ": " later
      {":winkt: laut", true, true},        // colon without blank, ": " later
      {"Hallo: Welt", false, true},        // speech text holding ": "
      {"Hallo Welt", false, false},        // plain speech
      {"", false, false},                  // empty line
      {"\xEF\xBB\xBF: winkt", false, true}, // byte-order mark in front of an emote
      {"Uhr 12:30", false, false},         // a colon not followed by a blank
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isEditorEmote(c.line), c.editorEmote) << c.line;
    EXPECT_EQ(isEmoteViewLine(c.line), c.emoteView) << c.line;
  }
}

TEST(MacroRules, ViewsKeepFileOrderAndLinesUnchanged) {
  // ":kurz" lands in the speech view although it starts with a colon, and "Frage: wer?" in the
  // emote view.
  const LineList file{"S1", ": E1", "S2", "Frage: wer?", ":kurz", ""};
  EXPECT_EQ(viewLines(file, View::Speech).toStrings(), (Lines{"S1", "S2", ":kurz", ""}));
  EXPECT_EQ(viewLines(file, View::Emote).toStrings(), (Lines{": E1", "Frage: wer?"}));
}

TEST(MacroRules, EmptySpeechListWritesTheEmotesAlone) {
  EXPECT_EQ(joinMacroLines({}, {": a", ": b"}).toStrings(), (Lines{": a", ": b"}));
  EXPECT_TRUE(joinMacroLines({}, {}).empty());
}

TEST(MacroRules, LinesSurviveEditingTheListsTheyCameFrom) {
  LineList file{"S1", ": E1", "S2"};
  auto lists = splitMacroLines(file);
  file.clear();  // the split lists share the file's storage and keep it alive
  // S1, S2 becomes S1, neu, S2; the move then takes S1 from index 0 to the end.
  lists.speech.insert(1, "neu");
  lists.speech.move(0, 2);
  lists.emote.erase(0);
  EXPECT_EQ(lists.speech.toStrings(), (Lines{"neu", "S2", "S1"}));
  EXPECT_TRUE(lists.emote.empty());
}

// The target index counts after the entry has been taken out: moving 0 to 2 leaves B, C, D and
// puts A at index 2, giving B, C, A, D.
TEST(LineListMove, MovesAnEntryToItsNewIndex) {
  struct Case {
    std::size_t from, to;
    Lines expected;
  };
  const Case cases[] = {{0, 2, {"B", "C", "A", "D"}}, {3, 1, {"A", "D", "B", "C"}},
                        {1, 1, {"A", "B", "C", "D"}}, {0, 3, {"B", "C", "D", "A"}}};
  for (const auto& c : cases) {
    LineList list{"A", "B", "C", "D"};
    list.move(c.from, c.to);
    EXPECT_EQ(list.toStrings(), c.expected) << c.from << "->" << c.to;
  }
}

}  // namespace
}  // namespace kalvox
