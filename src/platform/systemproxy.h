// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QList>
#include <QNetworkProxy>
#include <QUrl>

#include <functional>

namespace wyl::platform {

/// Asks the system which proxies to use for a URL. The real one is Qt's proxy factory (libproxy
/// on Linux: environment, desktop settings, PAC); tests may install a double with
/// setProxyResolver() for lists the real one cannot produce.
class WYL_EXPORT ProxyResolver
{
public:
    virtual ~ProxyResolver();

    /// The proxies for a request to @p url in the system's order of preference; empty when the
    /// system names none or could not be asked in time.
    virtual QList<QNetworkProxy> proxiesFor(const QUrl& url) = 0;
};

/// QNetworkProxyFactory::systemProxyForQuery, bounded in time: a PAC script or WPAD lookup
/// that does not finish within the bound gives an empty list.
class WYL_EXPORT SystemProxyResolver : public ProxyResolver
{
public:
    using Lookup = std::function<QList<QNetworkProxy>(const QUrl&)>;

    /// Asks Qt's proxy factory, at most 5 seconds per URL.
    SystemProxyResolver();
    /// Asks @p lookup (run on a thread of its own, so that it can be abandoned), at most
    /// @p timeoutMs milliseconds per URL.
    SystemProxyResolver(Lookup lookup, int timeoutMs);

    QList<QNetworkProxy> proxiesFor(const QUrl& url) override;

private:
    Lookup m_lookup;
    int m_timeoutMs;
};

/// The resolver in use: the system's unless another one was installed.
WYL_EXPORT ProxyResolver* proxyResolver();
/// Puts @p resolver (not owned) in place of the system's; nullptr goes back to the system's.
WYL_EXPORT void setProxyResolver(ProxyResolver* resolver);

} // namespace wyl::platform
