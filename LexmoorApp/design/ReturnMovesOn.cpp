#include "design/ReturnMovesOn.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace lexmoor::app::design {

void returnMovesOnTo(QLineEdit& field, QAbstractButton& button) {
    // Through the button, the connection goes with whichever of the two goes first.
    QObject::connect(&field, &QLineEdit::returnPressed, &button, [&button] {
        if (button.isEnabled()) {
            button.setFocus(Qt::TabFocusReason);
        }
    });
}

}  // namespace lexmoor::app::design
