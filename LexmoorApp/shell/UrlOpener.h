#pragma once

#include <functional>
#include <string>

namespace lexmoor::app {

// Hands an address to the desktop's browser. The default opens nothing and says so.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // Only http and https addresses are ever handed over; false when nothing was opened.
    virtual bool open(const std::string& /*url*/) { return false; }

    // As open(), and tells `finished` whether the browser could be started: at once, or later
    // on the main thread where that is known only once a helper program has run.
    virtual void openReporting(const std::string& url, std::function<void(bool started)> finished) {
        finished(open(url));
    }
};

}  // namespace lexmoor::app
