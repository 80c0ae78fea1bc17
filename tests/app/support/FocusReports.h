#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <vector>

namespace lexmoor::testing {

// The focus events the accessibility interface sends while it lives, as the desktop's bridge
// receives them: what each one names as focused (the element itself, or its child such as a
// list's row).
//
// Qt hands an event on only while accessibility is active, which only a platform with an
// accessibility bridge can make it (a screen reader on the desktop's bus): on the offscreen
// platform the tests run on, QAccessible::isActive() stays false whatever setActive() is told,
// and no event ever arrives. What a screen reader finds focused can be read there all the same,
// from the window down: QAccessibleInterface::focusChild() and the focused state.
class FocusReports {
  public:
    struct Report {
        QString name;
        QAccessible::Role role;
        QAccessible::State state;
        QObject* object;
    };

    FocusReports() : wasActive_(QAccessible::isActive()) {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&record);
        QAccessible::setActive(true);
    }
    ~FocusReports() {
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(wasActive_);
        current() = nullptr;
    }
    FocusReports(const FocusReports&) = delete;
    FocusReports& operator=(const FocusReports&) = delete;

    // Whether events can arrive at all on this platform.
    static bool heard() { return QAccessible::isActive(); }

    const std::vector<Report>& reports() const { return reports_; }
    // The last report, or an empty one when none came.
    Report last() const { return reports_.empty() ? Report{} : reports_.back(); }
    void clear() { reports_.clear(); }

  private:
    static FocusReports*& current() {
        static FocusReports* recorder = nullptr;
        return recorder;
    }

    static void record(QAccessibleEvent* event) {
        if (current() == nullptr || event->type() != QAccessible::Focus) {
            return;
        }
        QAccessibleInterface* focused = event->accessibleInterface();
        if (focused == nullptr) {
            current()->reports_.push_back({{}, QAccessible::NoRole, {}, event->object()});
            return;
        }
        current()->reports_.push_back(
            {focused->text(QAccessible::Name), focused->role(), focused->state(), event->object()});
    }

    bool wasActive_;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Report> reports_;
};

}  // namespace lexmoor::testing
