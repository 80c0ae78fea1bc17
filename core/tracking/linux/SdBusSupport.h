#pragma once

#include <systemd/sd-bus.h>

#include <memory>
#include <optional>
#include <string>

namespace lexmoor::sdbus {

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;

struct SlotDeleter {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

// Lets an sd-bus call fill a Slot: `sd_bus_match_signal(bus, out(slot), ...)`.
class SlotOut {
  public:
    explicit SlotOut(Slot& slot) : slot_(slot) {}
    ~SlotOut() { slot_.reset(raw_); }
    SlotOut(const SlotOut&) = delete;
    SlotOut& operator=(const SlotOut&) = delete;
    operator sd_bus_slot**() { return &raw_; }

  private:
    Slot& slot_;
    sd_bus_slot* raw_ = nullptr;
};
inline SlotOut out(Slot& slot) {
    return SlotOut(slot);
}

enum class Kind { system, session };

// A started client connection to the bus at `address`, or to the usual bus of `kind` when
// absent; null when there is none to reach.
Bus open(const std::optional<std::string>& address, Kind kind);

}  // namespace lexmoor::sdbus
