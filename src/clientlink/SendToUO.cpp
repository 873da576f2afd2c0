#include "SendToUO.h"

namespace kalvox {

MessageSpec noClientNotice(bool waylandSession) {
  std::string text = "Bitte zuerst einen entsprechenden Client starten.";
  if (waylandSession) {
    text += "\nIn einer Wayland-Sitzung sieht Kalvox nur X11-Fenster: den Client mit SDL_VIDEO_DRIVER=x11 "
            "starten (SDL2: SDL_VIDEODRIVER=x11).";
  }
  return {"Info", text, MessageButtons::Ok, MessageIcon::Information, true};
}

std::optional<ClientMatch> findClient(WindowSystem& windows, const ClientMatcher& matcher) {
  return matcher.find(windows.topLevelWindows());
}

SendOutcome SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs, const ClientMatcher& matcher) {
  const auto found = findClient(windows, matcher);
  if (!found) {
    dialogs.showMessage(noClientNotice(windows.waylandSession()));
    return SendOutcome::NoClient;
  }
  windows.beginSend();
  // Every step runs whatever an earlier one did: a client that closes meanwhile leaves a handle
  // the window system ignores.
  const WindowHandle client = found->window.handle;
  windows.bringToFront(client);
  windows.tapKey(Key::Escape);
  const bool escaped = windows.typeIntoWindow(client, "\x1b");
  const bool typed = windows.typeIntoWindow(client, text);
  windows.bringToFront(client);
  // Return would send whatever part of the line arrived; Escape empties the chat line instead.
  const bool whole = escaped && typed;
  windows.tapKey(whole ? Key::Return : Key::Escape);
  return whole ? SendOutcome::Sent : SendOutcome::Dropped;
}

}  // namespace kalvox
