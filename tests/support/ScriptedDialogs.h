#pragma once
// Answers the program's questions from a script and records every message it was shown. A
// question or file dialog the script does not answer raises an error in the handler that asked,
// which the window then shows in the general error box: tests read those boxes with
// takeErrorBoxes() and fail when one is left that they did not expect.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dialogs.h"

namespace kalvox::test {

class ScriptedDialogs : public Dialogs {
 public:
  // Answers for Yes/No questions, in order; a question without a scripted answer fails the test.
  std::deque<MessageAnswer> answers;
  // Paths the file dialogs return, in order; nothing stands for a cancelled dialog.
  std::deque<std::optional<std::string>> files;
  // Runs while a message is shown, before it is answered: what happens while the box is open.
  std::function<void(const MessageSpec&)> whileShown;

  std::vector<MessageSpec> shown;
  std::vector<FileDialogSpec> fileDialogs;

  MessageAnswer showMessage(const MessageSpec& message) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec& spec) override;
  std::optional<std::string> chooseFileToSave(const FileDialogSpec& spec) override;

  // The texts shown, in order.
  std::vector<std::string> texts() const;

  // The texts of the general error boxes shown since the last call, in order.
  std::vector<std::string> takeErrorBoxes();

 private:
  std::vector<std::string> errorBoxes_;
};

}  // namespace kalvox::test
