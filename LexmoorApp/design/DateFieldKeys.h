#pragma once

#include <QDate>
#include <QDateTimeEdit>
#include <QObject>
#include <QString>

class QKeyEvent;

namespace lexmoor::app::design {

// A date or date-time field keyed as the desktop's date fields are. The toolkit's field keeps
// Tab for itself until its last part, so a writer tabbing through a form stops once per part
// and hears each as a bare number ("15 unselected, 2026 selected"). Attached:
// - Tab and Shift+Tab leave the field in one press, to the next or previous control;
// - once the writer types into a part (or clears it), Tab and Shift+Tab go to the part after
//   or before that one, and leave the field past the last or the first. The toolkit moves on
//   by itself once a typed part is whole; Tab then lands where that move did rather than one
//   part further, and a separator typed after a whole part ("Jun 30") is that move too;
// - Left and Right move between its parts (and stay at the first and the last), Up and Down
//   change the part in place, as before;
// - "a" and "p" (or the first letter of the locale's own words) in the AM/PM part set the
//   morning or the afternoon, whichever case the field shows;
// - a month part written as a name ("Mar") takes the month's number too, as a part of digits
//   does: "3" is March, and the field moves on to its next part; "1" is January until a second
//   digit makes it October to December ("11"); "0" waits for the digit after it ("09" is
//   September). A number that is no month, or a month outside the field's range, is not taken;
// - a field that shows the time to the minute holds what it shows once the writer edits its
//   time: the first key or step in its hour, minute or AM/PM drops the seconds the field was
//   given (the moment a sheet opened). A field whose time the writer never edits keeps its
//   moment to the second, as a session's recorded start;
// - Alt+Down and F4 open the calendar of a field that has one, and Alt+Up, Alt+Down or F4
//   close it, keeping the day chosen in it (Escape puts back the day it opened on). In a field
//   without a calendar these keys do nothing: the toolkit would take Alt+Down for a step of
//   the part, which moved a deadline a month back unseen;
// - after a move between parts the field's accessible description names the field and the
//   part ("Date, month"), which a screen reader's Where Am I reads after the field; the move
//   itself is heard as the selection's change ("Mar unselected, 12 selected"), since this
//   toolkit's bridge reports a changed description without its text. Tab into the field hears
//   it as a whole, by its name and text, with no part named.
class DateFieldKeys final : public QObject {
  public:
    // Once per field; attaching again does nothing.
    static void attach(QDateTimeEdit& field);

    // How a part is spoken: "day", "month", "year", "hour", "minute", "second", "AM or PM".
    static QString partName(QDateTimeEdit::Section section);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit DateFieldKeys(QDateTimeEdit& field);
    // Opens `field`'s calendar as a click on its button does; false when it has none (no
    // calendar popup, no date shown, read-only, or a style that draws no button for it).
    static bool openCalendar(QDateTimeEdit& field);
    // Selects the part at `index`, naming it for a screen reader; false past either end.
    bool selectPart(QDateTimeEdit& field, int index);
    // Sets the morning or the afternoon from a key typed in the AM/PM part; false for a key
    // that names neither.
    static bool setDayPeriod(QDateTimeEdit& field, const QString& typed);
    // Before an edit of the part the keys are on: where that part is of the time and the field
    // shows no seconds, sets the seconds (and milliseconds) to 0.
    static void dropHiddenSeconds(QDateTimeEdit& field);
    // A digit typed in a month part written as a name; `firstDigit` is the digit typed there
    // just before, still waiting for this one, or -1.
    void typeMonthDigit(QDateTimeEdit& field, int digit, int firstDigit);
    bool fieldKey(QDateTimeEdit& field, const QKeyEvent& press);
    // Keys in the open calendar: Alt+Up, Alt+Down and F4 close it, Escape too, after putting
    // back the day it opened on.
    bool calendarKey(QDateTimeEdit& field, QObject& watched, const QKeyEvent& press);
    void watchCalendar(QDateTimeEdit& field);

    // The part the writer last filled or moved to, where Tab goes on from; the toolkit's own
    // move to the next part after a whole one leaves it. -1 until the writer fills a part:
    // until then Tab leaves the field in one press. Reset when the focus leaves for another
    // control (not for the calendar, whose window takes the focus while it is open).
    int filledPart_ = -1;
    // The last key typed a separator: the next one, if a separator too, is the same move.
    bool lastKeyTypedSeparator_ = false;
    // The first digit of a month typed by its number ("1" of "11"), while it waits for the
    // second; -1 when none does. Any other key, or the focus leaving, drops it.
    int monthDigit_ = -1;
    // The field's day when its calendar last opened.
    QDate openedOn_;
};

}  // namespace lexmoor::app::design
