#pragma once
// A line as the list of steps that bring it into one client, built before anything is pressed:
// which keys and texts, and where the client needs time. Pure data, so each client's sequence is
// checked as such.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ClientHabits.h"
#include "WindowSystem.h"

namespace kalvox {

struct SendStep {
  enum class Kind {
    Front,       // bring the client to the front
    AwaitFocus,  // if it came to the front just now: let it take the focus (wait)
    Press,       // tap the key
    Type,        // type the text
    AwaitFrame,  // let the client read what came so far and act on it in its next frame (wait)
  };
  Kind kind;
  Key key = Key::Escape;               // Press
  std::string text{};                  // Type
  std::chrono::milliseconds wait{0};  // AwaitFocus, AwaitFrame
  bool endsMessage = false;            // Press: the Return that sends a message (not one that opens the chat)

  friend bool operator==(const SendStep&, const SendStep&) = default;
};

// Why a line is not sent at all: nothing of it would arrive as meant.
struct SendRefusal {
  std::string reason;  // German, for the player
  std::string brief;   // the same in a few words, for the main window's strip
};

struct SendPlan {
  std::vector<SendStep> steps;
  // How many messages the line goes out as (a line longer than the client takes is split).
  std::size_t messages = 1;
};

// The chat-mode prefix the line starts with, as the client reads it: "! ", "; ", ": ", and for a
// client that switches as it reads (ClassicUO) one of "/\|-"; or empty.
std::string_view chatPrefix(std::string_view line, const ClientHabits& habits);

// Why the line cannot be typed: a control byte (a Tab or Escape from a file edited elsewhere)
// would act in the client instead of being typed.
std::optional<SendRefusal> refusalForControlBytes(std::string_view line);

// The plan for one line into a client with these habits; chatAfterEnter is the client's option
// "activate chat after Enter" as read from its files or the player's setting.
std::variant<SendPlan, SendRefusal> planSend(std::string_view line, const ClientHabits& habits, bool chatAfterEnter);

}  // namespace kalvox
