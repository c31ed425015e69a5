// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/settings.h>

#include <QSettings>

#include <memory>

/// The demo's application object: owns the program's settings and hands them to the library.
class DemoApplication : public wyl::Application
{
    Q_OBJECT
public:
    DemoApplication(int& argc, char** argv);
    ~DemoApplication() override;

    QSettings* applicationSettings() override;

private:
    std::unique_ptr<QSettings> m_settings;
};
