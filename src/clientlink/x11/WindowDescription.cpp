#include "WindowDescription.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ProcessProgram.h"
#include "TopLevelWindows.h"
#include "WindowTitle.h"
#include "XConnection.h"

namespace kalvox::x11 {

void ProgramsByProcess::describe(TopLevelWindow& window, long process) {
  auto known = known_.find(process);
  if (known == known_.end()) {
    known = known_.emplace(process, Program{processProgram(process), {}}).first;
    if (paths_ == ProgramPaths::Read) known->second.path = processProgramPath(process);
  }
  window.program = known->second.name;
  window.programPath = known->second.path;
}

namespace {

// The properties a description reads, in the order describeFrom takes them.
struct DescriptionAtoms {
  explicit DescriptionAtoms(Display* display)
      : netWmName(XInternAtom(display, "_NET_WM_NAME", False)),
        netWmPid(XInternAtom(display, "_NET_WM_PID", False)),
        utf8String(XInternAtom(display, "UTF8_STRING", False)) {}
  Atom netWmName, netWmPid, utf8String;

  std::vector<Atom> properties() const { return {XA_WM_CLASS, netWmName, XA_WM_NAME, netWmPid}; }
  void request(Window window, std::vector<PropertyRequest>& requests) const {
    for (Atom property : properties()) requests.push_back({window, property});
  }
  static constexpr std::size_t kCount = 4;
};

// From the four values DescriptionAtoms asks for, read as XGetClassHint, windowTitle and
// readCardinals read them.
TopLevelWindow describeFrom(Display* display, const DescriptionAtoms& atoms, Window window,
                            const PropertyValue* values, ProgramsByProcess& programs) {
  TopLevelWindow described;
  described.handle = window;
  const PropertyValue& wmClass = values[0];
  if (wmClass.has(XA_STRING, 8)) {
    const std::string& bytes = wmClass.bytes;
    const std::size_t nameEnd = std::min(bytes.find('\0'), bytes.size());
    described.instanceName = bytes.substr(0, nameEnd);
    if (nameEnd < bytes.size()) {
      const std::string rest = bytes.substr(nameEnd + 1);
      described.className = rest.substr(0, rest.find('\0'));
    }
  }
  const PropertyValue& netName = values[1];
  const PropertyValue& wmName = values[2];
  described.title = titleFromProperties(
      display, netName.has(atoms.utf8String, 8) ? std::optional<std::string>(netName.bytes) : std::nullopt,
      wmName.format == 8 ? wmName.type : None, wmName.bytes);
  if (values[3].type == XA_CARDINAL) {
    const auto pid = values[3].cardinals();
    if (!pid.empty()) programs.describe(described, static_cast<long>(pid[0]));
  }
  return described;
}

}  // namespace

TopLevelWindow describeWindow(Display* display, Window window, ProgramsByProcess& programs) {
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
  if (!pid.empty()) programs.describe(described, static_cast<long>(pid[0]));
  return described;
}

std::vector<TopLevelWindow> describeWindows(Display* display, PropertyBatch& batch, const std::vector<Window>& windows,
                                            ProgramsByProcess& programs) {
  const DescriptionAtoms atoms(display);
  std::vector<PropertyRequest> requests;
  requests.reserve(windows.size() * DescriptionAtoms::kCount);
  for (const Window window : windows) atoms.request(window, requests);
  const auto values = batch.read(requests);
  std::vector<TopLevelWindow> described;
  described.reserve(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    described.push_back(values ? describeFrom(display, atoms, windows[i], &(*values)[i * DescriptionAtoms::kCount], programs)
                               : describeWindow(display, windows[i], programs));
  }
  return described;
}

namespace {

// Under a window manager that names the window in front (_NET_ACTIVE_WINDOW): that window,
// described, in one round trip when it is the one last in front, else in two. Handle 0 when
// none is active. Nothing when no such window manager runs, or the batch cannot read.
std::optional<TopLevelWindow> describeActiveWindow(Display* display, PropertyBatch& batch, LastFront& last,
                                                   std::vector<Window>& listened) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  const DescriptionAtoms atoms(display);
  // The root tells of a window manager that starts or names another window, and without one of
  // the focus coming from or going to nowhere.
  batch.listen(root, {check, supported, activeWindow}, true);
  listened.push_back(root);
  // The window manager's hints; a window manager that ended leaves them behind on the root, but
  // its check window is gone, so that window is asked too. The guess is listened to already.
  std::vector<PropertyRequest> requests{{root, check}, {root, supported}, {root, activeWindow}};
  const bool guessing = last.checkWindow != None;
  if (guessing) {
    requests.push_back({last.checkWindow, check});
    if (last.window != None) atoms.request(last.window, requests);
  }
  auto values = batch.read(requests);
  if (!values) return std::nullopt;
  const auto wmWindow = (*values)[0].has(XA_WINDOW, 32) ? (*values)[0].cardinals() : std::vector<unsigned long>{};
  const auto hints = (*values)[1].has(XA_ATOM, 32) ? (*values)[1].cardinals() : std::vector<unsigned long>{};
  if (wmWindow.empty() || std::find(hints.begin(), hints.end(), activeWindow) == hints.end()) {
    last.checkWindow = last.window = None;
    return std::nullopt;
  }
  const auto active = (*values)[2].has(XA_WINDOW, 32) ? (*values)[2].cardinals() : std::vector<unsigned long>{};
  const Window front = active.empty() ? None : active[0];

  const bool asLastTime = guessing && wmWindow[0] == last.checkWindow && (front == None || front == last.window);
  if (front != last.window) last.process = 0;
  // Listened to before they are read, so no change after the read passes unnoted.
  batch.listen(wmWindow[0], {check});
  listened.push_back(wmWindow[0]);
  if (front != None) {
    batch.listen(front, atoms.properties());
    listened.push_back(front);
  }
  last.checkWindow = wmWindow[0];
  last.window = front;

  std::size_t confirmation = 3;  // where the check window's answer stands
  if (!asLastTime) {
    requests = {{wmWindow[0], check}};
    if (front != None) atoms.request(front, requests);
    values = batch.read(requests);
    if (!values) return std::nullopt;
    confirmation = 0;
  }
  const PropertyValue& checked = (*values)[confirmation];
  const auto confirmed = checked.has(XA_WINDOW, 32) ? checked.cardinals() : std::vector<unsigned long>{};
  if (confirmed.empty() || confirmed[0] != wmWindow[0]) {  // ended, its hints left behind
    last.checkWindow = last.window = None;
    return std::nullopt;
  }
  if (front == None) return TopLevelWindow{};

  // The same window of the same process runs the same program: a process that runs another
  // program has lost its connection to the X server, and its windows with it.
  ProgramsByProcess programs(ProgramPaths::Skip);
  if (last.process != 0) programs.remember(last.process, last.program);
  TopLevelWindow described = describeFrom(display, atoms, front, &(*values)[confirmation + 1], programs);
  const auto process = (*values)[confirmation + 4].cardinals();
  last.process = process.empty() ? 0 : static_cast<long>(process[0]);
  last.program = described.program;
  return described;
}

// Without such a window manager, the window in front is the top-level client window holding the
// keyboard focus. X tells a window when the focus leaves it or a window inside it, and the root
// (listened to above) when the focus comes from or goes to nowhere; so the top-level holding the
// focus is listened to for that, and its client window for its properties. The focus is then
// asked again: the same as before means no later change can pass unnoted. Nothing when it is
// not the same, or a window went away meanwhile: what was found may be stale already.
std::optional<TopLevelWindow> describeFocusedWindow(Display* display, PropertyBatch& batch,
                                                    std::vector<Window>& listened) {
  const auto focus = batch.inputFocus();
  if (!focus) return std::nullopt;
  if (*focus == None || *focus == PointerRoot) return TopLevelWindow{};
  ErrorTrap trap(display);
  const Window topLevel = topLevelOf(display, *focus);
  const Window client = topLevel == None ? None : clientWindowOf(display, topLevel);
  if (topLevel != None) {
    batch.listen(topLevel, {}, true);
    listened.push_back(topLevel);
  }
  TopLevelWindow described;
  if (client != None) {
    const DescriptionAtoms atoms(display);
    batch.listen(client, atoms.properties());
    listened.push_back(client);
    ProgramsByProcess programs(ProgramPaths::Skip);
    described = describeWindows(display, batch, {client}, programs).front();
  }
  if (trap.failed() || batch.inputFocus() != focus) return std::nullopt;
  return described;
}

// The same through Xlib, for when the batch cannot read.
TopLevelWindow describeFocusedWindowThroughXlib(Display* display) {
  ErrorTrap trap(display);
  const Window window = foregroundWindow(display);
  if (window == None) return {};
  ProgramsByProcess programs(ProgramPaths::Skip);
  return describeWindow(display, window, programs);
}

}  // namespace

TopLevelWindow describeFrontWindow(Display* display, PropertyBatch& batch, LastFront& last) {
  if (!batch.heardOfChange() && last.described) return *last.described;
  std::vector<Window> listened;
  last.described = describeActiveWindow(display, batch, last, listened);
  if (!last.described) last.described = describeFocusedWindow(display, batch, listened);
  batch.listenOnlyTo(listened);
  return last.described ? *last.described : describeFocusedWindowThroughXlib(display);
}

}  // namespace kalvox::x11
