#pragma once
// The main window's own texts, as Windows-1252 bytes.

#include <string>
#include <string_view>

#include "Dialogs.h"
#include "MacroFileNotice.h"

namespace kalvox::mainwindow {

// The caption begins with the program's name, by which the foreground watch knows the window.
inline constexpr std::string_view kCaption = "Kalvox 5.2";

// The hint of ToolButton1, 3 ... 10 as the caption strip shows it; empty for other numbers.
std::string toolButtonHint(int buttonNumber);

// The text of an error that kept the settings from being written at close: it names the options
// file and the reason, also when the error itself names neither.
std::string settingsNotWrittenText(std::string_view optionsFile, std::string_view errorText);

}  // namespace kalvox::mainwindow
