#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/FakeBusService.h"
#include "platform/Waiting.h"

namespace lexmoor::testing {

// org.freedesktop.Notifications on a private session bus: answers GetCapabilities with the
// given list, numbers each new notification from 1 (a replacement keeps its number) and keeps
// what it was sent.
class FakeNotificationServer {
  public:
    struct Notify {
        std::string appName;
        std::uint32_t replacesID = 0;
        std::string icon;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        // String-valued hints; any other value reads as "(not a string)".
        std::map<std::string, std::string> hints;
        std::int32_t expireTimeout = 0;
    };

    FakeNotificationServer(const std::string& address, std::vector<std::string> capabilities);

    bool ready() const { return service_.ready(); }
    Reports<Notify>& received() { return received_; }
    // Emits NotificationClosed for `id` (reason 2: dismissed) and waits until the bus has
    // routed it.
    void close(std::uint32_t id);

  private:
    int handle(sd_bus_message* call);

    const std::vector<std::string> capabilities_;
    Reports<Notify> received_;
    std::uint32_t nextID_ = 1;  // the service's thread only
    FakeBusService service_;    // last: its thread calls handle()
};

}  // namespace lexmoor::testing
