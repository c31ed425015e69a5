// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoapplication.h"

#include <wyl/menubar.h>


// Turns the menu bar's events into the menuCommand() signal and owns the settings that
// applicationSettings() lends out; other events go on to the base class.
DemoApplication::DemoApplication(int& argc, char** argv)
    : wyl::Application(argc, argv)
{
    setApplicationName(QStringLiteral("Photo Tool"));
    setOrganizationName(QStringLiteral("Example"));
    setOrganizationDomain(QStringLiteral("example.org"));
    setApplicationVersion(QStringLiteral("1.0.0"));
    // A default-constructed QSettings takes its location from the names set above, so it has to
    // come after them.
    m_settings = std::make_unique<QSettings>();
}

DemoApplication::~DemoApplication() = default;

QSettings* DemoApplication::applicationSettings()
{
    return m_settings.get();
}

bool DemoApplication::event(QEvent* event)
{
    if (event->type() == wyl::MenuBarEvent::ActionTriggered) {
        Q_EMIT menuCommand(static_cast<wyl::MenuBarEvent*>(event)->actionId());
        return true;
    }
    return wyl::Application::event(event);
}
