/*
 * Stands in for interactive dialogs by answering each request at once without reading any input;
 * messages and the two free functions share one output path.
 */
#include "StderrDialogs.h"

#include <cstdio>

#include "Win1252.h"

namespace kalvox {

namespace {

void print(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
  const std::string& shown = text;
#else
  const std::string shown = win1252ToUtf8(text);
#endif
  std::fwrite(shown.data(), 1, shown.size(), stream);
  // Flushed per call, so the text appears at once even when stdout is a fully buffered pipe or
  // file.
  std::fflush(stream);
}

}  // namespace

void printError(const std::string& text) { print(stderr, text); }

void printOutput(const std::string& text) { print(stdout, text); }

MessageAnswer StderrDialogs::showMessage(const MessageSpec& message) {
  printError(message.title + ": " + message.text + "\n");
  return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

std::optional<std::string> StderrDialogs::chooseFileToOpen(const FileDialogSpec&) { return std::nullopt; }

std::optional<std::string> StderrDialogs::chooseFileToSave(const FileDialogSpec&) { return std::nullopt; }

}  // namespace kalvox
