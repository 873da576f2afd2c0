/*
 * Draws what the program's windows share: a font scaled to the dpi, captioned panels, a caption
 * strip that switches between hint and resting text, and owner-drawn list boxes. A panel keeps its
 * caption, colour and font in its own fields; the setters invalidate the window, and the next
 * WM_PAINT draws the whole panel from those fields. The strip is a panel whose text and colour
 * follow the pointer. The list functions work on a bare list box handle that knows how many lines
 * there are but not their text, so the text comes in with each paint call.
 */
#include "Win32Chrome.h"

#include "FileCodePage.h"

namespace kalvox::win32ui {

// MulDiv rounds to the nearest pixel: 13 pixels at 144 dpi give 19.5, so the height passed is -20.
HFONT makeFont(int pixels, bool bold, UINT dpi) {
  // A negative height is the character height, without the internal leading.
  return CreateFontA(-MulDiv(pixels, static_cast<int>(dpi), 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, "Tahoma");
}

// --- Panel ---

void Panel::create(HWND parent, Align align) {
  static const char* const kClass = "KalvoxPanel";
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA known{};
  // The class is registered once per process; later panels find it and skip this.
  if (!GetClassInfoA(instance, kClass, &known)) {
    WNDCLASSA panelClass{};
    panelClass.lpfnWndProc = procedure;
    panelClass.hInstance = instance;
    panelClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    panelClass.lpszClassName = kClass;
    RegisterClassA(&panelClass);
  }
  align_ = align;
  // The address of this panel travels to WM_NCCREATE and stays in the window, so the object must
  // not move or die while the window can still get messages. The size is zero until the parent
  // places the panel.
  window_ = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, instance, this);
}

void Panel::setText(std::wstring text) {
  if (text_ == text) return;
  text_ = std::move(text);
  // Also the window's own text, which other programs (tests, screen readers) read.
  SetWindowTextW(window_, text_.c_str());
  InvalidateRect(window_, nullptr, TRUE);
}

// Needs create() first: InvalidateRect on a null window repaints every window on the desktop. An
// unchanged colour returns early and costs no repaint.
void Panel::setBackground(COLORREF colour) {
  if (background_ == colour) return;
  background_ = colour;
  InvalidateRect(window_, nullptr, TRUE);
}

// The panel only borrows the font and never deletes it, so the caller must keep it alive while the
// panel can paint, or set another one before deleting it.
void Panel::setFont(HFONT font) {
  font_ = font;
  InvalidateRect(window_, nullptr, TRUE);
}

void Panel::paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  RECT rect{};
  GetClientRect(window_, &rect);
  // Button face is looked up at each paint rather than stored, so a changed system colour shows at
  // the next repaint.
  const COLORREF colour = background_ == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : background_;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT textRect = rect;
  InflateRect(&textRect, -1, -1);
  // DT_NOPREFIX keeps an ampersand in a caption or file name visible instead of turning it into an
  // underline.
  DrawTextW(dc, text_.data(), static_cast<int>(text_.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (align_ == Align::Centre ? DT_CENTER : DT_LEFT));
  // Our font must be out of the device context before EndPaint; a font still selected cannot be
  // deleted by its owner.
  SelectObject(dc, oldFont);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK Panel::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  }
  auto* self = reinterpret_cast<Panel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_PAINT: self->paint(); return 0;
      case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
      default: break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// --- Caption strip ---

void CaptionStrip::pointerEntered(std::string_view hint) {
  setText(programText(look::hoverCaption(hint)));
  setBackground(colourOf(look::kHoverStrip));
  hinting_ = true;
}

// Also serves as the way to draw the resting state, with no pointer involved: setRestingText()
// calls it when no hint is showing.
void CaptionStrip::pointerLeft() {
  hinting_ = false;
  if (restingText_.empty()) {
    setText({});
    setButtonFace();
    return;
  }
  setText(programText(look::hoverCaption(restingText_)));
  setBackground(colourOf(look::kAttentionStrip));
}

// While a hint is showing the text is only stored; it appears once the pointer leaves the button.
void CaptionStrip::setRestingText(const std::string& text) {
  restingText_ = text;
  if (!hinting_) pointerLeft();
}

// --- Painted lists ---

HWND createPaintedList(HWND parent, int id) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NODATA |
                             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                         0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

// Redrawing is off between the reset and the new count, so the list does not flicker through an
// empty state. The reset also drops the selection and scroll position; a caller that wants them
// kept must restore them afterwards.
void setLineCount(HWND list, std::size_t count) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  SendMessageA(list, LB_SETCOUNT, count, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void paintListLine(const DRAWITEMSTRUCT& item, std::string_view text, HFONT font, UINT dpi) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF background = colourOf(selected ? look::kSelectedLine : look::kListBackground);
  HDC dc = item.hDC;
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, colourOf(look::kListText));
  SetBkColor(dc, background);
  SetBkMode(dc, OPAQUE);
  RECT rect = item.rcItem;
  // The fill and the text in one call: the rectangle takes the background, the text is cut at
  // the line's right edge.
  // Lines are bytes of the file code page; the font's character set need not be that one.
  const std::wstring shown = fromCodePage(text, fileCodePage());
  // The indent scales with the dpi: 5 pixels become 8 at 144 dpi.
  ExtTextOutW(dc, rect.left + MulDiv(look::kTextIndent, static_cast<int>(dpi), 96), rect.top, ETO_OPAQUE | ETO_CLIPPED,
              &rect, shown.data(), static_cast<UINT>(shown.size()), nullptr);
  SelectObject(dc, oldFont);
}

HBRUSH listBackgroundBrush() {
  // Created on the first call and shared from then on, so callers must not delete it.
  static HBRUSH brush = CreateSolidBrush(colourOf(look::kListBackground));
  return brush;
}

int selectedLine(HWND list) {
  const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void selectLine(HWND list, int index) {
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  // LB_SETCURSEL with -1 clears the selection. With 3 lines, index 2 selects the last one, while 3
  // or -1 selects none.
  SendMessageA(list, LB_SETCURSEL, index >= 0 && index < count ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1),
               0);
}

int lineAt(HWND list, POINT point) {
  RECT client{};
  GetClientRect(list, &client);
  if (!PtInRect(&client, point)) return -1;
  // Lines are all one height, so the line follows from the first one shown (LB_ITEMFROMPOINT
  // answers in 16 bits, too few for long lists).
  const auto top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  const auto height = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  // Must come before the division: a height of zero would divide by zero, and LB_ERR is negative
  // and caught here too.
  if (top == LB_ERR || height <= 0) return -1;
  const auto index = top + point.y / height;
  return index < count ? static_cast<int>(index) : -1;
}

}  // namespace kalvox::win32ui
