// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QMenuBar;

namespace wyl {

class CommandStorage;

/// Everything behind the help menu: the web addresses of the maker or distributor, the menu
/// itself, the slots that open those addresses, and the requests for the application's own
/// About, Preferences and Help windows, update check and newsletter subscription.
///
/// The addresses start from built-in defaults; a distributor overrides any of them with an INI
/// file "distributor.info" in the application's resource folder
/// (FileUtils::applicationResourceFolder()). Its keys stand outside any section or under
/// [General], one per address: WebSite, WebURL, StoreURL, SupportURL, TutorialsURL,
/// ProductsFeedURL, ProductURL, FAQsPageURL, FeedbackMailURL, FacebookURL, TwitterURL,
/// PADFileBaseURL and PADFileOSX (the PAD file's name); a comma in a value is kept. For
/// example:
/// @code{.unparsed}
/// WebURL=https://www.example.com/
/// SupportURL=https://www.example.com/support.html
/// PADFileBaseURL=https://www.example.com/pad
/// PADFileOSX=Editor_pad.xml
/// @endcode
///
/// The menu only asks for the application's own windows; the application connects the
/// request signals once at start-up:
/// @snippet menu/helpmanager.cpp requests
/// A setter replaces an address for this run, for example for a test build:
/// @snippet menu/helpmanager.cpp addresses
///
/// Ownership: the registry owns the registered manager and deletes it when another one is
/// registered. A help menu belongs to its menu bar, or to the caller for a null menu bar; the
/// manager neither deletes the menus nor the command storage it registers with.
///
/// Use it from the GUI thread only: it builds menus and opens addresses with
/// QDesktopServices.
///
/// @see MenuBar, CommandStorage, UpdateService, SubscriptionDialog
class WYL_EXPORT HelpManager : public QObject
{
    Q_OBJECT
public:
    /// Registers the help commands with CommandStorage::instance() when the menu is built.
    HelpManager();
    /// Registers the help commands with @p storage (not owned; null means the instance()).
    explicit HelpManager(CommandStorage* storage);
    ~HelpManager() override;

    /// The registered manager; creates and registers one on first use.
    static HelpManager* instance();
    /// Installs @p manager (null lets the next instance() create a default one) and deletes the
    /// previously registered manager unless it is @p manager itself.
    static void registerInstance(HelpManager* manager);

    /// Resets every address to its default, then reads the distributor file over them.
    /// Values set with the setters are lost.
    void init();

    /// The help menu of @p menuBar, built on the first call for that menu bar and added to it;
    /// with "Check for Updates..." when @p withUpdateCheck is set. Each main window's menu bar
    /// gets a menu of its own, all showing the same actions of the command storage, so that
    /// closing one window leaves the others' menus whole. For a null @p menuBar, one menu
    /// without parent, owned by the caller. Later calls for the same menu bar (or for null)
    /// return the same menu whatever they pass, until its owner deletes it; the next call then
    /// builds a new one. The help commands are registered with the storage for the first menu;
    /// later menus register only those the storage lacks.
    QMenu* helpMenu(QMenuBar* menuBar, bool withUpdateCheck);

    // The addresses, each from the built-in default or the distributor file; a setter replaces
    // one until the next init().

    /// The maker's home host as display text, without scheme.
    QString tarven_WebSite() const;
    /// The maker's home page.
    QString tarven_WebURL() const;
    /// The store page of the application.
    QString tarven_StoreURL() const;
    /// The services and support page.
    QString tarven_SupportURL() const;
    /// The tutorials page.
    QString tarven_TutorialsURL() const;
    /// The page of the maker's additional products.
    QString tarven_ProductsFeedURL() const;
    /// The product page of the application.
    QString tarven_ProductURL() const;
    /// The page of frequently asked questions.
    QString tarven_FAQsPageURL() const;
    /// A "mailto:" address with the subject line for feedback about this application.
    QString tarven_FeedbackMailURL() const;
    /// The folder on the web that holds the PAD file.
    QString tarven_PADFileBaseURL() const;
    /// The name of the application's PAD file inside tarven_PADFileBaseURL().
    QString tarven_PADFile() const;
    /// The maker's Facebook page.
    QString tarven_FacebookURL() const;
    /// The maker's Twitter account.
    QString tarven_TwitterURL() const;

    ///@{
    /// Each of these replaces the matching address by @p value until the next init().
    void setTarven_WebSite(const QString& value);
    void setTarven_WebURL(const QString& value);
    void setTarven_StoreURL(const QString& value);
    void setTarven_SupportURL(const QString& value);
    void setTarven_TutorialsURL(const QString& value);
    void setTarven_ProductsFeedURL(const QString& value);
    void setTarven_ProductURL(const QString& value);
    void setTarven_FAQsPageURL(const QString& value);
    void setTarven_FeedbackMailURL(const QString& value);
    void setTarven_PADFileBaseURL(const QString& value);
    void setTarven_PADFile(const QString& value);
    void setTarven_FacebookURL(const QString& value);
    void setTarven_TwitterURL(const QString& value);
    ///@}

    /// The application name.
    QString appName() const;

Q_SIGNALS:
    /// The user asked for the About window.
    void requestAboutDialog();
    /// The user asked for the preferences window.
    void requestPreferencesDialog();
    /// The user asked for the application's help.
    void requestHelpDialog();
    /// The user asked to look for a newer version now.
    void requestCheckForUpdates();
    /// The user asked to subscribe to the newsletter.
    void requestSubscribeNesletter();

public Q_SLOTS:
    ///@{
    /// Each of these emits its request signal; the application shows the window.
    void showAbout();
    void showPreferences();
    void showHelp();
    void checkForUpdates();
    void subscribeNesletter();
    ///@}

    ///@{
    /// Each of these opens its address in the user's browser or mail program.
    void openWebsite();
    void openStoreWebsite();
    void openProductWebsite();
    void openAdditionalProductFeed();
    void openSupportWebsite();
    void openTutorialsWebsite();
    void openFAQWebsite();
    void sendFeedback();
    void openFacebookWebsite();
    void openTwitterWebsite();
    ///@}

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
