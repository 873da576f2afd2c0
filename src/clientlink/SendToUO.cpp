#include "SendToUO.h"

namespace kalvox {

MessageSpec noClientNotice() {
  return {"Info", "Bitte zuerst einen entsprechenden Client starten.", MessageButtons::Ok,
          MessageIcon::Information, true};
}

SendOutcome SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs) {
  std::string_view clientClass = kClientClass;
  if (windows.findWindowByClass(kClientClass) == 0) {
    clientClass = kClientClassOrion;
    if (windows.findWindowByClass(kClientClassOrion) == 0) {
      dialogs.showMessage(noClientNotice());
      return SendOutcome::NoClient;
    }
  }
  windows.beginSend();
  // Each request to come to the front looks the client up afresh (a client that closes
  // meanwhile yields 0, which the window system ignores); keys and text go to the window looked
  // up first, and only while it is the client in front.
  const WindowHandle client = windows.findWindowByClass(clientClass);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  // Without the Escape that empties the chat line, the text would join whatever the player left
  // there; and a late Escape would clear the text typed after it.
  if (!windows.tapKey(Key::Escape, client)) return SendOutcome::Dropped;
  const bool whole = windows.typeIntoWindow(client, "\x1b") && windows.typeIntoWindow(client, text);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  if (!whole) {
    // Return would send whatever part of the line arrived; Escape empties the chat line instead.
    windows.tapKey(Key::Escape, client);
    return SendOutcome::Dropped;
  }
  return windows.tapKey(Key::Return, client) ? SendOutcome::Sent : SendOutcome::ReturnNotTaken;
}

}  // namespace kalvox
