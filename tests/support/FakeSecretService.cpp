#include "support/FakeSecretService.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Waiting.h"

namespace lexmoor::testing {
namespace {

constexpr const char* kIntrospection = R"xml(<node>
 <interface name="org.freedesktop.Secret.Service">
  <method name="OpenSession">
   <arg type="s" direction="in"/><arg type="v" direction="in"/>
   <arg type="v" direction="out"/><arg type="o" direction="out"/>
  </method>
  <method name="SearchItems">
   <arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/><arg type="ao" direction="out"/>
  </method>
  <method name="Unlock">
   <arg type="ao" direction="in"/><arg type="ao" direction="out"/><arg type="o" direction="out"/>
  </method>
  <method name="GetSecrets">
   <arg type="ao" direction="in"/><arg type="o" direction="in"/>
   <arg type="a{o(oayays)}" direction="out"/>
  </method>
  <method name="ReadAlias"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
  <property name="Collections" type="ao" access="read"/>
 </interface>
 <interface name="org.freedesktop.Secret.Collection">
  <property name="Items" type="ao" access="read"/>
  <property name="Label" type="s" access="read"/>
  <property name="Locked" type="b" access="read"/>
  <property name="Created" type="t" access="read"/>
  <property name="Modified" type="t" access="read"/>
 </interface>
 <interface name="org.freedesktop.Secret.Item">
  <method name="GetSecret"><arg type="o" direction="in"/><arg type="(oayays)" direction="out"/></method>
  <property name="Locked" type="b" access="read"/>
  <property name="Attributes" type="a{ss}" access="read"/>
  <property name="Label" type="s" access="read"/>
  <property name="Created" type="t" access="read"/>
  <property name="Modified" type="t" access="read"/>
 </interface>
 <interface name="org.freedesktop.Secret.Prompt">
  <method name="Prompt"><arg type="s" direction="in"/></method>
  <method name="Dismiss"/>
  <signal name="Completed"><arg type="b"/><arg type="v"/></signal>
 </interface>
</node>)xml";

constexpr const char* kServicePath = "/org/freedesktop/secrets";
constexpr const char* kCollectionPath = "/org/freedesktop/secrets/collection/login";
constexpr const char* kSessionPath = "/org/freedesktop/secrets/session/s1";
constexpr const char* kPromptPath = "/org/freedesktop/secrets/prompt/p1";

struct Item {
    std::string path;
    FakeSecretService::Attributes attributes;
    std::string secret;
};

GVariant* pathArray(const std::vector<std::string>& paths) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
    for (const auto& path : paths) {
        g_variant_builder_add(&builder, "o", path.c_str());
    }
    return g_variant_builder_end(&builder);
}

GVariant* secretStruct(const std::string& secret) {
    return g_variant_new(
        "(o@ay@ays)", kSessionPath, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1),
        "text/plain");
}

}  // namespace

// Everything below the mutex is shared by the server's thread (which answers the bus) and the
// test's thread (which scripts the writer).
struct FakeSecretService::Server {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Item> items;            // guarded by mutex
    bool locked = false;                // guarded by mutex
    bool hidesLockedItems = false;      // guarded by mutex
    std::vector<std::string> toUnlock;  // what the open prompt unlocks; guarded by mutex
    bool promptUp = false;              // guarded by mutex
    bool promptRegistered = false;      // guarded by mutex
    int dismissals = 0;                 // guarded by mutex
    bool ready = false;                 // guarded by mutex
    bool failed = false;                // guarded by mutex

    GMainContext* context = nullptr;  // the server thread's
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    std::vector<guint> registrations;
    std::thread thread;

    std::vector<std::string> itemPaths() const {
        std::vector<std::string> paths;
        for (const auto& item : items) {
            paths.push_back(item.path);
        }
        return paths;
    }

    void complete(bool dismissed) {
        std::vector<std::string> opened;
        {
            std::lock_guard lock(mutex);
            if (!promptUp) {
                return;
            }
            promptUp = false;
            if (!dismissed) {
                locked = false;
                opened = toUnlock;
            }
            changed.notify_all();
        }
        g_dbus_connection_emit_signal(
            connection, nullptr, kPromptPath, "org.freedesktop.Secret.Prompt", "Completed",
            g_variant_new("(bv)", dismissed ? TRUE : FALSE, pathArray(opened)), nullptr);
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }

    void call(const gchar* path, const gchar* interface, const gchar* method, GVariant* parameters,
              GDBusMethodInvocation* invocation) {
        const std::string name = method;
        if (g_str_equal(interface, "org.freedesktop.Secret.Service")) {
            if (name == "OpenSession") {
                const gchar* algorithm = nullptr;
                g_variant_get(parameters, "(&sv)", &algorithm, nullptr);
                if (!g_str_equal(algorithm, "plain")) {
                    g_dbus_method_invocation_return_dbus_error(
                        invocation, "org.freedesktop.DBus.Error.NotSupported", "plain only");
                    return;
                }
                g_dbus_method_invocation_return_value(
                    invocation,
                    g_variant_new("(@vo)", g_variant_new_variant(g_variant_new_string("")),
                                  kSessionPath));
                return;
            }
            if (name == "SearchItems") {
                GVariantIter* iter = nullptr;
                g_variant_get(parameters, "(a{ss})", &iter);
                Attributes wanted;
                const gchar* key = nullptr;
                const gchar* value = nullptr;
                while (g_variant_iter_next(iter, "{&s&s}", &key, &value)) {
                    wanted[key] = value;
                }
                g_variant_iter_free(iter);
                std::vector<std::string> matching;
                bool isLocked = false;
                bool hidden = false;
                {
                    std::lock_guard lock(mutex);
                    isLocked = locked;
                    hidden = locked && hidesLockedItems;
                    for (const auto& item : items) {
                        bool all = true;
                        for (const auto& [k, v] : wanted) {
                            const auto found = item.attributes.find(k);
                            all = all && found != item.attributes.end() && found->second == v;
                        }
                        if (all) {
                            matching.push_back(item.path);
                        }
                    }
                }
                const std::vector<std::string> none;
                g_dbus_method_invocation_return_value(
                    invocation, g_variant_new("(@ao@ao)", pathArray(isLocked ? none : matching),
                                              pathArray(isLocked && !hidden ? matching : none)));
                return;
            }
            if (name == "Unlock") {
                GVariant* objects = nullptr;
                g_variant_get(parameters, "(@ao)", &objects);
                bool isLocked = false;
                bool registerPrompt = false;
                {
                    std::lock_guard lock(mutex);
                    isLocked = locked;
                    toUnlock.clear();
                    GVariantIter iter;
                    g_variant_iter_init(&iter, objects);
                    const gchar* object = nullptr;
                    while (g_variant_iter_next(&iter, "&o", &object)) {
                        toUnlock.emplace_back(object);
                    }
                    registerPrompt = isLocked && !promptRegistered;
                    promptRegistered = promptRegistered || isLocked;
                }
                if (registerPrompt) {
                    registrations.push_back(g_dbus_connection_register_object(
                        connection, kPromptPath, node->interfaces[3], &kVTable, this, nullptr,
                        nullptr));
                }
                g_dbus_method_invocation_return_value(
                    invocation,
                    isLocked ? g_variant_new("(@ao@o)", pathArray({}),
                                             g_variant_new_object_path(kPromptPath))
                             : g_variant_new("(@ao@o)", objects, g_variant_new_object_path("/")));
                g_variant_unref(objects);
                return;
            }
            if (name == "GetSecrets") {
                GVariantBuilder builder;
                g_variant_builder_init(&builder, G_VARIANT_TYPE("a{o(oayays)}"));
                {
                    std::lock_guard lock(mutex);
                    for (const auto& item : items) {
                        if (!locked) {
                            g_variant_builder_add(&builder, "{o@(oayays)}", item.path.c_str(),
                                                  secretStruct(item.secret));
                        }
                    }
                }
                g_dbus_method_invocation_return_value(
                    invocation, g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&builder)));
                return;
            }
            if (name == "ReadAlias") {
                g_dbus_method_invocation_return_value(invocation,
                                                      g_variant_new("(o)", kCollectionPath));
                return;
            }
        }
        if (g_str_equal(interface, "org.freedesktop.Secret.Item") && name == "GetSecret") {
            std::lock_guard lock(mutex);
            for (const auto& item : items) {
                if (item.path == path) {
                    if (locked) {
                        g_dbus_method_invocation_return_dbus_error(
                            invocation, "org.freedesktop.Secret.Error.IsLocked", "locked");
                    } else {
                        g_dbus_method_invocation_return_value(
                            invocation, g_variant_new("(@(oayays))", secretStruct(item.secret)));
                    }
                    return;
                }
            }
        }
        if (g_str_equal(interface, "org.freedesktop.Secret.Prompt")) {
            if (name == "Prompt") {
                {
                    std::lock_guard lock(mutex);
                    promptUp = true;
                    changed.notify_all();
                }
                g_dbus_method_invocation_return_value(invocation, nullptr);
                return;
            }
            if (name == "Dismiss") {
                {
                    std::lock_guard lock(mutex);
                    ++dismissals;
                }
                g_dbus_method_invocation_return_value(invocation, nullptr);
                complete(true);
                return;
            }
        }
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "not in this fake");
    }

    GVariant* property(const gchar* path, const gchar* interface, const gchar* name) {
        std::lock_guard lock(mutex);
        const std::string property = name;
        if (g_str_equal(interface, "org.freedesktop.Secret.Service")) {
            return pathArray({kCollectionPath});
        }
        if (property == "Locked") {
            return g_variant_new_boolean(locked ? TRUE : FALSE);
        }
        if (property == "Created" || property == "Modified") {
            return g_variant_new_uint64(1'780'000'000);
        }
        if (g_str_equal(interface, "org.freedesktop.Secret.Collection")) {
            if (property == "Items") {
                return pathArray(itemPaths());
            }
            return g_variant_new_string("Login");
        }
        for (const auto& item : items) {
            if (item.path == path) {
                if (property == "Attributes") {
                    GVariantBuilder builder;
                    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
                    for (const auto& [k, v] : item.attributes) {
                        g_variant_builder_add(&builder, "{ss}", k.c_str(), v.c_str());
                    }
                    return g_variant_builder_end(&builder);
                }
                return g_variant_new_string("Quorvane");
            }
        }
        return nullptr;
    }

    static const GDBusInterfaceVTable kVTable;

    void run(const std::string& address) {
        context = g_main_context_new();
        g_main_context_push_thread_default(context);
        loop = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        bool ok = connection != nullptr;
        g_clear_error(&error);
        if (ok) {
            g_dbus_connection_set_exit_on_close(connection, FALSE);
            node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            registrations.push_back(g_dbus_connection_register_object(
                connection, kServicePath, node->interfaces[0], &kVTable, this, nullptr, nullptr));
            registrations.push_back(g_dbus_connection_register_object(connection, kCollectionPath,
                                                                      node->interfaces[1], &kVTable,
                                                                      this, nullptr, nullptr));
            for (const auto& item : items) {
                registrations.push_back(g_dbus_connection_register_object(
                    connection, item.path.c_str(), node->interfaces[2], &kVTable, this, nullptr,
                    nullptr));
            }
            // 4: do not queue behind another owner. 1: became the primary owner.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            guint32 outcome = 0;
            if (reply != nullptr) {
                g_variant_get(reply, "(u)", &outcome);
                g_variant_unref(reply);
            }
            g_clear_error(&error);
            ok = outcome == 1;
        }
        {
            std::lock_guard lock(mutex);
            ready = true;
            failed = !ok;
            changed.notify_all();
        }
        if (ok) {
            g_main_loop_run(loop);
        }
        if (connection != nullptr) {
            for (const guint id : registrations) {
                g_dbus_connection_unregister_object(connection, id);
            }
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (node != nullptr) {
            g_dbus_node_info_unref(node);
        }
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_loop_unref(loop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }
};

const GDBusInterfaceVTable FakeSecretService::Server::kVTable = {
    [](GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
       gpointer self) {
        static_cast<Server*>(self)->call(path, interface, method, parameters, invocation);
    },
    [](GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar* name,
       GError**, gpointer self) -> GVariant* {
        return static_cast<Server*>(self)->property(path, interface, name);
    },
    nullptr,
    {}};

FakeSecretService::FakeSecretService() : server_(new Server) {}

FakeSecretService::~FakeSecretService() {
    if (server_->thread.joinable()) {
        // A server that never ran its loop has already let go of everything.
        if (!server_->failed) {
            g_main_context_invoke(
                server_->context,
                [](gpointer loop) -> gboolean {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                server_->loop);
        }
        server_->thread.join();
    }
    delete server_;
}

void FakeSecretService::addItem(Attributes attributes, std::string secret) {
    std::lock_guard lock(server_->mutex);
    server_->items.push_back(
        Item{std::string(kCollectionPath) + "/" + std::to_string(server_->items.size() + 1),
             std::move(attributes), std::move(secret)});
}

void FakeSecretService::setLocked(bool locked) {
    std::lock_guard lock(server_->mutex);
    server_->locked = locked;
}

void FakeSecretService::setHidesLockedItems(bool hides) {
    std::lock_guard lock(server_->mutex);
    server_->hidesLockedItems = hides;
}

bool FakeSecretService::start() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr) {
        ADD_FAILURE() << "no private session bus";
        return false;
    }
    server_->thread =
        std::thread([server = server_, bus = std::string(address)] { server->run(bus); });
    std::unique_lock lock(server_->mutex);
    server_->changed.wait(lock, [&] { return server_->ready; });
    if (server_->failed) {
        ADD_FAILURE() << "the fake Secret Service could not own org.freedesktop.secrets";
        return false;
    }
    return true;
}

bool FakeSecretService::waitForPrompt() {
    std::unique_lock lock(server_->mutex);
    return server_->changed.wait_for(lock, kGenerousTimeout, [&] { return server_->promptUp; });
}

void FakeSecretService::answerPrompt() {
    server_->complete(false);
}

void FakeSecretService::dismissPrompt() {
    server_->complete(true);
}

int FakeSecretService::dismissCalls() const {
    std::lock_guard lock(server_->mutex);
    return server_->dismissals;
}

}  // namespace lexmoor::testing
