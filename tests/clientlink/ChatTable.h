#pragma once
// The lines the chat-mode end-to-end tests send into the stand-in clients (X11 and under Wine),
// what the clients must say for them, and how a failure shows what a client did.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChatLine.h"
#include "PrintableText.h"
#include "Win1252.h"

namespace kalvox::test {

// A line as Kalvox sends it (Windows-1252) and the log lines the client must say for it.
struct ChatTableLine {
  std::string text;
  std::vector<std::string> said;
};

// How a stand-in logs a line said in that mode.
inline std::string saidLine(const std::string& mode, const std::string& text) {
  std::u32string characters;
  for (const unsigned char byte : text) characters += win1252ToUnicode(byte);
  return "said " + mode + " " + standin::escapeText(characters);
}

inline ChatTableLine chatLine(const std::string& prefix, const std::string& mode, const std::string& text) {
  return {prefix + text, {saidLine(mode, text)}};
}

// Speech, emote, yell and whisper lines that hold every printable Windows-1252 character between
// them, and the sound command.
inline std::vector<ChatTableLine> everyModeAndCharacter() {
  const std::string all = printableWindows1252();
  const std::size_t part = (all.size() + 4) / 5;
  return {
      chatLine("", "speech", "Sag " + all.substr(0, part)),
      chatLine(": ", "emote", "winkt " + all.substr(part, part)),
      chatLine("! ", "yell", "Hilfe " + all.substr(2 * part, part)),
      chatLine("; ", "whisper", "psst " + all.substr(3 * part, part)),
      chatLine("", "speech", "Und " + all.substr(4 * part)),
      chatLine("", "speech", ".sound"),
  };
}

// Short lines of each mode, for clients slow enough that the whole set would take long.
inline std::vector<ChatTableLine> everyModeShort() {
  return {
      chatLine("", "speech", "Hallo Welt"),
      chatLine(": ", "emote", cp1252("winkt über den Zaun")),
      chatLine("! ", "yell", cp1252("Hilfe, 5 €!")),
      chatLine("; ", "whisper", cp1252("psst, Grüße")),
  };
}

// What a client did, for a failure message: one a line, a run of dropped characters as one line.
inline std::string shownLog(const std::vector<std::string>& lines) {
  std::vector<std::string> merged;
  for (const std::string& line : lines) {
    const std::size_t textAt = line.find(' ', sizeof "dropped");
    if (line.starts_with("dropped ") && textAt != std::string::npos && !merged.empty() &&
        merged.back().starts_with(line.substr(0, textAt + 1))) {
      merged.back() += line.substr(textAt + 1);
    } else {
      merged.push_back(line);
    }
  }
  constexpr std::size_t kShown = 30;
  std::string text;
  for (std::size_t i = 0; i < std::min(merged.size(), kShown); ++i) text += "  " + merged[i] + "\n";
  if (merged.size() > kShown) text += "  ... " + std::to_string(merged.size() - kShown) + " more\n";
  return text;
}

// The lines of a client's log that say something was lost: a character dropped, a key that fired
// a macro, a part of a line left in the chat line.
inline std::vector<std::string> lostLines(const std::vector<std::string>& did) {
  std::vector<std::string> lost;
  std::copy_if(did.begin(), did.end(), std::back_inserter(lost), [](const std::string& done) {
    return done.starts_with("dropped ") || done.starts_with("macro ") || done.starts_with("kept ");
  });
  return lost;
}

// The lines of a client's log from the given one on that say what it did: not the keys and
// characters it read, nor the marks.
inline std::vector<std::string> whatItDid(const std::vector<std::string>& log, std::size_t from) {
  std::vector<std::string> did;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (!log[i].starts_with("char ") && !log[i].starts_with("key ") && log[i] != "mark") did.push_back(log[i]);
  }
  return did;
}

inline std::vector<std::string> saidLines(const std::vector<std::string>& did) {
  std::vector<std::string> said;
  std::copy_if(did.begin(), did.end(), std::back_inserter(said), [](const auto& l) { return l.starts_with("said "); });
  return said;
}

// Checks that the parts a client said for one long line hold the whole text, each in the line's
// mode and within the client's limit: each part starts where the last ended (a blank between
// them may go).
inline void expectWholeInParts(const std::vector<std::string>& did, const std::string& mode, const std::string& text) {
  const auto parts = saidLines(did);
  EXPECT_GE(parts.size(), 2u) << "the client did:\n" << shownLog(did);
  const std::string head = "said " + mode + " ";
  std::size_t at = 0;
  for (const std::string& part : parts) {
    ASSERT_TRUE(part.starts_with(head)) << part;
    const auto said = standin::unescapeText(part.substr(head.size()));
    ASSERT_TRUE(said) << part;
    EXPECT_LE(said->size(), standin::ChatLine::kClassicUOSendLimit) << part;
    if (at < text.size() && text[at] == ' ' && !said->starts_with(' ')) ++at;
    EXPECT_EQ(text.substr(std::min(at, text.size()), said->size()), *said) << "a part lost or changed at " << at;
    at += said->size();
  }
  EXPECT_EQ(at, text.size()) << "the line's end is missing; the client did:\n" << shownLog(did);
  EXPECT_TRUE(lostLines(did).empty()) << shownLog(lostLines(did));
}

}  // namespace kalvox::test
