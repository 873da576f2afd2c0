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
SendStep type(std::string text) { return {SendStep::Kind::Type, Key::Escape, std::move(text)}; }
SendStep awaitFrame(std::chrono::milliseconds wait) { return {SendStep::Kind::AwaitFrame, Key::Escape, {}, wait}; }

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The text in parts of at most limit characters, cut at blanks; nothing when a word alone is
// longer than that.
std::optional<std::vector<std::string>> splitAtBlanks(std::string_view text, std::size_t limit) {
  std::vector<std::string> parts;
  while (text.size() > limit) {
    const std::size_t cut = text.rfind(' ', limit);
    if (cut == std::string_view::npos || limit == 0) return std::nullopt;
    const std::string_view part = withoutBlanks(text.substr(0, cut));
    if (!part.empty()) parts.emplace_back(part);
    text = withoutBlanks(text.substr(cut));
  }
  if (!text.empty() || parts.empty()) parts.emplace_back(text);
  return parts;
}

std::string tooLong(std::size_t limit, std::string_view client) {
  return "Die Zeile enth\xE4lt ein Wort, das l\xE4nger ist, als " + std::string(client) + " in einer Nachricht annimmt (" +
         std::to_string(limit) + " Zeichen); sie wurde nicht gesendet.";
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
  steps.push_back(press(Key::Return));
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
  steps.push_back(press(Key::Return));
}

}  // namespace

std::string_view chatPrefix(std::string_view line) {
  for (const std::string_view prefix : kBlankPrefixes) {
    if (line.starts_with(prefix)) return line.substr(0, prefix.size());
  }
  if (!line.empty() && kOneCharacterPrefixes.find(line.front()) != std::string_view::npos) return line.substr(0, 1);
  return {};
}

std::optional<SendRefusal> refusalForControlBytes(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x20) continue;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    return SendRefusal{"Die Zeile enth\xE4lt an Stelle " + std::to_string(i + 1) + " ein Steuerzeichen (" + code +
                       "); sie wurde nicht gesendet."};
  }
  return std::nullopt;
}

std::variant<SendPlan, SendRefusal> planSend(std::string_view line, const ClientHabits& habits, bool chatAfterEnter) {
  if (auto refusal = refusalForControlBytes(line)) return *refusal;
  chatAfterEnter = chatAfterEnter && habits.hasChatAfterEnter;
  const std::string_view prefix = chatPrefix(line);
  const std::string_view text = line.substr(prefix.size());
  const std::size_t room = habits.prefixCountsToLimit ? habits.messageLimit - std::min(prefix.size(), habits.messageLimit)
                                                      : habits.messageLimit;
  const auto parts = splitAtBlanks(text, room);
  if (!parts) return SendRefusal{tooLong(room, habits.name)};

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
