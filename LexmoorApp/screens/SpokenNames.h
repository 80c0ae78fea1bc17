#pragma once

#include <QString>

class QAbstractButton;
class QAbstractScrollArea;
class QLabel;
class QWidget;

namespace lexmoor::app::screens {

// A page's scroll area takes the keyboard (the keys scroll it) and wears the ring inside its
// edge; the toolkit would tell a screen reader only that it is a nameless filler. Marked here,
// it is a section named after its page ("Statistics"), which is all a screen reader says when
// Tab lands on it. Not a group: a screen reader reads out every loose text under a group
// ("panel") it lands on, which on a page is all of its prose before the first control. The
// text stays in the tree, where a screen reader's review reads it line by line.
void speakAsPage(QAbstractScrollArea& area, const QString& name);

// `note` explains `control` (what a switch does, what a button acts on): a screen reader hears
// it as the control's description, after its name, role and state. The note keeps showing as
// text; call again when its text changes.
void describeWith(QWidget& control, QLabel& note);

// `control` acts on one item of a list, and its face alone would sound the same on every row
// ("Accept", a bin): `words` name the action and the item ("Accept duo with ann"). A control
// drawn as a symbol alone shows the same words as its tooltip, and they are its description
// too, which a screen reader then does not read again.
void nameForItem(QAbstractButton& control, const QString& words);

// `card` holds controls that Tab enters: a screen reader hears it as a panel named `name` as
// the focus comes into it from outside the card ("Accountability duo panel"), where it would
// only say the first control. Its texts and controls stay the toolkit's.
void speakAsCard(QWidget& card, const QString& name);

}  // namespace lexmoor::app::screens
