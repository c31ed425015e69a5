// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/version.h>

// Checks that the version macros in the headers, the functions of the library and the project's
// version text agree, and that packed version numbers order like versions. The project's text is
// split at its dots to supply the expected major, minor and patch numbers.
class tst_Version : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headersAndLibraryAgree();
    void checkOrdersAsVersions_data();
    void checkOrdersAsVersions();
};

void tst_Version::headersAndLibraryAgree()
{
    QCOMPARE(QByteArray(WYL_VERSION_STRING), QByteArray(WYL_PROJECT_VERSION));
    QCOMPARE(QByteArray(wyl::versionString()), QByteArray(WYL_PROJECT_VERSION));
    QCOMPARE(wyl::version(), static_cast<unsigned int>(WYL_VERSION));
    const QList<QByteArray> parts = QByteArray(WYL_PROJECT_VERSION).split('.');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(WYL_VERSION_MAJOR, parts.at(0).toInt());
    QCOMPARE(WYL_VERSION_MINOR, parts.at(1).toInt());
    QCOMPARE(WYL_VERSION_PATCH, parts.at(2).toInt());
    QCOMPARE(WYL_VERSION,
        WYL_VERSION_CHECK(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
#if WYL_VERSION < WYL_VERSION_CHECK(1, 0, 0)
    // Compiled only if the macros misorder in an #if, where they have to work without casts or
    // functions; versions from 1.0.0 up pass.
    QFAIL("the preprocessor compares the version wrongly");
#endif
}

void tst_Version::checkOrdersAsVersions_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("newer");
    QTest::newRow("patch") << WYL_VERSION_CHECK(1, 0, 0) << WYL_VERSION_CHECK(1, 0, 1);
    // Even a patch of 255 must not spill into the minor number, so 1.0.255 stays below 1.1.0.
    QTest::newRow("minor beats patch")
        << WYL_VERSION_CHECK(1, 0, 255) << WYL_VERSION_CHECK(1, 1, 0);
    QTest::newRow("two-digit minor") << WYL_VERSION_CHECK(1, 9, 0) << WYL_VERSION_CHECK(1, 10, 0);
    QTest::newRow("major beats minor")
        << WYL_VERSION_CHECK(1, 255, 255) << WYL_VERSION_CHECK(2, 0, 0);
}

void tst_Version::checkOrdersAsVersions()
{
    QFETCH(int, older);
    QFETCH(int, newer);
    QVERIFY(older < newer);
}

WYL_TEST_MAIN(tst_Version)
#include "tst_version.moc"
