#pragma once

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QString>
#include <string>

#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::views {

inline QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Empties a layout that a view redraws from the state. The widgets go later, not at once: the
// button whose press caused the redraw is still in its own signal. A widget holding the focus
// lets go of it first: hidden with the focus, it would pass it on to the next widget, and a
// scroll area around them would jump to show that one.
inline void clearLayout(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            if (QWidget* focused = QApplication::focusWidget();
                focused != nullptr && (focused == widget || widget->isAncestorOf(focused))) {
                focused->clearFocus();
            }
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(*inner);
        }
        delete item;
    }
}

// Busy indicators in the brand's accent rather than the desktop's highlight.
inline void tintBusyIndicator(QWidget& indicator) {
    QPalette palette = indicator.palette();
    palette.setColor(QPalette::Highlight, design::Theme::accent());
    indicator.setPalette(palette);
}

// Labels show their text as it stands: much of it comes from the service or the writer's data,
// and Qt's guess would read a leading tag as rich text, running markup and loading `<img>`
// sources, local files included.
inline QLabel* label(const QString& text, design::TextStyle style, const QColor& colour,
                     QWidget* parent, const char* name = nullptr) {
    auto* result = new QLabel(parent);
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    result->setWordWrap(true);
    design::applyTextStyle(*result, style, colour);
    if (name != nullptr) {
        result->setObjectName(QString::fromLatin1(name));
    }
    return result;
}

// A label in one of the palette's text tones, so it follows the colour scheme.
inline QLabel* label(const QString& text, design::TextStyle style, design::TextTone tone,
                     QWidget* parent, const char* name = nullptr) {
    auto* result = new QLabel(parent);
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    result->setWordWrap(true);
    design::applyTextStyle(*result, style, tone);
    if (name != nullptr) {
        result->setObjectName(QString::fromLatin1(name));
    }
    return result;
}

}  // namespace lexmoor::app::views
