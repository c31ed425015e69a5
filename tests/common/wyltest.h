// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "testpasswords.h"

#include <wyl/settings.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace wyl::test {

/// Points HOME and the XDG folders at a fresh temporary folder for the life of the object, so
/// that no test touches the real home, documents or trash of the machine.
class IsolatedHome
{
public:
    IsolatedHome();
    ~IsolatedHome();
    QString path() const;

private:
    QTemporaryDir m_dir;
};

/// The temporary home of the running test.
QString homePath();

/// Every byte of every file in the temporary home, after the test settings are written, so
/// that a test can look for something written anywhere.
QByteArray everythingInHome();

/// True in continuous integration (CI=true), where a service a test needs must be installed.
bool inContinuousIntegration();

/// A wyl::Application whose settings are an INI file in the temporary home.
class TestApplication : public wyl::Application
{
    Q_OBJECT
public:
    TestApplication(int& argc, char** argv);
    ~TestApplication() override;
    QSettings* applicationSettings() override;
    static QSettings* testSettings();

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace wyl::test

/// Skips the running test because a service it needs is missing; in continuous integration that
/// is a missing install step, so the test fails instead.
#define WYL_SERVICE_MISSING(message)                                                               \
    do {                                                                                           \
        if (wyl::test::inContinuousIntegration())                                                  \
            QFAIL(message);                                                                        \
        QSKIP(message);                                                                            \
    } while (false)

// After the tests, with the test object gone and the settings written, no test password may
// lie in the clear in any file of the home (testpasswords.h).
#define WYL_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        wyl::test::IsolatedHome home;                                                              \
        wyl::test::TestApplication app(argc, argv);                                                \
        int status = 0;                                                                            \
        {                                                                                          \
            TestObject testObject;                                                                 \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            status = QTest::qExec(&testObject, argc, argv);                                        \
        }                                                                                          \
        return wyl::test::checkNoTestPasswordOnDisk(status);                                       \
    }
