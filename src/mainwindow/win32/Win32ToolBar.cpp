/*
 * Wraps a comctl32 tool bar whose pictures and button size are reloaded for each dpi. create()
 * makes the window and loads the first pictures, after which buttons and separators are appended
 * in call order. The parent passes its WM_NOTIFY to notify(), which turns hot item changes into
 * the two pointer callbacks.
 */
#include "Win32ToolBar.h"

namespace kalvox::win32ui {

// The loop keeps the last entry not above the dpi, so it relies on kStripDpis being in ascending
// order. If that held 96, 144 and 192, a dpi of 168 would choose 144; a dpi below the first entry
// gets the first.
HIMAGELIST loadPictureStrip(look::Strip strip, UINT dpi) {
  int chosen = look::kStripDpis.front();
  for (int rendered : look::kStripDpis) {
    if (rendered <= static_cast<int>(dpi)) chosen = rendered;
  }
  const int size = look::scaledForDpi(look::stripImageSize(strip), chosen);
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), look::stripName(strip, chosen).c_str(),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, look::stripImageCount(strip), 0);
  // Without the bitmap the image list is still returned, just empty. ImageList_Add copies the
  // pixels, so the bitmap can go at once.
  if (bitmap != nullptr) {
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
  }
  return list;
}

void ToolBar::create(HWND parent, int id, look::Strip strip, int buttonWidth, int buttonHeight, UINT dpi) {
  strip_ = strip;
  buttonWidth_ = buttonWidth;
  buttonHeight_ = buttonHeight;
  dpi_ = dpi;
  // Flat: the buttons show their frame only under the pointer, and the bar tracks a hot item.
  window_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                            WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleA(nullptr), nullptr);
  // The control needs the structure size before the first button is added, as it tells the
  // comctl32 version from it.
  SendMessageA(window_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  loadPictures();
}

void ToolBar::loadPictures() {
  HIMAGELIST old = pictures_;
  pictures_ = loadPictureStrip(strip_, dpi_);
  SendMessageA(window_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures_));
  SendMessageA(window_, TB_SETBUTTONSIZE, 0,
               MAKELPARAM(MulDiv(buttonWidth_, static_cast<int>(dpi_), 96), MulDiv(buttonHeight_, static_cast<int>(dpi_), 96)));
  // The old list is destroyed only after the bar has been given the new one, so the bar never
  // refers to a dead list.
  if (old != nullptr) ImageList_Destroy(old);
  InvalidateRect(window_, nullptr, TRUE);
}

void ToolBar::setDpi(UINT dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  loadPictures();
}

// Neighbouring CheckGroup buttons release each other when one is pressed; a separator between them
// ends the group.
void ToolBar::addButton(int command, int picture, Kind kind, bool down) {
  TBBUTTON button{};
  button.iBitmap = picture;
  button.idCommand = command;
  button.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (down ? TBSTATE_CHECKED : 0));
  button.fsStyle = static_cast<BYTE>(kind == Kind::CheckGroup ? BTNS_CHECKGROUP : BTNS_BUTTON);
  SendMessageA(window_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
}

void ToolBar::addSeparator(int width) {
  TBBUTTON separator{};
  separator.iBitmap = MulDiv(width, static_cast<int>(dpi_), 96);  // a separator's width
  separator.fsStyle = BTNS_SEP;
  SendMessageA(window_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&separator));
}

bool ToolBar::isDown(int command) const { return SendMessageA(window_, TB_ISBUTTONCHECKED, command, 0) != 0; }

// True is returned for every notification of this bar, including codes that nothing here acts on.
bool ToolBar::notify(const NMHDR& header) {
  if (header.hwndFrom != window_) return false;
  if (header.code == TBN_HOTITEMCHANGE) {
    const auto& change = reinterpret_cast<const NMTBHOTITEM&>(header);
    // Moving straight from one button to the next leaves the first, then enters the second.
    if (!(change.dwFlags & HICF_ENTERING) && change.idOld != 0 && pointerLeft) pointerLeft(change.idOld);
    // Going from button 3 to button 4 calls pointerLeft(3), then pointerEntered(4). In the reverse
    // order, a caption strip fed by both would end at rest instead of showing the new hint.
    if (!(change.dwFlags & HICF_LEAVING) && change.idNew != 0 && pointerEntered) pointerEntered(change.idNew);
  }
  return true;
}

}  // namespace kalvox::win32ui
