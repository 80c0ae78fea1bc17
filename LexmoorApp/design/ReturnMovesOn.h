#pragma once

class QAbstractButton;
class QLineEdit;

namespace lexmoor::app::design {

// Return in `field` moves the keys on to `button`, as Tab brings them (ringed, and heard as a
// move by Tab), when the button would act; it never presses it. For a name whose button sends
// something to another writer (an invitation): Return typed after a half-written name must not
// send it, and the button itself (a click, or Return or Space on it) still does.
void returnMovesOnTo(QLineEdit& field, QAbstractButton& button);

}  // namespace lexmoor::app::design
