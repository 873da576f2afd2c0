// render-icon FOLDER: writes the program icon as a freedesktop hicolor theme, drawn by the same
// code that paints it in the windows, so the menu, the task bar and the window show one picture:
//   hicolor/scalable/apps/kalvox.svg      the vector drawing
//   hicolor/<N>x<N>/apps/kalvox.png       one image per size of kSizes
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "Pictures.h"

namespace {

// The sizes desktops ask the hicolor theme for, menus (16..48) to launchers and stores (256).
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kDesignSize = 32;

QString appsFolder(const QDir& theme, const QString& size) {
  return theme.filePath(QStringLiteral("hicolor/%1/apps").arg(size));
}

bool writePng(const QDir& theme, int size) {
  const QString folder = appsFolder(theme, QStringLiteral("%1x%1").arg(size));
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // Painted at the exact size, not scaled from another, so small sizes stay sharp.
    QPainter painter(&image);
    kalvox::ui::programIcon().paint(&painter, QRect(0, 0, size, size));
  }
  return QDir().mkpath(folder) && image.save(folder + QStringLiteral("/kalvox.png"), "PNG");
}

bool writeSvg(const QDir& theme) {
  const QString folder = appsFolder(theme, QStringLiteral("scalable"));
  if (!QDir().mkpath(folder)) return false;
  QSvgGenerator svg;
  svg.setFileName(folder + QStringLiteral("/kalvox.svg"));
  svg.setSize(QSize(kDesignSize, kDesignSize));
  svg.setViewBox(QRect(0, 0, kDesignSize, kDesignSize));
  svg.setTitle(QStringLiteral("Kalvox"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  kalvox::ui::programIcon().paint(&painter, QRect(0, 0, kDesignSize, kDesignSize));
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render-icon FOLDER\n");
    return 2;
  }
  const QDir theme(QString::fromLocal8Bit(argv[1]));
  for (int size : kSizes) {
    if (!writePng(theme, size)) {
      std::fprintf(stderr, "render-icon: cannot write the %dx%d icon below %s\n", size, size, argv[1]);
      return 1;
    }
  }
  if (!writeSvg(theme)) {
    std::fprintf(stderr, "render-icon: cannot write the scalable icon below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
