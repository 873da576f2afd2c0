#pragma once
// The editor's windows stand in the centre of the screen each time they are shown.

class QWidget;

namespace kalvox::ui {

// Centres the window's frame on the screen it is on; call it before the window is shown.
void centreOnScreen(QWidget& window);

// A fixed-size dialog window: title bar with a close box only, no resizing.
void makeFixedDialog(QWidget& window, int clientWidth, int clientHeight);

}  // namespace kalvox::ui
