// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDialog>
#include <QString>

#include <memory>

namespace wyl {

/// The modal dialog in which the user types the user name and password for an HTTP proxy that
/// asked for a login, and chooses whether they are remembered. It stores nothing itself;
/// exec() returns QDialog::Accepted for OK and QDialog::Rejected for Cancel or closing.
/// It follows a language switched while it is open.
///
/// ProxyService::authenticate() shows it whenever a proxy asks for a login that nothing stored
/// answers, so an application that sends its requests through the ProxyService needs no code
/// of its own for it. Use it directly to answer a login the service does not see:
/// @snippet net/authenticationdialog.cpp ask
///
/// Like any dialog it belongs to its parent, or to whoever made it on the stack; it keeps no
/// reference to the proxy or the authenticator. Use it from the GUI thread only.
///
/// @see ProxyService, NetworkPreferencePage
class WYL_EXPORT AuthenticationDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the form with "Remember this password" unticked. Its size is 339 x 219 pixels,
    /// or what its texts need in the current font and language when that is more.
    explicit AuthenticationDialog(QWidget* parent = nullptr);
    ~AuthenticationDialog() override;

    /// Names the proxy that asked, with the realm of its challenge (empty when it gave none),
    /// in the dialog's first line. The texts come from the network: they are shown as plain
    /// text, without control characters, and shortened when they are very long.
    void setProxyServer(const QString& host, int port, const QString& realm);

    /// Puts @p username into the user name field.
    void setUsername(const QString& username);
    /// The user name field's text without surrounding white space.
    QString username() const;
    /// The password field's text exactly as typed.
    QString password() const;
    /// Whether "Remember this password" is ticked.
    bool rememberPassword() const;

protected:
    /// On a language change, shows the new translations with the proxy and the values the
    /// dialog holds.
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
