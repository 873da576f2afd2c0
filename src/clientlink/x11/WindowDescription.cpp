#include "WindowDescription.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "ProcessProgram.h"
#include "WindowTitle.h"
#include "XConnection.h"

namespace kalvox::x11 {

TopLevelWindow describeWindow(Display* display, Window window, std::map<long, std::string>& programs) {
  TopLevelWindow described;
  described.handle = window;
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint)) {
    if (hint.res_name) described.instanceName = hint.res_name;
    if (hint.res_class) described.className = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  described.title = windowTitle(display, window);
  const auto pid = readCardinals(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL);
  if (!pid.empty()) {
    const auto process = static_cast<long>(pid[0]);
    auto program = programs.find(process);
    if (program == programs.end()) program = programs.emplace(process, processProgram(process)).first;
    described.program = program->second;
  }
  return described;
}

}  // namespace kalvox::x11
