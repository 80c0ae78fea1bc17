#include "design/DateFieldKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendar>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTime>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>

#include "design/BrandedSheet.h"
#include "design/RefusalSpeech.h"
#include "design/WordCountField.h"

namespace lexmoor::app::design {

namespace {

constexpr const char* kCalendarWatchedProperty = "dateFieldKeysCalendar";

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

// A key that types a character into the field, as the toolkit counts one.
bool typesCharacter(const QKeyEvent& press) {
    const Qt::KeyboardModifiers modifiers = press.modifiers() & ~Qt::KeypadModifier;
    return !press.text().isEmpty() && press.text().front().isPrint() &&
           (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
}

bool isCalendarKey(const QKeyEvent& press, bool opening) {
    const Qt::KeyboardModifiers modifiers = press.modifiers() & ~Qt::KeypadModifier;
    switch (press.key()) {
        case Qt::Key_F4:
            return modifiers == Qt::NoModifier;
        case Qt::Key_Down:
            return modifiers == Qt::AltModifier;
        case Qt::Key_Up:
            // Alt+Up closes, and over a closed calendar only needs keeping from the part.
            return modifiers == Qt::AltModifier && !opening;
        default:
            return false;
    }
}

// Whether `format` writes the month as a name ("MMM", "MMMM"), which the toolkit takes by its
// letters only. Quoted text is literal.
bool writesMonthName(const QString& format) {
    bool quoted = false;
    for (qsizetype at = 0; at < format.size(); ++at) {
        if (format[at] == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || format[at] != QLatin1Char('M')) {
            continue;
        }
        qsizetype end = at;
        while (end < format.size() && format[end] == QLatin1Char('M')) {
            ++end;
        }
        if (end - at >= 3) {
            return true;
        }
        at = end - 1;
    }
    return false;
}

// Puts `month` in `field`'s date, its day kept or brought to the month's last, as the toolkit
// does for a month typed in digits; false, and the field untouched, when the month is outside
// the field's range.
bool setMonth(QDateTimeEdit& field, int month) {
    const QCalendar calendar = field.calendar();
    const QDate day = field.date();
    const int year = day.year(calendar);
    const int daysInMonth = calendar.daysInMonth(month, year);
    if (daysInMonth <= 0) {
        return false;
    }
    const QDate chosen(year, month, std::min(day.day(calendar), daysInMonth), calendar);
    if (!chosen.isValid()) {
        return false;
    }
    if ((field.displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0) {
        QDateTime moment = field.dateTime();
        moment.setDate(chosen);
        if (moment < field.minimumDateTime() || moment > field.maximumDateTime()) {
            return false;
        }
    } else if (chosen < field.minimumDate() || chosen > field.maximumDate()) {
        return false;
    }
    field.setDate(chosen);
    return true;
}

// Whether `field` shows the time to the hour or minute but not its seconds, which it then
// holds without showing.
bool hidesSeconds(const QDateTimeEdit& field) {
    constexpr QDateTimeEdit::Sections kMinuteParts =
        QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection | QDateTimeEdit::AmPmSection;
    constexpr QDateTimeEdit::Sections kSecondParts =
        QDateTimeEdit::SecondSection | QDateTimeEdit::MSecSection;
    return !field.isReadOnly() && (field.displayedSections() & kMinuteParts) != 0 &&
           (field.displayedSections() & kSecondParts) == 0;
}

// Whether the field writes its year with four digits, which a year typed in part cannot show.
bool writesWholeYear(const QDateTimeEdit& field) {
    return field.displayFormat().contains(QLatin1String("yyyy"));
}

// The year ending in `twoDigits` (0 to 99) nearest `around`, the earlier of two as near.
int nearestYear(int twoDigits, int around) {
    const int inCentury = around - around % 100 + twoDigits;
    int best = inCentury - 100;
    for (const int candidate : {inCentury, inCentury + 100}) {
        if (std::abs(candidate - around) < std::abs(best - around)) {
            best = candidate;
        }
    }
    return best;
}

// Puts `year` in `field`'s date, its day brought to the month's last where the month is
// shorter in that year; false, and the field untouched, outside the field's range.
bool setYear(QDateTimeEdit& field, int year) {
    const QCalendar calendar = field.calendar();
    const QDate day = field.date();
    const int month = day.month(calendar);
    const int daysInMonth = calendar.daysInMonth(month, year);
    const QDate chosen(year, month, std::min(day.day(calendar), std::max(daysInMonth, 1)),
                       calendar);
    if (!chosen.isValid()) {
        return false;
    }
    QDateTime moment = field.dateTime();
    moment.setDate(chosen);
    if (moment < field.minimumDateTime() || moment > field.maximumDateTime()) {
        return false;
    }
    field.setDate(chosen);
    return true;
}

}  // namespace

DateFieldKeys::DateFieldKeys(QDateTimeEdit& field)
    : QObject(&field),
      givenDescription_(field.accessibleDescription()),
      shownDescription_(givenDescription_) {
    field.installEventFilter(this);
    if (auto* text = field.findChild<QLineEdit*>()) {
        text->installEventFilter(this);
    }
    // From the start: leaving the field is what may bring its word.
    RefusalSpeech::attach(field);
    connect(&field, &QDateTimeEdit::dateTimeChanged, this, [this, &field] {
        const bool fromElsewhere = !editing_ && !pointerEditing_ && !puttingBack_;
        // A moment set from elsewhere (the view, the calendar's day keeps the time) has seconds
        // of its own: the ones kept from before no longer belong to it.
        if (fromElsewhere && field.time() != settledTime_) {
            keptTime_ = QTime();
        }
        // A refused year is mended by a day picked or set, or a year stepped to; not by another
        // part typed, nor by the digits of a year still being typed, which are taken as they end.
        if (!refusal_.isEmpty() && !puttingBack_ && !dayBeforeYear_.isValid() &&
            (fromElsewhere || field.date().year(field.calendar()) != refusedYear_)) {
            setRefusal(field, QString());
        }
    });
}

DateFieldKeys& DateFieldKeys::attach(QDateTimeEdit& field) {
    if (DateFieldKeys* existing = of(field)) {
        return *existing;
    }
    return *new DateFieldKeys(field);
}

DateFieldKeys* DateFieldKeys::of(const QDateTimeEdit& field) {
    return field.findChild<DateFieldKeys*>(QString(), Qt::FindDirectChildrenOnly);
}

bool DateFieldKeys::confirm() {
    auto* field = qobject_cast<QDateTimeEdit*>(parent());
    if (field == nullptr || !field->isEnabled()) {
        return true;
    }
    takeYearTyped(*field);
    if (refusal_.isEmpty()) {
        return true;
    }
    // Already on the field (Return typed there), the writer would hear nothing: the focus does
    // not move, and the word came as the year was refused. It is said.
    if (field->hasFocus()) {
        RefusalSpeech::attach(*field).say();
    }
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

QWidget* DateFieldKeys::withMessage(QWidget* glass) {
    if (message_.isNull()) {
        message_ = new QLabel(glass->parentWidget());
        message_->setObjectName(parent()->objectName() + QStringLiteral("YearRefusal"));
        message_->setTextFormat(Qt::PlainText);
        message_->setWordWrap(true);
        // As wide as the field's glass, never wider: the word wraps under the field rather than
        // widen its column and move the controls beside it.
        message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        message_->installEventFilter(this);
        WordCountField::styleAsRefusal(*message_);
    }
    QWidget* column =
        WordCountField::columnWithWord(glass, *message_, QStringLiteral("dateFieldColumn"));
    message_->setText(refusal_);
    message_->setVisible(!refusal_.isEmpty());
    return column;
}

void DateFieldKeys::setRefusal(QDateTimeEdit& field, const QString& words) {
    if (words == refusal_) {
        return;
    }
    const QString was = std::exchange(refusal_, words);
    refusedYear_ = field.date().year(field.calendar());
    RefusalSpeech& speech = RefusalSpeech::attach(field);
    // A refusal of the form's own on the field (set after this one) stays the form's to clear.
    if (!words.isEmpty() || speech.refusal() == was) {
        speech.setRefusal(words);
    }
    describe(field, QString());
    if (!message_.isNull()) {
        message_->setText(words);
        message_->setVisible(!words.isEmpty());
    }
    Q_EMIT refusalChanged(words);
}

void DateFieldKeys::describe(QDateTimeEdit& field, const QString& passing) {
    const QString now = field.accessibleDescription();
    if (now != shownDescription_) {
        // Set by the form since this last set one: the form's own.
        givenDescription_ = now;
    }
    const QString wanted = !passing.isEmpty()    ? passing
                           : !refusal_.isEmpty() ? refusal_
                                                 : givenDescription_;
    shownDescription_ = wanted;
    if (now != wanted) {
        field.setAccessibleDescription(wanted);
    }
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

bool DateFieldKeys::openCalendar(QDateTimeEdit& field) {
    if (!field.calendarPopup() || field.isReadOnly() || !field.isEnabled() ||
        (field.displayedSections() & QDateTimeEdit::DateSections_Mask) == 0) {
        return false;
    }
    // The toolkit opens the calendar only from a press on the field's button, which also
    // brings the calendar to the field's day and places it under the field: the press is
    // made where the style puts that button.
    QStyleOptionComboBox option;
    option.initFrom(&field);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button = field.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, &field);
    if (button.isEmpty()) {
        return false;
    }
    const QPointF at = button.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, field.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &press);
    const QCalendarWidget* calendar = field.calendarWidget();
    if (calendar == nullptr || !calendar->window()->isVisible()) {
        return false;
    }
    // The button stays pressed until the calendar hears the press end, which no key makes.
    QWidget* popup = calendar->window();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), popup->mapToGlobal(QPointF()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &release);
    return true;
}

bool DateFieldKeys::selectPart(QDateTimeEdit& field, int index) {
    if (index < 0 || index >= field.sectionCount()) {
        return false;
    }
    const QDateTimeEdit::Section part = field.sectionAt(index);
    // Said before the part's text, which the selection then reads out.
    const QString name = spokenName(field);
    const QString said = partName(part);
    describe(field, name.isEmpty() ? said : name + QStringLiteral(", ") + said);
    field.setSelectedSection(part);
    return true;
}

bool DateFieldKeys::setDayPeriod(QDateTimeEdit& field, const QString& typed) {
    const QString key = typed.left(1).toCaseFolded();
    const auto startsWith = [&key](const QString& word) {
        return !word.isEmpty() && word.left(1).toCaseFolded() == key;
    };
    // The Latin letters on any keyboard, and the locale's own words' first letters where they
    // tell the two apart.
    const QLocale locale = field.locale();
    const bool morning = key == QLatin1String("a") || startsWith(locale.amText());
    const bool afternoon = key == QLatin1String("p") || startsWith(locale.pmText());
    if (morning == afternoon) {
        return false;
    }
    keepSeconds(field);
    const QTime time = field.time();
    editing_ = true;
    field.setTime(
        QTime(time.hour() % 12 + (afternoon ? 12 : 0), time.minute(), time.second(), time.msec()));
    settleSeconds(field);
    editing_ = false;
    field.setSelectedSection(QDateTimeEdit::AmPmSection);
    return true;
}

void DateFieldKeys::passOn(QDateTimeEdit& field, QEvent& event) {
    keepSeconds(field);
    editing_ = true;
    passing_ = true;
    // Sent whole, through the application, so a key the field leaves unused goes on to the
    // controls around it as it would have.
    QCoreApplication::sendEvent(&field, &event);
    passing_ = false;
    settleSeconds(field);
    editing_ = false;
    event.accept();
}

void DateFieldKeys::keepSeconds(QDateTimeEdit& field) {
    if (!hidesSeconds(field)) {
        return;
    }
    const QTime time = field.time();
    // A time on the minute has no seconds to keep; one kept before stays, for the writer who
    // changes the hour and then puts it back.
    if (time.second() != 0 || time.msec() != 0) {
        keptTime_ = time;
    }
}

void DateFieldKeys::settleSeconds(QDateTimeEdit& field) {
    if (!hidesSeconds(field)) {
        return;
    }
    const QTime time = field.time();
    const bool asShownBefore = keptTime_.isValid() && time.hour() == keptTime_.hour() &&
                               time.minute() == keptTime_.minute();
    const QTime settled = asShownBefore ? keptTime_ : QTime(time.hour(), time.minute());
    settledTime_ = settled;
    if (settled == time) {
        return;
    }
    // The field's text stays as it is (the seconds are not in it), and so does the caret in the
    // part being typed; its change signal carries the settled moment to whatever reads it.
    const bool wasEditing = std::exchange(editing_, true);
    field.setTime(settled);
    editing_ = wasEditing;
}

void DateFieldKeys::refuse(QDateTimeEdit& field, const QString& typed) {
    QApplication::beep();
    const QDateTimeEdit::Section part = field.currentSection();
    const QString why = part == QDateTimeEdit::AmPmSection
                            ? QStringLiteral("AM or PM: type A or P")
                            : QStringLiteral("%1 does not fit the %2").arg(typed, partName(part));
    const QString name = spokenName(field);
    describe(field, name.isEmpty() ? why : name + QStringLiteral(", ") + why);
    // The changed description is not heard while the writer is in the field: the words are
    // said, once for keys refused in a row.
    const auto now = std::chrono::steady_clock::now();
    if (why != saidRefusal_ || now - refusedAt_ > std::chrono::seconds(2)) {
        speakNoticeInPlace(field, why);
        saidRefusal_ = why;
    }
    refusedAt_ = now;
}

void DateFieldKeys::typeDigit(QDateTimeEdit& field, const QKeyEvent& press) {
    auto* text = field.findChild<QLineEdit*>();
    const QDateTimeEdit::Section part = field.currentSection();
    // Whether the field took the digit: a refused one leaves its text, value, caret and
    // selection as they were (the same digit typed over itself still moves the caret on).
    const auto state = [&] {
        return std::make_tuple(text->text(), text->cursorPosition(), text->selectionStart(),
                               text->selectedText(), field.currentSectionIndex(), field.dateTime());
    };
    const auto takes = [&] {
        if (text == nullptr) {
            const std::unique_ptr<QKeyEvent> again(press.clone());
            passOn(field, *again);
            return true;
        }
        const auto before = state();
        const std::unique_ptr<QKeyEvent> again(press.clone());
        passOn(field, *again);
        return state() != before;
    };
    if (field.isReadOnly()) {
        takes();
        return;
    }
    const bool year = part == QDateTimeEdit::YearSection && writesWholeYear(field);
    // The digits of a year typed so far: one the part could not show, or the ones it shows.
    QString yearTyped = std::exchange(yearDigit_, QString());
    if (year && !dayBeforeYear_.isValid()) {
        // The field may take the digits on the way ("202" in a field from the year 100): the
        // day is put back from here if the year ends refused.
        dayBeforeYear_ = field.date();
    }
    if (year && !yearTyped.isEmpty()) {
        typeYearDigit(field, yearTyped, press);
        return;
    }
    if (year) {
        const QString shown = field.sectionText(QDateTimeEdit::YearSection);
        if (shown.size() < 4) {
            yearTyped = shown;
        } else if (press.text() == QLatin1String("0")) {
            // No year the field takes starts with 0 (the toolkit would show "0000" for it):
            // it waits for the digit after it ("09").
            typeYearDigit(field, QString(), press);
            return;
        }
    }
    // A year's four digits are whole: taken as the toolkit took them.
    const auto yearWhole = [&] {
        if (year && field.sectionText(QDateTimeEdit::YearSection).size() >= 4) {
            dayBeforeYear_ = QDate();
            setRefusal(field, QString());
        }
    };
    if (takes()) {
        yearWhole();
        return;
    }
    if (year && yearTyped.size() == 1) {
        // "1" shown, and "1" making a year before the first the field takes: the year's two.
        typeYearDigit(field, yearTyped, press);
        return;
    }
    // Where it is, the digit makes no day, month or hour ("35", "13"), or it lands beside the
    // digits a part shows (after a click): it starts the part afresh, as over the part whole.
    field.setSelectedSection(part);
    if (takes()) {
        yearWhole();
        return;
    }
    if (year) {
        typeYearDigit(field, QString(), press);
        return;
    }
    refuse(field, press.text());
    field.setSelectedSection(part);
}

void DateFieldKeys::typeYearDigit(QDateTimeEdit& field, const QString& typed,
                                  const QKeyEvent& press) {
    const QString digits = typed + press.text();
    if (digits.size() < 2) {
        // "0", below the years the field takes: it waits for the digit after it ("09").
        yearDigit_ = digits;
        field.setSelectedSection(QDateTimeEdit::YearSection);
        return;
    }
    // The year's last two digits, which a field of four cannot show as typed.
    if (setYear(field, nearestYear(digits.toInt(), field.date().year(field.calendar())))) {
        dayBeforeYear_ = QDate();
        setRefusal(field, QString());
    } else {
        refuse(field, digits);
    }
    field.setSelectedSection(QDateTimeEdit::YearSection);
}

void DateFieldKeys::takeYearTyped(QDateTimeEdit& field) {
    QString typed = std::exchange(yearDigit_, QString());
    const QDate before = std::exchange(dayBeforeYear_, QDate());
    if (!writesWholeYear(field) || field.isReadOnly()) {
        return;
    }
    if (typed.isEmpty()) {
        typed = field.sectionText(QDateTimeEdit::YearSection);
    }
    if (typed.isEmpty() || typed.size() >= 4) {
        return;
    }
    const QDate day = before.isValid() ? before : field.date();
    const QDateTimeEdit::Section part = field.currentSection();
    if (typed.size() != 2) {
        // "2" or "202" may be a year begun or a year long past: neither is guessed. The day it
        // replaced is drawn whole again, and nothing else is stored until a year is given.
        puttingBack_ = true;
        field.setDate(day);
        puttingBack_ = false;
        setRefusal(field, QStringLiteral("Enter the year in full, such as ") +
                              field.sectionText(QDateTimeEdit::YearSection));
        field.setSelectedSection(part);
        return;
    }
    // The year's last two digits: the year so ending nearest the one the field had.
    const int around = day.year(field.calendar());
    const int year = nearestYear(typed.toInt(), around);
    if (year == around || !setYear(field, year)) {
        // The year the field had, drawn whole again.
        puttingBack_ = true;
        field.setDate(day);
        puttingBack_ = false;
        if (year != around) {
            refuse(field, typed);
            field.setSelectedSection(part);
            return;
        }
    }
    setRefusal(field, QString());
    field.setSelectedSection(part);
}

void DateFieldKeys::typeMonthDigit(QDateTimeEdit& field, int digit, int firstDigit) {
    // A click between the two digits starts a month afresh.
    const auto* edit = field.findChild<QLineEdit*>();
    if (firstDigit >= 0 &&
        (edit == nullptr ||
         edit->selectedText() != field.sectionText(QDateTimeEdit::MonthSection))) {
        firstDigit = -1;
    }
    const int months = field.calendar().maximumMonthsInYear();
    int month = digit;
    if (firstDigit >= 0) {
        month = firstDigit * 10 + digit;
        if (month < 1 || month > months) {
            // Not a month: this digit starts the month afresh ("13" is March).
            typeMonthDigit(field, digit, -1);
            return;
        }
    }
    // "1" may still become "11": the part waits, as the toolkit's parts of digits do.
    const bool waits = firstDigit < 0 && digit * 10 <= months;
    const bool taken = month >= 1 && setMonth(field, month);
    if (waits) {
        monthDigit_ = digit;
        field.setSelectedSection(QDateTimeEdit::MonthSection);
        return;
    }
    const int next = field.currentSectionIndex() + 1;
    if (taken && next < field.sectionCount()) {
        // A whole part: on to the next, selected, as after a whole part typed in digits.
        field.setSelectedSection(field.sectionAt(next));
    } else {
        field.setSelectedSection(QDateTimeEdit::MonthSection);
    }
}

void DateFieldKeys::watchCalendar(QDateTimeEdit& field) {
    QCalendarWidget* calendar = field.calendarWidget();
    if (calendar == nullptr || calendar->property(kCalendarWatchedProperty).toBool()) {
        return;
    }
    calendar->setProperty(kCalendarWatchedProperty, true);
    // A day picked mends a refused year even when it is the day already shown, which changes
    // nothing the field would report.
    const auto picked = [this, &field] {
        if (!refusal_.isEmpty()) {
            setRefusal(field, QString());
        }
    };
    connect(calendar, &QCalendarWidget::clicked, this, picked);
    connect(calendar, &QCalendarWidget::activated, this, picked);
    // The keys go to the part of the calendar that has the focus (its grid of days, mostly),
    // which would take Alt+Down for a step to the next week.
    calendar->installEventFilter(this);
    for (QWidget* part : calendar->findChildren<QWidget*>()) {
        // The months' menu is a window of its own, which closes by its own keys.
        if (!part->isWindow() && part->window() == calendar->window()) {
            part->installEventFilter(this);
        }
    }
}

bool DateFieldKeys::calendarKey(QDateTimeEdit& field, QObject& watched, const QKeyEvent& press) {
    const bool cancel = press.matches(QKeySequence::Cancel);
    if (!cancel && !isCalendarKey(press, false)) {
        return false;
    }
    auto* part = qobject_cast<QWidget*>(&watched);
    if (part == nullptr) {
        return false;
    }
    // The calendar puts each day the keys move to in the field as they go. Closing keeps the
    // last; Escape puts back the day it opened on, which the toolkit's own Escape no longer
    // does once the field has taken a day from it.
    if (cancel && openedOn_.isValid()) {
        field.setDate(openedOn_);
    }
    part->window()->close();
    return true;
}

bool DateFieldKeys::fieldKey(QDateTimeEdit& field, QKeyEvent& press) {
    const Qt::KeyboardModifiers modifiers = press.modifiers() & ~Qt::KeypadModifier;
    const bool typedSeparator = lastKeyTypedSeparator_;
    lastKeyTypedSeparator_ = false;
    const int firstMonthDigit = std::exchange(monthDigit_, -1);
    const bool typesDigit = typesCharacter(press) && press.text().front().isDigit();
    // A year typed in part is taken before any key but its next digit or one that unmakes one.
    if (!typesDigit && press.key() != Qt::Key_Backspace && press.key() != Qt::Key_Delete) {
        takeYearTyped(field);
    }
    const int current = field.currentSectionIndex();
    if (isCalendarKey(press, true) || ((press.key() == Qt::Key_Up || press.key() == Qt::Key_Down) &&
                                       (modifiers & Qt::AltModifier))) {
        if (isCalendarKey(press, true)) {
            openCalendar(field);
        }
        // Never a step of the part.
        return true;
    }
    switch (press.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
                return false;
            }
            const bool forward = press.key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
            // The toolkit moved on from a whole part by itself: this Tab is the writer's move
            // there, as a separator is ("Jun Tab 30" is the 30th, as "Jun/30").
            if (forward && filledPart_ >= 0 && current != filledPart_) {
                filledPart_ = current;
                selectPart(field, current);
                return true;
            }
            // Once typed in, a part at a time from the part the keys are on.
            if (filledPart_ >= 0 && selectPart(field, current + (forward ? 1 : -1))) {
                filledPart_ = field.currentSectionIndex();
                return true;
            }
            QWidget* parent = field.parentWidget();
            if (parent == nullptr) {
                return false;
            }
            FocusChain::move(*parent, forward);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (modifiers != Qt::NoModifier) {
                return false;
            }
            // Left reads back toward the start of the text, whichever way it runs.
            const bool towardEnd = (press.key() == Qt::Key_Right) != field.isRightToLeft();
            // At either end the part stays: the caret never strays between the parts.
            if (selectPart(field, current + (towardEnd ? 1 : -1)) && filledPart_ >= 0) {
                filledPart_ = field.currentSectionIndex();
            }
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // A step is no typing: Tab still leaves an unfilled field in one press.
            if (filledPart_ >= 0) {
                filledPart_ = current;
            }
            passOn(field, press);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            filledPart_ = current;
            passOn(field, press);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (refusal_.isEmpty() || modifiers != Qt::NoModifier) {
                return false;
            }
            // The form hears the key as ever, and holds; the year is then selected for the
            // writer to give, where the toolkit would select the whole text.
            passOn(field, press);
            if (field.hasFocus()) {
                field.setSelectedSection(QDateTimeEdit::YearSection);
                if (filledPart_ >= 0) {
                    filledPart_ = field.currentSectionIndex();
                }
            }
            return true;
        default:
            break;
    }
    if (!typesCharacter(press)) {
        return false;
    }
    if (field.currentSection() == QDateTimeEdit::AmPmSection) {
        // The toolkit shows the letter typed and then puts the old word back; nothing else
        // types into this part.
        if (!setDayPeriod(field, press.text())) {
            refuse(field, press.text());
        }
        filledPart_ = field.currentSectionIndex();
        return true;
    }
    const QChar typed = press.text().front();
    if (typed.isDigit() && field.currentSection() == QDateTimeEdit::MonthSection &&
        !field.isReadOnly() && writesMonthName(field.displayFormat())) {
        filledPart_ = current;
        typeMonthDigit(field, typed.digitValue(), firstMonthDigit);
        return true;
    }
    if (typed.isDigit()) {
        filledPart_ = current;
        typeDigit(field, press);
        return true;
    }
    if (typed.isLetterOrNumber()) {
        filledPart_ = current;
        passOn(field, press);
        return true;
    }
    // A separator: on to the next part, as Tab. Where the toolkit has moved on by itself from a
    // whole part, the separator typed after it is that move, and so is a second character of
    // a separator of two (", ").
    lastKeyTypedSeparator_ = true;
    if (typedSeparator) {
        return true;
    }
    if (filledPart_ >= 0 && current != filledPart_) {
        filledPart_ = current;
        selectPart(field, current);
        return true;
    }
    if (selectPart(field, current + 1)) {
        filledPart_ = field.currentSectionIndex();
    }
    return true;
}

bool DateFieldKeys::textEvent(QDateTimeEdit& field, QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent&>(event).button() == Qt::LeftButton) {
                monthDigit_ = -1;
                takeYearTyped(field);
            }
            return false;
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent&>(event).button() != Qt::LeftButton) {
                return false;
            }
            const auto* text = field.findChild<QLineEdit*>();
            // A drag that chose some text keeps it; a click selects the part it fell in, as
            // the desktop's date fields do, for digits typed next to fill it whole. The press
            // set the caret and with it the part; the release is after the toolkit's own.
            if (text != nullptr && !text->hasSelectedText() && !field.isReadOnly()) {
                QMetaObject::invokeMethod(
                    this,
                    [this, &field] {
                        const auto* edit = field.findChild<QLineEdit*>();
                        if (field.hasFocus() && edit != nullptr && !edit->hasSelectedText()) {
                            field.setSelectedSection(field.currentSection());
                            // The part clicked is where the keys go on from, not the part the
                            // toolkit last moved to.
                            if (filledPart_ >= 0) {
                                filledPart_ = field.currentSectionIndex();
                            }
                        }
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
        default:
            return false;
    }
}

bool DateFieldKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QDateTimeEdit*>(parent());
    if (field == nullptr) {
        return false;
    }
    if (watched == message_.data()) {
        // A layout that places the column by its size hint never asks the wrapped word's height
        // for its width: its lines are its least height, lest the row squeeze it.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
            message_->isVisible()) {
            const int lines = message_->heightForWidth(message_->width());
            if (lines > 0 && lines != message_->minimumHeight()) {
                message_->setMinimumHeight(lines);
            }
        }
        return false;
    }
    if (watched != field) {
        if (watched->parent() == field && qobject_cast<QLineEdit*>(watched) != nullptr) {
            return textEvent(*field, *event);
        }
        return event->type() == QEvent::KeyPress &&
               calendarKey(*field, *watched, *static_cast<QKeyEvent*>(event));
    }
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Landing on the field hears it whole, with the description its form gave it (a
            // refusal); a part is named only once the arrows move.
            describe(*field, QString());
            // The calendar's window takes the focus while it is open, and another window
            // while the writer is away: the filling goes on when the focus comes back.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (event->type() == QEvent::FocusOut) {
                // Before the toolkit puts back the year the field had over a year typed in part.
                takeYearTyped(*field);
            }
            // However the calendar opened (the keys, the mouse), its keys are watched from
            // the day it opened on.
            if (event->type() == QEvent::FocusOut && reason == Qt::PopupFocusReason) {
                if (const QCalendarWidget* calendar = field->calendarWidget();
                    calendar != nullptr && calendar->window()->isVisible()) {
                    watchCalendar(*field);
                    openedOn_ = field->date();
                }
            }
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                filledPart_ = -1;
                lastKeyTypedSeparator_ = false;
            }
            monthDigit_ = -1;
            return false;
        }
        case QEvent::EnabledChange:
            // Disabled, the field's typed part is moot (an End while "In progress" is on): it
            // keeps the day it shows, and neither holds its form nor is said.
            if (!field->isEnabled()) {
                yearDigit_.clear();
                dayBeforeYear_ = QDate();
                setRefusal(*field, QString());
            }
            return false;
        case QEvent::KeyPress:
            if (passing_) {
                return false;
            }
            return fieldKey(*field, *static_cast<QKeyEvent*>(event));
        case QEvent::Wheel:
            // The wheel steps the part the keys are on; the step is settled once made.
            keepSeconds(*field);
            pointerEditing_ = true;
            QMetaObject::invokeMethod(
                this,
                [this, field] {
                    settleSeconds(*field);
                    pointerEditing_ = false;
                },
                Qt::QueuedConnection);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press that reaches the field itself rather than its text is on its buttons:
            // the arrows that step the part the keys are on (again while held), or the
            // calendar's, which leaves the time be.
            monthDigit_ = -1;
            takeYearTyped(*field);
            if (!field->calendarPopup()) {
                keepSeconds(*field);
                pointerEditing_ = true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (pointerEditing_) {
                settleSeconds(*field);
                pointerEditing_ = false;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace lexmoor::app::design
