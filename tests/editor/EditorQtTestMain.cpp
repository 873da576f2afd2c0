// Runs the editor's window tests inside the program's own application object, on Qt's
// offscreen platform, so they need no display. Errors that escape a handler go to the general
// error box of the dialogs each window was given, where the tests read them.

#include <gtest/gtest.h>

#include "KalvoxApplication.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  kalvox::ui::KalvoxApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
