#include <gtest/gtest.h>

#include "SendPlan.h"

namespace kalvox {

void PrintTo(const SendStep& step, std::ostream* out) {
  switch (step.kind) {
    case SendStep::Kind::Front: *out << "front"; return;
    case SendStep::Kind::AwaitFocus: *out << "focus " << step.wait.count(); return;
    case SendStep::Kind::Press: *out << (step.key == Key::Escape ? "<Escape>" : "<Return>"); return;
    case SendStep::Kind::Type: *out << "type \"" << step.text << "\""; return;
    case SendStep::Kind::AwaitFrame: *out << "frame " << step.wait.count(); return;
  }
}

namespace {

using namespace std::chrono_literals;
using Steps = std::vector<SendStep>;

const SendStep kFront{SendStep::Kind::Front};
const SendStep kEscape{SendStep::Kind::Press, Key::Escape};
const SendStep kReturn{SendStep::Kind::Press, Key::Return};
const SendStep kSend{SendStep::Kind::Press, Key::Return, {}, {}, true};
SendStep typed(std::string text) { return {SendStep::Kind::Type, Key::Escape, std::move(text)}; }
SendStep frame() { return {SendStep::Kind::AwaitFrame, Key::Escape, {}, habitsOf(ClientKind::ClassicUO).frame}; }
SendStep focus() { return {SendStep::Kind::AwaitFocus, Key::Escape, {}, habitsOf(ClientKind::ClassicUO).focusDelay}; }

Steps classicMessage(const std::string& text) { return {kFront, kEscape, typed("\x1b"), typed(text), kFront, kSend}; }
Steps join(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ChatPrefix, TheSevenModesOfClassicUOAndNothingElse) {
  struct Case {
    const char* line;
    const char* prefix;
  };
  const Case cases[] = {{": lächelt", ": "}, {"; psst", "; "}, {"! Hilfe", "! "}, {"/Gruppe", "/"},
                        {"\\Gilde", "\\"}, {"|Allianz", "|"},  {"-help", "-"},     {":lächelt", ""},
                        {"!Hilfe", ""},    {"Hallo: du", ""},  {"", ""},           {" : x", ""}};
  for (const Case& c : cases) EXPECT_EQ(chatPrefix(c.line, habitsOf(ClientKind::ClassicUO)), c.prefix) << c.line;
  // The classic client and Orion read the three with a blank only.
  for (const ClientKind client : {ClientKind::Classic, ClientKind::Orion}) {
    EXPECT_EQ(chatPrefix("- Er lehnt sich zur\xFC" "ck", habitsOf(client)), "");
    EXPECT_EQ(chatPrefix("/Gruppe", habitsOf(client)), "");
    EXPECT_EQ(chatPrefix("! Hilfe", habitsOf(client)), "! ");
  }
}

// Each client's sequence for each kind of line: the classic client and Orion keep the sequence
// they always had; ClassicUO gets time to take the focus, the prefix on its own with a frame to
// switch in, and with "chat after Enter" a Return that opens the chat first.
TEST(SendPlan, EachClientGetsTheLineInTheWayItTakesIt) {
  struct Case {
    const char* name;
    ClientKind client;
    bool chatAfterEnter;
    std::string line;
    Steps steps;
  };
  const Case cases[] = {
      {"classic, plain", ClientKind::Classic, false, "Hallo", classicMessage("Hallo")},
      {"classic, emote: the prefix goes with the line", ClientKind::Classic, false, ": winkt", classicMessage(": winkt")},
      {"classic has no chat after Enter", ClientKind::Classic, true, "Hallo", classicMessage("Hallo")},
      {"Orion, shout", ClientKind::Orion, false, "! Hilfe", classicMessage("! Hilfe")},
      {"Orion with ConsoleNeedEnter", ClientKind::Orion, true, "Hallo",
       {kFront, kEscape, typed("\x1b"), kReturn, typed("Hallo"), kFront, kSend}},
      {"a player's own client as the classic one", ClientKind::Own, false, "; psst", classicMessage("; psst")},
      {"a player's own client whose chat opens after Enter, as the player says", ClientKind::Own, true, "; psst",
       {kFront, kEscape, typed("\x1b"), kReturn, typed("; psst"), kFront, kSend}},
      {"ClassicUO, plain", ClientKind::ClassicUO, false, "Hallo", {kFront, focus(), kEscape, typed("Hallo"), kFront, kSend}},
      {"ClassicUO, emote", ClientKind::ClassicUO, false, ": l\xE4" "chelt",
       {kFront, focus(), kEscape, typed(": "), frame(), typed("l\xE4" "chelt"), kFront, kSend}},
      {"TazUO, party", ClientKind::TazUO, false, "/kommt her",
       {kFront, focus(), kEscape, typed("/"), frame(), typed("kommt her"), kFront, kSend}},
      {"ClassicUO, only a prefix", ClientKind::ClassicUO, false, "! ",
       {kFront, focus(), kEscape, typed("! "), frame(), kFront, kSend}},
      {"ClassicUO with chat after Enter, whisper", ClientKind::ClassicUO, true, "; psst",
       {kFront, focus(), kEscape, kReturn, frame(), typed("; "), frame(), typed("psst"), kFront, kSend}},
      {"ClassicUO, empty line", ClientKind::ClassicUO, false, "", {kFront, focus(), kEscape, kFront, kSend}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = planSend(c.line, habitsOf(c.client), c.chatAfterEnter);
    ASSERT_TRUE(std::holds_alternative<SendPlan>(plan)) << std::get<SendRefusal>(plan).reason;
    EXPECT_EQ(std::get<SendPlan>(plan).steps, c.steps);
    EXPECT_EQ(std::get<SendPlan>(plan).messages, 1u);
  }
}

// A line longer than the client sends at once goes out as several messages, cut at blanks, each
// with the line's prefix: ClassicUO takes 100 characters after a switch, the classic client 128
// with the prefix. A word longer than that is refused, as nothing cuts it sensibly.
TEST(SendPlan, AnOverlongLineIsSplitAtBlanksEachPartWithItsPrefix) {
  const std::string word9 = "abcdefgh ";  // nine characters with its blank
  std::string long100;
  for (int i = 0; i < 11; ++i) long100 += word9;  // 99 characters
  long100 += "x";                                  // 100, and ending in a word
  {
    SCOPED_TRACE("ClassicUO: 100 after the prefix fit in one message");
    const auto plan = std::get<SendPlan>(planSend(": " + long100, habitsOf(ClientKind::ClassicUO), false));
    EXPECT_EQ(plan.messages, 1u);
  }
  {
    SCOPED_TRACE("ClassicUO: 101 do not");
    const auto plan = std::get<SendPlan>(planSend(": " + long100 + "y", habitsOf(ClientKind::ClassicUO), false));
    const std::string first = long100.substr(0, 98);  // up to the last blank before 100
    EXPECT_EQ(plan.messages, 2u);
    EXPECT_EQ(plan.steps, join({{kFront, focus(), kEscape},
                                {typed(": "), frame(), typed(first), kFront, kSend},
                                {typed(": "), frame(), typed("xy"), kFront, kSend}}));
  }
  {
    SCOPED_TRACE("classic: the prefix counts");
    const std::string line = "! " + std::string(126, 'a').replace(60, 1, " ") + " ende";
    const auto plan = std::get<SendPlan>(planSend(line, habitsOf(ClientKind::Classic), false));
    EXPECT_EQ(plan.messages, 2u);
    // The first part fills the 128 with the prefix: cut at the blank before "ende".
    const std::string first = "! " + std::string(60, 'a') + " " + std::string(65, 'a');
    EXPECT_EQ(plan.steps, join({classicMessage(first), classicMessage("! ende")}));
  }
  {
    SCOPED_TRACE("a word longer than a message");
    const auto plan = planSend("Hallo " + std::string(101, 'a'), habitsOf(ClientKind::ClassicUO), false);
    ASSERT_TRUE(std::holds_alternative<SendRefusal>(plan));
    EXPECT_EQ(std::get<SendRefusal>(plan).reason,
              "Die Zeile enth\xE4lt ein Wort, das l\xE4nger ist, als ClassicUO in einer Nachricht annimmt (100 Zeichen); "
              "sie wurde nicht gesendet.");
  }
}

// The messages a plan types, each as typed between its start and the Return that sends it.
std::vector<std::string> messagesOf(const SendPlan& plan) {
  std::vector<std::string> messages(1);
  for (const SendStep& step : plan.steps) {
    if (step.kind == SendStep::Kind::Type && step.text != "\x1b") messages.back() += step.text;
    if (step.endsMessage) messages.emplace_back();
  }
  messages.pop_back();
  return messages;
}

// A later part of a long line in the normal mode that started with a mode's prefix would go out
// in that mode in ClassicUO (its first words lost, the rest a command): the cut goes to an
// earlier blank. A part's own blanks and characters stay as they are; the classic client reads
// no "-", so a line starting with one is no command there and keeps its blank.
TEST(SendPlan, NoLaterPartOfALongLineStartsAModeTheLineIsNotIn) {
  const std::string words = std::string(60, 'a') + " " + std::string(30, 'b') + " ";  // 92 characters
  for (const auto& [client, mode] : std::vector<std::pair<ClientKind, std::string>>{
           {ClientKind::ClassicUO, "-"}, {ClientKind::ClassicUO, "/"}, {ClientKind::ClassicUO, "\\"},
           {ClientKind::ClassicUO, "|"}, {ClientKind::ClassicUO, ","}, {ClientKind::ClassicUO, ": "},
           {ClientKind::ClassicUO, "! "}, {ClientKind::ClassicUO, "; "}, {ClientKind::TazUO, "."},
           {ClientKind::TazUO, "["}}) {
    SCOPED_TRACE(std::string(habitsOf(client).name) + ", a part would start with " + mode);
    const std::string line = words + mode + std::string(20, 'c');
    const auto plan = planSend(line, habitsOf(client), false);
    ASSERT_TRUE(std::holds_alternative<SendPlan>(plan)) << std::get<SendRefusal>(plan).reason;
    const std::vector<std::string> messages = messagesOf(std::get<SendPlan>(plan));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0] + " " + messages[1], line) << "only the blank at the cut goes";
    EXPECT_FALSE(messages[1].starts_with(mode.substr(0, 1))) << messages[1];
    EXPECT_LE(messages[1].size(), 100u);
  }
  struct Case {
    const char* name;
    ClientKind client;
    std::string line;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"ClassicUO in the emote mode: a part goes into that mode and switches nothing", ClientKind::ClassicUO,
       ": " + words + "-" + std::string(20, 'c'), {": " + words.substr(0, 91), ": -" + std::string(20, 'c')}},
      {"classic: a dash is no mode, the line keeps its blanks", ClientKind::Classic,
       "- Er lehnt " + std::string(110, 'e') + " - " + std::string(20, 'f'),
       {"- Er lehnt " + std::string(110, 'e') + " -", std::string(20, 'f')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = planSend(c.line, habitsOf(c.client), false);
    ASSERT_TRUE(std::holds_alternative<SendPlan>(plan)) << std::get<SendRefusal>(plan).reason;
    EXPECT_EQ(messagesOf(std::get<SendPlan>(plan)), c.messages);
    EXPECT_EQ(std::get<SendPlan>(plan).messages, c.messages.size());
  }
  const auto refused = planSend(std::string(99, 'a') + " -" + std::string(20, 'b'), habitsOf(ClientKind::ClassicUO), false);
  ASSERT_TRUE(std::holds_alternative<SendRefusal>(refused)) << "no blank cuts it without a part starting a mode";
  EXPECT_EQ(std::get<SendRefusal>(refused).reason,
            "Die Zeile l\xE4sst sich an keinem Leerzeichen so teilen, dass jeder Teil h\xF6" "chstens 100 Zeichen hat (so "
            "viele nimmt ClassicUO in einer Nachricht an) und keiner mit einem Zeichen f\xFCr eine andere Chat-Art beginnt; "
            "sie wurde nicht gesendet.");
}

// A Tab, Escape or Backspace from a file edited elsewhere would act in the client: the line is
// refused whole, and the player learns where.
TEST(SendPlan, AControlByteRefusesTheLine) {
  for (const ClientKind client : {ClientKind::Classic, ClientKind::ClassicUO}) {
    const auto plan = planSend(std::string("Hallo\x1b" "da"), habitsOf(client), false);
    ASSERT_TRUE(std::holds_alternative<SendRefusal>(plan));
    EXPECT_EQ(std::get<SendRefusal>(plan).reason,
              "Die Zeile enth\xE4lt an Stelle 6 ein Steuerzeichen (0x1B); sie wurde nicht gesendet.");
  }
  EXPECT_FALSE(refusalForControlBytes("\xA0\xFF Hallo"));
  EXPECT_TRUE(refusalForControlBytes("\t"));
}

}  // namespace
}  // namespace kalvox
