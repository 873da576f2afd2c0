#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "ChatAfterEnter.h"
#include "TempDir.h"
#include "Win1252.h"

namespace kalvox {
namespace {

namespace stdfs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPlayers = "aus Spielfenster.txt";
constexpr const char* kDefault = "Voreinstellung des Clients";

// A client's folder and its files in a fresh temporary folder; paths are written with "/" and
// use the platform's separator on disk.
class ClientFolder {
 public:
  std::string path(std::string_view relative) const {
    std::string native(relative);
    std::ranges::replace(native, '/', static_cast<char>(stdfs::path::preferred_separator));
    return dir_.path() + native;
  }
  void write(std::string_view relative, std::string_view content) const {
    stdfs::create_directories(stdfs::path(path(relative)).parent_path());
    test::writeBytes(path(relative), content);
  }
  void makeFolder(std::string_view relative) const { stdfs::create_directories(path(relative)); }
  void write(const Files& files) const {
    for (const auto& [relative, content] : files) {
      if (relative.ends_with('/')) makeFolder(relative);
      else write(relative, content);
    }
  }
  // The texts below name paths in braces, relative to the temporary folder, and paths relative
  // to some other folder in brackets.
  std::string expand(std::string_view text) const {
    std::string out;
    while (true) {
      const auto open = text.find_first_of("{[");
      if (open == std::string_view::npos) return out + std::string(text);
      const auto close = text.find_first_of("}]", open);
      std::string inner = path(text.substr(open + 1, close - open - 1));
      if (text[open] == '[') inner.erase(0, dir_.path().size());
      out += std::string(text.substr(0, open)) + pathInText(inner);
      text.remove_prefix(close + 1);
    }
  }
  TopLevelWindow window(std::string title, std::string program = "uo/ClassicUO.exe") const {
    TopLevelWindow window{7, "SDL_app", "", std::move(title), "", ""};
    window.program = program.substr(program.find_last_of('/') + 1);
    window.programPath = path(program);
    return window;
  }

 private:
  test::TempDir dir_;
};

void expectSetting(const ChatAfterEnterSetting& setting, bool on, const std::string& source, const std::string& problem) {
  EXPECT_EQ(setting.on, on);
  EXPECT_EQ(setting.source, source);
  EXPECT_EQ(setting.problem, problem);
}

const std::string kHeld = "uo/Data/Profiles/acc/srv/Held/profile.json";

struct ProfileCase {
  const char* what;
  Files files;
  std::string title = "Held - ClassicUO - 1.1.0.20";
  ClientKind kind = ClientKind::ClassicUO;
  std::optional<bool> player{};
  bool on = false;
  std::string source{};   // paths in braces
  std::string problem{};  // paths in braces
};

const std::string kTwoHelds = R"([{"AccountName": "acc1", "ServerName": "srv", "LastCharacterName": "Mira"},
                                   {"AccountName": "acc2", "ServerName": "srv", "LastCharacterName": "Held"}])";

const ProfileCase kProfileCases[] = {
    {.what = "on", .files = {{kHeld, R"({"activate_chat_after_enter": true})"}}, .on = true,
     .source = "aus {" + kHeld + "}"},
    {.what = "off", .files = {{kHeld, R"({"activate_chat_after_enter": false})"}}, .player = true,
     .source = "aus {" + kHeld + "}"},
    {.what = "absent key means off, whatever the player says", .files = {{kHeld, R"({"enable_sound": true})"}},
     .player = true, .source = "aus {" + kHeld + "}"},
    {.what = "TazUO's title",
     .files = {{"uo/Data/Profiles/acc/srv/Mira/profile.json", R"({"activate_chat_after_enter": true})"}},
     .title = "Mira - [TazUO 3.2.0]", .kind = ClientKind::TazUO, .on = true,
     .source = "aus {uo/Data/Profiles/acc/srv/Mira/profile.json}"},
    {.what = "a character of another account is not this one",
     .files = {{"uo/Data/Profiles/acc1/srv/Mira/profile.json", R"({"activate_chat_after_enter": false})"},
               {"uo/Data/Profiles/acc2/srv/Held/profile.json", R"({"activate_chat_after_enter": true})"}},
     .on = true, .source = "aus {uo/Data/Profiles/acc2/srv/Held/profile.json}"},
    {.what = "the same character under two accounts: lastcharacter.json chooses acc2",
     .files = {{"uo/Data/Profiles/acc1/srv/Held/profile.json", R"({"activate_chat_after_enter": false})"},
               {"uo/Data/Profiles/acc2/srv/Held/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/lastcharacter.json", kTwoHelds}},
     .on = true, .source = "aus {uo/Data/Profiles/acc2/srv/Held/profile.json}"},
    {.what = "the same character under two accounts: lastcharacter.json chooses acc1",
     .files = {{"uo/Data/Profiles/acc1/srv/Held/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/acc2/srv/Held/profile.json", R"({"activate_chat_after_enter": false})"},
               {"uo/Data/Profiles/lastcharacter.json",
                R"([{"AccountName": "acc1", "ServerName": "srv", "LastCharacterName": "Held"}])"}},
     .on = true, .source = "aus {uo/Data/Profiles/acc1/srv/Held/profile.json}"},
    {.what = "the same character under two accounts, without lastcharacter.json",
     .files = {{"uo/Data/Profiles/acc1/srv/Held/profile.json", "{}"},
               {"uo/Data/Profiles/acc2/srv/Held/profile.json", "{}"}},
     .player = true, .on = true, .source = kPlayers,
     .problem = "Die Figur \x84Held\x93 hat mehrere Profile ([acc1/srv], [acc2/srv]), lastcharacter.json fehlt."},
    {.what = "the same character under two accounts, lastcharacter.json naming another",
     .files = {{"uo/Data/Profiles/acc1/srv/Held/profile.json", "{}"},
               {"uo/Data/Profiles/acc2/srv/Held/profile.json", "{}"},
               {"uo/Data/Profiles/lastcharacter.json",
                R"([{"AccountName": "acc1", "ServerName": "srv", "LastCharacterName": "Mira"}])"}},
     .source = kDefault,
     .problem = "Die Figur \x84Held\x93 hat mehrere Profile ([acc1/srv], [acc2/srv]), lastcharacter.json "
                "w\xE4hlt keines davon."},
    {.what = "broken JSON, with the player's setting",
     .files = {{kHeld, "{\n  \"activate_chat_after_enter\": true,\n}"}}, .player = true, .on = true,
     .source = kPlayers, .problem = "{" + kHeld + "} ist kein g\xFCltiges JSON (Zeile 3)."},
    {.what = "broken JSON, without the player's setting", .files = {{kHeld, "{\"activate_chat_after_enter\": tru"}},
     .source = kDefault, .problem = "{" + kHeld + "} ist kein g\xFCltiges JSON (Zeile 1)."},
    {.what = "a text where true or false belongs", .files = {{kHeld, R"({"activate_chat_after_enter": "yes"})"}},
     .player = false, .source = kPlayers,
     .problem = "In {" + kHeld + "} ist \x84" "activate_chat_after_enter\x93 weder true noch false."},
    {.what = "a profile that is no object", .files = {{kHeld, "[true]"}}, .source = kDefault,
     .problem = "{" + kHeld + "} enth\xE4lt kein JSON-Objekt."},
    {.what = "the character's folder without its profile: the client's defaults",
     .files = {{"uo/Data/Profiles/acc/srv/Held/", ""}}, .player = true, .source = kDefault},
    {.what = "the character's folder without its profile: default.json",
     .files = {{"uo/Data/Profiles/acc/srv/Held/", ""},
               {"uo/Data/Profiles/default.json", R"({"activate_chat_after_enter": true})"}},
     .player = false, .on = true, .source = "aus {uo/Data/Profiles/default.json}"},
    {.what = "TazUO's title-bar stats after the name",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"}},
     .title = "Held - HP 85/100, MP 42/50, SP 95/100 - [TazUO 3.2.0]", .kind = ClientKind::TazUO, .on = true,
     .source = "aus {" + kHeld + "}"},
    {.what = "TazUO's stats in percent, the name later in the title",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"}},
     .title = "Shard X - Held - HP 85%, MP 40%, SP 95% - [TazUO 3.2.0]", .kind = ClientKind::TazUO, .on = true,
     .source = "aus {" + kHeld + "}"},
    {.what = "a title naming no character: the one lastcharacter.json names",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/lastcharacter.json",
                R"([{"AccountName": "acc", "ServerName": "srv", "LastCharacterName": "Held"}])"}},
     .title = "Mein Shard - ClassicUO - 1.1.0.20", .on = true, .source = "aus {" + kHeld + "}"},
    {.what = "a title naming no character, lastcharacter.json naming two",
     .files = {{kHeld, "{}"}, {"uo/Data/Profiles/acc1/srv/Mira/profile.json", "{}"},
               {"uo/Data/Profiles/lastcharacter.json", kTwoHelds.substr(0, kTwoHelds.find("acc2")) +
                    R"(acc", "ServerName": "srv", "LastCharacterName": "Held"}])"}},
     .title = "ClassicUO - 1.1.0.20", .player = true, .on = true, .source = kPlayers,
     .problem = "Der Fenstertitel \x84" "ClassicUO - 1.1.0.20\x93 nennt keine Figur."},
    {.what = "a title naming \"..\" reads no profile outside the character folders",
     .files = {{"uo/Data/Profiles/acc/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/acc/srv/Held/", ""}},
     .title = ".. - ClassicUO - 1.1.0.20", .source = kDefault,
     .problem = "Der Fenstertitel \x84.. - ClassicUO - 1.1.0.20\x93 nennt keine Figur."},
    {.what = "lastcharacter.json naming \"..\" leads nowhere",
     .files = {{"uo/Data/Profiles/acc/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/lastcharacter.json",
                R"([{"AccountName": "acc", "ServerName": "..", "LastCharacterName": "."}])"}},
     .title = "ClassicUO - 1.1.0.20", .source = kDefault,
     .problem = "Der Fenstertitel \x84" "ClassicUO - 1.1.0.20\x93 nennt keine Figur."},
    {.what = "moved profiles, two of the same name: lastcharacter.json stays in Data/Profiles",
     .files = {{"uo/Moved/acc1/srv/Held/profile.json", R"({"activate_chat_after_enter": false})"},
               {"uo/Moved/acc2/srv/Held/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/Data/Profiles/lastcharacter.json", kTwoHelds},
               {"uo/settings.json", R"({"profilespath": "Moved"})"}},
     .on = true, .source = "aus {uo/Moved/acc2/srv/Held/profile.json}"},
    {.what = "a profilespath of blanks is none",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"}, {"uo/settings.json", R"({"profilespath": "  "})"}},
     .on = true, .source = "aus {" + kHeld + "}"},
    {.what = "a Windows program finds its files whatever their case",
     .files = {{"uo/data/PROFILES/Acc/srv/Held/Profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/data/PROFILES/LastCharacter.json",
                R"([{"AccountName": "acc", "ServerName": "SRV", "LastCharacterName": "held"}])"}},
     // Windows itself finds them by the names Kalvox asks for; elsewhere Kalvox finds the disk's.
     .on = true,
#ifdef _WIN32
     .source = "aus {uo/Data/Profiles/acc/SRV/Held/profile.json}"},
#else
     .source = "aus {uo/data/PROFILES/Acc/srv/Held/Profile.json}"},
#endif
    {.what = "no folder for the character",
     .files = {{"uo/Data/Profiles/acc/srv/Mira/profile.json", R"({"activate_chat_after_enter": true})"}},
     .source = kDefault, .problem = "Im Ordner {uo/Data/Profiles} gibt es kein Profil der Figur \x84Held\x93."},
    {.what = "the login screen names no character", .files = {{kHeld, R"({"activate_chat_after_enter": false})"}},
     .title = "ClassicUO - 1.1.0.20", .player = true, .on = true, .source = kPlayers,
     .problem = "Der Fenstertitel \x84" "ClassicUO - 1.1.0.20\x93 nennt keine Figur."},
    {.what = "a broken settings.json",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"}, {"uo/settings.json", "{\"profilespath\": }"}},
     .source = kDefault, .problem = "{uo/settings.json} ist kein g\xFCltiges JSON (Zeile 1)."},
    {.what = "an empty profilespath",
     .files = {{kHeld, R"({"activate_chat_after_enter": true})"},
               {"uo/settings.json", R"({"ip": "127.0.0.1", "profilespath": ""})"}},
     .on = true, .source = "aus {" + kHeld + "}"},
    {.what = "profilespath relative to the client's folder",
     .files = {{kHeld, R"({"activate_chat_after_enter": false})"},
               {"uo/Moved/Profiles/acc/srv/Held/profile.json", R"({"activate_chat_after_enter": true})"},
               {"uo/settings.json", R"({"profilespath": "Moved/Profiles"})"}},
     .on = true, .source = "aus {uo/Moved/Profiles/acc/srv/Held/profile.json}"},
};

TEST(ChatAfterEnter, ClassicUoAndTazUoReadTheProfileOfTheCharacterInTheTitle) {
  for (const ProfileCase& c : kProfileCases) {
    SCOPED_TRACE(c.what);
    ClientFolder folder;
    folder.write(c.files);
    ClientChatSettings settings;
    expectSetting(settings.chatAfterEnter(c.kind, folder.window(c.title), c.player), c.on, folder.expand(c.source),
                  folder.expand(c.problem));
  }
}

TEST(ChatAfterEnter, AnAbsoluteProfilesPathIsTakenAsItIs) {
  ClientFolder folder;
  folder.write("elsewhere/acc/srv/Held/profile.json", R"({"activate_chat_after_enter": true})");
  std::string escaped;  // Windows paths carry backslashes, which JSON escapes
  for (const char c : folder.path("elsewhere")) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  folder.write("uo/settings.json", "{\"profilespath\": \"" + escaped + "\"}");
  ClientChatSettings settings;
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, folder.window("Held - ClassicUO - 1.1.0.20"), false), true,
                folder.expand("aus {elsewhere/acc/srv/Held/profile.json}"), "");
}

TEST(ChatAfterEnter, WithoutTheProgramsPathNoFileCanBeRead) {
  ClientFolder folder;
  folder.write(kHeld, R"({"activate_chat_after_enter": false})");
  TopLevelWindow window = folder.window("Held - ClassicUO - 1.1.0.20");
  window.programPath.clear();
  ClientChatSettings settings;
  for (const ClientKind kind : {ClientKind::ClassicUO, ClientKind::Orion}) {
    expectSetting(settings.chatAfterEnter(kind, window, true), true, kPlayers, "Der Ordner des Clients ist nicht bekannt.");
  }
}

#ifndef _WIN32
// A pipe would keep the reader waiting for a writer, a device would never end; neither is read.
TEST(ChatAfterEnter, OnlyRegularFilesOfASaneSizeAreRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string problem;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       " ist keine gew\xF6hnliche Datei."},
      {"a link to a device", [](const std::string& path) { stdfs::create_symlink("/dev/zero", path); },
       " ist keine gew\xF6hnliche Datei."},
      {"a file longer than any settings", [](const std::string& path) {
         test::writeBytes(path, "{\"activate_chat_after_enter\": true" + std::string(5 << 20, ' ') + "}");
       }, " ist f\xFCr eine Einstellungsdatei zu gro\xDF."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClientFolder folder;
    folder.makeFolder("uo/Data/Profiles/acc/srv/Held");
    c.make(folder.path(kHeld));
    ClientChatSettings settings;
    expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, folder.window("Held - ClassicUO - 1.1.0.20"), true),
                  true, kPlayers, pathInText(folder.path(kHeld)) + c.problem);
  }
}
#endif

struct OrionCase {
  const char* what;
  Files files;
  std::optional<bool> player;
  bool on;
  std::string source;
  std::string problem;
};

const OrionCase kOrionCases[] = {
    {"yes", {{"orion/orion_options.cfg", "Sound=yes\r\nConsoleNeedEnter=yes\r\nMusic=no\r\n"}}, {}, true,
     "aus {orion/orion_options.cfg}", ""},
    {"no", {{"orion/orion_options.cfg", "ConsoleNeedEnter = no\n"}}, true, false, "aus {orion/orion_options.cfg}", ""},
    {"not set", {{"orion/orion_options.cfg", "Sound=yes\n"}}, true, false, "aus {orion/orion_options.cfg}", ""},
    {"in the OrionData folder", {{"orion/OrionData/orion_options.cfg", "ConsoleNeedEnter=yes\n"}}, {}, true,
     "aus {orion/OrionData/orion_options.cfg}", ""},
    {"missing", {{"orion/OrionUO.exe", ""}}, true, true, kPlayers, "orion_options.cfg fehlt im Ordner {orion}."},
    {"neither yes nor no", {{"orion/orion_options.cfg", "ConsoleNeedEnter=vielleicht\n"}}, {}, false, kDefault,
     "In {orion/orion_options.cfg} steht \x84" "ConsoleNeedEnter=vielleicht\x93, erwartet ist yes oder no."},
};

TEST(ChatAfterEnter, OrionReadsConsoleNeedEnterFromItsOptions) {
  for (const OrionCase& c : kOrionCases) {
    SCOPED_TRACE(c.what);
    ClientFolder folder;
    folder.write(c.files);
    ClientChatSettings settings;
    expectSetting(settings.chatAfterEnter(ClientKind::Orion, folder.window("Ultima Online", "orion/OrionUO.exe"), c.player),
                  c.on, folder.expand(c.source), folder.expand(c.problem));
  }
}

// The classic client and the Enhanced Client cannot open their chat by Return alone, so they
// are never sent one; a client the player named is what the player says.
TEST(ChatAfterEnter, ClientsWithoutSuchAnOptionAndThePlayersOwn) {
  ClientFolder folder;
  ClientChatSettings settings;
  const TopLevelWindow window = folder.window("Ultima Online - Held", "uo/client.exe");
  for (const ClientKind kind : {ClientKind::Classic, ClientKind::Enhanced}) {
    expectSetting(settings.chatAfterEnter(kind, window, true), false, kDefault, "");
  }
  expectSetting(settings.chatAfterEnter(ClientKind::Own, window, true), true, kPlayers, "");
  expectSetting(settings.chatAfterEnter(ClientKind::Own, window, false), false, kPlayers, "");
  expectSetting(settings.chatAfterEnter(ClientKind::Own, window, std::nullopt), false, kDefault, "");
  EXPECT_EQ(settings.filesRead(), 0u);
}

TEST(ChatAfterEnter, FilesAreParsedAgainOnlyWhenTheyChange) {
  ClientFolder folder;
  folder.write(kHeld, R"({"activate_chat_after_enter": true})");
  folder.write("uo/settings.json", R"({"profilespath": ""})");
  folder.write("uo/Data/Profiles/lastcharacter.json",
               R"([{"AccountName": "acc", "ServerName": "srv", "LastCharacterName": "Held"}])");
  const TopLevelWindow window = folder.window("Held - ClassicUO - 1.1.0.20");
  const std::string source = folder.expand("aus {" + kHeld + "}");
  ClientChatSettings settings;
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, window, false), true, source, "");
  EXPECT_EQ(settings.filesRead(), 3u);
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, window, false), true, source, "");
  EXPECT_EQ(settings.filesRead(), 3u) << "nothing changed";

  // The same size and a later time, as when the client saves the other value.
  folder.write(kHeld, R"({"activate_chat_after_enter":false})");
  stdfs::last_write_time(folder.path(kHeld), stdfs::last_write_time(folder.path(kHeld)) + std::chrono::seconds(2));
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, window, true), false, source, "");
  EXPECT_EQ(settings.filesRead(), 4u) << "only the profile";

  stdfs::remove(folder.path(kHeld));
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, window, true), false, kDefault, "");
  folder.write(kHeld, R"({"activate_chat_after_enter":false})");
  expectSetting(settings.chatAfterEnter(ClientKind::ClassicUO, window, true), false, source, "");
  EXPECT_EQ(settings.filesRead(), 5u) << "a file that came back is read again";
}

}  // namespace
}  // namespace kalvox
