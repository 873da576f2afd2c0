#include "ClientHabits.h"

namespace kalvox {
namespace {

// The classic client reads the chat line only when it sends it, as does Orion; servers drop
// speech longer than 128 characters.
constexpr ClientHabits kClassic{.name = "klassischer Client"};
constexpr ClientHabits kOrion{.name = "Orion", .hasChatAfterEnter = true};
constexpr ClientHabits kEnhanced{.name = "Enhanced Client"};
// ClassicUO's chat line sends at most its first 100 characters and keeps the rest; after a mode
// switch the line holds no prefix, so the 100 are the text's own. SDL on X11 takes a focus
// change into effect 200 ms after it read it, which a client at 15 frames a second reads up to a
// frame late.
// SystemChatControl.Update switches on "/" (party), "\\" (guild), "|" (alliance), "-" (client
// command) and "," (the shard's UO chat, where the server enables it).
constexpr ClientHabits kClassicUO{.name = "ClassicUO",
                                  .switchesModeAsTyped = true,
                                  .modeCharacters = "/\\|-,",
                                  .messageLimit = 100,
                                  .prefixCountsToLimit = false,
                                  .focusDelay = std::chrono::milliseconds(300),
                                  .frame = std::chrono::milliseconds(70),
                                  .escapeCharacterEmptiesLine = false,
                                  .hasChatAfterEnter = true};
constexpr ClientHabits kTazUO = [] {
  ClientHabits habits = kClassicUO;
  habits.name = "TazUO";
  // TazUO's SystemChatControl.Update also reads "[" and "." (the shard's commands) before a text
  // holding a blank.
  habits.modeCharacters = "/\\|-,[.";
  return habits;
}();
// A client the player named without saying which it is gets what the classic client gets, as
// before; Spielfenster.txt can say which client it is, and whether its chat opens after Enter.
constexpr ClientHabits kOwn{.name = "eigener Client", .hasChatAfterEnter = true};

}  // namespace

const ClientHabits& habitsOf(ClientKind kind) {
  switch (kind) {
    case ClientKind::Classic: return kClassic;
    case ClientKind::Orion: return kOrion;
    case ClientKind::ClassicUO: return kClassicUO;
    case ClientKind::TazUO: return kTazUO;
    case ClientKind::Enhanced: return kEnhanced;
    case ClientKind::Own: return kOwn;
  }
  return kOwn;
}

}  // namespace kalvox
