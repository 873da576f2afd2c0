#pragma once
// How every window of the program looks, whatever toolkit draws it: the colours, the painted
// lists, the caption strips, the fonts and the sizes of the three windows, in pixels at 96 dpi.
// Each front end scales the sizes for its screen.

#include <string>
#include <string_view>

namespace kalvox::look {

struct Rgb {
  unsigned char red, green, blue;
};

// Painted lists: yellow text on black, the selected line on blue.
inline constexpr Rgb kListBackground{0, 0, 0};
inline constexpr Rgb kSelectedLine{0, 0, 255};
inline constexpr Rgb kListText{255, 255, 0};
inline constexpr int kLineHeight = 16;
inline constexpr int kTextIndent = 5;  // the text starts this far right of the line's left edge

// Caption strips: at rest empty on button face, while a tool button is hovered " " + its hint on
// yellow.
inline constexpr Rgb kHoverStrip{255, 255, 0};
// At rest the strip says on orange why the last line did not go out whole.
inline constexpr Rgb kAttentionStrip{255, 140, 0};
inline constexpr int kCaptionStripHeight = 16;
std::string hoverCaption(std::string_view hint);

// Tahoma, by character height.
inline constexpr int kFormFontPixels = 11;  // windows, caption strips, file-name bar
inline constexpr int kListFontPixels = 13;  // painted lists

// A press becomes a drag once the pointer has moved this far in either direction.
inline constexpr int kDragThreshold = 5;

namespace mainwindow {
inline constexpr int kClientWidth = 285;
inline constexpr int kClientHeight = 523;
inline constexpr int kToolBarHeight = 30;
inline constexpr int kButtonSize = 28;
inline constexpr int kImageSize = 20;
inline constexpr int kSeparatorWidth = 8;
inline constexpr int kFileNameBarHeight = 20;
inline constexpr int kTimerInterval = 500;  // ms, counted from the end of each tick
}  // namespace mainwindow

namespace editor {
inline constexpr int kClientWidth = 1018;
inline constexpr int kClientHeight = 620;
inline constexpr int kHeadingHeight = 29;
inline constexpr int kToolBarHeight = 39;
inline constexpr int kButtonWidth = 39;
inline constexpr int kButtonHeight = 38;
inline constexpr int kImageSize = 32;
inline constexpr int kSpeechListHeight = 199;
inline constexpr Rgb kSpeechHeading{152, 253, 134};
inline constexpr Rgb kEmoteHeading{140, 134, 253};
}  // namespace editor

namespace entry {
struct Box {
  int left, top, width, height;
};
inline constexpr int kClientWidth = 775;
inline constexpr int kClientHeight = 122;
inline constexpr Box kStaticText1{9, 77, 135, 17};
inline constexpr Box kEdit1{147, 75, 618, 21};
inline constexpr Box kLabel1{149, 99, 298, 13};
inline constexpr Rgb kNoticeText{255, 0, 0};
}  // namespace entry

}  // namespace kalvox::look
