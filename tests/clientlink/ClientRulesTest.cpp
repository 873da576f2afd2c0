/*
 * Checks how the player's rule text becomes matching rules, and how the file holding it is
 * followed while it changes. parseClientRules turns the text into rules, an optional answer about
 * chat after Enter, and problem messages that carry line numbers; a bad line costs only itself.
 * ClientRulesFile applies this to Spielfenster.txt in a given folder: refresh reports whether
 * something new was taken in, and matcher, problems and chatAfterEnter then show the state of that
 * last reading. The expected messages are Windows-1252 bytes, with \x84 and \x93 as the German
 * quotation marks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ClientRules.h"
#include "ClientRulesFile.h"
#include "TempDir.h"

namespace kalvox {
namespace {

using Texts = std::vector<std::string>;

// Good lines become rules naming their line; bad ones become problems naming theirs, and the
// good lines after them still count.
TEST(ClientRules, GoodLinesBecomeRulesAndEachBadLineIsNamedWhileTheRestStillCount) {
  const ClientRulesReading reading = parseClientRules(
      "# Mein Shard\r\n"
      "Programm: MeinShard.exe\r\n"
      "\r\n"
      "  fensterklasse :  Mein Fenster  \r\n"
      "Programm: Starter.exe | Titel: Mein Shard\n"
      "Titel: ClassicUO\n"
      "MeinShard.exe\n"
      "Spiel: X\r"
      "Programm:\n"
      "Programm: a | Programm: b\n"
      "\t# eingerückt\n"
      "Fensterklasse: Zuletzt");
  // The lambda below indexes the rules directly, so the count is settled first.
  ASSERT_EQ(reading.rules.size(), 4u);
  const auto rule = [&](std::size_t i) { return describeRule(reading.rules[i]); };
  EXPECT_EQ(rule(0), "Spielfenster.txt, Zeile 2: Programm \x84MeinShard.exe\x93");
  // The keyword is accepted in lower case and with blanks around it; the value loses its outer
  // blanks but keeps the one inside.
  EXPECT_EQ(rule(1), "Spielfenster.txt, Zeile 4: Fensterklasse \x84Mein Fenster\x93");
  EXPECT_EQ(rule(2), "Spielfenster.txt, Zeile 5: Programm \x84Starter.exe\x93 und Titel mit \x84Mein Shard\x93");
  EXPECT_EQ(rule(3), "Spielfenster.txt, Zeile 12: Fensterklasse \x84Zuletzt\x93");
  EXPECT_EQ(reading.problems,
            (Texts{"Spielfenster.txt, Zeile 6: ein Titel allein reicht nicht, denn auch ein Browser-Tab kann ihn "
                   "tragen; bitte mit Programm oder Fensterklasse verbinden, z. B. \x84Programm: MeinShard.exe | "
                   "Titel: Mein Shard\x93.",
                   "Spielfenster.txt, Zeile 7: \x84MeinShard.exe\x93 ist keine Angabe der Form \x84Programm: "
                   "MeinShard.exe\x93.",
                   "Spielfenster.txt, Zeile 8: unbekanntes Wort \x84Spiel\x93; erlaubt sind Programm, Fensterklasse, "
                   "Titel, Client und Chat nach Enter.",
                   "Spielfenster.txt, Zeile 9: nach \x84Programm:\x93 fehlt der Name.",
                   "Spielfenster.txt, Zeile 10: \x84Programm\x93 steht zweimal in der Regel."}));
}

// A class that a whole framework gives its programs finds any of them; with the program or a
// title beside it, it is the player's client again.
TEST(ClientRules, AClassAWholeFrameworkSharesIsRefusedAloneAndTakenWithAnotherFact) {
  const ClientRulesReading reading = parseClientRules(
      "Fensterklasse: SDL_app\n"
      "Fensterklasse: sdl_app\n"
      "Fensterklasse: GLFW30\n"
      "Fensterklasse: Qt5152QWindowIcon\n"
      "Fensterklasse: SunAwtFrame\n"
      "Fensterklasse: mono\n"
      "Fensterklasse: SDL_app | Programm: MeinShard.exe\n"
      "Fensterklasse: SDL_app | Titel: Mein Shard\n"
      "Fensterklasse: MeinShard\n");
  ASSERT_EQ(reading.problems.size(), 6u);
  EXPECT_EQ(reading.problems[0],
            "Spielfenster.txt, Zeile 1: die Fensterklasse \x84SDL_app\x93 tragen alle Programme, die mit demselben "
            "Baukasten gebaut sind (etwa jedes SDL-Spiel); bitte mit Programm oder Titel verbinden, z. B. "
            "\x84" "Fensterklasse: SDL_app | Programm: MeinShard.exe\x93.");
  for (std::size_t i = 1; i < reading.problems.size(); ++i) {
    EXPECT_TRUE(reading.problems[i].starts_with("Spielfenster.txt, Zeile " + std::to_string(i + 1) +
                                                ": die Fensterklasse "))
        << reading.problems[i];
  }
  ASSERT_EQ(reading.rules.size(), 3u);
  EXPECT_EQ(describeRule(reading.rules[2]), "Spielfenster.txt, Zeile 9: Fensterklasse \x84MeinShard\x93");
}

// "Client:" says which client a rule finds, for how it takes typed text; it is no fact of the
// window, so a rule still names the program or the class.
TEST(ClientRules, ARuleMaySayWhichClientItFinds) {
  const ClientRulesReading reading = parseClientRules(
      "Programm: a.exe | Client: classicuo\n"
      "Fensterklasse: B | Client: TazUO\n"
      "Client: Orion | Programm: c.exe\n"
      "Programm: d.exe | Client: Klassisch\n"
      "Programm: e.exe | Client: ENHANCED\n"
      "Programm: f.exe\n"
      "Client: ClassicUO\n"
      "Titel: Mein Shard | Client: ClassicUO\n"
      "Programm: g.exe | Client: Razor\n"
      "Programm: h.exe | Client: Orion | Client: TazUO\n");
  std::vector<ClientKind> kinds;
  for (const ClientRule& rule : reading.rules) kinds.push_back(rule.kind);
  // The last entry comes from the f.exe line, which names no client and therefore gets Own.
  EXPECT_EQ(kinds, (std::vector{ClientKind::ClassicUO, ClientKind::TazUO, ClientKind::Orion, ClientKind::Classic,
                                ClientKind::Enhanced, ClientKind::Own}));
  ASSERT_EQ(reading.problems.size(), 4u);
  EXPECT_EQ(reading.problems[0],
            "Spielfenster.txt, Zeile 7: eine Regel braucht Programm oder Fensterklasse, z. B. \x84Programm: "
            "MeinShard.exe | Client: ClassicUO\x93.");
  EXPECT_TRUE(reading.problems[1].starts_with("Spielfenster.txt, Zeile 8: ein Titel allein reicht nicht"));
  EXPECT_EQ(reading.problems[2],
            "Spielfenster.txt, Zeile 9: unbekannter Client \x84Razor\x93; erlaubt sind ClassicUO, TazUO, Orion, "
            "klassisch und Enhanced.");
  EXPECT_EQ(reading.problems[3], "Spielfenster.txt, Zeile 10: \x84" "Client\x93 steht zweimal in der Regel.");
}

// The player's own answer to the client's option "activate chat after Enter", for when its
// files cannot tell: a line of its own, once.
TEST(ClientRules, ChatAfterEnterIsALineOfItsOwnGivenOnce) {
  struct Case {
    const char* content;
    // Three states: yes, no, and no usable answer. The last must stay distinct from no.
    std::optional<bool> chatAfterEnter;
    Texts problems;
  };
  const Case cases[] = {
      {"Programm: x.exe\n", std::nullopt, {}},
      {"Chat nach Enter: ja\nProgramm: x.exe\n", true, {}},
      {"  chat nach enter :  Nein\n", false, {}},
      {"Chat nach Enter: vielleicht\n", std::nullopt,
       {"Spielfenster.txt, Zeile 1: nach \x84" "Chat nach Enter:\x93 steht \x84vielleicht\x93; erlaubt sind ja und "
        "nein."}},
      {"Chat nach Enter: ja\n# anders\nChat nach Enter: nein\n", true,
       {"Spielfenster.txt, Zeile 3: \x84" "Chat nach Enter\x93 steht schon in Zeile 1."}},
      {"Programm: x.exe | Chat nach Enter: ja\n", std::nullopt,
       {"Spielfenster.txt, Zeile 1: \x84" "Chat nach Enter\x93 steht auf einer Zeile f\xFCr sich, nicht in einer "
        "Regel."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const ClientRulesReading reading = parseClientRules(c.content);
    EXPECT_EQ(reading.chatAfterEnter, c.chatAfterEnter);
    EXPECT_EQ(reading.problems, c.problems);
  }
}

TEST(ClientRules, UmlautsReadTheSameFromAUtf8AndAWindows1252File) {
  // The same line as UTF-8 with a byte order mark, UTF-8 without one, and Windows-1252. The mark
  // must be dropped, or the first word would not read as "Titel". The literals break before "e"
  // because it is a hex digit and would extend the escape.
  for (const char* content : {"\xEF\xBB\xBFTitel: Gr\xC3\xBC\xC3\x9F" "e | Programm: x\n",
                              "Titel: Gr\xC3\xBC\xC3\x9F" "e | Programm: x\n", "Titel: Gr\xFC\xDF" "e | Programm: x\n"}) {
    SCOPED_TRACE(content);
    const ClientRulesReading reading = parseClientRules(content);
    ASSERT_EQ(reading.rules.size(), 1u);
    // Text is held as Windows-1252 whatever the file used: C3 BC becomes FC and C3 9F becomes DF.
    EXPECT_EQ(reading.rules[0].titleFragment, "Gr\xFC\xDF" "e");
  }
}

// A huge bad line (a file pasted in by mistake) is named by its start, not quoted whole into the
// notice and onto standard error.
TEST(ClientRules, AHugeBadLineIsQuotedByItsStart) {
  const std::string huge(200000, 'x');
  const ClientRulesReading reading = parseClientRules(huge + "\n" + huge + ": y\nFensterklasse: " + huge + "\n");
  // The quotation keeps 60 characters and adds \x85, the Windows-1252 ellipsis.
  const std::string start = std::string(60, 'x') + "\x85";
  EXPECT_EQ(reading.problems,
            (Texts{"Spielfenster.txt, Zeile 1: \x84" + start + "\x93 ist keine Angabe der Form \x84Programm: "
                   "MeinShard.exe\x93.",
                   "Spielfenster.txt, Zeile 2: unbekanntes Wort \x84" + start +
                       "\x93; erlaubt sind Programm, Fensterklasse, Titel, Client und Chat nach Enter."}));
  ASSERT_EQ(reading.rules.size(), 1u) << "a long name is no fault";
  // Shortening applies to messages only; the rule keeps all 200000 characters, since a cut name
  // would no longer equal the window's class.
  EXPECT_EQ(reading.rules[0].className, huge);
}

// A UTF-8 file stays UTF-8 when one of its characters has no Windows-1252 byte: the character
// reads as "?", as in a window title, and the rest of the file as written.
TEST(ClientRules, ACharacterWindows1252LacksSpoilsNoOtherCharacter) {
  // The arrow in the comment and the star in the last title have no Windows-1252 byte. Had either
  // made the whole text count as Windows-1252, each Ü would arrive as two characters instead of
  // the single byte DC.
  const ClientRulesReading reading = parseClientRules(
      "# Regeln f\xC3\xBCr meinen Shard \xE2\x86\x92 bitte nicht l\xC3\xB6schen\n"
      "Fensterklasse: MeinShard | Titel: \xC3\x9C" "ber-Shard\n"
      "Programm: Starter.exe | Titel: \xE2\x98\x85 \xC3\x9C" "ber \xE2\x82\xAC\n");
  EXPECT_TRUE(reading.problems.empty());
  ASSERT_EQ(reading.rules.size(), 2u);
  EXPECT_EQ(reading.rules[0].titleFragment, "\xDC" "ber-Shard");
  // The star's three bytes give one question mark, while the euro sign, E2 82 AC, does have a byte
  // and becomes 80.
  EXPECT_EQ(reading.rules[1].titleFragment, "? \xDC" "ber \x80");
}

TEST(ClientRulesFile, IsReadAtTheFirstLookAndAgainOnlyWhenItChangesOrGoes) {
  test::TempDir dir;
  const std::string path = dir.file("Spielfenster.txt");
  const TopLevelWindow shard{5, "Fenster", "", "Mein Shard", "MeinShard.exe"};
  // Takes the folder, not the file, and is created before the file exists.
  ClientRulesFile file(dir.path());
  // True although there is no file yet; the second call, with nothing changed, returns false.
  EXPECT_TRUE(file.refresh()) << "the first look";
  EXPECT_FALSE(file.matcher().isClient(shard));
  EXPECT_FALSE(file.refresh());

  test::writeBytes(path, "Programm: MeinShard.exe\nTitel: x\n");
  EXPECT_TRUE(file.refresh());
  EXPECT_TRUE(file.matcher().isClient(shard));
  EXPECT_EQ(file.problems().size(), 1u);
  EXPECT_FALSE(file.refresh()) << "unchanged";

  // Same size, later time: read again.
  test::writeBytes(path, "Programm: MeinShard.exf\nTitel: x\n");
  // The time is moved on by hand because two quick writes can receive the same timestamp, and the
  // size would not give the change away.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
  EXPECT_TRUE(file.refresh());
  EXPECT_FALSE(file.matcher().isClient(shard));

  test::writeBytes(path, "Programm: MeinShard.exe\nChat nach Enter: nein\n");
  EXPECT_TRUE(file.refresh());
  EXPECT_TRUE(file.matcher().isClient(shard));
  EXPECT_TRUE(file.problems().empty());
  // The comparison holds only for an answer that is present and false; an empty optional does not
  // equal false.
  EXPECT_EQ(file.chatAfterEnter(), false);

  std::filesystem::remove(path);
  // A vanished file counts as a change, and its rules and chat answer go with it instead of
  // staying at their last values.
  EXPECT_TRUE(file.refresh());
  EXPECT_FALSE(file.matcher().isClient(shard));
  EXPECT_EQ(file.chatAfterEnter(), std::nullopt);
}

TEST(ClientRulesFile, TheNoticeListsEachProblemAndSaysTheOtherRulesHold) {
  // The problems are given in the form the parser produces; the notice puts each on its own line,
  // in the order given, and ends with the closing sentence.
  const MessageSpec notice = clientRulesNotice({"Spielfenster.txt, Zeile 2: a", "Spielfenster.txt, Zeile 5: b"});
  EXPECT_EQ(notice.title, "Hinweis");
  EXPECT_EQ(notice.text, "Spielfenster.txt, Zeile 2: a\nSpielfenster.txt, Zeile 5: b\nDie anderen Regeln gelten.");
}

}  // namespace
}  // namespace kalvox
