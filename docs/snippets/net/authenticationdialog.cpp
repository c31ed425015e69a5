// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/authenticationdialog.h>

#include <QAuthenticator>
#include <QNetworkProxy>

bool askForProxyLogin(const QNetworkProxy& proxy, QAuthenticator* authenticator, QWidget* parent)
{
    //! [ask]
    // What ProxyService::authenticate() does when nothing stored answers the login.
    wyl::AuthenticationDialog dialog(parent);
    dialog.setProxyServer(proxy.hostName(), proxy.port(), authenticator->realm());
    dialog.setUsername(proxy.user());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    authenticator->setUser(dialog.username());
    authenticator->setPassword(dialog.password());
    // Storing them is the caller's choice; the dialog keeps nothing.
    return true;
    //! [ask]
}
