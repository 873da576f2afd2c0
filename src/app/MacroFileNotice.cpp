#include "MacroFileNotice.h"

#include "Win1252.h"

namespace kalvox {

std::string pathInText(std::string_view path) {
#ifdef _WIN32
  return std::string(path);
#else
  return utf8ToWin1252(path).value_or(std::string(path));
#endif
}

MessageSpec missingMacroFileNotice(std::string_view macroFile) {
  return {"Kalvox Hinweis",
          "Die Datei " + pathInText(macroFile) + " existiert nicht mehr und kann nicht geladen werden!",
          MessageButtons::Ok, MessageIcon::Information};
}

}  // namespace kalvox
