#include "design/PickerAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "design/AccessibleFactory.h"

namespace lexmoor::app::design {

PickerAccessible::PickerAccessible(QWidget* picker)
    : QAccessibleWidget(picker, QAccessible::ComboBox) {}

namespace {

void reportChoice(QComboBox& picker) {
    QAbstractItemView* list = picker.view();
    if (list == nullptr || list->isVisible() || !picker.hasFocus() || picker.currentIndex() < 0) {
        return;
    }
    QAccessibleInterface* listSpoken = QAccessible::queryAccessibleInterface(list);
    if (listSpoken == nullptr || listSpoken->tableInterface() == nullptr) {
        return;
    }
    QAccessibleInterface* row = listSpoken->tableInterface()->cellAt(
        picker.currentIndex(), std::max(0, picker.modelColumn()));
    const int index = row != nullptr ? listSpoken->indexOfChild(row) : -1;
    if (index < 0) {
        return;
    }
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

// Reports a choice changed by a key pressed on the closed picker. Only then: a choice made in
// the open list is heard as the list closes and the focus comes back to the picker, and one
// made by the program is no news to the writer.
class ChoiceReporter final : public QObject {
  public:
    explicit ChoiceReporter(QComboBox& picker) : QObject(&picker) {
        setObjectName(name());
        picker.installEventFilter(this);
        connect(&picker, &QComboBox::currentIndexChanged, this, [this, &picker] {
            if (keyed_) {
                reportChoice(picker);
            }
        });
    }
    static QString name() { return QStringLiteral("choiceReporter"); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // The picker handles the key right after this filter, within the same event.
            keyed_ = true;
            QMetaObject::invokeMethod(
                this, [this] { keyed_ = false; }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool keyed_ = false;
};

}  // namespace

void PickerAccessible::install() {
    installAccessibleInterface<QComboBox, PickerAccessible>();
}

void PickerAccessible::attach(QComboBox& picker) {
    install();
    if (picker.findChild<QObject*>(ChoiceReporter::name(), Qt::FindDirectChildrenOnly) == nullptr) {
        new ChoiceReporter(picker);
    }
}

QComboBox* PickerAccessible::picker() const {
    return qobject_cast<QComboBox*>(object());
}

QString PickerAccessible::choice() const {
    QComboBox* box = picker();
    if (box == nullptr) {
        return {};
    }
    return box->isEditable() && box->lineEdit() != nullptr ? box->lineEdit()->text()
                                                           : box->currentText();
}

void* PickerAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

int PickerAccessible::childCount() const {
    QComboBox* box = picker();
    if (box == nullptr) {
        return 0;
    }
    return box->isEditable() ? 2 : 1;
}

QAccessibleInterface* PickerAccessible::child(int index) const {
    QComboBox* box = picker();
    if (box == nullptr) {
        return nullptr;
    }
    if (index == 0) {
        return QAccessible::queryAccessibleInterface(box->view());
    }
    if (index == 1 && box->isEditable()) {
        return QAccessible::queryAccessibleInterface(box->lineEdit());
    }
    return nullptr;
}

int PickerAccessible::indexOfChild(const QAccessibleInterface* child) const {
    QComboBox* box = picker();
    if (box == nullptr || child == nullptr) {
        return -1;
    }
    if (child->object() == box->view()) {
        return 0;
    }
    if (box->isEditable() && child->object() == box->lineEdit()) {
        return 1;
    }
    return -1;
}

QAccessibleInterface* PickerAccessible::childAt(int x, int y) const {
    QComboBox* box = picker();
    if (box != nullptr && box->isEditable() &&
        box->lineEdit()->rect().contains(box->lineEdit()->mapFromGlobal(QPoint(x, y)))) {
        return child(1);
    }
    return nullptr;
}

QString PickerAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: {
            // On this desktop a picker's label comes by its relation; an accessible name set on
            // purpose still wins, else the name is the choice, as Qt has it.
            const QString own = QAccessibleWidget::text(t);
            return !widget()->accessibleName().isEmpty() || choice().isEmpty() ? own : choice();
        }
        case QAccessible::Value:
            return choice();
        case QAccessible::Accelerator:
            // Qt offers Down here, which is no shortcut to the picker: a screen reader would
            // read it out as one.
            return {};
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State PickerAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    QComboBox* box = picker();
    const bool open = box != nullptr && box->view() != nullptr && box->view()->isVisible();
    state.expanded = open;
    state.collapsed = !open;
    return state;
}

QStringList PickerAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

QString PickerAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        return QComboBox::tr("Open the combo box selection popup");
    }
    return {};
}

void PickerAccessible::doAction(const QString& actionName) {
    QComboBox* box = picker();
    if (box == nullptr || (actionName != showMenuAction() && actionName != pressAction())) {
        return;
    }
    if (box->view()->isVisible()) {
        box->hidePopup();
    } else {
        box->showPopup();
    }
}

QStringList PickerAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

void PickerAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

int PickerAccessible::selectionCount() const {
    return 0;
}

void PickerAccessible::addSelection(int, int) {}

void PickerAccessible::removeSelection(int) {}

void PickerAccessible::setSelection(int, int, int) {}

int PickerAccessible::cursorPosition() const {
    return 0;
}

void PickerAccessible::setCursorPosition(int) {}

QString PickerAccessible::text(int startOffset, int endOffset) const {
    const QString all = choice();
    const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int end = endOffset < 0 ? static_cast<int>(all.size())
                                  : std::clamp(endOffset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

int PickerAccessible::characterCount() const {
    return static_cast<int>(choice().size());
}

QRect PickerAccessible::characterRect(int) const {
    return {};
}

int PickerAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

void PickerAccessible::scrollToSubstring(int, int) {}

QString PickerAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

}  // namespace lexmoor::app::design
