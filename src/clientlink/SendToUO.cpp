#include "SendToUO.h"

namespace kalvox {

MessageSpec noClientNotice() {
  return {"Info", "Bitte zuerst einen entsprechenden Client starten.", MessageButtons::Ok,
          MessageIcon::Information, true};
}

void SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs) {
  std::string_view clientClass = kClientClass;
  if (windows.findWindowByClass(kClientClass) == 0) {
    clientClass = kClientClassOrion;
    if (windows.findWindowByClass(kClientClassOrion) == 0) {
      dialogs.showMessage(noClientNotice());
      return;
    }
  }
  // Every step looks the client up afresh and none looks at the outcome of an earlier one: a
  // client that closes meanwhile yields 0, which the window system ignores.
  const WindowHandle client = windows.findWindowByClass(clientClass);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  windows.tapKey(Key::Escape);
  windows.typeIntoWindow(client, "\x1b");
  windows.typeIntoWindow(client, text);
  windows.bringToFront(windows.findWindowByClass(clientClass));
  windows.tapKey(Key::Return);
}

}  // namespace kalvox
