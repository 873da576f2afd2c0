// A stand-in for the game client on Windows: a window of the client's class that writes down
// every key press of Escape and Return and every character it is handed, in the order they
// arrive, so a test can read back what a sender typed.
//
//   standin-win32 --record FILE [--class NAME | --orion] [--title TEXT] [--unicode]
//                 [--hang-after N] [--close-after N] [--translate] [--minimise]
//
// The record file gets one line per event, written through at once:
//   ready          the window exists
//   key 27         WM_KEYDOWN of Escape (key 13: Return)
//   char N         WM_CHAR with the byte N (0 to 255), or with --unicode the UTF-16 code unit N
// --unicode registers the window class with RegisterClassW, as the SDL clients do: the system
// then hands the window every character as UTF-16, converting one sent as a byte.
// --hang-after N stops reading messages after the N-th character (a hung client);
// --close-after N closes the window after the N-th character.
// --translate turns key presses into characters (TranslateMessage), as a client does that reads
// the keyboard: for keys typed through the X server into Wine, whose characters come only so.
// Escape and Return then also arrive as the characters 27 and 13.
// --minimise minimises the window once it is shown, as a player who put the client aside.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Settings {
  std::string className = "Ultima Online";
  std::string title = "Ultima Online";
  std::string recordPath;
  long hangAfter = -1;
  long closeAfter = -1;
  bool unicode = false;
  bool translate = false;
  bool minimise = false;
};

Settings settings;
HANDLE record = INVALID_HANDLE_VALUE;
long characters = 0;

void write(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(record, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void characterArrived(HWND window, WPARAM wParam) {
  write("char " + std::to_string(static_cast<unsigned>(wParam & (settings.unicode ? 0xFFFF : 0xFF))));
  ++characters;
  if (characters == settings.hangAfter) {
    write("hanging");
    Sleep(INFINITE);
  }
  if (characters == settings.closeAfter) DestroyWindow(window);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE || wParam == VK_RETURN) write("key " + std::to_string(wParam));
      return 0;
    case WM_CHAR:
      characterArrived(window, wParam);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return settings.unicode ? DefWindowProcW(window, message, wParam, lParam)
                              : DefWindowProcA(window, message, wParam, lParam);
  }
}

bool parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--orion") {
      settings.className = "Ultima Online Orion";
    } else if (option == "--class" && hasValue) {
      settings.className = argv[++i];
    } else if (option == "--title" && hasValue) {
      settings.title = argv[++i];
    } else if (option == "--record" && hasValue) {
      settings.recordPath = argv[++i];
    } else if (option == "--hang-after" && hasValue) {
      settings.hangAfter = std::strtol(argv[++i], nullptr, 10);
    } else if (option == "--unicode") {
      settings.unicode = true;
    } else if (option == "--translate") {
      settings.translate = true;
    } else if (option == "--minimise") {
      settings.minimise = true;
    } else if (option == "--close-after" && hasValue) {
      settings.closeAfter = std::strtol(argv[++i], nullptr, 10);
    } else {
      return false;
    }
  }
  return !settings.recordPath.empty();
}

HWND createAnsiWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = settings.className.c_str();
  if (!RegisterClassA(&windowClass)) return nullptr;
  return CreateWindowExA(0, settings.className.c_str(), settings.title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         100, 100, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
}

std::wstring wide(const std::string& text) {
  std::wstring result(text.size(), L'\0');
  result.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), static_cast<int>(result.size()))));
  return result;
}

HWND createUnicodeWindow() {
  const std::wstring className = wide(settings.className);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  if (!RegisterClassW(&windowClass)) return nullptr;
  return CreateWindowExW(0, className.c_str(), wide(settings.title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                         100, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse(argc, argv)) {
    MessageBoxA(nullptr, "standin-win32 --record FILE [--class NAME | --orion] [--title TEXT] [--unicode] "
                "[--hang-after N] [--close-after N] [--translate] [--minimise]", "standin-win32", MB_OK);
    return 2;
  }
  record = CreateFileA(settings.recordPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (record == INVALID_HANDLE_VALUE) return 1;

  HWND window = settings.unicode ? createUnicodeWindow() : createAnsiWindow();
  if (window == nullptr) return 1;
  if (settings.minimise) ShowWindow(window, SW_MINIMIZE);
  write("ready");

  // Without --translate the client takes a key press as a key, so Escape and Return do not turn
  // into characters of their own; the characters come only from the sender.
  MSG message;
  if (settings.unicode) {
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (settings.translate) TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } else {
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (settings.translate) TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  CloseHandle(record);
  return 0;
}
