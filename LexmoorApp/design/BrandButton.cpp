#include "design/BrandButton.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include "design/ControlPainting.h"
#include "design/FocusRing.h"
#include "design/SymbolCatalogue.h"

namespace lexmoor::app::design {

namespace {

constexpr qreal kRadius = 10;
constexpr int kSymbolSpacing = 6;
constexpr qreal kPressedOpacity = 0.85;
constexpr qreal kDisabledOpacity = 0.5;

QSize padding(bool compact) {
    return compact ? QSize(9, 5) : QSize(16, 7);
}

}  // namespace

BrandButton::BrandButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent) {
    setText(text);
    setFont(design::font(TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    fade_.setDuration(120);
    fade_.setEasingCurve(controls::easeOut());
    fade_.setStartValue(1.0);
    fade_.setEndValue(1.0);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, &BrandButton::fadeToPressState);
    connect(this, &QAbstractButton::released, this, &BrandButton::fadeToPressState);
    FocusRing::attach(*this, *this, kRadius);
}

void BrandButton::setProminent(bool prominent) {
    prominent_ = prominent;
    update();
}

void BrandButton::setDestructive(bool destructive) {
    destructive_ = destructive;
    update();
}

void BrandButton::setCompact(bool compact) {
    compact_ = compact;
    updateGeometry();
    update();
}

void BrandButton::setSymbol(std::string_view name) {
    symbol_ = std::string(name);
    updateGeometry();
    update();
}

qreal BrandButton::targetOpacity() const {
    return isDown() ? kPressedOpacity : 1.0;
}

qreal BrandButton::opacity() const {
    if (!isEnabled()) {
        return kDisabledOpacity;
    }
    return fade_.state() == QAbstractAnimation::Running ? fade_.currentValue().toReal()
                                                        : targetOpacity();
}

void BrandButton::fadeToPressState() {
    const qreal from = fade_.state() == QAbstractAnimation::Running
                           ? fade_.currentValue().toReal()
                           : (isDown() ? 1.0 : kPressedOpacity);
    fade_.stop();
    fade_.setStartValue(from);
    fade_.setEndValue(targetOpacity());
    fade_.start();
    update();
}

void BrandButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Enabling or disabling shows at once; only pressing fades.
        fade_.stop();
        update();
    }
    QAbstractButton::changeEvent(event);
}

QSize BrandButton::labelSize() const {
    const QFontMetrics metrics(font());
    QSize size(0, 0);
    if (!text().isEmpty()) {
        // Measured as drawn: a mnemonic's "&" takes no room, "&&" shows one.
        size = QSize(metrics.size(Qt::TextShowMnemonic, text()).width(), metrics.height());
    }
    QSize symbolSize;
    if (!icon().isNull()) {
        symbolSize = iconSize();
    } else if (!symbol_.empty()) {
        const int side = qCeil(SymbolCatalogue::boxForFont(font().pixelSize()));
        symbolSize = QSize(side, side);
    }
    if (symbolSize.isValid()) {
        const int spacing = size.width() > 0 ? kSymbolSpacing : 0;
        size = QSize(symbolSize.width() + spacing + size.width(),
                     std::max(symbolSize.height(), size.height()));
    }
    return size;
}

QSize BrandButton::sizeHint() const {
    const QSize pad = padding(compact_);
    return labelSize() + QSize(2 * pad.width(), 2 * pad.height());
}

void BrandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF frame = rect();
    const QPalette& colours = palette();
    if (prominent_) {
        controls::paintGlass(painter, frame, kRadius, colours, Theme::ember());
        // The rim lies inside the edge, so the button keeps its size.
        painter.setPen(QPen(controls::withAlpha(Qt::white, 0.15), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            controls::roundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5));
    } else {
        controls::paintGlass(painter, frame, kRadius, colours);
    }

    const QColor ink = prominent_     ? QColor(Qt::white)
                       : destructive_ ? Theme::destructiveText(colours)
                                      : controls::primary(colours);
    const QSize label = labelSize();
    QRectF area(QPointF((width() - label.width()) / 2.0, (height() - label.height()) / 2.0),
                QSizeF(label));
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QRectF place(area.left(), area.center().y() - size.height() / 2.0, size.width(),
                           size.height());
        icon().paint(&painter, place.toRect());
        area.setLeft(place.right() + kSymbolSpacing);
    } else if (!symbol_.empty()) {
        const qreal side = qCeil(SymbolCatalogue::boxForFont(font().pixelSize()));
        const QRectF place(area.left(), area.center().y() - side / 2.0, side, side);
        controls::paintSymbol(painter, symbol_, place, ink);
        area.setLeft(place.right() + kSymbolSpacing);
    }
    if (!text().isEmpty()) {
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    }
}

BrandButton* brandButton(const QString& text, bool prominent, QWidget* parent) {
    return new BrandButton(text, prominent, parent);
}

}  // namespace lexmoor::app::design
