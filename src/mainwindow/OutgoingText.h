#pragma once
// What a double-click sends: the selected line, in the speech view behind the prefix of the
// output mode; the emote view sends its lines unchanged whatever the mode.

#include <string>
#include <string_view>

#include "MacroRules.h"

namespace kalvox::mainwindow {

enum class OutputMode { Normal, Shouted, Whispered };

inline constexpr std::string_view kShoutPrefix = "! ";
inline constexpr std::string_view kWhisperPrefix = "; ";
inline constexpr std::string_view kSoundWindowCommand = ".sound";

std::string outgoingText(std::string_view line, View view, OutputMode mode);

}  // namespace kalvox::mainwindow
