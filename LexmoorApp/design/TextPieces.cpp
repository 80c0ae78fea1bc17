#include "design/TextPieces.h"

#include <QPainter>
#include <QtMath>

#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

QLabel* toneLabel(const QString& text, const QFont& font, TextTone tone, QWidget* parent) {
    auto* label = new QLabel(parent);
    PlainText::setText(*label, text);
    label->setFont(font);
    label->setForegroundRole(tone == TextTone::secondary ? QPalette::PlaceholderText
                                                         : QPalette::WindowText);
    return label;
}

FittedLabel::FittedLabel(const QString& text, const QFont& font, qreal minimumScale,
                         QWidget* parent)
    : QWidget(parent), text_(text), font_(font), minimumScale_(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FittedLabel::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

FittedText FittedLabel::fitted() const {
    return fitText(text_, font_, width(), minimumScale_);
}

QSize FittedLabel::sizeHint() const {
    const QFontMetricsF metrics(font_);
    return {qCeil(metrics.horizontalAdvance(text_)), qCeil(metrics.height())};
}

QSize FittedLabel::minimumSizeHint() const {
    // Narrower than the text is fine: that is what the shrinking and the elision are for.
    return {0, sizeHint().height()};
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(foregroundRole()));
    const FittedText shown = fitted();
    painter.setFont(shown.font);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown.text);
}

SymbolView::SymbolView(std::string_view name, qreal side, std::optional<QColor> colour,
                       TextTone tone, QWidget* parent)
    : QWidget(parent), name_(name), side_(side), colour_(std::move(colour)), tone_(tone) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolView::sizeHint() const {
    return {qCeil(side_), qCeil(side_)};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colour_                        ? *colour_
                          : tone_ == TextTone::secondary ? Theme::secondaryText(palette())
                                                         : Theme::primaryText(palette());
    const QRectF box((width() - side_) / 2, (height() - side_) / 2, side_, side_);
    SymbolCatalogue::paint(painter, name_, box, colour);
}

}  // namespace lexmoor::app::design
