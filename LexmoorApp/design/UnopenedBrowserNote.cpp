#include "design/UnopenedBrowserNote.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/TextStyle.h"

namespace lexmoor::app::design {

namespace {

// Both texts as they stand: the address may come from the service.
QLabel* plainLabel(const QString& text, TextTone tone, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    applyTextStyle(*label, TextStyle::callout, tone);
    return label;
}

}  // namespace

UnopenedBrowserNote::UnopenedBrowserNote(const QString& note, const QString& address,
                                         QWidget* parent)
    : QWidget(parent),
      note_(plainLabel(note, TextTone::secondary, this)),
      address_(plainLabel(address, TextTone::primary, this)) {
    note_->setObjectName(QStringLiteral("browserNote"));
    note_->setWordWrap(true);
    address_->setObjectName(QStringLiteral("browserAddress"));
    // Selectable by the mouse only: Copy is the keyboard's way to it, and a label Tab reached
    // would show its focus as no more than a caret.
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = brandButton(QStringLiteral("Copy"), false, this);
    copy->setObjectName(QStringLiteral("copyAddressButton"));
    copy->setSymbol("doc.on.doc");
    // "Copy" alone would not say what goes on the clipboard.
    copy->setAccessibleName(QStringLiteral("Copy address"));
    copy->setAccessibleDescription(address);
    connect(copy, &QAbstractButton::clicked, this, [this, copy] {
        QGuiApplication::clipboard()->setText(address_->text());
        // Nothing on the screen changes: the writer hears that it was done.
        speakNoticeInPlace(*copy, QStringLiteral("Address copied"));
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(note_);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addWidget(address_, 0, Qt::AlignVCenter);
    row->addWidget(copy, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
}

QString UnopenedBrowserNote::spokenText() const {
    return note_->text() + QLatin1Char(' ') + address_->text();
}

}  // namespace lexmoor::app::design
