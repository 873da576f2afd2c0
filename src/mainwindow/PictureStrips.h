#pragma once
// The Windows program's pictures come as image strips, rendered at build time from the same
// drawings the Linux windows paint: one strip per window and screen scaling, each picture a
// square of the window's image size scaled for that dpi, side by side in this order.

#include <array>
#include <string>

namespace kalvox::look {

enum class Strip { MainWindow, Editor, Entry };

// The main window's strip is its image list, pictures 0 to 8.
inline constexpr int kMainWindowImages = 9;

// The editor's pictures, in strip order.
enum class EditorImage { BlankPage, OrangeFolder, FolderArrowDown, CloseCross, GreenPlus, PageWithLines, RedMinus };
inline constexpr int kEditorImages = 7;

// The entry dialog's pictures, in strip order.
enum class EntryImage { GreenTick, CloseCross };
inline constexpr int kEntryImages = 2;

// The dpi values strips are rendered for, from 100 % to 300 % scaling. A screen between two
// gets the strip of the lower one.
inline constexpr std::array<int, 7> kStripDpis = {96, 120, 144, 168, 192, 240, 288};

// The picture size (at 96 dpi) and the number of pictures of a strip.
inline int stripImageSize(Strip strip) { return strip == Strip::MainWindow ? 20 : 32; }
inline int stripImageCount(Strip strip) {
  switch (strip) {
    case Strip::MainWindow: return kMainWindowImages;
    case Strip::Editor: return kEditorImages;
    case Strip::Entry: return kEntryImages;
  }
  return 0;
}

// A size at 96 dpi scaled for dpi, rounded to the nearest pixel.
inline int scaledForDpi(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

// The name of a strip's bitmap resource, e.g. "MAINWINDOW_120".
inline std::string stripName(Strip strip, int dpi) {
  const char* base = strip == Strip::MainWindow ? "MAINWINDOW" : strip == Strip::Editor ? "EDITOR" : "ENTRY";
  return std::string(base) + "_" + std::to_string(dpi);
}

// The sizes of the program icon's images.
inline constexpr std::array<int, 8> kIconSizes = {16, 20, 24, 32, 40, 48, 64, 256};

}  // namespace kalvox::look
