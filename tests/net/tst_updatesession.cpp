// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/proxyservice.h>
#include <wyl/updatesession.h>

#include "httptestserver.h"
#include "sessionrecorder.h"
#include "wyltest.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

#include <sys/socket.h>

using wyl::UpdateSession;
using wyl::test::HttpTestServer;
using wyl::test::SessionRecorder;
using Handler = HttpTestServer::Handler;

// Runs UpdateSession against test servers, local files and resources, and compares what it reports
// with tables of expected outcomes. A typical test sets the base address, makes a session,
// attaches a SessionRecorder, calls checkForUpdate and waits until the recorder's event list is no
// longer empty. It then waits a little longer, so that a second, unwanted event would still be
// caught when the whole list is compared. The base address, the proxies and the TLS defaults are
// shared by the whole process, so each test sets what it needs, and what could disturb a later
// test is put back.
Q_DECLARE_METATYPE(Handler)

namespace {

// This holds nothing but the version and its parents, so the rows that use it also show that a
// program name is not required.
const QByteArray padText = "<XML_DIZ_INFO><Program_Info><Program_Version>2.0</Program_Version>"
                           "</Program_Info></XML_DIZ_INFO>";

// A PAD file naming @p version, padded with white space before the root element to @p size
// bytes, and with @p name as the program's name.
QByteArray pad(qsizetype size = 0, const QByteArray& version = "2.0", const QByteArray& name = "")
{
    const QByteArray root = "<XML_DIZ_INFO><Program_Info><Program_Name>" + name
        + "</Program_Name><Program_Version>" + version
        + "</Program_Version></Program_Info></XML_DIZ_INFO>";
    // The qMax keeps the count from going negative, so size is a minimum and never cuts the root.
    // With the default version and name the root is 125 bytes, so pad(1000) is 875 blanks followed
    // by the root. The version then sits near the end, where a read that stopped early would miss
    // it.
    return QByteArray(qMax<qsizetype>(0, size - root.size()), ' ') + root;
}

// A body announced as gzip that is not: Qt reports that it does not decompress, while the
// rest of the announced length never comes.
void undecompressable(QTcpSocket* socket, const QByteArray&)
{
    // The socket stays open with 3500 of the 4000 bytes unsent, so a session that waited for the
    // reply to end would hang until its timeout. The letter g cannot begin a gzip stream, which
    // starts with the byte 0x1f.
    socket->write("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4000\r\n\r\n"
        + QByteArray(500, 'g'));
}

// What outcome() demands of the progress values that were recorded for a row.
enum class Progress
{
    // The values are not looked at.
    Ignored,
    // Not a single value may be recorded, as when no length was announced to take a percentage of.
    None,
    // At least one value, each from 0 to 100, none lower than the one before, and the last one
    // 100.
    Complete
};

// The session under test fetches Photo_Tool_pad.xml below @p base.
void setBase(const QString& base)
{
    // The address is kept in the HelpManager singleton and outlives the test that set it. Every
    // test here sets its own before it constructs the session, since the port changes with each
    // server.
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(base);
}

// Resets the connection in the middle of what was sent.
void resetConnection(QTcpSocket* socket)
{
    // Lingering switched on with a time of 0 makes the close drop unsent data and send a reset
    // instead of an orderly end of stream. It has to be set before abort(), which closes the
    // descriptor.
    const linger hard { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
}

// Just the exact text "true" counts; an unset variable or "1" gives false. https() uses this to
// choose between failing and skipping.
bool inCI()
{
    return qgetenv("CI") == "true";
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills a
// table, and the slot of the same name without the ending runs once for each row. initTestCase()
// runs once before them, cleanup() after every row.
class tst_UpdateSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void url_data();
    void url();
    void outcome_data();
    void outcome();
    void manualProxy_data();
    void manualProxy();
    void connectionRefused();
    void localAddresses_data();
    void localAddresses();
    void oneRequestPerSession();
    void cancel_data();
    void cancel();
    void https_data();
    void https();

private:
    // The TLS defaults as they were at the start, which cleanup() puts back because https()
    // replaces the list of trusted certificates.
    QSslConfiguration m_sslDefaults;
    // One folder for all rows of localAddresses(), so a file written by one row is still there
    // when the next begins. It is deleted together with the test object.
    QTemporaryDir m_files;
};

void tst_UpdateSession::initTestCase()
{
    // This copy has to be taken before a test changes the defaults, because cleanup() writes it
    // back after every row.
    m_sslDefaults = QSslConfiguration::defaultConfiguration();
    // The tests choose their proxy themselves.
    for (const char* variable : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        qunsetenv(variable);
    // Setting an application proxy also stops Qt from using the system's proxy settings, which
    // clearing the variables alone would not do everywhere.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void tst_UpdateSession::cleanup()
{
    // A failed check returns from the test function at once, so a reset at the end of the test
    // itself would be skipped. Here it runs either way, and the next row starts without the proxy
    // that outcome() may have set.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QSslConfiguration::setDefaultConfiguration(m_sslDefaults);
}

void tst_UpdateSession::url_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("url");
    QTest::newRow("joined with a slash") << "http://pad.wyl.example/files"
                                         << "Photo_Tool_pad.xml"
                                         << "http://pad.wyl.example/files/Photo_Tool_pad.xml";
    QTest::newRow("no second slash") << "https://pad.wyl.example/files/"
                                     << "Photo_Tool_pad.xml"
                                     << "https://pad.wyl.example/files/Photo_Tool_pad.xml";
    QTest::newRow("space in the name") << "http://pad.wyl.example"
                                       << "Photo Tool_pad.xml"
                                       << "http://pad.wyl.example/Photo%20Tool_pad.xml";
}

void tst_UpdateSession::url()
{
    QFETCH(QString, base);
    QFETCH(QString, file);
    QFETCH(QString, url);
    setBase(base);
    const UpdateSession session(file);
    // The session has not been started, so the address must be complete after construction and the
    // result still empty. The encoded form is needed for the row with a space: the default form of
    // toString() would show the space instead of %20.
    QCOMPARE(session.url().toString(QUrl::FullyEncoded), url);
    QCOMPARE(session.result(), QString());
}

void tst_UpdateSession::outcome_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<bool>("throughProxy");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<QString>("event");
    // The exact result, or "*" for any non-empty text (Qt's own error texts).
    QTest::addColumn<QString>("result");
    QTest::addColumn<Progress>("progress");

    const QString ok = QStringLiteral("finished(true)");
    const QString failed = QStringLiteral("finished(false)");
    const QString tooLarge = QStringLiteral("The update information is too large.");
    const int normal = UpdateSession::DefaultTransferTimeout;

    QTest::newRow("200") << HttpTestServer::answer(HttpTestServer::response(200, padText)) << false
                         << normal << ok << QString::fromUtf8(padText) << Progress::Complete;
    QTest::newRow("404") << HttpTestServer::answer(HttpTestServer::response(404, "Not here"))
                         << false << normal << failed << "The operation failed (404)."
                         << Progress::Ignored;
    // The body alone would pass as an answer, so this row fails if the status is not looked at
    // first.
    QTest::newRow("500 with a PAD body")
        << HttpTestServer::answer(HttpTestServer::response(500, padText)) << false << normal
        << failed << "The operation failed (500)." << Progress::Ignored;
    // The target is on the same server, so following it would show as a second request in
    // outcome(), which allows exactly one.
    QTest::newRow("302 is not followed")
        << HttpTestServer::answer(
               HttpTestServer::response(302, padText, "Location: /files/Other_pad.xml\r\n"))
        << false << normal << failed << "The operation failed (302)." << Progress::Ignored;
    // The expected result is empty: unlike the other error statuses, a proxy login leaves no "The
    // operation failed" text.
    QTest::newRow("407 from the proxy")
        << HttpTestServer::answer(HttpTestServer::response(
               407, "login first", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"))
        << true << normal << failed << QString() << Progress::Ignored;
    // The handler leaves the socket open and writes nothing, so the timeout alone can end the
    // session. A value of 1000 replaces the default to keep the row short.
    QTest::newRow("accepts and never answers")
        << Handler([](QTcpSocket*, const QByteArray&) {}) << false << 1000 << failed
        << "The update server did not answer in time." << Progress::None;
    // Only 8 of the 500 announced bytes arrive. The timeout must still work once headers and part
    // of the body are there, and not just while waiting for the first byte.
    QTest::newRow("headers, then silence") << Handler([](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n<XML_DIZ");
    }) << false << 1000 << failed << "The update server did not answer in time."
                                           << Progress::Ignored;
    QTest::newRow("reset in the middle of the body") << Handler(
        [](QTcpSocket* socket, const QByteArray&) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n");
            socket->write(QByteArray(1000, 'x'));
            // write() only fills Qt's own buffer; the flush hands the bytes to the system now, so
            // that they are on their way before the reset.
            socket->flush();
            // The pause lets the client receive the headers and the first 1000 bytes, so the reset
            // falls into the body. With the socket as context object, the timer does nothing if
            // the socket is destroyed first.
            QTimer::singleShot(100, socket, [socket] { resetConnection(socket); });
        }) << false << normal << failed << "*" << Progress::Ignored;
    // The whole transfer takes about a second, and the version comes at the very end of it, so the
    // session has to keep collecting until the last piece.
    QTest::newRow("slow body") << HttpTestServer::trickle(
        "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", pad(1000), 8, 150)
                               << false << normal << ok << QString::fromUtf8(pad(1000))
                               << Progress::Complete;
    // Without Content-Length the body ends where the connection closes. There is no total to work
    // out a percentage from, hence no progress values.
    QTest::newRow("unknown length")
        << HttpTestServer::trickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", pad(1000), 5, 30)
        << false << normal << ok << QString::fromUtf8(pad(1000)) << Progress::None;
    // The limit itself is still allowed. In localAddresses_data() a file one byte longer is
    // refused.
    QTest::newRow("exactly the limit")
        << HttpTestServer::answer(
               HttpTestServer::response(200, pad(UpdateSession::MaximumBodySize)))
        << false << normal << ok << QString::fromUtf8(pad(UpdateSession::MaximumBodySize))
        << Progress::Complete;
    // The header announces 1 GiB and no body follows, so the session has to refuse on the
    // announced length alone. Waiting for data would end in the timeout text instead.
    QTest::newRow("announced length over the limit") << Handler(
        [](QTcpSocket* socket, const QByteArray&) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n");
        }) << false << normal << failed << tooLarge << Progress::Ignored;
    // Nothing announces the size here, so the session has to count the bytes as they arrive and
    // stop once they pass the limit.
    QTest::newRow("unannounced body over the limit")
        << HttpTestServer::trickle("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n",
               QByteArray(3 * UpdateSession::MaximumBodySize, 'h'), 30, 10)
        << false << normal << failed << tooLarge << Progress::None;
    // None of the three bytes forms a valid UTF-8 sequence where it stands, so each turns into one
    // U+FFFD. They are in the name, and the version after them must still be found.
    QTest::newRow("invalid UTF-8")
        << HttpTestServer::answer(HttpTestServer::response(200, pad(0, "2.0", "\xff\xfe\xc3")))
        << false << normal << ok << QString::fromUtf8(pad(0, "2.0", "\uFFFD\uFFFD\uFFFD"))
        << Progress::Ignored;
    // The length 5 is needed because a QByteArray made from the literal alone would end at its
    // leading zero and hold nothing. The version comes before the zero, so the check succeeds, and
    // the result stops there too.
    QTest::newRow("text ends at a zero byte")
        << HttpTestServer::answer(HttpTestServer::response(200, pad() + QByteArray("\0junk", 5)))
        << false << normal << ok << QString::fromUtf8(pad()) << Progress::Ignored;
    // "1." and MaximumVersionLength - 2 zeros make exactly MaximumVersionLength characters. The
    // row for a version that is too long adds one more zero.
    QTest::newRow("version of the longest length")
        << HttpTestServer::answer(HttpTestServer::response(
               200, pad(0, "1." + QByteArray(UpdateSession::MaximumVersionLength - 2, '0'))))
        << false << normal << ok
        << QString::fromUtf8(
               pad(0, "1." + QByteArray(UpdateSession::MaximumVersionLength - 2, '0')))
        << Progress::Ignored;

    // A 200 is an answer only when it names a version.
    const QString noVersion = QStringLiteral("The update information names no version.");
    QTest::newRow("200 without a body")
        << HttpTestServer::answer(HttpTestServer::response(200, QByteArray())) << false << normal
        << failed << noVersion << Progress::Ignored;
    // The page has status 200 and even contains the word Program_Version, but as plain text.
    // Searching for the word instead of the element would accept it.
    QTest::newRow("captive portal page") << HttpTestServer::answer(HttpTestServer::response(200,
        "<!DOCTYPE html><html><head><title>Hotel Wi-Fi</title></head><body><form "
        "action=\"/login\"><input name=\"room\"><p>Program_Version</p></form></body>"
        "</html>",
        "Content-Type: text/html\r\n")) << false
                                         << normal << failed << noVersion << Progress::Ignored;
    // pad() is plain ASCII, so each of its bytes becomes one 16-bit unit and the size doubles to
    // 250 bytes. The temporary QString lives until the end of the full expression, long enough for
    // the QByteArray to copy its units. As text ends at a zero byte, little-endian units leave
    // nothing after the first "<".
    QTest::newRow("PAD file in UTF-16") << HttpTestServer::answer(HttpTestServer::response(200,
        QByteArray("\xff\xfe", 2)
            + QByteArray(reinterpret_cast<const char*>(QString::fromUtf8(pad()).utf16()),
                pad().size() * 2))) << false
                                        << normal << failed << noVersion << Progress::Ignored;
    // The search text matches <Program_Version> but not <Program_Name>, so the zero lands directly
    // before the version element. What is left of the text names the program but no version.
    QTest::newRow("zero byte before the version")
        << HttpTestServer::answer(
               HttpTestServer::response(200, pad().insert(pad().indexOf("<Program_V"), '\0')))
        << false << normal << failed << noVersion << Progress::Ignored;
    // A version of white space alone counts as none.
    QTest::newRow("empty version")
        << HttpTestServer::answer(HttpTestServer::response(200, pad(0, " \n "))) << false << normal
        << failed << noVersion << Progress::Ignored;
    // The 149000 opening tags, the 125-byte root and the closing tags make 1043125 bytes. That has
    // to stay within MaximumBodySize, or the row would get the text for a body that is too large.
    // Such depth would exhaust the stack of a parser that calls itself for each level.
    QTest::newRow("nested deeper than any PAD file")
        << HttpTestServer::answer(HttpTestServer::response(200,
               QByteArray(149000 * 3, 'x').replace("xxx", "<a>") + pad()
                   + QByteArray(149000 * 4, 'x').replace("xxxx", "</a>")))
        << false << normal << failed << noVersion << Progress::Ignored;
    QTest::newRow("version one character too long")
        << HttpTestServer::answer(HttpTestServer::response(
               200, pad(0, "1." + QByteArray(UpdateSession::MaximumVersionLength - 1, '0'))))
        << false << normal << failed << "The version in the update information is too long."
        << Progress::Ignored;
    // Qt reports the error at once, and then waits for the rest of the body.
    QTest::newRow("gzip body that does not decompress")
        << Handler(undecompressable) << false << normal << failed << "*" << Progress::Ignored;
}

// Every answer gives exactly one outcome, and afterwards the connection is closed.
void tst_UpdateSession::outcome()
{
    QFETCH(Handler, handler);
    QFETCH(bool, throughProxy);
    QFETCH(int, timeout);
    QFETCH(QString, event);
    QFETCH(QString, result);
    QFETCH(Progress, progress);

    HttpTestServer server(handler);
    QVERIFY(server.port() != 0);
    if (throughProxy) {
        // The host does not exist: only the proxy can answer.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
        setBase(QStringLiteral("http://pad.wyl.example/files"));
    } else {
        setBase(QString::fromLatin1(server.baseUrl()));
    }

    // Held by pointer so that the session can be deleted before the end of the test, while the
    // server and the recorder live on.
    auto session = std::make_unique<UpdateSession>(QStringLiteral("Photo_Tool_pad.xml"));
    session->setTransferTimeout(timeout);
    // The recorder is attached before the check starts, so that no early signal is missed.
    SessionRecorder outcome(session.get());
    session->checkForUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!outcome.events.isEmpty(), 15000);
    // The wait above returns at the first event. These 200 ms give a second outcome the time to
    // appear and fail the comparison.
    QTest::qWait(200);
    QCOMPARE(outcome.events, QStringList { event });
    if (result == QLatin1String("*"))
        QVERIFY(!session->result().isEmpty());
    else
        QCOMPARE(session->result(), result);
    // A retry or a followed redirect would show up here as a second request.
    QCOMPARE(server.requests.size(), 1);
    // A client sends the full address in the request line to an HTTP proxy, but just the path to
    // the server itself, so this also proves which way the request went.
    QVERIFY(server.requests.first().startsWith(throughProxy
            ? "GET http://pad.wyl.example/files/Photo_Tool_pad.xml HTTP/1.1\r\n"
            : "GET /files/Photo_Tool_pad.xml HTTP/1.1\r\n"));

    switch (progress) {
    case Progress::Ignored:
        break;
    case Progress::None:
        QCOMPARE(outcome.progress, QList<int>());
        break;
    case Progress::Complete:
        QVERIFY(!outcome.progress.isEmpty());
        QCOMPARE(outcome.progress.last(), 100);
        for (int i = 0; i < outcome.progress.size(); ++i) {
            QVERIFY(outcome.progress[i] >= 0 && outcome.progress[i] <= 100);
            if (i > 0)
                QVERIFY(outcome.progress[i] >= outcome.progress[i - 1]);
        }
        break;
    }
    // Qt reports progress at most every 100 ms; eight pieces 150 ms apart give several values.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("slow body"))
        QVERIFY2(QSet<int>(outcome.progress.cbegin(), outcome.progress.cend()).size() >= 4,
            "progress does not rise with the bytes");

    // A failure leaves nothing of the request behind: the client has hung up.
    if (event == QLatin1String("finished(false)"))
        QTRY_COMPARE(server.openConnections(), 0);
    // A successful session may keep its connection until it is deleted, while a failed one had to
    // drop it above, with the session still alive. The event count is checked once more because
    // deleting the session must not report anything.
    session.reset();
    QTRY_COMPARE(server.openConnections(), 0);
    QCOMPARE(outcome.events.size(), 1);
}

void tst_UpdateSession::manualProxy_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("result");
    QTest::newRow("proxy serves the file")
        << HttpTestServer::response(200, padText) << "finished(true)" << QString::fromUtf8(padText);
    QTest::newRow("proxy wants a login") << HttpTestServer::response(
        407, "login first", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n")
                                         << "finished(false)" << QString();
}

// The session takes its proxy from the proxy service at the time it sends, and never answers
// a proxy login with the service's dialog.
void tst_UpdateSession::manualProxy()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, event);
    QFETCH(QString, result);

    HttpTestServer proxy(HttpTestServer::answer(answer));
    wyl::ProxyService* proxies = wyl::ProxyService::instance();
    proxies->init(wyl::test::TestApplication::testSettings());
    proxies->setProxyWebServer(QStringLiteral("127.0.0.1"));
    proxies->setProxyWebServerPort(QString::number(proxy.port()));
    setBase(QStringLiteral("http://pad.wyl.example/files"));
    UpdateSession session(QStringLiteral("Photo_Tool_pad.xml"));
    // Chosen after the session was made: what counts is the mode when it sends.
    proxies->setProxyConfig(wyl::ProxyService::ManualProxy);
    SessionRecorder outcome(&session);
    session.checkForUpdate();
    QTRY_VERIFY(!outcome.events.isEmpty());
    QTest::qWait(200);
    // cleanup() resets Qt's application proxy but not the mode of this singleton. Left on
    // ManualProxy, the service would send later sessions to a proxy that no longer exists.
    proxies->setProxyConfig(wyl::ProxyService::DirectConnection);

    QCOMPARE(outcome.events, QStringList { event });
    QCOMPARE(session.result(), result);
    QCOMPARE(proxy.requests.size(), 1);
    QVERIFY(proxy.requests.first().startsWith(
        "GET http://pad.wyl.example/files/Photo_Tool_pad.xml HTTP/1.1\r\n"));
    // A login dialog would be a visible top-level window. The loop comes after the wait, so one
    // that opened late is found too, and its class name goes into the failure message.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
}

void tst_UpdateSession::connectionRefused()
{
    quint16 port = 0;
    {
        // listen() without a port number takes a free one. The server closes at the end of this
        // block, so nothing listens on that port when the session connects.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    setBase(QStringLiteral("http://127.0.0.1:%1/files").arg(port));
    UpdateSession session(QStringLiteral("Photo_Tool_pad.xml"));
    SessionRecorder outcome(&session);
    session.checkForUpdate();
    QTRY_VERIFY(!outcome.events.isEmpty());
    QTest::qWait(200);
    QCOMPARE(outcome.events, QStringList { QStringLiteral("finished(false)") });
    QVERIFY(!session.result().isEmpty());
}

void tst_UpdateSession::localAddresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("file");
    // Written to the file in a temporary folder ("{dir}" in the base) unless null.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("event");
    // The exact result, or "*" for any non-empty text.
    QTest::addColumn<QString>("result");

    const QString ok = QStringLiteral("finished(true)");
    const QString failed = QStringLiteral("finished(false)");
    QFile resource(QStringLiteral(":/padfiles/phototool_pad.xml"));
    // If the resource cannot be opened, this stays empty, and localAddresses() fails the row on
    // its empty expected result instead of comparing with nothing.
    const QString fromResource
        = resource.open(QIODevice::ReadOnly) ? QString::fromUtf8(resource.readAll()) : QString();

    QTest::newRow("file: PAD file")
        << "file://{dir}"
        << "Photo_Tool_pad.xml" << pad() << ok << QString::fromUtf8(pad());
    QTest::newRow("file: not a PAD file")
        << "file://{dir}/"
        << "Photo_Tool_pad.xml" << QByteArray("<html><body>It works!</body></html>") << failed
        << "The update information names no version.";
    QTest::newRow("file: over the limit")
        << "file://{dir}"
        << "Photo_Tool_pad.xml" << pad(UpdateSession::MaximumBodySize + 1) << failed
        << "The update information is too large.";
    // The null content means that no file is written, so the session meets a name that does not
    // exist.
    QTest::newRow("file: missing") << "file://{dir}"
                                   << "Other_pad.xml" << QByteArray() << failed << "*";
    QTest::newRow("qrc: PAD file") << "qrc:/padfiles"
                                   << "phototool_pad.xml" << QByteArray() << ok << fromResource;
    QTest::newRow("qrc: missing") << "qrc:/padfiles"
                                  << "Other_pad.xml" << QByteArray() << failed << "*";
}

// Addresses without HTTP have no status: their bytes are the answer, under the same checks.
void tst_UpdateSession::localAddresses()
{
    QFETCH(QString, base);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, event);
    QFETCH(QString, result);

    QVERIFY(m_files.isValid());
    // The row before may have left its file in the shared folder. If there is none, remove() just
    // returns false, which does not matter here.
    QFile::remove(m_files.filePath(QStringLiteral("Photo_Tool_pad.xml")));
    // isNull() is not the same as isEmpty(): an empty but non-null content would still create a
    // file of 0 bytes.
    if (!content.isNull()) {
        // The file is closed at the end of this block, which writes out its buffer before the
        // session reads it.
        QFile out(m_files.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content), content.size());
    }
    QVERIFY(!result.isEmpty());
    setBase(base.replace(QLatin1String("{dir}"), m_files.path()));
    UpdateSession session(file);
    SessionRecorder outcome(&session);
    session.checkForUpdate();
    QTRY_VERIFY(!outcome.events.isEmpty());
    QTest::qWait(100);
    QCOMPARE(outcome.events, QStringList { event });
    if (result == QLatin1String("*"))
        QVERIFY(!session.result().isEmpty());
    else
        QCOMPARE(session.result(), result);
}

void tst_UpdateSession::oneRequestPerSession()
{
    HttpTestServer server(HttpTestServer::answer(HttpTestServer::response(200, padText)));
    setBase(QString::fromLatin1(server.baseUrl()));
    UpdateSession session(QStringLiteral("Photo_Tool_pad.xml"));
    SessionRecorder outcome(&session);
    session.checkForUpdate();
    // The second call comes while the first check is running and the third after its outcome.
    // Neither may send a request or add an event.
    session.checkForUpdate();
    QTRY_VERIFY(!outcome.events.isEmpty());
    session.checkForUpdate();
    QTest::qWait(300);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(outcome.events, QStringList { QStringLiteral("finished(true)") });
}

void tst_UpdateSession::cancel_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("requests");
    QTest::newRow("before the request") << "before" << QStringList() << 0;
    // The silent handler never answers, so the session is still waiting when it is cancelled and
    // reports that once.
    QTest::newRow("while the server is silent")
        << "during" << QStringList { QStringLiteral("cancelled") } << 1;
    QTest::newRow("twice") << "twice" << QStringList { QStringLiteral("cancelled") } << 1;
    QTest::newRow("after the outcome")
        << "after" << QStringList { QStringLiteral("finished(true)") } << 1;
    // Deleting a running session stops its request but, unlike cancelling, reports nothing.
    QTest::newRow("session deleted while running") << "delete" << QStringList() << 1;
}

void tst_UpdateSession::cancel()
{
    QFETCH(QString, when);
    QFETCH(QStringList, events);
    QFETCH(int, requests);

    const bool answers = when == QLatin1String("after");
    HttpTestServer server(answers ? HttpTestServer::answer(HttpTestServer::response(200, padText))
                                  : Handler([](QTcpSocket*, const QByteArray&) {}));
    setBase(QString::fromLatin1(server.baseUrl()));
    auto session = std::make_unique<UpdateSession>(QStringLiteral("Photo_Tool_pad.xml"));
    SessionRecorder outcome(session.get());

    if (when == QLatin1String("before")) {
        session->cancelSession();
    } else {
        session->checkForUpdate();
        // Cancelling right after checkForUpdate() could come before anything was sent. Waiting for
        // the outcome, or for the request to reach the server, makes sure that the row tests the
        // moment it names.
        if (answers)
            QTRY_VERIFY(!outcome.events.isEmpty());
        else
            QTRY_COMPARE(server.requests.size(), 1);
        if (when == QLatin1String("delete"))
            session.reset();
        else
            session->cancelSession();
        // The session is already gone in the "delete" row; this condition keeps it from being used
        // there.
        if (when == QLatin1String("twice"))
            session->cancelSession();
        // With the request stopped the client hangs up at once.
        if (!answers)
            QTRY_COMPARE(server.openConnections(), 0);
    }
    QTest::qWait(300);
    QCOMPARE(outcome.events, events);
    QCOMPARE(server.requests.size(), requests);
}

void tst_UpdateSession::https_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("self-signed, untrusted") << false;
    // The same server once the test trusts its certificate: the failure above is the trust.
    QTest::newRow("self-signed, trusted by the test") << true;
}

void tst_UpdateSession::https()
{
    QFETCH(bool, trusted);

    QTemporaryDir dir;
    QProcess openssl;
    // The key is written without a passphrase, so QSslKey can read it unattended. The certificate
    // names the IP address because the client compares the address it connects to with the names
    // in the certificate, and would refuse it even when trusted.
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
            QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")) });
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        // waitForFinished() also returns false when the program could not be started. A
        // developer's machine without it skips the test, but in CI the missing coverage has to
        // show as a failure.
        if (inCI())
            QFAIL("openssl cannot make a certificate");
        QSKIP("openssl cannot make a certificate");
    }
    QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QSslKey key(&keyFile, QSsl::Rsa);
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem")));
    QVERIFY(!key.isNull());
    QCOMPARE(certificates.size(), 1);

    auto* tls = new QSslServer;
    QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
    serverConfiguration.setLocalCertificate(certificates.first());
    serverConfiguration.setPrivateKey(key);
    // This concerns the server's side alone: it asks the client for no certificate. The client
    // still checks the server's.
    serverConfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls->setSslConfiguration(serverConfiguration);
    HttpTestServer server(HttpTestServer::answer(HttpTestServer::response(200, padText)), tls);

    if (trusted) {
        // The default is changed before the session is made, and replaces the whole list of
        // authorities with this one certificate. It applies to the whole process until cleanup()
        // restores it.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.setCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(client);
    }
    setBase(QString::fromLatin1(server.baseUrl("https")));
    UpdateSession session(QStringLiteral("Photo_Tool_pad.xml"));
    SessionRecorder outcome(&session);
    session.checkForUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!outcome.events.isEmpty(), 15000);
    QTest::qWait(200);
    if (trusted) {
        QCOMPARE(outcome.events, QStringList { QStringLiteral("finished(true)") });
        QCOMPARE(session.result(), QString::fromUtf8(padText));
    } else {
        QCOMPARE(outcome.events, QStringList { QStringLiteral("finished(false)") });
        QVERIFY(!session.result().isEmpty());
        // The handshake fails before any HTTP is sent, so the server must not have seen a request.
        QCOMPARE(server.requests.size(), 0);
    }
}

WYL_TEST_MAIN(tst_UpdateSession)
#include "tst_updatesession.moc"
