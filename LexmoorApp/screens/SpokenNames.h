#pragma once

#include <QString>

class QAbstractScrollArea;
class QWidget;

namespace lexmoor::app::screens {

// A page's scroll area takes the keyboard (the keys scroll it) and wears the ring inside its
// edge; the toolkit would tell a screen reader only that it is a nameless filler. Marked here,
// it is a group named after its page ("Statistics"), which is what a screen reader says when
// Tab lands on it.
void speakAsPage(QAbstractScrollArea& area, const QString& name);

// A control with no label beside it on screen (a picker in a card's header, whose card says
// what it picks) gets a label nobody sees, tied to it: the accessibility interface reads it as
// the control's label, which is how this desktop's screen readers hear a picker's purpose (a
// picker's name is its value here), and as a field's name.
void labelUnseen(QWidget& control, const QString& label);

}  // namespace lexmoor::app::screens
