#include "design/KeyboardFocusLocating.h"

namespace lexmoor::app::design {

namespace {

// Main thread only, as every caller.
std::unique_ptr<KeyboardFocusLocating>& installed() {
    static std::unique_ptr<KeyboardFocusLocating> locator;
    return locator;
}

}  // namespace

void installKeyboardFocusLocator(std::unique_ptr<KeyboardFocusLocating> locator) {
    installed() = std::move(locator);
}

KeyboardFocusPlace locateKeyboardFocus() {
    const auto& locator = installed();
    return locator != nullptr ? locator->locate() : KeyboardFocusPlace::unknown;
}

}  // namespace lexmoor::app::design
