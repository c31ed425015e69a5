// SPDX-License-Identifier: LGPL-2.1-or-later
#include "net/versionorder_p.h"

#include "wyltest.h"

using wyl::VersionOrder;

// Checks that VersionOrder::compare gives -1, 0 or 1 as expected and that its answers fit
// together. compare() goes through a table of pairs, each with its expected sign, and asks for
// both directions. isAnOrder() needs no expected values: it compares the entries of one mixed list
// with each other and looks for contradictions.
class tst_VersionOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
    void isAnOrder();
};

void tst_VersionOrder::compare_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("order");
    const auto row = [](const char* name, const char* first, const char* second, int order) {
        QTest::newRow(name) << QString::fromUtf8(first) << QString::fromUtf8(second) << order;
    };
    row("numbers, not text", "1.9", "1.10", -1);
    row("equal", "2.4.1", "2.4.1", 0);
    row("missing numbers are 0", "1.2", "1.2.0", 0);
    row("a fourth number counts", "1.2.3", "1.2.3.9", -1);
    row("a fifth number counts", "1.2.3.4.5", "1.2.3.4.6", -1);
    row("a zero fourth number is none", "1.2.3.0", "1.2.3", 0);
    row("major wins", "1.99.99", "2", -1);
    row("release candidate before the release", "2.0.0-rc1", "2.0.0", -1);
    row("release after its release candidate", "2.0.0", "2.0.0-rc1", 1);
    row("a pre-release of a later version", "1.9.9", "2.0.0-alpha", -1);
    row("suffix without a separator", "2.0b", "2.0", -1);
    row("alpha before beta", "2.0-alpha", "2.0-beta", -1);
    row("beta before rc", "2.0 Beta 3", "2.0 RC 1", -1);
    row("dev before alpha", "3.0-dev", "3.0-alpha", -1);
    row("pre before rc", "3.0-pre2", "3.0-rc1", -1);
    // The letter b is read as beta, and the separators around it do not count, so both suffixes
    // come down to beta and 3.
    row("b is beta", "2.0b3", "2.0-beta.3", 0);
    row("case does not count", "2.0-RC1", "2.0-rc1", 0);
    row("suffix numbers are numbers", "2.0-rc2", "2.0-rc10", -1);
    row("a longer suffix comes later", "2.0-rc", "2.0-rc.1", -1);
    // By the alphabet gamma would come before rc. The known words rank first, and other words
    // follow them.
    row("other words after rc", "2.0-gamma", "2.0-rc", 1);
    row("other words alphabetically", "2.0-gamma", "2.0-delta", 1);
    row("numbers before words in the suffix", "2.0-1", "2.0-a", -1);
    row("leading v", "v2.1", "2.1", 0);
    row("build metadata ignored", "2.1+build.7", "2.1", 0);
    row("leading zeros", "007.1", "7.1", 0);
    // As text the 9 would sort after the 1, and neither number fits into 32 bits.
    row("numbers of any size", "99999999999", "100000000000", -1);
    row("huge equal numbers", "123456789012345678901234567890", "123456789012345678901234567890",
        0);
    row("empty is 0", "", "0.0.1", -1);
    row("empty equals 0", "", "0", 0);
    // Without a leading number the text counts as 0 with the suffix "unknown". A suffix puts it
    // before plain 0, and so before 0.0.1.
    row("words only count as 0 with a suffix", "unknown", "0.0.1", -1);
    row("white space around", " 1.2 \n", "1.2", 0);
    row("a trailing dot", "1.2.", "1.2", 0);
    row("markup is a suffix", "3.0<b>", "3.0", -1);
    // Read as digits this would be 1.2 and come after 0.1. It is taken as a word instead, so it
    // counts as 0 with a suffix.
    row("non-Latin digits are no number", "١.٢", "0.1", -1);
}

void tst_VersionOrder::compare()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, order);
    QCOMPARE(VersionOrder::compare(first, second), order);
    // Swapping the two must turn the sign around, and equal versions must stay at 0.
    QCOMPARE(VersionOrder::compare(second, first), -order);
}

// Antisymmetric and transitive over a mixed set, so that sorting by it is well defined.
void tst_VersionOrder::isAnOrder()
{
    // The list holds a null string and different spellings of equal versions, such as 1.0 and
    // v1.0, so ties are tested as well.
    const QStringList versions { QStringLiteral("1.0"), QStringLiteral("1.0.0.1"),
        QStringLiteral("1.0-rc1"), QStringLiteral("1.0b"), QStringLiteral("1.0-beta.2"),
        QStringLiteral("1.0-x"), QStringLiteral("1.0-1"), QStringLiteral("0.9"), QString(),
        QStringLiteral("v1.0"), QStringLiteral("1.0-dev"), QStringLiteral("1.0-rc.1"),
        QStringLiteral("1.0-gamma"), QStringLiteral("10") };
    for (const QString& a : versions) {
        QCOMPARE(VersionOrder::compare(a, a), 0);
        for (const QString& b : versions) {
            QCOMPARE(VersionOrder::compare(a, b), -VersionOrder::compare(b, a));
            for (const QString& c : versions) {
                // Using <= carries ties through the chain too: if a equals b and b equals c,
                // neither a nor c may come after the other. The 14 entries give 2744 triples.
                if (VersionOrder::compare(a, b) <= 0 && VersionOrder::compare(b, c) <= 0) {
                    QVERIFY2(VersionOrder::compare(a, c) <= 0,
                        qPrintable(a + QLatin1Char(' ') + b + QLatin1Char(' ') + c));
                }
            }
        }
    }
}

WYL_TEST_MAIN(tst_VersionOrder)
#include "tst_versionorder.moc"
