/*
 * Turns away file names that break a line, and builds the box for errors that escaped.
 */
#include "Dialogs.h"

#include "ErrorTexts.h"
#include "Win1252.h"

namespace kalvox {

std::optional<std::string> acceptedPath(Dialogs& dialogs, std::optional<std::string> chosen) {
  // The length 3 makes the NUL part of the searched set; a cancelled dialog passes through without
  // a notice.
  if (!chosen || chosen->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) return chosen;
  dialogs.showMessage({"Hinweis", cp1252("Der gewählte Dateiname enthält einen Zeilenumbruch und kann nicht "
                                         "verwendet werden. Bitte die Datei umbenennen oder eine andere wählen!")});
  return std::nullopt;
}

MessageSpec generalErrorBox(const std::string& errorText) {
  return {std::string(kApplicationTitle), errorBoxText(errorText), MessageButtons::Ok, MessageIcon::Error};
}

}  // namespace kalvox
