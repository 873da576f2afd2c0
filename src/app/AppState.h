#pragma once
// The fields that more than one window reads or writes. Each window owns its group; the
// application object holds one of each, so logic reaches them without a window.

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvox {

// The main window's fields.
struct HauptformularState {
  std::int32_t SavedLeft = 0;  // where the foreground watch brings the window back
  std::int32_t SavedTop = 0;
  std::uint8_t OnScreen = 0;   // 0 at start although the window is shown: the watch's first
                               // return puts it at the start-up position
  std::string DataDir;         // set once by the start-up, ends in the folder separator
  std::string MacroFile;       // full path, or "0" for none; empty until start-up has read it
};

inline constexpr std::string_view kNoMacroFile = "0";

inline bool hasMacroFile(const HauptformularState& state) { return state.MacroFile != kNoMacroFile; }

// The editor's unsaved-changes flag: 1 while its lists match the macro file.
struct MacrobearbeitungState {
  std::uint8_t Saved = 0;
};

// What the entry dialog does, set by the editor before it shows the dialog.
struct EingabeState {
  std::uint8_t EditMode = 0;  // 1 add, 2 change
  std::uint8_t ListKind = 0;  // 1 speech list, 2 emote list
};

struct AppState {
  HauptformularState Hauptformular;
  MacrobearbeitungState Macrobearbeitung;
  EingabeState Eingabe;
};

}  // namespace kalvox
