// SPDX-License-Identifier: LGPL-2.1-or-later
// The search for test passwords left in the clear guards every other test; a search that finds
// nothing would let a leak through unnoticed, so it is tested itself against files that hold a
// password in each form it claims to find.
#include "wyltest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xff);
        const char high = char(c.unicode() >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// What a careless program would write around a password: a key before it, a line end after.
QByteArray inLine(const QByteArray& encoded)
{
    return "[proxy]\nuser=ann\nauth=" + encoded + "\nport=3128\n";
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

class tst_TestPasswords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsEachForm_data();
    void findsEachForm();
    void ignoresFilesWithoutPassword_data();
    void ignoresFilesWithoutPassword();
    void checkCoversSecretServiceFolder();
};

void tst_TestPasswords::findsEachForm_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("form");

    const QString password = wyl::test::testPassword(QStringLiteral("Geh3im-ü"));
    const QByteArray utf8 = password.toUtf8();
    const QString ini = QStringLiteral("settings.ini");
    QTest::newRow("UTF-8 in a settings file") << inLine(utf8) << ini << "UTF-8";
    QTest::newRow("Latin-1") << inLine(password.toLatin1()) << ini << "UTF-8";
    QTest::newRow("UTF-16LE") << inLine(utf16(password, false)) << ini << "UTF-16";
    QTest::newRow("UTF-16BE") << inLine(utf16(password, true)) << ini << "UTF-16";
    // Whatever is encoded before the password shifts its Base64 form; every shift is found.
    for (int before = 0; before < 6; ++before) {
        const QByteArray encoded = (QByteArray("user:").left(before) + utf8).toBase64();
        QTest::addRow("Base64 behind %d bytes", before) << inLine(encoded) << ini << "Base64";
    }
    QTest::newRow("hex") << inLine(utf8.toHex()) << ini << "hex";
    QTest::newRow("HEX") << inLine(utf8.toHex().toUpper()) << ini << "hex";
    QTest::newRow("hidden file in a hidden folder")
        << utf8 << QStringLiteral(".local/share/.keyring/.login") << "UTF-8";
    // The file is read in pieces of one mebibyte; a password across the seam is still found.
    QTest::newRow("across the seam of two pieces")
        << (QByteArray(1024 * 1024 - 4, 'x') + utf8 + QByteArray(100, 'x'))
        << QStringLiteral("big.bin") << "UTF-8";
    QTest::newRow("at the very end of a long file")
        << (QByteArray(3 * 1024 * 1024, 'x') + utf8) << QStringLiteral("tail.bin") << "UTF-8";
}

void tst_TestPasswords::findsEachForm()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, relativePath);
    QFETCH(QString, form);

    // Inside the home, so the check at the end fails the whole test if the folder is not gone.
    QTemporaryDir scanned(wyl::test::homePath() + QStringLiteral("/scanned-XXXXXX"));
    QVERIFY(scanned.isValid());
    const QString path = scanned.filePath(relativePath);
    QVERIFY(writeFile(path, contents));
    QVERIFY(writeFile(scanned.filePath(QStringLiteral("clean.txt")), "nothing secret"));

    const QStringList found = wyl::test::filesWithTestPasswords({ scanned.path() });
    QCOMPARE(found, QStringList { path + QStringLiteral(": ") + form });
}

void tst_TestPasswords::ignoresFilesWithoutPassword_data()
{
    QTest::addColumn<QByteArray>("contents");

    const QString marker = wyl::test::testPasswordMarker();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("the password's own text without its marker") << inLine("Geh3im");
    QTest::newRow("the marker cut short") << inLine(marker.chopped(1).toUtf8());
    QTest::newRow("the marker in another case") << inLine(marker.toUpper().toUtf8());
    QTest::newRow("an encrypted-looking blob")
        << QByteArray::fromHex("8f3a11c2d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f6");
}

void tst_TestPasswords::ignoresFilesWithoutPassword()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir scanned(wyl::test::homePath() + QStringLiteral("/scanned-XXXXXX"));
    QVERIFY(scanned.isValid());
    QVERIFY(writeFile(scanned.filePath(QStringLiteral("settings.ini")), contents));
    // A link to a file outside the folders is not followed.
    QTemporaryDir outside;
    QVERIFY(writeFile(outside.filePath(QStringLiteral("elsewhere")),
        wyl::test::testPassword(QStringLiteral("x")).toUtf8()));
    QVERIFY(QFile::link(
        outside.filePath(QStringLiteral("elsewhere")), scanned.filePath(QStringLiteral("link"))));

    QCOMPARE(wyl::test::filesWithTestPasswords({ scanned.path() }), QStringList());
}

void tst_TestPasswords::checkCoversSecretServiceFolder()
{
    // The Secret Service session keeps its keyring outside the test's home.
    QTemporaryDir session;
    QVERIFY(session.isValid());
    const QByteArray before = qgetenv("WYL_TEST_SECRET_HOME");
    qputenv("WYL_TEST_SECRET_HOME", QFile::encodeName(session.path()));
    const auto restore = qScopeGuard([&] {
        if (before.isNull())
            qunsetenv("WYL_TEST_SECRET_HOME");
        else
            qputenv("WYL_TEST_SECRET_HOME", before);
    });

    QVERIFY(writeFile(session.filePath(QStringLiteral("home/.local/share/keyrings/login.keyring")),
        QByteArray::fromHex("8f3a11c2d4e5f607")));
    QCOMPARE(wyl::test::checkNoTestPasswordOnDisk(0), 0);
    QCOMPARE(wyl::test::checkNoTestPasswordOnDisk(3), 3);

    const QString leaked = session.filePath(QStringLiteral("home/.local/share/keyrings/leak"));
    QVERIFY(writeFile(leaked, wyl::test::testPassword(QStringLiteral("k3y")).toUtf8()));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
        "FAIL: a test password lies in the clear in %1: UTF-8").arg(leaked)));
    QCOMPARE(wyl::test::checkNoTestPasswordOnDisk(0), 1);

    // And the test's own settings, flushed before the search.
    QVERIFY(QFile::remove(leaked));
    QSettings* settings = wyl::test::TestApplication::testSettings();
    QVERIFY(settings);
    settings->setValue(QStringLiteral("leak"), wyl::test::testPassword(QStringLiteral("s")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings\\.ini: UTF-8$")));
    QCOMPARE(wyl::test::checkNoTestPasswordOnDisk(0), 1);
    settings->remove(QStringLiteral("leak"));
    QCOMPARE(wyl::test::checkNoTestPasswordOnDisk(0), 0);
}

WYL_TEST_MAIN(tst_TestPasswords)
#include "tst_testpasswords.moc"
