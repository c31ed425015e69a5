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
constexpr auto lookupTimeout = std::chrono::seconds(5);

struct Lookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QList<QNetworkProxy> proxies;
};

ProxyResolver* installedResolver = nullptr;

} // namespace

QList<QNetworkProxy> SystemProxyResolver::proxiesFor(const QUrl& url)
{
    // The lookup runs on its own thread so that it can be abandoned; the shared state keeps
    // a late answer from writing into a finished call.
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, url] {
        QList<QNetworkProxy> proxies
            = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->proxies = std::move(proxies);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(lookup->mutex);
    if (!lookup->done.wait_for(lock, lookupTimeout, [&] { return lookup->finished; })) {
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
