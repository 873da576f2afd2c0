/*
 * Builds the German error messages as Windows-1252 bytes, tidies system and box texts, and parses
 * stored integers. Literals with umlauts pass through cp1252; plain ASCII ones can be joined
 * directly, their bytes being the same. Paths go through pathInText, and toInteger throws its own
 * message from notAnIntegerText.
 */
#include "ErrorTexts.h"

#include <charconv>

#include "KalvoxError.h"
#include "Win1252.h"

namespace kalvox {

std::string openErrorText(std::string_view absolutePath, std::string_view systemText) {
  return cp1252("Datei ") + pathInText(absolutePath) + cp1252(" kann nicht geöffnet werden. ") +
         std::string(systemText);
}

std::string createErrorText(std::string_view absolutePath, std::string_view systemText) {
  return "Datei \"" + pathInText(absolutePath) + "\" kann nicht erstellt werden. " +
         std::string(systemText);
}

std::string copiesLeftText(std::string_view newCopy, std::string_view oldCopy) {
  std::string text;
  if (!newCopy.empty()) text += ". Der neue Inhalt steht in \"" + pathInText(newCopy) + "\"";
  if (!oldCopy.empty()) {
    // With both copies the text reads: . Der neue Inhalt steht in "A", der alte in "B". The
    // leading dot ends the create error before it.
    text += (newCopy.empty() ? ". Der alte Inhalt steht in \"" : ", der alte in \"") + pathInText(oldCopy) + "\"";
  }
  return text;
}

std::string writeErrorText() { return "Stream-Schreibfehler"; }

std::string lineNotStorableText(std::string_view absolutePath, std::size_t lineNumber) {
  return "Datei \"" + pathInText(absolutePath) + "\" kann nicht gespeichert werden. Zeile " +
         std::to_string(lineNumber) + cp1252(" enthält einen Zeilenumbruch");
}

std::string wideTextReason(WideText kind) {
  std::string what;
  switch (kind) {
    case WideText::Utf16: what = "Sie ist eine Unicode-Datei (UTF-16)"; break;
    case WideText::Utf32: what = "Sie ist eine Unicode-Datei (UTF-32)"; break;
    case WideText::Unmarked:
    // None shares this wording, so each kind listed here fills the reason.
    case WideText::None:
      what = cp1252("Sie hat Nullzeichen an den Zeilenumbrüchen wie eine Unicode-Datei (UTF-16) ohne Kennung");
      break;
  }
  return what + cp1252(", Kalvox liest und schreibt nur ANSI-Text. Bitte die Datei im Texteditor als ANSI speichern");
}

std::string notAnIntegerText(std::string_view value) {
  return "'" + std::string(value) + cp1252("' ist kein gültiger Integerwert");
}

std::string listIndexText(long long index) {
  return cp1252("Listenindex überschreitet das Maximum (") + std::to_string(index) + ")";
}

std::string noTimerText() { return cp1252("Nicht genügend Timer verfügbar"); }

std::string errorBoxText(std::string_view errorText) {
  std::string text(errorText);
  // The ")" ending listIndexText sorts below "." and gets no dot, while a letter does. The cast
  // keeps bytes above 0x7F, such as "ü", from comparing as negative where char is signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string trimSystemText(std::string_view text) {
  // Mixed endings go in one loop: "verweigert.\r\n" becomes "verweigert".
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

std::int32_t toInteger(std::string_view value) {
  // A "+" is taken in front of digits only, so "+-5" stays an error.
  std::string_view digits = value;
  // from_chars takes "-" but no "+", so "+5" is parsed as "5"; a lone "+" stays and fails.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  std::int32_t result = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  // "12a" stops before the end and "2147483648" is out of range; both throw, quoting the value as
  // it was given, sign included.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw KalvoxError(notAnIntegerText(value));
  }
  return result;
}

}  // namespace kalvox
