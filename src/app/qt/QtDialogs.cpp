/*
 * Shows the program's boxes and file dialogs with Qt widgets, each run with exec(), so a call
 * returns only once the user has answered. Message texts are converted from Windows-1252, while
 * paths go through QFile's name encoding and must not be mixed with them. Both file choosers share
 * one dialog set-up and pass its answer through acceptedPath, which may open a message box of its
 * own.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "Pictures.h"
#include "QtText.h"

namespace kalvox::ui {
namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Boxes belong to the window the user works in, so they stay above it and block it.
QWidget* owner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// File names are bytes on Linux; Qt decodes them with the locale's codec (UTF-8).
std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// AnyFile lets the user type a name that does not exist, also when opening, and an existing file
// is not asked about when saving; callers have to deal with both.
std::optional<std::string> runFileDialog(const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromLatin1(kMacroFileFilter));
  dialog.setDefaultSuffix(QString::fromLatin1(kMacroFileSuffix));
  dialog.setSizeGripEnabled(true);
  if (!spec.initialFolder.empty()) dialog.setDirectory(pathText(spec.initialFolder));
  // Comes after setDirectory, so a preset with a full path decides the folder shown.
  if (!spec.presetPath.empty()) dialog.selectFile(pathText(spec.presetPath));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return pathBytes(dialog.selectedFiles().first());
}

}  // namespace

MessageAnswer QtDialogs::showMessage(const MessageSpec& message) {
  QMessageBox box(iconOf(message.icon), fromWin1252(message.title), fromWin1252(message.text),
                  message.buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  owner());
  box.setWindowIcon(programIcon());
  // Set before exec(), since changing the flags of a visible window hides it.
  if (message.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  const int answer = box.exec();
  if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  // Closing the box without choosing Yes counts as No.
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtDialogs::chooseFileToOpen(const FileDialogSpec& spec) {
  // A refused name looks like a cancelled dialog to the caller.
  return acceptedPath(*this, runFileDialog(spec, QFileDialog::AcceptOpen));
}

std::optional<std::string> QtDialogs::chooseFileToSave(const FileDialogSpec& spec) {
  return acceptedPath(*this, runFileDialog(spec, QFileDialog::AcceptSave));
}

}  // namespace kalvox::ui
