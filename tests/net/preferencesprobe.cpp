// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Prints what a fresh run of an application reads back from its settings and the Secret
// Service: the proxy choice of the network page and whether the user has subscribed to the
// newsletter, one "key=value" line each.
//
//   preferencesprobe SETTINGS-FILE ORGANIZATION-DOMAIN APPLICATION-NAME

#include <wyl/proxyservice.h>
#include <wyl/settings.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: preferencesprobe SETTINGS DOMAIN NAME\n";
        return 2;
    }
    QCoreApplication::setOrganizationDomain(QString::fromLocal8Bit(argv[2]));
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[3]));
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    wyl::Settings store(&settings);
    wyl::ProxyService proxy;
    proxy.init(&settings);

    QTextStream out(stdout);
    out << "mode=" << proxy.proxyConfig() << '\n'
        << "server=" << proxy.proxyWebServer() << '\n'
        << "port=" << proxy.proxyWebServerPort() << '\n'
        << "authRequired=" << (proxy.authenticationRequired() ? "true" : "false") << '\n'
        << "username=" << proxy.proxyUsername() << '\n'
        << "password=" << proxy.proxyPassword() << '\n'
        << "subscribed=" << (store.hasSubscribed() ? "true" : "false") << '\n';
    return 0;
}
