#pragma once
// Stops typing in a line edit at a number of characters, as the platform's edit controls do:
// an insertion that would pass the limit is cut to fit, while a longer text put into the field
// by the program stays whole and can still be shortened.

#include <QValidator>

class QLineEdit;

namespace kalvox::ui {

class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit& edit, int limit);

  // Puts the program's text into the field whole, however long.
  void setText(const QString& text);

  State validate(QString& input, int& position) const override;

 private:
  QLineEdit& edit_;
  int limit_;
  int lengthBefore_ = 0;
};

}  // namespace kalvox::ui
