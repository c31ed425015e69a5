// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencespage.h>
#include <wyl/wyl_export.h>

#include <QWidget>

#include <memory>

namespace wyl {

/// The preferences page on which the user chooses how the library reaches the internet:
/// directly, through the proxy the system's settings name, or through a manual HTTP proxy with
/// an optional user name and password. It keeps nothing itself: init() reads and apply()
/// stores through ProxyService::instance(). In a PreferencesDialog, a change of the user
/// enables Apply, and Restore Defaults offers the direct connection a new service starts with.
///
/// Add it to the application's preferences window once ProxyService::instance() has its
/// settings (ProxyService::init()); without them the mode, the server, the port and the user
/// name are not stored, and Qt's debug output says so:
/// @snippet net/preferencepages.cpp pages
/// The next request of the library takes the new choice by itself. Code that keeps its own
/// connections follows the change through the service's signal:
/// @snippet net/preferencepages.cpp proxy changed
///
/// The PreferencesDialog that the page is added to owns it. Use it from the GUI thread only.
///
/// @see ProxyService, PreferencesDialog, UpdatePreferencePage
class WYL_EXPORT NetworkPreferencePage : public QWidget, public PreferencesPage
{
    Q_OBJECT
public:
    /// Builds the page. The port field takes only a port number (0 to 65535) or nothing; it is
    /// 48 x 22 pixels, or as large as the highest port needs in the current font. The page's
    /// minimum size is 380 x 150 pixels, or what its texts need in the current font and
    /// language when that is more; it follows a language switched while it is shown.
    explicit NetworkPreferencePage(QWidget* parent = nullptr);
    ~NetworkPreferencePage() override;

    /// "Network".
    QString name() const override;
    /// "Network Settings".
    QString tooltip() const override;
    /// The network picture of the library's resources.
    QIcon icon() const override;
    /// Shows the stored proxy mode; the manual proxy's server and port only in the manual mode,
    /// its user name and password only when the proxy also requires a password.
    void init() override;
    /// Stores the mode and, in the manual mode, the server (without surrounding white space),
    /// the port as typed and, when a password is required, the user name and password; every
    /// value the mode does not use is erased. Then announces the change with
    /// ProxyService::notiyProxyDidChange(). Returns true.
    bool apply() override;
    /// Ticks the direct connection, as a new ProxyService has it, and empties the manual
    /// proxy's fields; apply() stores them.
    void restoreDefaults() override;
    /// True: the page has defaults to restore.
    bool hasDefaults() const override;

protected:
    /// On a language change, shows the new translations with the values the page holds.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void on_useAuthenticationCheckBox_clicked(bool checked);
    void onProxyConfigChanged(int id);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
