// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/systemproxy.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace wyl::platform {

ProxyResolver::~ProxyResolver() = default;

namespace {

// libproxy may fetch a PAC file or run WPAD discovery; a network that never answers must not
// freeze the request that asked.
constexpr int lookupTimeoutMs = 5000;

struct PendingLookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QList<QNetworkProxy> proxies;
};

ProxyResolver* installedResolver = nullptr;

} // namespace

SystemProxyResolver::SystemProxyResolver()
    : SystemProxyResolver(
        [](const QUrl& url) {
            return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        },
        lookupTimeoutMs)
{
}

SystemProxyResolver::SystemProxyResolver(Lookup lookup, int timeoutMs)
    : m_lookup(std::move(lookup))
    , m_timeoutMs(timeoutMs)
{
}

QList<QNetworkProxy> SystemProxyResolver::proxiesFor(const QUrl& url)
{
    // The lookup runs on its own thread so that it can be abandoned; the shared state keeps
    // a late answer from writing into a finished call, and the thread owns its copy of the
    // lookup function.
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
        qWarning("wyl: the system's proxy lookup for %s did not answer in time",
            qPrintable(url.toDisplayString()));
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
