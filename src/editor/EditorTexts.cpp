/*
 * Builds the German captions, questions, notices and hints shown by the editor and its entry
 * dialog. Texts with umlauts pass through cp1252, while pure ASCII ones are returned as they
 * stand, because their bytes are the same in Windows-1252. A new text with an umlaut needs that
 * conversion too. Where the wording depends on the list, a ListKind picks between two complete
 * sentences.
 */
#include "EditorTexts.h"

#include "Win1252.h"

namespace kalvox::editor::texts {

namespace {
// Any kind other than Speech gets the emote wording, as the callers treat this as a two-way
// choice.
bool speech(ListKind kind) { return kind == ListKind::Speech; }
}  // namespace

std::string captionWithFile(std::string_view fileName) {
  // The name is appended byte for byte, so it must already be Windows-1252: "a.txt" gives
  // "Bearbeitung der Macros: a.txt".
  return std::string(kCaption) + ": " + std::string(fileName);
}

std::string unsavedChangesQuestion() {
  return cp1252(
      "Die letzten Änderungen wurden nicht gespeichert, die letzten Änderungen gehen verloren. "
      "Soll jetzt gespeichert werden?");
}

std::string listsEmpty() { return "Die Listen sind leer. Es kann nicht gespeichert werden, was nicht da ist!"; }

// Only the fixed wording is converted. The path goes in unchanged and has to arrive as
// Windows-1252 bytes.
std::string changedSinceReadQuestion(std::string_view shownPath) {
  return "Die Datei " + std::string(shownPath) +
         cp1252(" wurde seit dem Laden von einem anderen Programm geändert. "
                "Trotzdem speichern und die Änderungen überschreiben?");
}

std::string nothingToChange(ListKind kind) {
  return speech(kind) ? cp1252("Da ist nichts in der Sprachliste, was man ändern könnte!")
                      : cp1252("Da ist nichts in der Emoteliste, was man ändern könnte!");
}

std::string nothingSelectedToChange(ListKind kind) {
  // The sentences are kept whole because the grammar differs along with the noun: "Sprachtext,
  // den" but "Emote, das".
  return speech(kind) ? cp1252("Es ist kein Sprachtext selektiert, den man ändern könnte!")
                      : cp1252("Es ist kein Emote selektiert, das man ändern könnte!");
}

std::string nulInSelectedEntry() {
  return cp1252(
      "Der selektierte Eintrag enthält ein Nullzeichen, das das Eingabefeld nicht zeigen kann. "
      "Er kann nur verschoben oder gelöscht werden!");
}

std::string nothingToDelete(ListKind kind) {
  return speech(kind) ? cp1252("Da ist nichts in der Sprachliste, was gelöscht werden könnte!")
                      : cp1252("Da ist nichts in der Emoteliste, was gelöscht werden könnte!");
}

// Worded exactly as Kalvox has always asked, "gelösscht" included.
std::string deleteQuestion(ListKind kind) {
  return speech(kind) ? cp1252("Soll der selektierte Sprachtext wirklich gelösscht werden?")
                      : cp1252("Soll der selektierte Emotetext wirklich gelösscht werden?");
}

// The two arguments give four captions; Emote with change false, for instance, gives "Hinzufügen
// eines Emotetextes".
std::string entryCaption(ListKind kind, bool change) {
  if (speech(kind)) {
    return change ? cp1252("Ändern eines Sprachtextes") : cp1252("Hinzufügen eines Sprachtextes");
  }
  return change ? cp1252("Ändern eines Emotetextes") : cp1252("Hinzufügen eines Emotetextes");
}

// The leading space belongs to the text and sets it off from the frame the entry dialog draws
// around this label.
std::string entryLabel(ListKind kind) { return speech(kind) ? " Sprachtext:" : " Emotetext:"; }

std::string markerNotice() { return "Achtung: Der Doppelpunkt wird automatisch gesetzt."; }

std::string characterNotStorable() {
  return cp1252(
      "Der Text enthält ein Zeichen, das in einer Macrodatei nicht gespeichert werden kann. "
      "Bitte dieses Zeichen entfernen oder ersetzen!");
}

std::string lineBreakInText() {
  return cp1252(
      "Der Text enthält einen Zeilenumbruch, doch jeder Eintrag ist eine Zeile der Macrodatei. "
      "Bitte den Text in eine Zeile schreiben!");
}

// Buttons 4 to 6 add, change and delete in the speech list, and 7 to 9 do the same for emotes, so
// 5 and 8 are the matching change buttons. The numbers must stay in step with the buttons they are
// watched for.
std::string editorButtonHint(int buttonNumber) {
  switch (buttonNumber) {
    case 1: return "Macrodatei laden";
    case 2: return "Macrodatei speichern";
    case 3: return "Abbruch";
    case 4: return cp1252("Neuen Sprachtext hinzufügen");
    case 5: return cp1252("Selektierten Sprachtext ändern");
    case 6: return cp1252("Selektierten Sprachtext löschen");
    case 7: return cp1252("Neues Emote hinzufügen");
    case 8: return cp1252("Selektiertes Emote ändern");
    case 9: return cp1252("Selektiertes Emote löschen");
    default: return {};
  }
}

// Numbered separately from the editor's buttons: 2 means "Abbruch" here but "Macrodatei speichern"
// there.
std::string entryButtonHint(int buttonNumber) {
  switch (buttonNumber) {
    case 1: return "Speichern";
    case 2: return "Abbruch";
    default: return {};
  }
}

}  // namespace kalvox::editor::texts
