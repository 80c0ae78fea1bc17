#pragma once

// Stand-ins for design pieces on their way; removed when they land.

#include <QColor>
#include <QLinearGradient>
#include <QPalette>
#include <QRectF>

#include "design/Theme.h"

namespace lexmoor::app::views::bridge {

inline QColor secondaryText(const QPalette& palette) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.5f);
    return colour;
}

inline QLinearGradient sidebarGradient(const QRectF& rect) {
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()),
                             QPointF(rect.center().x(), rect.bottom()));
    QColor top = design::Theme::ember();
    top.setAlphaF(0.22f);
    QColor bottom = design::Theme::gold();
    bottom.setAlphaF(0.04f);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

inline QPalette lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xec));
    palette.setColor(QPalette::WindowText, QColor(0x1a, 0x17, 0x17));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(0x1a, 0x17, 0x17));
    palette.setColor(QPalette::Button, QColor(0xf4, 0xf1, 0xec));
    palette.setColor(QPalette::ButtonText, QColor(0x1a, 0x17, 0x17));
    return palette;
}

inline QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1c, 0x1b));
    palette.setColor(QPalette::WindowText, QColor(0xf2, 0xee, 0xe8));
    palette.setColor(QPalette::Base, QColor(0x2a, 0x27, 0x25));
    palette.setColor(QPalette::Text, QColor(0xf2, 0xee, 0xe8));
    palette.setColor(QPalette::Button, QColor(0x2f, 0x2c, 0x2a));
    palette.setColor(QPalette::ButtonText, QColor(0xf2, 0xee, 0xe8));
    return palette;
}

}  // namespace lexmoor::app::views::bridge

#include <QPainter>
#include <QPainterPath>

namespace lexmoor::app::views::bridge {

inline void paintGlassSurface(QPainter& painter, const QRectF& rect, qreal radius,
                              const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    QColor fill = palette.color(QPalette::Base);
    fill.setAlphaF(0.45f);
    painter.fillPath(path, fill);
    QColor border = palette.color(QPalette::WindowText);
    border.setAlphaF(0.08f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

inline void paintSoftShadow(QPainter& painter, const QRectF& rect, qreal radius, qreal blur,
                            QPointF offset, QColor colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int steps = 6;
    const qreal alpha = colour.alphaF();
    for (int step = steps; step >= 1; --step) {
        const qreal grow = blur * step / steps;
        QColor layer = colour;
        layer.setAlphaF(alpha / steps);
        painter.setBrush(layer);
        painter.drawRoundedRect(rect.translated(offset).adjusted(-grow, -grow, grow, grow),
                                radius + grow, radius + grow);
    }
    painter.restore();
}

}  // namespace lexmoor::app::views::bridge

#include <string_view>

namespace lexmoor::app::views::bridge {

// The icon font's glyph once the catalogue draws; a faint dot until then.
inline void paintSymbol(QPainter& painter, std::string_view /*name*/, const QRectF& rect,
                        const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal side = rect.width() * 0.4;
    painter.drawEllipse(QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    painter.restore();
}

}  // namespace lexmoor::app::views::bridge
