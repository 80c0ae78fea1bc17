#pragma once

namespace lexmoor::app::design {

class GlassSegmented;

// What a screen reader makes of the segmented control (GlassSegmented): a named group whose
// children are its segments, each a radio button named by its title, the selected one checked
// and selected, pressed by the screen reader as a click chooses it.
namespace SegmentedAccessible {

// Lets the accessibility interface describe every segmented control; once is enough.
void install();

// Tells the screen reader that the selection went from segment `from` to `to` (-1: none), and
// where the focus now is when the control has it.
void selectionMoved(GlassSegmented& control, int from, int to);

// Tells the screen reader that the focus is on the selected segment, once the toolkit's own
// report of the focus on the whole control has gone out.
void reportFocus(GlassSegmented& control);

}  // namespace SegmentedAccessible

}  // namespace lexmoor::app::design
