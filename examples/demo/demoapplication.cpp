// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoapplication.h"

#include <wyl/menubar.h>

#include <QWidget>

DemoApplication::DemoApplication(int& argc, char** argv)
    : wyl::Application(argc, argv)
{
    setApplicationName(QStringLiteral("Photo Tool"));
    setOrganizationName(QStringLiteral("Example"));
    setOrganizationDomain(QStringLiteral("example.org"));
    setApplicationVersion(QStringLiteral("1.0.0"));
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

void DemoApplication::minimizeActiveWindow()
{
    if (QWidget* window = activeWindow())
        window->showMinimized();
}

void DemoApplication::zoomActiveWindow()
{
    QWidget* window = activeWindow();
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void DemoApplication::bringAllToFront()
{
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && !window->isMinimized())
            window->raise();
    }
    if (QWidget* window = activeWindow())
        window->activateWindow();
}

void DemoApplication::aboutToShowWindowMenu()
{
    wyl::MenuBar* bar = wyl::MenuBar::sharedMenuBar();
    if (!bar)
        return;
    const bool hasWindow = activeWindow() != nullptr;
    for (int id : { wyl::MenuBar::Minimize, wyl::MenuBar::Zoom }) {
        if (QAction* action = bar->action(id))
            action->setEnabled(hasWindow);
    }
}
