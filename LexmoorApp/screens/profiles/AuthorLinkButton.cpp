#include "screens/profiles/AuthorLinkButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::screens {

AuthorLinkButton::AuthorLinkButton(AuthorLink link, QWidget* parent)
    : QAbstractButton(parent), link_(std::move(link)) {
    setObjectName(QStringLiteral("authorLinkButton"));
    setFont(design::font(design::TextStyle::callout));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The address comes from the service: escaped, never read as markup.
    design::PlainText::setToolTip(*this, QString::fromStdString(link_.url));
    setAccessibleName(QString::fromStdString(link_.label));
}

QString AuthorLinkButton::shownText() const {
    return QString::fromStdString(hovering_ ? link_.url : link_.label);
}

QSize AuthorLinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int text = std::min(metrics.horizontalAdvance(shownText()), 420);
    return {kSymbolWidth + kSpacing + text + 2, std::max(metrics.height(), kSymbolWidth) + 4};
}

QSize AuthorLinkButton::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {kSymbolWidth + kSpacing + metrics.horizontalAdvance(QStringLiteral("W…W")),
            std::max(metrics.height(), kSymbolWidth) + 4};
}

void AuthorLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = design::Theme::accent();
    painter.setOpacity(isDown() ? 0.7 : 1.0);
    const QRectF symbol(0, (height() - kSymbolWidth) / 2.0, kSymbolWidth, kSymbolWidth);
    design::SymbolCatalogue::paint(painter, link_.systemImage(), symbol.adjusted(1, 1, -1, -1),
                                   colour);
    const QRect textRect(kSymbolWidth + kSpacing, 0, width() - kSymbolWidth - kSpacing, height());
    const QString text =
        QFontMetrics(font()).elidedText(shownText(), Qt::ElideMiddle, textRect.width());
    painter.setFont(font());
    painter.setPen(colour);
    // drawText with a plain string never interprets markup.
    // Its focus shows by the controls' ring alone: a second mark beside it would read as two.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

void AuthorLinkButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    updateGeometry();
    update();
    QAbstractButton::enterEvent(event);
}

void AuthorLinkButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    updateGeometry();
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace lexmoor::app::screens
