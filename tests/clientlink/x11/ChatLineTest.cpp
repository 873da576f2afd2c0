// The stand-ins' chat line: frames of input in, what the client said and did out.

#include <gtest/gtest.h>

#include "ChatLine.h"

namespace kalvox::standin {
namespace {

using Frames = std::vector<std::vector<ChatInput>>;
using Log = std::vector<std::string>;

// Shortens the frames in the table below: each call is one text event, so {text(U":"), text(U" ")}
// is two events within one frame.
ChatInput text(std::u32string characters) { return ChatInput::typed(std::move(characters)); }
const ChatInput kEsc = ChatInput::escape();
const ChatInput kReturn = ChatInput::enter();

// One row of the table. client, chatAfterEnter and draft build the chat line, frames are played
// into it, and log and left are compared with what comes out.
struct Case {
  const char* name;
  ChatClient client;
  bool chatAfterEnter;
  std::u32string draft;
  // Each inner list is one frame, and the grouping is part of the case: ": winkt" and Return in
  // one ClassicUO frame give plain speech, while the same input spread over frames gives an emote.
  Frames frames;
  // The entries of all frames in one list, in order; it does not show which frame an entry came
  // from.
  Log log;
  // A row that leaves this out still checks something: that nothing remains in the line.
  std::u32string left = {};  // in the chat line at the end
};

// Takes the chat line by reference because mode and text carry over from frame to frame, and the
// caller reads line() from the same object afterwards.
Log run(ChatLine& chat, const Frames& frames) {
  Log log;
  for (const auto& frame : frames) {
    for (const ChatOutput& output : chat.frame(frame)) log.push_back(logLine(output));
  }
  return log;
}

// The second space has index 100, just behind the first 100 characters. A search that stopped at
// index 99 would find the one at 60 and send only the a's. The space at the cut goes into neither
// part: 100 characters are said and the 20 c's are kept.
const std::u32string kLong =  // 60 + 1 + 39 + 1 + 20 characters: the space at 100 is the cut
    std::u32string(60, U'a') + U" " + std::u32string(39, U'b') + U" " + std::u32string(20, U'c');

// The rows use kEsc, kReturn and kLong, which are initialised in the order written, so those must
// stay above. The two clients differ on the same text: ": winkt" sent within one frame is plain
// speech for ClassicUO but an emote for Orion, where the character 13 does the sending that
// ClassicUO leaves to the Return key. At Orion's limit, 126 x's and "abc" make 129 characters, so
// the c is dropped and 128 go out.
const Case kCases[] = {
    {"plain line", ChatClient::ClassicUO, false, U"", {{text(U"Hallo Welt"), kReturn}}, {"said speech Hallo Welt"}},
    {"prefix in a frame of its own, then the rest", ChatClient::ClassicUO, false, U"",
     {{text(U":"), text(U" ")}, {text(U"winkt")}, {kReturn}}, {"mode emote", "said emote winkt"}},
    {"burst: the rest is emptied with the prefix", ChatClient::ClassicUO, false, U"",
     {{text(U"! Hallo")}, {kReturn}}, {"mode yell", "empty yell"}},
    {"burst over two frames: what came later goes out", ChatClient::ClassicUO, false, U"",
     {{text(U"; ps")}, {text(U"st")}, {kReturn}}, {"mode whisper", "said whisper st"}},
    {"Return in the prefix's frame: plain speech with the prefix", ChatClient::ClassicUO, false, U"",
     {{text(U": winkt"), kReturn}}, {"said speech : winkt"}},
    {"a colon without its blank is no prefix", ChatClient::ClassicUO, false, U"",
     {{text(U":")}, {text(U"-)")}, {kReturn}}, {"said speech :-)"}},
    {"one-character prefixes", ChatClient::ClassicUO, false, U"",
     {{text(U"/")}, {text(U"a")}, {kReturn}, {text(U"\\")}, {text(U"b")}, {kReturn},
      {text(U"|")}, {text(U"c")}, {kReturn}, {text(U"-")}, {text(U"d")}, {kReturn}},
     {"mode party", "said party a", "mode guild", "said guild b", "mode alliance", "said alliance c", "mode command",
      "said command d"}},
    {"the mode is normal again after a send", ChatClient::ClassicUO, false, U"",
     {{text(U": ")}, {text(U"x")}, {kReturn}, {text(U"y"), kReturn}}, {"mode emote", "said emote x", "said speech y"}},
    {"Escape keeps a draft, the line is appended", ChatClient::ClassicUO, false, U"Hallo ",
     {{kEsc, text(U"Welt")}, {kReturn}}, {"said speech Hallo Welt"}},
    {"a draft before a prefix hides it", ChatClient::ClassicUO, false, U"x",
     {{kEsc}, {text(U": ")}, {text(U"y")}, {kReturn}}, {"said speech x: y"}},
    {"control characters and text without the focus are dropped", ChatClient::ClassicUO, false, U"",
     {{text(U"\x1b"), text(U"a"), text(U"\r")},
      {ChatInput::focus(false), text(U"b")},
      {ChatInput::focus(true), kReturn}},
     {"dropped unfocused b", "said speech a"}},
    {"over 100: cut at the last space at or before 100, the rest kept", ChatClient::ClassicUO, false, U"",
     {{text(kLong), kReturn}},
     {"said speech " + std::string(60, 'a') + " " + std::string(39, 'b'), "kept " + std::string(20, 'c')},
     std::u32string(20, U'c')},
    {"over 100 without a space: the first 100", ChatClient::ClassicUO, false, U"",
     {{text(std::u32string(105, U'x')), kReturn}}, {"said speech " + std::string(100, 'x'), "kept xxxxx"}, U"xxxxx"},
    {"exactly 100 go out whole", ChatClient::ClassicUO, false, U"",
     {{text(std::u32string(100, U'x')), kReturn}}, {"said speech " + std::string(100, 'x')}},
    {"chat after Enter: closed, text dropped and letters fire macros", ChatClient::ClassicUO, true, U"",
     {{ChatInput::key(U"a"), text(U"a"), kReturn, text(U"b")}, {text(U"c")}, {kReturn}},
     {"macro a", "dropped closed a", "dropped closed b", "chat open", "said speech c", "chat closed"}},
    {"chat after Enter: Return on an empty line closes, Escape closes keeping the draft", ChatClient::ClassicUO, true,
     U"",
     {{kReturn}, {kReturn}, {kReturn}, {text(U"ab")}, {kEsc, text(U"x")}, {kReturn}, {text(U"c"), kReturn}},
     {"chat open", "empty speech", "chat closed", "chat open", "chat closed", "dropped closed x", "chat open",
      "said speech abc", "chat closed"}},
    {"chat after Enter: a prefix after opening", ChatClient::ClassicUO, true, U"",
     {{kEsc, kReturn}, {text(U": ")}, {text(U"winkt")}, {kReturn}},
     {"chat open", "mode emote", "said emote winkt", "chat closed"}},
    {"Orion: a burst with Return as the character 13", ChatClient::Orion, false, U"",
     {{kEsc, text(U"\x1b"), text(U": winkt"), text(U"\r")}, {text(U"; psst"), text(U"\r")}},
     {"said emote winkt", "said whisper psst"}},
    {"Orion: at most 128 characters, sent whole", ChatClient::Orion, false, U"",
     {{text(std::u32string(126, U'x')), text(U"abc"), text(U"\r")}},
     {"dropped full c", "said speech " + std::string(126, 'x') + "ab"}},
    {"Orion: ConsoleNeedEnter", ChatClient::Orion, true, U"",
     {{text(U"a")}, {text(U"\r")}, {text(U"! b")}, {text(U"\r")}},
     {"dropped closed a", "chat open", "said yell b", "chat closed"}},
};

TEST(ChatLine, FramesOfInputGiveWhatTheClientSays) {
  // The checks inside are EXPECTs, so a failing row does not keep the later ones from running.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new chat line for each row, so no mode or kept text reaches the next one.
    ChatLine chat(c.client, c.chatAfterEnter, c.draft);
    EXPECT_EQ(run(chat, c.frames), c.log);
    // Holds only after run() has played the frames, so it has to follow the check of the log.
    EXPECT_EQ(chat.line(), c.left);
  }
}

TEST(ChatLine, LoggedTextReadsBackAsItsWindows1252Bytes) {
  const std::u32string text = U"a\\b \u00e4\u20ac\u0152\u00ff";
  // The backslash is doubled so that a typed one cannot be read as the start of an escape. The
  // euro sign, U+20AC, becomes its Windows-1252 byte 80, not its code point.
  EXPECT_EQ(escapeText(text), "a\\\\b \\xE4\\x80\\x8C\\xFF");
  EXPECT_EQ(unescapeText(escapeText(text)), "a\\b \xE4\x80\x8C\xFF");
  // U+263A has no byte in Windows-1252, so the log shows its code point in braces; reading that
  // back gives no value rather than a substitute character.
  EXPECT_EQ(escapeText(U"\u263a"), "\\u{263A}");
  EXPECT_EQ(unescapeText("\\u{263A}"), std::nullopt);
}

}  // namespace
}  // namespace kalvox::standin
