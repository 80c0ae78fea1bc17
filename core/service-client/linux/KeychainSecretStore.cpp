#include "service-client/linux/KeychainSecretStore.h"

#include <libsecret/secret.h>

#include <memory>

#include "service-client/SecretStoreError.h"

namespace lexmoor {
namespace {

const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema built{};
        built.name = "com.quorvane.app";
        built.flags = SECRET_SCHEMA_NONE;
        built.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        built.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return built;
    }();
    return &value;
}

struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ServiceHandle = std::unique_ptr<SecretService, ObjectDeleter>;

struct TableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, TableDeleter>;

struct ValueDeleter {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

struct ItemListDeleter {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

bool meansNoService(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_SERVER) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_DISCONNECTED) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED);
}

[[noreturn]] void fail(GError* error) {
    const bool unavailable = meansNoService(error);
    const auto status = static_cast<std::int32_t>(error->code);
    const std::string detail = error->message != nullptr ? error->message : "unknown failure";
    g_error_free(error);
    if (unavailable) {
        throw SecretStoreError::unavailable();
    }
    throw SecretStoreError::keychain(status, detail);
}

struct Session {
    std::unique_ptr<GDBusConnection, ObjectDeleter> bus;
    ServiceHandle service;
    SecretService* get() const { return service.get(); }
};

// A fresh connection to the Secret Service for each operation, so a service that restarted
// meanwhile is met anew rather than through a session it no longer knows.
Session openService() {
    GError* error = nullptr;
    Session session;
    session.bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!session.bus) {
        g_clear_error(&error);
        throw SecretStoreError::unavailable();
    }
    // GLib ends the whole process when the session bus goes away; here that is only a reason
    // for the next operation to fail.
    g_dbus_connection_set_exit_on_close(session.bus.get(), FALSE);
    session.service.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                                   SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
    if (!session.service) {
        // Nobody on the bus answers for secrets.
        g_clear_error(&error);
        throw SecretStoreError::unavailable();
    }
    return session;
}

Attributes attributesFor(const std::string& service, const std::string& key) {
    Attributes table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"),
                        const_cast<char*>(service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(key.c_str()));
    return table;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(std::string service, std::optional<std::string>)
    : service_(std::move(service)) {}

std::optional<std::string> KeychainSecretStore::string(const std::string& key) {
    const Session service = openService();
    const Attributes attributes = attributesFor(service_, key);
    GError* error = nullptr;
    // Locked items are found too, so a locked keyring is told apart from a missing item.
    const std::unique_ptr<GList, ItemListDeleter> items(secret_service_search_sync(
        service.get(), schema(), attributes.get(), SECRET_SEARCH_NONE, nullptr, &error));
    if (error != nullptr) {
        fail(error);
    }
    if (!items) {
        // A locked keyring may hold the item without showing it: no answer rather than a
        // wrong "absent", which would make a stored token look signed out.
        const std::unique_ptr<SecretCollection, ObjectDeleter> collection(
            secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                             SECRET_COLLECTION_NONE, nullptr, &error));
        if (error != nullptr) {
            fail(error);
        }
        if (collection && secret_collection_get_locked(collection.get())) {
            throw SecretStoreError::keychain(SECRET_ERROR_IS_LOCKED, "The keyring is locked.");
        }
        return std::nullopt;
    }
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        // May show the desktop's unlock prompt; where none can be shown it stays locked.
        GList single{item, nullptr, nullptr};
        secret_service_unlock_sync(service.get(), &single, nullptr, nullptr, &error);
        if (error != nullptr) {
            fail(error);
        }
        if (secret_item_get_locked(item)) {
            throw SecretStoreError::keychain(SECRET_ERROR_IS_LOCKED, "The keyring is locked.");
        }
    }
    if (!secret_item_load_secret_sync(item, nullptr, &error)) {
        if (error != nullptr) {
            fail(error);
        }
    }
    const std::unique_ptr<SecretValue, ValueDeleter> value(secret_item_get_secret(item));
    if (!value) {
        throw SecretStoreError::keychain(SECRET_ERROR_PROTOCOL, "The secret could not be read.");
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    if (bytes == nullptr || !g_utf8_validate(bytes, static_cast<gssize>(length), nullptr)) {
        return std::nullopt;
    }
    return std::string(bytes, length);
}

void KeychainSecretStore::set(const std::string& value, const std::string& key) {
    const Session service = openService();
    const Attributes attributes = attributesFor(service_, key);
    const std::unique_ptr<SecretValue, ValueDeleter> secret(
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    const std::string label = service_ + " " + key;
    GError* error = nullptr;
    // Replaces an item with the same attributes rather than adding a second one.
    if (!secret_service_store_sync(service.get(), schema(), attributes.get(),
                                   SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr,
                                   &error)) {
        if (error == nullptr) {
            throw SecretStoreError::keychain(SECRET_ERROR_PROTOCOL, "The secret was not stored.");
        }
        fail(error);
    }
}

void KeychainSecretStore::remove(const std::string& key) {
    const Session service = openService();
    const Attributes attributes = attributesFor(service_, key);
    GError* error = nullptr;
    // FALSE without an error means nothing matched, which is success.
    secret_service_clear_sync(service.get(), schema(), attributes.get(), nullptr, &error);
    if (error != nullptr) {
        fail(error);
    }
}

}  // namespace lexmoor
