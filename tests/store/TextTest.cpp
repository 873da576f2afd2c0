#include <gtest/gtest.h>

#include <cstdlib>

#include "DataFolder.h"
#include "ErrorTexts.h"
#include "KalvoxError.h"
#include "Win1252.h"

namespace kalvox {
namespace {

TEST(Win1252, EveryByteRoundTripsThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const auto back = unicodeToWin1252(win1252ToUnicode(byte));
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
  EXPECT_EQ(utf8ToWin1252("Ł"), std::nullopt);       // not in the code page
  EXPECT_EQ(utf8ToWin1252("\xC3"), std::nullopt);    // cut off
  EXPECT_EQ(utf8ToWin1252("\xC0\x80"), std::nullopt);  // overlong
}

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
  EXPECT_EQ(toInteger("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", " ", "12a", "1.5", "2147483648", "+-5", "--5", "/home/a.mpd"}) {
    try {
      toInteger(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const KalvoxError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + cp1252("' ist kein gültiger Integerwert"));
    }
  }
}

#ifndef _WIN32
TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string keep = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/daten", 1);
  EXPECT_EQ(dataDirectory(), "/daten/Kalvox/");
  setenv("XDG_DATA_HOME", "relativ", 1);
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(dataDirectory(), std::string(std::getenv("HOME")) + "/.local/share/Kalvox/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(dataDirectory(), std::string(std::getenv("HOME")) + "/.local/share/Kalvox/");
  if (savedXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(DataFolder, FileNamePartIsAfterTheLastSlash) {
  EXPECT_EQ(fileNamePart("/home/a/Makros/held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("/home/a/"), "");
  EXPECT_EQ(fileNamePart("C:\\a\\b.mpd"), "C:\\a\\b.mpd");
}
#else
TEST(DataFolder, FileNamePartIsAfterTheLastBackslashOrColon) {
  EXPECT_EQ(fileNamePart("C:\\Users\\a\\held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("C:held.mpd"), "held.mpd");
  EXPECT_EQ(fileNamePart("a/b.mpd"), "a/b.mpd");
}
#endif

}  // namespace
}  // namespace kalvox
