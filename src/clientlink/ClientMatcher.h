#pragma once
// Which top-level window is the game client. The rules are tried in order on each window: the two
// classes the program always looked for first, then the clients players use today, then the
// player's own rules. A rule of today's clients always pairs two facts of their own (class and
// program, class and title, program and title): a title alone is also a browser tab or an editor
// showing the client's files, the class SDL_app alone is any SDL program, and a class that is the
// program's name (under Wine, and SDL's on Linux) is the program again.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ClientKind.h"
#include "TopLevelWindow.h"

namespace kalvox {

// A window is the client when it has every fact the rule names; an empty fact is not asked for.
// Classes and programs compare without regard to ASCII case (Windows compares them so, and
// Wine's WM_CLASS is the program name in small letters); a title fragment is found
// case-sensitively anywhere in the title, as the foreground watch finds its fragments.
struct ClientRule {
  std::string className{};    // equal to either WM_CLASS string on X11
  std::string program{};      // the owning program's file name
  std::string titleFragment{};  // somewhere in the title
  // Where the rule comes from, for saying why a window was taken: empty for a built-in rule,
  // else e.g. "Spielfenster.txt, Zeile 3".
  std::string origin{};
  // Which client the rule finds, for how it takes typed text.
  ClientKind kind = ClientKind::Own;
};

// How the rule reads for the player: "Fensterklasse „SDL_app“ und Programm „ClassicUO.exe“",
// after "Spielfenster.txt, Zeile 3: " for a rule of the player's.
std::string describeRule(const ClientRule& rule);

bool ruleMatches(const ClientRule& rule, const TopLevelWindow& window);

// The rules built in, in the order they are tried.
std::span<const ClientRule> builtInClientRules();

struct ClientMatch {
  TopLevelWindow window;
  ClientRule rule;
};

class ClientMatcher {
 public:
  // The built-in rules, then the player's, in their order.
  explicit ClientMatcher(std::vector<ClientRule> playerRules = {});

  // Of the windows some rule takes, the first in the list, which the window system orders from
  // the one in front last to the one longest behind: with two clients open the player means the
  // one they used last. The match names the first rule that window meets.
  std::optional<ClientMatch> find(std::span<const TopLevelWindow> windows) const;
  // Whether any rule takes this window as the client.
  bool isClient(const TopLevelWindow& window) const;

  // The built-in rules only.
  static const ClientMatcher& builtIn();

 private:
  std::vector<ClientRule> rules_;
};

}  // namespace kalvox
