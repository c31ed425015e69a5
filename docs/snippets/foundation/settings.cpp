// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/settings.h>

#include <QMainWindow>
#include <QSettings>

//! [application]
// The application object hands the library its one settings object; everything else of the
// library finds it through wyl::Settings::instance().
class ViewerApplication : public wyl::Application
{
public:
    ViewerApplication(int& argc, char** argv)
        : wyl::Application(argc, argv)
        , m_settings(QStringLiteral("Example"), QStringLiteral("Viewer"))
    {
    }

    QSettings* applicationSettings() override { return &m_settings; }

private:
    QSettings m_settings;
};
//! [application]

void registerSettingsOfAPlainApplication(QSettings* settings)
{
    //! [register]
    // Without wyl::Application: register the library's view of the settings before the
    // first window is built; the registered object is deleted by the next registration.
    wyl::Settings::registerInstance(new wyl::Settings(settings));
    //! [register]
}

void rememberTheLanguage(const QString& code)
{
    //! [keys]
    wyl::Settings* settings = wyl::Settings::instance();
    if (settings->language() != code) {
        settings->setLanguage(code);
        if (!settings->sync())
            qWarning("the language will be asked again at the next start");
    }
    //! [keys]
}

void restoreAndSaveTheMainWindow(QMainWindow* window)
{
    //! [window state]
    wyl::Settings::instance()->restoreWindowState(window);
    window->show();
    // ... and when the window closes:
    wyl::Settings::instance()->saveWindowState(window);
    //! [window state]
}
