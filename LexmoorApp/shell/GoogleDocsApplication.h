#pragma once

#include "model/WritingApplication.h"

namespace lexmoor::app {

// The Google Docs row is kept after a disconnect for the sessions that name it, marked so that
// no list offers it until documents are reported again. Defined beside the code that marks it
// (AppStateGoogleDocs.cpp).
bool isDisconnectedGoogleDocs(const WritingApplication& application);

}  // namespace lexmoor::app
