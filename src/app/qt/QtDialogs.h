#pragma once
// The Qt side of the dialog seam: message boxes and file dialogs, in German through Qt's own
// German translation. Texts arrive and leave as Windows-1252 bytes.

#include <QPointer>
#include <QWidget>

#include "Dialogs.h"

namespace kalvox::ui {

class QtDialogs : public Dialogs {
 public:
  MessageAnswer showMessage(const MessageSpec& message) override;
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec& spec) override;
  std::optional<std::string> chooseFileToSave(const FileDialogSpec& spec) override;
};

// The filter of the open and save dialogs, and the suffix a typed name gets without one.
inline constexpr const char* kMacroFileFilter = kMacroFileFilterName;
inline constexpr const char* kMacroFileSuffix = kMacroFileExtension;

}  // namespace kalvox::ui
