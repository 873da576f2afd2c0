#include "TypingLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace kalvox::ui {

TypingLimit::TypingLimit(QLineEdit& edit, int limit) : QValidator(&edit), edit_(edit), limit_(limit) {
  // The validator sees only the text after a change; the length before it is kept here.
  connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) {
    lengthBefore_ = static_cast<int>(text.size());
  });
}

void TypingLimit::setText(const QString& text) {
  lengthBefore_ = static_cast<int>(text.size());
  edit_.setText(text);
}

QValidator::State TypingLimit::validate(QString& input, int& position) const {
  const int allowed = std::max(limit_, lengthBefore_);
  const int excess = static_cast<int>(input.size()) - allowed;
  if (excess <= 0) return Acceptable;
  // Drop the end of what was just inserted, in front of the cursor.
  const int cut = std::min(excess, position);
  input.remove(position - cut, cut);
  position -= cut;
  return input.size() <= allowed ? Acceptable : Invalid;
}

}  // namespace kalvox::ui
