// SPDX-License-Identifier: LGPL-2.1-or-later
#include "httptestserver.h"
#include "wyltest.h"

#include <wyl/helpmanager.h>
#include <wyl/updatepreferencepage.h>
#include <wyl/updateservice.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QPushButton>

using wyl::UpdatePreferencePage;
using wyl::UpdateService;
using wyl::test::HttpTestServer;

namespace {

template<class T> T* control(QWidget* page, const char* name)
{
    T* widget = page->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

// A fresh service registered for the test, as the application's would be.
UpdateService* freshService()
{
    UpdateService::registerInstance(new UpdateService);
    return UpdateService::instance();
}

} // namespace

class tst_UpdatePreferencePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void form();
    void informationNamesApplication_data();
    void informationNamesApplication();
    void initShowsService_data();
    void initShowsService();
    void applyStoresInService_data();
    void applyStoresInService();
    void roundTripThroughSettings();
    void applyReachesSettingsFile_data();
    void applyReachesSettingsFile();
    void checkNow();
};

void tst_UpdatePreferencePage::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void tst_UpdatePreferencePage::cleanup()
{
    UpdateService::registerInstance(nullptr);
}

void tst_UpdatePreferencePage::form()
{
    UpdatePreferencePage page;
    QCOMPARE(page.objectName(), QStringLiteral("wyl__UpdatePreferencePage"));
    QCOMPARE(page.name(), QStringLiteral("Updates"));
    QCOMPARE(page.tooltip(), QStringLiteral("Software Update"));
    QVERIFY(page.icon().availableSizes().contains(QSize(60, 60)));
    // At least the form's 380 x 150, and never less than the texts need in the running font.
    QCOMPARE(page.minimumSize(), QSize(380, 150).expandedTo(page.layout()->minimumSize()));

    auto* popup = control<QComboBox>(&page, "checkIntervalPopup");
    QVERIFY(popup);
    QCOMPARE(popup->count(), 3);
    const QList<std::pair<QString, int>> entries
        = { { "Monthly", 30 }, { "Weekly", 7 }, { "Daily", 1 } };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(popup->itemText(i), entries.at(i).first);
        QCOMPARE(popup->itemData(i, Qt::UserRole), QVariant(entries.at(i).second));
    }
    QCOMPARE(popup->minimumWidth(), 130);
    QCOMPARE(popup->maximumWidth(), 130);
    QVERIFY(control<QCheckBox>(&page, "automaticCheckBox"));
    QCOMPARE(control<QPushButton>(&page, "checkNowButton")->text(), QStringLiteral("Check now..."));
}

void tst_UpdatePreferencePage::informationNamesApplication_data()
{
    QTest::addColumn<QString>("application");
    QTest::newRow("plain") << "Photo Tool";
    QTest::newRow("markers and percent") << "Photo %1 Tool 100%";
    QTest::newRow("ampersand") << "Tom & Jerry";
}

void tst_UpdatePreferencePage::informationNamesApplication()
{
    QFETCH(QString, application);
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(application);
    UpdatePreferencePage page;
    QCoreApplication::setApplicationName(before);
    QCOMPARE(control<QLabel>(&page, "informationLabel")->text(),
        application
            + QStringLiteral(" can automatically use your internet connection (when it is "
                             "active) to search for new versions or updates."));
}

void tst_UpdatePreferencePage::initShowsService_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("shown");
    QTest::newRow("weekly") << true << 7 << "Weekly";
    QTest::newRow("daily, off") << false << 1 << "Daily";
    QTest::newRow("monthly") << true << 30 << "Monthly";
    QTest::newRow("14 days: nothing selected") << true << 14 << "";
    QTest::newRow("0 days: nothing selected") << false << 0 << "";
}

void tst_UpdatePreferencePage::initShowsService()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(QString, shown);
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(automatic);
    service->setCheckInterval(UpdateService::UpdateInterval(interval));

    UpdatePreferencePage page;
    auto* box = control<QCheckBox>(&page, "automaticCheckBox");
    auto* popup = control<QComboBox>(&page, "checkIntervalPopup");
    // Shown with the other values first, so that init() has to change every control.
    box->setChecked(!automatic);
    popup->setCurrentIndex(1);
    page.init();
    QCOMPARE(box->isChecked(), automatic);
    QCOMPARE(popup->currentText(), shown);
    QCOMPARE(popup->currentIndex() < 0, shown.isEmpty());
    // The popup stays usable whatever the box shows.
    QVERIFY(popup->isEnabled());
}

void tst_UpdatePreferencePage::applyStoresInService_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("nextCheck");
    const QDateTime now = QDateTime::currentDateTime();
    QTest::newRow("weekly") << true << 1 << 7 << now.addDays(7);
    QTest::newRow("daily") << true << 2 << 1 << now.addDays(1);
    QTest::newRow("monthly is a calendar month") << true << 0 << 30 << now.addMonths(1);
    QTest::newRow("off keeps the interval") << false << 1 << 7 << QDateTime();
    QTest::newRow("nothing selected hands 0, due at once") << true << -1 << 0 << now;
}

void tst_UpdatePreferencePage::applyStoresInService()
{
    QFETCH(bool, automatic);
    QFETCH(int, index);
    QFETCH(int, interval);
    QFETCH(QDateTime, nextCheck);
    UpdateService* service = freshService();
    service->setIsAutomaticCheckEnabled(!automatic);
    service->setCheckInterval(UpdateService::Daily);
    service->setNextCheckDate(QDateTime());

    UpdatePreferencePage page;
    page.init();
    control<QCheckBox>(&page, "automaticCheckBox")->setChecked(automatic);
    control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(index);
    QVERIFY(page.apply());
    QCOMPARE(service->isAutomaticCheckEnabled(), automatic);
    QCOMPARE(int(service->checkInterval()), interval);
    if (nextCheck.isValid()) {
        QVERIFY2(qAbs(service->nextCheckDate().secsTo(nextCheck)) < 5,
            qPrintable(service->nextCheckDate().toString(Qt::ISODate)));
    } else {
        QVERIFY(!service->nextCheckDate().isValid());
    }
}

// What the page stored reaches the settings file when the service goes, and the next service
// shows it on a new page.
void tst_UpdatePreferencePage::roundTripThroughSettings()
{
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->clear();
    freshService()->init(settings);
    {
        UpdatePreferencePage page;
        page.init();
        control<QCheckBox>(&page, "automaticCheckBox")->setChecked(false);
        control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(1);
        QVERIFY(page.apply());
    }
    UpdateService::registerInstance(nullptr);
    settings->sync();
    QCOMPARE(settings->value(QStringLiteral("/update/isAutomatic")).toBool(), false);
    QCOMPARE(settings->value(QStringLiteral("/update/checkInterval")).toInt(), 7);

    freshService()->init(settings);
    UpdatePreferencePage page;
    page.init();
    QVERIFY(!control<QCheckBox>(&page, "automaticCheckBox")->isChecked());
    QCOMPARE(
        control<QComboBox>(&page, "checkIntervalPopup")->currentText(), QStringLiteral("Weekly"));
}

void tst_UpdatePreferencePage::applyReachesSettingsFile_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("interval");
    QTest::newRow("off, weekly") << false << 1 << 7;
    QTest::newRow("on, daily") << true << 2 << 1;
    QTest::newRow("on, nothing selected") << true << -1 << 0;
}

// Applied, the choice is in the file while the service lives on: the application may never
// destroy it.
void tst_UpdatePreferencePage::applyReachesSettingsFile()
{
    QFETCH(bool, automatic);
    QFETCH(int, index);
    QFETCH(int, interval);
    QSettings* settings = wyl::test::TestApplication::testSettings();
    settings->clear();
    settings->sync();
    freshService()->init(settings);

    UpdatePreferencePage page;
    page.init();
    control<QCheckBox>(&page, "automaticCheckBox")->setChecked(automatic);
    control<QComboBox>(&page, "checkIntervalPopup")->setCurrentIndex(index);
    QVERIFY(page.apply());

    const QSettings file(settings->fileName(), settings->format());
    QCOMPARE(file.value(QStringLiteral("/update/isAutomatic")).toString(),
        automatic ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(
        file.value(QStringLiteral("/update/checkInterval")).toString(), QString::number(interval));
    QCOMPARE(file.contains(QStringLiteral("/update/nextCheck")), automatic);
}

// "Check now..." runs a visible check over the page; while it runs, another click sends
// nothing.
void tst_UpdatePreferencePage::checkNow()
{
    HttpTestServer server([](QTcpSocket*, const QByteArray&) {});
    wyl::HelpManager::instance()->setTarven_PADFileBaseURL(QString::fromLatin1(server.baseUrl()));
    UpdateService* service = freshService();

    UpdatePreferencePage page;
    page.show();
    auto* button = control<QPushButton>(&page, "checkNowButton");
    button->click();
    QVERIFY(service->isChecking());
    QTRY_COMPARE(server.requests.size(), 1);
    button->click();
    QTest::qWait(100);
    QCOMPARE(server.requests.size(), 1);

    auto* progress = page.findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    cancel->click();
    QVERIFY(!service->isChecking());
}

WYL_TEST_MAIN(tst_UpdatePreferencePage)
#include "tst_updatepreferencepage.moc"
