/*
 * Words the missing-file notice as an information box with only OK; showing it is the caller's
 * part.
 */
#include "MacroFileNotice.h"

namespace kalvox {

MessageSpec missingMacroFileNotice(std::string_view macroFile) {
  return {"Kalvox Hinweis",
          "Die Datei " + pathInText(macroFile) + " existiert nicht mehr und kann nicht geladen werden!",
          MessageButtons::Ok, MessageIcon::Information};
}

}  // namespace kalvox
