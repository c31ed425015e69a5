// SPDX-License-Identifier: LGPL-2.1-or-later
#include "proxytestsupport.h"

#include <wyl/authenticationdialog.h>
#include <wyl/proxyservice.h>

#include <QApplication>
#include <QAuthenticator>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

bool runningInCi()
{
    return qgetenv("CI") == "true";
}

// The application proxy is saved before the switch, whatever the mode, because the destructor puts
// it back in every case.
RequestProxyScope::RequestProxyScope(
    wyl::ProxyService* service, int mode, const QNetworkProxy& proxy)
    : m_applicationProxy(QNetworkProxy::applicationProxy())
{
    service->setProxyConfig(mode);
    switch (mode) {
    case wyl::ProxyService::DirectConnection:
        QNetworkProxy::setApplicationProxy(proxy);
        break;
    case wyl::ProxyService::SystemProxy: {
        m_resolver.proxies = { proxy };
        // The resolver is a member because the installed pointer must stay valid after this
        // constructor returns, until the destructor clears it.
        wyl::platform::setProxyResolver(&m_resolver);
        // A throwaway manager is enough: the request is only prepared with setProxy(), never sent.
        // The resolver must be in place before that call.
        QNetworkAccessManager manager;
        service->setProxy(&manager, QUrl(QStringLiteral("http://updates.example/pad.xml")));
        break;
    }
    default:
        service->setProxyWebServer(proxy.hostName());
        service->setProxyWebServerPort(QString::number(proxy.port()));
        break;
    }
}

// Undoes the process-wide settings only. The mode, host and port given to the service stay as the
// constructor left them.
RequestProxyScope::~RequestProxyScope()
{
    QNetworkProxy::setApplicationProxy(m_applicationProxy);
    wyl::platform::setProxyResolver(nullptr);
}

ProxyLoginOrigin::ProxyLoginOrigin(QObject* parent)
    : QTcpServer(parent)
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Starts with the incomplete head left over from the previous read, if there was
                // one.
                QByteArray buffer = socket->property("partial").toByteArray() + socket->readAll();
                // Keep-alive: several requests may come on one connection.
                for (qsizetype end; (end = buffer.indexOf("\r\n\r\n")) >= 0;) {
                    const QByteArray head = buffer.left(end);
                    buffer.remove(0, end + 4);
                    ++requests;
                    for (const QByteArray& line : head.split('\n')) {
                        // Header names are case-insensitive, so the line is lowered for the
                        // comparison, but it is recorded in its original case because Base64
                        // credentials depend on it.
                        if (line.toLower().startsWith("proxy-authorization:"))
                            proxyAuthorizations.append(line.trimmed());
                    }
                    // The zero Content-Length tells the client that the answer ends here, so it
                    // can send its next request on the same connection.
                    socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: Basic realm=\"origin\"\r\n"
                                  "Content-Length: 0\r\n\r\n");
                }
                // What follows the last complete head waits here for the next read. If 1 and a
                // half requests arrive together, the first is answered and the half is kept.
                socket->setProperty("partial", buffer);
            });
        }
    });
}

QUrl ProxyLoginOrigin::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/subscribe").arg(serverPort()));
}

OriginServer::OriginServer(QObject* parent)
    : QTcpServer(parent)
{
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The "request" property is set once a whole head has been answered; later bytes
                // on that connection are ignored, so it counts as one request.
                if (!socket->property("request").toByteArray().isEmpty())
                    return;
                const QByteArray request
                    = socket->property("partial").toByteArray() + socket->readAll();
                socket->setProperty("partial", request);
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->setProperty("request", request);
                ++requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                    + QByteArray::number(body().size()) + "\r\nConnection: close\r\n\r\n" + body());
                socket->disconnectFromHost();
            });
        }
    });
}

QUrl OriginServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

Tinyproxy::~Tinyproxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks politely first and kills only after 3 seconds. The last wait reaps the process
        // before the QProcess member is destroyed.
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool Tinyproxy::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tinyproxy")).isEmpty()
        || QFile::exists(QStringLiteral("/usr/bin/tinyproxy"))
        || QFile::exists(QStringLiteral("/usr/sbin/tinyproxy"));
}

bool Tinyproxy::start(const QByteArray& user, const QByteArray& password)
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    // The sbin folders are often not on an ordinary user's PATH, so they are searched explicitly
    // when the first lookup finds nothing.
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"),
            { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin") });
    if (program.isEmpty()) {
        m_error = QStringLiteral("tinyproxy is not installed");
        return false;
    }
    // A free port is known only once a server has held it; another program may take it in
    // between, so try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        {
            // The probe lives only in this inner block: its destructor releases the port before
            // tinyproxy tries to bind it.
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                m_error = QStringLiteral("no free port on loopback");
                return false;
            }
            m_port = probe.serverPort();
        }
        QByteArray config = "Port " + QByteArray::number(m_port)
            + "\nListen 127.0.0.1\nTimeout 30\nLogLevel Info\nMaxClients 20\n"
              "Allow 127.0.0.1\nDisableViaHeader Yes\n";
        if (!user.isEmpty())
            config += "BasicAuth " + user + ' ' + password + '\n';
        QFile file(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
        // Opening for writing truncates the file, so each attempt replaces the configuration of
        // the one before with its new port.
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
            m_error = QStringLiteral("cannot write the tinyproxy configuration");
            return false;
        }
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Should the test die, the proxy goes with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // With -d tinyproxy stays in the foreground, so m_process is the proxy itself and its
        // state, output and termination can be relied on.
        m_process.start(program, { QStringLiteral("-d"), QStringLiteral("-c"), file.fileName() });
        if (!m_process.waitForStarted(5000)) {
            m_error = QStringLiteral("tinyproxy does not start: ") + m_process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(5000);
        // A started process may not be listening yet, so a real connection is the proof. The loop
        // also ends early when the process exits, for example because its port was taken
        // meanwhile.
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        // Clears the way for the next attempt, as one QProcess runs one program at a time. The
        // output is read after the process has ended, so the error holds all it printed; after
        // five failures the last error remains.
        m_process.kill();
        m_process.waitForFinished(3000);
        m_error = QStringLiteral("tinyproxy did not come up: ")
            + QString::fromLocal8Bit(m_process.readAll());
    }
    return false;
}

DialogAnswerer::DialogAnswerer(QList<Answer> answers)
    : m_answers(std::move(answers))
{
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start(20);
}

void DialogAnswerer::poll()
{
    // Looks only at the active modal widget, so with nested dialogs the topmost is answered first.
    auto* dialog = qobject_cast<wyl::AuthenticationDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->property("answered").toBool())
        return;
    // Set before anything else, because the timer can fire again while the dialog is still open
    // and would otherwise use up a second answer on it.
    dialog->setProperty("answered", true);
    ++dialogsShown;
    auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("usernameField"));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    auto* remember = dialog->findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // A dialog without the expected widgets still counts as shown, but is cancelled without
    // consuming an answer or recording a prefilled name.
    if (!user || !password || !remember || !buttons) {
        dialog->reject();
        return;
    }
    prefilledUsernames.append(user->text());
    if (auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("label")))
        prompts.append(prompt->text());
    rememberTickedAtStart.append(remember->isChecked());
    // Once the answers run out, further dialogs are cancelled, so an unexpected login prompt
    // cannot block the test; dialogsShown reveals it.
    const Answer answer
        = m_answers.isEmpty() ? Answer { {}, {}, false, false } : m_answers.takeFirst();
    // A null name keeps the prefilled text, while an empty but non-null one clears the field.
    if (!answer.username.isNull())
        user->setText(answer.username);
    password->setText(answer.password);
    remember->setChecked(answer.remember);
    // Comes last because the click can close the dialog, after which its widgets must not be
    // touched.
    buttons->button(answer.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

Fetched fetchThrough(wyl::ProxyService* service, const QUrl& url)
{
    Fetched fetched;
    QNetworkAccessManager manager;
    service->setProxy(&manager, url);
    QObject::connect(&manager, &QNetworkAccessManager::proxyAuthenticationRequired, &manager,
        [&](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
            // Counted on each signal, so a login that is refused and asked for again shows up as 2
            // or more.
            ++fetched.loginsAsked;
            service->authenticate(&manager, proxy, authenticator, nullptr);
        });
    QNetworkRequest request(url);
    // This limit concerns a transfer without progress. A reply that keeps trickling can outlast
    // it, which is why the timer below ends the loop after 20 seconds regardless.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // The outcome is copied before abort(), which would turn the error of an unfinished reply into
    // a cancellation. The reply is deleted while its manager still exists.
    fetched.finished = reply->isFinished();
    fetched.error = reply->error();
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.body = reply->readAll();
    reply->abort();
    delete reply;
    return fetched;
}

int runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
    QByteArray* output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return -1;
    process.write(input);
    // Signals end of input once the written bytes are through, so a tool that reads its standard
    // input to the end does not wait forever.
    process.closeWriteChannel();
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(3000);
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    // A crash gives -1, the same as a failed start or a timeout. In those two cases the output
    // argument is left untouched, whereas after a crash it holds what was printed.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
