// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/systemproxy.h"
#include "platform/librarytable.h"
#include "platform/timebounds.h"

#include <proxy.h>

#include <QByteArray>

#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>

namespace wyl::platform {

ProxyResolver::~ProxyResolver() = default;

namespace {

struct PendingLookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QList<QNetworkProxy> proxies;
};

ProxyResolver* installedResolver = nullptr;

// The functions of libproxy, opened at the first lookup: an application that never asks for
// the system's proxy does not need the library.
struct ProxyFunctions
{
    decltype(&::px_proxy_factory_new) factoryNew = nullptr;
    decltype(&::px_proxy_factory_get_proxies) getProxies = nullptr;
    decltype(&::px_proxy_factory_free_proxies) freeProxies = nullptr;
    decltype(&::px_proxy_factory_free) factoryFree = nullptr;
};

void resolveProxy(LibraryResolver& library, ProxyFunctions& f)
{
    library.resolve(f.factoryNew, "px_proxy_factory_new");
    library.resolve(f.getProxies, "px_proxy_factory_get_proxies");
    library.resolve(f.freeProxies, "px_proxy_factory_free_proxies");
    library.resolve(f.factoryFree, "px_proxy_factory_free");
}

// Null when libproxy or one of its functions is missing: then the system names no proxy.
const ProxyFunctions* libproxy()
{
    return loadedTable<ProxyFunctions>(
        PlatformLibrary::Proxy, "the system's proxies are not used", &resolveProxy);
}

} // namespace

std::optional<QNetworkProxy> proxyFromLibproxy(const QByteArray& entry)
{
    const QUrl url(QString::fromUtf8(entry), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    QNetworkProxy::ProxyType type;
    if (scheme == QLatin1String("direct"))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (scheme == QLatin1String("http"))
        type = QNetworkProxy::HttpProxy;
    else if (scheme == QLatin1String("socks") || scheme == QLatin1String("socks5"))
        type = QNetworkProxy::Socks5Proxy;
    else
        return std::nullopt;
    // A proxy without a host would be no proxy at all, but still look like one.
    const QString host = url.host(QUrl::EncodeUnicode);
    if (host.isEmpty())
        return std::nullopt;
    return QNetworkProxy(type, host, quint16(url.port(0)), url.userName(QUrl::FullyDecoded),
        url.password(QUrl::FullyDecoded));
}

QList<QNetworkProxy> SystemProxyResolver::askLibproxy(const QUrl& url)
{
    QList<QNetworkProxy> proxies;
    const ProxyFunctions* f = libproxy();
    if (!f)
        return proxies;
    // A factory of its own: the thread that runs this may be abandoned in the middle.
    pxProxyFactory* factory = f->factoryNew();
    if (!factory)
        return proxies;
    char** answer = f->getProxies(factory, url.toEncoded().constData());
    for (char** entry = answer; entry && *entry; ++entry) {
        if (const std::optional<QNetworkProxy> proxy = proxyFromLibproxy(QByteArray(*entry)))
            proxies.append(*proxy);
    }
    if (answer)
        f->freeProxies(answer);
    f->factoryFree(factory);
    return proxies;
}

SystemProxyResolver::SystemProxyResolver()
    : SystemProxyResolver(
        &SystemProxyResolver::askLibproxy, defaultProxyLookupTimeoutMs, proxyLookupRetryAfterMs)
{
}

SystemProxyResolver::SystemProxyResolver(Lookup lookup, int timeoutMs, int retryAfterMs)
    : m_lookup(std::move(lookup))
    , m_timeoutMs(timeoutMs)
    , m_retryAfterMs(retryAfterMs)
{
}

QList<QNetworkProxy> SystemProxyResolver::proxiesFor(const QUrl& url)
{
    using Clock = std::chrono::steady_clock;
    const QString host = url.host().toLower();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_timedOut.constFind(host);
        if (found != m_timedOut.constEnd()) {
            if (Clock::now() < found.value())
                return {};
            m_timedOut.erase(found);
        }
    }

    // The lookup runs on its own thread so that it can be abandoned; the shared state keeps
    // a late answer from writing into a finished call, and the thread owns its copy of the
    // lookup function. Nothing joins the thread, so one that never ends cannot hold the exit.
    auto lookup = std::make_shared<PendingLookup>();
    std::thread([lookup, url, ask = m_lookup] {
        QList<QNetworkProxy> proxies = ask(url);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->proxies = std::move(proxies);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(lookup->mutex);
    if (!lookup->done.wait_for(
            lock, std::chrono::milliseconds(m_timeoutMs), [&] { return lookup->finished; })) {
        lock.unlock();
        qWarning("wyl: the system's proxy lookup for %s did not answer in time; it is not "
                 "tried again for %d s",
            qPrintable(url.toDisplayString()), m_retryAfterMs / 1000);
        std::lock_guard<std::mutex> hosts(m_mutex);
        m_timedOut.insert(host, Clock::now() + std::chrono::milliseconds(m_retryAfterMs));
        return {};
    }
    return lookup->proxies;
}

ProxyResolver* proxyResolver()
{
    static SystemProxyResolver system;
    return installedResolver ? installedResolver : &system;
}

void setProxyResolver(ProxyResolver* resolver)
{
    installedResolver = resolver;
}

} // namespace wyl::platform
