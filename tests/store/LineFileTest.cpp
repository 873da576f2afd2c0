/*
 * Checks how a list file turns into lines and back into bytes: where lines break, how wide text is
 * told from single bytes, what a save writes, and how the errors read. Two table-driven suites
 * call splitLines and wideTextOf on bytes in memory; the other tests go mainly through LoadLines
 * and SaveLines on files in a fresh TempDir. Files are filled with writeBytes and checked with
 * readBytes, so that a mistake made alike in load and save cannot cancel itself out. Failures run
 * through errorOf, which turns a FileError into its text for comparison.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "FileSystem.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "TempDir.h"
#include "WideText.h"
#include "Win1252.h"

namespace kalvox {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;
using Lines = std::vector<std::string>;

// The error codes the file system reports: errno values on Linux, the system's own codes on
// Windows, where a folder opened as a file is "access denied" and a missing folder on the way
// is "path not found".
#ifdef _WIN32
constexpr int kNoSuchFile = 2, kFolderAsFile = 5, kNoSuchFolder = 3, kAccessDenied = 5;
#else
// On Linux a missing file and a missing folder share ENOENT, and a folder opened as a file has a
// code of its own; on Windows it is the other way round, with 5 standing for both the folder and
// the refused access.
constexpr int kNoSuchFile = ENOENT, kFolderAsFile = EISDIR, kNoSuchFolder = ENOENT, kAccessDenied = EACCES;
#endif

struct SplitCase {
  // Becomes the end of the test's name, so it must be unique within the table and hold nothing but
  // letters, digits and underscores.
  const char* name;
  std::string bytes;
  Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, FollowsTheBreakRules) {
  const auto& c = GetParam();
  const auto views = splitLines(c.bytes);
  // Building strings from the pieces compares them by length and content, so a NUL inside a line
  // counts like any other byte.
  EXPECT_EQ(Lines(views.begin(), views.end()), c.lines);
}

// A break ends a line and does not open another: "a\r\nb\r\n" gives two lines, "\r\n" gives one
// empty line and no bytes give none. CR then LF is one break, but LF then CR is two, with an empty
// line between. Texts with a NUL are built with their length, because the constructor from a plain
// literal stops at the first NUL: "a\r\nb\0c\r\nd" counts 9 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLines,
    testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"LfOnly", "a\nb\n", {"a", "b"}},
        SplitCase{"CrOnly", "a\rb\r", {"a", "b"}},
        SplitCase{"LastLineWithoutBreak", "a\r\nb", {"a", "b"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"TwoBreaksGiveEmptyLine", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        SplitCase{"TrailingDoubleBreak", "a\r\n\r\n", {"a", ""}},
        SplitCase{"OnlyBreak", "\r\n", {""}},
        SplitCase{"NulIsAByteOfItsLine", std::string("a\r\nb\0c\r\nd", 9), {"a", std::string("b\0c", 3), "d"}},
        SplitCase{"NulAtLineStart", std::string("a\r\n\0b", 5), {"a", std::string("\0b", 2)}},
        SplitCase{"OnlyNuls", std::string("\0\0\0", 3), {std::string("\0\0\0", 3)}},
        SplitCase{"ByteOrderMarkStays", "\xEF\xBB\xBF: winkt\r\n", {"\xEF\xBB\xBF: winkt"}},
        SplitCase{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WideCase {
  const char* name;
  std::string bytes;
  WideText kind;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class WideTextOf : public testing::TestWithParam<WideCase> {};

TEST_P(WideTextOf, TellsWideTextByItsMarkOrItsLineBreaks) { EXPECT_EQ(wideTextOf(GetParam().bytes), GetParam().kind); }

// A mark alone does not decide: FF FE before "Hallo" stays None, while FF FE 48 00 is Utf16.
// UTF-32 in little-endian order starts with the same FF FE, and the two NULs behind it make the
// difference. Without a mark the place of the NUL matters: in "a\0b\r\n" it stands between letters
// and gives None, in "H\0\n\0" it touches the break and gives Unmarked.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideTextOf,
    testing::Values(
        WideCase{"Empty", "", WideText::None},
        WideCase{"Utf8MarkIsSingleBytes", "\xEF\xBB\xBF: winkt\r\n", WideText::None},
        WideCase{"NulInsideALine", std::string("a\0b\r\n", 5), WideText::None},
        WideCase{"OnlyNuls", std::string(3, '\0'), WideText::None},
        WideCase{"Utf16LittleEndian", std::string("\xFF\xFEH\0", 4), WideText::Utf16},
        WideCase{"Utf16BigEndian", std::string("\xFE\xFF\0H", 4), WideText::Utf16},
        // A list Kalvox saved itself, its first line typed as "ÿþ…": no NUL follows the mark.
        WideCase{"Windows1252StartingAsAMark", "\xFF\xFEHallo\r\n", WideText::None},
        WideCase{"Utf32LittleEndian", std::string("\xFF\xFE\0\0H\0\0\0", 8), WideText::Utf32},
        WideCase{"Utf32BigEndian", std::string("\0\0\xFE\xFF\0\0\0H", 8), WideText::Utf32},
        WideCase{"NulAfterABreak", std::string("H\0\n\0", 4), WideText::Unmarked},
        WideCase{"NulBeforeABreak", std::string("\0H\0\r", 4), WideText::Unmarked}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineFile, EveryByteValueRoundTripsUnchanged) {
  TempDir dir;
  std::string allBytes;
  for (int b = 0; b < 256; ++b) {
    // CR and LF are left out because a line cannot hold them; the other 254 values must all pass
    // through.
    if (b != '\r' && b != '\n') allBytes += static_cast<char>(b);
  }
  const LineList lines{allBytes, "", "H\xF6he \x80 \xE4\xF6\xFC\xDF", ": winkt"};
  SaveLines(dir.file("a.mpd"), lines);
  // The stored bytes are checked before the reload: the empty second entry shows as two breaks in
  // a row, and the last line gets a break too.
  EXPECT_EQ(readBytes(dir.file("a.mpd")), allBytes + "\r\n\r\nH\xF6he \x80 \xE4\xF6\xFC\xDF\r\n: winkt\r\n");
  EXPECT_EQ(LoadLines(dir.file("a.mpd")), lines);
}

TEST(LineFile, LargeFilesAndLinesLongerThanTheWriteBufferArriveWhole) {
  TempDir dir;
  LineList lines;
  // The length of the tail runs from 0 to 96 and starts again, so line ends fall at shifting
  // places in the write buffer.
  for (int i = 0; i < 40000; ++i) lines.append("Zeile " + std::to_string(i) + std::string(i % 97, 'x'));
  lines.insert(20000, std::string(3 << 20, 'L'));  // one line of 3 MiB in the middle
  // 1 << 20 is 1048576: the text takes 1048574 bytes and CR LF the last two.
  lines.append(std::string((1 << 20) - 2, 'R'));     // exactly fills the buffer with its break
  SaveLines(dir.file("gross.mpd"), lines);
  EXPECT_EQ(readBytes(dir.file("gross.mpd")), joinLines(lines));
  EXPECT_EQ(LoadLines(dir.file("gross.mpd")), lines);
}

TEST(LineFile, NoLinesWriteAnEmptyFile) {
  TempDir dir;
  // The old content matters: a save that did nothing for an empty list would leave "old" behind
  // and fail the next check.
  writeBytes(dir.file("a.mpd"), "old\r\n");
  SaveLines(dir.file("a.mpd"), LineList{});
  EXPECT_EQ(readBytes(dir.file("a.mpd")), "");
  EXPECT_TRUE(LoadLines(dir.file("a.mpd")).empty());
}

TEST(LineFile, LineBreaksBecomeCrLfOnRewrite) {
  TempDir dir;
  writeBytes(dir.file("a.mpd"), "a\nb\rc");
  // The load splits at the LF, at the CR and at the end of the bytes. The save then puts CR LF
  // after each of the three lines, even after "c", which had no break.
  SaveLines(dir.file("a.mpd"), LoadLines(dir.file("a.mpd")));
  EXPECT_EQ(readBytes(dir.file("a.mpd")), "a\r\nb\r\nc\r\n");
}

// Runs the action and returns the text of its FileError. Any other exception passes through and
// fails the test. If nothing is thrown, the placeholder comes back, which matches none of the
// expected messages, so a missing error shows up in the comparison.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(LineFile, OpenErrorNamesTheAbsolutePathAndTheReason) {
  TempDir dir;
  const std::string missing = dir.file("fehlt.mpd");
  // Messages are Windows-1252, so the literal with the "ö" goes through cp1252 first; the path is
  // joined in unchanged.
  EXPECT_EQ(errorOf([&] { LoadLines(missing); }),
            cp1252("Datei ") + missing + cp1252(" kann nicht geöffnet werden. ") + fs::systemErrorText(kNoSuchFile));
  // A folder cannot be opened as a file either.
  EXPECT_EQ(errorOf([&] { LoadLines(dir.path()); }),
            cp1252("Datei ") + dir.path() + cp1252(" kann nicht geöffnet werden. ") + fs::systemErrorText(kFolderAsFile));
}

TEST(LineFile, RelativePathsAreMadeAbsoluteInErrors) {
  // There is no TempDir here: the name is resolved against the working directory, where no such
  // file may exist.
  const std::string text = errorOf([] { LoadLines("gibt-es-nicht.mpd"); });
  EXPECT_NE(text.find(fs::absolutePath("gibt-es-nicht.mpd")), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::path(fs::absolutePath("gibt-es-nicht.mpd")).is_absolute());
}

TEST(LineFile, CreateErrorNamesThePathInQuotes) {
  TempDir dir;
  // The path of a TempDir is taken to end in a separator, so its last character supplies the right
  // one for the platform. "kein-ordner" is never created, which makes the folder, not the file,
  // the reason for the error.
  const std::string target = dir.file("kein-ordner") + dir.path().back() + "a.mpd";
  EXPECT_EQ(errorOf([&] { SaveLines(target, LineList{"x"}); }),
            "Datei \"" + target + "\" kann nicht erstellt werden. " + fs::systemErrorText(kNoSuchFolder));
}

// A file the user made read-only is not replaced: Windows refuses it, and so does Linux, where
// the rename of the new content over it would be allowed (for root even writing it).
TEST(LineFile, AReadOnlyFileIsACreateErrorAndStaysAsItWas) {
  namespace stdfs = std::filesystem;
  TempDir dir;
  const std::string path = dir.file("a.mpd");
  writeBytes(path, "alt\r\n");
  // Without a further argument this replaces the whole set of permissions, so no write bit is left
  // for anyone.
  stdfs::permissions(path, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
  EXPECT_EQ(errorOf([&] { SaveLines(path, LineList{"neu"}); }),
            "Datei \"" + path + "\" kann nicht erstellt werden. " + fs::systemErrorText(kAccessDenied));
  // With perm_options::add the read bits stay, and the file can be read for the next check.
  stdfs::permissions(path, stdfs::perms::owner_write, stdfs::perm_options::add);
  EXPECT_EQ(readBytes(path), "alt\r\n");
  // Nothing else may lie in the folder: a temporary file left behind by the refused save would
  // show up here.
  EXPECT_EQ(test::folderEntries(dir.path()), Lines{"a.mpd"});
}

// A line that holds a break would read back as two lines: the save refuses the whole list and
// leaves the file as it was.
TEST(LineFile, SaveRefusesALineThatWouldNotReadBackAsOne) {
  TempDir dir;
  const std::string path = dir.file("a.mpd");
  // Line numbers in the message count from 1, so the third entry is "Zeile 3". A lone CR is
  // refused just as LF is, since the load breaks at either.
  const std::pair<LineList, std::string> cases[] = {
      {LineList{"Seid gegr\xFC\xDFt!\n: winkt"}, "Zeile 1 enth\xE4lt einen Zeilenumbruch"},
      {LineList{"eins", "zwei", "drei\r"}, "Zeile 3 enth\xE4lt einen Zeilenumbruch"},
  };
  for (const auto& [lines, reason] : cases) {
    // Written anew in each round, so that no case depends on what the one before it left.
    writeBytes(path, "alt\r\n");
    EXPECT_EQ(errorOf([&] { SaveLines(path, lines); }),
              "Datei \"" + path + "\" kann nicht gespeichert werden. " + reason);
    EXPECT_EQ(readBytes(path), "alt\r\n");
    EXPECT_EQ(test::folderEntries(dir.path()), Lines{"a.mpd"});
  }
}

// The error texts are Windows-1252; a path quoted in them shows its characters, whatever bytes
// the system names it with (UTF-8 on Linux).
TEST(LineFile, ErrorsShowAPathByItsCharacters) {
  TempDir dir;
#ifdef _WIN32
  const std::string folder = dir.file("J\xFCrgen");
#else
  const std::string folder = dir.file("J\xC3\xBCrgen");
#endif
  std::filesystem::create_directory(folder);
  // The name as the message must show it: "ü" is the single byte FC, although the folder on Linux
  // is named with the two bytes C3 BC.
  const std::string shown = dir.file("J\xFCrgen") + dir.path().back();
  // The expected literal is cut after \xF6 because a hex escape takes in all hex digits that
  // follow, and the "ff" of "öffnet" would become part of it.
  EXPECT_EQ(errorOf([&] { LoadLines(folder + dir.path().back() + "fehlt.mpd"); }),
            "Datei " + shown + "fehlt.mpd kann nicht ge\xF6" "ffnet werden. " + fs::systemErrorText(kNoSuchFile));
  EXPECT_EQ(errorOf([&] { SaveLines(folder + dir.path().back() + "weg" + dir.path().back() + "a.mpd", LineList{"x"}); }),
            "Datei \"" + shown + "weg" + dir.path().back() + "a.mpd\" kann nicht erstellt werden. " +
                fs::systemErrorText(kNoSuchFolder));
}

TEST(LineFile, SystemTextsLoseTrailingBlanksBreaksAndDots) {
  // The meaning of each number does not matter here, only how the system's text for it ends.
  for (int code : {ENOENT, EACCES, EISDIR, ENOSPC, EINVAL}) {
    const std::string text = fs::systemErrorText(code);
    // Has to stop the test, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), ' ');
    EXPECT_NE(text.back(), '\n');
  }
}

}  // namespace
}  // namespace kalvox
