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
    // The field's day when its calendar last opened.
    QDate openedOn_;
};

}  // namespace lexmoor::app::design
