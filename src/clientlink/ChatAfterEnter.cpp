#include "ChatAfterEnter.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "Text.h"
#include "Win1252.h"

namespace kalvox {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kClientDefault = "Voreinstellung des Clients";
constexpr std::string_view kFromPlayer = "aus Spielfenster.txt";
constexpr std::string_view kProfileFile = "profile.json";
constexpr std::string_view kDefaultProfileFile = "default.json";
constexpr std::string_view kLastCharacterFile = "lastcharacter.json";
constexpr std::string_view kClassicUoSettingsFile = "settings.json";
constexpr std::string_view kOrionOptionsFile = "orion_options.cfg";

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr std::string_view kSeparators = "\\/";
#else
constexpr char kSeparator = '/';
constexpr std::string_view kSeparators = "/";
#endif

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty for a path without a folder.
std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of(kSeparators);
  if (cut == std::string::npos) return {};
  return path.substr(0, cut == 0 ? 1 : cut);
}

std::string joined(std::string folder, std::string_view name) {
  if (!folder.empty() && kSeparators.find(folder.back()) == std::string_view::npos) folder += kSeparator;
  return folder + std::string(name);
}

bool isAbsolute(std::string_view path) {
#ifdef _WIN32
  return path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':');
#else
  return path.starts_with('/');
#endif
}

// JSON texts are UTF-8 and window titles Windows-1252; file names are UTF-8 on Linux and bytes
// of the ANSI code page on Windows, taken as Windows-1252 here, which that mostly is.
std::string fileNameFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  if (auto bytes = utf8ToWin1252(utf8)) return *bytes;
#endif
  return std::string(utf8);
}

std::string fileNameFromWin1252(std::string_view text) {
#ifdef _WIN32
  return std::string(text);
#else
  return win1252ToUtf8(text);
#endif
}

// A name that can be one folder: a title or a file naming ".." or "a/b" would lead elsewhere.
bool isFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         std::ranges::none_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The names the title may give the character by, likeliest first. ClassicUO titles its window
// "<title> - ClassicUO - <version>" and TazUO "<title> - [TazUO <version>]"
// (GameController.SetWindowTitle), where <title> is the character's name, or what a plugin set
// (Plugin.SetWindowTitle), or with TazUO's title-bar stats "<name> - HP 85/100, ..."
// (TitleBarStatsManager.UpdateTitleBar). So each " - " part before the client's mark may be the
// name; the login screen's title ("ClassicUO - 1.1.0.20") has none.
std::vector<std::string> characterCandidates(std::string_view title) {
  std::vector<std::string> names;
  for (const std::string_view marker : {" - ClassicUO", " - [TazUO"}) {
    const auto at = title.find(marker);
    if (at == std::string_view::npos) continue;
    std::string_view rest = title.substr(0, at);
    while (!rest.empty()) {
      const auto cut = std::min(rest.find(" - "), rest.size());
      const std::string_view name = trimmed(rest.substr(0, cut));
      if (isFolderName(name)) names.emplace_back(name);
      rest.remove_prefix(std::min(cut + 3, rest.size()));
    }
  }
  return names;
}

// --- Reading the files -----------------------------------------------------------------------

// What a settings file says of "chat after Enter"; absent means off.
struct ChatOption {
  bool on = false;
  bool additionalButtons = true;
  std::string problem;
};

struct ClassicUoSettings {
  std::string profilesPath;  // UTF-8; empty when not moved
  std::string problem;
};

struct LastCharacter {
  std::string account, server, character;  // UTF-8
};

struct LastCharacters {
  std::vector<LastCharacter> entries;
  std::string problem;
};

std::size_t lineAt(std::string_view content, std::size_t byte) {
  const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, content.size());
  return 1 + static_cast<std::size_t>(std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The file's JSON, or nothing and the problem said. A broken file is the player's to mend, so
// the problem names the file and the line.
std::optional<Json> parsedJson(const std::string& path, std::string_view content, std::string& problem) {
  try {
    return Json::parse(content.begin(), content.end(), nullptr, true, true);
  } catch (const Json::parse_error& error) {
    problem = pathInText(path) + cp1252(" ist kein gültiges JSON (Zeile ") +
              std::to_string(lineAt(content, error.byte)) + ").";
  } catch (const Json::exception&) {
    problem = pathInText(path) + cp1252(" ist kein gültiges JSON.");
  }
  return std::nullopt;
}

ChatOption readProfile(const std::string& path, std::string_view content) {
  ChatOption option;
  const std::optional<Json> json = parsedJson(path, content, option.problem);
  if (!json) return option;
  if (!json->is_object()) {
    option.problem = pathInText(path) + cp1252(" enthält kein JSON-Objekt.");
    return option;
  }
  // Profile: ActivateChatAfterEnter is off and ActivateChatAdditionalButtons on unless the file
  // says otherwise.
  for (const auto& [key, setting] : {std::pair{"activate_chat_after_enter", &option.on},
                                     std::pair{"activate_chat_additional_buttons", &option.additionalButtons}}) {
    const auto value = json->find(key);
    if (value == json->end()) continue;
    if (!value->is_boolean()) {
      option.problem = "In " + pathInText(path) + " ist " + kalvox::quoted(key) + " weder true noch false.";
      return option;
    }
    *setting = value->get<bool>();
  }
  return option;
}

ClassicUoSettings readClassicUoSettings(const std::string& path, std::string_view content) {
  ClassicUoSettings settings;
  const std::optional<Json> json = parsedJson(path, content, settings.problem);
  if (!json) return settings;
  if (!json->is_object()) {
    settings.problem = pathInText(path) + cp1252(" enthält kein JSON-Objekt.");
    return settings;
  }
  const auto value = json->find("profilespath");
  if (value == json->end() || value->is_null()) return settings;
  if (!value->is_string()) {
    settings.problem = "In " + pathInText(path) + " ist " + kalvox::quoted("profilespath") + " kein Pfad.";
    return settings;
  }
  // ProfileManager.RootPath: a path of blanks is no path.
  std::string moved = value->get<std::string>();
  if (moved.find_first_not_of(" \t\r\n\v\f") != std::string::npos) settings.profilesPath = std::move(moved);
  return settings;
}

// An entry lacking one of its three texts names no character and is passed over.
LastCharacters readLastCharacters(const std::string& path, std::string_view content) {
  LastCharacters last;
  const std::optional<Json> json = parsedJson(path, content, last.problem);
  if (!json) return last;
  if (!json->is_array()) {
    last.problem = pathInText(path) + cp1252(" enthält keine JSON-Liste.");
    return last;
  }
  for (const Json& item : *json) {
    if (!item.is_object()) continue;
    const auto text = [&item](const char* key) -> std::optional<std::string> {
      const auto value = item.find(key);
      if (value == item.end() || !value->is_string()) return std::nullopt;
      return value->get<std::string>();
    };
    auto account = text("AccountName");
    auto server = text("ServerName");
    auto character = text("LastCharacterName");
    if (account && server && character && isFolderName(*account) && isFolderName(*server) && isFolderName(*character))
      last.entries.push_back({std::move(*account), std::move(*server), std::move(*character)});
  }
  return last;
}

// key=value lines; the last ConsoleNeedEnter counts.
ChatOption readOrionOptions(const std::string& path, std::string_view content) {
  ChatOption option;
  std::size_t start = 0;
  while (start < content.size()) {
    const auto end = std::min(content.find('\n', start), content.size());
    const std::string_view line = content.substr(start, end - start);
    start = end + 1;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || !equalIgnoringAsciiCase(trimmed(line.substr(0, equals)), "ConsoleNeedEnter")) {
      continue;
    }
    const std::string_view value = trimmed(line.substr(equals + 1));
    option.problem.clear();
    if (equalIgnoringAsciiCase(value, "yes") || equalIgnoringAsciiCase(value, "true") || value == "1") {
      option.on = true;
    } else if (equalIgnoringAsciiCase(value, "no") || equalIgnoringAsciiCase(value, "false") || value == "0") {
      option.on = false;
    } else {
      option.problem = "In " + pathInText(path) + " steht " + kalvox::quoted("ConsoleNeedEnter=" + std::string(value)) +
                       ", erwartet ist yes oder no.";
    }
  }
  return option;
}

// No client writes a settings file this long; a longer one is no settings file.
constexpr std::size_t kLongestSettingsFile = 4 << 20;

std::string whyUnread(const std::string& path, const fs::SmallFile& content) {
  switch (content.problem) {
    case fs::SmallFile::Problem::NotAFile: return pathInText(path) + cp1252(" ist keine gewöhnliche Datei.");
    case fs::SmallFile::Problem::TooLarge: return pathInText(path) + cp1252(" ist für eine Einstellungsdatei zu groß.");
    case fs::SmallFile::Problem::Unreadable:
    case fs::SmallFile::Problem::None: break;
  }
  return pathInText(path) + " kann nicht gelesen werden: " + fs::systemErrorText(content.error);
}

// Each file's reading, kept while its time and size stay the same: a look costs one stat.
template <class Reading>
class ReadingCache {
 public:
  using Reader = Reading (*)(const std::string& path, std::string_view content);
  ReadingCache(Reader reader, std::size_t& reads) : reader_(reader), reads_(reads) {}

  // Nothing when there is no such file.
  const Reading* get(const std::string& path) {
    const std::optional<fs::FileStamp> stamp = fs::fileStamp(path);
    if (!stamp) {
      readings_.erase(path);
      return nullptr;
    }
    const auto known = readings_.find(path);
    if (known != readings_.end() && known->second.stamp == *stamp) return &known->second.reading;
    ++reads_;
    const fs::SmallFile content = fs::readSmallFile(path, kLongestSettingsFile);
    if (content.problem != fs::SmallFile::Problem::None) {
      // Not kept: the client may hold the file for a moment while it writes it.
      readings_.erase(path);
      unreadable_ = Reading{};
      unreadable_.problem = whyUnread(path, content);
      return &unreadable_;
    }
    Stamped& stamped = readings_[path];
    stamped = {*stamp, reader_(path, content.bytes)};
    return &stamped.reading;
  }

 private:
  struct Stamped {
    fs::FileStamp stamp;
    Reading reading;
  };
  Reader reader_;
  std::size_t& reads_;
  std::map<std::string, Stamped> readings_;
  Reading unreadable_;  // the last file that could not be read, until the next look
};

// A file or folder found, or why none was.
struct Located {
  std::string path;
  std::string problem;
};

ChatAfterEnterSetting failed(std::string problem) { return {false, true, {}, std::move(problem)}; }

ChatAfterEnterSetting readFrom(const ChatOption& option, const std::string& path) {
  if (!option.problem.empty()) return failed(option.problem);
  return {option.on, option.additionalButtons, "aus " + pathInText(path), {}};
}

// Names in the client's folder as the client itself finds them: a Windows program (ClassicUO.exe,
// under Wine too) finds "Data\Profiles" as "data/profiles", since Windows ignores case in file
// names, and Wine makes a Linux folder do the same for it.
class ClientPaths {
 public:
  explicit ClientPaths(const TopLevelWindow& window)
      : ignoreCase_(window.programPath.size() > 4 &&
                    equalIgnoringAsciiCase(std::string_view(window.programPath).substr(window.programPath.size() - 4), ".exe")) {}

  // The entry of that name in the folder: the one so written, else the one the disk has in
  // another case.
  std::string child(const std::string& folder, std::string_view name) const {
    std::string exact = joined(folder, name);
    if (!ignoreCase_ || fs::fileStamp(exact) || fs::isFolder(exact)) return exact;
    for (const std::string& entry : fs::folderEntries(folder)) {
      if (equalIgnoringAsciiCase(entry, name)) return joined(folder, entry);
    }
    return exact;
  }
  bool sameName(std::string_view a, std::string_view b) const {
    return ignoreCase_ || kIgnoresCase ? equalIgnoringAsciiCase(a, b) : a == b;
  }

 private:
#ifdef _WIN32
  static constexpr bool kIgnoresCase = true;
#else
  static constexpr bool kIgnoresCase = false;
#endif
  bool ignoreCase_;
};

}  // namespace

struct ClientChatSettings::Files {
  std::size_t reads = 0;
  ReadingCache<ChatOption> profiles{readProfile, reads};
  ReadingCache<ClassicUoSettings> classicUoSettings{readClassicUoSettings, reads};
  ReadingCache<LastCharacters> lastCharacters{readLastCharacters, reads};
  ReadingCache<ChatOption> orionOptions{readOrionOptions, reads};

  ChatAfterEnterSetting classicUo(const TopLevelWindow& window);
  ChatAfterEnterSetting orion(const TopLevelWindow& window);
  Located profilesFolder(const ClientPaths& paths, const std::string& clientFolder, const std::string& standard);
  Located characterFolder(const ClientPaths& paths, const std::string& profiles, const LastCharacters* last,
                          const std::vector<std::string>& candidates, std::string_view title);
  Located characterFolderOf(const ClientPaths& paths, const std::string& profiles, const LastCharacters* last,
                            std::string_view character);
};

ChatAfterEnterSetting ClientChatSettings::Files::classicUo(const TopLevelWindow& window) {
  const std::string clientFolder = folderOf(window.programPath);
  if (clientFolder.empty()) return failed("Der Ordner des Clients ist nicht bekannt.");
  const ClientPaths paths(window);
  const std::string dataProfiles = paths.child(paths.child(clientFolder, "Data"), "Profiles");
  const Located profiles = profilesFolder(paths, clientFolder, dataProfiles);
  if (!profiles.problem.empty()) return failed(profiles.problem);
  // LastCharacterManager keeps its file in Data/Profiles, wherever the profiles are.
  const LastCharacters* last = lastCharacters.get(paths.child(dataProfiles, kLastCharacterFile));
  const Located folder = characterFolder(paths, profiles.path, last, characterCandidates(window.title), window.title);
  if (!folder.problem.empty()) return failed(folder.problem);
  // ProfileManager.Load: the character's profile.json, else default.json among the profiles
  // (NewFromDefault), else the client's own defaults.
  for (const std::string& path : {paths.child(folder.path, kProfileFile), paths.child(profiles.path, kDefaultProfileFile)}) {
    if (const ChatOption* option = this->profiles.get(path)) return readFrom(*option, path);
  }
  return {false, true, std::string(kClientDefault), {}};
}

// Data/Profiles beside the program, unless settings.json moves it.
Located ClientChatSettings::Files::profilesFolder(const ClientPaths& paths, const std::string& clientFolder,
                                                 const std::string& standard) {
  const ClassicUoSettings* settings = classicUoSettings.get(paths.child(clientFolder, kClassicUoSettingsFile));
  if (settings == nullptr) return {standard, {}};
  if (!settings->problem.empty()) return {{}, settings->problem};
  if (settings->profilesPath.empty()) return {standard, {}};
  std::string moved = fileNameFromUtf8(settings->profilesPath);
#ifdef _WIN32
  std::ranges::replace(moved, '/', kSeparator);  // the paths shown then read alike
#endif
  return {isAbsolute(moved) ? moved : joined(clientFolder, moved), {}};
}

// The folder of the first name from the title that has one; when none has, the character
// lastcharacter.json names, if it names one only.
Located ClientChatSettings::Files::characterFolder(const ClientPaths& paths, const std::string& profiles,
                                                   const LastCharacters* last, const std::vector<std::string>& candidates,
                                                   std::string_view title) {
  for (const std::string& candidate : candidates) {
    Located found = characterFolderOf(paths, profiles, last, candidate);
    if (!found.path.empty() || !found.problem.empty()) return found;
  }
  std::vector<std::string> named;
  if (last != nullptr) {
    for (const LastCharacter& entry : last->entries) {
      std::string folder = paths.child(paths.child(paths.child(profiles, fileNameFromUtf8(entry.account)),
                                                   fileNameFromUtf8(entry.server)),
                                       fileNameFromUtf8(entry.character));
      if (fs::isFolder(folder)) named.push_back(std::move(folder));
    }
  }
  if (named.size() == 1) return {named.front(), {}};
  if (candidates.empty()) return {{}, "Der Fenstertitel " + kalvox::quoted(title) + " nennt keine Figur."};
  return {{}, "Im Ordner " + pathInText(profiles) + " gibt es kein Profil der Figur " + kalvox::quoted(candidates.front()) + "."};
}

// Profiles/<account>/<server>/<character>, or neither path nor problem when there is none. When
// lastcharacter.json names the character under one account and server, that is it without a
// look into every account; otherwise the folders tell, and among several of the same name the
// one lastcharacter.json names is taken.
Located ClientChatSettings::Files::characterFolderOf(const ClientPaths& paths, const std::string& profiles,
                                                     const LastCharacters* last, std::string_view character) {
  const std::string name = fileNameFromWin1252(character);
  const std::string nameUtf8 = win1252ToUtf8(character);
  std::vector<std::string> named;
  if (last != nullptr) {
    for (const LastCharacter& entry : last->entries) {
      if (!paths.sameName(entry.character, nameUtf8)) continue;
      named.push_back(paths.child(
          paths.child(paths.child(profiles, fileNameFromUtf8(entry.account)), fileNameFromUtf8(entry.server)), name));
    }
  }
  if (named.size() == 1 && fs::isFolder(named.front())) return {named.front(), {}};

  struct Found {
    std::string folder, place;
  };
  std::vector<Found> found;
  std::vector<std::string> accounts = fs::folderEntries(profiles);
  std::ranges::sort(accounts);
  for (const std::string& account : accounts) {
    std::vector<std::string> servers = fs::folderEntries(joined(profiles, account));
    std::ranges::sort(servers);
    for (const std::string& server : servers) {
      std::string folder = paths.child(joined(joined(profiles, account), server), name);
      if (fs::isFolder(folder)) found.push_back({std::move(folder), joined(account, server)});
    }
  }
  if (found.empty()) return {};
  if (found.size() == 1) return {found.front().folder, {}};
  std::vector<std::string> chosen;
  std::string places;
  for (const Found& candidate : found) {
    places += (places.empty() ? "" : ", ") + pathInText(candidate.place);
    if (std::ranges::any_of(named, [&](const std::string& folder) { return paths.sameName(folder, candidate.folder); })) {
      chosen.push_back(candidate.folder);
    }
  }
  if (chosen.size() == 1) return {chosen.front(), {}};
  std::string why = " lastcharacter.json w\xE4hlt keines davon.";
  if (last == nullptr) why = " lastcharacter.json fehlt.";
  else if (!last->problem.empty()) why = " " + last->problem;
  return {{}, "Die Figur " + kalvox::quoted(character) + " hat mehrere Profile (" + places + ")," + why};
}

// orion_options.cfg beside the program, else in its OrionData folder.
ChatAfterEnterSetting ClientChatSettings::Files::orion(const TopLevelWindow& window) {
  const std::string folder = folderOf(window.programPath);
  if (folder.empty()) return failed("Der Ordner des Clients ist nicht bekannt.");
  for (const std::string& path : {joined(folder, kOrionOptionsFile), joined(joined(folder, "OrionData"), kOrionOptionsFile)}) {
    if (const ChatOption* option = orionOptions.get(path)) return readFrom(*option, path);
  }
  return failed(std::string(kOrionOptionsFile) + " fehlt im Ordner " + pathInText(folder) + ".");
}

ClientChatSettings::ClientChatSettings() : files_(std::make_unique<Files>()) {}
ClientChatSettings::~ClientChatSettings() = default;
ClientChatSettings::ClientChatSettings(ClientChatSettings&&) noexcept = default;
ClientChatSettings& ClientChatSettings::operator=(ClientChatSettings&&) noexcept = default;

std::size_t ClientChatSettings::filesRead() const { return files_->reads; }

ChatAfterEnterSetting ClientChatSettings::chatAfterEnter(ClientKind kind, const TopLevelWindow& window,
                                                         std::optional<bool> playerSetting) {
  ChatAfterEnterSetting fromClient;
  switch (kind) {
    case ClientKind::ClassicUO:
    case ClientKind::TazUO:
      fromClient = files_->classicUo(window);
      break;
    case ClientKind::Orion:
      fromClient = files_->orion(window);
      break;
    case ClientKind::Own:
      fromClient = failed({});  // no files known: the player's word or the default
      break;
    case ClientKind::Classic:
    case ClientKind::Enhanced:
      return {false, true, std::string(kClientDefault), {}};  // no such option
  }
  if (!fromClient.source.empty()) return fromClient;
  if (playerSetting) return {*playerSetting, true, std::string(kFromPlayer), std::move(fromClient.problem)};
  return {false, true, std::string(kClientDefault), std::move(fromClient.problem)};
}

}  // namespace kalvox
