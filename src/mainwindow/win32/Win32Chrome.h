#pragma once
// The look every Win32 window of the program shares: its fonts and colours, panels with a
// caption (caption strips, the file-name bar, list headings) and the painted lists.

#include <windows.h>

#include <string>
#include <string_view>

#include "Look.h"

namespace kalvox::win32ui {

inline COLORREF colourOf(look::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// Tahoma of that character height (pixels at 96 dpi), scaled for dpi. The caller owns it.
HFONT makeFont(int pixels, bool bold, UINT dpi);

// A fixed-height panel with a caption in a bold font, its own background colour (button face
// unless set) and a raised one-pixel bevel.
class Panel {
 public:
  enum class Align { Left, Centre };

  void create(HWND parent, Align align);
  HWND handle() const { return window_; }
  // The caption as text: the callers know the code page of their bytes (programText(), or the
  // ANSI code page for a file name).
  void setText(std::wstring text);
  void setBackground(COLORREF colour);
  void setButtonFace() { setBackground(CLR_INVALID); }
  COLORREF background() const { return background_; }  // CLR_INVALID: button face
  void setFont(HFONT font);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint();

  HWND window_ = nullptr;
  Align align_ = Align::Left;
  std::wstring text_;
  COLORREF background_ = CLR_INVALID;
  HFONT font_ = nullptr;
};

// A caption strip above a tool bar: " " + the hint on yellow while the pointer is on a tool
// button that has one, empty on button face otherwise.
class CaptionStrip : public Panel {
 public:
  void pointerEntered(std::string_view hint);
  void pointerLeft();
  // What the strip says at rest, on the attention colour; empty for nothing.
  void setRestingText(const std::string& text);

 private:
  std::string restingText_;
  bool hinting_ = false;
};

// The painted lists: single selection, owner-drawn lines of a fixed height, black background.
// The lines live with the window; the list box holds only their number.
HWND createPaintedList(HWND parent, int id);
void setLineCount(HWND list, std::size_t count);
// Paints one line as every list of the program does: the rectangle black, or blue when
// selected; the text yellow, 5 pixels in (scaled), its top at the rectangle's top, cut at the
// right edge; no focus mark.
void paintListLine(const DRAWITEMSTRUCT& item, std::string_view text, HFONT font, UINT dpi);
// The brush of the lists' background below their last line.
HBRUSH listBackgroundBrush();
// The selected line, or -1; selecting an index that names no line leaves none selected.
int selectedLine(HWND list);
void selectLine(HWND list, int index);
// The line at a point of the list's client area, or -1 when the point lies on none.
int lineAt(HWND list, POINT point);

}  // namespace kalvox::win32ui
