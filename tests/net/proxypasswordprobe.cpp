// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Prints the proxy password that a fresh ProxyService finds for an application, so that a
// test can check what another run of that application would read.
//
//   proxypasswordprobe SETTINGS-FILE ORGANIZATION-DOMAIN APPLICATION-NAME

#include <wyl/proxyservice.h>

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: proxypasswordprobe SETTINGS DOMAIN NAME\n");
        return 2;
    }
    QCoreApplication::setOrganizationDomain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[3]));
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    wyl::ProxyService service;
    service.init(&settings);
    const QByteArray password = service.proxyPassword().toUtf8();
    std::fwrite(password.constData(), 1, size_t(password.size()), stdout);
    return service.manualProxy().password() == service.proxyPassword() ? 0 : 1;
}
