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
  // Keys and text go to the window the matcher took, and only while it is the client in front; a
  // client that closes meanwhile leaves a handle the window system ignores.
  const WindowHandle client = found->window.handle;
  windows.bringToFront(client);
  // Without the Escape that empties the chat line, the text would join whatever the player left
  // there; and a late Escape would clear the text typed after it.
  if (!windows.tapKey(Key::Escape, client)) return SendOutcome::Dropped;
  const bool whole = windows.typeIntoWindow(client, "\x1b") && windows.typeIntoWindow(client, text);
  windows.bringToFront(client);
  if (!whole) {
    // Return would send whatever part of the line arrived; Escape empties the chat line instead.
    windows.tapKey(Key::Escape, client);
    return SendOutcome::Dropped;
  }
  return windows.tapKey(Key::Return, client) ? SendOutcome::Sent : SendOutcome::ReturnNotTaken;
}

}  // namespace kalvox
