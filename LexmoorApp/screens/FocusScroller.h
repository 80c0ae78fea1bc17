#pragma once

#include "design/FocusScroller.h"

namespace lexmoor::app::screens {

// The scroller moved to the design, where the sheets reach it; pages still name it here.
using FocusScroller = design::FocusScroller;

}  // namespace lexmoor::app::screens
