// The client link when the client or the window manager misbehaves, through the real X11 layer
// under Xvfb: a client that closes, hangs or loses the focus in the middle of a line, a second
// window of the client's class, and a window manager that refuses to bring the client to the
// front. The sender returns within a bounded time, types nothing into another program's window,
// never ends a broken line with Return, and a later send works.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "ForwardingWindowSystem.h"
#include "ChildProcess.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "Win1252.h"
#include "X11WindowSystem.h"

// After GoogleTest: Xlib defines macros such as None and Bool.
#include <X11/Xatom.h>
#include <poll.h>

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far above what a send takes, far below a frozen program.
constexpr auto kBound = 20s;

std::string longLine(std::size_t length = 200) {
  std::string line;
  for (int i = 0; line.size() < length; ++i) line += "Zeile" + std::to_string(i) + " ";
  return line;
}

class ClientFaults : public testing::TestWithParam<Session> {
 protected:
  VirtualXServer server{GetParam()};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  ScriptedDialogs dialogs;

  std::unique_ptr<StandIn> start(const std::string& log, const std::vector<std::string>& options = {}) {
    return std::make_unique<StandIn>(server, temp.file(log), options);
  }
  // Ends a stand-in and waits until the server has dropped its window: the process can be gone
  // before the server has got to its closed connection.
  void end(std::unique_ptr<StandIn>& standIn, const char* className) {
    if (!standIn) return;
    standIn.reset();
    EXPECT_TRUE(waitFor([&] { return windows.findWindowByClass(className) == 0; }, 20s))
        << "the window of the ended " << className << " stays";
  }
  // What another program received, once a mark typed into it afterwards has arrived (keys
  // arrive in order, so anything typed before would be there too).
  std::string receivedBeforeMark(StandIn& other) {
    const WindowHandle window = windows.findWindowByClass("Texteditor");
    EXPECT_TRUE(typeMarkWhenInFront(windows, window, "#", 30s)) << "the other program never came to the front";
    EXPECT_TRUE(waitFor([&] { return other.received().ends_with("#"); }, 10s));
    std::string got = other.received();
    while (got.ends_with('#')) got.pop_back();  // no line sent holds one
    return got;
  }
};

// What the client received of a line: the Escape key and the Escape character, then the first
// `from` to `to` bytes of the line, then `ending`.
bool receivedPart(const std::string& received, const std::string& line, std::size_t from, std::size_t to,
                  const std::string& ending) {
  if (!received.starts_with("\x1b\x1b") || !received.ends_with(ending)) return false;
  const std::size_t part = received.size() - 2 - ending.size();
  return part >= from && part <= to && received.compare(2, part, line, 0, part) == 0;
}

TEST_P(ClientFaults, AClientThatClosesHangsOrLosesTheFocusMidLineNeverFreezesTheSenderNorLeaksTheLine) {
  const std::string line = longLine();
  // Long enough that the client has closed or lost the focus well before the sender could be
  // done: a shorter line can be in the server whole before the client has read its 20th key.
  const std::string longerLine = longLine(10000);
  const std::string missingFromTheMap = cp1252("Hallo ä ö ü");
  struct Fault {
    const char* name;
    std::vector<std::string> options;
    std::string text;
    int sends;
    // A client that closes or loses the focus gets part of the line and then Escape, so the
    // game drops it; keys for a hung client wait at the server until it reads them again.
    SendOutcome outcome;
    std::function<bool(const std::string& received)> arrived;
    // Keys reach whichever window holds the focus when the server handles them, so a client
    // that vanishes between the check and the next key can pass that one character on: never
    // the rest of the line, nor its Return.
    std::size_t leakAllowed;
    bool closes;
  };
  const Fault faults[] = {
      {"closes after 20 characters", {"--close-after", "20"}, longerLine, 1, SendOutcome::Stopped,
       [&](const std::string& r) { return receivedPart(r, longerLine, 20, 20, ""); }, 1, true},
      {"hangs after 5 characters", {"--hang-after", "5"}, line, 2, SendOutcome::Sent,
       [&](const std::string& r) { return receivedPart(r, line, 5, 5, ""); }, 0, false},
      {"hangs at once, and the line needs keys bound anew", {"--hang-after", "0"}, missingFromTheMap, 2,
       SendOutcome::Sent, [&](const std::string& r) { return r.empty(); }, 0, false},
      {"loses the focus to a dialog after 10 characters", {"--lose-focus-after", "10"}, longerLine, 1,
       SendOutcome::Stopped,
       [&](const std::string& r) { return receivedPart(r, longerLine, 10, longerLine.size() - 1, "\x1b"); }, 0,
       false},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    // A client that closes or turns away must do so while the line is still being typed. On a
    // busy machine it may read its Nth key only once the whole line is in the server: the line
    // then rightly goes out whole, which proves nothing here, and the row runs again, with new
    // clients, for at most a minute.
    const auto giveUp = Clock::now() + 60s;
    std::unique_ptr<StandIn> other, client;
    std::vector<SendOutcome> outcomes;
    for (int attempt = 1;; ++attempt) {
      end(client, "Ultima Online");
      end(other, "Texteditor");
      dialogs.shown.clear();
      const std::string name = std::string(fault.name) + "." + std::to_string(attempt);
      other = start(name + ".other.log", {"--class", "Texteditor", "--title", "Notizen"});
      client = start(name + ".log", fault.options);
      outcomes.clear();
      for (int send = 0; send < fault.sends; ++send) {
        const auto begin = Clock::now();
        outcomes.push_back(SendToUO(fault.text, windows, dialogs).outcome);
        EXPECT_LT(Clock::now() - begin, kBound);
      }
      if (fault.outcome != SendOutcome::Stopped || outcomes.front() != SendOutcome::Sent) break;
      // A client that turned to its dialog got every key before, so the whole line with its
      // Return shows that it turned too late. One that closed leaves no such trace: the line
      // counts as through before it closed when the sender saw it through.
      if (!fault.closes) {
        const std::string whole = sentLine(fault.text);
        waitFor(
            [&] {
              const std::string r = client->received();  // ended with Return, or with Escape
              return r.size() > 2 && (r.back() == '\r' || r.back() == '\x1b');
            },
            10s);
        if (client->received() != whole) break;
      }
      std::printf("note: try %d: the client acted only after the whole line had gone out\n", attempt);
      if (Clock::now() >= giveUp) {
        FAIL() << "in " << attempt << " tries the client never acted before the whole line had gone out";
      }
    }
    for (const SendOutcome outcome : outcomes) EXPECT_EQ(outcome, fault.outcome);
    EXPECT_TRUE(waitFor([&] { return fault.arrived(client->received()); }, 10s))
        << testing::PrintToString(client->received());
    if (fault.closes) {
      EXPECT_TRUE(client->process().waitForExit(10s)) << "the client did not close";
    } else {
      EXPECT_TRUE(client->process().running());
    }
    const std::string leaked = receivedBeforeMark(*other);
    EXPECT_LE(leaked.size(), fault.leakAllowed) << testing::PrintToString(leaked);

    // The user ends the client: the notice says so; a new client gets the next line whole.
    end(client, "Ultima Online");
    EXPECT_EQ(SendToUO("danach", windows, dialogs), SendOutcome::NoClient);
    client = start(std::string(fault.name) + ".again.log");
    EXPECT_EQ(SendToUO("danach", windows, dialogs), SendOutcome::Sent);
    ASSERT_TRUE(client->waitForReceived(sentLine("danach").size(), 10s));
    EXPECT_EQ(client->received(), sentLine("danach"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Bitte zuerst einen entsprechenden Client starten."});
  }
}

TEST_P(ClientFaults, ASecondWindowOfTheClientsClassGetsWholeLinesOrNone) {
  const auto first = start("first.log");
  SendToUO("eins", windows, dialogs);
  ASSERT_TRUE(first->waitForReceived(sentLine("eins").size(), 10s));
  const auto second = start("second.log", {"--title", "Ultima Online (2)"});
  SendToUO("zwei", windows, dialogs);
  SendToUO("drei", windows, dialogs);
  const std::string all = sentLine("eins") + sentLine("zwei") + sentLine("drei");
  ASSERT_TRUE(waitFor([&] { return first->received().size() + second->received().size() >= all.size(); }, 20s));
  // Each window holds whole lines, in order: no line was split between the two.
  const std::vector<std::string> lines{sentLine("eins"), sentLine("zwei"), sentLine("drei")};
  std::string a = first->received(), b = second->received();
  for (const auto& sent : lines) {
    if (a.starts_with(sent)) a.erase(0, sent.size());
    else if (b.starts_with(sent)) b.erase(0, sent.size());
    else ADD_FAILURE() << "a line arrived split: " << first->received().size() << "/" << second->received().size();
  }
  EXPECT_EQ(a + b, "");
}

INSTANTIATE_TEST_SUITE_P(, ClientFaults, testing::Values(Session::Xvfb, Session::XvfbOpenbox),
                         [](const auto& info) {
                           return info.param == Session::Xvfb ? "NoWindowManager" : sessionName(info.param);
                         });

// A window manager that announces _NET_ACTIVE_WINDOW and refuses every request to bring a
// window to the front (after granting the first few, when told to), as one with focus-stealing
// prevention does: it leaves the focus where it is and, when asked to, marks the window as
// demanding attention instead.
class RefusingWindowManager {
 public:
  RefusingWindowManager(const std::string& displayName, bool marksAttention, int granted = 0)
      : display_(XOpenDisplay(displayName.c_str())), marksAttention_(marksAttention), granted_(granted) {
    const Window root = DefaultRootWindow(display_);
    Window check = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(display_, root, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(display_, check, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    Atom supported = activeWindow_;
    XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&supported), 1);
    // Requests to the root window reach whoever selects substructure events there.
    XSelectInput(display_, root, SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~RefusingWindowManager() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);  // takes the check window along: no window manager any more
  }
  int requests() const { return requests_; }

 private:
  void run() {
    while (!stop_) {
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, 20);
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != ClientMessage || event.xclient.message_type != activeWindow_) continue;
        if (++requests_ <= granted_) {
          XRaiseWindow(display_, event.xclient.window);
          XSetInputFocus(display_, event.xclient.window, RevertToParent, CurrentTime);
          XFlush(display_);
        } else if (marksAttention_) {
          Atom demandsAttention = XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
          XChangeProperty(display_, event.xclient.window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                          PropModeReplace, reinterpret_cast<unsigned char*>(&demandsAttention), 1);
          XFlush(display_);
        }
      }
    }
  }

  Display* display_;
  bool marksAttention_;
  int granted_;
  Atom activeWindow_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  std::atomic<bool> stop_ = false;
  std::atomic<int> requests_ = 0;
  std::thread thread_;
};

// How the refusing window manager answers a request to bring a window to the front.
enum class Refusal { IgnoresTheRequest, MarksAttention };

std::string refusalName(Refusal refusal) {
  return refusal == Refusal::MarksAttention ? "MarksAttention" : "IgnoresTheRequest";
}
void PrintTo(Refusal refusal, std::ostream* out) { *out << refusalName(refusal); }

// While the user works in another program, the window manager refuses to bring the client to
// the front. The send gives up after one wait at most, drops the line, and presses no key into
// the program in front. The next send asks again; only a window the window manager still marks
// as demanding attention after refusing it is not asked again, since a refusal would go unseen.
class RefusedActivation : public testing::TestWithParam<Refusal> {
 protected:
  static constexpr std::chrono::milliseconds kFocusTimeout{2000};
  VirtualXServer server{false};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str(), X11Timing{.focusTimeout = kFocusTimeout}};
  ScriptedDialogs dialogs;
};

TEST_P(RefusedActivation, TheSenderWaitsOnceAndTypesIntoNoOtherWindow) {
  const bool marksAttention = GetParam() == Refusal::MarksAttention;
  const StandIn other(server, temp.file("other.log"), {"--class", "Texteditor", "--title", "Notizen"});
  const StandIn client(server, temp.file("client.log"));
  const WindowHandle otherWindow = windows.findWindowByClass("Texteditor");
  windows.bringToFront(otherWindow);  // no window manager yet: the focus goes there directly
  const RefusingWindowManager windowManager(server.name(), marksAttention);

  for (int send = 1; send <= 3; ++send) {
    if (send == 3) {  // the user has seen the client's mark and answered it: it is gone
      XDeleteProperty(server.display(), static_cast<Window>(windows.findWindowByClass("Ultima Online")),
                      XInternAtom(server.display(), "_NET_WM_STATE", False));
      XSync(server.display(), False);
    }
    const auto begin = Clock::now();
    EXPECT_EQ(SendToUO("Hallo", windows, dialogs), SendOutcome::Dropped);
    const auto took = Clock::now() - begin;
    // Asked once per send: a window manager that said no does not say yes a moment later. A
    // window still marked is not asked again until its mark is gone.
    EXPECT_EQ(windowManager.requests(), marksAttention ? std::max(1, send - 1) : send)
        << "send " << send;
    // One wait for the refusal, not one at every step; none when the window manager tells.
    EXPECT_LT(took, marksAttention ? kFocusTimeout : 2 * kFocusTimeout)
        << "send " << send << ": " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  }
  windows.typeIntoWindow(otherWindow, "#");  // it still holds the focus
  ASSERT_TRUE(waitFor([&] { return other.received() == "#"; }, 10s)) << testing::PrintToString(other.received());
  EXPECT_EQ(client.received(), "");
}

// Passes every call on; once the text of a line is typed, the user clicks into another program.
class FocusTakenAfterTheText : public ForwardingWindowSystem {
 public:
  FocusTakenAfterTheText(WindowSystem& windows, Display* display, WindowHandle other)
      : ForwardingWindowSystem(windows), display_(display), other_(other) {}

  Typed typeIntoWindow(WindowHandle window, std::string_view text) override {
    const Typed typed = ForwardingWindowSystem::typeIntoWindow(window, text);
    if (text != "\x1b") {
      XSetInputFocus(display_, static_cast<Window>(other_), RevertToParent, CurrentTime);
      XSync(display_, False);
    }
    return typed;
  }

 private:
  Display* display_;
  WindowHandle other_;
};

// The window manager brings the client to the front for the line, then, another program having
// taken the focus once the text is typed, refuses to bring the client back for Return: the line
// stays in the client without Return, no key goes to the other program, and the send says the
// line was not sent.
TEST_P(RefusedActivation, AClientFrontedOnceThenRefusedGetsNoReturnAndTheSendSaysSo) {
  const StandIn other(server, temp.file("other.log"), {"--class", "Texteditor", "--title", "Notizen"});
  const StandIn client(server, temp.file("client.log"));
  const RefusingWindowManager windowManager(server.name(), GetParam() == Refusal::MarksAttention, 1);
  FocusTakenAfterTheText clicking(windows, server.display(), windows.findWindowByClass("Texteditor"));
  EXPECT_EQ(SendToUO("Hallo", clicking, dialogs), SendOutcome::ReturnNotTaken);
  EXPECT_EQ(windowManager.requests(), 2);
  EXPECT_TRUE(waitFor([&] { return client.received() == "\x1b\x1bHallo"; }, 10s))
      << testing::PrintToString(client.received());
  EXPECT_EQ(other.received(), "");
}

// The same through kalvox-send, with the client turning to a dialog of its own after the text.
// Whether it has done so before the sender asks for Return depends on when it reads its keys;
// either way the exit status must tell what the client got: 0 with Return, 3 without.
TEST_P(RefusedActivation, KalvoxSendsExitStatusSaysWhetherTheClientGotReturn) {
  const StandIn client(server, temp.file("client.log"), {"--lose-focus-after", "5"});
  const RefusingWindowManager windowManager(server.name(), GetParam() == Refusal::MarksAttention, 1);
  const std::string output = temp.file("send.out");
  ChildProcess send({KALVOX_SEND, "Hallo"}, server.environment(), output);
  const auto status = send.waitForExit(30s);
  ASSERT_TRUE(status == 0 || status == 3) << readBytes(output);
  const std::string expected = status == 0 ? sentLine("Hallo") : "\x1b\x1bHallo";
  EXPECT_TRUE(waitFor([&] { return client.received() == expected; }, 10s))
      << "exit status " << *status << ", received " << testing::PrintToString(client.received());
  if (status == 3) {
    EXPECT_NE(readBytes(output).find("Eingabetaste nicht angenommen"), std::string::npos) << readBytes(output);
  }
}

INSTANTIATE_TEST_SUITE_P(, RefusedActivation, testing::Values(Refusal::IgnoresTheRequest, Refusal::MarksAttention),
                         [](const auto& info) { return refusalName(info.param); });

}  // namespace
}  // namespace kalvox::test
