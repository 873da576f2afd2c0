// Runs the window tests inside the program's own application object, on Qt's offscreen
// platform, so they need no display. Errors that escape a handler land in errorBoxes().

#include <gtest/gtest.h>

#include "KalvoxApplication.h"
#include "QtTestSupport.h"

namespace kalvox::test {

ScriptedDialogs& errorBoxes() {
  static ScriptedDialogs dialogs;
  return dialogs;
}

}  // namespace kalvox::test

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  kalvox::ui::KalvoxApplication application(argc, argv, kalvox::test::errorBoxes());
  return RUN_ALL_TESTS();
}
