#pragma once
// The letters of the tool-bar pictures (S, E, T, N, F and ?) as outlines of a bold sans-serif,
// drawn here rather than taken from a font: a window whose text is all empty then starts
// without loading a font engine (about 3 MiB resident), and the pictures look the same on
// every machine, whichever fonts it has.

#include <QPainterPath>

namespace kalvox::ui {

// The outline on a cap height of 73 units, baseline at y = 0 and y growing downwards; empty
// for a character that has none.
QPainterPath letterShape(char letter);

}  // namespace kalvox::ui
