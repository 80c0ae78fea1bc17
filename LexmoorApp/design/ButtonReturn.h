#pragma once

class QAbstractButton;

namespace lexmoor::app::design {

// Return and Enter press a focused push-like button as Space does, once per press: Qt's push
// button takes them only as a dialog's default, and other buttons not at all. A check box, a
// switch or any button that toggles keeps them off (its Space toggles). In a dialog, Qt's rule
// stands: a dialog with a default button presses it, a focused push button that is its own
// default presses itself; only a dialog without one (a sheet) lets the focused button take
// them. The style gives every button this as it polishes it.
void pressOnReturn(QAbstractButton& button);

}  // namespace lexmoor::app::design
