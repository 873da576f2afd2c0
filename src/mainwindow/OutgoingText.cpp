/*
 * Puts the mode's prefix before a speech line: "hallo" shouted becomes "! hallo"; normal speech
 * and emotes pass through unchanged.
 */
#include "OutgoingText.h"

namespace kalvox::mainwindow {

std::string outgoingText(std::string_view line, View view, OutputMode mode) {
  if (view == View::Speech) {
    if (mode == OutputMode::Shouted) return std::string(kShoutPrefix) + std::string(line);
    if (mode == OutputMode::Whispered) return std::string(kWhisperPrefix) + std::string(line);
  }
  return std::string(line);
}

}  // namespace kalvox::mainwindow
