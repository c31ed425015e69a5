// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/padfiledocument.h>
#include <wyl/proxyservice.h>
#include <wyl/updatesession.h>

#include "boundedrequest_p.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

namespace wyl {

// Downloads one PAD file and reports how that ended. The constructor builds the address,
// checkForUpdate() starts a BoundedRequest, and its finished signal leads through handleFinished()
// to takePadFile(), which decides whether the body counts as an answer. The done flag is shared by
// every way to end: whichever of finishing, a proxy login or a cancel comes first sets it, and the
// others then return without a signal. The request pointer is never reset, so a session runs a
// single download.
class WYL_NO_EXPORT UpdateSession::Private
{
public:
    explicit Private(UpdateSession* session)
        : q(session)
    {
    }

    void handleFinished();
    bool takePadFile(const QByteArray& body);
    void requestProxyAuthentication();

    UpdateSession* const q;
    QNetworkAccessManager* manager = nullptr;
    BoundedRequest* request = nullptr;
    QUrl url;
    // After success the PAD file's whole text, not just its version; after a failed download or a
    // rejected body the message. It stays empty after a cancel or a proxy login.
    QString result;
    int transferTimeout = DefaultTransferTimeout;
    bool done = false;
};

void UpdateSession::Private::handleFinished()
{
    if (done)
        return;
    done = true;
    bool success = false;
    switch (request->outcome()) {
    case BoundedRequest::Outcome::Succeeded:
        success = takePadFile(request->body());
        break;
    case BoundedRequest::Outcome::HttpStatus:
        result = UpdateSession::tr("The operation failed (%1).").arg(request->statusCode());
        break;
    case BoundedRequest::Outcome::TimedOut:
        result = UpdateSession::tr("The update server did not answer in time.");
        break;
    case BoundedRequest::Outcome::TooLarge:
        result = UpdateSession::tr("The update information is too large.");
        break;
    case BoundedRequest::Outcome::NetworkError:
    case BoundedRequest::Outcome::Running:
    case BoundedRequest::Outcome::Ended:
        result = request->errorString();
        break;
    }
    // Comes last, when result is already set, so a connected slot can read result().
    Q_EMIT q->notifySessionFinished(success);
}

// A status 200 says nothing about what came: a captive portal's login page, an empty body or
// a file in another encoding would otherwise read as version "0", which is never newer. Only
// a file that names a version of sensible length is an answer.
bool UpdateSession::Private::takePadFile(const QByteArray& body)
{
    // The text ends at the first zero byte: a body of "abc", a zero byte and "def" is read as
    // "abc".
    const qsizetype zero = body.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? body : body.left(zero));
    const QString version
        = PADFileDocument(text).value(QStringLiteral("Program_Version"), QString()).trimmed();
    // The empty default makes a missing element, an empty one and one of white space alike;
    // programVersion() would turn a missing one into "0".
    if (version.isEmpty()) {
        result = UpdateSession::tr("The update information names no version.");
        return false;
    }
    if (version.size() > MaximumVersionLength) {
        result = UpdateSession::tr("The version in the update information is too long.");
        return false;
    }
    result = text;
    return true;
}

void UpdateSession::Private::requestProxyAuthentication()
{
    // The authenticator stays empty: an update check in the background must never ask. Qt
    // then fails the request on its own.
    if (!request || done)
        return;
    // Set before giveUp(), so that a finished signal it may cause is not reported a second time.
    done = true;
    request->giveUp();
    Q_EMIT q->notifySessionFinished(false);
}

UpdateSession::UpdateSession(const QString& padFile, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    QString address = HelpManager::instance()->tarven_PADFileBaseURL();
    // Base addresses with and without a final slash give the same URL: "base" and "base/" both
    // become "base/app.xml" for the file "app.xml".
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += padFile;
    d->url = QUrl(address);
    d->manager = new QNetworkAccessManager(this);
    connect(d->manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        [this](const QNetworkProxy&, QAuthenticator*) { d->requestProxyAuthentication(); });
}

UpdateSession::~UpdateSession()
{
    d->done = true;
    // Deleted here while d and the manager still exist; left to QObject's clean-up of children,
    // the request would outlive d, which its connected lambdas use.
    delete d->request;
}

QUrl UpdateSession::url() const
{
    return d->url;
}

int UpdateSession::transferTimeout() const
{
    return d->transferTimeout;
}

void UpdateSession::setTransferTimeout(int msecs)
{
    // Zero and negative values restore the default. The value is read when checkForUpdate() starts
    // the request, so a later change does not reach it.
    d->transferTimeout = msecs > 0 ? msecs : DefaultTransferTimeout;
}

void UpdateSession::checkForUpdate()
{
    if (d->request)
        return;
    // A cancel before the start has set the flag; without this reset the download's end would go
    // unreported.
    d->done = false;
    d->result.clear();
    ProxyService::instance()->setProxy(d->manager, d->url);

    QNetworkRequest request(d->url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    d->request = new BoundedRequest(this);
    d->request->setTransferTimeout(d->transferTimeout);
    d->request->setMaximumBodySize(MaximumBodySize);
    connect(d->request, &BoundedRequest::finished, this, [this] { d->handleFinished(); });
    connect(d->request, &BoundedRequest::progress, this, [this](int percent) {
        if (!d->done)
            Q_EMIT notifySessionProgress(percent);
    });
    d->request->start(d->manager->get(request));
}

void UpdateSession::cancelSession()
{
    if (d->done)
        return;
    // Set before abort(), so a cancelled download gives notifySessionCanceled() and no
    // notifySessionFinished(). Before the start there is nothing to abort and no signal.
    d->done = true;
    if (!d->request)
        return;
    d->request->abort();
    Q_EMIT notifySessionCanceled();
}

QString UpdateSession::result() const
{
    return d->result;
}

} // namespace wyl
