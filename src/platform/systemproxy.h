// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "wyl_test_export.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace wyl::platform {

/// Asks the system which proxies to use for a URL. The real one is libproxy (environment,
/// desktop settings, PAC); tests may install a double with setProxyResolver() for lists the
/// real one cannot produce.
class WYL_TEST_EXPORT ProxyResolver
{
public:
    virtual ~ProxyResolver();

    /// The proxies for a request to @p url in the system's order of preference; empty when the
    /// system names none or could not be asked in time.
    virtual QList<QNetworkProxy> proxiesFor(const QUrl& url) = 0;
};

/// The system's proxy list for a URL from libproxy (environment, desktop settings, PAC, WPAD),
/// bounded in time: a lookup that does not finish within the bound gives an empty list, and
/// the same host gets an empty list at once for a while after that, without a new lookup.
///
/// libproxy is asked directly rather than through QNetworkProxyFactory::systemProxyForQuery:
/// Qt runs every libproxy call on one thread of its own and waits for that thread when the
/// application ends, so a PAC server that never answers would hold the exit for minutes. The
/// lookups here run on threads that nothing waits for.
class WYL_TEST_EXPORT SystemProxyResolver : public ProxyResolver
{
public:
    using Lookup = std::function<QList<QNetworkProxy>(const QUrl&)>;

    /// Asks libproxy, at most defaultProxyLookupTimeoutMs per URL; a host whose lookup timed
    /// out is not asked again for proxyLookupRetryAfterMs.
    SystemProxyResolver();
    /// Asks @p lookup (run on a thread of its own, so that it can be abandoned), at most
    /// @p timeoutMs milliseconds per URL; a host whose lookup timed out is not asked again for
    /// @p retryAfterMs milliseconds.
    SystemProxyResolver(Lookup lookup, int timeoutMs, int retryAfterMs);

    QList<QNetworkProxy> proxiesFor(const QUrl& url) override;

    /// The bound of one lookup in milliseconds.
    int timeoutMs() const { return m_timeoutMs; }
    /// How long a host whose lookup timed out goes without a new lookup, in milliseconds.
    int retryAfterMs() const { return m_retryAfterMs; }

    /// One lookup with libproxy, unbounded: what the default resolver runs on its threads.
    static QList<QNetworkProxy> askLibproxy(const QUrl& url);

private:
    Lookup m_lookup;
    int m_timeoutMs;
    int m_retryAfterMs;
    std::mutex m_mutex;
    // Hosts whose lookup timed out, with the time from which they are asked again.
    QHash<QString, std::chrono::steady_clock::time_point> m_timedOut;
};

/// One entry of libproxy's answer ("direct://", "http://user:password@host:port",
/// "socks://host:port") as Qt names it: NoProxy, HttpProxy or Socks5Proxy; nullopt for an entry
/// that is no URL, names no host or a kind of proxy that Qt's HTTP access cannot use.
WYL_TEST_EXPORT std::optional<QNetworkProxy> proxyFromLibproxy(const QByteArray& entry);

/// The resolver in use: the system's unless another one was installed.
WYL_TEST_EXPORT ProxyResolver* proxyResolver();
/// Puts @p resolver (not owned) in place of the system's; nullptr goes back to the system's.
WYL_TEST_EXPORT void setProxyResolver(ProxyResolver* resolver);

} // namespace wyl::platform
