#pragma once
// The chat line of a game client, as the stand-in clients model it: what the client does with
// the keys and characters it read in a frame, and what it says. Pure logic, shared by the X11 and
// the Win32 stand-in so both behave alike.
//
// ClassicUO and TazUO run in frames (60 a second, 15 or fewer on a slow machine). Each frame
// first takes all input waiting, then updates. Characters go into the chat line as they are
// read; Return sends the line at once. In the update, while the line is in its normal mode, a
// line that starts with a prefix switches the mode and is EMPTIED:
//   ": " emote   "; " whisper   "! " yell   "/" party   "\" guild   "|" alliance   "-" command
// So a prefix typed in a frame of its own switches the mode and the rest follows into the empty
// line; typed in one burst with the rest, the rest is emptied with it; read in the same frame as
// Return, the line has gone out already, as plain speech with the prefix in it.
// Escape cancels a target or a prompt and leaves the line alone, so a draft stays and a new line
// is appended to it. Return sends at most 100 characters: a longer line goes out cut at its last
// space at or before the 100th character (that space goes with neither part), or as its first
// 100 when it has no space there, and the rest stays in the chat line. After a send the mode is
// normal again. Text is dropped while the window does not have the keyboard focus, and control
// characters always.
// "Activate chat after Enter": while the chat is closed, text is dropped and letter keys fire the
// player's macros. Return opens the chat in the update of the frame it was read in, so text read
// in that frame is still dropped; Return in an open chat sends the line (if any) and closes the
// chat; Escape closes it, the draft staying.
//
// Orion reads its input as it comes, so its stand-in runs a frame per message. It takes the
// character 13 as Return, reads the prefix only when it sends (a burst does no harm), holds at
// most 128 characters and sends them whole; ConsoleNeedEnter works as chat-after-Enter.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvox::standin {

enum class ChatClient { ClassicUO, Orion };

enum class ChatMode { Speech, Emote, Whisper, Yell, Party, Guild, Alliance, Command };

// "speech", "emote", ...: as the log names it.
std::string_view modeName(ChatMode mode);

struct ChatInput {
  enum class Kind {
    Text,    // characters typed
    Escape,  // the Escape key
    Return,  // the Return key
    Key,     // another key that types a character (a letter): a macro's key when the chat is closed
    Focus,   // the window got (text "1") or lost (empty text) the keyboard focus, as the client sees it
  };
  Kind kind;
  std::u32string text;

  static ChatInput typed(std::u32string characters) { return {Kind::Text, std::move(characters)}; }
  static ChatInput escape() { return {Kind::Escape, {}}; }
  static ChatInput enter() { return {Kind::Return, {}}; }
  static ChatInput key(std::u32string name) { return {Kind::Key, std::move(name)}; }
  static ChatInput focus(bool focused) { return {Kind::Focus, focused ? U"1" : U""}; }
};

struct ChatOutput {
  enum class Kind {
    Said,      // a line went out in its mode
    Empty,     // Return with an empty line: nothing went out
    Kept,      // what stayed in the chat line after a cut
    Switched,  // a prefix switched the mode; the line was emptied
    Dropped,   // text not taken (reason: "unfocused", "closed", "full")
    Macro,     // a key fired a macro
    Opened,    // the chat opened
    Closed,    // the chat closed
  };
  Kind kind;
  ChatMode mode = ChatMode::Speech;
  std::u32string text = {};
  std::string_view reason = {};

  bool operator==(const ChatOutput&) const = default;
};

// The output as one log line, without its line break: "said emote winkt", "macro a", ... Text is
// written as Windows-1252: printable ASCII as itself (the backslash doubled), any other byte as
// \xNN, a character the code page lacks as \u{XXXX}.
std::string logLine(const ChatOutput& output);

// Text as logLine writes it.
std::string escapeText(std::u32string_view text);
// Such text as its Windows-1252 bytes; nothing when it is not so written or holds a character the
// code page lacks.
std::optional<std::string> unescapeText(std::string_view escaped);

class ChatLine {
 public:
  static constexpr std::size_t kClassicUOSendLimit = 100;
  static constexpr std::size_t kOrionLineLimit = 128;

  // chatAfterEnter: ClassicUO's "Activate chat after Enter" or Orion's ConsoleNeedEnter. A draft
  // is what the player left in the chat line; with chat-after-Enter the chat starts open then.
  ChatLine(ChatClient client, bool chatAfterEnter, std::u32string draft = {}, bool focused = true);

  // One frame: the input read at its start, in order, then the update. What the client did.
  std::vector<ChatOutput> frame(const std::vector<ChatInput>& inputs);

  const std::u32string& line() const { return line_; }
  ChatMode mode() const { return mode_; }
  bool chatOpen() const { return open_; }

 private:
  void take(const ChatInput& input, std::vector<ChatOutput>& out);
  void typed(std::u32string_view text, std::vector<ChatOutput>& out);
  void enter(std::vector<ChatOutput>& out);
  void send(std::vector<ChatOutput>& out);
  void update(std::vector<ChatOutput>& out);
  bool closed() const { return chatAfterEnter_ && !open_; }

  ChatClient client_;
  bool chatAfterEnter_;
  std::u32string line_;
  ChatMode mode_ = ChatMode::Speech;
  bool open_;
  bool opening_ = false;
  bool focused_;
};

}  // namespace kalvox::standin
