// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QUrl;

namespace wyl {

/// Downloads the application's PAD file once and reports exactly one outcome: finished with
/// success (result() holds the file's text), finished with failure (result() holds an error
/// text, or nothing when a proxy demanded a login), or cancelled.
///
/// The address is the help manager's PAD base URL joined with the file name; file: and qrc:
/// addresses are read as well. The proxy comes from ProxyService for every request. The
/// session never asks the user anything: a proxy that wants a login, an untrusted HTTPS
/// certificate, a redirect (never followed), any HTTP status but 200, any error Qt reports, a
/// body over MaximumBodySize or shorter than announced, a transfer that takes longer than
/// transferTimeout(), and a file that names no Program_Version (or one longer than
/// MaximumVersionLength) are failures. After the outcome nothing of the request runs any more.
///
/// UpdateService makes one session per check; use a session directly to fetch the PAD file
/// without any message to the user:
/// @snippet net/updatesession.cpp session
///
/// The session belongs to its parent and is not deleted by its outcome; delete it once it has
/// reported (deleteLater() from a connected slot). Use it from the GUI thread only.
///
/// @see UpdateService, PADFileDocument, ProxyService
class WYL_EXPORT UpdateSession : public QObject
{
    Q_OBJECT
public:
    /// The largest PAD file accepted, in bytes (1 MiB).
    static constexpr qint64 MaximumBodySize = 1024 * 1024;
    /// The default time a whole request may take, in milliseconds (30 s).
    static constexpr int DefaultTransferTimeout = 30000;
    /// The longest Program_Version accepted, in characters, white space around it not counted.
    static constexpr int MaximumVersionLength = 100;

    /// Prepares a request for @p padFile below HelpManager::instance()->tarven_PADFileBaseURL();
    /// sends nothing yet.
    explicit UpdateSession(const QString& padFile, QObject* parent = nullptr);
    /// Stops a request still running without reporting anything.
    ~UpdateSession() override;

    /// The address the session fetches.
    QUrl url() const;

    /// How long the request may take from sending to the last byte, in milliseconds.
    int transferTimeout() const;
    /// Sets the time limit for the next checkForUpdate(); values below 1 restore the default.
    void setTransferTimeout(int msecs);

    /// Sends the request. Does nothing once a request was sent: a session is used once.
    void checkForUpdate();
    /// Stops the running request and emits notifySessionCanceled(); no finished signal follows.
    /// Before checkForUpdate() and after an outcome it emits nothing.
    void cancelSession();

    /// The PAD file's text after success (decoded as UTF-8, up to a first zero byte), an error
    /// text after failure; empty before.
    QString result() const;

Q_SIGNALS:
    /// The share of the file received so far, 0 to 100; only when the server gave the length.
    void notifySessionProgress(int percent);
    /// The request ended; @p success is true when result() holds the PAD file.
    void notifySessionFinished(bool success);
    /// The request was stopped by cancelSession().
    void notifySessionCanceled();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
