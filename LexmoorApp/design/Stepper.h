#pragma once

#include <QSpinBox>

class QLineEdit;

namespace lexmoor::app::design {

// The application's number stepper: a spin box that a screen reader hears by its accessible
// name, then its figure, once. Its prefix ("Hours: ") shows what it counts to the eye, and the
// stock interface reads the prefix again as the field's text after the name ("Hours Hours: 1");
// here the text and the value a reader is given start after the prefix ("Hours 1"), the suffix
// kept as the figure's unit ("Length 25 min").
class Stepper final : public QSpinBox {
    Q_OBJECT

  public:
    explicit Stepper(QWidget* parent = nullptr);

    QLineEdit* editor() const { return lineEdit(); }
    // What the field shows after its prefix: the figure and its suffix.
    QString spokenText() const;
    // Where that starts in the field's text.
    int spokenStart() const;
};

}  // namespace lexmoor::app::design
