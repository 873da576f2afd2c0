#include "KalvoxApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kalvox::ui {

KalvoxApplication::KalvoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
