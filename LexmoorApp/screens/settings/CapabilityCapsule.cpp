#include "screens/settings/CapabilityCapsule.h"

#include <QFontMetrics>
#include <QPainter>

#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::settings {

namespace {

QFont capsuleFont() {
    QFont font = design::font(design::TextStyle::caption2);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

CapabilityCapsule::CapabilityCapsule(bool exactCount, QWidget* parent)
    : QWidget(parent), exactCount_(exactCount) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QString CapabilityCapsule::text() const {
    return exactCount_ ? QStringLiteral("Word count") : QStringLiteral("Time only");
}

QSize CapabilityCapsule::sizeHint() const {
    const QFontMetrics metrics(capsuleFont());
    return {metrics.horizontalAdvance(text()) + 12, metrics.height() + 4};
}

void CapabilityCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        exactCount_ ? design::Theme::accent() : design::Theme::secondaryText(palette());
    QColor fill = ink;
    fill.setAlphaF(ink.alphaF() * 0.15f);
    const QRectF capsule = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(ink);
    painter.setFont(capsuleFont());
    painter.drawText(capsule, Qt::AlignCenter, text());
}

}  // namespace lexmoor::app::settings
