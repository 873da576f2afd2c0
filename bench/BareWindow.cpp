// The start-up baseline: a bare Qt Widgets program that shows one empty window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(230, 600);
  window.show();
  return QApplication::exec();
}
