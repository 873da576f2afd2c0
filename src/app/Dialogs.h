#pragma once
// The one seam through which the program asks the user anything: message boxes and file
// dialogs. Each front end implements it with its toolkit; tests script the answers.
// All texts are Windows-1252 bytes.

#include <optional>
#include <string>

namespace kalvox {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { Information, Question, Error };
enum class MessageAnswer { Ok, Yes, No };

struct MessageSpec {
  std::string title;
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::Information;
  bool topmost = false;  // stays above all other windows
};

// The open and save dialogs show macro files: one filter entry, and the extension a name typed
// without one gets.
inline constexpr const char* kMacroFileFilterName = "Dozidizevid (*.mpd)";
inline constexpr const char* kMacroFilePattern = "*.mpd";
inline constexpr const char* kMacroFileExtension = "mpd";

struct FileDialogSpec {
  std::string initialFolder;
  std::string presetPath;  // empty for no proposed name
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MessageAnswer showMessage(const MessageSpec& message) = 0;
  // The chosen full path, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> chooseFileToOpen(const FileDialogSpec& spec) = 0;
  virtual std::optional<std::string> chooseFileToSave(const FileDialogSpec& spec) = 0;
};

// What a file dialog's answer becomes in the program: the chosen path, or nothing, after a notice,
// when the name holds a line break or a NUL (a Linux name may), which no line of the options file
// could keep. Each front end's file dialogs hand their answer through it.
std::optional<std::string> acceptedPath(Dialogs& dialogs, std::optional<std::string> chosen);

// The general error box: an error that escaped a handler, captioned with the application title.
MessageSpec generalErrorBox(const std::string& errorText);

}  // namespace kalvox
