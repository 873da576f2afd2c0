/*
 * Models a game client's chat line frame by frame. frame() passes each input to take(), which
 * edits the line, sends it or reports text it drops, and then calls update() once for the effects
 * that wait until all input is in: the mode switch and the opening of the chat. Outputs are
 * appended to one vector, so their order is the order of events. The text helpers turn an output
 * into a log line and read escaped text back as bytes.
 */
#include "ChatLine.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Win1252.h"

namespace kalvox::standin {
namespace {

struct Prefix {
  std::u32string_view text;
  ChatMode mode;
};

// The first three need their space, so ":)" stays speech while "/hi" is party. No two entries
// begin with the same character, so table order does not matter.
constexpr std::array<Prefix, 7> kPrefixes{{
    {U": ", ChatMode::Emote},
    {U"; ", ChatMode::Whisper},
    {U"! ", ChatMode::Yell},
    {U"/", ChatMode::Party},
    {U"\\", ChatMode::Guild},
    {U"|", ChatMode::Alliance},
    {U"-", ChatMode::Command},
}};

const Prefix* prefixOf(std::u32string_view line) {
  for (const Prefix& prefix : kPrefixes) {
    if (line.starts_with(prefix.text)) return &prefix;
  }
  return nullptr;
}

// SDL passes no text that starts with a control character; Orion takes none either.
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string utf32ToUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string_view modeName(ChatMode mode) {
  switch (mode) {
    case ChatMode::Speech: return "speech";
    case ChatMode::Emote: return "emote";
    case ChatMode::Whisper: return "whisper";
    case ChatMode::Yell: return "yell";
    case ChatMode::Party: return "party";
    case ChatMode::Guild: return "guild";
    case ChatMode::Alliance: return "alliance";
    case ChatMode::Command: return "command";
  }
  return "?";
}

std::string escapeText(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    char buffer[16];
    const auto byte = unicodeToWin1252(c);
    // Tested before the printable range, which includes the backslash; written singly, it would
    // look to unescapeText() like the start of an escape.
    if (c == U'\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (byte) {
      std::snprintf(buffer, sizeof buffer, "\\x%02X", *byte);
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

std::optional<std::string> unescapeText(std::string_view escaped) {
  std::string bytes;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      bytes += escaped[i];
      continue;
    }
    // The index checks come first, so an escape cut off at the end, such as \xE, gives nullopt
    // instead of a read past the end.
    if (i + 1 < escaped.size() && escaped[i + 1] == '\\') {
      bytes += '\\';
      ++i;
    } else if (i + 3 < escaped.size() && escaped[i + 1] == 'x' && hexDigit(escaped[i + 2]) >= 0 &&
               hexDigit(escaped[i + 3]) >= 0) {
      bytes += static_cast<char>(hexDigit(escaped[i + 2]) * 16 + hexDigit(escaped[i + 3]));
      i += 3;
    } else {
      return std::nullopt;  // \u{...}: no byte stands for it
    }
  }
  return bytes;
}

std::string logLine(const ChatOutput& output) {
  const std::string mode(modeName(output.mode));
  switch (output.kind) {
    case ChatOutput::Kind::Said: return "said " + mode + " " + escapeText(output.text);
    case ChatOutput::Kind::Empty: return "empty " + mode;
    case ChatOutput::Kind::Kept: return "kept " + escapeText(output.text);
    case ChatOutput::Kind::Switched: return "mode " + mode;
    case ChatOutput::Kind::Dropped: return "dropped " + std::string(output.reason) + " " + escapeText(output.text);
    // The key's name goes out as plain UTF-8, not escaped like the other texts.
    case ChatOutput::Kind::Macro: return "macro " + utf32ToUtf8(output.text);
    case ChatOutput::Kind::Opened: return "chat open";
    case ChatOutput::Kind::Closed: return "chat closed";
  }
  return "?";
}

// open_ is computed from line_, which works only because the class declares line_ first and
// members are initialised in declaration order.
ChatLine::ChatLine(ChatClient client, bool chatAfterEnter, std::u32string draft, bool focused)
    : client_(client), chatAfterEnter_(chatAfterEnter), line_(std::move(draft)), open_(!line_.empty()),
      focused_(focused) {}

std::vector<ChatOutput> ChatLine::frame(const std::vector<ChatInput>& inputs) {
  std::vector<ChatOutput> out;
  for (const ChatInput& input : inputs) take(input, out);
  update(out);
  return out;
}

void ChatLine::take(const ChatInput& input, std::vector<ChatOutput>& out) {
  switch (input.kind) {
    case ChatInput::Kind::Text:
      typed(input.text, out);
      break;
    case ChatInput::Kind::Escape:
      if (chatAfterEnter_ && open_) {
        open_ = false;
        out.push_back({ChatOutput::Kind::Closed});
      }
      break;
    case ChatInput::Kind::Return:
      enter(out);
      break;
    case ChatInput::Kind::Key:
      if (closed()) out.push_back({ChatOutput::Kind::Macro, ChatMode::Speech, input.text});
      break;
    case ChatInput::Kind::Focus:
      focused_ = !input.text.empty();
      break;
  }
}

void ChatLine::typed(std::u32string_view text, std::vector<ChatOutput>& out) {
  // Must precede the control character test, which would silently discard U+000D.
  if (client_ == ChatClient::Orion && text == U"\r") {
    enter(out);
    return;
  }
  if (text.empty() || isControl(text.front())) return;
  const auto drop = [&](std::string_view reason, std::u32string_view what) {
    out.push_back({ChatOutput::Kind::Dropped, mode_, std::u32string(what), reason});
  };
  if (!focused_) return drop("unfocused", text);
  if (closed()) return drop("closed", text);
  if (client_ == ChatClient::Orion && line_.size() + text.size() > kOrionLineLimit) {
    // Fills the line to the limit and reports only the overflow: with 120 characters held and 12
    // typed, room is 8 and the last 4 are dropped. The min() keeps the subtraction from wrapping
    // when a draft is already over the limit.
    const std::size_t room = kOrionLineLimit - std::min(line_.size(), kOrionLineLimit);
    line_ += text.substr(0, room);
    return drop("full", text.substr(room));
  }
  line_ += text;
}

void ChatLine::enter(std::vector<ChatOutput>& out) {
  if (closed()) {
    // Only noted here; update() opens the chat, so text later in the same frame still meets
    // closed() and is dropped.
    opening_ = true;
    return;
  }
  // send() reads mode_, so the reset comes after it. A rest kept in the line is thus in Speech
  // mode, and update() checks it for a prefix in this same frame.
  send(out);
  mode_ = ChatMode::Speech;
  if (chatAfterEnter_) {
    open_ = false;
    out.push_back({ChatOutput::Kind::Closed});
  }
}

void ChatLine::send(std::vector<ChatOutput>& out) {
  ChatMode mode = mode_;
  std::u32string text = line_;
  line_.clear();
  if (client_ == ChatClient::Orion) {
    if (const Prefix* prefix = prefixOf(text)) {
      mode = prefix->mode;
      text.erase(0, prefix->text.size());
    }
  } else if (text.size() > kClassicUOSendLimit) {
    // The search includes index 100, so 100 characters followed by a space go out whole. For 120
    // characters with the last such space at index 95, 95 go out and the 24 from index 96 stay. A
    // space at index 0 does not count, as cutting there would send nothing.
    const std::size_t space = text.rfind(U' ', kClassicUOSendLimit);
    const bool atSpace = space != std::u32string::npos && space > 0;
    const std::size_t cut = atSpace ? space : kClassicUOSendLimit;
    line_ = text.substr(cut + (atSpace ? 1 : 0));
    text.resize(cut);
  }
  if (text.empty()) {
    out.push_back({ChatOutput::Kind::Empty, mode});
  } else {
    out.push_back({ChatOutput::Kind::Said, mode, text});
  }
  if (!line_.empty()) out.push_back({ChatOutput::Kind::Kept, mode_, line_});
}

void ChatLine::update(std::vector<ChatOutput>& out) {
  // Only Speech mode looks for a prefix, so once ": " has switched to emote, a following "/" is
  // ordinary text.
  if (client_ == ChatClient::ClassicUO && mode_ == ChatMode::Speech) {
    if (const Prefix* prefix = prefixOf(line_)) {
      mode_ = prefix->mode;
      line_.clear();
      out.push_back({ChatOutput::Kind::Switched, mode_});
    }
  }
  if (opening_) {
    opening_ = false;
    open_ = true;
    out.push_back({ChatOutput::Kind::Opened});
  }
}

}  // namespace kalvox::standin
