#include "design/Headers.h"

#include <QLabel>
#include <QVBoxLayout>

#include "design/TextStyle.h"

namespace lexmoor::app::design {

namespace {

QLabel* styledLabel(const QString& text, TextStyle style, TextTone tone, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    applyTextStyle(*label, style, tone);
    return label;
}

}  // namespace

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* titleLabel = styledLabel(title, TextStyle::headline, TextTone::primary, this);
    titleLabel->setObjectName("sectionTitle");
    layout->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = styledLabel(subtitle, TextStyle::caption, TextTone::secondary, this);
        subtitleLabel->setObjectName("sectionSubtitle");
        layout->addWidget(subtitleLabel);
    }
}

}  // namespace lexmoor::app::design
