// window-probe: what the Windows end-to-end test asks of the windows under Wine, and how it
// starts the program. Prints its answer on standard output; exit code 1 when the window asked
// for does not exist (after waiting, where a wait is given).
//
//   window-probe wait SECONDS TITLE          until a shown top-level window has that title
//   window-probe gone SECONDS TITLE          until no shown top-level window has that title
//   window-probe frame TITLE                 outer frame: LEFT TOP WIDTH HEIGHT
//   window-probe style TITLE                 normal|minimized|maximized, topmost, maximizebox,
//                                            appwindow, owned, enabled (one word each: yes/no)
//   window-probe child TITLE CLASS N         screen rectangle of the N-th child of that class
//   window-probe texts TITLE CLASS           each child of that class's text, one per line
//   window-probe selected TITLE N            the N-th list box's selected line, or -1
//   window-probe count TITLE N               the number of lines of the N-th list box
//   window-probe capture TITLE               the class of the window that holds the mouse capture
//                                            in that window's thread, or "none"
//   window-probe checked TITLE BUTTON        whether the tool-bar button (command id) is down
//   window-probe button TITLE BAR BUTTON     screen centre of a button (command id) of the
//                                            BAR-th tool bar: X Y
//   window-probe line TITLE LIST INDEX       screen point 40 pixels into a line of a list: X Y
//   window-probe press TITLE                 clicks the first push button of the shown window of
//                                            that title that has one (a message box beside a
//                                            window of the same title)
//   window-probe close TITLE                 asks the window to close, as its close box does
//   window-probe front TITLE                 makes the window the foreground window
//   window-probe endsession CLASS            ends the session under the top-level window of that
//                                            class, shown or not, as Windows does at log-off:
//                                            WM_QUERYENDSESSION, WM_ENDSESSION, then its process
//                                            ends; prints the answer to the query (yes/no)
//   window-probe focus                       the title of the foreground window
//   window-probe acp                         the ANSI code page
//   window-probe undecorated                 Wine draws window frames itself (no window manager)
//   window-probe start SHOW USERPROFILE FOLDER PROGRAM
//                                            starts PROGRAM in FOLDER with that show command and
//                                            %Userprofile%; prints the process id

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TitleSearch {
  std::string title;
  bool withButton = false;  // only a window that holds a push button, such as a message box
  HWND found = nullptr;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<TitleSearch*>(search);
  char title[1024] = {};
  GetWindowTextA(window, title, sizeof title);
  if (!IsWindowVisible(window) || wanted.title != title) return TRUE;
  if (wanted.withButton && FindWindowExA(window, nullptr, "Button", nullptr) == nullptr) return TRUE;
  wanted.found = window;
  return FALSE;
}

// The program's windows live from start to end and are hidden between uses: only a shown window
// counts.
HWND findTopLevel(const std::string& title, bool withButton = false) {
  TitleSearch search{title, withButton};
  EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitFor(const std::string& title, double seconds) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (HWND window = findTopLevel(title)) return window;
    if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return nullptr;
    Sleep(50);
  }
}

struct ChildSearch {
  std::string className;
  std::vector<HWND> found;
};

BOOL CALLBACK collectChild(HWND child, LPARAM search) {
  auto& wanted = *reinterpret_cast<ChildSearch*>(search);
  char name[256] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, wanted.className.c_str()) == 0) wanted.found.push_back(child);
  return TRUE;
}

std::vector<HWND> children(HWND window, const std::string& className) {
  ChildSearch search{className, {}};
  EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Asked of the window itself: GetWindowText does not ask the controls of other programs.
std::string textOf(HWND window) {
  char text[1024] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return text;
}

// A tool-bar button's rectangle. The message's RECT lives in the tool bar's own process, since
// the system copies no pointers of a control's own messages between processes.
bool itemRectOf(HWND toolBar, int index, RECT& rect) {
  DWORD processId = 0;
  GetWindowThreadProcessId(toolBar, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return false;
  void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  bool got = remote != nullptr && SendMessageA(toolBar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote)) != 0 &&
             ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr) != 0;
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return got;
}

int fail(const char* what) {
  std::fprintf(stderr, "window-probe: %s\n", what);
  return 1;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

int start(int show, const std::string& userProfile, const std::string& folder, const std::string& program) {
  SetEnvironmentVariableA("USERPROFILE", userProfile.c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION info{};
  std::string commandLine = "\"" + program + "\"";
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &info)) {
    return fail("cannot start the program");
  }
  std::printf("%lu\n", static_cast<unsigned long>(info.dwProcessId));
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return 0;
}

int endSession(const std::string& className) {
  HWND window = FindWindowA(className.c_str(), nullptr);
  if (window == nullptr) return fail("no window of that class");
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
  if (process == nullptr) return fail("cannot open the window's process");
  DWORD_PTR answer = 0;
  const UINT flags = SMTO_ABORTIFHUNG;
  if (!SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, flags, 10000, &answer)) {
    CloseHandle(process);
    return fail("no answer to WM_QUERYENDSESSION");
  }
  SendMessageTimeoutA(window, WM_ENDSESSION, answer != 0, ENDSESSION_LOGOFF, flags, 10000, nullptr);
  std::printf("%s\n", yesNo(answer != 0));
  if (answer != 0) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 10000);
  }
  CloseHandle(process);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return fail("no command");
  const std::string& command = args[0];

  if (command == "acp") {
    std::printf("%u\n", GetACP());
    return 0;
  }
  if (command == "focus") {
    std::printf("%s\n", textOf(GetForegroundWindow()).c_str());
    return 0;
  }
  if (command == "undecorated") {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return fail("cannot open the X11 driver's settings");
    }
    RegSetValueExA(key, "Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
    return 0;
  }
  if (command == "start" && args.size() == 5) return start(std::atoi(args[1].c_str()), args[2], args[3], args[4]);
  if ((command == "wait" || command == "gone") && args.size() == 3) {
    const double seconds = std::atof(args[1].c_str());
    if (command == "wait") return waitFor(args[2], seconds) != nullptr ? 0 : fail("no such window");
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    while (findTopLevel(args[2]) != nullptr) {
      if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return fail("the window is still there");
      Sleep(50);
    }
    return 0;
  }

  if (command == "endsession" && args.size() == 2) return endSession(args[1]);
  if (command == "press" && args.size() == 2) {
    HWND box = findTopLevel(args[1], true);
    if (box == nullptr) return fail("no such button");
    PostMessageA(FindWindowExA(box, nullptr, "Button", nullptr), BM_CLICK, 0, 0);
    return 0;
  }
  if (args.size() < 2) return fail("no window title");
  HWND window = findTopLevel(args[1]);
  if (window == nullptr) return fail("no such window");

  if (command == "frame") {
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 0;
  }
  if (command == "style") {
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    std::printf("%s topmost=%s maximizebox=%s appwindow=%s owned=%s enabled=%s\n",
                IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal",
                yesNo(exStyle & WS_EX_TOPMOST), yesNo(style & WS_MAXIMIZEBOX), yesNo(exStyle & WS_EX_APPWINDOW),
                yesNo(GetWindow(window, GW_OWNER) != nullptr), yesNo(IsWindowEnabled(window)));
    return 0;
  }
  if (command == "child" && args.size() == 4) {
    const auto found = children(window, args[2]);
    const auto n = static_cast<std::size_t>(std::atoi(args[3].c_str()));
    if (n >= found.size()) return fail("no such child");
    RECT rect{};
    GetWindowRect(found[n], &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 0;
  }
  if (command == "texts" && args.size() == 3) {
    for (HWND child : children(window, args[2])) std::printf("%s\n", textOf(child).c_str());
    return 0;
  }
  if (command == "selected" && args.size() == 3) {
    const auto lists = children(window, "ListBox");
    const auto n = static_cast<std::size_t>(std::atoi(args[2].c_str()));
    if (n >= lists.size()) return fail("no such list");
    std::printf("%d\n", static_cast<int>(SendMessageA(lists[n], LB_GETCURSEL, 0, 0)));
    return 0;
  }
  if (command == "count" && args.size() == 3) {
    const auto lists = children(window, "ListBox");
    const auto n = static_cast<std::size_t>(std::atoi(args[2].c_str()));
    if (n >= lists.size()) return fail("no such list");
    std::printf("%d\n", static_cast<int>(SendMessageA(lists[n], LB_GETCOUNT, 0, 0)));
    return 0;
  }
  if (command == "capture") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    char name[256] = "none";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndCapture != nullptr) {
      GetClassNameA(info.hwndCapture, name, sizeof name);
    }
    std::printf("%s\n", name);
    return 0;
  }
  if (command == "checked" && args.size() == 3) {
    const auto bars = children(window, TOOLBARCLASSNAMEA);
    if (bars.empty()) return fail("no tool bar");
    std::printf("%s\n", yesNo(SendMessageA(bars[0], TB_ISBUTTONCHECKED, std::atoi(args[2].c_str()), 0) != 0));
    return 0;
  }
  if (command == "button" && args.size() == 4) {
    const auto bars = children(window, TOOLBARCLASSNAMEA);
    const auto n = static_cast<std::size_t>(std::atoi(args[2].c_str()));
    if (n >= bars.size()) return fail("no such tool bar");
    const LRESULT index = SendMessageA(bars[n], TB_COMMANDTOINDEX, std::atoi(args[3].c_str()), 0);
    RECT rect{};
    if (index < 0 || !itemRectOf(bars[n], static_cast<int>(index), rect)) return fail("no such button");
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(bars[n], &centre);
    std::printf("%ld %ld\n", centre.x, centre.y);
    return 0;
  }
  if (command == "line" && args.size() == 4) {
    const auto lists = children(window, "ListBox");
    const auto n = static_cast<std::size_t>(std::atoi(args[2].c_str()));
    if (n >= lists.size()) return fail("no such list");
    RECT rect{};
    if (SendMessageA(lists[n], LB_GETITEMRECT, std::atoi(args[3].c_str()), reinterpret_cast<LPARAM>(&rect)) == LB_ERR) {
      return fail("no such line");
    }
    POINT point{rect.left + 40, (rect.top + rect.bottom) / 2};
    ClientToScreen(lists[n], &point);
    std::printf("%ld %ld\n", point.x, point.y);
    return 0;
  }
  if (command == "front") {
    SetForegroundWindow(window);
    return 0;
  }
  if (command == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  return fail("unknown command");
}
