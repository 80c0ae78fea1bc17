#pragma once

class QLineEdit;

namespace lexmoor::app::design {

// Lets `field` take a word count only: decimal digits, no more than a count can hold. A letter
// typed or a title pasted into it is refused as it arrives, rather than turned into no count
// when the form is saved. Text set by the program is not checked.
void acceptWordCountsOnly(QLineEdit& field);

}  // namespace lexmoor::app::design
