#include <QWidget>

#include "ErrorTexts.h"
#include "KalvoxApplication.h"
#include "Pictures.h"
#include "QtDialogs.h"

int main(int argc, char* argv[]) {
  kalvox::ui::QtDialogs dialogs;
  kalvox::ui::KalvoxApplication application(argc, argv, dialogs);
  kalvox::ui::loadGermanTranslations(application);
  QApplication::setWindowIcon(kalvox::ui::programIcon());
  QWidget window;
  window.setWindowTitle(QString::fromLatin1(kalvox::kApplicationTitle.data(),
                                            static_cast<int>(kalvox::kApplicationTitle.size())));
  window.resize(285, 523);
  window.show();
  return application.exec();
}
