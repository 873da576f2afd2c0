/*
 * Converts character by character, one byte for one UTF-16 unit, so a successful conversion keeps
 * the length in both directions.
 */
#include "QtText.h"

#include "Win1252.h"

namespace kalvox::ui {

QString fromWin1252(std::string_view bytes) {
  // Left unfilled because the loop writes every character.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    // Every Windows-1252 character lies in the Basic Multilingual Plane.
    *out++ = QChar(static_cast<char16_t>(win1252ToUnicode(static_cast<unsigned char>(byte))));
  }
  return text;
}

std::optional<std::string> toWin1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar ch : text) {
    const auto byte = unicodeToWin1252(ch.unicode());
    // One unmappable character rejects the whole text; no substitute is put in.
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
  }
  return bytes;
}

}  // namespace kalvox::ui
