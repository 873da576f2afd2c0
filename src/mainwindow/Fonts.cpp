/*
 * Builds a font from an ordered list of families, sized in pixels rather than points.
 */
#include "Fonts.h"

#include <QStringList>

namespace kalvox::ui {

QFont tahoma(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace kalvox::ui
