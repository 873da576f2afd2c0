// render-pictures FOLDER: writes the Windows program's pictures, drawn by the same code that
// paints them in the Linux windows, so both front ends show the same pictures:
//   kalvox.ico                 the program icon, one image per size of kIconSizes
//   <STRIP>_<DPI>.bmp          each window's tool-bar pictures side by side, 32-bit with alpha
//   pictures.rc                the resource script that names them for windres
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "PictureStrips.h"
#include "Pictures.h"

namespace look = kalvox::look;
using kalvox::ui::Picture;

namespace {

QImage render(Picture which, int size) {
  QImage image = kalvox::ui::picture(which).pixmap(QSize(size, size)).toImage();
  // Exactly the size asked for, whatever the pixel ratio.
  if (image.size() != QSize(size, size)) image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Straight (not premultiplied) alpha, as image lists and icons take it.
  return image.convertToFormat(QImage::Format_ARGB32);
}

std::vector<Picture> stripPictures(look::Strip strip) {
  switch (strip) {
    case look::Strip::MainWindow:
      return {Picture::FolderArrowDown, Picture::LetterS, Picture::LetterE,    Picture::LetterT,     Picture::LetterN,
              Picture::LetterSRed,      Picture::LetterF, Picture::QuestionMark, Picture::CloseCross};
    case look::Strip::Editor:
      return {Picture::BlankPage, Picture::OrangeFolder,  Picture::FolderArrowDown, Picture::CloseCross,
              Picture::GreenPlus, Picture::PageWithLines, Picture::RedMinus};
    case look::Strip::Entry:
      return {Picture::GreenTick, Picture::CloseCross};
  }
  return {};
}

void put16(QByteArray& out, std::uint16_t value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

// BITMAPINFOHEADER for a 32-bit bottom-up image; icons give twice the height (colour + mask).
void putInfoHeader(QByteArray& out, int width, int height, std::uint32_t imageBytes) {
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // BI_RGB
  put32(out, imageBytes);
  put32(out, 3780);  // 96 dpi in pixels per metre
  put32(out, 3780);
  put32(out, 0);
  put32(out, 0);
}

// Blue, green, red, alpha per pixel, the bottom row first.
void putPixels(QByteArray& out, const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      out.append(static_cast<char>(qBlue(row[x])));
      out.append(static_cast<char>(qGreen(row[x])));
      out.append(static_cast<char>(qRed(row[x])));
      out.append(static_cast<char>(qAlpha(row[x])));
    }
  }
}

QByteArray bmpFile(const QImage& image) {
  const auto imageBytes = static_cast<std::uint32_t>(image.width() * image.height() * 4);
  QByteArray out;
  out.append("BM");
  put32(out, 14 + 40 + imageBytes);
  put32(out, 0);
  put32(out, 14 + 40);
  putInfoHeader(out, image.width(), image.height(), imageBytes);
  putPixels(out, image);
  return out;
}

// One icon image: a PNG for the large size, a DIB with its transparency mask for the others.
QByteArray iconImage(const QImage& image) {
  QByteArray out;
  if (image.width() >= 256) {
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
  }
  const int maskStride = ((image.width() + 31) / 32) * 4;
  const auto colourBytes = static_cast<std::uint32_t>(image.width() * image.height() * 4);
  putInfoHeader(out, image.width(), image.height() * 2, colourBytes + static_cast<std::uint32_t>(maskStride * image.height()));
  putPixels(out, image);
  for (int y = image.height() - 1; y >= 0; --y) {
    QByteArray row(maskStride, '\0');
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    out.append(row);
  }
  return out;
}

QByteArray icoFile(const std::vector<QImage>& images) {
  std::vector<QByteArray> entries;
  for (const auto& image : images) entries.push_back(iconImage(image));
  QByteArray out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<std::uint16_t>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].width();
    out.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
    out.append(static_cast<char>(size >= 256 ? 0 : size));
    out.append('\0');  // no palette
    out.append('\0');
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(entries[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const auto& entry : entries) out.append(entry);
  return out;
}

bool write(const QDir& folder, const QString& name, const QByteArray& content) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    std::fprintf(stderr, "render-pictures: cannot write %s\n", qPrintable(file.fileName()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render-pictures FOLDER\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "render-pictures: cannot create %s\n", argv[1]);
    return 1;
  }

  QByteArray script = "// Written by render-pictures: the program icon and the tool-bar image strips.\n";
  std::vector<QImage> icon;
  for (int size : look::kIconSizes) icon.push_back(render(Picture::ProgramIcon, size));
  if (!write(folder, QStringLiteral("kalvox.ico"), icoFile(icon))) return 1;
  script += "1 ICON \"kalvox.ico\"\n";

  for (auto strip : {look::Strip::MainWindow, look::Strip::Editor, look::Strip::Entry}) {
    const auto pictures = stripPictures(strip);
    if (static_cast<int>(pictures.size()) != look::stripImageCount(strip)) return 1;
    for (int dpi : look::kStripDpis) {
      const int size = look::scaledForDpi(look::stripImageSize(strip), dpi);
      QImage image(size * static_cast<int>(pictures.size()), size, QImage::Format_ARGB32);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        painter.drawImage(static_cast<int>(i) * size, 0, render(pictures[i], size));
      }
      painter.end();
      const QString name = QString::fromStdString(look::stripName(strip, dpi));
      if (!write(folder, name + QStringLiteral(".bmp"), bmpFile(image))) return 1;
      script += name.toLatin1() + " BITMAP \"" + name.toLatin1() + ".bmp\"\n";
    }
  }
  return write(folder, QStringLiteral("pictures.rc"), script) ? 0 : 1;
}
