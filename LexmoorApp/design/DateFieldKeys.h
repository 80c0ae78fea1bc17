#pragma once

#include <QDate>
#include <QDateTimeEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <chrono>

class QKeyEvent;
class QLabel;

namespace lexmoor::app::design {

// A date or date-time field keyed as the desktop's date fields are. The toolkit's field keeps
// Tab for itself until its last part, so a writer tabbing through a form stops once per part
// and hears each as a bare number ("15 unselected, 2026 selected"). Attached:
// - Tab and Shift+Tab leave the field in one press, to the next or previous control;
// - once the writer types into a part (or clears it), Tab and Shift+Tab go to the part after
//   or before the one the keys are on, and leave the field past the last or the first. Where
//   the toolkit moved on by itself once a typed part was whole ("Jun", "30"), the Tab or the
//   separator typed next ("Jun 30", "6/3") is that move rather than one more, the part the keys
//   are on selected and named: "Jun Tab 30 Tab 2027" is 30 June 2027, as "Jun/30/2027" is;
// - a click in the text selects the part clicked, as the arrows do, so digits typed then fill
//   that part rather than land beside the ones it shows;
// - a digit that a part of digits cannot take where it is starts the part afresh ("35" in a day
//   is the 5th, "13" in a month March); one no part of this field can begin, or a key that names
//   neither AM nor PM in that part, is refused with the desktop's bell, and why is said to a
//   screen reader and left in the field's description while the keys are in it;
// - a year is taken whole ("2027") or by its last two digits, "11" being the year ending in 11
//   nearest the one shown (2011), the two taken as the writer goes on, as a field of four digits
//   cannot show them. One or three digits ("2", "202") name no year for sure: the field puts
//   back the year it had and refuses them (refusal(): a word under the field where the form
//   placed withMessage(), the field's description, said as every refusal is) until the writer
//   gives it a year, steps or picks one, and the form stores nothing meanwhile (confirm()). A
//   field that is disabled refuses nothing: its typed part is moot, and it shows the day it had;
// - Left and Right move between its parts (and stay at the first and the last), Up and Down
//   change the part in place, as before;
// - "a" and "p" (or the first letter of the locale's own words) in the AM/PM part set the
//   morning or the afternoon, whichever case the field shows;
// - a month part written as a name ("Mar") takes the month's number too, as a part of digits
//   does: "3" is March, and the field moves on to its next part; "1" is January until a second
//   digit makes it October to December ("11"); "0" waits for the digit after it ("09" is
//   September). A second digit that makes no month starts the month afresh ("13" is March);
// - a field that shows the time to the minute holds what it shows once the writer changes its
//   time: a key or step that changes the hour or the minute shown (or flips AM and PM) drops
//   the seconds the field was given (the moment a sheet opened). A field whose shown time
//   stays as it was, typed over with the same hour or never touched, keeps its moment to the
//   second, as a session's recorded start;
// - Alt+Down and F4 open the calendar of a field that has one, and Alt+Up, Alt+Down or F4
//   close it, keeping the day chosen in it (Escape puts back the day it opened on). In a field
//   without a calendar these keys do nothing: the toolkit would take Alt+Down for a step of
//   the part, which moved a deadline a month back unseen;
// - after a move between parts the field's accessible description names the field and the
//   part ("Date, month"), which a screen reader's Where Am I reads after the field; the move
//   itself is heard as the selection's change ("Mar unselected, 12 selected"), since this
//   toolkit's bridge reports a changed description without its text. Tab into the field hears
//   it as a whole, by its name and text, with no part named. The words for a part or a key are
//   the field's only while the keys are in it: as the focus comes or goes, its description is
//   the one its form gave it (a refusal of the form's, "The end is before the start"), or the
//   year's refusal over it.
class DateFieldKeys final : public QObject {
    Q_OBJECT

  public:
    // Once per field; attaching again returns the keys attached.
    static DateFieldKeys& attach(QDateTimeEdit& field);
    static DateFieldKeys* of(const QDateTimeEdit& field);

    // How a part is spoken: "day", "month", "year", "hour", "minute", "second", "AM or PM".
    static QString partName(QDateTimeEdit::Section section);

    // Why the field refuses the year last typed in it ("Enter the year in full, such as 2026");
    // empty while it refuses nothing.
    const QString& refusal() const { return refusal_; }
    // Before the form acts: true when the field refuses nothing, a year still being typed in it
    // taken first (a click on a button that takes no focus leaves it there). Otherwise the field
    // takes the focus (said why, when it had it already) and false.
    bool confirm();
    // The column the form's row holds: the field's glass, and the refusal's place under it.
    QWidget* withMessage(QWidget* glass);
    // The refusal's word under the field; null until withMessage() placed it.
    QLabel* message() const { return message_; }

  Q_SIGNALS:
    void refusalChanged(const QString& refusal);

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
    bool setDayPeriod(QDateTimeEdit& field, const QString& typed);
    // Hands `event` to the field as if it had not been filtered, then settles its seconds.
    // The event has been handled once this returns, and goes no further.
    void passOn(QDateTimeEdit& field, QEvent& event);
    // Before the writer edits the field: where it shows the time to the minute, remembers the
    // time with the seconds it does not show.
    void keepSeconds(QDateTimeEdit& field);
    // After an edit: the seconds remembered when the hour and minute shown are as they were,
    // else none, so the field holds what it shows.
    void settleSeconds(QDateTimeEdit& field);
    // A digit typed in a part of digits; see the class's note for one the part cannot take.
    void typeDigit(QDateTimeEdit& field, const QKeyEvent& press);
    // A digit the year part refused, after `typed` (the digits the writer typed there before
    // it, shown or waiting): two digits are taken as a year.
    void typeYearDigit(QDateTimeEdit& field, const QString& typed, const QKeyEvent& press);
    // Takes a year typed in part ("11", or "0" waiting) before the keys leave it, as the year it
    // names; the toolkit would drop it for the year the field had. One or three digits are
    // refused, the year before them put back.
    void takeYearTyped(QDateTimeEdit& field);
    // The bell, and the reason in the field's description and said, for a key no part takes.
    void refuse(QDateTimeEdit& field, const QString& typed);
    // Sets the year's refusal: under the field, its description, its speech; empty once mended.
    void setRefusal(QDateTimeEdit& field, const QString& words);
    // The field's description: `passing` (a part's name, a key refused) while the keys are in the
    // field, else the year's refusal, else the description its form gave it.
    void describe(QDateTimeEdit& field, const QString& passing);
    // A digit typed in a month part written as a name; `firstDigit` is the digit typed there
    // just before, still waiting for this one, or -1.
    void typeMonthDigit(QDateTimeEdit& field, int digit, int firstDigit);
    bool fieldKey(QDateTimeEdit& field, QKeyEvent& press);
    // Keys in the open calendar: Alt+Up, Alt+Down and F4 close it, Escape too, after putting
    // back the day it opened on.
    bool calendarKey(QDateTimeEdit& field, QObject& watched, const QKeyEvent& press);
    void watchCalendar(QDateTimeEdit& field);
    // A press in the field's text: the part pressed is selected once the press ends.
    bool textEvent(QDateTimeEdit& field, QEvent& event);

    // The part the writer last filled or moved to; a separator typed once the toolkit moved on
    // from it is that move. -1 until the writer fills a part: until then Tab leaves the field
    // in one press. Reset when the focus leaves for another
    // control (not for the calendar, whose window takes the focus while it is open).
    int filledPart_ = -1;
    // The last key typed a separator: the next one, if a separator too, is the same move.
    bool lastKeyTypedSeparator_ = false;
    // The first digit of a month typed by its number ("1" of "11"), while it waits for the
    // second; -1 when none does. Any other key, or the focus leaving, drops it.
    int monthDigit_ = -1;
    // The first digit of a year typed by two, which the year part could not show, while it
    // waits for the second; empty when none does.
    QString yearDigit_;
    // The field's day when its calendar last opened.
    QDate openedOn_;
    // The time with the seconds the field does not show, from before the writer's edits, which
    // it keeps while the hour and minute shown are the same; null when there is none to keep.
    QTime keptTime_;
    // The time the last settling left, which a change from elsewhere alters.
    QTime settledTime_;
    // A key or step of the writer's is being handled (not a change made from elsewhere).
    bool editing_ = false;
    // A wheel turn or a press on the field's arrows is stepping it.
    bool pointerEditing_ = false;
    // The key being handed to the field again, which the filter lets through.
    bool passing_ = false;
    // The refusal last said, and when a key was last refused.
    QString saidRefusal_;
    std::chrono::steady_clock::time_point refusedAt_;
    // The field's day before the writer began typing its year, put back if the year is refused;
    // null while no year is being typed.
    QDate dayBeforeYear_;
    // See refusal().
    QString refusal_;
    // The year the field showed as its year was refused: stepping to another mends it.
    int refusedYear_ = 0;
    // Putting back the day a refused year replaced, which mends nothing.
    bool puttingBack_ = false;
    QPointer<QLabel> message_;
    // The description the field's form gave it, and the one this last set (which tells a
    // description the form has set since from this one's own).
    QString givenDescription_;
    QString shownDescription_;
};

}  // namespace lexmoor::app::design
