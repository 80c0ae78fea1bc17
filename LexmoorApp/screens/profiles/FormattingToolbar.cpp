#include "screens/profiles/FormattingToolbar.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "design/AccessibleFactory.h"

namespace lexmoor::app::screens {

namespace {

// A plain widget is a nameless pane to a screen reader: the row is a tool bar, named.
class FormattingToolbarAccessible final : public QAccessibleWidget {
  public:
    explicit FormattingToolbarAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ToolBar) {}
};

// Whether the caret of `field` stands where `key` would take it out of the text: at its start
// for Left and Home, its end for Right and End (mirrored right to left), or with the whole
// text selected, as Tab leaves a field.
bool atTextEdge(const QLineEdit& field, int key) {
    const QString text = field.text();
    if (field.hasSelectedText()) {
        return field.selectedText() == text;
    }
    const bool towardStart = key == Qt::Key_Home || (key == Qt::Key_Left) != field.isRightToLeft();
    return field.cursorPosition() == (towardStart ? 0 : text.size());
}

}  // namespace

FormattingToolbar::FormattingToolbar(const QString& name, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
    design::installAccessibleInterface<FormattingToolbar, FormattingToolbarAccessible>();
    setAccessibleName(name);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(4);
}

void FormattingToolbar::addControl(QWidget& control, QWidget* shown) {
    row_->addWidget(shown != nullptr ? shown : &control);
    control.installEventFilter(this);
    // Pressed by the mouse or the keys, a control is the one Tab comes back to.
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        connect(button, &QAbstractButton::pressed, this, [this, button] { setCurrent(*button); });
    } else if (auto* picker = qobject_cast<QComboBox*>(&control)) {
        connect(picker, &QComboBox::activated, this, [this, picker] { setCurrent(*picker); });
    }
    controls_.emplace_back(&control);
    setCurrent(*controls_[static_cast<std::size_t>(current_)]);
}

void FormattingToolbar::addStretch() {
    row_->addStretch(1);
}

QWidget* FormattingToolbar::current() const {
    return controls_.empty() ? nullptr : controls_[static_cast<std::size_t>(current_)].data();
}

void FormattingToolbar::setCurrent(QWidget& control) {
    const int index = indexOf(&control);
    if (index < 0) {
        return;
    }
    current_ = index;
    // One Tab stop: the current control keeps Tab, the others only the arrows (and the mouse,
    // which none of them takes the focus from the text for).
    for (std::size_t at = 0; at < controls_.size(); ++at) {
        if (controls_[at]) {
            controls_[at]->setFocusPolicy(static_cast<int>(at) == current_ ? Qt::TabFocus
                                                                           : Qt::NoFocus);
        }
    }
}

int FormattingToolbar::indexOf(const QObject* control) const {
    for (std::size_t at = 0; at < controls_.size(); ++at) {
        if (controls_[at].data() == control) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

int FormattingToolbar::reachable(int index, int step) const {
    // A control that can't take the keys (disabled or hidden) is passed over, on the way.
    const int count = static_cast<int>(controls_.size());
    for (int at = index; at >= 0 && at < count && at != current_; at += step) {
        const QWidget* control = controls_[static_cast<std::size_t>(at)].data();
        if (control != nullptr && control->isEnabled() && control->isVisibleTo(window())) {
            return at;
        }
    }
    return -1;
}

bool FormattingToolbar::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0) {
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // However the focus came (a click into the font's text, the arrows), Tab comes back here.
        setCurrent(*static_cast<QWidget*>(watched));
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* press = static_cast<QKeyEvent*>(event);
    if ((press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const int key = press->key();
    const int last = static_cast<int>(controls_.size()) - 1;
    // Right walks toward the end of the row as it reads, mirrored right to left.
    const bool towardEnd = (key == Qt::Key_Right) != isRightToLeft();
    int target = -1;
    switch (key) {
        case Qt::Key_Home:
            target = reachable(0, 1);
            break;
        case Qt::Key_End:
            target = reachable(last, -1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            target = reachable(index + (towardEnd ? 1 : -1), towardEnd ? 1 : -1);
            break;
        default:
            return false;
    }
    // A text keeps the keys until its caret is at the edge they go toward, and past the
    // toolbar's ends.
    if (auto* picker = qobject_cast<QComboBox*>(watched);
        picker != nullptr && picker->lineEdit() != nullptr &&
        (target < 0 || !atTextEdge(*picker->lineEdit(), key))) {
        return false;
    }
    if (target >= 0) {
        QWidget& control = *controls_[static_cast<std::size_t>(target)];
        setCurrent(control);
        control.setFocus(target > index ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    // At either end the keys stay on the control: a picker would take Home and End for its
    // first and last choice, unasked.
    return true;
}

}  // namespace lexmoor::app::screens
