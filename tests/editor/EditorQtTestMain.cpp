// Runs the editor's window tests inside the program's own application object, on Qt's
// offscreen platform, so they need no display.

#include <gtest/gtest.h>

#include "KalvoxApplication.h"
#include "ScriptedDialogs.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  static kalvox::test::ScriptedDialogs errorBoxes;
  kalvox::ui::KalvoxApplication application(argc, argv, errorBoxes);
  return RUN_ALL_TESTS();
}
