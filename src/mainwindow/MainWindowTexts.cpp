#include "MainWindowTexts.h"

#include "Win1252.h"

namespace kalvox::mainwindow {

std::string pathInText(std::string_view path) {
#ifdef _WIN32
  return std::string(path);
#else
  // Linux file names are UTF-8; the texts around them are Windows-1252.
  return utf8ToWin1252(path).value_or(std::string(path));
#endif
}

MessageSpec missingFileNotice(std::string_view macroFile) {
  return {"Kalvox Hinweis",
          "Die Datei " + pathInText(macroFile) + " existiert nicht mehr und kann nicht geladen werden!",
          MessageButtons::Ok, MessageIcon::Information};
}

std::string toolButtonHint(int buttonNumber) {
  switch (buttonNumber) {
    case 1: return "Makros bearbeiten";
    case 3: return cp1252("Soundfenster öffnen");
    case 4: return "Emoteliste des Charakters anzeigen";
    case 5: return "Texctliste des Charakters anzeigen";
    case 6: return "Normale Ausgabe des Textes";
    case 7: return "Text schreiend ausgeben";
    case 8: return cp1252("Text flüsternd ausgeben");
    case 9: return "Hilfe aufrufen";
    case 10: return cp1252("Programm schließen");
    default: return {};
  }
}

std::string settingsNotWrittenText(std::string_view optionsFile, std::string_view errorText) {
  // The open and create errors quote the path already; the write error names neither file nor
  // reason, so the file is put in front of it.
  if (errorText.find(optionsFile) != std::string_view::npos) return std::string(errorText);
  return "Datei \"" + std::string(optionsFile) + "\" kann nicht geschrieben werden. " + std::string(errorText);
}

}  // namespace kalvox::mainwindow
