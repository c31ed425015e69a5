// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "platform/systemproxy.h"

namespace wyl {
class ProxyService;
}

/// True when the tests run in continuous integration, where a missing service is a failure.
bool runningInCi();

/// Skips the test because @p reason names a missing program, or fails it in CI.
#define WYL_REQUIRE(condition, reason)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (runningInCi())                                                                     \
                QFAIL(qPrintable(reason));                                                         \
            QSKIP(qPrintable(reason));                                                             \
        }                                                                                          \
    } while (false)

/// A system proxy list chosen by the test.
class FakeProxyResolver : public wyl::platform::ProxyResolver
{
public:
    QList<QNetworkProxy> proxies;
    QList<QUrl> asked;
    QList<QNetworkProxy> proxiesFor(const QUrl& url) override
    {
        asked.append(url);
        return proxies;
    }
};

/// Installs a resolver for the life of the object.
class ResolverScope
{
public:
    explicit ResolverScope(wyl::platform::ProxyResolver* resolver)
    {
        wyl::platform::setProxyResolver(resolver);
    }
    ~ResolverScope() { wyl::platform::setProxyResolver(nullptr); }
};

/// Makes @p proxy the proxy of the service's requests in @p mode, for the life of the object:
/// Qt's application proxy in direct mode, the system's answer in system mode (a request is
/// prepared, so that the service has seen it), the manual proxy in manual mode.
class RequestProxyScope
{
public:
    RequestProxyScope(wyl::ProxyService* service, int mode, const QNetworkProxy& proxy);
    ~RequestProxyScope();

private:
    FakeProxyResolver m_resolver;
    QNetworkProxy m_applicationProxy;
};

/// A web server on loopback that answers every request with 407, as if it were a proxy that
/// wants a login, and records whether a request came with proxy credentials.
class ProxyLoginOrigin : public QTcpServer
{
    Q_OBJECT
public:
    explicit ProxyLoginOrigin(QObject* parent = nullptr);
    QUrl url() const;
    int requests = 0;
    QList<QByteArray> proxyAuthorizations;
};

/// A web server on loopback that answers every request with 200 and a fixed body.
class OriginServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit OriginServer(QObject* parent = nullptr);
    QUrl url(const QString& path = QStringLiteral("/")) const;
    static QByteArray body() { return QByteArrayLiteral("through the proxy"); }
    int requests = 0;
};

/// A tinyproxy on a free loopback port with its own configuration in a temporary folder,
/// optionally demanding Basic authentication.
class Tinyproxy
{
public:
    ~Tinyproxy();
    static bool isInstalled();
    /// False, with the reason in error(), when it cannot be started.
    bool start(const QByteArray& user = {}, const QByteArray& password = {});
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

/// Answers the AuthenticationDialogs that appear while it exists, one answer each, and
/// records what they showed.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        QString username; // typed over the field's text unless null
        QString password;
        bool remember = false;
        bool accept = true;
    };
    explicit DialogAnswerer(QList<Answer> answers);

    int dialogsShown = 0;
    QStringList prefilledUsernames;
    // The dialog's first line, which names the proxy.
    QStringList prompts;
    QList<bool> rememberTickedAtStart;

private:
    void poll();
    QList<Answer> m_answers;
    QTimer m_timer;
};

/// The outcome of one GET through the proxy that a ProxyService chose.
struct Fetched
{
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    int status = 0;
    QByteArray body;
    int loginsAsked = 0;
    bool finished = false;
};

/// Sends a GET for @p url with @p service choosing the proxy and answering its logins, and
/// waits (at most 20 seconds) for the reply.
Fetched fetchThrough(wyl::ProxyService* service, const QUrl& url);

/// Runs @p program with @p arguments and @p input on its standard input, at most 15 seconds;
/// the exit code (-1 when it did not finish) and the standard output.
int runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {},
    QByteArray* output = nullptr);
