#pragma once

#include <QString>

class QAbstractScrollArea;

namespace lexmoor::app::screens {

// A page's scroll area takes the keyboard (the keys scroll it) and wears the ring inside its
// edge; the toolkit would tell a screen reader only that it is a nameless filler. Marked here,
// it is a group named after its page ("Statistics"), which is what a screen reader says when
// Tab lands on it.
void speakAsPage(QAbstractScrollArea& area, const QString& name);

}  // namespace lexmoor::app::screens
