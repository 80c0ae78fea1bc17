#include "design/SegmentedAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "design/FormControls.h"

namespace lexmoor::app::design::SegmentedAccessible {

namespace {

// One segment. Segments are drawn, not widgets, so each is an interface of its own that the
// control's interface makes and keeps by index.
class SegmentInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    SegmentInterface(GlassSegmented* control, int index) : control_(control), index_(index) {}

    bool isValid() const override { return control_ != nullptr && index_ < count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ != nullptr ? control_->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(control_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? control_->options()[index_].title
                                                      : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = control_->segmentRect(index_).toAlignedRect();
        return {control_->mapToGlobal(local.topLeft()), local.size()};
    }

    // A segmented picker is a set of radio buttons to the desktop, as a stock one is.
    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = index_ == control_->selectedIndex();
        state.disabled = !control_->isEnabled();
        state.invisible = !control_->isVisible();
        state.focusable = control_->focusPolicy() != Qt::NoFocus;
        state.focused = chosen && control_->hasFocus();
        state.checkable = true;
        state.checked = chosen;
        state.selectable = true;
        state.selected = chosen;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && control_->isEnabled()) {
            control_->choose(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

  private:
    int count() const { return static_cast<int>(control_->options().size()); }

    QPointer<GlassSegmented> control_;
    int index_;
};

class ControlInterface final : public QAccessibleWidget {
  public:
    explicit ControlInterface(GlassSegmented* control)
        : QAccessibleWidget(control, QAccessible::Grouping) {}

    ~ControlInterface() override {
        for (const QAccessible::Id id : std::as_const(segments_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(control()->options().size()); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (const QAccessible::Id id = segments_.value(index)) {
            return QAccessible::accessibleInterface(id);
        }
        auto* segment = new SegmentInterface(control(), index);
        segments_.insert(index, QAccessible::registerAccessibleInterface(segment));
        return segment;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = segments_.cbegin(); it != segments_.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child && it.key() < childCount()) {
                return it.key();
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        return child(control()->segmentAt(control()->mapFromGlobal(QPointF(x, y))));
    }

    // With the keyboard on the control, its selected segment is what has the focus.
    QAccessibleInterface* focusChild() const override {
        return control()->hasFocus() ? child(control()->selectedIndex()) : nullptr;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            const int selected = control()->selectedIndex();
            return selected >= 0 ? control()->options()[selected].title : QString();
        }
        return QAccessibleWidget::text(kind);
    }

  private:
    GlassSegmented* control() const { return static_cast<GlassSegmented*>(widget()); }

    mutable QHash<int, QAccessible::Id> segments_;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* control = qobject_cast<GlassSegmented*>(object)) {
        return new ControlInterface(control);
    }
    return nullptr;
}

void send(QAccessibleEvent&& event, int segment) {
    event.setChild(segment);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void selectionMoved(GlassSegmented& control, int from, int to) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessible::State checked;
    checked.checked = true;
    checked.selected = true;
    for (const int segment : {from, to}) {
        if (segment >= 0 && segment < control.options().size()) {
            send(QAccessibleStateChangeEvent(&control, checked), segment);
        }
    }
    if (to >= 0 && to < control.options().size()) {
        send(QAccessibleEvent(&control, QAccessible::Selection), to);
        if (control.hasFocus()) {
            send(QAccessibleEvent(&control, QAccessible::Focus), to);
        }
    }
}

void reportFocus(GlassSegmented& control) {
    if (!QAccessible::isActive()) {
        return;
    }
    // The toolkit reports the focus on the control itself right after the control hears of it;
    // the report on the segment comes after, so it is the one a screen reader keeps.
    QTimer::singleShot(0, &control, [&control] {
        const int selected = control.selectedIndex();
        if (control.hasFocus() && selected >= 0) {
            send(QAccessibleEvent(&control, QAccessible::Focus), selected);
        }
    });
}

}  // namespace lexmoor::app::design::SegmentedAccessible
