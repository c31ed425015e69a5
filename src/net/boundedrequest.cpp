// SPDX-License-Identifier: LGPL-2.1-or-later
#include "boundedrequest_p.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace wyl {

namespace {
// Qt buffers no more than this much of the body for us; we take it from there.
constexpr qint64 ReadChunkSize = 64 * 1024;
} // namespace

BoundedRequest::BoundedRequest(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(Outcome::TimedOut); });
}

BoundedRequest::~BoundedRequest()
{
    if (m_outcome == Outcome::Running)
        m_outcome = Outcome::Ended;
    if (m_reply) {
        m_reply->disconnect(this);
        stopTransfer(true);
        delete m_reply;
    }
}

int BoundedRequest::transferTimeout() const
{
    return m_transferTimeout;
}

void BoundedRequest::setTransferTimeout(int msecs)
{
    m_transferTimeout = msecs > 0 ? msecs : DefaultTransferTimeout;
}

qint64 BoundedRequest::maximumBodySize() const
{
    return m_maximumBodySize;
}

void BoundedRequest::setMaximumBodySize(qint64 bytes)
{
    m_maximumBodySize = bytes;
}

bool BoundedRequest::isBodyKept() const
{
    return m_keepBody;
}

void BoundedRequest::setBodyKept(bool keep)
{
    m_keepBody = keep;
}

void BoundedRequest::start(QNetworkReply* reply)
{
    if (m_started || !reply)
        return;
    m_started = true;
    m_reply = reply;
    reply->setParent(this);
    reply->setReadBufferSize(ReadChunkSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedRequest::handleMetaData);
    connect(reply, &QIODevice::readyRead, this, &BoundedRequest::handleReadyRead);
    connect(reply, &QNetworkReply::errorOccurred, this, &BoundedRequest::handleError);
    // Certificate errors are left unanswered, so Qt fails the request with its own error text.
    connect(reply, &QNetworkReply::downloadProgress, this, &BoundedRequest::handleDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &BoundedRequest::handleFinished);
    m_timer->start(m_transferTimeout);
}

bool BoundedRequest::isStarted() const
{
    return m_started;
}

bool BoundedRequest::isDone() const
{
    return m_outcome != Outcome::Running;
}

void BoundedRequest::abort()
{
    finish(Outcome::Ended);
}

void BoundedRequest::giveUp()
{
    finish(Outcome::Ended, false);
}

void BoundedRequest::holdTimeout()
{
    m_timer->stop();
}

void BoundedRequest::resumeTimeout()
{
    if (m_started && !isDone())
        m_timer->start(m_transferTimeout);
}

BoundedRequest::Outcome BoundedRequest::outcome() const
{
    return m_outcome;
}

int BoundedRequest::statusCode() const
{
    if (isDone())
        return m_status;
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray BoundedRequest::body() const
{
    return m_body;
}

QString BoundedRequest::errorString() const
{
    return m_errorString;
}

// Stops the transfer; what the reply reports while it aborts finds the outcome set and is
// ignored. A reply that is failing already ends by itself (Qt reports a reply's error once).
void BoundedRequest::stopTransfer(bool abortTransfer)
{
    m_timer->stop();
    if (m_reply && m_reply->isRunning() && abortTransfer)
        m_reply->abort();
}

void BoundedRequest::finish(Outcome outcome, bool abortTransfer)
{
    if (isDone())
        return;
    m_status = statusCode();
    m_outcome = outcome;
    if (outcome != Outcome::Succeeded)
        m_body.clear();
    stopTransfer(abortTransfer);
    if (outcome != Outcome::Ended)
        Q_EMIT finished();
}

bool BoundedRequest::isHttp() const
{
    const QString scheme = m_reply ? m_reply->url().scheme() : QString();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool BoundedRequest::isAnswerSuccessful() const
{
    return isHttp() ? statusCode() == 200 : m_reply && m_reply->error() == QNetworkReply::NoError;
}

// Qt answers some resets with NoError and a body that stops short; the length the server
// announced tells. When Qt decompresses a body it drops the header, and nothing is compared.
bool BoundedRequest::isBodyComplete() const
{
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return !isHttp() || !announced.isValid() || m_received >= announced.toLongLong();
}

void BoundedRequest::finishAfterError(Outcome outcome)
{
    // Aborting is not allowed inside the reply's error signal, and a reply may report an
    // error and then wait for a body that never comes (one that does not decompress), so the
    // abort follows once the signal has returned.
    finish(outcome, false);
    if (m_reply && m_reply->isRunning()) {
        QNetworkReply* reply = m_reply;
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (reply->isRunning())
                    reply->abort();
            },
            Qt::QueuedConnection);
    }
}

void BoundedRequest::handleMetaData()
{
    if (isDone() || !m_keepBody || !isAnswerSuccessful())
        return;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > m_maximumBodySize)
        finish(Outcome::TooLarge);
}

void BoundedRequest::handleReadyRead()
{
    if (isDone() || !m_reply)
        return;
    // Only the answer to a successful request is kept; any other body is read and dropped so
    // that the transfer can end.
    const bool successful = isAnswerSuccessful();
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(ReadChunkSize);
        if (chunk.isEmpty())
            break;
        if (!successful)
            continue;
        m_received += chunk.size();
        if (!m_keepBody)
            continue;
        if (m_body.size() + chunk.size() > m_maximumBodySize) {
            finish(Outcome::TooLarge);
            return;
        }
        m_body.append(chunk);
    }
}

void BoundedRequest::handleError()
{
    if (isDone() || !m_reply)
        return;
    // An answer with an error status (404, 500, ...) is told by its status code; everything
    // else (refused, host not found, TLS, a body that breaks off or does not decompress, even
    // under status 200) by Qt's text.
    const int status = statusCode();
    if (isHttp() && status != 0 && status != 200) {
        finishAfterError(Outcome::HttpStatus);
        return;
    }
    m_errorString = m_reply->errorString();
    finishAfterError(Outcome::NetworkError);
}

void BoundedRequest::handleFinished()
{
    if (isDone() || !m_reply)
        return;
    const int status = statusCode();
    const bool failed = m_reply->error() != QNetworkReply::NoError;
    if (failed) {
        if (isHttp() && status != 0 && status != 200) {
            finish(Outcome::HttpStatus);
            return;
        }
        m_errorString = m_reply->errorString();
        finish(Outcome::NetworkError);
        return;
    }
    if (isHttp() && status != 200) {
        finish(Outcome::HttpStatus);
        return;
    }
    handleReadyRead();
    if (isDone())
        return;
    if (!isBodyComplete()) {
        m_errorString = tr("The connection closed before the whole answer arrived.");
        finish(Outcome::NetworkError);
        return;
    }
    finish(Outcome::Succeeded);
}

void BoundedRequest::handleDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // Without a Content-Length Qt still reports the total at the end; a length it learnt only
    // then is no progress.
    if (isDone() || !m_reply || m_reply->error() != QNetworkReply::NoError || bytesTotal <= 0
        || !m_reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        return;
    const qint64 percent = qBound(qint64(0), bytesReceived * 100 / bytesTotal, qint64(100));
    Q_EMIT progress(int(percent));
}

} // namespace wyl
