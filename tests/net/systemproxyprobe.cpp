// SPDX-License-Identifier: LGPL-2.1-or-later
//
// An application that sends one request in system proxy mode and then ends, so that a test can
// time its exit while the system's proxy lookup still hangs.
//
//   systemproxyprobe SETTINGS-FILE URL
//
// Prints the milliseconds that choosing the proxy took.

#include <wyl/proxyservice.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: systemproxyprobe SETTINGS URL\n");
        return 2;
    }
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    wyl::ProxyService service;
    service.init(&settings);
    service.setProxyConfig(wyl::ProxyService::SystemProxy);
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    service.setProxy(&manager, QUrl(QString::fromLocal8Bit(argv[2])));
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return manager.proxy().type() == QNetworkProxy::HttpProxy ? 1 : 0;
}
