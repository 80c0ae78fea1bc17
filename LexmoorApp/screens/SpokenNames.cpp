#include "screens/SpokenNames.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>

namespace lexmoor::app::screens {

namespace {

constexpr const char* kPageProperty = "speaksAsPage";

QAccessibleInterface* pageFactory(const QString&, QObject* object) {
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    if (area == nullptr || !area->property(kPageProperty).toBool()) {
        return nullptr;
    }
    // Its children stay the toolkit's: the viewport holding the page, and the scroll bars.
    return new QAccessibleWidget(area, QAccessible::Grouping);
}

}  // namespace

void speakAsPage(QAbstractScrollArea& area, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(pageFactory);
        return true;
    }();
    Q_UNUSED(installed);
    area.setProperty(kPageProperty, true);
    // The toolkit may have made the area's interface already (a change while it was built
    // asks for it): that one is dropped, so the next asking makes the page's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&area);
    if (made != nullptr && made->role() != QAccessible::Grouping) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    area.setAccessibleName(name);
}

}  // namespace lexmoor::app::screens
