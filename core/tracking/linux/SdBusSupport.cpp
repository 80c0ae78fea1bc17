#include "tracking/linux/SdBusSupport.h"

namespace lexmoor::sdbus {

Bus open(const std::optional<std::string>& address, Kind kind) {
    sd_bus* raw = nullptr;
    if (!address) {
        const int result = kind == Kind::system ? sd_bus_open_system(&raw) : sd_bus_open_user(&raw);
        return Bus(result < 0 ? nullptr : raw);
    }
    if (sd_bus_new(&raw) < 0) {
        return nullptr;
    }
    Bus bus(raw);
    if (sd_bus_set_address(raw, address->c_str()) < 0 || sd_bus_set_bus_client(raw, 1) < 0 ||
        sd_bus_negotiate_fds(raw, 1) < 0 || sd_bus_start(raw) < 0) {
        return nullptr;
    }
    return bus;
}

}  // namespace lexmoor::sdbus
