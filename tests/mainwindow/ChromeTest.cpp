/*
 * Checks the parts the window is drawn from: the model that turns stored bytes into text, the
 * painted list, the hint strip and the pictures. Painting is rendered into images and read back
 * pixel by pixel, and pointer moves are sent as events, so neither a screen picture nor a mouse is
 * needed. The tests build widgets, which requires a QApplication first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include "CaptionStrip.h"
#include "LineListModel.h"
#include "PaintedList.h"
#include "Panel.h"
#include "Pictures.h"
#include "QtText.h"

namespace kalvox::ui {
namespace {

const QColor kBlack(0, 0, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

TEST(LineListModel, ShowsTheBytesThroughTheWindows1252Table) {
  LineListModel model;
  // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so a plain
  // Latin-1 conversion would fail here.
  model.setLines({"Gr\xFC\xDF" "e \x80", ": winkt"});
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(0)).toString(), QString::fromUtf8("Grüße €"));
  EXPECT_EQ(model.data(model.index(1)).toString(), QStringLiteral(": winkt"));
  // Row 2 is one past the end and has to give an invalid value.
  EXPECT_FALSE(model.data(model.index(2)).isValid());
}

TEST(LineListModel, SingleLineChangesKeepTheOtherLines) {
  LineListModel model;
  model.setLines({"a", "b", "c", "d"});
  // The target is the index the line has after the move: "a" from 0 to 2 gives b, c, a, d. Qt's
  // beginMoveRows counts the destination before removal, where the same move would be 3.
  model.moveLine(0, 2);
  EXPECT_EQ(model.lines().toStrings(), (std::vector<std::string>{"b", "c", "a", "d"}));
  model.moveLine(3, 0);
  EXPECT_EQ(model.lines().toStrings(), (std::vector<std::string>{"d", "b", "c", "a"}));
  model.replaceLine(1, "B");
  model.insertLine(4, "e");
  model.removeLine(0);
  EXPECT_EQ(model.lines().toStrings(), (std::vector<std::string>{"B", "c", "a", "e"}));
}

TEST(QtText, Windows1252RoundTripsAndRefusesWhatItCannotHold) {
  std::string all;
  // Includes bytes such as 81 and 8D, to which Windows-1252 assigns no character; they too must
  // survive the round trip. The counter is an int because an unsigned char could never reach 256.
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(toWin1252(fromWin1252(all)), all);
  EXPECT_EQ(toWin1252(QString::fromUtf8("€ ä")), std::optional<std::string>("\x80 \xE4"));
  // The arrow has no Windows-1252 code, so the whole conversion gives nullopt instead of a
  // substitute character.
  EXPECT_EQ(toWin1252(QString::fromUtf8("→")), std::nullopt);
}

class PaintedListTest : public testing::Test {
 protected:
  PaintedListTest() {
    list.resize(200, 100);
    list.setLines({"Hallo", "Tsch\xFC\xDF", "drei"});
  }
  // Paints line index as the list would and returns the picture.
  QImage paint(int index, bool selected) {
    QImage image(200, kLineHeight, QImage::Format_RGB32);
    // Magenta is neither background nor text colour, so a pixel still showing it was never
    // painted.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    list.paintLine(painter, index, QRect(0, 0, 200, kLineHeight), selected);
    return image;
  }
  PaintedList list;
};

TEST_F(PaintedListTest, LinesAreYellowOnBlackOrBlueFiveInAndFillTheirRectangle) {
  for (bool selected : {false, true}) {
    const QImage image = paint(0, selected);
    const QColor background = selected ? kBlue : kBlack;
    // Ends as the leftmost column that differs from the background. With no text drawn it stays
    // 200 and fails the upper bound below.
    int firstText = image.width();
    bool yellow = false;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        ASSERT_NE(pixel, QColor(Qt::magenta)) << "unpainted at " << x << "," << y;
        if (pixel != background) firstText = std::min(firstText, x);
        // One pure yellow pixel is enough, because smoothed glyph edges may blend into the
        // background.
        yellow = yellow || pixel == kYellow;
      }
    }
    EXPECT_TRUE(yellow);
    EXPECT_GE(firstText, 5) << "text starts left of 5 pixels";
    // The two spare pixels allow for the blank space a font may put before the first letter.
    EXPECT_LE(firstText, 7) << "text starts too far right";
    EXPECT_EQ(image.pixelColor(0, 0), background);
  }
}

TEST_F(PaintedListTest, SelectionIsAnIndexAndMinusOneForNone) {
  EXPECT_EQ(list.selectedIndex(), -1);
  list.setSelectedIndex(2);
  EXPECT_EQ(list.selectedIndex(), 2);
  // Three lines allow 0 to 2; an index past the end clears the selection and doesn't keep the old
  // 2.
  list.setSelectedIndex(3);
  EXPECT_EQ(list.selectedIndex(), -1);
  list.setSelectedIndex(1);
  list.setLines({"neu"});
  EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(PaintedListTest, WindowsPaintHandlerPaintsEveryVisibleLine) {
  std::vector<std::pair<int, bool>> painted;
  // The handler takes over the painting, so it records each call and then hands the line to
  // paintLine.
  list.setDrawItemHandler([&](QPainter& painter, int index, const QRect& rect, bool selected) {
    painted.emplace_back(index, selected);
    list.paintLine(painter, index, rect, selected);
  });
  list.setSelectedIndex(1);
  list.grab();
  EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair{1, true}), painted.end());
  EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair{2, false}), painted.end());
}

TEST(PaintedList, TwoHundredThousandLinesAreShownWithoutAWidgetEach) {
  PaintedList list;
  list.resize(300, 500);
  LineList lines;
  for (int i = 0; i < 200000; ++i) lines.append("Zeile " + std::to_string(i));
  list.setLines(std::move(lines));
  list.setSelectedIndex(199999);
  EXPECT_EQ(list.selectedIndex(), 199999);
  // Leaves room for the helpers of a scrolling view, such as viewport and scroll bars, while a
  // widget for each line would give 200000.
  EXPECT_LT(list.findChildren<QWidget*>().size(), 20);
  EXPECT_EQ(list.visualRect(list.lineModel().index(1)).height(), 16);
}

TEST(CaptionStrip, ShowsTheHoveredButtonsHintOnYellowAndClearsOnLeave) {
  QWidget window;
  CaptionStrip strip(&window);
  QToolButton button(&window);
  QWidget notAButton(&window);
  strip.watch(&button, "Hilfe aufrufen");
  // Taken before any hint, so the test depends on no particular face colour.
  const QColor face = strip.background();

  // This widget was never passed to watch(), so entering it must leave text and colour alone.
  strip.pointerEntered(&notAButton);
  EXPECT_EQ(strip.text(), QString());
  EXPECT_EQ(strip.background(), face);

  QEvent enter(QEvent::Enter);
  // sendEvent delivers before it returns, so the strip can be checked straight away.
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(strip.text(), QStringLiteral(" Hilfe aufrufen"));
  EXPECT_EQ(strip.background(), kYellow);
  // The hint belongs in the strip alone; a tooltip would show it a second time.
  EXPECT_TRUE(button.toolTip().isEmpty());

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_EQ(strip.text(), QString());
  EXPECT_EQ(strip.background(), face);
}

TEST(CaptionStrip, WindowsHandlersReceiveTheControl) {
  QWidget window;
  CaptionStrip strip(&window);
  QToolButton button(&window);
  strip.watch(&button, "Speichern");
  std::vector<QObject*> entered, left;
  strip.setHandlers([&](QObject* control) { entered.push_back(control); },
                    [&](QObject* control) { left.push_back(control); });
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QApplication::sendEvent(&button, &enter);
  QApplication::sendEvent(&button, &leave);
  // Exactly one entry is expected, so a handler called twice for one event fails as well.
  EXPECT_EQ(entered, std::vector<QObject*>{&button});
  EXPECT_EQ(left, std::vector<QObject*>{&button});
  EXPECT_EQ(strip.text(), QString()) << "the handlers decide, not the strip";
}

TEST(Pictures, EveryPictureIsDrawnSharplyAtEverySize) {
  // Covers the pictures only while ProgramIcon has the highest value; an enumerator added after it
  // would go untested.
  for (int which = 0; which <= static_cast<int>(Picture::ProgramIcon); ++which) {
    const QIcon icon = picture(static_cast<Picture>(which));
    for (int size : {16, 20, 32, 64}) {
      const QImage image = icon.pixmap(size, size).toImage();
      // Must hold before the pixel loop, which reads up to size in both directions.
      ASSERT_EQ(image.size(), QSize(size, size)) << which;
      int opaque = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
      }
      // More than a twentieth must be fully opaque: at least 13 of 256 pixels at size 16, and 205
      // of 4096 at size 64.
      EXPECT_GT(opaque, size * size / 20) << "picture " << which << " at " << size;
    }
    // Drawn at the size asked for, not blown up from a small bitmap.
    const QImage large = icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both images get the same format, since a difference in format alone could make them compare
    // unequal.
    const QImage blownUp = icon.pixmap(16, 16).toImage().scaled(64, 64).convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(large, blownUp) << which;
  }
}

}  // namespace
}  // namespace kalvox::ui
