#include "screens/profiles/RichTextBody.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/RichTextHTML.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

RichTextBody::RichTextBody(AppState& state, QWidget* parent) : QTextBrowser(parent), state_(state) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                            Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A click must never navigate the view or reach the desktop with a raw address.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setViewportMargins(0, kVerticalInset, 0, kVerticalInset);
    document()->setDocumentMargin(0);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { state_.openWebAddress(url.toString().toStdString()); });
}

void RichTextBody::setFragment(const QString& html) {
    if (built_ && html == html_) {
        return;
    }
    html_ = html;
    built_ = true;
    ++builds_;
    // Filled from the reader's body: the toolkit's own HTML import is never involved.
    QTextDocument* shown = document();
    shown->setDefaultFont(design::font(design::TextStyle::body));
    RichTextHTML::fill(*shown, PostBodyReader::read(html_));
    shown->setDocumentMargin(0);
    styleLinks(*shown, design::Theme::accent());
    updateGeometry();
}

void RichTextBody::styleLinks(QTextDocument& document, const QColor& colour) {
    QTextCharFormat look;
    look.setForeground(colour);
    look.setFontUnderline(true);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor()) {
                continue;
            }
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(look);
        }
    }
}

int RichTextBody::heightForWidth(int width) const {
    QTextDocument* shown = document();
    const qreal previous = shown->textWidth();
    shown->setTextWidth(width);
    const qreal height = shown->documentLayout()->documentSize().height();
    shown->setTextWidth(previous);
    return static_cast<int>(std::ceil(height)) + 2 * kVerticalInset;
}

QSize RichTextBody::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

QSize RichTextBody::minimumSizeHint() const {
    return {0, heightForWidth(width() > 0 ? width() : 400)};
}

QVariant RichTextBody::loadResource(int, const QUrl&) {
    // A second wall behind the reader: nothing a body names is ever loaded.
    ++resourceRequests_;
    return {};
}

void RichTextBody::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    const int height = heightForWidth(event->size().width());
    if (height != lastHeight_) {
        lastHeight_ = height;
        updateGeometry();
    }
}

}  // namespace lexmoor::app::screens
