#pragma once
// Characters missing from the keyboard map, bound to keycodes that carry no symbol. Each is bound
// at both shift levels, so no client reads it as a lower/upper case pair.
//
// Clients read a key's symbol from their copy of the map when they handle the key, and refresh
// that copy when they get to the map's change notice, which can be long after the key was sent
// (a game reads its input once a frame). A keycode that changes too soon after it was pressed
// therefore reaches the client as the wrong character, or none. So a binding stays in place
// while this object lives and changes only when its keycode is needed for another character,
// and then only once the client has confirmed it read the keys before (see PingFence), or,
// from a client that does not answer, after the settle time since its last press; at the end
// the map is restored the same way.
// Lines that reuse the same few characters (ä, ö, ü, ß, €) change the map once, not per line.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <set>
#include <vector>

namespace kalvox::x11 {

class PingFence;

class SpareKeyBindings {
 public:
  // Asking the client whether it has read the keys: the fence (which must outlive this object)
  // and how long after a key its answer may take.
  struct Confirmation {
    PingFence* fence = nullptr;
    std::chrono::milliseconds answerLimit{0};
  };

  SpareKeyBindings(Display* display, std::chrono::milliseconds settle, Confirmation confirmation);
  // Restores the map.
  ~SpareKeyBindings();
  SpareKeyBindings(const SpareKeyBindings&) = delete;
  SpareKeyBindings& operator=(const SpareKeyBindings&) = delete;

  // Takes note of the map as the server has it now: keycodes without symbols join, and a keycode
  // whose binding someone else replaced (a new layout, another program) is no longer ours.
  void sync();

  // The keys go to a Windows program under Wine, or no longer. Wine turns a key into a character
  // only when the program translates the key's message, with the map of that moment; and it
  // gives keycodes it did not know at its start virtual keys of their own from a short list of
  // free codes, the rest one code for all, which it cannot turn back into a keycode. So for
  // Wine only the few lowest spare keycodes are used, and a keycode takes another character only
  // once Wine has answered a second ping: it checks the X server again only once the program has
  // handled the messages queued (the first answer comes when the keys are queued). Even so a
  // keycode rebound within a line reaches Wine as the wrong character, so the typist refuses a
  // line that needs more spare keycodes than Wine knows.
  void forWine(bool wine) { wine_ = wine; }
  bool wine() const { return wine_; }
  // How many spare keycodes Wine gives virtual keys of their own on a usual map.
  static constexpr std::size_t kWineSlots = 6;

  // The keycodes bound to characters, to be left out when the map is read for other keys.
  std::set<KeyCode> boundKeycodes() const;

  bool empty() const { return slots_.empty(); }

  // A keycode that types the keysym in the current batch: one that carries it already, or one
  // not used in this batch, bound anew (an empty one first, else the one pressed longest ago).
  // 0 when every keycode is taken by the batch.
  KeyCode keycodeFor(KeySym keysym);

  // Sends the batch's new bindings in one change of the map (every change makes window managers
  // and clients read the map anew), the keys between them sent back as they are; first waits
  // until the keycodes that change have settled. After many keys the client has not confirmed,
  // waits until it has read them (at most the answer limit), so keys never pile up at a client.
  void applyBatch();

  // The batch's keys (that many) have been pressed; the next batch may take any keycode.
  void endBatch(std::size_t keys);

  // Gives every keycode still bound by us its empty binding back, after the settle time.
  void restore() { restore(settle_); }
  // The same, with its own settle time.
  void restore(std::chrono::milliseconds settle);

 private:
  using Clock = std::chrono::steady_clock;
  struct Slot {
    KeyCode keycode;
    KeySym applied = NoSymbol;  // what the server has
    KeySym wanted = NoSymbol;   // what the batch needs
    bool inBatch = false;
    Clock::time_point lastPressed{};
  };

  // Keys sent but not yet confirmed read after which the next batch waits for the client: some
  // clients (SDL2's) look through every key queued for them at each key, so a long backlog slows
  // them more than in proportion, and piled-up lines could then take minutes to arrive.
  static constexpr std::size_t kBacklogLimit = 400;
  void waitUntilRead();
  // Whether the client confirms, by the fence, that it has read every key sent so far.
  bool confirmRead(Clock::time_point deadline);
  void waitForSettle(bool (*changes)(const Slot&));
  void waitForSettle(bool (*changes)(const Slot&), std::chrono::milliseconds settle);
  void sendChanges(bool (*changes)(const Slot&), KeySym (*symbol)(const Slot&));
  // One change of the map for the keycodes first to last; false when the server refused it.
  bool changeMap(XkbDescPtr keyboard, int first, int last);
  void changeCoreMap(KeyCode keycode, KeySym keysym);

  Display* display_;
  std::chrono::milliseconds settle_;
  Confirmation confirmation_;
  Clock::time_point confirmedUpTo_{};  // the client has read every key pressed before
  Clock::time_point lastBatchEnd_{};
  std::size_t unconfirmedKeys_ = 0;
  std::vector<Slot> slots_;  // ordered by keycode
  bool wine_ = false;
};

}  // namespace kalvox::x11
