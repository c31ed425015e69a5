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

} // namespace

class ProxyService::Private
{
public:
    QPointer<QSettings> settings;
    QNetworkProxy manualProxy { QNetworkProxy::HttpProxy };
    // A password that the Secret Service could not take; it lives until the process ends.
    std::optional<QString> sessionPassword;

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
    d->manualProxy.setPassword(proxyPassword());
}

int ProxyService::proxyConfig() const
{
    return d->settings ? d->settings->value(keyConfig, 0).toInt() : 0;
}

void ProxyService::setProxyConfig(int config)
{
    d->setValue(keyConfig, config);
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
        qWarning("wyl::ProxyService: no Secret Service stored the proxy password; it is kept "
                 "for this session only");
    }
    if (d->settings)
        d->settings->remove(keyLegacyPassword);
    d->manualProxy.setPassword(password);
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
        break;
    case ManualProxy:
        proxy = d->manualProxy;
        break;
    default:
        break;
    }
    manager->setProxy(proxy);
}

bool ProxyService::authenticate(
    const QNetworkProxy& proxy, QAuthenticator* authenticator, QWidget* parent)
{
    if (!authenticator)
        return false;
    if (proxyConfig() == SystemProxy
        && findAuthenticationForProxy(proxy.hostName(), proxy.port(), authenticator))
        return true;

    AuthenticationDialog dialog(parent);
    dialog.setUsername(proxyUsername());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString username = dialog.username();
    const QString password = dialog.password();
    if (dialog.rememberPassword()) {
        setProxyUsername(username);
        setProxyPassword(password);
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
