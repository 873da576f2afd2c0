#pragma once
// What each game client does with typed text, one entry per client, so the send path holds no
// client's quirks of its own and a new client is one entry.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "ClientKind.h"

namespace kalvox {

struct ClientHabits {
  // The client's name, for the player ("ClassicUO").
  std::string_view name;
  // Reads a chat-mode prefix (": ", "; ", "! ", "/", "\", "|", "-") in the frame after it was
  // typed, switches the chat line's mode and empties the line: what comes in the prefix's own
  // frame is lost, and a Return in it sends the prefix as plain speech. Such a client gets the
  // prefix, time for a frame, then the rest.
  bool switchesModeAsTyped = false;
  // Characters that switch the chat's mode where a line starts with them, besides the three
  // prefixes ": ", "; " and "! " every client reads. A line that starts so goes out in that mode;
  // a later part of a long line in the normal mode must not start so.
  std::string_view modeCharacters{};
  // Characters one message may hold; a longer line is sent as several.
  std::size_t messageLimit = 128;
  // Whether the prefix counts against the limit (it stays in the line of a client that reads it
  // only when sending).
  bool prefixCountsToLimit = true;
  // How long a client that came to the front needs before it takes text: SDL takes the focus
  // into effect a while after the window got it, and drops text until then.
  std::chrono::milliseconds focusDelay{0};
  // Longest time between two frames the client's chat line is updated in, for a client drawing
  // 15 frames a second: after it has read a prefix, the switch is done within this time.
  std::chrono::milliseconds frame{0};
  // Whether the chat line is emptied by the Escape key followed by the Escape character (the
  // classic clients), or the Escape key only cancels a target cursor or prompt, and the
  // Escape character is dropped as a control character (SDL).
  bool escapeCharacterEmptiesLine = true;
  // Whether the client has an option "activate chat after Enter", with which a Return must open
  // the chat before the text.
  bool hasChatAfterEnter = false;
};

const ClientHabits& habitsOf(ClientKind kind);

}  // namespace kalvox
