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

// The notice shown when no client runs.
MessageSpec noClientNotice();

// Looks up the client (four look-ups when an "Ultima Online" window exists, five when only an
// "Ultima Online Orion" one does), brings it to the front, taps Escape, types the Escape
// character and the text, brings it to the front again and taps Return. Without a client it
// shows the notice and types nothing.
void SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs);

}  // namespace kalvox
