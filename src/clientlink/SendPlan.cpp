#include "SendPlan.h"

#include <cstdio>
#include <optional>

namespace kalvox {
namespace {

constexpr std::string_view kBlankPrefixes[] = {"! ", "; ", ": "};
constexpr std::string_view kOneCharacterPrefixes = "/\\|-";

SendStep front() { return {SendStep::Kind::Front}; }
SendStep awaitFocus(std::chrono::milliseconds wait) { return {SendStep::Kind::AwaitFocus, Key::Escape, {}, wait}; }
SendStep press(Key key) { return {SendStep::Kind::Press, key}; }
SendStep sendMessage() { return {SendStep::Kind::Press, Key::Return, {}, {}, true}; }
SendStep type(std::string text) { return {SendStep::Kind::Type, Key::Escape, std::move(text)}; }
SendStep awaitFrame(std::chrono::milliseconds wait) { return {SendStep::Kind::AwaitFrame, Key::Escape, {}, wait}; }

std::string_view withoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Whether a message starting so goes out in another mode than the normal one.
bool startsMode(std::string_view text, const ClientHabits& habits) {
  for (const std::string_view prefix : kBlankPrefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return !text.empty() && habits.modeCharacters.find(text.front()) != std::string_view::npos;
}

// The text in parts of at most limit characters, cut at blanks (the client drops the blanks
// where it cuts, and so does this); nothing when no blank cuts it so. In the normal mode no later
// part may start with a mode's prefix, or the client would send it in that mode: the cut goes to
// an earlier blank then.
std::optional<std::vector<std::string>> splitAtBlanks(std::string_view text, std::size_t limit, bool normalMode,
                                                      const ClientHabits& habits) {
  std::vector<std::string> parts;
  while (text.size() > limit) {
    std::optional<std::size_t> cut;
    for (std::size_t blank = text.rfind(' ', limit); blank != std::string_view::npos && blank > 0;
         blank = text.rfind(' ', blank - 1)) {
      const std::string_view rest = withoutLeadingBlanks(text.substr(blank));
      if (withoutTrailingBlanks(text.substr(0, blank)).empty()) break;
      if (rest.empty() || !normalMode || !startsMode(rest, habits)) {
        cut = blank;
        break;
      }
    }
    if (!cut) return std::nullopt;
    parts.emplace_back(withoutTrailingBlanks(text.substr(0, *cut)));
    text = withoutLeadingBlanks(text.substr(*cut));
  }
  if (!text.empty() || parts.empty()) parts.emplace_back(text);
  return parts;
}

std::string tooLong(std::size_t limit, std::string_view client) {
  return "Die Zeile enth\xE4lt ein Wort, das l\xE4nger ist, als " + std::string(client) + " in einer Nachricht annimmt (" +
         std::to_string(limit) + " Zeichen); sie wurde nicht gesendet.";
}

std::string noCutOutsideModes(std::size_t limit, std::string_view client) {
  return "Die Zeile l\xE4sst sich an keinem Leerzeichen so teilen, dass jeder Teil h\xF6" "chstens " +
         std::to_string(limit) + " Zeichen hat (so viele nimmt " + std::string(client) +
         " in einer Nachricht an) und keiner mit einem Zeichen f\xFCr eine andere Chat-Art beginnt; sie wurde nicht "
         "gesendet.";
}

// A classic client's message: its chat line emptied by Escape and the Escape character, the
// whole line, then Return. The client reads the prefix when it sends.
void addClassicMessage(std::vector<SendStep>& steps, const std::string& message, bool chatAfterEnter) {
  steps.push_back(front());
  steps.push_back(press(Key::Escape));
  steps.push_back(type("\x1b"));
  if (chatAfterEnter) steps.push_back(press(Key::Return));
  steps.push_back(type(message));
  steps.push_back(front());
  steps.push_back(sendMessage());
}

// A message into a client that acts on a prefix in the frame after it came: the prefix, a frame
// for the switch (which empties the line), then the rest; with chat after Enter a Return opens
// the chat first, which it does in its frame too.
void addFramedMessage(std::vector<SendStep>& steps, std::string_view prefix, const std::string& text,
                      const ClientHabits& habits, bool chatAfterEnter) {
  if (chatAfterEnter) {
    steps.push_back(press(Key::Return));
    steps.push_back(awaitFrame(habits.frame));
  }
  if (!prefix.empty()) {
    steps.push_back(type(std::string(prefix)));
    steps.push_back(awaitFrame(habits.frame));
  }
  if (!text.empty()) steps.push_back(type(text));
  steps.push_back(front());
  steps.push_back(sendMessage());
}

}  // namespace

std::string_view chatPrefix(std::string_view line, const ClientHabits& habits) {
  for (const std::string_view prefix : kBlankPrefixes) {
    if (line.starts_with(prefix)) return line.substr(0, prefix.size());
  }
  // The classic client and Orion read only the three above; "- Er lehnt sich zurück" is a line
  // of its own to them.
  if (habits.switchesModeAsTyped && !line.empty() && kOneCharacterPrefixes.find(line.front()) != std::string_view::npos) {
    return line.substr(0, 1);
  }
  return {};
}

std::optional<SendRefusal> refusalForControlBytes(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x20) continue;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    return SendRefusal{"Die Zeile enth\xE4lt an Stelle " + std::to_string(i + 1) + " ein Steuerzeichen (" + code +
                       "); sie wurde nicht gesendet.",
                       "Nicht gesendet: Steuerzeichen in der Zeile"};
  }
  return std::nullopt;
}

std::variant<SendPlan, SendRefusal> planSend(std::string_view line, const ClientHabits& habits, bool chatAfterEnter) {
  if (auto refusal = refusalForControlBytes(line)) return *refusal;
  chatAfterEnter = chatAfterEnter && habits.hasChatAfterEnter;
  const std::string_view prefix = chatPrefix(line, habits);
  const std::string_view text = line.substr(prefix.size());
  const std::size_t room = habits.prefixCountsToLimit ? habits.messageLimit - std::min(prefix.size(), habits.messageLimit)
                                                      : habits.messageLimit;
  const auto parts = splitAtBlanks(text, room, prefix.empty(), habits);
  if (!parts) {
    const bool wordTooLong = !splitAtBlanks(text, room, false, habits);
    if (wordTooLong) return SendRefusal{tooLong(room, habits.name), "Nicht gesendet: ein Wort ist zu lang"};
    return SendRefusal{noCutOutsideModes(room, habits.name), "Nicht gesendet: Zeile nicht teilbar"};
  }

  SendPlan plan;
  plan.messages = parts->size();
  if (!habits.switchesModeAsTyped) {
    for (const std::string& part : *parts) addClassicMessage(plan.steps, std::string(prefix) + part, chatAfterEnter);
    return plan;
  }
  plan.steps.push_back(front());
  plan.steps.push_back(awaitFocus(habits.focusDelay));
  // The Escape key cancels a target cursor or prompt; it leaves the chat line as it is.
  plan.steps.push_back(press(Key::Escape));
  for (const std::string& part : *parts) addFramedMessage(plan.steps, prefix, part, habits, chatAfterEnter);
  return plan;
}

}  // namespace kalvox
