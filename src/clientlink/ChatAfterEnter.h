#pragma once
// Whether the client keeps its chat line closed until a Return opens it ("activate chat after
// Enter"): text typed into it then is lost, and letters fire the player's macros. The setting is
// read from the client's own files beside its program:
//
//   ClassicUO, TazUO  Data/Profiles/<account>/<server>/<character>/profile.json,
//                     "activate_chat_after_enter" (else default.json beside the accounts); the
//                     character is named in the window title, Data/Profiles/lastcharacter.json
//                     tells apart characters of the same name and names the character when the
//                     title does not, and settings.json's "profilespath" may move the profiles.
//   Orion             orion_options.cfg (or OrionData/orion_options.cfg), ConsoleNeedEnter=yes.
//   classic, Enhanced have no such option.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ClientKind.h"
#include "TopLevelWindow.h"

namespace kalvox {

// How the client takes a line: with its chat open already, or only after a Return opens it.
struct ChatAfterEnterSetting {
  bool on = false;
  // ClassicUO's "additional buttons": one of the keys . , - / ; \ [ opens a closed chat (and
  // leaves an open one open), so the chat can be opened without knowing whether it is.
  bool additionalButtons = true;
  // Where the setting came from, for the player: "aus /home/a/uo/Data/Profiles/acc/srv/Held/
  // profile.json", "aus Spielfenster.txt" or "Voreinstellung des Clients". Windows-1252.
  std::string source;
  // Why the client's own file could not be used, Windows-1252; empty when it could or the
  // client keeps no such file. The player's setting stands in then.
  std::string problem;
};

class ClientChatSettings {
 public:
  ClientChatSettings();
  ~ClientChatSettings();
  ClientChatSettings(ClientChatSettings&&) noexcept;
  ClientChatSettings& operator=(ClientChatSettings&&) noexcept;

  // The setting for the client window found by the matcher. playerSetting is the player's own
  // line in Spielfenster.txt ("Chat nach Enter: ja|nein"), used where the client's own files
  // cannot be read; without it the client's default (off). Files are read again only when their
  // time or size changed, so a call costs a few looks at files.
  ChatAfterEnterSetting chatAfterEnter(ClientKind kind, const TopLevelWindow& window,
                                       std::optional<bool> playerSetting);

  // How many times a file's content was read and parsed, so far.
  std::size_t filesRead() const;

 private:
  struct Files;
  std::unique_ptr<Files> files_;
};

}  // namespace kalvox
