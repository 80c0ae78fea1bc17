#include "tracking/linux/DBusNotificationProbe.h"

#include <cerrno>
#include <cstdint>

#include "model/Log.h"
#include "tracking/linux/SdBusSupport.h"

namespace lexmoor {

DBusNotificationProbe::DBusNotificationProbe(std::optional<std::string> sessionBusAddress,
                                             std::chrono::milliseconds timeout)
    : sessionBusAddress_(std::move(sessionBusAddress)), timeout_(timeout) {}

DBusNotificationProbe::Result DBusNotificationProbe::probe() {
    const sdbus::Bus bus = sdbus::open(sessionBusAddress_, sdbus::Kind::session);
    if (!bus) {
        if (!loggedNoBus_.exchange(true)) {
            Log::permissions().notice("Notifications unavailable: no session bus");
        }
        return Result::noServer;
    }
    sd_bus_message* rawCall = nullptr;
    if (sd_bus_message_new_method_call(
            bus.get(), &rawCall, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "GetServerInformation") < 0) {
        return Result::noServer;
    }
    const sdbus::Message call(rawCall);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* rawReply = nullptr;
    const auto microseconds =
        static_cast<std::uint64_t>(std::chrono::microseconds(timeout_).count());
    const int result = sd_bus_call(bus.get(), call.get(), microseconds, &error, &rawReply);
    const sdbus::Message reply(rawReply);
    const bool timedOut = result == -ETIMEDOUT ||
                          sd_bus_error_has_name(&error, SD_BUS_ERROR_NO_REPLY) ||
                          sd_bus_error_has_name(&error, SD_BUS_ERROR_TIMEOUT);
    sd_bus_error_free(&error);
    if (result >= 0) {
        return Result::answered;
    }
    return timedOut ? Result::noAnswer : Result::noServer;
}

}  // namespace lexmoor
