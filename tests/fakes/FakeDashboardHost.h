#pragma once

#include "shell/DashboardHost.h"

namespace lexmoor::fakes {

class FakeDashboardHost final : public app::DashboardHost {
  public:
    void open() override { ++opens; }
    void close() override { ++closes; }
    void raise() override { ++raises; }

    int opens = 0;
    int closes = 0;
    int raises = 0;
};

}  // namespace lexmoor::fakes
