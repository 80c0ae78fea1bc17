#include "design/ButtonReturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace lexmoor::app::design {

namespace {

bool isPushLike(const QAbstractButton& button) {
    return !button.isCheckable() && qobject_cast<const QCheckBox*>(&button) == nullptr &&
           qobject_cast<const QRadioButton*>(&button) == nullptr;
}

// Whether Qt's dialog rule answers Return for `button`: the push button that is its own
// default, or a dialog's shown default button.
bool dialogTakesReturn(const QAbstractButton& button) {
    if (const auto* push = qobject_cast<const QPushButton*>(&button);
        push != nullptr && (push->autoDefault() || push->isDefault())) {
        return true;
    }
    const auto* dialog = qobject_cast<const QDialog*>(button.window());
    if (dialog == nullptr) {
        return false;
    }
    const QList<QPushButton*> pushes = dialog->findChildren<QPushButton*>();
    return std::any_of(pushes.begin(), pushes.end(), [](const QPushButton* push) {
        return push->isDefault() && push->isVisible();
    });
}

class ReturnPresses final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled() || !isPushLike(*button) || dialogTakesReturn(*button)) {
            return false;
        }
        // Held down, the key presses once, as Space does.
        if (!key->isAutoRepeat()) {
            button->click();
        }
        event->accept();
        return true;
    }
};

}  // namespace

void pressOnReturn(QAbstractButton& button) {
    // One filter for the application's buttons, which it owns.
    static QPointer<ReturnPresses> presses;
    if (presses.isNull()) {
        presses = new ReturnPresses(qApp);
    }
    // Installing again moves it first in the button's filters, without a second copy.
    button.installEventFilter(presses);
}

}  // namespace lexmoor::app::design
