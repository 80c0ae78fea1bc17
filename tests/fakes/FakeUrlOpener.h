#pragma once

#include <string>
#include <vector>

#include "shell/UrlOpener.h"

namespace lexmoor::fakes {

class FakeUrlOpener final : public app::UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return starts;
    }

    std::vector<std::string> opened;
    // False: as a desktop whose browser cannot be started.
    bool starts = true;
};

}  // namespace lexmoor::fakes
