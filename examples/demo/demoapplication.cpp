// SPDX-License-Identifier: LGPL-2.1-or-later
#include "demoapplication.h"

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
