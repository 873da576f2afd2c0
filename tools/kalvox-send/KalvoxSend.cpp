// kalvox-send TEXT: types one line into the running game client, as a double-click in Kalvox
// does (Escape, the text, Return), for binding to a hotkey of the desktop.
// kalvox-send --which: says which window it would type into, and why, or that there is none.
//
// Exit status: 0 after sending (or with --which, a client found); 1 when no game client runs (the
// notice goes to standard error); 2 for a wrong call, a text that cannot be typed (a character
// Windows-1252 lacks, on Windows the code page the lists are read in; a control character such
// as a line break) or no window system to type with; 3 when the line was not sent, and standard
// error says why: a modifier key stayed held, a word is longer than the client takes, the client
// runs as administrator, did not come to the front or take the leading Escape (nothing was
// typed), the line did not reach it whole (it lost the focus, closed or hung midway, or needs
// more spare keys than Wine gives; it was not sent in part), or it did not take the Return key.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "ChatAfterEnter.h"
#include "ClientHabits.h"
#include "ClientRulesFile.h"
#include "DataFolder.h"
#include "PlatformWindowSystem.h"
#include "SendPlan.h"
#include "SendToUO.h"
#include "StderrDialogs.h"
#include "Text.h"
#include "Win1252.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "FileCodePage.h"
#endif

namespace kalvox {
namespace {

constexpr int kSent = 0;
constexpr int kNoClient = 1;
constexpr int kRefused = 2;
constexpr int kDropped = 3;

#ifndef _WIN32
// The characters of a UTF-8 text that Windows-1252 lacks, each in „“, or the whole text's
// complaint when it is no UTF-8 at all.
std::string charactersWithoutByte(const std::string& utf8) {
  std::string missing;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string character = utf8.substr(pos, length);
    if (!utf8ToWin1252(character)) missing += "\xE2\x80\x9E" + character + "\xE2\x80\x9C ";
    pos += length;
  }
  return missing;
}

// The argument at the index as the Windows-1252 bytes the client is to get, or nothing after
// saying why not.
std::optional<std::string> textFromArgument(char** argv, int index) {
  const std::string argument = argv[index];
  if (auto bytes = utf8ToWin1252(argument)) return bytes;
  const std::string missing = charactersWithoutByte(argument);
  // Printed as UTF-8 straight away: the offending characters have no Windows-1252 byte.
  std::fputs(("kalvox-send: Der Text enthält Zeichen, die Kalvox nicht tippen kann (nur Zeichen aus "
              "Windows-1252 gehen): " + missing + "\n")
                 .c_str(),
             stderr);
  return std::nullopt;
}
#else
// The characters of the text that the code page lacks, each as U+XXXX (the message's own code
// page has none of them either).
std::string charactersWithoutByte(const std::wstring& text, UINT codePage) {
  std::string missing;
  for (std::size_t pos = 0; pos < text.size();) {
    const bool pair = IS_HIGH_SURROGATE(text[pos]) && pos + 1 < text.size() && IS_LOW_SURROGATE(text[pos + 1]);
    const std::wstring character = text.substr(pos, pair ? 2 : 1);
    if (!win32ui::toCodePage(character, codePage)) {
      const unsigned code = pair ? 0x10000u + ((character[0] - 0xD800u) << 10) + (character[1] - 0xDC00u) : character[0];
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X ", code);
      missing += name;
    }
    pos += character.size();
  }
  return missing;
}

// The argument as the bytes the client is to get, in the code page the lists are read in (as
// the entry dialog makes them from what is typed), or nothing after saying why not. It is read
// from the wide command line: argv holds it converted to the ANSI code page, which on a UTF-8
// system makes "ü" two bytes, and elsewhere puts a look-alike in place of a missing character.
std::optional<std::string> textFromArgument(char**, int index) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool read = arguments != nullptr && index < count;
  const std::wstring argument = read ? arguments[index] : L"";
  LocalFree(arguments);
  if (!read) {
    printError(cp1252("kalvox-send: Die Befehlszeile lässt sich nicht lesen.\n"));
    return std::nullopt;
  }
  const UINT codePage = win32ui::fileCodePage();
  if (auto bytes = win32ui::toCodePage(argument, codePage)) return bytes;
  const std::string allowed =
      codePage == win32ui::kWindows1252 ? "aus Windows-1252" : "der Codepage " + std::to_string(codePage);
  printError(cp1252("kalvox-send: Der Text enthält Zeichen, die Kalvox nicht tippen kann (nur Zeichen " + allowed +
                    " gehen): ") +
             charactersWithoutByte(argument, codePage) + "\n");
  return std::nullopt;
}
#endif

// A control byte would act in the client instead of being typed: a CR or LF from a pasted or
// quoted file would send half a line, a Tab or Escape move around in the game. Says where the
// first one stands and refuses the text.
bool holdsNoControlByte(const std::string& text) {
  const auto refusal = refusalForControlBytes(text);
  if (refusal) printError("kalvox-send: " + refusal->reason + "\n");
  return !refusal;
}

// The player's rule file, its bad lines said on standard error.
ClientRulesFile readClientRules() {
  ClientRulesFile rules(dataDirectory());
  rules.refresh();
  for (const std::string& problem : rules.problems()) printError("kalvox-send: " + problem + "\n");
  return rules;
}

// How the client found takes a line: which client it is, and whether its chat opens with Enter
// and where that was read.
std::string chatModeLines(const ClientMatch& found, ClientChatSettings& chat, std::optional<bool> player) {
  const ClientHabits& habits = habitsOf(found.rule.kind);
  std::string text = "Client: " + std::string(habits.name) + "\n";
  if (!habits.hasChatAfterEnter) return text;
  const ChatAfterEnterSetting setting = chat.chatAfterEnter(found.rule.kind, found.window, player);
  text += "Chat nach Enter: " + std::string(setting.on ? "an" : "aus") + " (" + setting.source + ")\n";
  if (!setting.problem.empty()) text += "Hinweis: " + setting.problem + "\n";
  return text;
}

// The window the line would go to, the rule that took it and how it takes a line; or why there
// is none.
int which(WindowSystem& windows, const ClientMatcher& matcher, ClientChatSettings& chat, std::optional<bool> player) {
  const auto found = findClient(windows, matcher);
  if (!found) {
    std::string text = "kein Spielfenster gefunden\n";
    const std::string notice = noClientNotice(windows.waylandSession()).text;
    if (const auto hint = notice.find('\n'); hint != std::string::npos) text += notice.substr(hint + 1) + "\n";
    printOutput(text);
    return kNoClient;
  }
  const TopLevelWindow& window = found->window;
  std::string className = window.className;
  if (!window.instanceName.empty() && window.instanceName != window.className) {
    className += " (Instanz " + window.instanceName + ")";
  }
  printOutput("Spielfenster: " + quoted(window.title) + "\nFensterklasse: " + className +
              "\nProgramm: " + (window.program.empty() ? "(unbekannt)" : window.program) +
              "\nerkannt an: " + describeRule(found->rule) + "\n" + chatModeLines(*found, chat, player));
  return kSent;
}

}  // namespace
}  // namespace kalvox

int main(int argc, char** argv) {
  using namespace kalvox;
  if (argc != 2) {
    printError(cp1252("Aufruf: kalvox-send TEXT\nTippt TEXT in den laufenden Ultima-Online-Client "
                      "(Escape, der Text, Return).\n"
                      "Aufruf: kalvox-send --which\nNennt das Fenster, in das kalvox-send tippen würde.\n"));
    return kRefused;
  }
  const bool askingWhich = std::string(argv[1]) == "--which";
  const auto text = askingWhich ? std::optional<std::string>("") : textFromArgument(argv, 1);
  if (!text || !holdsNoControlByte(*text)) return kRefused;
  try {
    const auto windows = makePlatformWindowSystem();
    const ClientRulesFile rules = readClientRules();
    ClientChatSettings chat;
    const std::optional<bool> player = rules.chatAfterEnter();
    if (askingWhich) return which(*windows, rules.matcher(), chat, player);
    StderrDialogs dialogs;
    const SendReport report = SendToUO(*text, *windows, dialogs, rules.matcher(), chatAfterEnterFrom(chat, player));
    switch (report.outcome) {
      case SendOutcome::Sent:
        return kSent;
      case SendOutcome::NoClient:
        return kNoClient;
      default:
        printError("kalvox-send: " + report.problem + "\n");
        return kDropped;
    }
  } catch (const std::exception& error) {
    printError("kalvox-send: " + std::string(error.what()) + "\n");
    return kRefused;
  }
}
