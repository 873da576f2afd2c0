#pragma once
// The player's own game clients, named in a plain text file in the data folder, one rule a line:
//
//   # Mein Shard
//   Programm: MeinShard.exe
//   Fensterklasse: MeinShardFenster
//   Programm: Starter.exe | Titel: Mein Shard | Client: ClassicUO
//   Chat nach Enter: ja
//
// A rule names one or more facts, joined by "|"; a window is the client when it has them all.
// "Client:" adds which client it is (ClientKind), no fact of the window. "Chat nach Enter" stands
// on a line of its own.
// A title alone is refused: a browser tab or an editor can carry any title. So is a class alone
// that a whole framework gives its programs (SDL_app): it would find any of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClientMatcher.h"

namespace kalvox {

inline constexpr std::string_view kClientRulesFileName = "Spielfenster.txt";

struct ClientRulesReading {
  std::vector<ClientRule> rules;
  // The line "Chat nach Enter: ja" or "nein": the player's own setting of the client's option
  // that opens the chat line after Enter, for when Kalvox cannot read it from the client's files.
  std::optional<bool> chatAfterEnter;
  // One text for each line that is no rule, naming the file and the line; the other lines
  // still count.
  std::vector<std::string> problems;
};

// The file's whole content: Windows-1252, or UTF-8 (with or without its byte order mark), which
// is what today's editors write, a character Windows-1252 lacks read as "?"; lines end in CR LF,
// LF or CR.
ClientRulesReading parseClientRules(std::string_view content);

}  // namespace kalvox
