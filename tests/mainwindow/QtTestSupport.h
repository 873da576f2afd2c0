#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "ScriptedDialogs.h"

namespace kalvox::test {

// What the application object's general error box was shown.
ScriptedDialogs& errorBoxes();

// Processes events until condition holds or the time limit passes; whether it holds.
inline bool processEventsUntil(const std::function<bool()>& condition, int limitMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace kalvox::test
