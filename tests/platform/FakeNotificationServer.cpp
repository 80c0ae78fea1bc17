#include "platform/FakeNotificationServer.h"

#include <cstring>

namespace lexmoor::testing {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

bool readNotify(sd_bus_message* call, FakeNotificationServer::Notify& notify) {
    const char* app = nullptr;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    if (sd_bus_message_read(call, "susss", &app, &notify.replacesID, &icon, &summary, &body) < 0) {
        return false;
    }
    notify.appName = app;
    notify.icon = icon;
    notify.summary = summary;
    notify.body = body;
    if (sd_bus_message_enter_container(call, 'a', "s") < 0) {
        return false;
    }
    const char* action = nullptr;
    while (sd_bus_message_read(call, "s", &action) > 0) {
        notify.actions.emplace_back(action);
    }
    sd_bus_message_exit_container(call);
    if (sd_bus_message_enter_container(call, 'a', "{sv}") < 0) {
        return false;
    }
    while (sd_bus_message_enter_container(call, 'e', "sv") > 0) {
        const char* key = nullptr;
        const char* contents = nullptr;
        char type = 0;
        sd_bus_message_read(call, "s", &key);
        sd_bus_message_peek_type(call, &type, &contents);
        std::string value = "(not a string)";
        if (contents != nullptr && std::strcmp(contents, "s") == 0) {
            const char* text = nullptr;
            sd_bus_message_read(call, "v", "s", &text);
            value = text;
        } else {
            sd_bus_message_skip(call, "v");
        }
        notify.hints[key] = value;
        sd_bus_message_exit_container(call);
    }
    sd_bus_message_exit_container(call);
    return sd_bus_message_read(call, "i", &notify.expireTimeout) >= 0;
}

}  // namespace

FakeNotificationServer::FakeNotificationServer(const std::string& address,
                                               std::vector<std::string> capabilities)
    : capabilities_(std::move(capabilities)),
      service_(address, kName, kPath, [this](sd_bus_message* call) { return handle(call); }) {}

void FakeNotificationServer::close(std::uint32_t id) {
    service_.emitTwoUnsigned(kPath, kInterface, "NotificationClosed", id, 2);
    service_.roundTrip();
}

int FakeNotificationServer::handle(sd_bus_message* call) {
    const std::string member = sd_bus_message_get_member(call);
    if (member == "GetCapabilities") {
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(call, &reply);
        sd_bus_message_open_container(reply, 'a', "s");
        for (const auto& capability : capabilities_) {
            sd_bus_message_append(reply, "s", capability.c_str());
        }
        sd_bus_message_close_container(reply);
        const int result = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return result;
    }
    if (member == "Notify") {
        Notify notify;
        if (!readNotify(call, notify)) {
            return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_INVALID_ARGS, "bad Notify");
        }
        // A replacement keeps the number it replaces, as real servers do.
        const std::uint32_t id = notify.replacesID != 0 ? notify.replacesID : nextID_++;
        received_.add(std::move(notify));
        return sd_bus_reply_method_return(call, "u", id);
    }
    return sd_bus_reply_method_errorf(call, SD_BUS_ERROR_UNKNOWN_METHOD, "no such method");
}

}  // namespace lexmoor::testing
