#pragma once

#include <vector>

class QWidget;

namespace lexmoor::app::screens {

// Tab walks a view as it reads: top to bottom, leading to trailing within a line, in the order
// its layouts place the controls. Qt's own order is the order of building, and a control built
// into a shown window joins the end of the window's chain: the rows a view builds again after
// a load would come after every other control of the window. A view puts its controls back in
// reading order after each rebuild.
class ReadingOrder final {
  public:
    // The controls under `root` that Tab reaches (shown now or not), in reading order: through
    // the layouts, a box in its direction, a grid or a form row by row; then the children no
    // layout places (a scroll area's content), in the order they were made. A control whose
    // focus goes to another stands for none; windows of their own (dialogs, popups) keep their
    // own chain and are left out.
    static std::vector<QWidget*> stops(const QWidget& root);

    // Puts those controls into the window's focus chain in that order, right after `root`,
    // which keeps its place: what Tab reaches before and after the root stays as it was.
    static void apply(QWidget& root);
};

}  // namespace lexmoor::app::screens
