#include "screens/SpokenNames.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace lexmoor::app::screens {

namespace {

constexpr const char* kPageProperty = "speaksAsPage";
// A section is heard by its name and role alone; a group or pane would add its loose labels.
constexpr QAccessible::Role kPageRole = QAccessible::Section;

QAccessibleInterface* pageFactory(const QString&, QObject* object) {
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    if (area == nullptr || !area->property(kPageProperty).toBool()) {
        return nullptr;
    }
    // Its children stay the toolkit's: the viewport holding the page, and the scroll bars.
    return new QAccessibleWidget(area, kPageRole);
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
    if (made != nullptr && made->role() != kPageRole) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    area.setAccessibleName(name);
}

void describeWith(QWidget& control, QLabel& note) {
    // The note's words as a screen reader reads them off the note itself: no markup.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&note);
    const QString words = read != nullptr ? read->text(QAccessible::Name) : note.text();
    control.setAccessibleDescription(words.simplified());
}

}  // namespace lexmoor::app::screens
