#pragma once
// The Windows side of the dialog seam: message boxes with the flags of each box, and the common
// open and save dialogs for macro files. Message texts are Windows-1252 bytes, as every text of
// the program; paths are bytes in the ANSI code page.

#include "Dialogs.h"

namespace kalvox::win32ui {

class Win32Dialogs : public Dialogs {
 public:
  MessageAnswer showMessage(const MessageSpec& message) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec& spec) override;
  std::optional<std::string> chooseFileToSave(const FileDialogSpec& spec) override;
};

// The flags MessageBox gets for a box.
unsigned messageBoxFlags(const MessageSpec& message);

}  // namespace kalvox::win32ui
