#include "KalvoxApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>
#include <string>

#include "Win1252.h"

namespace kalvox::ui {

KalvoxApplication::KalvoxApplication(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool KalvoxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    showGeneralErrorBox(dialogs_, error.what());
  } catch (...) {
    showGeneralErrorBox(dialogs_, cp1252("Unbekannter Fehler"));
  }
  return false;
}

void showGeneralErrorBox(Dialogs& dialogs, std::string_view errorText) {
  dialogs.showMessage(generalErrorBox(std::string(errorText)));
}

bool loadGermanTranslations(QApplication& application) {
  const QLocale german(QLocale::German, QLocale::Germany);
  QLocale::setDefault(german);
  auto* translator = new QTranslator(&application);
  if (!translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

}  // namespace kalvox::ui
