#include "app/support/AtspiListener.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <thread>

namespace lexmoor::testing::atspi {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kEventPrefix = "org.a11y.atspi.Event.";
// Calls to an application answer from its event loop; a loaded sanitizer build may be slow.
constexpr std::uint64_t kCallTimeoutMicroseconds = 10'000'000;

// "TextCaretMoved" → "text-caret-moved", as event names are written.
std::string dashed(const std::string& member) {
    std::string out;
    for (const char c : member) {
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            if (!out.empty()) {
                out += '-';
            }
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

// Reads a "(so)" reference; an invalid object when the message holds none.
Object readObject(sd_bus_message* message) {
    const char* bus = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_read(message, "(so)", &bus, &path) < 0) {
        return {};
    }
    return {bus != nullptr ? bus : "", path != nullptr ? path : ""};
}

class Reply {
  public:
    explicit Reply(sd_bus_message* message) : message_(message) {}
    ~Reply() { sd_bus_message_unref(message_); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    sd_bus_message* get() const { return message_; }
    explicit operator bool() const { return message_ != nullptr; }

  private:
    sd_bus_message* message_;
};

}  // namespace

std::string describe(const Event& event) {
    return event.name + " (" + std::to_string(event.detail1) + ", " +
           std::to_string(event.detail2) + ") " + event.source.bus + event.source.path;
}

AtspiListener::AtspiListener(const std::string& sessionBus, std::chrono::milliseconds limit) {
    sd_bus* session = nullptr;
    if (sd_bus_new(&session) < 0 || sd_bus_set_address(session, sessionBus.c_str()) < 0 ||
        sd_bus_set_bus_client(session, 1) < 0 || sd_bus_start(session) < 0) {
        sd_bus_flush_close_unref(session);
        failure_ = "cannot reach the session bus " + sessionBus;
        return;
    }
    sd_bus_set_method_call_timeout(session, kCallTimeoutMicroseconds);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto launched = [session] {
        sd_bus_message* reply = nullptr;
        int owned = 0;
        if (sd_bus_call_method(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                               "org.a11y.Bus") >= 0) {
            sd_bus_message_read(reply, "b", &owned);
        }
        sd_bus_message_unref(reply);
        return owned != 0;
    };
    while (!launched() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                           &error, &reply, "") >= 0) {
        const char* address = nullptr;
        if (sd_bus_message_read(reply, "s", &address) >= 0 && address != nullptr) {
            address_ = address;
        }
    } else {
        failure_ = std::string("org.a11y.Bus does not answer: ") +
                   (error.message != nullptr ? error.message : "no reason");
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    // As a screen reader starting up: toolkits' bridges follow these two.
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        sd_bus_set_property(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", property,
                            nullptr, "b", 1);
    }
    sd_bus_flush_close_unref(session);
    if (address_.empty()) {
        if (failure_.empty()) {
            failure_ = "org.a11y.Bus gave no address";
        }
        return;
    }

    if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address_.c_str()) < 0 ||
        sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
        failure_ = "cannot reach the accessibility bus " + address_;
        return;
    }
    sd_bus_set_method_call_timeout(bus_, kCallTimeoutMicroseconds);
    if (sd_bus_add_match(bus_, &match_, "type='signal'", &AtspiListener::onSignal, this) < 0) {
        failure_ = "cannot listen on the accessibility bus";
        return;
    }
    for (const char* event : {"object:", "focus:", "window:"}) {
        sd_bus_error registering = SD_BUS_ERROR_NULL;
        const int called = sd_bus_call_method(
            bus_, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
            "RegisterEvent", &registering, nullptr, "sass", event, 0, "");
        if (called < 0) {
            failure_ = std::string("the registry refused ") + event + ": " +
                       (registering.message != nullptr ? registering.message : "no reason");
        }
        sd_bus_error_free(&registering);
    }
}

AtspiListener::~AtspiListener() {
    sd_bus_slot_unref(match_);
    sd_bus_flush_close_unref(bus_);
}

int AtspiListener::onSignal(sd_bus_message* message, void* self, sd_bus_error*) {
    const char* interface = sd_bus_message_get_interface(message);
    const char* member = sd_bus_message_get_member(message);
    if (interface == nullptr || member == nullptr ||
        std::string_view(interface).rfind(kEventPrefix, 0) != 0) {
        return 0;
    }
    Event event;
    std::string kind = dashed(std::string(interface).substr(std::string_view(kEventPrefix).size()));
    const char* detail = nullptr;
    sd_bus_message_read(message, "sii", &detail, &event.detail1, &event.detail2);
    event.name = kind + ":";
    if (kind != "focus") {
        event.name += dashed(member);
        if (detail != nullptr && *detail != '\0') {
            event.name += std::string(":") + detail;
        }
    }
    const char* sender = sd_bus_message_get_sender(message);
    const char* path = sd_bus_message_get_path(message);
    event.source = {sender != nullptr ? sender : "", path != nullptr ? path : ""};
    static_cast<AtspiListener*>(self)->events_.push_back(std::move(event));
    return 0;
}

void AtspiListener::poll() {
    if (bus_ == nullptr) {
        return;
    }
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

bool AtspiListener::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                              const std::function<void()>& alongside) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        poll();
        if (alongside) {
            alongside();
            poll();
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (bus_ != nullptr) {
            sd_bus_wait(bus_, 20'000);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

std::optional<Object> AtspiListener::focusSince(std::size_t from) const {
    std::optional<Object> focused;
    for (std::size_t index = from; index < events_.size(); ++index) {
        const Event& event = events_[index];
        if ((event.name == "object:state-changed:focused" && event.detail1 == 1) ||
            event.name == "focus:") {
            focused = event.source;
        }
    }
    return focused;
}

sd_bus_message* AtspiListener::call(const Object& object, const char* interface, const char* member,
                                    const char* types, ...) {
    if (bus_ == nullptr || !object.valid()) {
        return nullptr;
    }
    sd_bus_message* reply = nullptr;
    va_list arguments;
    va_start(arguments, types);
    const int called = sd_bus_call_methodv(bus_, object.bus.c_str(), object.path.c_str(), interface,
                                           member, nullptr, &reply, types, arguments);
    va_end(arguments);
    if (called < 0) {
        sd_bus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

sd_bus_message* AtspiListener::property(const Object& object, const char* interface,
                                        const char* name) {
    sd_bus_message* reply =
        call(object, "org.freedesktop.DBus.Properties", "Get", "ss", interface, name);
    if (reply != nullptr && sd_bus_message_enter_container(reply, 'v', nullptr) < 0) {
        sd_bus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

std::string AtspiListener::name(const Object& object) {
    Reply reply(property(object, kAccessible, "Name"));
    const char* value = nullptr;
    return reply && sd_bus_message_read(reply.get(), "s", &value) >= 0 && value != nullptr ? value
                                                                                           : "";
}

std::string AtspiListener::description(const Object& object) {
    Reply reply(property(object, kAccessible, "Description"));
    const char* value = nullptr;
    return reply && sd_bus_message_read(reply.get(), "s", &value) >= 0 && value != nullptr ? value
                                                                                           : "";
}

std::optional<Role> AtspiListener::role(const Object& object) {
    Reply reply(call(object, kAccessible, "GetRole", ""));
    std::uint32_t value = 0;
    if (!reply || sd_bus_message_read(reply.get(), "u", &value) < 0) {
        return std::nullopt;
    }
    return static_cast<Role>(value);
}

bool AtspiListener::has(const Object& object, State state) {
    Reply reply(call(object, kAccessible, "GetState", ""));
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "u") < 0) {
        return false;
    }
    const auto bit = static_cast<std::uint32_t>(state);
    std::uint32_t word = 0;
    for (std::uint32_t index = 0; sd_bus_message_read(reply.get(), "u", &word) > 0; ++index) {
        if (index == bit / 32) {
            return (word & (1u << (bit % 32))) != 0;
        }
    }
    return false;
}

Object AtspiListener::parent(const Object& object) {
    Reply reply(property(object, kAccessible, "Parent"));
    return reply ? readObject(reply.get()) : Object{};
}

int AtspiListener::childCount(const Object& object) {
    Reply reply(property(object, kAccessible, "ChildCount"));
    std::int32_t count = 0;
    return reply && sd_bus_message_read(reply.get(), "i", &count) >= 0 ? count : 0;
}

Object AtspiListener::child(const Object& object, int index) {
    Reply reply(call(object, kAccessible, "GetChildAtIndex", "i", index));
    return reply ? readObject(reply.get()) : Object{};
}

std::vector<std::string> AtspiListener::interfaces(const Object& object) {
    std::vector<std::string> names;
    Reply reply(call(object, kAccessible, "GetInterfaces", ""));
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "s") < 0) {
        return names;
    }
    const char* name = nullptr;
    while (sd_bus_message_read(reply.get(), "s", &name) > 0) {
        names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> AtspiListener::labels(const Object& object) {
    constexpr std::uint32_t kLabelledBy = 2;
    std::vector<Object> tied;
    {
        Reply reply(call(object, kAccessible, "GetRelationSet", ""));
        if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(ua(so))") < 0) {
            return {};
        }
        while (sd_bus_message_enter_container(reply.get(), 'r', "ua(so)") > 0) {
            std::uint32_t type = 0;
            sd_bus_message_read(reply.get(), "u", &type);
            sd_bus_message_enter_container(reply.get(), 'a', "(so)");
            for (Object target = readObject(reply.get()); target.valid();
                 target = readObject(reply.get())) {
                if (type == kLabelledBy) {
                    tied.push_back(target);
                }
            }
            sd_bus_message_exit_container(reply.get());
            sd_bus_message_exit_container(reply.get());
        }
    }
    std::vector<std::string> names;
    for (const Object& label : tied) {
        names.push_back(name(label));
    }
    return names;
}

bool AtspiListener::related(const Object& object) {
    Reply reply(call(object, kAccessible, "GetRelationSet", ""));
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(ua(so))") < 0) {
        return false;
    }
    return sd_bus_message_at_end(reply.get(), 0) == 0;
}

Object AtspiListener::cellAt(const Object& table, int row, int column) {
    Reply reply(call(table, "org.a11y.atspi.Table", "GetAccessibleAt", "ii", row, column));
    return reply ? readObject(reply.get()) : Object{};
}

Object AtspiListener::columnHeader(const Object& table, int column) {
    Reply reply(call(table, "org.a11y.atspi.Table", "GetColumnHeader", "i", column));
    return reply ? readObject(reply.get()) : Object{};
}

std::optional<std::string> AtspiListener::text(const Object& object) {
    const std::vector<std::string> offered = interfaces(object);
    if (std::find(offered.begin(), offered.end(), "org.a11y.atspi.Text") == offered.end()) {
        return std::nullopt;
    }
    std::int32_t count = 0;
    {
        Reply reply(property(object, "org.a11y.atspi.Text", "CharacterCount"));
        if (!reply || sd_bus_message_read(reply.get(), "i", &count) < 0) {
            return std::nullopt;
        }
    }
    Reply reply(call(object, "org.a11y.atspi.Text", "GetText", "ii", 0, count));
    const char* value = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "s", &value) < 0 || value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::vector<Object> AtspiListener::selectedChildren(const Object& object) {
    std::vector<Object> selected;
    const std::vector<std::string> offered = interfaces(object);
    if (std::find(offered.begin(), offered.end(), "org.a11y.atspi.Selection") == offered.end()) {
        return selected;
    }
    std::int32_t count = 0;
    {
        Reply reply(property(object, "org.a11y.atspi.Selection", "NSelectedChildren"));
        if (!reply || sd_bus_message_read(reply.get(), "i", &count) < 0) {
            return selected;
        }
    }
    for (std::int32_t index = 0; index < count; ++index) {
        Reply reply(call(object, "org.a11y.atspi.Selection", "GetSelectedChild", "i", index));
        const Object child = reply ? readObject(reply.get()) : Object{};
        if (child.valid()) {
            selected.push_back(child);
        }
    }
    return selected;
}

std::string AtspiListener::displayedText(const Object& object) {
    const std::optional<Role> shown = role(object);
    const std::string own = name(object);
    if ((shown == Role::pushButton || shown == Role::label) && !own.empty()) {
        return own;
    }
    std::string displayed = text(object).value_or("");
    // An embedded object's character means the text stands for children, not words.
    if (displayed.find("\xef\xbf\xbc") != std::string::npos) {
        displayed.clear();
    }
    if (displayed.empty() && shown != Role::comboBox && shown != Role::spinButton) {
        displayed = own;
    }
    return displayed;
}

std::string AtspiListener::comboBoxValue(const Object& object) {
    const int children = childCount(object);
    if (children == 0) {
        return displayedText(object);
    }
    std::vector<Object> entries;
    for (int index = 0; index < children; ++index) {
        const Object item = child(object, index);
        const std::optional<Role> itemRole = role(item);
        if ((itemRole == Role::text || itemRole == Role::entry) && has(item, State::editable)) {
            entries.push_back(item);
        }
    }
    if (entries.size() == 1) {
        return displayedText(entries.front());
    }
    std::vector<Object> selected = selectedChildren(object);
    if (selected.empty()) {
        selected = selectedChildren(child(object, 0));
    }
    if (!selected.empty() && role(selected.front()) == Role::menu) {
        selected = selectedChildren(selected.front());
    }
    if (selected.size() == 1) {
        const std::string chosen = name(selected.front());
        return !chosen.empty() ? chosen : displayedText(selected.front());
    }
    return displayedText(object);
}

}  // namespace lexmoor::testing::atspi
