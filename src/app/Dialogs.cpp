#include "Dialogs.h"

#include "ErrorTexts.h"

namespace kalvox {

MessageSpec generalErrorBox(const std::string& errorText) {
  return {std::string(kApplicationTitle), errorBoxText(errorText), MessageButtons::Ok, MessageIcon::Error};
}

}  // namespace kalvox
