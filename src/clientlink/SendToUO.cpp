/*
 * Turns one line into steps for the client found and plays them into its window, reporting how
 * that ended. SendToUO first makes the checks that can refuse the line, then hands the plan to a
 * PlanRun, whose run performs the steps in order and ends at the first one that yields a report. A
 * send that breaks off midway is reported through stop, which adds how many parts of a split line
 * went out. The German texts are Windows-1252 bytes, with umlauts written as hex escapes.
 */
#include "SendToUO.h"

#include <variant>

#include "ClientHabits.h"
#include "SendPlan.h"

namespace kalvox {
namespace {

// A hotkey that started the send may still be held down: its Ctrl or Alt would turn the letters
// into commands, its Shift into capitals. The send waits until the player lets go, this long.
constexpr std::chrono::milliseconds kModifierReleaseLimit{2000};
constexpr std::chrono::milliseconds kModifierPoll{20};

// Checks before it pauses, so with no key held it returns at once. With a key held throughout it
// pauses 100 times (2000 / 20 ms) and gives up at the check after the last pause; only the pauses
// count as waited time.
bool modifiersReleased(WindowSystem& windows) {
  for (auto waited = std::chrono::milliseconds(0); windows.modifiersHeld(); waited += kModifierPoll) {
    if (waited >= kModifierReleaseLimit) return false;
    windows.pause(kModifierPoll);
  }
  return true;
}

// The literal is split after \xFC because the c that follows is a hex digit and would be read as
// part of the escape.
const char* const kKeysHeld =
    "Eine Taste (Strg, Alt, Umschalt, AltGr oder Windows) blieb gedr\xFC" "ckt; die Zeile wurde nicht gesendet.";
const char* const kKeysHeldBrief = "Nicht gesendet: eine Taste blieb gedr\xFC" "ckt";

// Each brief that reaches stop needs a colon: for a split line stop replaces the words before it,
// and without one its substr would throw.
std::string stoppedBrief(Typed typed) {
  switch (typed) {
    case Typed::Hung: return "Nicht gesendet: der Client reagiert nicht";
    case Typed::NoKey: return "Nicht gesendet: zu viele fehlende Zeichen";
    case Typed::KeysHeld: return kKeysHeldBrief;
    case Typed::NoFocus:
    case Typed::Stopped:
    case Typed::Whole: break;
  }
  return "Nicht gesendet: kam nicht ganz an";
}

std::string stoppedText(Typed typed) {
  switch (typed) {
    case Typed::Hung: return "Der Client reagiert nicht; die Zeile wurde nicht gesendet.";
    case Typed::NoKey:
      return "Die Zeile braucht mehr Zeichen, die das Tastaturlayout nicht hat, als Ersatztasten frei sind (unter Wine "
             "sechs); sie wurde nicht gesendet. Bitte die Zeile teilen.";
    case Typed::KeysHeld: return kKeysHeld;
    // Whole is listed to complete the switch; typeText returns before it would ask for its text.
    case Typed::NoFocus:
    case Typed::Stopped:
    case Typed::Whole: break;
  }
  return "Die Zeile kam nicht ganz an (der Client wurde geschlossen oder verlor den Fokus); sie wurde nicht gesendet.";
}

// Runs the steps of a plan into the client and says how it ended.
class PlanRun {
 public:
  PlanRun(WindowSystem& windows, WindowHandle client, const ClientHabits& habits, const SendPlan& plan)
      : windows_(windows), client_(client), habits_(habits), plan_(plan) {}

  SendReport run() {
    for (const SendStep& step : plan_.steps) {
      if (auto failed = perform(step)) return *failed;
    }
    // The default report has the outcome Sent and empty texts.
    return {};
  }

 private:
  std::optional<SendReport> perform(const SendStep& step) {
    switch (step.kind) {
      case SendStep::Kind::Front:
        fronting_ = windows_.bringToFront(client_);
        // Once a key or text has gone in, a failed front does not end the run here: the next key
        // or text step succeeds or fails for itself, and its report then counts the parts sent.
        if (fronting_ == Fronting::NotFronted && !typedAny_) {
          return SendReport{SendOutcome::Dropped,
                            "Der Client lie\xDF sich nicht in den Vordergrund holen; nichts wurde getippt.",
                            "Nicht gesendet: Client nicht im Vordergrund"};
        }
        return std::nullopt;
      case SendStep::Kind::AwaitFocus:
        // A client that held the focus already needs no settling time. inputRead serves here only
        // as a further bounded wait, so its answer is ignored.
        if (fronting_ == Fronting::Fronted) {
          windows_.pause(step.wait);
          windows_.inputRead(client_);
        }
        return std::nullopt;
      case SendStep::Kind::AwaitFrame:
        // A client that confirms it has read what came so far acts on it in the same frame; one
        // that cannot may read it only at its next frame.
        windows_.pause(windows_.inputRead(client_) ? step.wait : 2 * step.wait);
        return std::nullopt;
      case SendStep::Kind::Press:
        return pressKey(step);
      case SendStep::Kind::Type:
        return typeText(step.text);
    }
    return std::nullopt;
  }

  std::optional<SendReport> pressKey(const SendStep& step) {
    const Key key = step.key;
    if (!modifiersReleased(windows_)) return stop(SendOutcome::Stopped, kKeysHeld, kKeysHeldBrief);
    if (windows_.tapKey(key, client_)) {
      // Counted only after the key was taken, so a part whose Return failed is not reported as
      // sent.
      if (step.endsMessage) ++sent_;
      typedAny_ = true;
      return std::nullopt;
    }
    // The text names Escape whichever key failed, so it relies on the plan pressing Escape first.
    if (!typedAny_) {
      return SendReport{SendOutcome::Dropped, "Der Client hat die Escape-Taste nicht angenommen; nichts wurde getippt.",
                        "Nicht gesendet: Escape nicht angenommen"};
    }
    // Return gets its own outcome because the typed text may still stand in the chat line, which
    // the player has to know.
    if (key == Key::Return) {
      return stop(SendOutcome::ReturnNotTaken,
                  "Der Client hat die Eingabetaste nicht angenommen; die Zeile wurde nicht gesendet und steht "
                  "wom\xF6glich noch in seiner Chatzeile.",
                  "Nicht gesendet: Eingabetaste nicht angenommen");
    }
    return stop(SendOutcome::Stopped, stoppedText(Typed::Stopped), stoppedBrief(Typed::Stopped));
  }

  std::optional<SendReport> typeText(const std::string& text) {
    if (!modifiersReleased(windows_)) return stop(SendOutcome::Stopped, kKeysHeld, kKeysHeldBrief);
    const Typed typed = windows_.typeIntoWindow(client_, text);
    if (typed == Typed::Whole) {
      typedAny_ = true;
      return std::nullopt;
    }
    if (habits_.escapeCharacterEmptiesLine) {
      // Return would send whatever part of the line arrived; Escape empties the chat line instead.
      windows_.bringToFront(client_);
      // tapKey does not bring the window forward, and the focus may have been lost midway, hence
      // the bringToFront before it. Both results are ignored: the report stays that of the failed
      // typing.
      windows_.tapKey(Key::Escape, client_);
    }
    return stop(SendOutcome::Stopped, stoppedText(typed), stoppedBrief(typed));
  }

  // The report of a send that ended early, saying how much of a split line went out.
  SendReport stop(SendOutcome outcome, std::string problem, std::string brief) const {
    // With 3 messages and 1 sent, "Nicht gesendet: kam nicht ganz an" becomes "1 von 3 Teilen
    // gesendet: kam nicht ganz an". A line in one piece keeps its texts unchanged.
    if (plan_.messages > 1) {
      problem = "Von " + std::to_string(plan_.messages) + " Teilen der langen Zeile wurden " + std::to_string(sent_) +
                " gesendet. " + problem;
      brief = std::to_string(sent_) + " von " + std::to_string(plan_.messages) + " Teilen gesendet" +
              brief.substr(brief.find(':'));
    }
    return {outcome, std::move(problem), std::move(brief)};
  }

  // The references must stay valid until run returns. typedAny_ and sent_ are not reset, so each
  // object serves for one run.
  WindowSystem& windows_;
  WindowHandle client_;
  const ClientHabits& habits_;
  const SendPlan& plan_;
  Fronting fronting_ = Fronting::NotFronted;
  // Set by an accepted Escape as well as by text.
  bool typedAny_ = false;
  std::size_t sent_ = 0;
};

}  // namespace

void PrintTo(SendOutcome outcome, std::ostream* out) {
  // Indexed by the enum's value, so the names must keep the order of SendOutcome and a new outcome
  // needs its name here.
  constexpr const char* kNames[] = {"Sent", "NoClient", "Refused", "Dropped", "Stopped", "ReturnNotTaken"};
  *out << kNames[static_cast<int>(outcome)];
}

void PrintTo(const SendReport& report, std::ostream* out) {
  PrintTo(report.outcome, out);
  if (!report.problem.empty()) *out << " (" << report.problem << ")";
}

MessageSpec noClientNotice(bool waylandSession) {
  std::string text = "Bitte zuerst einen entsprechenden Client starten.";
  if (waylandSession) {
    text += "\nIn einer Wayland-Sitzung sieht Kalvox nur X11-Fenster: den Client mit SDL_VIDEO_DRIVER=x11 "
            "starten (SDL2: SDL_VIDEODRIVER=x11).";
  }
  return {"Info", text, MessageButtons::Ok, MessageIcon::Information, true};
}

ChatAfterEnterLookup chatAfterEnterFrom(ClientChatSettings& settings, std::optional<bool> playerSetting) {
  // The lookup keeps a reference to settings, which must outlive it; playerSetting is copied.
  return [&settings, playerSetting](const ClientMatch& found) {
    return settings.chatAfterEnter(found.rule.kind, found.window, playerSetting).on;
  };
}

std::optional<ClientMatch> findClient(WindowSystem& windows, const ClientMatcher& matcher) {
  return matcher.find(windows.topLevelWindows());
}

SendReport SendToUO(std::string text, WindowSystem& windows, Dialogs& dialogs, const ClientMatcher& matcher,
                    const ChatAfterEnterLookup& chatAfterEnter) {
  // Comes before the search for a client, so a line with control bytes is refused without the
  // notice appearing.
  if (auto refusal = refusalForControlBytes(text)) {
    return {SendOutcome::Refused, refusal->reason, refusal->brief};
  }
  const auto found = findClient(windows, matcher);
  if (!found) {
    dialogs.showMessage(noClientNotice(windows.waylandSession()));
    return {SendOutcome::NoClient, {}};
  }
  const ClientHabits& habits = habitsOf(found->rule.kind);
  // An empty lookup, the default argument, counts as off; calling it would throw
  // std::bad_function_call.
  const bool afterEnter = habits.hasChatAfterEnter && chatAfterEnter && chatAfterEnter(*found);
  const auto planned = planSend(text, habits, afterEnter);
  if (const auto* refusal = std::get_if<SendRefusal>(&planned)) {
    return {SendOutcome::Refused, refusal->reason, refusal->brief};
  }
  const WindowHandle client = found->window.handle;
  // Asked before the wait for the modifier keys, so an unreachable client is reported without up
  // to two seconds' delay.
  if (windows.beyondReach(client)) {
    return {SendOutcome::Refused,
            "Der Client l\xE4uft als Administrator, Kalvox nicht; Windows verwirft dann jede Eingabe. Bitte Kalvox "
            "ebenfalls als Administrator starten oder den Client ohne.",
            "Client l\xE4uft als Administrator: Kalvox auch so starten"};
  }
  // Nothing happens in the client while the keys of a hotkey are still down.
  if (!modifiersReleased(windows)) return {SendOutcome::Refused, kKeysHeld, kKeysHeldBrief};
  // Has to precede the first Front step, or a refusal remembered from the last line could still
  // count for this one.
  windows.beginSend();
  return PlanRun(windows, client, habits, std::get<SendPlan>(planned)).run();
}

}  // namespace kalvox
