// SPDX-License-Identifier: LGPL-2.1-or-later
// What the proxy service takes from outside: the entries of libproxy's answer (from the
// environment, the desktop's settings or a downloaded PAC file) and the host and realm of a
// proxy that asks for a login, shown in the login dialog.
#include "fuzzsupport.h"

#include "platform/systemproxy.h"

#include <wyl/authenticationdialog.h>

#include <QLabel>

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string entry = input.ConsumeRandomLengthString(256);
    if (const std::optional<QNetworkProxy> proxy
        = wyl::platform::proxyFromLibproxy(QByteArray::fromStdString(entry))) {
        const QNetworkProxy::ProxyType type = proxy->type();
        wyl::fuzz::check(type == QNetworkProxy::NoProxy || type == QNetworkProxy::HttpProxy
                || type == QNetworkProxy::Socks5Proxy,
            "only the kinds Qt's HTTP access uses");
        if (type != QNetworkProxy::NoProxy)
            wyl::fuzz::check(!proxy->hostName().isEmpty(), "a proxy names its host");
    }

    const std::string host = input.ConsumeRandomLengthString(512);
    const int port = input.ConsumeIntegral<int>();
    const std::string realm = input.ConsumeRemainingBytesAsString();
    static wyl::AuthenticationDialog* const dialog = new wyl::AuthenticationDialog;
    dialog->setProxyServer(
        wyl::fuzz::anyText(reinterpret_cast<const uint8_t*>(host.data()), host.size()), port,
        wyl::fuzz::anyText(reinterpret_cast<const uint8_t*>(realm.data()), realm.size()));
    const QString shown = dialog->findChild<QLabel*>(QStringLiteral("label"))->text();
    wyl::fuzz::check(shown.size() < 300, "the names are shortened");
    for (const QChar c : shown)
        wyl::fuzz::check(c.category() != QChar::Other_Control, "no control characters");
    return 0;
}
