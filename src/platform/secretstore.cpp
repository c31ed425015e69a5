// SPDX-License-Identifier: LGPL-2.1-or-later

// libsecret (through GLib) declares members named "signals"; include it before any Qt header
// that could define Qt's keyword macros.
#include <libsecret/secret.h>

#include "platform/librarytable.h"
#include "platform/secretstore.h"
#include "platform/timebounds.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

namespace wyl::platform {

namespace {

// The functions of libsecret, and of the GLib object and I/O libraries that it brings in,
// that the store calls; GLib itself is loaded with Qt already. The library is opened at the
// first question to the Secret Service, so that an application that never stores a password
// does not load it (and what it brings in) at start. GLib's function-like macros (g_object_ref
// among them) would expand the functions' own names, hence other names here.
struct SecretFunctions
{
    decltype(&::g_object_ref) objectRef = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_cancellable_new) cancellableNew = nullptr;
    decltype(&::g_cancellable_cancel) cancellableCancel = nullptr;
    decltype(&::g_dbus_error_quark) dbusErrorQuark = nullptr;
    decltype(&::secret_get_schema) getSchema = nullptr;
    decltype(&::secret_service_search) serviceSearch = nullptr;
    decltype(&::secret_service_search_finish) serviceSearchFinish = nullptr;
    decltype(&::secret_item_get_secret) itemGetSecret = nullptr;
    decltype(&::secret_item_get_attributes) itemGetAttributes = nullptr;
    decltype(&::secret_value_get_text) valueGetText = nullptr;
    decltype(&::secret_value_unref) valueUnref = nullptr;
    decltype(&::secret_password_lookupv) passwordLookup = nullptr;
    decltype(&::secret_password_lookup_finish) passwordLookupFinish = nullptr;
    decltype(&::secret_password_free) passwordFree = nullptr;
    decltype(&::secret_password_storev) passwordStore = nullptr;
    decltype(&::secret_password_store_finish) passwordStoreFinish = nullptr;
    decltype(&::secret_password_clearv) passwordClear = nullptr;
    decltype(&::secret_password_clear_finish) passwordClearFinish = nullptr;
};

void resolveSecret(LibraryResolver& library, SecretFunctions& f)
{
    library.resolve(f.objectRef, "g_object_ref");
    library.resolve(f.objectUnref, "g_object_unref");
    library.resolve(f.cancellableNew, "g_cancellable_new");
    library.resolve(f.cancellableCancel, "g_cancellable_cancel");
    library.resolve(f.dbusErrorQuark, "g_dbus_error_quark");
    library.resolve(f.getSchema, "secret_get_schema");
    library.resolve(f.serviceSearch, "secret_service_search");
    library.resolve(f.serviceSearchFinish, "secret_service_search_finish");
    library.resolve(f.itemGetSecret, "secret_item_get_secret");
    library.resolve(f.itemGetAttributes, "secret_item_get_attributes");
    library.resolve(f.valueGetText, "secret_value_get_text");
    library.resolve(f.valueUnref, "secret_value_unref");
    library.resolve(f.passwordLookup, "secret_password_lookupv");
    library.resolve(f.passwordLookupFinish, "secret_password_lookup_finish");
    library.resolve(f.passwordFree, "secret_password_free");
    library.resolve(f.passwordStore, "secret_password_storev");
    library.resolve(f.passwordStoreFinish, "secret_password_store_finish");
    library.resolve(f.passwordClear, "secret_password_clearv");
    library.resolve(f.passwordClearFinish, "secret_password_clear_finish");
}

// Null when libsecret or one of its functions is missing: then no password can be stored or
// found, as when no Secret Service runs.
const SecretFunctions* secret()
{
    return loadedTable<SecretFunctions>(
        PlatformLibrary::Secret, "passwords are not stored", &resolveSecret);
}

// Read by the background look-ups too.
std::atomic<int> timeoutMs { defaultSecretServiceTimeoutMs };

// After a cancelled call, libsecret needs a moment to hand back its cancelled result.
constexpr int cancelGraceMs = 1000;

const SecretSchema* proxyPasswordSchema()
{
    static const SecretSchema schema = {
        "org.wylutils.ProxyPassword",
        SECRET_SCHEMA_NONE,
        {
            { "application", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Holds the table of the call that made it, for an answer that comes after the call ended.
struct Pending
{
    explicit Pending(const SecretFunctions& functions)
        : f(functions)
    {
    }
    ~Pending()
    {
        if (result)
            f.objectUnref(result);
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    const SecretFunctions& f;
    GAsyncResult* result = nullptr;
};

// One private main context for the Secret Service calls of each thread. The D-Bus objects
// that libsecret makes in a call (the shared service, its items) hand their later clean-up to
// the context they were made in; a context dropped after each call would never run it.
GMainContext* threadContext()
{
    thread_local GMainContext* const context = g_main_context_new();
    return context;
}

// One asynchronous libsecret call, driven in a private main context until it answers or its
// time is up. Nothing else of the application runs meanwhile, as with libsecret's own
// blocking calls, but a silent service cannot hold the caller longer than the bound.
class BoundedCall
{
    static constexpr int maxCleanupRounds = 100;

public:
    explicit BoundedCall(const SecretFunctions& functions)
        : m_functions(functions)
        , m_context(g_main_context_ref(threadContext()))
        , m_cancellable(functions.cancellableNew())
        , m_pending(std::make_shared<Pending>(functions))
    {
        g_main_context_push_thread_default(m_context);
    }

    ~BoundedCall()
    {
        // GDBus frees the data of a signal subscription (libsecret's proxies watch the
        // service's name) in an idle source of the context it was made in, once the
        // subscription ends. The result may hold the last reference to such a proxy, so let it
        // go first, then run what is ready: without waiting and a bounded number of times, so
        // that a silent service cannot hold us here. A result that comes after the call gave
        // up is released by the callback's share of the pending state.
        if (m_pending->result) {
            m_functions.objectUnref(m_pending->result);
            m_pending->result = nullptr;
        }
        for (int round = 0; round < maxCleanupRounds && g_main_context_pending(m_context); ++round)
            g_main_context_iteration(m_context, FALSE);
        g_main_context_pop_thread_default(m_context);
        m_functions.objectUnref(m_cancellable);
        g_main_context_unref(m_context);
    }

    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    GCancellable* cancellable() const { return m_cancellable; }
    // The callback's data owns a share of the pending state, so an answer that comes after
    // the caller gave up writes into memory that still exists.
    gpointer callbackData() const { return new std::shared_ptr<Pending>(m_pending); }

    static void onReady(GObject*, GAsyncResult* result, gpointer data)
    {
        auto* pending = static_cast<std::shared_ptr<Pending>*>(data);
        (*pending)->result = static_cast<GAsyncResult*>((*pending)->f.objectRef(result));
        delete pending;
    }

    // The result of the call, or null when it did not answer within the bound.
    GAsyncResult* wait()
    {
        using Clock = std::chrono::steady_clock;
        const int boundMs = timeoutMs;
        auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
        bool cancelled = false;
        while (!m_pending->result) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                      .count();
            if (left <= 0) {
                if (cancelled)
                    return nullptr;
                qWarning("wyl: the Secret Service did not answer within %d ms", boundMs);
                m_functions.cancellableCancel(m_cancellable);
                cancelled = true;
                deadline = Clock::now() + std::chrono::milliseconds(cancelGraceMs);
                continue;
            }
            GSource* timer = g_timeout_source_new(guint(left));
            g_source_set_callback(
                timer, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(timer, m_context);
            g_main_context_iteration(m_context, TRUE);
            g_source_destroy(timer);
            g_source_unref(timer);
        }
        return cancelled ? nullptr : m_pending->result;
    }

private:
    const SecretFunctions& m_functions;
    GMainContext* m_context;
    GCancellable* m_cancellable;
    std::shared_ptr<Pending> m_pending;
};

struct HashTableUnref
{
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

Attributes newAttributes()
{
    return Attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
}

void insert(GHashTable* attributes, const char* key, const QString& value)
{
    g_hash_table_insert(attributes, g_strdup(key), g_strdup(value.toUtf8().constData()));
}

Attributes applicationAttributes(const QString& application)
{
    Attributes attributes = newAttributes();
    insert(attributes.get(), "application", application);
    return attributes;
}

// A lookup that fails only leads to the next source of a password, so it is not worth a
// warning; a password that could not be stored or removed is.
void warnAbout(GError* error, const char* what)
{
    if (error) {
        qWarning("wyl: the Secret Service could not %s: %s", what, error->message);
        g_error_free(error);
    }
}

void dropLookupError(GError* error)
{
    if (error)
        g_error_free(error);
}

QString textOf(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

// No Secret Service runs on the bus (and none can be started): nothing can be stored there.
bool noServiceOnBus(const SecretFunctions& f, const GError* error)
{
    return error && error->domain == f.dbusErrorQuark()
        && (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN
            || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER);
}

// The background look-ups, one after the other on one thread with its own main context
// (threadContext()): the thread that needs an answer only waits on a condition, and no event
// of the application runs meanwhile. The thread is never joined, so a Secret Service that
// does not answer cannot hold the application's exit; it and its queue are never freed, so
// it never touches memory that the exit has released.
class LookupThread
{
public:
    static LookupThread& instance()
    {
        static LookupThread* const thread = new LookupThread;
        return *thread;
    }

    void post(std::function<void()> task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (!m_started) {
            m_started = true;
            std::thread([this] { run(); }).detach();
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_started = false;
};

} // namespace

bool PendingSecret::wait(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_done.wait_for(
        lock, std::chrono::milliseconds(qMax(0, milliseconds)), [this] { return m_finished; });
}

bool PendingSecret::isFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

SecretLookup PendingSecret::password()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished ? m_password : SecretLookup();
}

std::optional<NetworkLogin> PendingSecret::login()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished ? m_login : std::nullopt;
}

void PendingSecret::finish(SecretLookup password, std::optional<NetworkLogin> login)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = std::move(password);
    m_login = std::move(login);
    m_finished = true;
    m_done.notify_all();
}

std::shared_ptr<PendingSecret> startProxyPasswordLookup(const QString& application)
{
    auto pending = std::make_shared<PendingSecret>();
    LookupThread::instance().post([pending, application] {
        pending->finish(lookupProxyPassword(application), std::nullopt);
    });
    return pending;
}

std::shared_ptr<PendingSecret> startNetworkPasswordLookup(const QString& host, int port)
{
    auto pending = std::make_shared<PendingSecret>();
    LookupThread::instance().post(
        [pending, host, port] { pending->finish({}, findNetworkPassword(host, port)); });
    return pending;
}

std::optional<NetworkLogin> findNetworkPassword(
    const QString& host, int port, const QString& protocol)
{
    // A NUL would cut the attribute short and match the entry of another host.
    if (host.isEmpty() || host.contains(QChar(0)) || protocol.contains(QChar(0)))
        return std::nullopt;
    const SecretFunctions* f = secret();
    if (!f)
        return std::nullopt;
    Attributes attributes = newAttributes();
    insert(attributes.get(), "server", host);
    insert(attributes.get(), "port", QString::number(port & 0xffff));
    insert(attributes.get(), "protocol", protocol);

    BoundedCall call(*f);
    f->serviceSearch(nullptr, f->getSchema(SECRET_SCHEMA_TYPE_COMPAT_NETWORK), attributes.get(),
        SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), call.cancellable(),
        &BoundedCall::onReady, call.callbackData());
    GAsyncResult* result = call.wait();
    if (!result)
        return std::nullopt;
    GError* error = nullptr;
    GList* items = f->serviceSearchFinish(nullptr, result, &error);
    dropLookupError(error);

    std::optional<NetworkLogin> login;
    for (GList* entry = items; entry && !login; entry = entry->next) {
        auto* item = static_cast<SecretItem*>(entry->data);
        SecretValue* value = f->itemGetSecret(item);
        if (!value)
            continue; // still locked
        if (const gchar* password = f->valueGetText(value)) {
            GHashTable* found = f->itemGetAttributes(item);
            const char* user
                = found ? static_cast<const char*>(g_hash_table_lookup(found, "user")) : nullptr;
            login = NetworkLogin { textOf(user), textOf(password) };
            if (found)
                g_hash_table_unref(found);
        }
        f->valueUnref(value);
    }
    g_list_free_full(items, f->objectUnref);
    return login;
}

SecretLookup lookupProxyPassword(const QString& application)
{
    const SecretFunctions* f = secret();
    if (!f)
        return {};
    Attributes attributes = applicationAttributes(application);
    BoundedCall call(*f);
    f->passwordLookup(proxyPasswordSchema(), attributes.get(), call.cancellable(),
        &BoundedCall::onReady, call.callbackData());
    GAsyncResult* result = call.wait();
    if (!result)
        return {};
    GError* error = nullptr;
    gchar* password = f->passwordLookupFinish(result, &error);
    if (error) {
        dropLookupError(error);
        return {};
    }
    if (!password)
        return { SecretStatus::NotFound, QString() };
    SecretLookup lookup { SecretStatus::Found, QString::fromUtf8(password) };
    f->passwordFree(password);
    return lookup;
}

bool storeProxyPassword(const QString& application, const QString& label, const QString& password)
{
    // The Secret Service keeps text as NUL-terminated UTF-8: a password that does not survive
    // that (a NUL, a lone surrogate) would come back as another password, so it is not stored.
    const QByteArray utf8 = password.toUtf8();
    if (utf8.contains('\0') || QString::fromUtf8(utf8) != password) {
        qWarning("wyl: the proxy password holds characters that the Secret Service cannot keep");
        return false;
    }
    const SecretFunctions* f = secret();
    if (!f)
        return false;
    Attributes attributes = applicationAttributes(application);
    const QByteArray labelText = label.toUtf8();
    BoundedCall call(*f);
    f->passwordStore(proxyPasswordSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
        labelText.constData(), utf8.constData(), call.cancellable(), &BoundedCall::onReady,
        call.callbackData());
    GAsyncResult* result = call.wait();
    if (!result)
        return false;
    GError* error = nullptr;
    const bool stored = f->passwordStoreFinish(result, &error);
    warnAbout(error, "store the proxy password");
    return stored;
}

bool clearProxyPassword(const QString& application)
{
    // Without libsecret nothing can have been stored, as on a bus without a Secret Service.
    const SecretFunctions* f = secret();
    if (!f)
        return true;
    Attributes attributes = applicationAttributes(application);
    BoundedCall call(*f);
    f->passwordClear(proxyPasswordSchema(), attributes.get(), call.cancellable(),
        &BoundedCall::onReady, call.callbackData());
    GAsyncResult* result = call.wait();
    if (!result)
        return false;
    GError* error = nullptr;
    f->passwordClearFinish(result, &error);
    if (noServiceOnBus(*f, error)) {
        g_error_free(error);
        return true;
    }
    if (error) {
        warnAbout(error, "remove the proxy password");
        return false;
    }
    return true;
}

int secretServiceTimeout()
{
    return timeoutMs;
}

void setSecretServiceTimeout(int milliseconds)
{
    timeoutMs = qMax(1, milliseconds);
}

} // namespace wyl::platform
