// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/settings.h>

#include <QSettings>

#include <memory>

/// The demo's application object: owns the program's settings and hands them to the library,
/// and receives the menu bar's commands; the Window menu's slots are the library's.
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

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<QSettings> m_settings;
};
