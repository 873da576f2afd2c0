#include "MainWindowTexts.h"

#include "Win1252.h"

namespace kalvox::mainwindow {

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
  const std::string shown = pathInText(optionsFile);
  if (errorText.find(shown) != std::string_view::npos) return std::string(errorText);
  return "Datei \"" + shown + "\" kann nicht geschrieben werden. " + std::string(errorText);
}

}  // namespace kalvox::mainwindow
