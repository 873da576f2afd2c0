// kalvox-send TEXT: types one line into the running game client, as a double-click in Kalvox
// does (Escape, the text, Return), for binding to a hotkey of the desktop.
//
// Exit status: 0 after sending; 1 when no game client runs (the notice goes to standard error);
// 2 for a wrong call, a text that cannot be typed or no window system to type with; 3 when the
// line was not sent: the client did not take the leading Escape (nothing was typed), the line
// did not reach it whole (it lost the focus, closed or hung midway; it was dropped there with
// Escape instead of sent in part), or it did not take the Return key.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "PlatformWindowSystem.h"
#include "SendToUO.h"
#include "StderrDialogs.h"
#include "Win1252.h"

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

// The argument as the Windows-1252 bytes the client is to get, or nothing after saying why not.
std::optional<std::string> textFromArgument(const std::string& argument) {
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
// Windows hands the argument over in the program's ANSI code page: its bytes are the text.
std::optional<std::string> textFromArgument(const std::string& argument) { return argument; }
#endif

}  // namespace
}  // namespace kalvox

int main(int argc, char** argv) {
  using namespace kalvox;
  if (argc != 2) {
    printError(cp1252("Aufruf: kalvox-send TEXT\nTippt TEXT in den laufenden Ultima-Online-Client "
                      "(Escape, der Text, Return).\n"));
    return kRefused;
  }
  const auto text = textFromArgument(argv[1]);
  if (!text) return kRefused;
  try {
    const auto windows = makePlatformWindowSystem();
    StderrDialogs dialogs;
    switch (SendToUO(*text, *windows, dialogs)) {
      case SendOutcome::Sent:
        return kSent;
      case SendOutcome::NoClient:
        return kNoClient;
      case SendOutcome::Dropped:
        printError(cp1252("kalvox-send: Der Client hat die Zeile nicht vollständig erhalten; sie wurde nicht "
                          "gesendet.\n"));
        return kDropped;
      case SendOutcome::ReturnNotTaken:
        printError(cp1252("kalvox-send: Der Client hat die Zeile erhalten, aber nicht die Eingabetaste; sie "
                          "wurde nicht gesendet und steht womöglich noch in seiner Eingabezeile.\n"));
        return kDropped;
    }
    return kDropped;
  } catch (const std::exception& error) {
    printError("kalvox-send: " + std::string(error.what()) + "\n");
    return kRefused;
  }
}
