// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDialog>
#include <QString>

#include <memory>

namespace wyl {

class SubscriptionService;

/// The dialog that offers the maker's newsletter: the user enters an e-mail address and,
/// optionally, a name and clicks "Subscribe" ("Later" closes it). A failure is shown in an
/// error box and the dialog stays open for another try; after a success a message thanks the
/// user, Settings::setHasSubscribed() remembers it and the dialog closes as accepted.
///
/// The dialog is 500 x 330 pixels, or as large as its texts need in the current font and
/// language; it follows the palette, light or dark, and a language switched while it is open.
///
/// Show it when the user asks for the newsletter in the help menu, and, if the application
/// wants to, once as a reminder that stays away after a subscription:
/// @snippet net/subscription.cpp dialog
///
/// Ownership: the dialog owns its SubscriptionService (its child); showDialog() makes its
/// dialog on the stack and deletes it as it closes. Use it from the GUI thread only.
///
/// @see SubscriptionService, HelpManager::requestSubscribeNesletter(), Settings::hasSubscribed()
class WYL_EXPORT SubscriptionDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog with its own SubscriptionService.
    explicit SubscriptionDialog(QWidget* parent = nullptr);
    ~SubscriptionDialog() override;

    /// The service that sends the subscription, for instance to set its address.
    SubscriptionService* service() const;

    /// Shows the dialog modally over @p parent with a title bar that has only a close button,
    /// and returns when it is closed. Unless @p force is true it shows nothing once the user
    /// has subscribed (Settings::hasSubscribed()).
    static void showDialog(bool force, QWidget* parent = nullptr);

protected:
    /// On a language change, shows the new translations and keeps what the user typed.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onServiceDone();
    void onServiceFailed(const QString& msgHint);
    void onEmailDataChanged(const QString& text);
    void on_subscribeButton_clicked();
    void on_cancelButton_clicked();

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
