#pragma once

#include <functional>

namespace lexmoor::testing {

// What a test executable ends once every test has run, before main returns: objects kept for
// the whole process (the Qt application, with its pools and timers) and the threads they own.
// Steps run in the reverse order of their registration, as destructors would.
void atEndOfRun(std::function<void()> step);

// Called by the test main after the tests.
void runEndOfRunSteps();

}  // namespace lexmoor::testing
