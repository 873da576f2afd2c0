/*
 * Turns a Picture value into an icon that is drawn afresh from vector code whenever it is needed.
 * picture() gets a drawing function from drawingOf and hands it to a PaintedIconEngine, which
 * keeps no image: each request maps the design square onto the wanted rectangle and runs the
 * function again. Drawing functions therefore work in coordinates from 0 to 32 and may leave pen
 * and brush as they like, since the engine saves and restores the painter around them. Shapes that
 * several pictures share sit in glyph, folder and page.
 */
#include "Pictures.h"

#include <QIconEngine>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "LetterShapes.h"

namespace kalvox::ui {
namespace {

// Pictures are drawn on a 32 x 32 design square and scaled to whatever size is asked for.
constexpr double kDesign = 32.0;

using Draw = void (*)(QPainter&);

// Its whole state is one pointer to a free function, so a clone shares nothing that would have to
// be freed or kept in step.
class PaintedIconEngine : public QIconEngine {
 public:
  explicit PaintedIconEngine(Draw draw) : draw_(draw) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // The translation has to come first, or the rectangle's offset would be scaled too. For a 16 x
    // 16 rectangle the factor is 0.5, so design point 24 lands 8 + 4 = 12 pixels from the corner.
    // The axes scale separately, so a rectangle that is not square stretches the picture.
    painter->scale(rect.width() / kDesign, rect.height() / kDesign);
    // Only the disabled mode looks different. The opacity applies to each shape as it is drawn, so
    // overlapping shapes show through one another.
    if (mode == QIcon::Disabled) painter->setOpacity(0.4);
    draw_(*painter);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap image(size);
    // A new pixmap's content is undefined, and the drawings do not cover the whole square.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return image;
  }

  // Vector shapes fit any size, so the requested one is granted unchanged.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new PaintedIconEngine(draw_); }
  QString key() const override { return QStringLiteral("kalvox-painted"); }

 private:
  Draw draw_;
};

QPen outline(const QColor& colour, double width = 1.2) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A bold letter filling most of the square, with a thin darker edge.
void glyph(QPainter& painter, char letter, const QColor& colour) {
  const QPainterPath path = letterShape(letter);
  const QRectF box = path.boundingRect();
  const double target = 26.0;
  // Dividing by the longer side keeps the letter's proportions: a box 10 wide and 20 high gets 26
  // / 20 = 1.3 and becomes 13 x 26, leaving 3 units free above and below.
  const double scale = target / std::max(box.width(), box.height());
  QTransform place;
  // Points are scaled first and then moved, so the centre is multiplied by the scale here: a
  // centre at x = 5 with scale 1.3 needs 16 - 6.5 = 9.5 to land on 16.
  place.translate(16 - box.center().x() * scale, 16 - box.center().y() * scale);
  place.scale(scale, scale);
  // Mapping the path instead of scaling the painter keeps the edge 0.8 design units wide for every
  // letter.
  const QPainterPath placed = place.map(path);
  painter.setPen(outline(colour.darker(160), 0.8));
  painter.setBrush(colour);
  painter.drawPath(placed);
}

// The darker back with its tab is painted first; the slanted front then covers its lower part,
// which gives the look of an open folder.
void folder(QPainter& painter, const QColor& body) {
  const QColor edge = body.darker(170);
  painter.setPen(outline(edge));
  painter.setBrush(body.darker(115));
  QPainterPath back;
  back.moveTo(3, 8);
  back.lineTo(12, 8);
  back.lineTo(14, 11);
  back.lineTo(28, 11);
  back.lineTo(28, 27);
  back.lineTo(3, 27);
  back.closeSubpath();
  painter.drawPath(back);
  painter.setBrush(body);
  QPainterPath front;
  front.moveTo(3, 27);
  front.lineTo(6, 15);
  front.lineTo(31, 15);
  front.lineTo(28, 27);
  front.closeSubpath();
  painter.drawPath(front);
}

void drawFolderArrowDown(QPainter& painter) {
  // The folder goes first because the arrow's tip, at y = 19, has to lie over the folder's front,
  // which starts at y = 15.
  folder(painter, QColor(250, 210, 50));
  QPainterPath arrow;
  arrow.moveTo(14, 1);
  arrow.lineTo(20, 1);
  arrow.lineTo(20, 11);
  arrow.lineTo(24, 11);
  arrow.lineTo(17, 19);
  arrow.lineTo(10, 11);
  arrow.lineTo(14, 11);
  arrow.closeSubpath();
  painter.setPen(outline(QColor(0, 0, 120)));
  painter.setBrush(QColor(30, 90, 230));
  painter.drawPath(arrow);
}

void drawOrangeFolder(QPainter& painter) { folder(painter, QColor(255, 150, 30)); }

void drawLetterS(QPainter& painter) { glyph(painter, 'S', QColor(0, 0, 0)); }
void drawLetterE(QPainter& painter) { glyph(painter, 'E', QColor(0, 160, 0)); }
void drawLetterT(QPainter& painter) { glyph(painter, 'T', QColor(0, 160, 0)); }
void drawLetterN(QPainter& painter) { glyph(painter, 'N', QColor(220, 0, 0)); }
void drawLetterSRed(QPainter& painter) { glyph(painter, 'S', QColor(220, 0, 0)); }
void drawLetterF(QPainter& painter) { glyph(painter, 'F', QColor(220, 0, 0)); }
void drawQuestionMark(QPainter& painter) { glyph(painter, '?', QColor(0, 70, 230)); }

void drawCloseCross(QPainter& painter) {
  painter.setPen(outline(QColor(120, 0, 0)));
  painter.setBrush(QColor(215, 20, 20));
  painter.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
  painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10, 10), QPointF(22, 22));
  painter.drawLine(QPointF(22, 10), QPointF(10, 22));
}

QPainterPath pageOutline() {
  QPainterPath page;
  page.moveTo(6, 2);
  page.lineTo(20, 2);
  page.lineTo(27, 9);
  page.lineTo(27, 30);
  page.lineTo(6, 30);
  page.closeSubpath();
  return page;
}

void page(QPainter& painter) {
  painter.setPen(outline(QColor(90, 90, 90)));
  painter.setBrush(Qt::white);
  painter.drawPath(pageOutline());
  painter.setBrush(QColor(220, 220, 220));
  // The folded corner reuses the outline's cut from (20, 2) to (27, 9); change both together or
  // the fold leaves the page's edge.
  QPainterPath corner;
  corner.moveTo(20, 2);
  corner.lineTo(20, 9);
  corner.lineTo(27, 9);
  corner.closeSubpath();
  painter.drawPath(corner);
}

void drawBlankPage(QPainter& painter) { page(painter); }

void drawPageWithLines(QPainter& painter) {
  page(painter);
  painter.setPen(QPen(QColor(40, 60, 160), 1.6, Qt::SolidLine, Qt::FlatCap));
  for (int row = 0; row < 6; ++row) {
    const double y = 12 + row * 3;
    // Rows run from y = 12 to y = 27, inside the page's lower edge at 30; the last one stops short
    // like the end of a paragraph.
    const double end = row == 5 ? 17 : 23;
    painter.drawLine(QPointF(9, y), QPointF(end, y));
  }
}

void drawGreenPlus(QPainter& painter) {
  QPainterPath plus;
  plus.addRect(12, 3, 8, 26);
  plus.addRect(3, 12, 26, 8);
  // With the default odd-even rule the square where the bars cross would count as a hole.
  // simplified() then merges both bars into one outline, so no pen lines run through the middle.
  plus.setFillRule(Qt::WindingFill);
  painter.setPen(outline(QColor(0, 90, 0)));
  painter.setBrush(QColor(30, 180, 30));
  painter.drawPath(plus.simplified());
}

void drawRedMinus(QPainter& painter) {
  painter.setPen(outline(QColor(120, 0, 0)));
  painter.setBrush(QColor(220, 20, 20));
  painter.drawRoundedRect(QRectF(3, 12, 26, 8), 2, 2);
}

void drawGreenTick(QPainter& painter) {
  painter.setPen(outline(QColor(0, 90, 0)));
  painter.setBrush(QColor(30, 170, 40));
  painter.drawEllipse(QRectF(2, 2, 28, 28));
  painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(9, 16.5);
  tick.lineTo(14, 21.5);
  tick.lineTo(23, 10.5);
  painter.drawPath(tick);
}

void drawProgramIcon(QPainter& painter) {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 2, 29, 22), 7, 7);
  QPainterPath tail;
  tail.moveTo(7, 21);
  tail.lineTo(5, 30);
  tail.lineTo(15, 22);
  tail.closeSubpath();
  // The tail starts at y = 21, inside the bubble that ends at 24; uniting them removes the seam
  // the pen would otherwise draw between them.
  bubble = bubble.united(tail);
  painter.setPen(outline(QColor(60, 110, 170), 1.4));
  painter.setBrush(QColor(175, 215, 250));
  painter.drawPath(bubble);
  // The figure: head, body, arms and legs.
  const QColor figure(25, 45, 110);
  painter.setPen(Qt::NoPen);
  painter.setBrush(figure);
  painter.drawEllipse(QRectF(13.5, 4.5, 5, 5));
  painter.setPen(QPen(figure, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(16, 10), QPointF(16, 16));
  painter.drawLine(QPointF(11.5, 13.5), QPointF(20.5, 13.5));
  painter.drawLine(QPointF(16, 16), QPointF(13, 21));
  painter.drawLine(QPointF(16, 16), QPointF(19, 21));
}

Draw drawingOf(Picture which) {
  switch (which) {
    case Picture::FolderArrowDown: return drawFolderArrowDown;
    case Picture::LetterS: return drawLetterS;
    case Picture::LetterE: return drawLetterE;
    case Picture::LetterT: return drawLetterT;
    case Picture::LetterN: return drawLetterN;
    case Picture::LetterSRed: return drawLetterSRed;
    case Picture::LetterF: return drawLetterF;
    case Picture::QuestionMark: return drawQuestionMark;
    case Picture::CloseCross: return drawCloseCross;
    case Picture::BlankPage: return drawBlankPage;
    case Picture::OrangeFolder: return drawOrangeFolder;
    case Picture::GreenPlus: return drawGreenPlus;
    case Picture::PageWithLines: return drawPageWithLines;
    case Picture::RedMinus: return drawRedMinus;
    case Picture::GreenTick: return drawGreenTick;
    case Picture::ProgramIcon: return drawProgramIcon;
  }
  // Reached only by a value outside the enumeration; the engine calls the pointer without a test,
  // so it must not be null.
  return drawBlankPage;
}

}  // namespace

// The QIcon takes ownership of the engine and deletes it.
QIcon picture(Picture which) { return QIcon(new PaintedIconEngine(drawingOf(which))); }

QIcon mainWindowImage(int index) {
  // Callers pass positions, so the order here decides which picture a button shows: index 5 gives
  // the red S.
  static constexpr Picture kImageList1[] = {Picture::FolderArrowDown, Picture::LetterS,      Picture::LetterE,
                                            Picture::LetterT,         Picture::LetterN,      Picture::LetterSRed,
                                            Picture::LetterF,         Picture::QuestionMark, Picture::CloseCross};
  return picture(kImageList1[index]);
}

}  // namespace kalvox::ui
