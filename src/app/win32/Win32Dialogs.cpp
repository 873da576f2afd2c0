#include "Win32Dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "FileCodePage.h"

namespace kalvox::win32ui {
namespace {

// Boxes and dialogs belong to the window the user works in, so they stay above it and block it.
HWND owner() { return GetActiveWindow(); }

// "Dozidizevid (*.mpd)", "*.mpd", each ended by a NUL, and a NUL after the last.
std::string macroFileFilter() {
  std::string filter = kMacroFileFilterName;
  filter += '\0';
  filter += kMacroFilePattern;
  filter += '\0';
  return filter;
}

std::optional<std::string> runFileDialog(const FileDialogSpec& spec, bool save) {
  std::vector<char> file(32768, '\0');
  spec.presetPath.copy(file.data(), std::min(spec.presetPath.size(), file.size() - 1));
  const std::string filter = macroFileFilter();
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = spec.initialFolder.empty() ? nullptr : spec.initialFolder.c_str();
  dialog.lpstrDefExt = kMacroFileExtension;
  // The read-only box hidden, the dialog resizable; the open dialog takes names of files that do
  // not exist and the save dialog overwrites without asking. The current folder stays where it
  // is, so the help document next to the program is still found.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  if (!chosen) return std::nullopt;
  return std::string(file.data());
}

}  // namespace

unsigned messageBoxFlags(const MessageSpec& message) {
  unsigned flags = message.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  switch (message.icon) {
    case MessageIcon::Information: flags |= MB_ICONINFORMATION; break;
    case MessageIcon::Question: flags |= MB_ICONQUESTION; break;
    case MessageIcon::Error: flags |= MB_ICONERROR; break;
  }
  if (message.topmost) flags |= MB_TOPMOST;
  return flags;
}

MessageAnswer Win32Dialogs::showMessage(const MessageSpec& message) {
  // The texts are Windows-1252 bytes, which MessageBoxA would read in the ANSI code page.
  const int answer = MessageBoxW(owner(), programText(message.text).c_str(), programText(message.title).c_str(),
                                 messageBoxFlags(message));
  if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return answer == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> Win32Dialogs::chooseFileToOpen(const FileDialogSpec& spec) {
  return acceptedPath(*this, runFileDialog(spec, false));
}

std::optional<std::string> Win32Dialogs::chooseFileToSave(const FileDialogSpec& spec) {
  return acceptedPath(*this, runFileDialog(spec, true));
}

}  // namespace kalvox::win32ui
