// End to end on Windows (run under Wine): the real send sequence and Win32 layer type into the
// stand-in client, whose record must show the Escape key, the character 27, the text and the
// Return key, in this order, every time. The character tests run once more under the UTF-8 ANSI
// code page (see CMakeLists.txt).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ForegroundWatch.h"
#include "PlatformWindowSystem.h"
#include "PrintableText.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "TempDir.h"
#include "ToolPaths.h"
#include "Win1252.h"

namespace kalvox {
namespace {

using Lines = std::vector<std::string>;
using test::inMessages;
using test::printableWindows1252;
using Clock = std::chrono::steady_clock;

// Wine shows the Linux file system as drive Z:.
std::string windowsPath(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

// One argument as the C runtime splits a command line: quoted, with its quotes and the
// backslashes before them escaped.
std::wstring quoted(const std::wstring& argument) {
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    result += c;
  }
  result.append(backslashes * 2, L'\\');
  return result + L"\"";
}

// Windows-1252 bytes, the test's lines and paths, as the characters they stand for.
std::wstring characters(const std::string& bytes) {
  std::wstring text;
  for (const unsigned char byte : bytes) text += static_cast<wchar_t>(win1252ToUnicode(byte));
  return text;
}

class Process {
 public:
  // Starts the program; standard error goes to errorFile when one is given. The arguments go to
  // it as characters whatever the ANSI code page, as from a shell or a hotkey tool.
  Process(const std::string& program, const std::vector<std::wstring>& arguments, const std::string& errorFile = {}) {
    std::wstring commandLine = quoted(characters(program));
    for (const auto& argument : arguments) commandLine += L" " + quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE error = nullptr;
    if (!errorFile.empty()) {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      error = CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
      startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
      startup.hStdError = error;
    }
    started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, error != nullptr, 0, nullptr, nullptr,
                              &startup, &info_) != 0;
    if (error != nullptr) CloseHandle(error);
  }
  // The arguments as Windows-1252 bytes.
  Process(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile = {})
      : Process(program, wide(arguments), errorFile) {}
  ~Process() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return started_; }
  // The exit code, or -1 when the program has not ended within the time. Handles this
  // thread's messages meanwhile: a program that ends may send some to this thread's window.
  int exitCode(DWORD waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      const DWORD woken = MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, left > 0 ? static_cast<DWORD>(left) : 0,
                                                    QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0) break;
      if (woken != WAIT_OBJECT_0 + 1) return -1;
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  static std::vector<std::wstring> wide(const std::vector<std::string>& arguments) {
    std::vector<std::wstring> result;
    for (const auto& argument : arguments) result.push_back(characters(argument));
    return result;
  }

  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

std::string readFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

Lines splitLines(const std::string& content) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(content.substr(start, end - start));
  }
  return lines;
}

// What the stand-in records for one line sent.
Lines expectedFor(const std::string& text) {
  Lines lines{"key 27", "char 27"};
  for (unsigned char byte : text) lines.push_back("char " + std::to_string(byte));
  lines.push_back("key 13");
  return lines;
}

// The same for an SDL client (ClassicUO, TazUO), which gets the Escape key without the Escape
// character.
Lines expectedForSdl(const std::string& text) {
  Lines lines = expectedFor(text);
  lines.erase(lines.begin() + 1);
  return lines;
}

// Kalvox's main window: in front before each line, as after the user's double-click.
class MainWindow {
 public:
  MainWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KalvoxTestMainWindow";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "Kalvox 5.2", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              600, 100, 285, 523, nullptr, nullptr, windowClass.hInstance, nullptr);
  }
  ~MainWindow() { DestroyWindow(window_); }

  // Puts the window in front and handles its messages until it is there; false if it never is.
  bool comeToFront() {
    SetForegroundWindow(window_);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do {
      pumpMessages();
      if (GetForegroundWindow() == window_) return true;
      Sleep(1);
    } while (Clock::now() < deadline);
    return false;
  }
  static void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

 private:
  HWND window_ = nullptr;
};

class UnderWine : public testing::Test {
 protected:
  // Starts the stand-in and waits until its window exists.
  std::unique_ptr<Process> startClient(std::vector<std::string> options, const char* className = "Ultima Online") {
    options.insert(options.begin(), {"--record", record});
    auto client = std::make_unique<Process>(windowsPath(KALVOX_STANDIN_PATH), options);
    EXPECT_TRUE(client->started());
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && (FindWindowA(className, nullptr) == nullptr || recorded().empty())) Sleep(10);
    EXPECT_NE(FindWindowA(className, nullptr), nullptr) << "the stand-in did not open its window";
    seen = recorded().size();
    return client;
  }
  Lines recorded() const { return splitLines(readFile(record)); }
  // The lines recorded since the last call, once there are at least `count` of them (or after
  // the time limit, however many there are then).
  Lines nextRecorded(std::size_t count) {
    Lines lines = recorded();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (lines.size() < seen + count && Clock::now() < deadline) {
      MainWindow::pumpMessages();
      Sleep(2);
      lines = recorded();
    }
    Lines fresh(lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen, lines.size())), lines.end());
    seen = lines.size();
    return fresh;
  }
  void send(const std::string& text) {
    ASSERT_TRUE(mainWindow.comeToFront());
    SendToUO(text, *windows, dialogs);
  }

  test::TempDir dir;
  std::string record = dir.file("record.txt");
  std::size_t seen = 0;
  MainWindow mainWindow;
  std::unique_ptr<WindowSystem> windows = makePlatformWindowSystem();
  test::ScriptedDialogs dialogs;
};

TEST_F(UnderWine, EscapeKeyCharacter27TextAndReturnArriveInOrderEveryTimeAlsoUnderLoad) {
  auto client = startClient({});
  std::mt19937 random(20240601);
  const std::string alphabet = printableWindows1252();
  std::vector<std::string> texts = {"", ".sound", "! Hallo", "; psst", ": winkt"};
  for (const std::string& part : inMessages(alphabet)) texts.push_back(part);
  constexpr int kRuns = 300;
  while (texts.size() < kRuns) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, 40)(random), ' ');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    texts.push_back(text);
  }

  int wrong = 0;
  std::unique_ptr<Process> load;
  const auto start = Clock::now();
  for (int run = 0; run < kRuns; ++run) {
    if (run == kRuns / 2) load = std::make_unique<Process>(windowsPath(KALVOX_BUSYLOOP_PATH), Lines{});
    send(texts[run]);
    const Lines expected = expectedFor(texts[run]);
    const Lines got = nextRecorded(expected.size());
    if (got != expected) {
      ++wrong;
      ADD_FAILURE() << "run " << run << (load ? " (under load)" : "") << ": got " << testing::PrintToString(got)
                    << "\nexpected " << testing::PrintToString(expected);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%d lines in %.1f s (%.1f ms per line), the second half under load\n", kRuns, seconds,
              1000 * seconds / kRuns);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

// Wine takes a thread that last read its messages more than five seconds ago, and that is not
// waiting on its queue at the moment, for hung. A client left idle that long is woken by its
// activation, and on a loaded machine it may not have run yet when the sender asks it to
// handle its activation: the Escape key must arrive all the same.
TEST_F(UnderWine, AClientIdleForLongTakesTheEscapeKeyAlsoUnderLoad) {
  auto client = startClient({});
  Process load(windowsPath(KALVOX_BUSYLOOP_PATH), Lines{});
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(mainWindow.comeToFront());
    Sleep(6000);  // the client reads no message meanwhile: that is the case under test
    SendToUO("Hallo", *windows, dialogs);
    EXPECT_EQ(nextRecorded(expectedFor("Hallo").size()), expectedFor("Hallo")) << "round " << round;
  }
}

// The user moves the pointer over Kalvox's window while lines go out. Its moves come for a
// window of Kalvox, in the input queue it shares with the client while it waits for a key to be
// taken; left there, they would hold the key back until Kalvox let go of the client, and the
// characters sent meanwhile would overtake it.
TEST_F(UnderWine, ThePointerMovingOverKalvoxWhileALineGoesOutHoldsUpNoKey) {
  auto client = startClient({});
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(FindWindowA("KalvoxTestMainWindow", nullptr), &frame));
  const auto toAbsolute = [](LONG value, int metric) { return value * 65535 / (GetSystemMetrics(metric) - 1); };
  std::atomic<bool> sending = true;
  std::thread pointer([&] {
    for (LONG step = 0; sending; ++step) {
      INPUT move{};
      move.type = INPUT_MOUSE;
      move.mi.dx = toAbsolute((frame.left + frame.right) / 2 + step % 2, SM_CXSCREEN);
      move.mi.dy = toAbsolute((frame.top + frame.bottom) / 2, SM_CYSCREEN);
      move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
      SendInput(1, &move, sizeof move);
      Sleep(1);
    }
  });
  Clock::duration sendingTime{};
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(mainWindow.comeToFront());
    const auto start = Clock::now();
    SendToUO("Hallo", *windows, dialogs);
    sendingTime += Clock::now() - start;
    EXPECT_EQ(nextRecorded(expectedFor("Hallo").size()), expectedFor("Hallo")) << "round " << round;
  }
  sending = false;
  pointer.join();
  std::printf("%.1f ms per line with the pointer moving\n",
              std::chrono::duration<double, std::milli>(sendingTime).count() / kRounds);
}

TEST_F(UnderWine, AnOrionClientIsFoundByItsClass) {
  auto client = startClient({"--orion", "--title", "Orion - Held"}, "Ultima Online Orion");
  send("Hallo Orion");
  EXPECT_EQ(nextRecorded(expectedFor("Hallo Orion").size()), expectedFor("Hallo Orion"));
}

TEST_F(UnderWine, WithoutAClientTheNoticeIsShownAndNothingIsTyped) {
  send("Hallo");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Bitte zuerst einen entsprechenden Client starten.");
}

TEST_F(UnderWine, KalvoxSendTypesALineOrPrintsTheNoticeWhenNoClientRuns) {
  const std::string errors = dir.file("errors.txt");
  {
    ASSERT_TRUE(mainWindow.comeToFront());
    Process sender(windowsPath(KALVOX_SEND_PATH), {"Hallo"}, errors);
    EXPECT_EQ(sender.exitCode(30000), 1);
  }
  EXPECT_NE(readFile(errors).find("Bitte zuerst einen entsprechenden Client starten."), std::string::npos)
      << readFile(errors);

  auto client = startClient({});
  for (const std::string text : {"! Hallo \"Welt\" \\", "; Gr\xFC\xDF" "e \x80 \xE4\xF6\xFC", ".sound", ": winkt"}) {
    ASSERT_TRUE(mainWindow.comeToFront());
    Process sender(windowsPath(KALVOX_SEND_PATH), {text}, errors);
    EXPECT_EQ(sender.exitCode(30000), 0) << readFile(errors);
    EXPECT_EQ(nextRecorded(expectedFor(text).size()), expectedFor(text)) << text;
  }
}

// A key held down through the system's input stream, as by the player still holding a hotkey.
class HeldKey {
 public:
  explicit HeldKey(WORD key) : key_(key) { press(0); }
  ~HeldKey() { press(KEYEVENTF_KEYUP); }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  void press(DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key_;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  }
  WORD key_;
};

// The hotkey that started the line is still held: with Ctrl down the letters would be shortcuts,
// with Alt the Escape and Return keys system keys, and Return would send nothing. The line is
// refused with nothing typed, from Kalvox and from kalvox-send, and goes out once the key is up.
TEST_F(UnderWine, NothingIsTypedWhileAModifierKeyIsHeld) {
  auto client = startClient({});
  const std::string errors = dir.file("errors.txt");
  {
    ASSERT_TRUE(mainWindow.comeToFront());
    const HeldKey ctrl(VK_CONTROL);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (GetAsyncKeyState(VK_CONTROL) >= 0 && Clock::now() < deadline) Sleep(5);
    ASSERT_LT(GetAsyncKeyState(VK_CONTROL), 0) << "the key never showed as held";
    const SendReport report = SendToUO("Hallo", *windows, dialogs);
    EXPECT_EQ(report, SendOutcome::Refused);
    EXPECT_NE(report.problem.find("gedr\xFC" "ckt"), std::string::npos) << report.problem;
    Process sender(windowsPath(KALVOX_SEND_PATH), {"Hallo"}, errors);
    EXPECT_EQ(sender.exitCode(30000), 3);
  }
  EXPECT_NE(readFile(errors).find("gedr\xFC" "ckt"), std::string::npos) << readFile(errors);
  // Keys arrive in order: had anything gone out before, it would stand ahead of this line.
  send("danach");
  EXPECT_EQ(nextRecorded(expectedFor("danach").size()), expectedFor("danach"));
}

// A minimised client made the foreground window would stay an icon, taking the line unseen: it is
// restored first, and the line arrives whole.
TEST_F(UnderWine, AMinimisedClientIsRestoredAndGetsTheLine) {
  auto client = startClient({"--minimise"});
  const HWND window = FindWindowA("Ultima Online", nullptr);
  ASSERT_TRUE(IsIconic(window));
  ASSERT_TRUE(mainWindow.comeToFront());
  EXPECT_EQ(SendToUO("Hallo", *windows, dialogs), SendOutcome::Sent);
  EXPECT_EQ(nextRecorded(expectedFor("Hallo").size()), expectedFor("Hallo"));
  EXPECT_FALSE(IsIconic(window));
}

// Today's clients by their program and class, among windows that only look like one: the client
// gets the line from the send and from kalvox-send, which names it; the look-alikes get nothing,
// with a client running and without.
TEST_F(UnderWine, TodaysClientsGetTheLineAndTheLookAlikesNothing) {
  struct Window {
    const char* program;  // the stand-in copied under this name
    const char* className;
    const char* title;
    const char* rule;  // how kalvox-send --which names it; "" for a look-alike
  };
  const Window lookAlikes[] = {
      {"firefox.exe", "MozillaWindowClass", "ClassicUO - Download", ""},
      {"Doom.exe", "SDL_app", "DOOM", ""},
      {"explorer.exe", "CabinetWClass", "ClassicUO", ""},
  };
  const Window clients[] = {
      {"ClassicUO.exe", "SDL_app", "[Razor] Held", "Fensterklasse \x84SDL_app\x93 und Programm \x84" "ClassicUO.exe\x93"},
      {"TazUO.exe", "SDL_app", "[TazUO - 3.2.0]", "Fensterklasse \x84SDL_app\x93 und Programm \x84TazUO.exe\x93"},
      {"OrionUO.exe", "Orion UO Client", "Ultima Online - Held", "Fensterklasse \x84Orion UO Client\x93"},
  };
  const auto start = [&](const Window& window, const std::string& recordFile) {
    const std::string program = dir.file(window.program);
    EXPECT_TRUE(CopyFileA(windowsPath(KALVOX_STANDIN_PATH).c_str(), program.c_str(), FALSE));
    auto process = std::make_unique<Process>(
        program, std::vector<std::string>{"--record", recordFile, "--class", window.className, "--title", window.title});
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && readFile(recordFile).empty()) Sleep(10);
    EXPECT_FALSE(readFile(recordFile).empty()) << window.program << " did not open its window";
    return process;
  };
  const auto kalvoxSend = [&](const std::string& argument, const std::string& output) {
    EXPECT_TRUE(mainWindow.comeToFront());
    Process sender(windowsPath(KALVOX_SEND_PATH), {argument}, output);
    return sender.exitCode(30000);
  };
  std::vector<std::unique_ptr<Process>> running;
  for (const Window& lookAlike : lookAlikes) running.push_back(start(lookAlike, dir.file(std::string(lookAlike.program) + ".txt")));
  const std::string errors = dir.file("errors.txt");
  // Its answer goes to standard output, the test's own: the status tells.
  EXPECT_EQ(kalvoxSend("--which", errors), 1);
  EXPECT_EQ(kalvoxSend("Hallo", errors), 1);
  for (const Window& client : clients) {
    SCOPED_TRACE(client.program);
    record = dir.file(std::string(client.program) + ".txt");
    auto process = start(client, record);
    seen = recorded().size();
    EXPECT_EQ(kalvoxSend("--which", errors), 0) << readFile(errors);
    const auto expected = [&](const std::string& text) {
      return std::string(client.className) == "SDL_app" ? expectedForSdl(text) : expectedFor(text);
    };
    send("aus Kalvox");
    EXPECT_EQ(nextRecorded(expected("aus Kalvox").size()), expected("aus Kalvox"));
    EXPECT_EQ(kalvoxSend("; Gr\xFC\xDF" "e", errors), 0) << readFile(errors);
    EXPECT_EQ(nextRecorded(expected("; Gr\xFC\xDF" "e").size()), expected("; Gr\xFC\xDF" "e"));
    const auto found = findClient(*windows, ClientMatcher::builtIn());
    ASSERT_TRUE(found);
    EXPECT_EQ(describeRule(found->rule), client.rule);
    EXPECT_EQ(found->window.program, client.program);
    windows->bringToFront(found->window.handle);
    EXPECT_TRUE(keepsMainWindowOnScreen(windows->foregroundWindow(), ClientMatcher::builtIn()));
  }
  EXPECT_TRUE(dialogs.shown.empty());
  for (const Window& lookAlike : lookAlikes) {
    EXPECT_EQ(splitLines(readFile(dir.file(std::string(lookAlike.program) + ".txt"))), Lines{"ready"}) << lookAlike.program;
  }
}

// The client's thread stops reading messages after the third character. Each line waits for it
// once, about a second (the layer's own tests count the waits exactly), not once at every step,
// and the sender goes on.
TEST_F(UnderWine, AHungClientDelaysTheSenderButNeverFreezesIt) {
  auto client = startClient({"--hang-after", "3"});
  for (const char* line : {"hangs midway", "hung before"}) {
    const auto start = Clock::now();
    send("abcdefgh");
    const auto took = Clock::now() - start;
    std::printf("a client that %s: %.2f s\n", line, std::chrono::duration<double>(took).count());
    // Generous beside the one wait, short of a wait at each step.
    EXPECT_LT(took, std::chrono::seconds(4)) << line;
  }
  EXPECT_EQ(nextRecorded(5), (Lines{"key 27", "char 27", "char 97", "char 98", "hanging"}));
  // The hung client takes nothing more: kalvox-send says so instead of reporting success.
  const std::string errors = dir.file("errors.txt");
  ASSERT_TRUE(mainWindow.comeToFront());
  Process sender(windowsPath(KALVOX_SEND_PATH), {"abc"}, errors);
  EXPECT_EQ(sender.exitCode(30000), 3);
  EXPECT_NE(readFile(errors).find("nichts wurde getippt"), std::string::npos) << readFile(errors);
}

TEST_F(UnderWine, AClientClosingInTheMiddleOfALineEndsTheLine) {
  auto client = startClient({"--close-after", "4"});
  send("abcdefgh");
  EXPECT_EQ(client->exitCode(10000), 0);
  EXPECT_EQ(nextRecorded(0), (Lines{"key 27", "char 27", "char 97", "char 98", "char 99"}));  // and no more
}

// The run under another code page says which one it set up, so a set-up that did not take fails
// rather than testing the usual code page twice.
TEST(CodePage, RunsUnderTheAnsiCodePageItWasStartedFor) {
  const char* expected = std::getenv("KALVOX_EXPECTED_ANSI_CODE_PAGE");
  EXPECT_EQ(GetACP(), expected ? static_cast<UINT>(std::atoi(expected)) : 1252u);
}

// The classic client's window is an ANSI window, the SDL clients' (ClassicUO, TazUO) Unicode
// windows.
enum class ClientWindow { Ansi, Unicode };
void PrintTo(ClientWindow window, std::ostream* out) { *out << (window == ClientWindow::Ansi ? "Ansi" : "Unicode"); }

// An ANSI window takes a line's bytes, a Unicode window the characters they stand for in the
// code page the lists are read in: Windows-1252 under both code pages the tests run under.
Lines expectedFor(const std::string& text, ClientWindow window) {
  Lines lines = expectedFor(text);
  if (window == ClientWindow::Unicode) {
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      lines[i] = "char " + std::to_string(win1252ToUnicode(static_cast<unsigned char>(text[i - 2])));
    }
  }
  return lines;
}

// Where a long record differs from what was expected: empty when it does not.
std::string differences(const Lines& got, const Lines& expected) {
  std::string found;
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    const std::string gotLine = i < got.size() ? got[i] : "(nothing)";
    const std::string expectedLine = i < expected.size() ? expected[i] : "(nothing)";
    if (gotLine != expectedLine) found += "line " + std::to_string(i) + ": " + gotLine + " for " + expectedLine + "\n";
  }
  return found;
}

class Characters : public UnderWine, public testing::WithParamInterface<ClientWindow> {};

TEST_P(Characters, EveryPrintableWindows1252CharacterArrivesAsItselfFromKalvoxAndFromKalvoxSend) {
  auto client = startClient(GetParam() == ClientWindow::Unicode ? Lines{"--unicode"} : Lines{});
  ASSERT_EQ(IsWindowUnicode(FindWindowA("Ultima Online", nullptr)) != FALSE, GetParam() == ClientWindow::Unicode);
  // An ANSI window on a UTF-8 system gets each character through that code page, in which no
  // single byte above 127 is one: the system hands the window something else (Wine: "~"), as it
  // did before Unicode windows got characters of their own. It is typed ASCII there.
  std::string all = printableWindows1252();
  if (GetParam() == ClientWindow::Ansi && GetACP() == CP_UTF8) all.erase(all.find('\x80'));
  // In lines a message may hold.
  for (const std::string& line : inMessages(all)) {
    const Lines expected = expectedFor(line, GetParam());
    send(line);
    EXPECT_EQ(differences(nextRecorded(expected.size()), expected), "") << "the main window's send";
    const std::string errors = dir.file("errors.txt");
    ASSERT_TRUE(mainWindow.comeToFront());
    Process sender(windowsPath(KALVOX_SEND_PATH), {line}, errors);
    EXPECT_EQ(sender.exitCode(30000), 0) << readFile(errors);
    EXPECT_EQ(differences(nextRecorded(expected.size()), expected), "") << "kalvox-send";
  }
}

INSTANTIATE_TEST_SUITE_P(Client, Characters, testing::Values(ClientWindow::Ansi, ClientWindow::Unicode),
                         [](const testing::TestParamInfo<ClientWindow>& info) {
                           return info.param == ClientWindow::Ansi ? "AnsiWindow" : "UnicodeWindow";
                         });

// Neither a look-alike ("a" for "ā") nor a question mark goes out in place of a character the
// lists' code page lacks: the line is refused, and the message names the characters.
TEST_F(UnderWine, KalvoxSendRefusesCharactersTheListsCodePageLacks) {
  auto client = startClient({"--unicode"});
  const std::string errors = dir.file("errors.txt");
  ASSERT_TRUE(mainWindow.comeToFront());
  Process sender(windowsPath(KALVOX_SEND_PATH), std::vector<std::wstring>{L"Gr\u00FC\u00DFe \u0101 \U0001F600"}, errors);
  EXPECT_EQ(sender.exitCode(30000), 2);
  EXPECT_NE(readFile(errors).find("U+0101 U+1F600"), std::string::npos) << readFile(errors);
  EXPECT_EQ(nextRecorded(0), Lines{});
}

}  // namespace
}  // namespace kalvox
