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
//
//   standin-win32 --record FILE --chat classicuo [--fps N] [--chat-after-enter] [--draft TEXT]
//                 [--class NAME] [--title TEXT]
//   standin-win32 --record FILE --chat orion [--chat-after-enter] [--draft TEXT] [--class NAME] [--title TEXT]
//
// --chat classicuo  takes typed text as ClassicUO and TazUO do through SDL (see ChatLine.h): a
//   Unicode window of the class "SDL_app" unless told otherwise, run in frames, N a second
//   (--fps, default 60). Each frame reads every message waiting (PeekMessage, translating key
//   presses into characters, so a character sent meanwhile is handled there too), then updates
//   the chat line, then sleeps to the next frame, handling nothing meanwhile. WM_CHAR comes as
//   UTF-16; control characters are dropped, and so is text while GetFocus() is not the window.
//   Escape and Return count only as key presses (WM_KEYDOWN); other keys fire macros while the
//   chat is closed. --chat-after-enter: "Activate chat after Enter".
// --chat orion  takes text as Orion does: an ANSI window that handles each message as it comes,
//   the character 13 as Return, no character while Control or Alt is held down, at most 128
//   characters; --chat-after-enter is its ConsoleNeedEnter=yes.
// --draft: text the player left in the chat line (Windows-1252).
// Besides the lines above, the record gets what the client did, as ChatLine's logLine writes it
// ("said emote winkt", "mode yell", "dropped unfocused a", "macro a", "chat open", ...), and
// "mark" for a message WM_APP + 1, at the end of the frame that read it, so what came before it
// is recorded whole.
// --minimise minimises the window once it is shown, as a player who put the client aside.

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ChatLine.h"
#include "Win1252.h"

namespace {

using kalvox::standin::ChatClient;
using kalvox::standin::ChatInput;
using kalvox::standin::ChatLine;
using kalvox::standin::ChatOutput;
using kalvox::standin::logLine;

constexpr UINT kMarkMessage = WM_APP + 1;

struct Settings {
  std::string className = "Ultima Online";
  std::string title = "Ultima Online";
  std::string recordPath;
  long hangAfter = -1;
  long closeAfter = -1;
  bool unicode = false;
  bool translate = false;
  std::optional<ChatClient> chat;
  long fps = 60;
  bool chatAfterEnter = false;
  std::string draft;
  bool minimise = false;
};

Settings settings;
HANDLE record = INVALID_HANDLE_VALUE;
long characters = 0;

// The chat line, and the input of the frame being read.
std::optional<ChatLine> chat;
std::vector<ChatInput> frameInput;
int marks = 0;
bool focused = true;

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

void writeOutputs(const std::vector<ChatOutput>& outputs) {
  for (const ChatOutput& output : outputs) write(logLine(output));
}

// The frame's update: what the client did with the input read, and the marks read with it.
void endFrame() {
  writeOutputs(chat->frame(frameInput));
  frameInput.clear();
  for (; marks > 0; --marks) write("mark");
}

// A key's name for the macro it fires: the letter or digit, else its virtual-key code.
std::u32string keyName(WPARAM key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::u32string(1, static_cast<char32_t>(key));
  std::u32string name = U"vk";
  for (const char digit : std::to_string(key)) name += static_cast<char32_t>(digit);
  return name;
}

void chatKey(WPARAM key) {
  if (key == VK_ESCAPE || key == VK_RETURN) write("key " + std::to_string(key));
  if (key == VK_ESCAPE) {
    frameInput.push_back(ChatInput::escape());
  } else if (key == VK_RETURN) {
    if (settings.chat == ChatClient::ClassicUO) frameInput.push_back(ChatInput::enter());  // Orion: the character 13
  } else if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU && key != VK_CAPITAL) {
    frameInput.push_back(ChatInput::key(keyName(key)));
  }
}

void chatCharacter(HWND window, WPARAM wParam) {
  const unsigned code = static_cast<unsigned>(wParam & (settings.unicode ? 0xFFFF : 0xFF));
  write("char " + std::to_string(code));
  const char32_t character = settings.unicode ? code : kalvox::win1252ToUnicode(static_cast<unsigned char>(code));
  if (settings.chat == ChatClient::Orion) {
    const bool held = (GetAsyncKeyState(VK_CONTROL) | GetAsyncKeyState(VK_MENU)) & 0x8000;
    if (held && code >= 0x20) {
      writeOutputs({{ChatOutput::Kind::Dropped, chat->mode(), std::u32string(1, character), "modifier"}});
      return;
    }
  } else if (const bool now = GetFocus() == window; now != focused) {
    focused = now;
    frameInput.push_back(ChatInput::focus(focused));
  }
  frameInput.push_back(ChatInput::typed(std::u32string(1, character)));
}

LRESULT CALLBACK chatProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      chatKey(wParam);
      break;
    case WM_CHAR:
      chatCharacter(window, wParam);
      break;
    case kMarkMessage:
      ++marks;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return settings.unicode ? DefWindowProcW(window, message, wParam, lParam)
                              : DefWindowProcA(window, message, wParam, lParam);
  }
  // Orion handles each message as it comes.
  if (settings.chat == ChatClient::Orion) endFrame();
  return 0;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (settings.chat) return chatProcedure(window, message, wParam, lParam);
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
    } else if (option == "--chat" && hasValue) {
      const std::string client = argv[++i];
      if (client != "classicuo" && client != "orion") return false;
      settings.chat = client == "orion" ? ChatClient::Orion : ChatClient::ClassicUO;
      // SDL registers its windows as Unicode windows of the class SDL_app, and reads the keyboard.
      if (settings.chat == ChatClient::ClassicUO) {
        settings.unicode = true;
        if (settings.className == "Ultima Online") settings.className = "SDL_app";
      }
      settings.translate = true;
    } else if (option == "--fps" && hasValue) {
      settings.fps = std::strtol(argv[++i], nullptr, 10);
    } else if (option == "--chat-after-enter") {
      settings.chatAfterEnter = true;
    } else if (option == "--draft" && hasValue) {
      settings.draft = argv[++i];
    } else {
      return false;
    }
  }
  return !settings.recordPath.empty() && settings.fps > 0;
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

// A game's frames: every message waiting, then the update, then a sleep to the next frame
// (none when the frame ran late, as a game that falls behind).
int runFrames() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings.fps));
  auto next = Clock::now();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        CloseHandle(record);
        return 0;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    endFrame();
    next += period;
    const auto now = Clock::now();
    if (next < now) {
      next = now;
    } else {
      Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse(argc, argv)) {
    MessageBoxA(nullptr, "standin-win32 --record FILE [--class NAME | --orion] [--title TEXT] [--unicode] "
                "[--hang-after N] [--close-after N] [--translate] [--minimise]\n"
                "standin-win32 --record FILE --chat classicuo|orion [--fps N] [--chat-after-enter] [--draft TEXT] "
                "[--class NAME] [--title TEXT]", "standin-win32", MB_OK);
    return 2;
  }
  record = CreateFileA(settings.recordPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (record == INVALID_HANDLE_VALUE) return 1;

  HWND window = settings.unicode ? createUnicodeWindow() : createAnsiWindow();
  if (window == nullptr) return 1;
  if (settings.minimise) ShowWindow(window, SW_MINIMIZE);
  write("ready");

  if (settings.chat) {
    std::u32string draft;
    for (const unsigned char byte : settings.draft) draft += kalvox::win1252ToUnicode(byte);
    chat.emplace(*settings.chat, settings.chatAfterEnter, draft);
    focused = settings.chat == ChatClient::Orion || GetFocus() == window;
    if (settings.chat == ChatClient::ClassicUO) return runFrames();
  }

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
