// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QApplication>
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

class QMainWindow;
class QSettings;

namespace wyl {

/// The application object of a program that lets the library create its Settings on first use.
/// Derive the program's application class from it and return the program's settings object.
///
/// It also carries the Window menu's commands: MenuBar connects Minimize, Zoom and Bring All to
/// Front, and the opening of a menu made by MenuBar::createWindowMenu(), to the slots below. Each
/// works as it is; override one to change what it does.
///
/// Use it when the program keeps one QSettings object for its whole run, the usual case. A
/// program whose application object cannot derive from this class registers its Settings
/// itself instead, with Settings::registerInstance().
///
/// @snippet foundation/settings.cpp application
///
/// There is one application object, made first in main() and used from the main thread only.
/// The settings object that applicationSettings() returns stays the application's: the Settings
/// that Settings::instance() builds on it does not own it, so it must live as long as the
/// library is used (a member of the application object, as above, does).
///
/// @see Settings, MenuBar::createWindowMenu()
class WYL_EXPORT Application : public QApplication
{
    Q_OBJECT
public:
    /// Builds the QApplication on the command line @p argc and @p argv.
    Application(int& argc, char** argv);
    ~Application() override;

    /// The settings object of the application; it must outlive every use of Settings.
    virtual QSettings* applicationSettings() = 0;

public Q_SLOTS:
    /// Minimizes the active window; does nothing without one.
    virtual void minimizeActiveWindow();
    /// Maximizes the active window, or gives a maximized one its normal size again.
    virtual void zoomActiveWindow();
    /// Raises every visible window that is not minimized, the active one on top.
    virtual void bringAllToFront();
    /// Run as a Window menu opens (the menu is the sender; without one, the Window menu of
    /// MenuBar::sharedMenuBar()). Lists the open main windows at the end of the menu, each
    /// under its title, the active one checked; choosing one brings it back if minimized,
    /// raises and activates it. Enables Minimize and Zoom while there is an active window that
    /// is not minimized, and Bring All to Front while any main window is open.
    virtual void aboutToShowWindowMenu();
};

/// The library's keys in the application's one QSettings object: version, interface language,
/// recent files, newsletter state, remembered folders and the main window's geometry.
///
/// Every part of the library that keeps something between runs keeps it here, through
/// instance(); an application uses the same object for its own values (value(), setValue())
/// and for the keys the library defines, so that the library and the application agree on
/// them. The object is there once the application object derives from wyl::Application, or
/// once the application registered one:
///
/// @snippet foundation/settings.cpp register
///
/// Reading and storing a key:
///
/// @snippet foundation/settings.cpp keys
///
/// The main window's geometry and the state of its tool bars, checked when read back:
///
/// @snippet foundation/settings.cpp window state
///
/// Use it from the main thread only: instance() and the keys are not guarded against other
/// threads. A Settings object never owns its QSettings. The registered object belongs to the
/// library: registerInstance() deletes the one it replaces, and registerInstance(nullptr)
/// deletes the last one.
///
/// @see Application, FileUtils::getOpenFileName(), RecentFileHandler
class WYL_EXPORT Settings
{
public:
    /// Works on @p settings without owning it; neither deletes nor syncs it.
    explicit Settings(QSettings* settings);
    /// Leaves the settings object alone; a registered object unregisters itself.
    virtual ~Settings();

    /// The registered object; on first use builds one on wyl::Application::applicationSettings().
    static Settings* instance()
    {
        if (!_sInstance)
            registerInstance(new Settings(applicationObjectSettings()));
        return _sInstance;
    }
    /// Installs @p settings (which may be null) and deletes the previous object unless it is the
    /// same.
    static void registerInstance(Settings* settings);

    /// The application's settings object this one works on.
    QSettings* settings() const;
    /// The value stored under @p key, or @p defaultValue.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    /// Stores @p value under @p key.
    void setValue(const QString& key, const QVariant& value);
    /// Writes changed values to the settings file now; false, with a warning on Qt's debug
    /// output that names the file and the reason, when they did not reach the disk.
    bool sync();

    /// The version that last wrote the settings; the running version while none is stored.
    QString applicationVersion() const;
    /// Stores @p version as the version that last wrote the settings.
    void setApplicationVersion(const QString& version);

    /// The chosen interface language code, empty while none is stored.
    QString language() const;
    /// Stores the interface language code @p language.
    void setLanguage(const QString& language);

    /// The recently used files, most recent first; empty while none is stored.
    QStringList recentFiles() const;
    /// Stores the recently used files, most recent first.
    void setRecentFiles(const QStringList& files);

    /// Whether the user subscribed to the newsletter; false while nothing is stored.
    bool hasSubscribed() const;
    /// Stores whether the user subscribed to the newsletter.
    void setHasSubscribed(bool subscribed);

    /// The folder last used in a file dialog; the documents folder if none is stored or it is gone.
    QString lastFileDirectory() const;
    /// Stores @p path as the folder last used in a file dialog.
    void setLastFileDirectory(const QString& path);

    /// The folder last used for @p location (codes 0 to 10 have a key each, others read the
    /// general key); the location's standard folder if none is stored or it is gone.
    QString lastFileDirectory(QStandardPaths::StandardLocation location) const;
    /// Stores @p path for @p location; stores nothing for codes without a key of their own.
    void setLastFileDirectory(QStandardPaths::StandardLocation location, const QString& path);

    ///@{
    /// The main window's stored position, size and maximized state; the given defaults (or
    /// false) while none is stored.
    QPoint mainWindowPosition(const QPoint& defaultPosition = QPoint()) const;
    void setMainWindowPosition(const QPoint& position);
    QSize mainWindowSize(const QSize& defaultSize = QSize()) const;
    void setMainWindowSize(const QSize& size);
    bool isMainWindowMaximized() const;
    void setIsMainWindowMaximized(bool maximized);
    ///@}

    ///@{
    /// Opaque bytes of QWidget::saveGeometry() and QMainWindow::saveState().
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray& geometry);
    QByteArray mainWindowState() const;
    /// Also stores a check of @p state, by which restoreWindowState() knows it unchanged.
    void setMainWindowState(const QByteArray& state);
    ///@}

    /// Stores @p window's geometry and the state of its tool bars and dock widgets under the
    /// keys of mainWindowGeometry() and mainWindowState(), and writes them to disk at once.
    /// False, with a warning on Qt's debug output, for a null window or when they did not reach
    /// the disk (see sync()).
    bool saveWindowState(const QMainWindow* window);
    /// Gives @p window the geometry and tool bar and dock widget state stored by
    /// saveWindowState(), a window placed off every screen is moved onto one; call it before
    /// the window is shown, once its tool bars and dock widgets exist. False, with the window
    /// left as it is, while nothing is stored; false with a warning for a null window or
    /// stored bytes that are no geometry or state (what could be read is applied). A state is
    /// only restored as setMainWindowState() or saveWindowState() stored it: one changed in the
    /// file since, which could crash Qt's reader, is left alone with a warning.
    bool restoreWindowState(QMainWindow* window) const;

    /// The version whose licence agreement the user agreed to last; empty while none is stored.
    QString acceptedLicenseVersion() const;
    /// Stores @p version as the one whose licence agreement the user agreed to.
    void setAcceptedLicenseVersion(const QString& version);

private:
    static QSettings* applicationObjectSettings();

    static Settings* _sInstance;
    QSettings* const m_settings;
};

} // namespace wyl
