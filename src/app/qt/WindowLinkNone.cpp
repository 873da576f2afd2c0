// A build without the X11 layer: no game client is ever found and the main window is never
// parked. Only for trees where src/clientlink/x11 is not built.

#include "WindowLink.h"

#include "ErrorTexts.h"

namespace kalvox::ui {
namespace {

class NoWindowSystem : public WindowSystem {
 public:
  WindowHandle findWindowByClass(std::string_view) override { return 0; }
  void bringToFront(WindowHandle) override {}
  void tapKey(Key) override {}
  void typeIntoWindow(WindowHandle, std::string_view) override {}
  std::string foregroundTitle() override { return std::string(kApplicationTitle); }
};

}  // namespace

WindowLink connectWindowSystem() { return {std::make_unique<NoWindowSystem>(), nullptr}; }

void WindowLink::placeFramesDirectly(FrameGeometry&) const {}

}  // namespace kalvox::ui
