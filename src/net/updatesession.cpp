// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/proxyservice.h>
#include <wyl/updatesession.h>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace wyl {

namespace {
// Qt buffers no more than this much of the body for us; we take it from there.
constexpr qint64 ReadChunkSize = 64 * 1024;
} // namespace

class UpdateSession::Private
{
public:
    explicit Private(UpdateSession* session)
        : q(session)
    {
    }

    enum class Stop
    {
        Now,
        ReplyEndsItself
    };
    void finish(bool success, const QString& text, Stop stop = Stop::Now, bool setText = true);
    void handleReadyRead();
    void handleMetaData();
    void handleError(QNetworkReply::NetworkError code);
    void handleFinished();
    void handleDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void handleTimeout();
    void requestProxyAuthentication();
    void stopReply(Stop stop = Stop::Now);
    int statusCode() const;

    UpdateSession* const q;
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer* timer = nullptr;
    QUrl url;
    QString result;
    QByteArray body;
    int transferTimeout = DefaultTransferTimeout;
    bool done = false;
};

int UpdateSession::Private::statusCode() const
{
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

// Stops the transfer; what the reply reports while it aborts finds done set and is ignored.
// A reply that is failing already ends by itself (and Qt reports a reply's error only once).
void UpdateSession::Private::stopReply(Stop stop)
{
    timer->stop();
    if (reply && reply->isRunning() && stop == Stop::Now)
        reply->abort();
}

void UpdateSession::Private::finish(bool success, const QString& text, Stop stop, bool setText)
{
    if (done)
        return;
    done = true;
    if (setText)
        result = text;
    body.clear();
    stopReply(stop);
    Q_EMIT q->notifySessionFinished(success);
}

void UpdateSession::Private::handleMetaData()
{
    if (done || statusCode() != 200)
        return;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > MaximumBodySize)
        finish(false, UpdateSession::tr("The update information is too large."));
}

void UpdateSession::Private::handleReadyRead()
{
    if (done || !reply)
        return;
    // Only the answer to a successful request is kept; any other body is read and dropped so
    // that the transfer can end.
    const bool keep = statusCode() == 200;
    while (reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(ReadChunkSize);
        if (chunk.isEmpty())
            break;
        if (!keep)
            continue;
        if (body.size() + chunk.size() > MaximumBodySize) {
            finish(false, UpdateSession::tr("The update information is too large."));
            return;
        }
        body.append(chunk);
    }
}

void UpdateSession::Private::handleError(QNetworkReply::NetworkError code)
{
    Q_UNUSED(code)
    if (done || !reply)
        return;
    // An HTTP answer with an error status (404, 500, ...) is told by its status code once the
    // reply has finished; everything else (refused, host not found, TLS) ends here.
    if (statusCode() != 0)
        return;
    finish(false, reply->errorString(), Stop::ReplyEndsItself);
}

void UpdateSession::Private::handleFinished()
{
    if (done || !reply)
        return;
    const int status = statusCode();
    if (status == 0) {
        finish(false,
            reply->error() != QNetworkReply::NoError
                ? reply->errorString()
                : UpdateSession::tr("The operation failed (%1).").arg(status));
        return;
    }
    if (status != 200) {
        finish(false, UpdateSession::tr("The operation failed (%1).").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 200 whose body broke off (connection reset, ...): the text is incomplete.
        finish(false, reply->errorString());
        return;
    }
    handleReadyRead();
    if (done)
        return;
    const qsizetype zero = body.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? body : body.left(zero));
    finish(true, text);
}

void UpdateSession::Private::handleDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // Without a Content-Length Qt still reports the total at the end; a length it learnt only
    // then is no progress.
    if (done || !reply || reply->error() != QNetworkReply::NoError || bytesTotal <= 0
        || !reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        return;
    const qint64 percent = qBound(qint64(0), bytesReceived * 100 / bytesTotal, qint64(100));
    Q_EMIT q->notifySessionProgress(int(percent));
}

void UpdateSession::Private::handleTimeout()
{
    finish(false, UpdateSession::tr("The update server did not answer in time."));
}

void UpdateSession::Private::requestProxyAuthentication()
{
    // The authenticator stays empty: an update check in the background must never ask. Qt
    // then fails the request on its own.
    if (reply)
        finish(false, QString(), Stop::ReplyEndsItself, false);
}

UpdateSession::UpdateSession(const QString& padFile, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    QString address = HelpManager::instance()->tarven_PADFileBaseURL();
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += padFile;
    d->url = QUrl(address);
    d->manager = new QNetworkAccessManager(this);
    d->timer = new QTimer(this);
    d->timer->setSingleShot(true);
    connect(d->timer, &QTimer::timeout, this, [this] { d->handleTimeout(); });
    connect(d->manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        [this](const QNetworkProxy&, QAuthenticator*) { d->requestProxyAuthentication(); });
}

UpdateSession::~UpdateSession()
{
    d->done = true;
    if (d->reply) {
        d->reply->disconnect(this);
        d->stopReply();
        delete d->reply;
    }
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
    d->transferTimeout = msecs > 0 ? msecs : DefaultTransferTimeout;
}

void UpdateSession::checkForUpdate()
{
    if (d->reply)
        return;
    d->done = false;
    d->result.clear();
    d->body.clear();
    ProxyService::instance()->setProxy(d->manager, d->url);

    QNetworkRequest request(d->url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = d->manager->get(request);
    d->reply = reply;
    reply->setParent(this);
    reply->setReadBufferSize(ReadChunkSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { d->handleMetaData(); });
    connect(reply, &QIODevice::readyRead, this, [this] { d->handleReadyRead(); });
    connect(reply, &QNetworkReply::errorOccurred, this,
        [this](QNetworkReply::NetworkError code) { d->handleError(code); });
    // Certificate errors are left unanswered, so Qt fails the request with its own error text.
    connect(reply, &QNetworkReply::downloadProgress, this,
        [this](qint64 received, qint64 total) { d->handleDownloadProgress(received, total); });
    connect(reply, &QNetworkReply::finished, this, [this] { d->handleFinished(); });
    d->timer->start(d->transferTimeout);
}

void UpdateSession::cancelSession()
{
    if (d->done)
        return;
    d->done = true;
    if (!d->reply)
        return;
    d->body.clear();
    d->stopReply();
    Q_EMIT notifySessionCanceled();
}

QString UpdateSession::result() const
{
    return d->result;
}

} // namespace wyl
