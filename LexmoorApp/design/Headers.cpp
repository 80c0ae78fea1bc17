#include "design/Headers.h"

#include <QLabel>
#include <QVBoxLayout>

#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

QLabel* styledLabel(const QString& text, TextStyle style, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    applyTextStyle(*label, style, colour);
    return label;
}

}  // namespace

BrandHeader::BrandHeader(const QString& title, const QString& subtitle, std::string_view symbol,
                         QWidget* parent)
    : QWidget(parent) {
    setProperty("symbol", QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size())));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = styledLabel(title, TextStyle::pageTitle, Theme::charcoal(), this);
    titleLabel->setObjectName("pageTitle");
    layout->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        layout->addWidget(styledLabel(subtitle, TextStyle::body, Theme::secondaryText(), this));
    }
}

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* titleLabel = styledLabel(title, TextStyle::headline, Theme::charcoal(), this);
    titleLabel->setObjectName("sectionTitle");
    layout->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel =
            styledLabel(subtitle, TextStyle::callout, Theme::secondaryText(), this);
        subtitleLabel->setObjectName("sectionSubtitle");
        layout->addWidget(subtitleLabel);
    }
}

}  // namespace lexmoor::app::design
