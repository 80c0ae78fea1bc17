#include "screens/community/PlainRowButton.h"

#include <QEvent>
#include <QLayout>

namespace lexmoor::app::screens {

PlainRowButton::PlainRowButton(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(Qt::TabFocus);
    followEnabled();
}

QSize PlainRowButton::sizeHint() const {
    return layout() != nullptr ? layout()->sizeHint() : QSize();
}

QSize PlainRowButton::minimumSizeHint() const {
    return layout() != nullptr ? layout()->minimumSize() : QSize();
}

void PlainRowButton::paintEvent(QPaintEvent*) {
    // No chrome: the children are the picture.
}

void PlainRowButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        followEnabled();
    }
    QAbstractButton::changeEvent(event);
}

void PlainRowButton::followEnabled() {
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace lexmoor::app::screens
