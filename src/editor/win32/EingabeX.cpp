/*
 * Runs the modal window in which one macro entry is typed, and hands its text to logic_. showModal
 * fills the controls through FormShow, then runs messages until closed_ turns true: the tick sets
 * it only when logic_ accepts the text, while the cross and the close box set it at once. On
 * confirming, the field's text is converted to the file's code page; a paste instead travels as
 * UTF-8 through logic_.pasted before it enters the field. The controls are built once in the
 * constructor, so each showing sets their texts anew.
 */
#include "EingabeX.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "EditorTexts.h"
#include "FileCodePage.h"
#include "Look.h"
#include "MacrobearbeitungX.h"
#include "Win32Modal.h"

using kalvox::editor::texts::entryButtonHint;
using kalvox::look::EntryImage;
namespace layout = kalvox::look::entry;
namespace win32ui = kalvox::win32ui;

namespace {

constexpr int kToolBar1Id = 301;
constexpr int kEdit1Id = 311;

// A fixed dialog border with a close box.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// The program's own texts are Windows-1252, whatever the system's ANSI code page is.
void setOwnText(HWND window, const std::string& text) {
  SetWindowTextW(window, win32ui::programText(text).c_str());
}

std::string utf8Of(std::wstring_view text) {
  // The first call only measures and the second fills the buffer: a single "ü" is 1 wide character
  // but 2 bytes. With an explicit length no terminator is counted. Empty text measures as 0 and
  // gives an empty string.
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// The clipboard's text as UTF-8, which holds every character; nothing when it holds no text.
std::optional<std::string> clipboardText(HWND opener) {
  // The format is checked first, so the clipboard is opened only when it has text to give. If
  // opening fails there is nothing to close, and the early return is right.
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(opener)) return std::nullopt;
  std::optional<std::string> text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (const auto* wide = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr) {
    // The size of the memory block bounds the search for the terminator: a block of 12 bytes is
    // read for at most 6 characters. The copy is made before unlocking and closing, since the
    // memory belongs to the clipboard.
    text = utf8Of(std::wstring_view(wide, wcsnlen(wide, GlobalSize(data) / sizeof(wchar_t))));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Unicode controls: the field holds every character typed or pasted, and the typed text is
// converted once, when it is confirmed.
HWND child(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id = 0) {
  // Created with no size; layout() places it later. For a child window the menu argument carries
  // the control's id, widened to pointer size first.
  return CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEingabe::TEingabe(kalvox::AppState&, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor)
    : Win32Window(dialogs), logic_(editor.logic(), dialogs), owner_(editor.handle()) {
  // The order matters: the controls become children of the window that create makes, and layout()
  // moves them and measures with the font that createControls ends by making. logic_ keeps a
  // reference to the editor's logic, so the editor must outlive this dialog.
  create("TKalvoxEingabe", kExStyle, kStyle, owner_, "", layout::kClientWidth, layout::kClientHeight);
  createControls();
  layout();
}

TEingabe::~TEingabe() {
  // Procedure and id must match those given to SetWindowSubclass. Without this, later messages to
  // Edit1 would reach Edit1Procedure with a pointer to a destroyed object.
  RemoveWindowSubclass(Edit1, Edit1Procedure, 1);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
}

void TEingabe::createControls() {
  HWND window = handle();
  Panel1.create(window, win32ui::Panel::Align::Left);
  ToolBar1.create(window, kToolBar1Id, kalvox::look::Strip::Entry, kalvox::look::editor::kButtonWidth,
                  kalvox::look::editor::kButtonHeight, dpi());
  // The numbers 1 and 2 come back in WM_COMMAND, where handleMessage picks the handler by them.
  ToolBar1.addButton(1, static_cast<int>(EntryImage::GreenTick));
  ToolBar1.addButton(2, static_cast<int>(EntryImage::CloseCross));
  ToolBar1.pointerEntered = [this](int button) { Ausgabefunktion(button); };
  ToolBar1.pointerLeft = [this](int button) { Ausgabeverlassen(button); };

  // SS_NOPREFIX draws an "&" in the text as it is instead of underlining the next letter.
  StaticText1 = child(window, L"STATIC", WS_VISIBLE | WS_BORDER | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0);
  Edit1 = child(window, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kEdit1Id);
  // Typing stops at the limit; a longer text put into the field by the program stays whole.
  SendMessageA(Edit1, EM_LIMITTEXT, kalvox::editor::kTypingLimit, 0);
  SetWindowSubclass(Edit1, Edit1Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  // Created without WS_VISIBLE: the notice stays hidden until FormShow decides on it.
  Label1 = child(window, L"STATIC", SS_LEFT | SS_NOPREFIX, 0);
  setOwnText(Label1, kalvox::editor::texts::markerNotice());
  makeFonts();
}

void TEingabe::makeFonts() {
  // Null on the first run from createControls; on a change of DPI it is the font of the former
  // size.
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  boldFont_ = win32ui::makeFont(kalvox::look::kFormFontPixels, true, dpi());
  Panel1.setFont(boldFont_);
  for (HWND control : {StaticText1, Edit1, Label1}) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), TRUE);
  }
}

void TEingabe::layout() {
  RECT client{};
  GetClientRect(handle(), &client);
  const int strip = px(kalvox::look::kCaptionStripHeight);
  MoveWindow(Panel1.handle(), 0, 0, client.right, strip, TRUE);
  MoveWindow(ToolBar1.handle(), 0, strip, client.right, px(kalvox::look::editor::kToolBarHeight), TRUE);
  const auto place = [this](HWND control, layout::Box box, int width) {
    MoveWindow(control, px(box.left), px(box.top), width, px(box.height), TRUE);
  };
  place(StaticText1, layout::kStaticText1, px(layout::kStaticText1.width));
  place(Edit1, layout::kEdit1, px(layout::kEdit1.width));
  // Wider than designed when the font is wider than Tahoma, so the notice is never cut.
  HDC dc = GetDC(Label1);
  // A fresh device context holds the system's default font, so the notice must be measured with
  // the font it is drawn in. The old font goes back before the context is released.
  HGDIOBJ old = SelectObject(dc, boldFont_);
  SIZE text{};
  const std::string notice = kalvox::editor::texts::markerNotice();
  GetTextExtentPoint32A(dc, notice.c_str(), static_cast<int>(notice.size()), &text);
  SelectObject(dc, old);
  ReleaseDC(Label1, dc);
  // If the designed width came to 200 pixels and the text needed 230, the label would get 230.
  place(Label1, layout::kLabel1, std::max(px(layout::kLabel1.width), static_cast<int>(text.cx)));
}

void TEingabe::showModal() {
  // Must be reset before the loop starts, or a second showing would end at once.
  closed_ = false;
  win32ui::centreOnScreen(handle());
  handled([this] { FormShow(); });
  ShowWindow(handle(), SW_SHOW);
  SetFocus(Edit1);
  // From 0 to -1 selects the whole text, so typing replaces the entry shown.
  SendMessageA(Edit1, EM_SETSEL, 0, -1);
  win32ui::runModal(handle(), owner_, [this] { return closed_; });
  closed_ = true;
}

std::optional<std::string> TEingabe::typedText() const {
  const int length = GetWindowTextLengthW(Edit1);
  // One character more than the length, as GetWindowTextW also writes a terminator. The resize
  // then cuts the string to what was copied; an empty field gives an empty string, not nothing.
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(Edit1, wide.data(), length + 1);
  wide.resize(static_cast<std::size_t>(std::max(got, 0)));
  return win32ui::toCodePage(wide, win32ui::fileCodePage());
}

void TEingabe::setTypedText(const std::string& text) {
  SetWindowTextW(Edit1, win32ui::fromCodePage(text, win32ui::fileCodePage()).c_str());
}

// --- Messages ---

void TEingabe::scaleToDpi() {
  makeFonts();
  ToolBar1.setDpi(dpi());
}

LRESULT TEingabe::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Edit1's own notifications arrive as WM_COMMAND too; comparing the sender keeps them from
      // being taken for a button.
      if (reinterpret_cast<HWND>(lParam) == ToolBar1.handle()) {
        if (LOWORD(wParam) == 1) ToolButton1Click();
        if (LOWORD(wParam) == 2) ToolButton2Click();
      }
      return 0;
    case WM_NOTIFY:
      ToolBar1.notify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // The marker notice is red; every label stands on the window's button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Lets the returned brush show behind the letters. That brush belongs to the system and must
      // not be deleted.
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, reinterpret_cast<HWND>(lParam) == Label1 ? win32ui::colourOf(layout::kNoticeText)
                                                                 : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED:
      return followDpiChange(wParam, lParam);
    case WM_CLOSE:  // the close box: as on cancel
      // The message is not passed on, since the default handling would destroy the window and it
      // could not be shown again.
      closed_ = true;
      return 0;
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

LRESULT CALLBACK TEingabe::Edit1Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  // Shift+Insert pastes too, and not every edit control sends itself WM_PASTE for it.
  const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
                           GetKeyState(VK_CONTROL) >= 0;
  // Handled pastes end here with 0. Passing them on as well would let the control insert the text
  // a second time.
  if (message != WM_PASTE && !shiftInsert) return DefSubclassProc(edit, message, wParam, lParam);
  auto& entry = *reinterpret_cast<TEingabe*>(self);
  entry.handled([&entry] { entry.Edit1Paste(); });
  return 0;
}

// --- Handlers ---

void TEingabe::FormShow() {
  const auto setup = logic_.setUp();
  setOwnText(handle(), setup.caption);
  setOwnText(StaticText1, setup.label);
  ShowWindow(Label1, setup.markerNoticeShown ? SW_SHOW : SW_HIDE);
  setTypedText(setup.fieldText);
}

void TEingabe::ToolButton1Click() {
  // A character that cannot be converted arrives as nothing; confirmConverted then returns false
  // and the dialog stays open with the text untouched.
  if (logic_.confirmConverted(typedText())) closed_ = true;
}

void TEingabe::ToolButton2Click() { closed_ = true; }

void TEingabe::Edit1Paste() {
  const auto clipboard = clipboardText(Edit1);
  if (!clipboard) return;
  // Pasted as typed: the typing limit holds, and Ctrl+Z takes it back.
  if (const auto text = logic_.pasted(*clipboard)) {
    // Replaces the selection, or inserts at the cursor when nothing is selected. TRUE makes the
    // step undoable. The converted string is a temporary that lives until SendMessageW returns.
    SendMessageW(Edit1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(win32ui::fromCodePage(*text, CP_UTF8).c_str()));
  }
}

void TEingabe::Ausgabefunktion(int button) {
  if (const auto hint = entryButtonHint(button); !hint.empty()) Panel1.pointerEntered(hint);
}

void TEingabe::Ausgabeverlassen(int) { Panel1.pointerLeft(); }
