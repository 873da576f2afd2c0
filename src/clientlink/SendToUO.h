#pragma once
// Types one line into the running game client: front, Escape, the text, front, Return.

#include <string>
#include <string_view>

#include <optional>

#include "ClientMatcher.h"
#include "Dialogs.h"
#include "WindowSystem.h"

namespace kalvox {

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

// The notice shown when no client runs. In a Wayland session it adds how to start an SDL client
// so that it opens an X11 window, since a native Wayland window cannot be seen.
MessageSpec noClientNotice(bool waylandSession = false);

// The client window and the rule that took it, from one listing of the windows; nothing when
// none runs.
std::optional<ClientMatch> findClient(WindowSystem& windows, const ClientMatcher& matcher);

// Looks up the client (one listing of the windows, which the matcher picks from), brings it to
// the front, taps Escape, types the Escape character and the text, brings it to the front again
// and taps Return, or Escape when the typing did not get every byte to the client: the game then
// drops the line instead of sending part of it. When the client does not take the first Escape
// (it is not in front, has closed, or does not read its keys in time) nothing is typed, and no
// text follows an Escape character that did not arrive. Without a client it shows the notice
// and types nothing.
SendOutcome SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs,
                     const ClientMatcher& matcher = ClientMatcher::builtIn());

}  // namespace kalvox
