#pragma once

#include <QDateTimeEdit>
#include <QObject>
#include <QString>

namespace lexmoor::app::design {

// A date or date-time field keyed as the desktop's date fields are. The toolkit's field keeps
// Tab for itself until its last part, so a writer tabbing through a form stops once per part
// and hears each as a bare number ("15 unselected, 2026 selected"). Attached:
// - Tab and Shift+Tab leave the field in one press, to the next or previous control;
// - Left and Right move between its parts (and stay at the first and the last), Up and Down
//   change the part in place, as before;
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
    // Selects the part `step` away from the current one; false at either end.
    bool movePart(QDateTimeEdit& field, int step);
};

}  // namespace lexmoor::app::design
