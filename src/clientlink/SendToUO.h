#pragma once
// Types one line into the running game client, in the way that client takes it (see SendPlan):
// front, Escape, the text, Return, with the pauses, chat modes and limits of the client found.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ChatAfterEnter.h"
#include "ClientMatcher.h"
#include "Dialogs.h"
#include "WindowSystem.h"

namespace kalvox {

// How a send ended.
enum class SendOutcome {
  Sent,            // the client took every message of the line, each with its Return
  NoClient,        // no client runs; the notice was shown and nothing typed
  Refused,         // nothing was typed: the line holds a control byte or a word too long for the
                   // client, a modifier key stayed held, or the client is out of Kalvox's reach
  Dropped,         // nothing was typed: the client did not come to the front or did not take the
                   // leading Escape
  Stopped,         // typing stopped midway (the client closed, lost the focus or hung, or the
                   // line needs more spare keys than there are): the line was not sent
  ReturnNotTaken,  // the line reached the client, but Return did not: the line was not sent
};

struct SendReport {
  SendOutcome outcome = SendOutcome::Sent;
  // What happened, in German, for kalvox-send and the player; empty when the line was sent, and
  // when no client runs (the notice says so).
  std::string problem{};
  // The same in a few words, for the main window's strip (Windows-1252, about 45 characters).
  std::string brief{};

  friend bool operator==(const SendReport& report, SendOutcome outcome) { return report.outcome == outcome; }
};

void PrintTo(SendOutcome outcome, std::ostream* out);
void PrintTo(const SendReport& report, std::ostream* out);

// The notice shown when no client runs. In a Wayland session it adds how to start an SDL client
// so that it opens an X11 window, since a native Wayland window cannot be seen.
MessageSpec noClientNotice(bool waylandSession = false);

// The client window and the rule that took it, from one listing of the windows; nothing when
// none runs.
std::optional<ClientMatch> findClient(WindowSystem& windows, const ClientMatcher& matcher);

// Whether the client found has its option "activate chat after Enter" on.
using ChatAfterEnterLookup = std::function<bool(const ClientMatch&)>;

// The lookup that reads the option from the client's own files, and where they say nothing Kalvox
// can read, takes the player's setting from Spielfenster.txt.
ChatAfterEnterLookup chatAfterEnterFrom(ClientChatSettings& settings, std::optional<bool> playerSetting);

// Looks up the client (one listing of the windows, which the matcher picks from) and sends the
// line as that client takes it. Nothing is typed while a modifier key is held (it is waited for,
// a while), into a client that did not come to the front, or after a key or text the client did
// not take; a line that did not arrive whole is never ended with Return, and where the client's
// Escape empties its chat line, it is emptied instead. Without a client it shows the notice and
// types nothing.
SendReport SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs,
                    const ClientMatcher& matcher = ClientMatcher::builtIn(),
                    const ChatAfterEnterLookup& chatAfterEnter = {});

}  // namespace kalvox
