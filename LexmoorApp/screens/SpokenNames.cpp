#include "screens/SpokenNames.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "design/AccessibleFactory.h"
#include "design/PlainText.h"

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

constexpr const char* kCardProperty = "speaksAsCard";

// A group, which AT-SPI calls a panel: a screen reader names it as the focus enters it, as it
// does a stock group box. A plain widget is a filler, which it passes over without a word.
class CardAccessible final : public QAccessibleWidget {
  public:
    explicit CardAccessible(QWidget* card) : QAccessibleWidget(card, QAccessible::Grouping) {}
};

QAccessibleInterface* cardFactory(const QString&, QObject* object) {
    auto* card = qobject_cast<QWidget*>(object);
    if (card == nullptr || !card->property(kCardProperty).toBool()) {
        return nullptr;
    }
    return new CardAccessible(card);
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

void nameForItem(QAbstractButton& control, const QString& words) {
    control.setAccessibleName(words);
    if (control.text().isEmpty()) {
        // Service text (a title, a name) shows as typed, never as markup. The tooltip is then
        // markup, which a screen reader would read as the description: it hears the words.
        design::PlainText::setToolTip(control, words);
        control.setAccessibleDescription(words);
    }
}

void speakAsCard(QWidget& card, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(cardFactory);
        return true;
    }();
    Q_UNUSED(installed);
    card.setProperty(kCardProperty, true);
    design::forgetToolkitInterface<CardAccessible>(card);
    card.setAccessibleName(name);
}

}  // namespace lexmoor::app::screens
