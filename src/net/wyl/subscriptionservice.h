// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QUrl;

namespace wyl {

/// Subscribes the user to the maker's newsletter with one HTTP POST form request.
///
/// The form carries, in this order, the user's name and e-mail address, the application's name
/// and version and the operating system's name and version, each percent-encoded in UTF-8 as
/// application/x-www-form-urlencoded. The proxy comes from ProxyService for every request; a
/// proxy login is answered by ProxyService::authenticate(), over the service's parent when that
/// is a widget. Every request ends in exactly one of notifyRequestDone() (the server answered
/// 200, with a body of any size, which is read whole and not kept) or notifyErrorOccured(); a
/// server that does not answer within transferTimeout(), any other status, a redirect (never
/// followed), any error Qt reports and a body shorter than announced are failures.
///
/// SubscriptionDialog sends through one of its own; use the service directly for a form of
/// the application's own:
/// @snippet net/subscription.cpp service
///
/// The service belongs to its parent. Use it from the GUI thread only: a proxy login shows a
/// dialog, and the outcome is signalled on that thread.
///
/// @see SubscriptionDialog, ProxyService
class WYL_EXPORT SubscriptionService : public QObject
{
    Q_OBJECT
public:
    /// The default time a whole request may take, in milliseconds (30 s).
    static constexpr int DefaultTransferTimeout = 30000;

    /// A service that sends to defaultUrl(); sends nothing yet.
    explicit SubscriptionService(QObject* parent = nullptr);
    /// Stops a request still running without reporting anything.
    ~SubscriptionService() override;

    /// The address new services send to: the maker's subscription service chosen when the
    /// library was built (WYL_DEFAULT_SUBSCRIPTION_URL), unless setDefaultUrl() changed it.
    static QUrl defaultUrl();
    /// Makes @p url the address of the services created from now on; an invalid or empty URL
    /// restores the built-in address.
    static void setDefaultUrl(const QUrl& url);

    /// The address this service sends to.
    QUrl url() const;
    /// Sends the next request to @p url.
    void setUrl(const QUrl& url);

    /// How long a request may take from sending to the last byte, in milliseconds; the time
    /// the user spends answering a proxy login does not count.
    int transferTimeout() const;
    /// Sets the time limit for the next request; values below 1 restore the default.
    void setTransferTimeout(int msecs);

    /// True from subscribe() until its outcome has been reported.
    bool isActive() const;

    /// Sends @p email and @p name (which may be empty) as they are. Does nothing while a
    /// request is active.
    void subscribe(const QString& email, const QString& name);

Q_SIGNALS:
    /// The server accepted the subscription.
    void notifyRequestDone();
    /// The subscription failed; @p reason is a sentence for the user.
    void notifyErrorOccured(const QString& reason);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
