#pragma once
// The application object. Errors never reach it: every window runs its handlers through the
// general error box (GeneralErrorBox.h), since an error that unwinds through Qt's own frames is
// undefined behaviour.

#include <QApplication>

namespace kalvox::ui {

class KalvoxApplication : public QApplication {
 public:
  KalvoxApplication(int& argc, char** argv);
};

// Loads Qt's own German texts (buttons, file dialogs), whatever the system's language is.
// False when they are not installed; the program then runs with Qt's English texts.
bool loadGermanTranslations(QApplication& application);

}  // namespace kalvox::ui
