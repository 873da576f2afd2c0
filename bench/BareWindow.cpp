// The start-up baseline: a bare Qt Widgets program that shows one empty window, or with --text
// one line of text in it (the least a window pays for drawing text: the font engine and a font).

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(230, 600);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hallo Welt"), &window));
    layout->addStretch();
  }
  window.show();
  return QApplication::exec();
}
