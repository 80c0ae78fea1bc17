#pragma once

#include "fakes/FakePermissionProvider.h"

namespace lexmoor::fakes {

// The settable permission provider for previews and tests: states given at construction,
// `request` grants, `set` stores, both call onChange at once; everything else does nothing.
using MockPermissionManager = FakePermissionProvider;

}  // namespace lexmoor::fakes
