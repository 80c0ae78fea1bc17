#include "design/WordCountField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace lexmoor::app::design {

void acceptWordCountsOnly(QLineEdit& field) {
    // ASCII digits, as the counts are read; 18 of them always fit a signed 64-bit count.
    static const QRegularExpression digits(QStringLiteral("[0-9]{0,18}"));
    field.setValidator(new QRegularExpressionValidator(digits, &field));
    field.setInputMethodHints(field.inputMethodHints() | Qt::ImhDigitsOnly);
}

}  // namespace lexmoor::app::design
