#pragma once

#include <cstdint>
#include <map>

#include "screens/settings/KeysymSource.h"

namespace lexmoor::fakes {

// A keyboard map given by the test: keycode to level-0 keysym; unknown keycodes carry none.
class FakeKeysymSource final : public app::KeysymSource {
  public:
    std::uint32_t levelZeroKeysym(std::uint32_t keycode) const override {
        const auto found = keysyms.find(keycode);
        return found == keysyms.end() ? 0 : found->second;
    }

    std::map<std::uint32_t, std::uint32_t> keysyms;
};

}  // namespace lexmoor::fakes
