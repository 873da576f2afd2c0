#include "ClientMatcher.h"

#include <algorithm>
#include <string_view>

#include "Text.h"

namespace kalvox {
namespace {

// The clients of today, each by two facts of its own at least. A class that is only the
// program's name tells nothing the program does not: under Wine every window's WM_CLASS is its
// program's name, natively on Linux SDL takes it from there too. So a window of the client's
// process, such as a plugin's own window inside it ("Razor CE v0.8.2.173"), needs the title,
// or on Windows the real class SDL_app, besides the program.
const ClientRule kBuiltInRules[] = {
    // The classes the program always looked for, in that order: names no other program uses.
    {.className = "Ultima Online", .kind = ClientKind::Classic},
    {.className = "Ultima Online Orion", .kind = ClientKind::Orion},
    // The classes Orion and the 3D client really register: names no other program uses either.
    {.className = "Orion UO Client", .kind = ClientKind::Orion},
    {.className = "Ultima Online Third Dawn", .kind = ClientKind::Classic},
    // ClassicUO and TazUO on Windows: the class SDL_app, which every SDL program has, and the
    // program or the title.
    {.className = "SDL_app", .program = "ClassicUO.exe", .kind = ClientKind::ClassicUO},
    {.className = "SDL_app", .program = "TazUO.exe", .kind = ClientKind::TazUO},
    {.className = "SDL_app", .titleFragment = "ClassicUO", .kind = ClientKind::ClassicUO},
    {.className = "SDL_app", .titleFragment = "TazUO", .kind = ClientKind::TazUO},
    // Natively on Linux: the program and the title, whatever class SDL_APP_ID sets.
    {.program = "ClassicUO.bin.x86_64", .titleFragment = "ClassicUO", .kind = ClientKind::ClassicUO},
    {.program = "TazUO", .titleFragment = "TazUO", .kind = ClientKind::TazUO},
    // Under Wine: the class (the program's name) and the title.
    {.className = "ClassicUO.exe", .titleFragment = "ClassicUO", .kind = ClientKind::ClassicUO},
    {.className = "TazUO.exe", .titleFragment = "TazUO", .kind = ClientKind::TazUO},
    // Under mono on Linux ("mono ClassicUO.exe"): the program is the assembly, and SDL takes the
    // class from mono's name or SDL_APP_ID, so the title is the second fact.
    {.program = "ClassicUO.exe", .titleFragment = "ClassicUO", .kind = ClientKind::ClassicUO},
    {.program = "TazUO.exe", .titleFragment = "TazUO", .kind = ClientKind::TazUO},
    // The classic client, Orion and the Enhanced Client by their program, on Windows and under
    // Wine, with the title they all show.
    {.className = "client.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Classic},
    {.program = "client.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Classic},
    {.className = "OrionUO.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Orion},
    {.program = "OrionUO.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Orion},
    {.className = "UOSA.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Enhanced},
    {.program = "UOSA.exe", .titleFragment = "Ultima Online", .kind = ClientKind::Enhanced},
};

}  // namespace

std::string describeRule(const ClientRule& rule) {
  std::string facts;
  const auto add = [&](std::string_view name, const std::string& value) {
    if (value.empty()) return;
    if (!facts.empty()) facts += " und ";
    facts += std::string(name) + " " + quoted(value);
  };
  add("Fensterklasse", rule.className);
  add("Programm", rule.program);
  add("Titel mit", rule.titleFragment);
  return rule.origin.empty() ? facts : rule.origin + ": " + facts;
}

bool ruleMatches(const ClientRule& rule, const TopLevelWindow& window) {
  if (!rule.className.empty() && !equalIgnoringAsciiCase(rule.className, window.className) &&
      !equalIgnoringAsciiCase(rule.className, window.instanceName)) {
    return false;
  }
  if (!rule.program.empty() && !equalIgnoringAsciiCase(rule.program, window.program)) return false;
  if (!rule.titleFragment.empty() && window.title.find(rule.titleFragment) == std::string::npos) return false;
  // A rule without any fact would take any window.
  return !rule.className.empty() || !rule.program.empty() || !rule.titleFragment.empty();
}

std::span<const ClientRule> builtInClientRules() { return kBuiltInRules; }

ClientMatcher::ClientMatcher(std::vector<ClientRule> playerRules)
    : rules_(std::begin(kBuiltInRules), std::end(kBuiltInRules)) {
  rules_.insert(rules_.end(), std::make_move_iterator(playerRules.begin()), std::make_move_iterator(playerRules.end()));
}

std::optional<ClientMatch> ClientMatcher::find(std::span<const TopLevelWindow> windows) const {
  for (const TopLevelWindow& window : windows) {
    for (const ClientRule& rule : rules_) {
      if (ruleMatches(rule, window)) return ClientMatch{window, rule};
    }
  }
  return std::nullopt;
}

bool ClientMatcher::isClient(const TopLevelWindow& window) const {
  return std::any_of(rules_.begin(), rules_.end(), [&](const ClientRule& rule) { return ruleMatches(rule, window); });
}

const ClientMatcher& ClientMatcher::builtIn() {
  static const ClientMatcher matcher;
  return matcher;
}

}  // namespace kalvox
