#include "design/DateFieldKeys.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace lexmoor::app::design {

namespace {

constexpr const char* kAttachedProperty = "dateFieldKeys";

// The toolkit moves the focus on Tab through the focused widget's focusNextPrevChild, which a
// date field overrides to step between its parts. Its parent's is the plain one: it walks up
// to the window and on along the window's focus chain from the focused field, as Tab does once
// the field is at its last part. The member is protected; naming it through a subclass is
// what allows taking its address.
struct FocusChain : QWidget {
    static bool move(QWidget& from, bool forward) {
        bool (QWidget::*step)(bool) = &FocusChain::focusNextPrevChild;
        return (from.*step)(forward);
    }
};

// The name a screen reader gives the field: its own, else its tied label's.
QString spokenName(QDateTimeEdit& field) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
    return read != nullptr ? read->text(QAccessible::Name).simplified() : QString();
}

}  // namespace

DateFieldKeys::DateFieldKeys(QDateTimeEdit& field) : QObject(&field) {
    field.installEventFilter(this);
}

void DateFieldKeys::attach(QDateTimeEdit& field) {
    if (field.property(kAttachedProperty).toBool()) {
        return;
    }
    field.setProperty(kAttachedProperty, true);
    new DateFieldKeys(field);
}

QString DateFieldKeys::partName(QDateTimeEdit::Section section) {
    switch (section) {
        case QDateTimeEdit::DaySection:
            return QStringLiteral("day");
        case QDateTimeEdit::MonthSection:
            return QStringLiteral("month");
        case QDateTimeEdit::YearSection:
            return QStringLiteral("year");
        case QDateTimeEdit::HourSection:
            return QStringLiteral("hour");
        case QDateTimeEdit::MinuteSection:
            return QStringLiteral("minute");
        case QDateTimeEdit::SecondSection:
            return QStringLiteral("second");
        case QDateTimeEdit::MSecSection:
            return QStringLiteral("millisecond");
        case QDateTimeEdit::AmPmSection:
            return QStringLiteral("AM or PM");
        default:
            // No part, or a mask of several.
            return {};
    }
}

bool DateFieldKeys::movePart(QDateTimeEdit& field, int step) {
    const int next = field.currentSectionIndex() + step;
    if (next < 0 || next >= field.sectionCount()) {
        return false;
    }
    const QDateTimeEdit::Section part = field.sectionAt(next);
    // Said before the part's text, which the selection then reads out.
    const QString name = spokenName(field);
    const QString said = partName(part);
    field.setAccessibleDescription(name.isEmpty() ? said : name + QStringLiteral(", ") + said);
    field.setSelectedSection(part);
    return true;
}

bool DateFieldKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QDateTimeEdit*>(watched);
    if (field == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Landing on the field hears it whole; a part is named only once the arrows move.
            field->setAccessibleDescription(QString());
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
    }
    auto* press = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
    switch (press->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
                return false;
            }
            QWidget* parent = field->parentWidget();
            if (parent == nullptr) {
                return false;
            }
            const bool forward = press->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
            FocusChain::move(*parent, forward);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (modifiers != Qt::NoModifier) {
                return false;
            }
            // Left reads back toward the start of the text, whichever way it runs.
            const bool towardEnd = (press->key() == Qt::Key_Right) != field->isRightToLeft();
            movePart(*field, towardEnd ? 1 : -1);
            // At either end the part stays: the caret never strays between the parts.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lexmoor::app::design
