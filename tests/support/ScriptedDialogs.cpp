/*
 * Plays the user's part from two queues, one for questions and one shared by the open and save
 * dialogs, so a script lists paths in the order the dialogs appear. Calls are recorded before an
 * answer is looked up, so an unscripted one is still on record when it throws.
 */
#include "ScriptedDialogs.h"

#include <stdexcept>
#include <utility>

namespace kalvox::test {

MessageAnswer ScriptedDialogs::showMessage(const MessageSpec& message) {
  shown.push_back(message);
  // Only the general error box has the error icon.
  if (message.icon == MessageIcon::Error) errorBoxes_.push_back(message.text);
  // Runs before the queue is read, so the hook can still push the answer to this very question.
  if (whileShown) whileShown(message);
  // An Ok box uses up no answer: with answers {No}, a notice followed by a question gives Ok, then
  // No.
  if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  if (answers.empty()) throw std::logic_error("unscripted question: " + message.text);
  const auto answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::chooseFileToOpen(const FileDialogSpec& spec) {
  fileDialogs.push_back(spec);
  if (files.empty()) throw std::logic_error("unscripted open dialog");
  auto file = files.front();
  files.pop_front();
  return file;
}

std::optional<std::string> ScriptedDialogs::chooseFileToSave(const FileDialogSpec& spec) {
  fileDialogs.push_back(spec);
  if (files.empty()) throw std::logic_error("unscripted save dialog");
  auto file = files.front();
  files.pop_front();
  return file;
}

std::vector<std::string> ScriptedDialogs::texts() const {
  std::vector<std::string> result;
  for (const auto& message : shown) result.push_back(message.text);
  return result;
}

// Empties the list as it returns it, while shown keeps every message.
std::vector<std::string> ScriptedDialogs::takeErrorBoxes() { return std::exchange(errorBoxes_, {}); }

}  // namespace kalvox::test
