#include "screens/community/PlainRowButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLayout>

namespace lexmoor::app::screens {

namespace {

// The row as a screen reader meets it: a button that says what the row shows, its labels'
// texts in order (a name, a username, a message), since the button has no text of its own.
class PlainRowAccessible final : public QAccessibleWidget {
  public:
    explicit PlainRowAccessible(PlainRowButton* row)
        : QAccessibleWidget(row, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return shownText();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<QAbstractButton*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QString shownText() const {
        QStringList texts;
        for (const QLabel* label : widget()->findChildren<QLabel*>()) {
            const QString text = label->text().simplified();
            if (!text.isEmpty() && label->isVisibleTo(widget())) {
                texts.append(text);
            }
        }
        return texts.join(QStringLiteral(", "));
    }
};

QAccessibleInterface* plainRowFactory(const QString&, QObject* object) {
    if (auto* row = qobject_cast<PlainRowButton*>(object)) {
        return new PlainRowAccessible(row);
    }
    return nullptr;
}

}  // namespace

PlainRowButton::PlainRowButton(QWidget* parent) : QAbstractButton(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(plainRowFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
