/*
 * Checks the helpers for text and paths, none of which needs a file: conversion between
 * Windows-1252 and Unicode, paths shown in messages, the error box, integers, and the place of the
 * data folder. Most cases are plain pairs of input and expected output. Two things come from
 * outside: the data folder depends on environment variables, which its test sets and puts back,
 * and on Windows the bytes of a path depend on the system's code page.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "DataFolder.h"
#include "ErrorTexts.h"
#include "KalvoxError.h"
#include "Win1252.h"

namespace kalvox {
namespace {

TEST(Win1252, EveryByteRoundTripsThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    // All 256 bytes take part, so the five that Windows-1252 leaves unassigned (81, 8D, 8F, 90 and
    // 9D) need a Unicode value of their own too, or they would be lost on the way back.
    const auto back = unicodeToWin1252(win1252ToUnicode(byte));
    // Stops the test on an empty result, since reading its value on the next line would be
    // undefined.
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, byte);
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);
}

TEST(Win1252, KnownCharacters) {
  EXPECT_EQ(cp1252("Höhe"), "H\xF6he");
  EXPECT_EQ(cp1252("€ Š ™ ÿ"), "\x80 \x8A \x99 \xFF");
  EXPECT_EQ(win1252ToUtf8("\x80\xE4"), "€ä");
  // This conversion reports failure with nullopt and puts in no substitute; the "?" belongs to
  // pathInText.
  EXPECT_EQ(utf8ToWin1252("Ł"), std::nullopt);       // not in the code page
  EXPECT_EQ(utf8ToWin1252("\xC3"), std::nullopt);    // cut off
  EXPECT_EQ(utf8ToWin1252("\xC0\x80"), std::nullopt);  // overlong
}

// A file name inside a message: the messages are Windows-1252, file names are bytes of the
// system's code page (UTF-8 on Linux, the ANSI code page on Windows). A character Windows-1252
// lacks reads as "?", one for each character, and never as the bytes that encode it.
struct PathCase {
  const char* name;
  unsigned codePage;  // of the file name's bytes; 65001 is UTF-8, the only one on Linux
  std::string path;
  std::string shown;  // Windows-1252
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

std::vector<PathCase> pathCases() {
  // Four bytes such as F0 9F 98 80 are one character and give one "?". A byte that is not valid
  // UTF-8 also gives one, and the text after it is kept: F6 in "J\xf6rg" turns into "J?rg".
  std::vector<PathCase> cases = {
      {"Umlauts", 65001, "/home/J\xc3\xb6rg/Gr\xc3\xbc\xc3\x9f" "e.mpd", "/home/J\xf6rg/Gr\xfc\xdf" "e.mpd"},
      {"EuroSign", 65001, "/a/\xe2\x82\xac.mpd", "/a/\x80.mpd"},
      {"Cyrillic", 65001, "/a/\xd0\x97\xd0\xb0\xd0\xba\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0\xd0\xbd\xd0\xb8\xd1\x8f.mpd",
       "/a/??????????.mpd"},
      {"UmlautsBesideCyrillic", 65001, "/J\xc3\xb6rg/\xd0\x97\xd0\xb0.mpd", "/J\xf6rg/??.mpd"},
      {"BeyondTheBasicPlane", 65001, "/a/\xf0\x9f\x98\x80.mpd", "/a/?.mpd"},
      {"BytesThatAreNoUtf8", 65001, "/a/J\xf6rg.mpd", "/a/J?rg.mpd"},
      {"CharacterCutOff", 65001, "/a/b\xc3", "/a/b?"},
  };
#ifdef _WIN32
  // The same byte can mean different characters: 88 is the euro sign in code page 1251 and must
  // come out as 80, its place in Windows-1252. In 932 two bytes form one character, so the four
  // bytes here give two question marks.
  const std::vector<PathCase> windows = {
      {"Windows1252AsItIs", 1252, "C:\\J\xf6rg\x80\x81.mpd", "C:\\J\xf6rg\x80\x81.mpd"},
      {"CentralEuropeanUmlaut", 1250, "C:\\J\xf6rg.mpd", "C:\\J\xf6rg.mpd"},
      {"CentralEuropeanLetterWindows1252Lacks", 1250, "C:\\\xb9.mpd", "C:\\?.mpd"},
      {"CyrillicLetter", 1251, "C:\\\xc0.mpd", "C:\\?.mpd"},
      {"CyrillicWord", 1251, "C:\\\xc7\xe0\xea\xeb\xe8\xed\xe0\xed\xe8\xff.mpd", "C:\\??????????.mpd"},
      {"CyrillicEuroSign", 1251, "C:\\\x88.mpd", "C:\\\x80.mpd"},
      {"JapaneseDoubleByte", 932, "C:\\\x93\xfa\x96\x7b.mpd", "C:\\??.mpd"},
  };
  cases.insert(cases.end(), windows.begin(), windows.end());
#endif
  return cases;
}

class PathInText : public testing::TestWithParam<PathCase> {};

TEST_P(PathInText, ShowsACharacterWindows1252LacksAsAQuestionMark) {
  const auto& c = GetParam();
#ifdef _WIN32
  EXPECT_EQ(pathInText(c.path, c.codePage), c.shown);
  const bool systemsCodePage = c.codePage == GetACP();
#else
  EXPECT_EQ(pathInText(c.path), c.shown);
  const bool systemsCodePage = true;
#endif
  // openErrorText takes no code page, so its result can be compared only if the bytes of the case
  // are in the system's own.
  if (systemsCodePage) {
    EXPECT_EQ(openErrorText(c.path, "x"), cp1252("Datei ") + c.shown + cp1252(" kann nicht geöffnet werden. x"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathInText, testing::ValuesIn(pathCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(PathInTextOnWindows, ReadsTheSystemsAnsiCodePage) {
  EXPECT_EQ(pathInText("C:\\J\xc3\xb6rg\xd0\x97"), pathInText("C:\\J\xc3\xb6rg\xd0\x97", GetACP()));
}
#endif

// The last byte is compared with ".", which is 2E: "-" (2D) and ")" (29) lie below and get no dot,
// "/" (2F) lies above and gets one. The comparison has to be unsigned, as DF would be negative in
// a signed char and count as lower. An empty text has no last byte and stays empty.
TEST(ErrorBox, AppendsADotWhenTheLastCharacterSortsAboveIt) {
  EXPECT_EQ(errorBoxText("Stream-Schreibfehler"), "Stream-Schreibfehler.");
  EXPECT_EQ(errorBoxText("fertig."), "fertig.");
  EXPECT_EQ(errorBoxText("Ende -"), "Ende -");   // "-" sorts below "."
  EXPECT_EQ(errorBoxText("(-1)"), "(-1)");       // ")" too
  EXPECT_EQ(errorBoxText("Ordner/"), "Ordner/.");
  EXPECT_EQ(errorBoxText("Gr\xFC\xDF"), "Gr\xFC\xDF.");  // bytes above 127 sort above "."
  EXPECT_EQ(errorBoxText(""), "");
  EXPECT_EQ(listIndexText(-1), cp1252("Listenindex überschreitet das Maximum (-1)"));
}

TEST(ToInteger, ConvertsWhatTheCloseWritesAndRefusesTheRest) {
  EXPECT_EQ(toInteger("0"), 0);
  EXPECT_EQ(toInteger("-5000"), -5000);
  EXPECT_EQ(toInteger("+12"), 12);
  EXPECT_EQ(toInteger("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal has its type.
  EXPECT_EQ(toInteger("-2147483648"), -2147483647 - 1);
  // The whole text must be a number with at most one sign; 2147483648 is one above the largest
  // int.
  for (const char* bad : {"", " ", "12a", "1.5", "2147483648", "+-5", "--5", "/home/a.mpd"}) {
    try {
      toInteger(bad);
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const KalvoxError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + cp1252("' ist kein gültiger Integerwert"));
    }
  }
}

#ifndef _WIN32
TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, which may invalidate the pointer from getenv. After that
  // savedXdg serves only to tell whether the variable was set.
  const std::string keep = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/daten", 1);
  EXPECT_EQ(dataDirectory(), "/daten/Kalvox/");
  // A relative path does not count, so the result must fall back to HOME as if the variable were
  // unset.
  setenv("XDG_DATA_HOME", "relativ", 1);
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(dataDirectory(), std::string(std::getenv("HOME")) + "/.local/share/Kalvox/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dataDirectory(), std::string(std::getenv("HOME")) + "/.local/share/Kalvox/");
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (savedXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(DataFolder, FileNamePartIsAfterTheLastSlash) {
  EXPECT_EQ(fileNamePart("/home/a/Makros/held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("/home/a/"), "");
  // A backslash is an ordinary character in a Linux file name, so the whole text is the name.
  EXPECT_EQ(fileNamePart("C:\\a\\b.mpd"), "C:\\a\\b.mpd");
}
#else
TEST(DataFolder, FileNamePartIsAfterTheLastBackslashOrColon) {
  EXPECT_EQ(fileNamePart("C:\\Users\\a\\held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("C:held.mpd"), "held.mpd");
  // A forward slash does not separate here, although Windows itself accepts it in paths.
  EXPECT_EQ(fileNamePart("a/b.mpd"), "a/b.mpd");
}
#endif

}  // namespace
}  // namespace kalvox
