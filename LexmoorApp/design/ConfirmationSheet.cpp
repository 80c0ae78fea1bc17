#include "design/ConfirmationSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"

namespace lexmoor::app::design {

namespace {

// Wide enough for a date, a time range and a project's name on one line.
constexpr int kConfirmationWidth = 440;

}  // namespace

Confirmation makeConfirmation(const ConfirmationWords& words, std::string_view symbol,
                              QWidget* parent) {
    auto* sheet = new BrandedSheet(words.question, std::nullopt, std::string(symbol),
                                   kConfirmationWidth, std::nullopt, false, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Heard as the sheet opens, before the focused button.
    sheet->setAccessibleDescription(words.subject + QStringLiteral(". ") + words.message);

    auto* content = new QWidget(sheet);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* subject = toneLabel(words.subject, systemFont(pixelSize(TextStyle::body), QFont::Bold),
                                TextTone::primary, content);
    subject->setObjectName(QStringLiteral("confirmationSubject"));
    subject->setWordWrap(true);
    column->addWidget(subject);
    QLabel* message = toneLabel(words.message, font(TextStyle::body), TextTone::secondary, content);
    message->setObjectName(QStringLiteral("confirmationMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    column->addSpacing(16);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    BrandButton* confirm = brandButton(words.action, false, content);
    confirm->setObjectName(QStringLiteral("confirmationConfirm"));
    confirm->setDestructive(true);
    buttons->addWidget(confirm);
    buttons->addStretch(1);
    // The default: the choice that loses nothing.
    BrandButton* cancel = brandButton(QStringLiteral("Cancel"), true, content);
    cancel->setObjectName(QStringLiteral("confirmationCancel"));
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    sheet->setContent(content);
    sheet->setCancelButton(cancel);
    QObject::connect(confirm, &QAbstractButton::clicked, sheet, &QDialog::accept);
    QObject::connect(cancel, &QAbstractButton::clicked, sheet, &QDialog::reject);
    // Where the dialog looks for the focus as it shows.
    cancel->setFocus(Qt::OtherFocusReason);
    return {sheet, confirm, cancel};
}

}  // namespace lexmoor::app::design
