// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/subscriptionservice.h>
#include <wyl/updateservice.h>
#include <wyl/updatesession.h>

#include <QTest>

#include <functional>
#include <memory>

using namespace wyl;

namespace {

// The bound every request to the maker's servers has unless the application sets another,
// written out so that a default that grew fails here.
constexpr int defaultBoundMs = 30000;

// Reads and sets the time-out of one of the classes that send requests.
struct Bounded
{
    std::function<int()> get;
    std::function<void(int)> set;
};

using Make = std::function<Bounded(std::shared_ptr<QObject>*)>;

Make session()
{
    return [](std::shared_ptr<QObject>* keep) {
        auto object = std::make_shared<UpdateSession>(QStringLiteral("pad.xml"));
        *keep = object;
        UpdateSession* s = object.get();
        return Bounded { [s] { return s->transferTimeout(); },
            [s](int ms) { s->setTransferTimeout(ms); } };
    };
}

Make subscription()
{
    return [](std::shared_ptr<QObject>* keep) {
        auto object = std::make_shared<SubscriptionService>();
        *keep = object;
        SubscriptionService* s = object.get();
        return Bounded { [s] { return s->transferTimeout(); },
            [s](int ms) { s->setTransferTimeout(ms); } };
    };
}

Make updateService()
{
    return [](std::shared_ptr<QObject>* keep) {
        auto object = std::make_shared<UpdateService>();
        *keep = object;
        UpdateService* s = object.get();
        return Bounded { [s] { return s->transferTimeout(); },
            [s](int ms) { s->setTransferTimeout(ms); } };
    };
}

} // namespace

Q_DECLARE_METATYPE(Make)

// The time-outs of the HTTP requests, as an application gets them without setting any: a
// request to a server that accepts and never answers must end, and soon.
class tst_TransferTimeouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults_data();
    void defaults();
    void constants();
};

void tst_TransferTimeouts::defaults_data()
{
    QTest::addColumn<Make>("make");
    // Set, then the value the object reports.
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");

    const QList<std::pair<const char*, Make>> classes = { { "update session", session() },
        { "subscription service", subscription() }, { "update service", updateService() } };
    for (const auto& [name, make] : classes) {
        QTest::addRow("%s, untouched", name) << make << -2 << defaultBoundMs;
        QTest::addRow("%s, set to 0", name) << make << 0 << defaultBoundMs;
        QTest::addRow("%s, set below 0", name) << make << -1 << defaultBoundMs;
        QTest::addRow("%s, set to 1 ms", name) << make << 1 << 1;
        QTest::addRow("%s, set to 5 s", name) << make << 5000 << 5000;
    }
}

// No value an application sets leaves a request without a bound.
void tst_TransferTimeouts::defaults()
{
    QFETCH(Make, make);
    QFETCH(int, set);
    QFETCH(int, expected);
    std::shared_ptr<QObject> keep;
    const Bounded bounded = make(&keep);
    QCOMPARE(bounded.get(), defaultBoundMs);
    if (set != -2) {
        bounded.set(7);
        bounded.set(set);
    }
    QCOMPARE(bounded.get(), expected);
}

void tst_TransferTimeouts::constants()
{
    QCOMPARE(UpdateSession::DefaultTransferTimeout, defaultBoundMs);
    QCOMPARE(SubscriptionService::DefaultTransferTimeout, defaultBoundMs);
}

WYL_TEST_MAIN(tst_TransferTimeouts)
#include "tst_transfertimeouts.moc"
