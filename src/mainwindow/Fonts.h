#pragma once
// The program's font: Tahoma where it is installed, DejaVu Sans otherwise. Sizes are pixels at
// 96 dpi; Qt's high-DPI scaling makes them grow with the screen.

#include <QFont>

#include "Look.h"

namespace kalvox::ui {

inline constexpr int kFormFontPixels = look::kFormFontPixels;  // windows, caption strips, file-name bar
inline constexpr int kListFontPixels = look::kListFontPixels;  // painted lists

QFont tahoma(int pixelSize, bool bold = false);

}  // namespace kalvox::ui
