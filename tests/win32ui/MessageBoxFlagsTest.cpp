// The flags each of the program's message boxes gets from MessageBox on Windows.

#include <windows.h>

#include <gtest/gtest.h>

#include "Dialogs.h"
#include "MacroFileNotice.h"
#include "SendToUO.h"
#include "Win32Dialogs.h"

namespace kalvox::win32ui {
namespace {

// Compares the complete flag word for each message spec, so an extra flag fails as much as a
// missing one. Only the no-client notice expects MB_TOPMOST. The last row names neither buttons
// nor icon and so pins the defaults of MessageSpec.
TEST(MessageBoxFlags, EachBoxHasItsButtonsIconAndPlace) {
  const struct {
    const char* box;
    MessageSpec spec;
    unsigned flags;
  } cases[] = {
      {"no client", noClientNotice(), MB_OK | MB_ICONINFORMATION | MB_TOPMOST},
      {"missing macro file", missingMacroFileNotice("C:\\Held.mpd"), MB_OK | MB_ICONINFORMATION},
      {"general error box", generalErrorBox("Listenindex"), MB_OK | MB_ICONERROR},
      {"question", {"Frage", "Soll jetzt gespeichert werden?", MessageButtons::YesNo, MessageIcon::Question},
       MB_YESNO | MB_ICONQUESTION},
      {"notice", {"Hinweis", "Die Listen sind leer."}, MB_OK | MB_ICONINFORMATION},
  };
  // A mismatch does not stop the loop, and the label tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(messageBoxFlags(c.spec), c.flags) << c.box;
}

}  // namespace
}  // namespace kalvox::win32ui
