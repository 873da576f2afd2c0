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
  // Every step looks the client up afresh and runs whatever an earlier one did: a client that
  // closes meanwhile yields 0, which the window system ignores.
  const WindowHandle client = windows.findWindowByClass(clientClass);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  windows.tapKey(Key::Escape);
  const bool escaped = windows.typeIntoWindow(client, "\x1b");
  const bool typed = windows.typeIntoWindow(client, text);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  // Return would send whatever part of the line arrived; Escape empties the chat line instead.
  const bool whole = escaped && typed;
  windows.tapKey(whole ? Key::Return : Key::Escape);
  return whole ? SendOutcome::Sent : SendOutcome::Dropped;
}

}  // namespace kalvox
