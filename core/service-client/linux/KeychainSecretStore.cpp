#include "service-client/linux/KeychainSecretStore.h"

#include <libsecret/secret.h>

#include <memory>
#include <optional>
#include <stop_token>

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
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const auto status = static_cast<std::int32_t>(error->code);
    const std::string detail = error->message != nullptr ? error->message : "unknown failure";
    g_error_free(error);
    if (cancelled) {
        throw SecretStoreError::cancelled();
    }
    if (unavailable) {
        throw SecretStoreError::unavailable();
    }
    throw SecretStoreError::keychain(status, detail);
}

struct ResultDeleter {
    void operator()(GAsyncResult* result) const { g_object_unref(result); }
};
using Result = std::unique_ptr<GAsyncResult, ResultDeleter>;

// One operation's own main context on the calling thread. libsecret completes its calls, and
// sends an open prompt's dismissal, on the thread-default context of the thread that began
// them; a stop requested on another thread is carried over to this one, so that the dismissal
// is sent and answered here, and the wait ends as soon as the Secret Service has closed the
// prompt rather than when the writer answers it.
class Waiter {
  public:
    explicit Waiter(const std::stop_token& stop)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
        g_main_context_push_thread_default(context_);
        stop_.emplace(stop, Cancel{context_, cancellable_});
    }
    ~Waiter() {
        stop_.reset();
        // Lets libsecret's finished calls release what they hold.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
        g_object_unref(cancellable_);
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    bool cancelled() const { return g_cancellable_is_cancelled(cancellable_) != FALSE; }

    // Begins an asynchronous call, `begin(callback, data)`, and runs this context until it has
    // completed; its result is then ready for the call's finish function.
    template <class Begin>
    Result wait(Begin begin) {
        GAsyncResult* result = nullptr;
        begin(
            +[](GObject*, GAsyncResult* done, gpointer slot) {
                *static_cast<GAsyncResult**>(slot) = G_ASYNC_RESULT(g_object_ref(done));
            },
            &result);
        while (result == nullptr) {
            g_main_context_iteration(context_, TRUE);
        }
        return Result(result);
    }

  private:
    struct Cancel {
        GMainContext* context;
        GCancellable* cancellable;
        void operator()() const {
            g_main_context_invoke_full(
                context, G_PRIORITY_DEFAULT,
                [](gpointer target) -> gboolean {
                    g_cancellable_cancel(G_CANCELLABLE(target));
                    return G_SOURCE_REMOVE;
                },
                g_object_ref(cancellable), g_object_unref);
        }
    };

    GMainContext* context_;
    GCancellable* cancellable_;
    std::optional<std::stop_callback<Cancel>> stop_;
};

struct Session {
    // Held so that the shared connection, set not to end the process, is the one used.
    std::unique_ptr<GDBusConnection, ObjectDeleter> bus;
    ServiceHandle service;
    SecretService* get() const { return service.get(); }
};

// A fresh connection to the Secret Service for each operation, so a service that restarted
// meanwhile is met anew rather than through a session it no longer knows.
Session openService(Waiter& waiter) {
    GError* error = nullptr;
    Session session;
    session.bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, waiter.cancellable(), &error));
    if (!session.bus) {
        if (waiter.cancelled()) {
            g_clear_error(&error);
            throw SecretStoreError::cancelled();
        }
        g_clear_error(&error);
        throw SecretStoreError::unavailable();
    }
    // GLib ends the whole process when the session bus goes away; here that is only a reason
    // for the next operation to fail.
    g_dbus_connection_set_exit_on_close(session.bus.get(), FALSE);
    const Result opened = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
        secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                            waiter.cancellable(), done, data);
    });
    session.service.reset(secret_service_open_finish(opened.get(), &error));
    if (!session.service) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_clear_error(&error);
        if (cancelled) {
            throw SecretStoreError::cancelled();
        }
        // Nobody on the bus answers for secrets.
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

// Asks the Secret Service to unlock `object` (an item or a collection), which may show the
// desktop's prompt and wait for the writer. Throws `locked` when it stays locked (the prompt
// was dismissed, or none could be shown) and `cancelled` when the caller stopped the wait.
void unlock(Waiter& waiter, const Session& service, gpointer object) {
    GList single{object, nullptr, nullptr};
    const Result done = waiter.wait([&](GAsyncReadyCallback callback, gpointer data) {
        secret_service_unlock(service.get(), &single, waiter.cancellable(), callback, data);
    });
    GError* error = nullptr;
    GList* unlocked = nullptr;
    const gint count = secret_service_unlock_finish(service.get(), done.get(), &unlocked, &error);
    const std::unique_ptr<GList, ItemListDeleter> keep(unlocked);
    if (error != nullptr) {
        fail(error);
    }
    // A dismissed prompt is no error to libsecret: it unlocked nothing.
    if (waiter.cancelled()) {
        throw SecretStoreError::cancelled();
    }
    if (count <= 0) {
        throw SecretStoreError::locked(SECRET_ERROR_IS_LOCKED);
    }
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(std::string service, std::optional<std::string>)
    : service_(std::move(service)) {}

std::optional<std::string> KeychainSecretStore::string(const std::string& key,
                                                       std::stop_token stop) {
    Waiter waiter(stop);
    const Session service = openService(waiter);
    const Attributes attributes = attributesFor(service_, key);
    GError* error = nullptr;
    const auto search = [&] {
        const Result searched = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
            secret_service_search(service.get(), schema(), attributes.get(), SECRET_SEARCH_NONE,
                                  waiter.cancellable(), done, data);
        });
        std::unique_ptr<GList, ItemListDeleter> found(
            secret_service_search_finish(service.get(), searched.get(), &error));
        if (error != nullptr) {
            fail(error);
        }
        return found;
    };
    // Some services show the items of a locked collection (locked), others none at all.
    std::unique_ptr<GList, ItemListDeleter> items = search();
    if (!items) {
        // A locked keyring may hold the item without showing it: it is unlocked through its
        // prompt and searched again, rather than read as a wrong "absent" that would make a
        // stored sign-in look signed out.
        const Result found = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
            secret_collection_for_alias(service.get(), SECRET_COLLECTION_DEFAULT,
                                        SECRET_COLLECTION_NONE, waiter.cancellable(), done, data);
        });
        const std::unique_ptr<SecretCollection, ObjectDeleter> collection(
            secret_collection_for_alias_finish(found.get(), &error));
        if (error != nullptr) {
            fail(error);
        }
        if (!collection || !secret_collection_get_locked(collection.get())) {
            return std::nullopt;
        }
        unlock(waiter, service, collection.get());
        items = search();
        if (!items) {
            return std::nullopt;
        }
    }
    auto* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        // Shows the Secret Service's own unlock prompt and waits for the writer.
        unlock(waiter, service, item);
    }
    const Result loaded = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
        secret_item_load_secret(item, waiter.cancellable(), done, data);
    });
    if (!secret_item_load_secret_finish(item, loaded.get(), &error)) {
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

void KeychainSecretStore::set(const std::string& value, const std::string& key,
                              std::stop_token stop) {
    Waiter waiter(stop);
    const Session service = openService(waiter);
    const Attributes attributes = attributesFor(service_, key);
    const std::unique_ptr<SecretValue, ValueDeleter> secret(
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    const std::string label = service_ + " " + key;
    GError* error = nullptr;
    // Replaces an item with the same attributes rather than adding a second one. A keyring
    // that is missing or locked is created or unlocked through the Secret Service's prompt.
    const Result stored = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
        secret_service_store(service.get(), schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                             label.c_str(), secret.get(), waiter.cancellable(), done, data);
    });
    if (!secret_service_store_finish(service.get(), stored.get(), &error)) {
        if (error == nullptr) {
            throw SecretStoreError::keychain(SECRET_ERROR_PROTOCOL, "The secret was not stored.");
        }
        // A prompt to unlock or create the keyring that the writer dismissed can come back as
        // a cancellation nobody here asked for: the keyring stayed locked.
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) && !waiter.cancelled()) {
            g_error_free(error);
            throw SecretStoreError::locked(SECRET_ERROR_IS_LOCKED);
        }
        fail(error);
    }
}

void KeychainSecretStore::remove(const std::string& key, std::stop_token stop) {
    Waiter waiter(stop);
    const Session service = openService(waiter);
    const Attributes attributes = attributesFor(service_, key);
    GError* error = nullptr;
    const Result cleared = waiter.wait([&](GAsyncReadyCallback done, gpointer data) {
        secret_service_clear(service.get(), schema(), attributes.get(), waiter.cancellable(), done,
                             data);
    });
    // FALSE without an error means nothing matched, which is success.
    secret_service_clear_finish(service.get(), cleared.get(), &error);
    if (error != nullptr) {
        fail(error);
    }
}

}  // namespace lexmoor
