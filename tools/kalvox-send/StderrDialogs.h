#pragma once
// The dialog seam of a command-line program: messages go to standard error, questions are
// answered "No" and file dialogs are cancelled, since nobody is there to answer.

#include "Dialogs.h"

namespace kalvox {

class StderrDialogs : public Dialogs {
 public:
  MessageAnswer showMessage(const MessageSpec& message) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec& spec) override;
  std::optional<std::string> chooseFileToSave(const FileDialogSpec& spec) override;
};

// Writes Windows-1252 text to standard error, or standard output: as UTF-8 on Linux; as the
// bytes themselves on Windows, where the program's code page is the text's.
void printError(const std::string& text);
void printOutput(const std::string& text);

}  // namespace kalvox
