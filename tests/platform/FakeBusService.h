#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lexmoor::testing {

// A service the test owns on one of the private buses: a connection that may own a
// well-known name and answers the method calls sent to `path` on its own thread, through
// `handler` (which sends the reply). Signals are emitted from the test's thread.
class FakeBusService {
  public:
    // Answers with the sd-bus convention: negative errno, or >= 0 once replied.
    using Handler = std::function<int(sd_bus_message* call)>;

    // `serve` false: owns the name but never reads its messages, so callers time out.
    FakeBusService(const std::string& address, const std::string& name, const std::string& path,
                   Handler handler, bool serve = true);
    ~FakeBusService();
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    bool ready() const { return bus_ != nullptr; }
    // Emits a signal with one boolean argument and waits until it is written to the bus.
    // After a round trip to the bus, so the bus has routed whatever this connection sent
    // earlier.
    void emitBoolean(const std::string& path, const std::string& interface,
                     const std::string& member, bool value);
    // Emits a signal with two unsigned 32-bit arguments ("uu"), as the notification server's
    // NotificationClosed, and waits until it is written to the bus.
    void emitTwoUnsigned(const std::string& path, const std::string& interface,
                         const std::string& member, std::uint32_t first, std::uint32_t second);
    // A round trip to the bus daemon: everything this connection sent before it was routed.
    void roundTrip();

  private:
    void serve();

    Handler handler_;
    std::string name_;  // released before closing, so the next owner can take it at once
    sd_bus* bus_ = nullptr;
    sd_bus_slot* object_ = nullptr;
    std::mutex busMutex_;  // sd-bus connections are not thread-safe
    int wakeFd_ = -1;
    std::thread thread_;
};

}  // namespace lexmoor::testing
