/*
 * Checks the settings file, which holds one "key|value" line per setting in Windows-1252.
 * optionen_laden looks up one key and gives "0" if no line has it; Optionen_speichern changes the
 * first line of its key, or appends one, and leaves the other lines in place. Each save handles a
 * single key, so the order of calls sets the order of lines in a new file. Most results are
 * compared as whole files, byte for byte, to show that other lines survive.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "KalvoxError.h"
#include "Options.h"
#include "TempDir.h"

namespace kalvox {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

class OptionsFile : public testing::Test {
 protected:
  std::string options() const { return optionsFilePath(dir.path()); }
  // Saves the five settings in the order the tests expect in a new file. Breite and Hoehe are
  // fixed, so their lines read 301 and 175 wherever this has run.
  void writeAllFive(const std::string& x, const std::string& y, const std::string& file) {
    Optionen_speichern(dir.path(), key::X, x);
    Optionen_speichern(dir.path(), key::Y, y);
    Optionen_speichern(dir.path(), key::Breite, "301");
    Optionen_speichern(dir.path(), key::Hoehe, "175");
    Optionen_speichern(dir.path(), key::Dateiname, file);
  }
  // GoogleTest builds a new fixture for each test, so each starts with a folder of its own and no
  // settings from another.
  TempDir dir;
};

TEST_F(OptionsFile, NoFileReadsZeroAndTheFirstCloseWritesFiveLinesInOrder) {
  for (auto k : {key::X, key::Y, key::Breite, key::Hoehe, key::Dateiname}) {
    EXPECT_EQ(optionen_laden(dir.path(), k), "0");
  }
  writeAllFive("100", "50", "0");
  EXPECT_EQ(readBytes(options()), "X|100\r\nY|50\r\nBreite|301\r\nH\xF6he|175\r\nDateiname|0\r\n");
}

TEST_F(OptionsFile, EmptyFileReadsZeroAndGetsTheLinesAppended) {
  writeBytes(options(), "");
  EXPECT_EQ(optionen_laden(dir.path(), key::X), "0");
  writeAllFive("-7", "-12", "0");
  EXPECT_EQ(readBytes(options()), "X|-7\r\nY|-12\r\nBreite|301\r\nH\xF6he|175\r\nDateiname|0\r\n");
}

TEST_F(OptionsFile, LaterClosesReplaceLinesInPlaceAndKeepForeignLines) {
  // LF breaks and a key unknown to the five saves: the breaks come out as CR LF, and the "Thema"
  // line keeps its place at the top.
  writeBytes(options(), "Thema|dunkel\nX|1\nY|2\nBreite|3\nH\xF6he|4\nDateiname|0\n");
  writeAllFive("10", "20", "/home/a/b.mpd");
  EXPECT_EQ(readBytes(options()),
            "Thema|dunkel\r\nX|10\r\nY|20\r\nBreite|301\r\nH\xF6he|175\r\nDateiname|/home/a/b.mpd\r\n");
  EXPECT_EQ(optionen_laden(dir.path(), key::Dateiname), "/home/a/b.mpd");
}

struct ReadCase {
  const char* name;
  std::string file;
  std::string_view key;
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class OptionsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(OptionsRead, FindsTheKeysLine) {
  TempDir dir;
  writeBytes(optionsFilePath(dir.path()), GetParam().file);
  EXPECT_EQ(optionen_laden(dir.path(), GetParam().key), GetParam().expected);
}

// The key is everything before the first bar and must match whole, capitals included: "XY|1" is no
// answer for X, and "Dateiname|a|b|c" gives "a|b|c". A line without a bar is returned as it is. An
// empty value is not a missing one: "X|" gives "", while "0" stands for no line at all. "\0" and
// "7" are separate literals because "\07" would be a single octal escape; the lengths 23 and 11
// count that NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRead,
    testing::Values(
        ReadCase{"LineWithoutBarReadsWhole", "X\r\n", key::X, "X"},
        ReadCase{"ValueMayHoldBars", "Dateiname|a|b|c\r\n", key::Dateiname, "a|b|c"},
        ReadCase{"CapitalsDiffer", "x|5\r\n", key::X, "0"},
        ReadCase{"FirstOfTwoLinesWins", "Y|1\r\nY|2\r\n", key::Y, "1"},
        ReadCase{"LfOnlyBreaks", "X|1\nY|2\n", key::Y, "2"},
        ReadCase{"HoeheInUtf8IsAnotherKey", "H\xC3\xB6he|175\r\n", key::Hoehe, "0"},
        ReadCase{"HoeheInWindows1252", "H\xF6he|175\r\n", key::Hoehe, "175"},
        ReadCase{"KeyInsideAValueDoesNotMatch", "Dateiname|C:\\Y\\a.mpd\r\nY|50\r\n", key::Y, "50"},
        ReadCase{"KeyAsPrefixOfAnotherKeyDoesNotMatch", "XY|1\r\nX|2\r\n", key::X, "2"},
        ReadCase{"NulIsAByteOfItsLine", std::string("X|1\r\nY|\0" "7\r\nBreite|301\r\n", 23), key::Breite, "301"},
        ReadCase{"NulInsideAValue", std::string("X|1\r\nY|\0" "7\r\n", 11), key::Y, std::string("\0" "7", 2)},
        ReadCase{"EmptyValue", "X|\r\n", key::X, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFile, MovedFileNameLineHoldingCapitalYLosesNothing) {
  // The path holds a capital Y and stands before the line of key Y, so a search for the bare
  // letter would hit "Yara" first.
  writeBytes(options(), "X|100\r\nDateiname|/home/Yara/Makros/a.mpd\r\nY|50\r\nBreite|301\r\nH\xF6he|175\r\n");
  EXPECT_EQ(optionen_laden(dir.path(), key::Y), "50");
  Optionen_speichern(dir.path(), key::Y, "60");
  EXPECT_EQ(readBytes(options()),
            "X|100\r\nDateiname|/home/Yara/Makros/a.mpd\r\nY|60\r\nBreite|301\r\nH\xF6he|175\r\n");
  EXPECT_EQ(optionen_laden(dir.path(), key::Dateiname), "/home/Yara/Makros/a.mpd");
}

// A stray NUL is one byte of its line: the settings after it are read and a close keeps them.
TEST_F(OptionsFile, ANulInOneLineCostsNoOtherSetting) {
  // 60 is the length of the whole text with the NUL and the last break; without it the string
  // would end after "Y|".
  const std::string stored("X|100\r\nY|\0" "7\r\nBreite|301\r\nH\xF6he|175\r\nDateiname|/home/a/b.mpd\r\n", 60);
  writeBytes(options(), stored);
  EXPECT_EQ(optionen_laden(dir.path(), key::Dateiname), "/home/a/b.mpd");
  Optionen_speichern(dir.path(), key::X, "120");
  // substr(5) drops "X|100" and keeps everything from its break on, so only the value of X may
  // differ.
  EXPECT_EQ(readBytes(options()), "X|120" + stored.substr(5));
}

TEST_F(OptionsFile, SecondLineOfAKeyStaysUntouched) {
  writeBytes(options(), "Y|1\r\nY|2\r\n");
  // The save picks the same line as the read, the first one, so the new value is the one found
  // later.
  Optionen_speichern(dir.path(), key::Y, "9");
  EXPECT_EQ(readBytes(options()), "Y|9\r\nY|2\r\n");
}

TEST_F(OptionsFile, UnicodeHoeheGetsASecondLineInWindows1252) {
  writeBytes(options(), "H\xC3\xB6he|175\r\n");
  // The key is spelled with the byte F6, the stored line with C3 B6. They do not match, so the
  // setting is appended and the old line stays.
  Optionen_speichern(dir.path(), key::Hoehe, "200");
  EXPECT_EQ(readBytes(options()), "H\xC3\xB6he|175\r\nH\xF6he|200\r\n");
}

// A value with a line break would split its line in two, the second a line of its own.
TEST_F(OptionsFile, AValueWithALineBreakIsRefusedAndTheFileStaysAsItWas) {
  writeAllFive("100", "50", "/home/a/b.mpd");
  const std::string before = readBytes(options());
  EXPECT_THROW(Optionen_speichern(dir.path(), key::Dateiname, "/home/a/b\nX|999.mpd"), FileError);
  EXPECT_EQ(readBytes(options()), before);
  EXPECT_EQ(optionen_laden(dir.path(), key::X), "100");
}

TEST_F(OptionsFile, FolderNamedLikeTheFileCountsAsNoFileAndCannotBeWritten) {
  std::filesystem::create_directory(options());
  // Reading treats the folder as if there were no settings, while saving must throw; the last
  // check shows that the save did not remove the folder to make room.
  EXPECT_EQ(optionen_laden(dir.path(), key::X), "0");
  EXPECT_THROW(Optionen_speichern(dir.path(), key::X, "1"), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(options()));
}

TEST_F(OptionsFile, MissingDataFolderIsCreated) {
#ifdef _WIN32
  // A Windows profile always has its folders: only the last level is created.
  const std::string dataDir = dir.file("Kalvox\\");
#else
  // A fresh Linux account may lack ~/.local/share: the parents are created too.
  const std::string dataDir = dir.file("local/share/Kalvox/");
#endif
  // The folder does not exist yet, and its name ends in a separator as dir.path() does.
  Optionen_speichern(dataDir, key::X, "5");
  EXPECT_EQ(readBytes(optionsFilePath(dataDir)), "X|5\r\n");
}

}  // namespace
}  // namespace kalvox
