#pragma once
// Where an error that escapes a handler ends. The toolkit calls every handler of a window through
// handled(), so no error unwinds through the toolkit's own frames: it ends only that handler, is
// shown in the general error box, and the program goes on with the next event.

#include <exception>
#include <string>

#include "Dialogs.h"
#include "Win1252.h"

namespace kalvox {

// Shows the general error box for an error that was caught.
inline void showGeneralErrorBox(Dialogs& dialogs, const std::exception_ptr& error) {
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    text = caught.what();
  } catch (...) {
    text = cp1252("Unbekannter Fehler");
  }
  dialogs.showMessage(generalErrorBox(text));
}

// Runs one handler. True when it ended normally; false when it ended in an error, which has then
// been shown.
template <class Handler>
bool handled(Dialogs& dialogs, Handler&& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    showGeneralErrorBox(dialogs, std::current_exception());
  }
  return false;
}

}  // namespace kalvox
