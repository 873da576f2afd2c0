/*
 * Builds the hover caption by putting one space before the hint.
 */
#include "Look.h"

namespace kalvox::look {

std::string hoverCaption(std::string_view hint) { return " " + std::string(hint); }

}  // namespace kalvox::look
