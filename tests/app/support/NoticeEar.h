#pragma once

#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace lexmoor::testing {

// Hears the notices shown over a window, in order, however soon each goes again: installed as
// the window's event filter.
class NoticeEar final : public QObject {
  public:
    QStringList heard;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A notice is polished as it shows, its words set.
        if (event->type() == QEvent::ChildPolished) {
            const QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->objectName() == QStringLiteral("spokenNotice")) {
                heard << static_cast<const QWidget*>(child)->accessibleName();
            }
        }
        return false;
    }
};

}  // namespace lexmoor::testing
