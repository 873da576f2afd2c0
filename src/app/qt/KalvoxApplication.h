#pragma once
// The application object, and how the program learns that the session ends under it.
//
// Errors never reach it: every window runs its handlers through the general error box
// (GeneralErrorBox.h), since an error that unwinds through Qt's own frames is undefined behaviour.

#include <QApplication>
#include <functional>

class QSocketNotifier;

namespace kalvox::ui {

class KalvoxApplication : public QApplication {
 public:
  KalvoxApplication(int& argc, char** argv);
  ~KalvoxApplication() override;
  KalvoxApplication(const KalvoxApplication&) = delete;
  KalvoxApplication& operator=(const KalvoxApplication&) = delete;

  // Runs save, from the event loop, when the session ends under the program: the session manager
  // asks for the program's data before logging out, or SIGTERM, SIGHUP or SIGINT asks the process
  // to end (shutting down, the terminal closed, kill). After a signal the program ends once save
  // has returned; after the session manager's request it goes on, as the user may still cancel
  // the log-out. A second signal while save waits on a message box ends the program at once.
  void whenSessionEnds(std::function<void()> save);

 private:
  void signalArrived();

  std::function<void()> save_;
  QSocketNotifier* signals_ = nullptr;
  bool ending_ = false;
};

// Loads Qt's own German texts (buttons, file dialogs), whatever the system's language is.
// False when they are not installed; the program then runs with Qt's English texts.
bool loadGermanTranslations(QApplication& application);

}  // namespace kalvox::ui
