// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/settings.h>

#include <QSettings>

#include <memory>

/// The demo's application object: owns the program's settings and hands them to the library,
/// receives the menu bar's commands and provides the window-menu slots.
class DemoApplication : public wyl::Application
{
    Q_OBJECT
public:
    DemoApplication(int& argc, char** argv);
    ~DemoApplication() override;

    QSettings* applicationSettings() override;

Q_SIGNALS:
    /// A menu command that the menu bar left to the application, by its id.
    void menuCommand(int id);

public Q_SLOTS:
    void minimizeActiveWindow();
    void zoomActiveWindow();
    void bringAllToFront();
    void aboutToShowWindowMenu();

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<QSettings> m_settings;
};
