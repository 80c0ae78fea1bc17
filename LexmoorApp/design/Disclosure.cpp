#include "design/Disclosure.h"

#include <QPainter>
#include <QtMath>

#include "design/FocusRing.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

constexpr int kChevronGap = 6;
constexpr int kHeadingInset = 3;
constexpr qreal kFocusRadius = 6;

qreal disclosureChevronSide(const QFont& font) {
    return std::round(SymbolCatalogue::boxForFont(font.pixelSize()) * 0.75);
}

}  // namespace

DisclosureButton::DisclosureButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setFont(design::font(TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusRing::attach(*this, *this, kFocusRadius);
}

QSize DisclosureButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const qreal side = disclosureChevronSide(font());
    return {qCeil(side) + kChevronGap + metrics.horizontalAdvance(text()) + 2 * kHeadingInset,
            std::max(qCeil(side), metrics.height()) + 2 * kHeadingInset};
}

void DisclosureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const QRectF inner =
        QRectF(rect()).adjusted(kHeadingInset, kHeadingInset, -kHeadingInset, -kHeadingInset);
    const qreal side = disclosureChevronSide(font());
    const QRectF chevron(inner.left(), inner.center().y() - side / 2, side, side);
    // One symbol serves both states: "chevron.down", turned a quarter back while closed.
    painter.save();
    painter.translate(chevron.center());
    if (!isChecked()) {
        painter.rotate(-90);
    }
    SymbolCatalogue::paint(painter, "chevron.down", QRectF(-side / 2, -side / 2, side, side),
                           Theme::secondaryText(palette()));
    painter.restore();
    painter.setPen(Theme::primaryText(palette()));
    painter.setFont(font());
    painter.drawText(QRectF(chevron.right() + kChevronGap, inner.top(),
                            inner.right() - chevron.right() - kChevronGap, inner.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace lexmoor::app::design
