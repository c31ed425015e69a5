// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/proxyservice.h>

#include "platform/secretstore.h"
#include "platform/systemproxy.h"

#include <wyl/authenticationdialog.h>
#include <wyl/fileutils.h>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QUrl>

#include <optional>

namespace wyl {

namespace {

const QString keyConfig = QStringLiteral("/net/proxy/proxyConfig");
const QString keyServer = QStringLiteral("/net/proxy/web_server");
const QString keyPort = QStringLiteral("/net/proxy/web_port");
const QString keyAuthRequired = QStringLiteral("/net/proxy/authRequired");
const QString keyName = QStringLiteral("/net/proxy/name");
const QString keyLegacyPassword = QStringLiteral("/net/proxy/auth");

quint16 portFromText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // A number outside the port range would otherwise wrap around to some unrelated port.
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && port >= 0 && port <= 0xffff ? quint16(port) : 0;
}

ProxyService* registered = nullptr;

// The HTTP proxies that the system named in system mode, remembered so that their logins are
// told from the 407 of a web server; a few are enough, one per address the library uses.
constexpr int rememberedSystemProxies = 8;

bool sameHttpProxy(const QNetworkProxy& used, const QNetworkProxy& asking)
{
    return used.type() == QNetworkProxy::HttpProxy && asking.type() == QNetworkProxy::HttpProxy
        && !used.hostName().isEmpty() && used.port() != 0 && used.port() == asking.port()
        && used.hostName().compare(asking.hostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

class WYL_NO_EXPORT ProxyService::Private
{
public:
    QPointer<QSettings> settings;
    QNetworkProxy manualProxy { QNetworkProxy::HttpProxy };
    // A password that the Secret Service could not take; it lives until the process ends.
    std::optional<QString> sessionPassword;
    // The manual proxy holds the stored password (or the one given since).
    bool passwordSettled = false;
    // The look-up of the stored password, once started; a wait that ran out is not repeated.
    std::shared_ptr<platform::PendingSecret> passwordLookup;
    bool waitedInVain = false;
    // The HTTP proxies that the system named for the latest requests.
    QList<QNetworkProxy> systemProxies;

    int mode() const { return settings ? settings->value(keyConfig, 0).toInt() : 0; }
    bool manualProxyNeedsPassword() const
    {
        return mode() == ManualProxy
            && (settings->value(keyAuthRequired, false).toBool() || !value(keyName).isEmpty());
    }
    void prefetchPassword()
    {
        if (!passwordSettled && !passwordLookup && manualProxyNeedsPassword())
            passwordLookup = platform::startProxyPasswordLookup(FileUtils::bundleName());
    }
    void settlePassword()
    {
        if (passwordSettled || !settings)
            return;
        if (!passwordLookup)
            passwordLookup = platform::startProxyPasswordLookup(FileUtils::bundleName());
        if (!passwordLookup->wait(waitedInVain ? 0 : platform::secretServiceTimeout())) {
            waitedInVain = true;
            return;
        }
        const platform::SecretLookup stored = passwordLookup->password();
        passwordLookup.reset();
        passwordSettled = true;
        manualProxy.setPassword(stored.status == platform::SecretStatus::Found
                ? stored.password
                : value(keyLegacyPassword));
    }
    void rememberSystemProxy(const QNetworkProxy& proxy)
    {
        if (proxy.type() != QNetworkProxy::HttpProxy || proxy.hostName().isEmpty())
            return;
        for (qsizetype i = 0; i < systemProxies.size(); ++i) {
            if (sameHttpProxy(systemProxies.at(i), proxy))
                systemProxies.removeAt(i--);
        }
        systemProxies.append(proxy);
        while (systemProxies.size() > rememberedSystemProxies)
            systemProxies.removeFirst();
    }
    // Asked only once the proxy wants a login: a proxy that wants none must not make a
    // locked keyring ask the user to unlock it. Qt needs the answer before it goes on, so
    // this waits, on the look-up thread's answer and no longer than the bound.
    static std::optional<platform::NetworkLogin> storedLogin(const QNetworkProxy& proxy)
    {
        const std::shared_ptr<platform::PendingSecret> lookup
            = platform::startNetworkPasswordLookup(proxy.hostName(), proxy.port());
        if (!lookup->wait(platform::secretServiceTimeout()))
            return std::nullopt;
        return lookup->login();
    }
    bool answerLogin(const QNetworkProxy& used, const QNetworkProxy& asking,
        QAuthenticator* authenticator, QWidget* parent, ProxyService* q);

    QString value(const QString& key) const
    {
        return settings ? settings->value(key).toString() : QString();
    }
    void setValue(const QString& key, const QVariant& value)
    {
        if (settings)
            settings->setValue(key, value);
        else
            qWarning("wyl::ProxyService: init() was not called; %s is not stored", qPrintable(key));
    }
};

ProxyService::ProxyService(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

ProxyService::~ProxyService()
{
    if (registered == this)
        registered = nullptr;
}

ProxyService* ProxyService::instance()
{
    if (!registered)
        registered = new ProxyService(nullptr);
    return registered;
}

void ProxyService::registerInstance(ProxyService* service)
{
    if (registered == service)
        return;
    ProxyService* previous = registered;
    registered = service;
    delete previous;
}

void ProxyService::init(QSettings* settings)
{
    d->settings = settings;
    d->manualProxy = QNetworkProxy(QNetworkProxy::HttpProxy);
    d->manualProxy.setHostName(proxyWebServer());
    d->manualProxy.setPort(portFromText(proxyWebServerPort()));
    d->manualProxy.setUser(proxyUsername());
    // Until the Secret Service has answered, the value older versions kept stands in.
    d->manualProxy.setPassword(d->sessionPassword.value_or(d->value(keyLegacyPassword)));
    d->passwordSettled = d->sessionPassword.has_value();
    d->passwordLookup.reset();
    d->waitedInVain = false;
    d->prefetchPassword();
}

int ProxyService::proxyConfig() const
{
    return d->mode();
}

void ProxyService::setProxyConfig(int config)
{
    d->setValue(keyConfig, config);
    d->prefetchPassword();
}

QString ProxyService::proxyWebServer() const
{
    return d->value(keyServer);
}

void ProxyService::setProxyWebServer(const QString& host)
{
    d->setValue(keyServer, host);
    d->manualProxy.setHostName(host);
}

QString ProxyService::proxyWebServerPort() const
{
    return d->value(keyPort);
}

void ProxyService::setProxyWebServerPort(const QString& port)
{
    d->setValue(keyPort, port);
    d->manualProxy.setPort(portFromText(port));
}

QString ProxyService::proxyUsername() const
{
    return d->value(keyName);
}

void ProxyService::setProxyUsername(const QString& username)
{
    d->setValue(keyName, username);
    d->manualProxy.setUser(username);
}

QString ProxyService::proxyPassword() const
{
    if (d->sessionPassword)
        return *d->sessionPassword;
    const platform::SecretLookup stored = platform::lookupProxyPassword(FileUtils::bundleName());
    if (stored.status == platform::SecretStatus::Found)
        return stored.password;
    return d->value(keyLegacyPassword);
}

void ProxyService::setProxyPassword(const QString& password)
{
    const QString application = FileUtils::bundleName();
    const bool stored = password.isEmpty()
        ? platform::clearProxyPassword(application)
        : platform::storeProxyPassword(
            application, tr("Proxy password of %1").arg(application), password);
    if (stored) {
        d->sessionPassword.reset();
    } else {
        d->sessionPassword = password;
        // An empty password that could not be removed is still no password of this session;
        // clearProxyPassword() has said why it could not remove the old one.
        if (!password.isEmpty())
            qWarning("wyl::ProxyService: no Secret Service stored the proxy password; it is "
                     "kept for this session only");
    }
    if (d->settings)
        d->settings->remove(keyLegacyPassword);
    d->manualProxy.setPassword(password);
    // An answer to an earlier look-up must not bring back the password this one replaced.
    d->passwordSettled = true;
    d->passwordLookup.reset();
}

bool ProxyService::authenticationRequired() const
{
    return d->settings ? d->settings->value(keyAuthRequired, false).toBool() : false;
}

void ProxyService::setAuthenticationRequired(bool required)
{
    d->setValue(keyAuthRequired, required);
}

QNetworkProxy ProxyService::manualProxy() const
{
    d->settlePassword();
    return d->manualProxy;
}

QNetworkProxy ProxyService::networkProxy(const QUrl& url) const
{
    QNetworkProxy result;
    if (!url.isValid())
        return result;
    const QList<QNetworkProxy> proxies = platform::proxyResolver()->proxiesFor(url);
    for (const QNetworkProxy& entry : proxies) {
        if (entry.type() != QNetworkProxy::HttpProxy)
            continue;
        result.setType(QNetworkProxy::HttpProxy);
        result.setHostName(entry.hostName());
        result.setPort(entry.port());
        result.setUser(entry.user());
        result.setPassword(entry.password());
        break;
    }
    return result;
}

void ProxyService::setProxy(QNetworkAccessManager* manager, const QUrl& url)
{
    if (!manager)
        return;
    QNetworkProxy proxy;
    switch (proxyConfig()) {
    case SystemProxy:
        proxy = networkProxy(url);
        d->rememberSystemProxy(proxy);
        break;
    case ManualProxy:
        proxy = manualProxy();
        break;
    default:
        break;
    }
    manager->setProxy(proxy);
}

bool ProxyService::authenticate(QNetworkAccessManager* manager, const QNetworkProxy& proxy,
    QAuthenticator* authenticator, QWidget* parent)
{
    QNetworkProxy used = manager ? manager->proxy() : QNetworkProxy(QNetworkProxy::NoProxy);
    if (used.type() == QNetworkProxy::DefaultProxy)
        used = QNetworkProxy::applicationProxy();
    return d->answerLogin(used, proxy, authenticator, parent, this);
}

bool ProxyService::authenticate(
    const QNetworkProxy& proxy, QAuthenticator* authenticator, QWidget* parent)
{
    QNetworkProxy used(QNetworkProxy::NoProxy);
    switch (proxyConfig()) {
    case SystemProxy:
        for (const QNetworkProxy& named : std::as_const(d->systemProxies)) {
            if (sameHttpProxy(named, proxy))
                used = named;
        }
        break;
    case ManualProxy:
        used = d->manualProxy;
        break;
    default:
        used = QNetworkProxy::applicationProxy();
        break;
    }
    return d->answerLogin(used, proxy, authenticator, parent, this);
}

bool ProxyService::Private::answerLogin(const QNetworkProxy& used, const QNetworkProxy& asking,
    QAuthenticator* authenticator, QWidget* parent, ProxyService* q)
{
    if (!authenticator)
        return false;
    if (!sameHttpProxy(used, asking)) {
        // The proxy password would go to whoever answered 407: a web server, not a proxy.
        qWarning("wyl::ProxyService: a proxy login was asked for by a server that is not the "
                 "request's proxy; it is not answered");
        return false;
    }
    if (mode() == SystemProxy) {
        const std::optional<platform::NetworkLogin> login = storedLogin(asking);
        // Qt asks again when the stored login was refused; the user is asked then.
        if (login
            && !(authenticator->user() == login->user
                && authenticator->password() == login->password)) {
            authenticator->setUser(login->user);
            authenticator->setPassword(login->password);
            return true;
        }
    }

    AuthenticationDialog dialog(parent);
    dialog.setProxyServer(asking.hostName(), asking.port(), authenticator->realm());
    dialog.setUsername(q->proxyUsername());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString username = dialog.username();
    const QString password = dialog.password();
    if (dialog.rememberPassword()) {
        q->setProxyUsername(username);
        q->setProxyPassword(password);
    }
    authenticator->setUser(username);
    authenticator->setPassword(password);
    return true;
}

bool ProxyService::findAuthenticationForProxy(
    const QString& host, int port, QAuthenticator* authenticator)
{
    if (!authenticator)
        return false;
    const std::optional<platform::NetworkLogin> login
        = platform::findNetworkPassword(host, port & 0xffff);
    if (!login)
        return false;
    authenticator->setUser(login->user);
    authenticator->setPassword(login->password);
    return true;
}

void ProxyService::notiyProxyDidChange()
{
    Q_EMIT notifyProxySettingsDidChanged();
}

} // namespace wyl
