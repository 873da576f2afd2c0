#include "ClientRules.h"

#include <array>
#include <optional>

#include "Text.h"
#include "Win1252.h"

namespace kalvox {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The file as Windows-1252: a UTF-8 file is converted, each character the code page lacks as
// "?" (one arrow in a comment must not turn the whole file into raw bytes); anything else is
// taken as the bytes it is.
std::string asWin1252(std::string_view content) {
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  if (auto converted = utf8ToWin1252Lossy(content)) return *converted;
  return std::string(content);
}

// Part of the player's line in a message, by its first 60 characters at most: a huge line (a
// file pasted in by mistake) would fill the notice.
std::string quotedStart(std::string_view text) {
  constexpr std::size_t kShown = 60;
  return text.size() <= kShown ? quoted(text) : quoted(std::string(text.substr(0, kShown)) + "\x85");
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Classes that a whole framework gives every program it builds, so that alone they find any of
// those programs: SDL on Windows (and SDL2's fallback on X11), GLFW on Windows, Java's AWT on
// Windows and on X11, older Wine for every window, and on Linux SDL under mono, which takes the
// class from the program mono is. Qt's are "Qt5QWindowIcon", "Qt6QWindowIcon" and the like.
bool isFrameworkClass(std::string_view className) {
  for (const std::string_view shared : {"SDL_app", "GLFW30", "SunAwtFrame", "sun-awt-X11-XFramePeer", "Wine",
                                        "mono", "mono-sgen"}) {
    if (equalIgnoringAsciiCase(className, shared)) return true;
  }
  return className.starts_with("Qt") && className.ends_with("QWindowIcon");
}

// The fact a key word names in a rule, or nothing for a word that is no such key.
std::string* factOf(ClientRule& rule, std::string_view key) {
  if (equalIgnoringAsciiCase(key, "Programm")) return &rule.program;
  if (equalIgnoringAsciiCase(key, "Fensterklasse")) return &rule.className;
  if (equalIgnoringAsciiCase(key, "Titel")) return &rule.titleFragment;
  return nullptr;
}

constexpr std::string_view kChatAfterEnter = "Chat nach Enter";

// The client "Client:" names, as the player writes it.
std::optional<ClientKind> clientKindNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    ClientKind kind;
  };
  constexpr Named kKinds[] = {{"ClassicUO", ClientKind::ClassicUO},
                              {"TazUO", ClientKind::TazUO},
                              {"Orion", ClientKind::Orion},
                              {"klassisch", ClientKind::Classic},
                              {"Enhanced", ClientKind::Enhanced}};
  for (const Named& known : kKinds) {
    if (equalIgnoringAsciiCase(name, known.name)) return known.kind;
  }
  return std::nullopt;
}

// What one line says: a rule, the chat setting, or why it says neither.
struct LineReading {
  std::optional<ClientRule> rule;
  std::optional<bool> chatAfterEnter;
  std::string problem;
};

LineReading problem(std::string text) { return {std::nullopt, std::nullopt, std::move(text)}; }

LineReading readChatAfterEnter(std::string_view line, std::string_view value) {
  if (line.find('|') != std::string_view::npos) {
    return problem(quoted(kChatAfterEnter) + " steht auf einer Zeile f\xFCr sich, nicht in einer Regel.");
  }
  if (equalIgnoringAsciiCase(value, "ja")) return {std::nullopt, true, {}};
  if (equalIgnoringAsciiCase(value, "nein")) return {std::nullopt, false, {}};
  return problem("nach " + quoted(std::string(kChatAfterEnter) + ":") + " steht " + quotedStart(value) +
                 "; erlaubt sind ja und nein.");
}

LineReading readLine(std::string_view line) {
  ClientRule rule;
  bool kindGiven = false;
  std::size_t start = 0;
  while (true) {
    const auto bar = line.find('|', start);
    const std::string_view part = trimmed(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    const auto colon = part.find(':');
    if (colon == std::string_view::npos) {
      return problem(quotedStart(part) + " ist keine Angabe der Form " + quoted("Programm: MeinShard.exe") + ".");
    }
    const std::string_view key = trimmed(part.substr(0, colon));
    const std::string_view value = trimmed(part.substr(colon + 1));
    if (equalIgnoringAsciiCase(key, kChatAfterEnter)) return readChatAfterEnter(line, value);
    const bool kindKey = equalIgnoringAsciiCase(key, "Client");
    std::string* fact = kindKey ? nullptr : factOf(rule, key);
    if (!kindKey && fact == nullptr) {
      return problem("unbekanntes Wort " + quotedStart(key) +
                     "; erlaubt sind Programm, Fensterklasse, Titel, Client und Chat nach Enter.");
    }
    if (value.empty()) return problem("nach " + quotedStart(std::string(key) + ":") + " fehlt der Name.");
    if (kindKey ? kindGiven : !fact->empty()) return problem(quotedStart(key) + " steht zweimal in der Regel.");
    if (kindKey) {
      const auto kind = clientKindNamed(value);
      if (!kind) {
        return problem("unbekannter Client " + quotedStart(value) +
                       "; erlaubt sind ClassicUO, TazUO, Orion, klassisch und Enhanced.");
      }
      rule.kind = *kind;
      kindGiven = true;
    } else {
      *fact = std::string(value);
    }
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (rule.className.empty() && rule.program.empty() && !rule.titleFragment.empty()) {
    return problem("ein Titel allein reicht nicht, denn auch ein Browser-Tab kann ihn tragen; bitte mit "
                   "Programm oder Fensterklasse verbinden, z. B. " +
                   quoted("Programm: MeinShard.exe | Titel: Mein Shard") + ".");
  }
  // "Client:" tells how the client takes text, nothing of its window.
  if (rule.className.empty() && rule.program.empty()) {
    return problem("eine Regel braucht Programm oder Fensterklasse, z. B. " +
                   quoted("Programm: MeinShard.exe | Client: ClassicUO") + ".");
  }
  if (rule.program.empty() && rule.titleFragment.empty() && isFrameworkClass(rule.className)) {
    return problem("die Fensterklasse " + quoted(rule.className) +
                   " tragen alle Programme, die mit demselben Baukasten gebaut sind (etwa jedes SDL-Spiel); bitte "
                   "mit Programm oder Titel verbinden, z. B. " +
                   quoted("Fensterklasse: " + rule.className + " | Programm: MeinShard.exe") + ".");
  }
  return {rule, std::nullopt, {}};
}

}  // namespace

ClientRulesReading parseClientRules(std::string_view content) {
  const std::string text = asWin1252(content.substr(0, content.find('\0')));
  ClientRulesReading reading;
  std::size_t chatAfterEnterLine = 0;
  const auto lines = splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trimmed(lines[i]);
    if (line.empty() || line.starts_with('#')) continue;
    const std::string origin = std::string(kClientRulesFileName) + ", Zeile " + std::to_string(i + 1);
    LineReading read = readLine(line);
    if (read.chatAfterEnter && reading.chatAfterEnter) {
      read.problem = quoted(kChatAfterEnter) + " steht schon in Zeile " + std::to_string(chatAfterEnterLine) + ".";
    } else if (read.chatAfterEnter) {
      reading.chatAfterEnter = read.chatAfterEnter;
      chatAfterEnterLine = i + 1;
    } else if (read.rule) {
      read.rule->origin = origin;
      reading.rules.push_back(std::move(*read.rule));
    }
    if (!read.problem.empty()) reading.problems.push_back(origin + ": " + read.problem);
  }
  return reading;
}

}  // namespace kalvox
