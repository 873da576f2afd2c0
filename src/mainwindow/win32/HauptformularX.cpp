#include "HauptformularX.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "DataFolder.h"
#include "ErrorTexts.h"
#include "FileCodePage.h"
#include "HelpDocument.h"
#include "KalvoxError.h"
#include "Look.h"
#include "MainWindowTexts.h"

using kalvox::mainwindow::OutputMode;
namespace layout = kalvox::look::mainwindow;
namespace win32ui = kalvox::win32ui;

namespace {

constexpr int kListBox1Id = 101;
constexpr int kToolBar1Id = 100;
constexpr UINT_PTR kTimer1 = 1;

// Stays on top with a task-bar button of its own; a resizable frame, system menu and minimise
// box, but no maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_APPWINDOW;

// The offset of workspace coordinates (those of a window's normal placement) on the monitor.
POINT workspaceOffset(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return {monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

// Wine's own programs carry this export of ntdll; Windows' ntdll has none.
bool runningUnderWine() {
  static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

bool offAllScreens(const RECT& frame) { return MonitorFromRect(&frame, MONITOR_DEFAULTTONULL) == nullptr; }

struct ShownOwnedSearch {
  HWND owner;
  bool found = false;
};

BOOL CALLBACK findShownOwned(HWND window, LPARAM searchParameter) {
  auto& search = *reinterpret_cast<ShownOwnedSearch*>(searchParameter);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != search.owner) return TRUE;
  search.found = true;
  return FALSE;
}

// Whether a window the main window owns is shown, such as a message box over it. The answer
// travels in the search itself: the last error could be set by any call the system makes on
// the way.
bool ownsShownWindow(HWND owner) {
  ShownOwnedSearch search{owner};
  EnumThreadWindows(GetCurrentThreadId(), findShownOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string programFolder() {
  char path[MAX_PATH * 4] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, n);
  const auto cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : folder.substr(0, cut);
}

}  // namespace

THauptformular::THauptformular(kalvox::AppState& state, kalvox::Dialogs& dialogs, kalvox::WindowSystem& windowSystem)
    : Win32Window(dialogs), logic_(state.Hauptformular, *this, dialogs, windowSystem) {
  create("TKalvoxHauptformular", kExStyle, kStyle, nullptr, std::string(kalvox::mainwindow::kCaption),
         layout::kClientWidth, layout::kClientHeight);
  createControls();
  layout();
  setTimerRunning(true);  // runs from the window's creation
}

THauptformular::~THauptformular() {
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  if (listFont_ != nullptr) DeleteObject(listFont_);
}

void THauptformular::createControls() {
  HWND window = handle();
  Panel1.create(window, win32ui::Panel::Align::Left);
  ToolBar1.create(window, kToolBar1Id, kalvox::look::Strip::MainWindow, layout::kButtonSize, layout::kButtonSize, dpi());
  using Kind = win32ui::ToolBar::Kind;
  ToolBar1.addButton(kToolButton1, 0);
  ToolBar1.addSeparator(layout::kSeparatorWidth);  // ToolButton101
  ToolBar1.addButton(kToolButton3, 1);
  ToolBar1.addSeparator(layout::kSeparatorWidth);  // ToolButton102
  // In each group exactly one button is down; clicking the one that is down leaves it down.
  ToolBar1.addButton(kToolButton4, 2, Kind::CheckGroup);
  ToolBar1.addButton(kToolButton5, 3, Kind::CheckGroup, true);
  ToolBar1.addSeparator(layout::kSeparatorWidth);  // ToolButton103
  ToolBar1.addButton(kToolButton6, 4, Kind::CheckGroup, true);
  ToolBar1.addButton(kToolButton7, 5, Kind::CheckGroup);
  ToolBar1.addButton(kToolButton8, 6, Kind::CheckGroup);
  ToolBar1.addSeparator(layout::kSeparatorWidth);  // ToolButton104
  ToolBar1.addButton(kToolButton9, 7);
  ToolBar1.addButton(kToolButton10, 8);
  ToolBar1.pointerEntered = [this](int button) { Ausgabefunktion(button); };
  ToolBar1.pointerLeft = [this](int button) { Ausgabeverlassen(button); };
  Panel3.create(window, win32ui::Panel::Align::Centre);
  ListBox1 = win32ui::createPaintedList(window, kListBox1Id);
  makeFonts();
}

void THauptformular::makeFonts() {
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  if (listFont_ != nullptr) DeleteObject(listFont_);
  boldFont_ = win32ui::makeFont(kalvox::look::kFormFontPixels, true, dpi());
  listFont_ = win32ui::makeFont(kalvox::look::kListFontPixels, true, dpi());
  Panel1.setFont(boldFont_);
  Panel3.setFont(boldFont_);
  SendMessageA(ListBox1, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_), FALSE);
  SendMessageA(ListBox1, LB_SETITEMHEIGHT, 0, px(kalvox::look::kLineHeight));
}

void THauptformular::layout() {
  RECT client{};
  GetClientRect(handle(), &client);
  const int width = client.right;
  int y = 0;
  const auto place = [&](HWND control, int height) {
    MoveWindow(control, 0, y, width, height, TRUE);
    y += height;
  };
  place(Panel1.handle(), px(kalvox::look::kCaptionStripHeight));
  place(ToolBar1.handle(), px(layout::kToolBarHeight));
  place(Panel3.handle(), px(layout::kFileNameBarHeight));
  MoveWindow(ListBox1, 0, y, width, std::max(0L, client.bottom - y), TRUE);
}

void THauptformular::showAtStartup(int showCommand) {
  // The start-up sequence runs before the window shows; when it fails, the window is shown with
  // what was applied up to then, and then the error.
  std::string failure;
  bool failed = false;
  try {
    FormShow();
  } catch (const std::exception& error) {
    failure = error.what();
    failed = true;
  }
  const int show = showCommand == SW_SHOWMINNOACTIVE ? SW_SHOWMINNOACTIVE
                   : showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
  ShowWindow(handle(), show);
  UpdateWindow(handle());
  if (failed) showGeneralError(failure.c_str());
}

// --- Messages ---

void THauptformular::scaleToDpi() {
  makeFonts();
  ToolBar1.setDpi(dpi());
}

LRESULT THauptformular::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      ToolBar1.notify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(px(kalvox::look::kLineHeight));
      return TRUE;
    case WM_DRAWITEM:
      ListBox1DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(win32ui::listBackgroundBrush());
    case WM_TIMER:
      if (wParam == kTimer1) Timer1Timer();
      return 0;
    case WM_SIZE:
      layout();
      if (wParam != SIZE_MINIMIZED && !sizingByProgram_) FormResize();
      return 0;
    case WM_GETMINMAXINFO: {
      // The frame cannot be dragged below the least size that FormResize keeps.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {kalvox::mainwindow::kMinimumWidth, kalvox::mainwindow::kMinimumHeight};
      return 0;
    }
    case WM_DPICHANGED:
      return followDpiChange(wParam, lParam);
    case WM_CLOSE: {
      bool canClose = false;
      handled([&] { FormCloseQuery(canClose); });
      if (canClose) DestroyWindow(handle());
      return 0;
    }
    case WM_QUERYENDSESSION: {
      // Windows is logging off: the settings are stored as on every close, and the answer is yes.
      bool canClose = false;
      handled([&] { FormCloseQuery(canClose); });
      return TRUE;
    }
    case WM_DESTROY:
      KillTimer(handle(), kTimer1);
      PostQuitMessage(0);
      return 0;
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

void THauptformular::command(int id, int code) {
  if (id == kListBox1Id) {
    if (code == LBN_DBLCLK) ListBox1DblClick();
    return;
  }
  switch (id) {
    case kToolButton1: ToolButton1Click(); break;
    case kToolButton3: ToolButton3Click(); break;
    case kToolButton4: ToolButton4Click(); break;
    case kToolButton5: ToolButton5Click(); break;
    case kToolButton9: ToolButton9Click(); break;
    case kToolButton10: ToolButton10Click(); break;
    default: break;  // the output mode's buttons have no handler
  }
}

// --- Handlers ---

void THauptformular::FormShow() { logic_.formShow(kalvox::dataDirectory()); }

void THauptformular::FormCloseQuery(bool& canClose) {
  // Refused until every setting is written: an error leaves the window open.
  canClose = false;
  logic_.formCloseQuery();
  canClose = true;
}

void THauptformular::FormResize() { logic_.formResize(); }

void THauptformular::ToolButton1Click() { logic_.editMacros(); }

void THauptformular::ToolButton3Click() { logic_.openSoundWindow(); }

void THauptformular::ToolButton4Click() { logic_.switchView(); }

void THauptformular::ToolButton5Click() { logic_.switchView(); }

void THauptformular::ToolButton9Click() {
  // The document next to the program is found also when the current folder is another; the
  // shell's answer is not looked at, so a missing document or viewer says nothing.
  const auto document = kalvox::mainwindow::findHelpDocument(programFolder());
  const std::string file = document ? *document : std::string(kalvox::mainwindow::kHelpFileName);
  ShellExecuteA(handle(), "open", file.c_str(), nullptr, nullptr, SW_SHOW);
}

void THauptformular::ToolButton10Click() { SendMessageA(handle(), WM_CLOSE, 0, 0); }

void THauptformular::ListBox1DblClick() { logic_.sendSelectedLine(); }

void THauptformular::ListBox1DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.hwndItem != ListBox1 || item.itemID == static_cast<UINT>(-1) || item.itemID >= lines_.size()) return;
  win32ui::paintListLine(item, lines_[item.itemID], listFont_, dpi());
}

void THauptformular::Ausgabefunktion(int button) {
  const std::string hint = kalvox::mainwindow::toolButtonHint(button);
  if (!hint.empty()) Panel1.pointerEntered(hint);
}

void THauptformular::Ausgabeverlassen(int) { Panel1.pointerLeft(); }

void THauptformular::Timer1Timer() { logic_.timerTick(); }

// --- The controls as the logic sees them ---

RECT THauptformular::frame() const {
  RECT rect{};
  if (IsIconic(handle()) || IsZoomed(handle())) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(handle(), &placement);
    rect = placement.rcNormalPosition;
    const POINT offset = workspaceOffset(handle());
    OffsetRect(&rect, offset.x, offset.y);
  } else {
    GetWindowRect(handle(), &rect);
  }
  return rect;
}

// The window's placement with the frame as the one it has in its normal state; the placement
// counts from the work area, the frame from the screen.
WINDOWPLACEMENT THauptformular::placementWithNormalFrame(const RECT& frame) const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(handle(), &placement);
  placement.rcNormalPosition = frame;
  const POINT offset = workspaceOffset(handle());
  OffsetRect(&placement.rcNormalPosition, -offset.x, -offset.y);
  return placement;
}

void THauptformular::setFrame(const RECT& frame) {
  sizingByProgram_ = true;
  // Restored by the user meanwhile, a parked window stands off the screens until the watch
  // moves it back: moves from there are plain ones.
  if (!IsIconic(handle())) parkedOutOfSight_ = false;
  if (runningUnderWine() && (parkedOutOfSight_ || (offAllScreens(frame) && !offAllScreens(this->frame()) &&
                                                    !ownsShownWindow(handle())))) {
    parkOutOfSightUnderWine(frame);
  } else if (IsIconic(handle()) || IsZoomed(handle())) {
    const WINDOWPLACEMENT placement = placementWithNormalFrame(frame);
    SetWindowPlacement(handle(), &placement);
  } else {
    SetWindowPos(handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  sizingByProgram_ = false;
}

// Wine unmaps a window that stands wholly off the screens, and the window manager forgets it:
// no task-bar entry, no switching to it, no close request. So under Wine a window sent off the
// screens is minimised as well, with that frame as its normal one: it stays out of sight and
// listed, and the user can switch to it. It counts as in its normal state meanwhile, so the
// watch brings it back as on Windows; a frame on a screen shows it again, without activating it.
// When the user switches to it, the system restores it and the watch's next tick moves it back.
// Only under Wine: on Windows a window off the screens keeps its task-bar button as it is. Not
// while a message box of the window is open: the window manager would hide it with its owner,
// and the user could not answer it. The box is listed itself, and when it closes the window is
// active again and comes back.
void THauptformular::parkOutOfSightUnderWine(const RECT& frame) {
  WINDOWPLACEMENT placement = placementWithNormalFrame(frame);
  parkedOutOfSight_ = offAllScreens(frame);
  placement.showCmd = parkedOutOfSight_ ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
  SetWindowPlacement(handle(), &placement);
}

std::int32_t THauptformular::left() const { return frame().left; }
std::int32_t THauptformular::top() const { return frame().top; }

void THauptformular::setLeft(std::int32_t left) {
  RECT rect = frame();
  OffsetRect(&rect, left - rect.left, 0);
  setFrame(rect);
}

void THauptformular::setTop(std::int32_t top) {
  RECT rect = frame();
  OffsetRect(&rect, 0, top - rect.top);
  setFrame(rect);
}

kalvox::WindowState THauptformular::state() const {
  if (IsIconic(handle()) && !parkedOutOfSight_) return kalvox::WindowState::Minimized;
  if (IsZoomed(handle())) return kalvox::WindowState::Maximized;
  return kalvox::WindowState::Normal;
}

std::int32_t THauptformular::width() const {
  const RECT rect = frame();
  return rect.right - rect.left;
}

std::int32_t THauptformular::height() const {
  const RECT rect = frame();
  return rect.bottom - rect.top;
}

void THauptformular::setWidth(std::int32_t width) {
  RECT rect = frame();
  rect.right = rect.left + width;
  setFrame(rect);
}

void THauptformular::setHeight(std::int32_t height) {
  RECT rect = frame();
  rect.bottom = rect.top + height;
  setFrame(rect);
}

namespace {

BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT area, LPARAM layout) {
  reinterpret_cast<kalvox::mainwindow::ScreenLayout*>(layout)->screens.push_back(
      {area->left, area->top, area->right - area->left, area->bottom - area->top});
  return TRUE;
}

}  // namespace

kalvox::mainwindow::ScreenLayout THauptformular::screens() const {
  kalvox::mainwindow::ScreenLayout screens;
  EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&screens));
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
  const RECT& work = primary.rcWork;
  screens.primary = {work.left, work.top, work.right - work.left, work.bottom - work.top};
  return screens;
}

void THauptformular::setFileNameBar(const std::string& text) {
  // A file name, in the file system's encoding: the ANSI code page.
  Panel3.setText(win32ui::fromCodePage(text, CP_ACP));
}

void THauptformular::setLines(kalvox::LineList lines) {
  lines_ = std::move(lines);
  win32ui::setLineCount(ListBox1, lines_.size());
}

const kalvox::LineList& THauptformular::lines() const { return lines_; }

int THauptformular::selectedIndex() const { return win32ui::selectedLine(ListBox1); }

void THauptformular::setSelectedIndex(int index) { win32ui::selectLine(ListBox1, index); }

kalvox::View THauptformular::view() const {
  return ToolBar1.isDown(kToolButton4) ? kalvox::View::Emote : kalvox::View::Speech;
}

OutputMode THauptformular::outputMode() const {
  if (ToolBar1.isDown(kToolButton7)) return OutputMode::Shouted;
  if (ToolBar1.isDown(kToolButton8)) return OutputMode::Whispered;
  return OutputMode::Normal;
}

void THauptformular::setTimerRunning(bool running) {
  if (!running) {
    KillTimer(handle(), kTimer1);
    return;
  }
  // Setting it again starts the interval afresh, so ticks are 500 ms apart from the end of one.
  if (SetTimer(handle(), kTimer1, layout::kTimerInterval, nullptr) == 0) throw kalvox::KalvoxError(kalvox::noTimerText());
}

void THauptformular::showEditor() {
  if (Macrobearbeitung) Macrobearbeitung();
}

void THauptformular::showSendProblem(const std::string& brief) { Panel1.setRestingText(brief); }
