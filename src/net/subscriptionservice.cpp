// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/subscriptionservice.h>

#include "boundedrequest_p.h"

#include <wyl/proxyservice.h>
#include <wyl/utils.h>

#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace wyl {

namespace {

QUrl builtInUrl()
{
    return QUrl(QStringLiteral(WYL_DEFAULT_SUBSCRIPTION_URL));
}

QUrl& configuredUrl()
{
    static QUrl url;
    return url;
}

// One key and its value as a form field: the value's UTF-8 bytes with everything but the
// unreserved characters percent-encoded, so that "&", "=", "+", "%" and spaces arrive as typed.
QByteArray field(const char* key, const QString& value)
{
    return QByteArray(key) + '=' + value.toUtf8().toPercentEncoding();
}

} // namespace

class WYL_NO_EXPORT SubscriptionService::Private
{
public:
    explicit Private(SubscriptionService* service)
        : q(service)
    {
    }

    void handleFinished();
    void requestProxyAuthentication(const QNetworkProxy& proxy, QAuthenticator* authenticator);

    SubscriptionService* const q;
    QNetworkAccessManager* manager = nullptr;
    BoundedRequest* request = nullptr;
    QUrl url;
    int transferTimeout = DefaultTransferTimeout;
    bool active = false;
};

void SubscriptionService::Private::handleFinished()
{
    if (!active)
        return;
    active = false;
    const bool success = request->outcome() == BoundedRequest::Outcome::Succeeded;
    request->deleteLater();
    request = nullptr;
    if (success) {
        Q_EMIT q->notifyRequestDone();
        return;
    }
    Q_EMIT q->notifyErrorOccured(
        SubscriptionService::tr("Cannot subscribe newsletter! Please verify that you are "
                                "connected to the Internet or try again later."));
}

void SubscriptionService::Private::requestProxyAuthentication(
    const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    if (!active || !request)
        return;
    // The user's time in the login dialog is not the server's; the clock starts again after.
    QPointer<BoundedRequest> running = request;
    running->holdTimeout();
    QPointer<SubscriptionService> alive = q;
    auto* window = qobject_cast<QWidget*>(q->parent());
    // Refused, or asked for by a server that is not the request's proxy, the authenticator
    // stays empty and Qt fails the request, which ends in the failure signal.
    ProxyService::instance()->authenticate(manager, proxy, authenticator, window);
    if (alive && running)
        running->resumeTimeout();
}

SubscriptionService::SubscriptionService(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    d->url = defaultUrl();
    d->manager = new QNetworkAccessManager(this);
    connect(d->manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        [this](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
            d->requestProxyAuthentication(proxy, authenticator);
        });
}

SubscriptionService::~SubscriptionService()
{
    d->active = false;
    delete d->request;
}

QUrl SubscriptionService::defaultUrl()
{
    const QUrl& url = configuredUrl();
    return url.isValid() && !url.isEmpty() ? url : builtInUrl();
}

void SubscriptionService::setDefaultUrl(const QUrl& url)
{
    configuredUrl() = url;
}

QUrl SubscriptionService::url() const
{
    return d->url;
}

void SubscriptionService::setUrl(const QUrl& url)
{
    d->url = url;
}

int SubscriptionService::transferTimeout() const
{
    return d->transferTimeout;
}

void SubscriptionService::setTransferTimeout(int msecs)
{
    d->transferTimeout = msecs > 0 ? msecs : DefaultTransferTimeout;
}

bool SubscriptionService::isActive() const
{
    return d->active;
}

void SubscriptionService::subscribe(const QString& email, const QString& name)
{
    if (d->active)
        return;
    d->active = true;
    ProxyService::instance()->setProxy(d->manager, d->url);

    const QByteArray body = field("name", name) + '&' + field("email", email) + '&'
        + field("app", QCoreApplication::applicationName()) + '&'
        + field("app_version", QCoreApplication::applicationVersion()) + '&'
        + field("os", Utils::os()) + '&' + field("os_version", Utils::osVersionString());

    QNetworkRequest request(d->url);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    delete d->request;
    d->request = new BoundedRequest(this);
    d->request->setTransferTimeout(d->transferTimeout);
    // The status says whether the server took the subscription; what it writes besides is of
    // no use, however long, as long as it arrives whole.
    d->request->setBodyKept(false);
    connect(d->request, &BoundedRequest::finished, this, [this] { d->handleFinished(); });
    d->request->start(d->manager->post(request, body));
}

} // namespace wyl
