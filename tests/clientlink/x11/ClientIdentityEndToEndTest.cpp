// Each client players use today, as a stand-in carrying its identity (program name, WM_CLASS,
// title), among windows that only look like one: the line goes to the client, from the send in
// the program and from kalvox-send, the watch keeps the main window for the client, and the
// look-alikes never get a key, with a client running and without.

#include <gtest/gtest.h>

#include <filesystem>

#include "ClientRulesFile.h"
#include "ForegroundWatch.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "Win1252.h"
#include "X11WindowSystem.h"

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

struct Identity {
  const char* name;
  Toolkit toolkit;
  const char* program;  // the stand-in copied under this name; "" for the stand-in's own
  std::vector<std::string> options;
  const char* windowClass;
  const char* rule;  // how kalvox-send --which names it (UTF-8); "" for a look-alike
  bool keepsMainWindow;
  bool sdl = false;  // an SDL client, which gets the Escape key without the Escape character
};

// What the client receives for one line sent.
std::string sentTo(const Identity& client, const std::string& text) {
  return client.sdl ? "\x1b" + text + "\r" : sentLine(text);
}

const Identity kClients[] = {
    {"classic client", Toolkit::Xlib, "", {"--class", "Ultima Online", "--title", "Ultima Online - Held"},
     "Ultima Online", "Fensterklasse „Ultima Online“", true},
    {"Orion", Toolkit::Xlib, "OrionUO", {"--class", "Orion UO Client", "--title", "Ultima Online - Held"},
     "Orion UO Client", "Fensterklasse „Orion UO Client“", true},
    {"ClassicUO on Linux", Toolkit::Sdl2, "ClassicUO.bin.x86_64", {"--program-class", "--title", "ClassicUO - 1.1.0.20"},
     "ClassicUO.bin.x86_64", "Programm „ClassicUO.bin.x86_64“ und Titel mit „ClassicUO“", true, true},
    {"ClassicUO with a class of its own", Toolkit::Sdl2, "ClassicUO.bin.x86_64",
     {"--class", "meinshard", "--title", "[Razor] Held - ClassicUO - 1.1.0.20"}, "meinshard",
     "Programm „ClassicUO.bin.x86_64“ und Titel mit „ClassicUO“", true, true},
    {"TazUO on Linux", Toolkit::Xlib, "TazUO", {"--class", "TazUO", "--title", "[TazUO - 3.2.0]"}, "TazUO",
     "Programm „TazUO“ und Titel mit „TazUO“", true, true},
    {"ClassicUO under Wine", Toolkit::Xlib, "", {"--class", "classicuo.exe", "--title", "Held - ClassicUO - 1.1.0.20"},
     "classicuo.exe", "Fensterklasse „ClassicUO.exe“ und Titel mit „ClassicUO“", true, true},
    {"classic client under Wine", Toolkit::Xlib, "", {"--class", "client.exe", "--title", "Ultima Online - Held"},
     "client.exe", "Fensterklasse „client.exe“ und Titel mit „Ultima Online“", true},
    {"the player's own client", Toolkit::Xlib, "MeinShard", {"--class", "MeinShardFenster", "--title", "Mein Shard"},
     "MeinShardFenster", "Spielfenster.txt, Zeile 1: Programm „MeinShard“", true},
};

const Identity kLookAlikes[] = {
    {"browser tab", Toolkit::Xlib, "firefox", {"--class", "firefox", "--title", "ClassicUO - Download"}, "firefox", "",
     false},
    {"editor", Toolkit::Xlib, "code", {"--class", "Code", "--title", "settings.json - ClassicUO - Visual Studio Code"},
     "Code", "", false},
    // Its title holds the watch list's first fragment, so it keeps the main window all the same.
    {"folder", Toolkit::Xlib, "nautilus", {"--class", "org.gnome.Nautilus", "--title", "Ultima Online"},
     "org.gnome.Nautilus", "", true},
    {"another SDL game", Toolkit::Xlib, "doom", {"--class", "SDL_app", "--title", "DOOM"}, "SDL_app", "", false},
};

// The player's rules: one good line, and one the programs name and pass over.
constexpr const char* kRuleFile = "Programm: MeinShard\nTitel: Mein Shard\n";

class ClientIdentityEndToEnd : public testing::TestWithParam<Session> {
 protected:
  ClientIdentityEndToEnd() {
    std::filesystem::create_directories(dataDir());
    writeBytes(dataDir() + "Spielfenster.txt", kRuleFile);
  }
  std::string dataDir() const { return temp.path() + "Kalvox/"; }

  std::unique_ptr<StandIn> start(const Identity& identity) {
    const std::string program = *identity.program ? standInCopy(identity.toolkit, temp.path(), identity.program) : "";
    return std::make_unique<StandIn>(server, temp.file(std::string(identity.name) + ".log"), identity.options,
                                     identity.toolkit, program);
  }

  struct Run {
    int status;
    std::string output;  // standard output and error
  };
  Run kalvoxSend(const std::string& argument, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> env = server.environment();
    env.push_back("XDG_DATA_HOME=" + temp.path());
    env.insert(env.end(), {"WAYLAND_DISPLAY=", "XDG_SESSION_TYPE=x11"});
    env.insert(env.end(), environment.begin(), environment.end());
    const std::string output = temp.file("send" + std::to_string(++runs) + ".out");
    ChildProcess send({KALVOX_SEND, argument}, env, output);
    const auto status = send.waitForExit(30s);
    return {status.value_or(-1), readBytes(output)};
  }

  // Whether the watch keeps the main window on screen while the window of that class is in front.
  bool watchKeeps(const char* windowClass, const ClientMatcher& matcher) {
    const WindowHandle window = windows.findWindowByClass(windowClass);
    windows.bringToFront(window);
    EXPECT_TRUE(waitFor([&] { return windows.foregroundWindow().handle == window; }, 10s)) << windowClass;
    return keepsMainWindowOnScreen(windows.foregroundWindow(), matcher);
  }

  VirtualXServer server{GetParam()};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  ScriptedDialogs dialogs;
  int runs = 0;
};

TEST_P(ClientIdentityEndToEnd, EachClientGetsTheLineAndKeepsTheWindowWhileNoLookAlikeGetsAKey) {
  ClientRulesFile rules(dataDir());
  ASSERT_TRUE(rules.refresh());
  ASSERT_EQ(rules.problems().size(), 1u);
  std::vector<std::unique_ptr<StandIn>> lookAlikes;
  for (const Identity& lookAlike : kLookAlikes) lookAlikes.push_back(start(lookAlike));

  // Without a client: nothing typed, and kalvox-send says so; in a Wayland session with the hint.
  EXPECT_EQ(SendToUO("Hallo", windows, dialogs, rules.matcher()), SendOutcome::NoClient);
  Run run = kalvoxSend("Hallo");
  EXPECT_EQ(run.status, 1) << run.output;
  run = kalvoxSend("--which");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("kein Spielfenster gefunden\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("SDL_VIDEO_DRIVER=x11"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Spielfenster.txt, Zeile 2"), std::string::npos) << "the bad line named: " << run.output;
  run = kalvoxSend("--which", {"WAYLAND_DISPLAY=wayland-0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("SDL_VIDEO_DRIVER=x11 starten (SDL2: SDL_VIDEODRIVER=x11)"), std::string::npos)
      << run.output;

  for (const Identity& lookAlike : kLookAlikes) {
    SCOPED_TRACE(lookAlike.name);
    EXPECT_EQ(watchKeeps(lookAlike.windowClass, rules.matcher()), lookAlike.keepsMainWindow);
  }
  for (const Identity& client : kClients) {
    SCOPED_TRACE(client.name);
    const auto standIn = start(client);
    run = kalvoxSend("--which");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("erkannt an: " + std::string(client.rule) + "\n"), std::string::npos) << run.output;
    const auto found = findClient(windows, rules.matcher());
    ASSERT_TRUE(found);
    const std::string program = *client.program ? temp.path() + client.program : KALVOX_STANDIN_X11;
    EXPECT_EQ(found->window.programPath, std::filesystem::canonical(program).string());
    EXPECT_EQ(SendToUO("aus Kalvox", windows, dialogs, rules.matcher()), SendOutcome::Sent);
    run = kalvoxSend(win1252ToUtf8(cp1252("! Grüße")));
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string expected = sentTo(client, "aus Kalvox") + sentTo(client, cp1252("! Grüße"));
    standIn->waitForReceived(expected.size(), 20s);
    EXPECT_EQ(standIn->received(), expected);
    EXPECT_EQ(watchKeeps(client.windowClass, rules.matcher()), client.keepsMainWindow);
  }
  EXPECT_TRUE(dialogs.texts().size() == 1) << "only the notice without a client";
  for (std::size_t i = 0; i < lookAlikes.size(); ++i) {
    EXPECT_EQ(lookAlikes[i]->received(), "") << kLookAlikes[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(, ClientIdentityEndToEnd, testing::Values(Session::Xvfb, Session::XvfbOpenbox),
                         [](const auto& info) {
                           return info.param == Session::Xvfb ? std::string("NoWindowManager") : sessionName(info.param);
                         });

}  // namespace
}  // namespace kalvox::test
