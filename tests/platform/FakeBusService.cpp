#include "platform/FakeBusService.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace lexmoor::testing {

namespace {

int dispatchToHandler(sd_bus_message* message, void* userdata, sd_bus_error*) {
    std::uint8_t type = 0;
    if (sd_bus_message_get_type(message, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) {
        return 0;
    }
    const auto& handler = *static_cast<FakeBusService::Handler*>(userdata);
    return handler ? handler(message) : 0;
}

}  // namespace

FakeBusService::FakeBusService(const std::string& address, const std::string& name,
                               const std::string& path, Handler handler, bool serve)
    : handler_(std::move(handler)) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) {
        return;
    }
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_negotiate_fds(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
        (!path.empty() &&
         sd_bus_add_object(bus, &object_, path.c_str(), dispatchToHandler, &handler_) < 0) ||
        (!name.empty() && sd_bus_request_name(bus, name.c_str(), 0) < 0)) {
        sd_bus_flush_close_unref(bus);
        return;
    }
    bus_ = bus;
    name_ = name;
    if (serve) {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { this->serve(); });
    }
}

FakeBusService::~FakeBusService() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        {
            std::lock_guard lock(busMutex_);
            handler_ = nullptr;
        }
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
        ::close(wakeFd_);
    }
    sd_bus_slot_unref(object_);
    if (bus_ != nullptr && !name_.empty()) {
        sd_bus_release_name(bus_, name_.c_str());
    }
    sd_bus_flush_close_unref(bus_);
}

void FakeBusService::serve() {
    for (;;) {
        pollfd fds[2]{};
        {
            std::lock_guard lock(busMutex_);
            if (!handler_) {
                return;
            }
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            fds[0] = {.fd = sd_bus_get_fd(bus_),
                      .events = static_cast<short>(sd_bus_get_events(bus_)),
                      .revents = 0};
        }
        fds[1] = {.fd = wakeFd_, .events = POLLIN, .revents = 0};
        ::poll(fds, 2, -1);
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(wakeFd_, &count, sizeof count);
        }
    }
}

void FakeBusService::emitBoolean(const std::string& path, const std::string& interface,
                                 const std::string& member, bool value) {
    std::lock_guard lock(busMutex_);
    sd_bus_emit_signal(bus_, path.c_str(), interface.c_str(), member.c_str(), "b",
                       static_cast<int>(value));
    sd_bus_flush(bus_);
}

void FakeBusService::emitTwoUnsigned(const std::string& path, const std::string& interface,
                                     const std::string& member, std::uint32_t first,
                                     std::uint32_t second) {
    std::lock_guard lock(busMutex_);
    sd_bus_emit_signal(bus_, path.c_str(), interface.c_str(), member.c_str(), "uu", first, second);
    sd_bus_flush(bus_);
}

void FakeBusService::roundTrip() {
    std::lock_guard lock(busMutex_);
    sd_bus_message* reply = nullptr;
    sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "GetId", nullptr, &reply, "");
    sd_bus_message_unref(reply);
}

}  // namespace lexmoor::testing
