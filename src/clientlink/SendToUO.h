#pragma once
// Types one line into the running game client: front, Escape, the text, front, Return.

#include <string>
#include <string_view>

#include "Dialogs.h"
#include "WindowSystem.h"

namespace kalvox {

// The client's window classes, in the order they are tried.
inline constexpr std::string_view kClientClass = "Ultima Online";
inline constexpr std::string_view kClientClassOrion = "Ultima Online Orion";

// How a send ended. The main window needs none of it (the notice says all the user must know);
// a command-line sender turns it into its exit status.
enum class SendOutcome {
  Sent,            // the client took the whole line and Return
  NoClient,        // no client runs; the notice was shown and nothing typed
  Dropped,         // nothing was typed, since the client did not take the leading Escape, or the
                   // line did not reach it whole and was ended with Escape, not Return
  ReturnNotTaken,  // the line reached the client, but Return did not: the line was not sent
                   // and may still stand in the client's chat line
};

// The notice shown when no client runs.
MessageSpec noClientNotice();

// Looks up the client (four look-ups when an "Ultima Online" window exists, five when only an
// "Ultima Online Orion" one does; one fewer when the first Escape is not taken), brings it to the
// front, taps Escape, types the Escape character and the text, brings it to the front again and
// taps Return, or Escape when the typing did not get every byte to the client: the game then
// drops the line instead of sending part of it. When the client does not take the first Escape
// (it is not in front, has closed, or does not read its keys in time) nothing is typed, and no
// text follows an Escape character that did not arrive. Without a client it shows the notice
// and types nothing.
SendOutcome SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs);

}  // namespace kalvox
