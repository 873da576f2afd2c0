#include <QApplication>
#include <QWidget>

#include "ErrorTexts.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromLatin1(kalvox::kApplicationTitle.data(),
                                            static_cast<int>(kalvox::kApplicationTitle.size())));
  window.resize(285, 523);
  window.show();
  return application.exec();
}
