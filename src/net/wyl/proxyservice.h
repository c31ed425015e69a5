// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QNetworkProxy>
#include <QObject>
#include <QString>

#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QSettings;
class QUrl;
class QWidget;

namespace wyl {

/// Chooses the HTTP proxy for the library's network requests and answers proxy logins.
///
/// The user's choice is kept in the application's settings under "/net/proxy/": the mode
/// (0 direct connection, 1 the system's proxy for the request's URL, 2 the manual proxy), the
/// manual proxy's host, port and user name. The proxy password lives in the desktop's Secret
/// Service, never in the settings file; without a Secret Service it is kept for the session only.
///
/// The library's own requests (UpdateSession, SubscriptionService) take their proxy and answer
/// proxy logins through the registered service by themselves; the application only gives it
/// its settings at start-up:
/// @snippet net/proxyservice.cpp init
/// A request of the application's own goes the same way when it asks the service for the proxy
/// before it is sent and passes the proxy's logins on:
/// @snippet net/proxyservice.cpp request
/// NetworkPreferencePage lets the user choose; code can store a choice as well:
/// @snippet net/proxyservice.cpp manual proxy
///
/// Ownership: the registry owns the registered service and deletes it when another one is
/// registered. The settings stay the caller's; the service stops using them when they are
/// deleted. authenticate() makes its AuthenticationDialog on the stack.
///
/// Use it from the GUI thread only. A call that needs the Secret Service's answer waits for it
/// ten seconds at most (and a second more while a call that ran out is cancelled), and the
/// application's events do not run meanwhile; since init() starts
/// looking up the stored proxy password in the background, the first request seldom waits.
/// authenticate() may show a modal dialog.
///
/// @see NetworkPreferencePage, AuthenticationDialog, UpdateSession, SubscriptionService
class WYL_EXPORT ProxyService : public QObject
{
    Q_OBJECT
public:
    /// Direct connection: the library leaves Qt's default proxy in place.
    static constexpr int DirectConnection = 0;
    /// The proxy that the system's settings name for the request's URL.
    static constexpr int SystemProxy = 1;
    /// The manual proxy held by the service.
    static constexpr int ManualProxy = 2;

    /// A service without settings; call init() before anything but proxyConfig().
    explicit ProxyService(QObject* parent = nullptr);
    ~ProxyService() override;

    /// The registered service; creates and registers one without parent on first use.
    static ProxyService* instance();
    /// Installs @p service (null lets the next instance() create a default one) and deletes the
    /// previously registered service unless it is @p service itself.
    static void registerInstance(ProxyService* service);

    /// Takes @p settings (not owned) and builds the manual proxy from the stored values. Call it
    /// once at start-up, before the first network request. It never waits for the Secret
    /// Service: only when the manual proxy needs a login does it start looking up the stored
    /// password in the background, so that the answer is there by the first request.
    void init(QSettings* settings);

    /// The stored mode (see DirectConnection, SystemProxy, ManualProxy); 0 before init().
    int proxyConfig() const;
    /// Stores the mode; the manual proxy is left as it is.
    void setProxyConfig(int config);

    /// The manual proxy's host name as stored.
    QString proxyWebServer() const;
    /// Stores the manual proxy's host name and sets it on the manual proxy.
    void setProxyWebServer(const QString& host);

    /// The manual proxy's port as stored, as decimal text.
    QString proxyWebServerPort() const;
    /// Stores @p port as text and sets the manual proxy's port to its decimal value (0 when
    /// the text is empty or no number).
    void setProxyWebServerPort(const QString& port);

    /// The user name for the proxy as stored.
    QString proxyUsername() const;
    /// Stores the user name for the proxy and sets it on the manual proxy.
    void setProxyUsername(const QString& username);

    /// The proxy password: one given in this session that the Secret Service could not take,
    /// else the Secret Service's entry for this application, else the value that older
    /// versions kept under "/net/proxy/auth" (empty when there is none).
    QString proxyPassword() const;
    /// Stores @p password in the Secret Service (replacing the previous one), removes
    /// "/net/proxy/auth" from the settings and sets it on the manual proxy. Without a Secret
    /// Service the password is kept for this session only and a warning says so; it is never
    /// written to the settings file.
    void setProxyPassword(const QString& password);

    /// Whether the manual proxy needs a user name and password, as stored.
    bool authenticationRequired() const;
    /// Stores whether the manual proxy needs a user name and password.
    void setAuthenticationRequired(bool required);

    /// The manual proxy: HTTP type with the stored host, port, user and password. The stored
    /// password is taken from the Secret Service the first time it is needed; this waits for
    /// its answer ten seconds at most, and only once: after a wait that ran out, the next
    /// calls take what has come by then without waiting.
    QNetworkProxy manualProxy() const;

    /// The first HTTP proxy that the system's settings name for @p url; Qt's default proxy
    /// (a direct connection) when @p url is invalid or the system names no HTTP proxy.
    QNetworkProxy networkProxy(const QUrl& url) const;

    /// Sets on @p manager the proxy for a request to @p url according to the mode. Call it
    /// before every request, so that a changed mode applies to the next one.
    void setProxy(QNetworkAccessManager* manager, const QUrl& url);

    /// Answers the login that @p proxy asked for on a request of @p manager, from a slot
    /// connected to QNetworkAccessManager::proxyAuthenticationRequired. Qt signals a proxy
    /// login also when a web server without any proxy in between answers 407, so the login is
    /// answered only when the manager's proxy (Qt's application proxy when the manager has the
    /// default one) is an HTTP proxy with the host and port of @p proxy; else @p authenticator
    /// stays empty and Qt fails the request. In system mode a password stored for the proxy's
    /// host and port answers at once; otherwise the user is asked with an AuthenticationDialog
    /// over @p parent that names the proxy. True when @p authenticator was filled.
    bool authenticate(QNetworkAccessManager* manager, const QNetworkProxy& proxy,
        QAuthenticator* authenticator, QWidget* parent = nullptr);

    /// As above, for a request whose proxy this service chose with setProxy(): the manual proxy
    /// in manual mode, a proxy that the system named for a request in system mode, Qt's
    /// application proxy in direct mode.
    bool authenticate(
        const QNetworkProxy& proxy, QAuthenticator* authenticator, QWidget* parent = nullptr);

    /// Looks up a network password stored in the Secret Service for the HTTP proxy
    /// @p host:@p port and fills @p authenticator with its user and password; true on success.
    bool findAuthenticationForProxy(const QString& host, int port, QAuthenticator* authenticator);

public Q_SLOTS:
    /// Announces changed proxy settings with notifyProxySettingsDidChanged().
    void notiyProxyDidChange();

Q_SIGNALS:
    /// The proxy settings were changed (emitted by notiyProxyDidChange()).
    void notifyProxySettingsDidChanged();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
