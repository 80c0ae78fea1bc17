#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "model/CalendarContext.h"

namespace lexmoor {

// Sets the host's TZ for one test and puts the previous value back, ICU's default zone
// included.
class HostTimeZone {
  public:
    HostTimeZone() {
        if (const char* value = std::getenv("TZ")) {
            previous_ = value;
        }
    }
    ~HostTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        CalendarContext::currentTimeZone();
    }
    HostTimeZone(const HostTimeZone&) = delete;
    HostTimeZone& operator=(const HostTimeZone&) = delete;

    void set(const char* zone) { setenv("TZ", zone, 1); }

  private:
    std::optional<std::string> previous_;
};

}  // namespace lexmoor
