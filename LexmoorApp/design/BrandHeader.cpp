#include "design/BrandHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

constexpr int kSymbolColumn = 22;
constexpr int kSpacing = 12;
constexpr int kSymbolFontSize = 18;

QLabel* textLabel(const QString& text, TextStyle style, TextTone tone, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Shown verbatim: a title is never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(*label, style, tone);
    return label;
}

}  // namespace

BrandHeader::BrandHeader(const QString& title, const QString& subtitle, std::string_view symbol,
                         QWidget* parent)
    : QWidget(parent), symbol_(symbol) {
    setProperty("symbol", QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!symbol.empty()) {
        // The symbol is painted by the header itself, on the title's baseline.
        row->addSpacing(kSymbolColumn + kSpacing);
    }
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    title_ = textLabel(title, TextStyle::pageTitle, TextTone::primary, this);
    title_->setObjectName("pageTitle");
    texts->addWidget(title_);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel =
            textLabel(subtitle, TextStyle::subheadline, TextTone::secondary, this);
        subtitleLabel->setObjectName("pageSubtitle");
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
}

QRect BrandHeader::titleGeometry() const {
    return title_->geometry();
}

void BrandHeader::paintEvent(QPaintEvent*) {
    if (symbol_.empty()) {
        return;
    }
    // Centred on the middle of the title's capitals, which puts the symbol's foot on the
    // title's first baseline as text symbols sit.
    const QFontMetricsF title(title_->font());
    const qreal baseline =
        title_->geometry().top() + title_->contentsMargins().top() + title.ascent();
    const qreal box = SymbolCatalogue::boxForFont(kSymbolFontSize);
    const QFontMetricsF symbolText(systemFont(kSymbolFontSize));
    const qreal centreY = baseline - symbolText.capHeight() / 2;
    QPainter painter(this);
    SymbolCatalogue::paint(painter, symbol_,
                           QRectF((kSymbolColumn - box) / 2, centreY - box / 2, box, box),
                           Theme::accent());
}

}  // namespace lexmoor::app::design
