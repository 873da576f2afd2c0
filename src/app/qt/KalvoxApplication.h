#pragma once
// The application object. An error that escapes any handler ends only the handling of that
// event: it is shown in the general error box and the program goes on with the next event.

#include <QApplication>
#include <string_view>

#include "Dialogs.h"

namespace kalvox::ui {

class KalvoxApplication : public QApplication {
 public:
  // Errors are shown through dialogs, which must outlive the application.
  KalvoxApplication(int& argc, char** argv, Dialogs& dialogs);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Dialogs& dialogs_;
};

// Shows the general error box for an error's text (Windows-1252 bytes).
void showGeneralErrorBox(Dialogs& dialogs, std::string_view errorText);

// Loads Qt's own German texts (buttons, file dialogs), whatever the system's language is.
// False when they are not installed; the program then runs with Qt's English texts.
bool loadGermanTranslations(QApplication& application);

}  // namespace kalvox::ui
