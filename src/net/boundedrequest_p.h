// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;
class QTimer;

namespace wyl {

/// Follows one request of the library to its end: the whole transfer has a time limit, the
/// answer's body is capped, and finished() is emitted exactly once, unless the owner ended the
/// request first with abort() or giveUp(). Whatever the reply reports afterwards is ignored.
///
/// The first error the reply reports ends the request, whatever status came with it. An HTTP
/// body shorter than its Content-Length is a failure even when Qt reports none. Addresses that
/// are not HTTP (file:, qrc:) have no status: their bytes are the answer unless Qt reports an
/// error.
class BoundedRequest : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Running,
        /// Status 200 (or, for an address that is not HTTP, no error), the body complete and
        /// within the limit.
        Succeeded,
        /// The server answered with another status (statusCode(); 0 when it sent none).
        HttpStatus,
        /// No usable answer: refused, host not found, TLS, reset, a body cut short or that
        /// does not decompress, a login left unanswered.
        NetworkError,
        /// The transfer took longer than transferTimeout().
        TimedOut,
        /// The body of a 200 answer is larger than maximumBodySize().
        TooLarge,
        /// Ended by the owner (abort() or giveUp()); no finished() signal.
        Ended
    };

    static constexpr qint64 DefaultMaximumBodySize = 1024 * 1024;
    static constexpr int DefaultTransferTimeout = 30000;

    explicit BoundedRequest(QObject* parent = nullptr);
    /// Stops a transfer still running without reporting anything.
    ~BoundedRequest() override;

    int transferTimeout() const;
    /// Values below 1 restore the default.
    void setTransferTimeout(int msecs);
    qint64 maximumBodySize() const;
    void setMaximumBodySize(qint64 bytes);
    /// Whether the body of a successful answer is kept for body() (the default). A body that is
    /// not kept is read and dropped, and has no size limit: only its being complete counts.
    bool isBodyKept() const;
    void setBodyKept(bool keep);

    /// Follows @p reply, which becomes a child of this object, and starts the clock. Once only.
    void start(QNetworkReply* reply);
    bool isStarted() const;
    bool isDone() const;

    /// Stops the transfer at once; no finished() follows.
    void abort();
    /// Marks the request ended and lets the reply fail by itself, for use inside a slot where
    /// aborting is not allowed (a login left unanswered); no finished() follows.
    void giveUp();
    /// Holds the clock, for instance while the user answers a login; resumeTimeout() gives the
    /// request its whole time again.
    void holdTimeout();
    void resumeTimeout();

    Outcome outcome() const;
    /// The HTTP status of the answer; 0 before or without one.
    int statusCode() const;
    /// The body of a successful answer, when it is kept.
    QByteArray body() const;
    /// Qt's text for a network error.
    QString errorString() const;

Q_SIGNALS:
    /// The share received so far, 0 to 100; only when the server announced the length.
    void progress(int percent);
    /// The request has its outcome.
    void finished();

private:
    void finish(Outcome outcome, bool abortTransfer = true);
    void handleMetaData();
    void handleReadyRead();
    void handleError();
    void handleFinished();
    void handleDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void stopTransfer(bool abortTransfer);
    void finishAfterError(Outcome outcome);
    bool isHttp() const;
    bool isAnswerSuccessful() const;
    bool isBodyComplete() const;

    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer;
    QByteArray m_body;
    QString m_errorString;
    Outcome m_outcome = Outcome::Running;
    int m_status = 0;
    int m_transferTimeout = DefaultTransferTimeout;
    qint64 m_maximumBodySize = DefaultMaximumBodySize;
    // The bytes of the body read so far, kept or not.
    qint64 m_received = 0;
    bool m_keepBody = true;
    bool m_started = false;
};

} // namespace wyl
