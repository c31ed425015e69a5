// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/proxyservice.h>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUrl>
#include <QWidget>

void startProxyService(QSettings* settings)
{
    //! [init]
    // Once at start-up, before the first request; the settings must outlive the service.
    wyl::ProxyService::instance()->init(settings);
    //! [init]
}

QNetworkReply* fetchNews(QNetworkAccessManager* manager, QWidget* window)
{
    //! [request]
    const QUrl url(QStringLiteral("https://example.com/news.txt"));
    wyl::ProxyService* proxies = wyl::ProxyService::instance();
    // Before every request, so that a mode the user changed meanwhile applies.
    proxies->setProxy(manager, url);
    // Connected once per manager: the user's name and password, or the stored ones.
    QObject::connect(
        manager, &QNetworkAccessManager::proxyAuthenticationRequired, window,
        [manager, window](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
            wyl::ProxyService::instance()->authenticate(manager, proxy, authenticator, window);
        },
        Qt::UniqueConnection);
    return manager->get(QNetworkRequest(url));
    //! [request]
}

void storeManualProxy()
{
    //! [manual proxy]
    // What the network preferences page stores; the password goes to the Secret Service.
    wyl::ProxyService* proxies = wyl::ProxyService::instance();
    proxies->setProxyConfig(wyl::ProxyService::ManualProxy);
    proxies->setProxyWebServer(QStringLiteral("proxy.example.com"));
    proxies->setProxyWebServerPort(QStringLiteral("3128"));
    proxies->setAuthenticationRequired(true);
    proxies->setProxyUsername(QStringLiteral("editor"));
    proxies->setProxyPassword(QStringLiteral("secret"));
    proxies->notiyProxyDidChange();
    //! [manual proxy]
}
