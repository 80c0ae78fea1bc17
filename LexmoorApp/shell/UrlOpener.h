#pragma once

#include <string>

namespace lexmoor::app {

// Hands an address to the desktop's browser. The default opens nothing and says so.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // Only http and https addresses are ever handed over; false when nothing was opened.
    virtual bool open(const std::string& /*url*/) { return false; }
};

}  // namespace lexmoor::app
