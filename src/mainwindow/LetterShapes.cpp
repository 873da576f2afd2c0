#include "LetterShapes.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <initializer_list>

namespace kalvox::ui {
namespace {

QPainterPath polygon(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  path.addPolygon(QPolygonF(corners));
  path.closeSubpath();
  return path;
}

// One cubic piece of a centre line: its two control points and its end.
struct Curve {
  QPointF control1, control2, end;
};

QPainterPath curves(QPointF start, std::initializer_list<Curve> pieces) {
  QPainterPath line;
  line.moveTo(start);
  for (const Curve& piece : pieces) line.cubicTo(piece.control1, piece.control2, piece.end);
  return line;
}

// The curved letters are drawn with a pen this wide.
constexpr double kStrokeWidth = 17;

// The outline of that pen drawn along the centre line, as one closed shape, so the picture's
// thin edge runs round it and not across where the stroke overlaps itself.
QPainterPath stroked(const QPainterPath& centreLine) {
  QPainterPathStroker stroker;
  stroker.setWidth(kStrokeWidth);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setCurveThreshold(0.05);  // smooth at the largest icon sizes
  return stroker.createStroke(centreLine).simplified();
}

QPainterPath letterS() {
  return stroked(curves({50, -63.5}, {{{44, -66.5}, {36, -67}, {28, -67}},
                                      {{16, -67}, {8, -61}, {8, -52}},
                                      {{8, -42}, {16, -39}, {28, -37}},
                                      {{41, -35}, {50, -31}, {50, -20}},
                                      {{50, -10}, {41, -6}, {28, -6}},
                                      {{19, -6}, {12, -7.5}, {6, -10.5}}}));
}

QPainterPath questionMark() {
  QPainterPath hook = curves({7, -63}, {{{12, -66}, {17, -67}, {22, -67}},
                                        {{31, -67}, {37, -62.5}, {37, -55}},
                                        {{37, -48}, {33, -45}, {28, -41}},
                                        {{23, -37}, {22, -34}, {22, -28}}});
  hook.lineTo(22, -25);  // the stem's straight end above the dot
  QPainterPath mark = stroked(hook);
  mark.addRect(13, -17, 18, 17);  // the dot
  return mark.simplified();
}

}  // namespace

QPainterPath letterShape(char letter) {
  switch (letter) {
    case 'S': return letterS();
    case 'E':
      return polygon({{0, -73}, {52, -73}, {52, -59}, {19, -59}, {19, -44}, {49, -44},
                      {49, -30}, {19, -30}, {19, -14}, {53, -14}, {53, 0}, {0, 0}});
    case 'T': return polygon({{0, -73}, {67, -73}, {67, -59}, {43, -59}, {43, 0}, {24, 0}, {24, -59}, {0, -59}});
    case 'N':
      return polygon({{0, -73}, {21, -73}, {47, -24}, {47, -73}, {65, -73}, {65, 0}, {44, 0}, {18, -49}, {18, 0}, {0, 0}});
    case 'F':
      return polygon({{0, -73}, {51, -73}, {51, -59}, {19, -59}, {19, -43}, {48, -43}, {48, -29}, {19, -29}, {19, 0}, {0, 0}});
    case '?': return questionMark();
    default: return {};
  }
}

}  // namespace kalvox::ui
