// SPDX-License-Identifier: LGPL-2.1-or-later
#include "net/updateschedule_p.h"

#include "wyltest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

using wyl::UpdateSchedule;
using wyl::UpdateService;

namespace {

// These tests check how UpdateSchedule computes dates and how it keeps its values in QSettings.
// The date tests hand in a fixed moment as "now", so the clock of the machine plays no part;
// January 31 of a leap year also makes the end of February matter. The settings tests go through
// real INI files, which newFile creates in a temporary folder under a new name for each call. One
// rule runs through setInterval, readInterval and nativeValues: 0 to 31 days are kept, and other
// numbers become 30. Only 1, 7 and 30 have a step of their own in dateAfter.
const QDateTime wednesday(QDate(2024, 1, 31), QTime(10, 30));

// Used as a regular expression that may match anywhere in the warning. It holds no special
// characters, so it matches literally.
const QString noIntervalWarning = QStringLiteral("no interval of 0 to 31 days");

// Where the stored date lies, seen from wednesday: advance() turns Past into two days earlier,
// Future into three days later and None into an invalid date.
enum class Stored
{
    None,
    Past,
    Future
};

} // namespace

class tst_UpdateSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void defaults();
    void dateAfter_data();
    void dateAfter();
    void advance_data();
    void advance();
    void setInterval_data();
    void setInterval();
    void readInterval_data();
    void readInterval();
    void nativeValues_data();
    void nativeValues();
    void writeAndRead_data();
    void writeAndRead();
    void missingKeysKeepValues();
    void writeFailureIsReported();
    void announcementsReadBack_data();
    void announcementsReadBack();
    void reminderAfter_data();
    void reminderAfter();

private:
    QString newFile(const QByteArray& content = QByteArray());
    // Removed with all its files when the test object goes.
    QTemporaryDir m_dir;
    // Only counts up, so no path comes twice. QSettings caches parsed files by path, and a reused
    // name could bring in keys of an earlier row.
    int m_files = 0;
};

void tst_UpdateSchedule::initTestCase()
{
    // QtTest runs this slot first and skips the tests when it fails, so newFile can rely on the
    // folder.
    QVERIFY(m_dir.isValid());
}

// A failure gives only a warning, because QVERIFY returns without a value and cannot stand in a
// function that returns a string. The file is closed on return, so the content is on disk before
// QSettings opens it.
QString tst_UpdateSchedule::newFile(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("settings-%1.ini").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// A schedule without a date counts as due. It takes advance() to give a first run its date and so
// put the check off.
void tst_UpdateSchedule::defaults()
{
    const UpdateSchedule schedule;
    QVERIFY(schedule.isAutomatic());
    QCOMPARE(schedule.interval(), UpdateService::Monthly);
    QVERIFY(!schedule.nextCheck().isValid());
    QVERIFY(schedule.isDue(wednesday));
}

void tst_UpdateSchedule::dateAfter_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    const QTime time(10, 30);
    QTest::newRow("daily, into the next month")
        << 1 << wednesday << QDateTime(QDate(2024, 2, 1), time);
    QTest::newRow("weekly, into the next year")
        << 7 << QDateTime(QDate(2023, 12, 28), time) << QDateTime(QDate(2024, 1, 4), time);
    // February 31 does not exist, so the last day of February is taken. Adding 30 days would give
    // March 1.
    QTest::newRow("monthly, January 31 of a leap year")
        << 30 << wednesday << QDateTime(QDate(2024, 2, 29), time);
    // In a common year the same step ends on February 28, where 30 days would give March 2.
    QTest::newRow("monthly, January 31")
        << 30 << QDateTime(QDate(2023, 1, 31), time) << QDateTime(QDate(2023, 2, 28), time);
    // 30 stands for a calendar month: March 1 leads to April 1, while 30 days would end on March
    // 31.
    QTest::newRow("monthly is not 30 days")
        << 30 << QDateTime(QDate(2024, 3, 1), time) << QDateTime(QDate(2024, 4, 1), time);
    // setInterval keeps 3, but dateAfter has no step for it and returns "now", which isDue()
    // already counts as due.
    QTest::newRow("odd interval: now") << 3 << wednesday << wednesday;
    QTest::newRow("0 days: now") << 0 << wednesday << wednesday;
    QTest::newRow("31 days: now") << 31 << wednesday << wednesday;
}

void tst_UpdateSchedule::dateAfter()
{
    QFETCH(int, interval);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);
    UpdateSchedule schedule;
    // The cast lets a row pass numbers for which the enumeration has no name.
    schedule.setInterval(UpdateService::UpdateInterval(interval));
    QCOMPARE(schedule.dateAfter(now), expected);
}

// The column "changes" is both the expected return value and whether the object differs
// afterwards. "due" is asked after the call, for the same moment.
void tst_UpdateSchedule::advance_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<bool>("due");

    // With no date stored, the first check is set one week ahead, so a new schedule does not check
    // at once.
    QTest::newRow("first run sets a date") << true << Stored::None << false << true << false;
    // Without force a passed date is left alone. Moving it would make the check no longer due
    // before it was done.
    QTest::newRow("a date in the past stays, due")
        << true << Stored::Past << false << false << true;
    QTest::newRow("a date ahead stays") << true << Stored::Future << false << false << false;
    // The new date counts from now and not from the stored one: January 29 becomes February 7, not
    // February 5.
    QTest::newRow("forced from the past") << true << Stored::Past << true << true << false;
    QTest::newRow("forced from ahead") << true << Stored::Future << true << true << false;
    // isDue() looks at the date alone and says true even when automatic checks are off, so it does
    // not replace isAutomatic().
    QTest::newRow("off: no date is set") << false << Stored::None << true << false << true;
    QTest::newRow("off: a past date stays") << false << Stored::Past << true << false << true;
}

void tst_UpdateSchedule::advance()
{
    QFETCH(bool, automatic);
    QFETCH(Stored, stored);
    QFETCH(bool, force);
    QFETCH(bool, changes);
    QFETCH(bool, due);

    QDateTime storedDate;
    if (stored == Stored::Past)
        storedDate = wednesday.addDays(-2);
    else if (stored == Stored::Future)
        storedDate = wednesday.addDays(3);
    UpdateSchedule schedule;
    schedule.setAutomatic(automatic);
    schedule.setInterval(UpdateService::Weekly);
    schedule.setNextCheck(storedDate);
    // Compared after the call to show that the return value is true exactly when something in the
    // schedule has changed.
    const UpdateSchedule before = schedule;

    QCOMPARE(schedule.advance(wednesday, force), changes);
    QCOMPARE(schedule != before, changes);
    // The interval is set to weekly above, hence the 7 days.
    QCOMPARE(schedule.nextCheck(), changes ? wednesday.addDays(7) : storedDate);
    QCOMPARE(schedule.isDue(wednesday), due);
    // Due is "not later than now": the very moment counts.
    if (schedule.nextCheck().isValid())
        QVERIFY(schedule.isDue(schedule.nextCheck()));
}

void tst_UpdateSchedule::setInterval_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("kept");
    QTest::newRow("daily") << 1 << 1;
    QTest::newRow("weekly") << 7 << 7;
    QTest::newRow("nothing chosen") << 0 << 0;
    QTest::newRow("31") << 31 << 31;
    // A number out of range becomes the monthly default; it is not clamped to 31.
    QTest::newRow("32") << 32 << 30;
    QTest::newRow("-1") << -1 << 30;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 30;
}

// An interval handed in from code follows the same rule as one read from a file.
void tst_UpdateSchedule::setInterval()
{
    QFETCH(int, days);
    QFETCH(int, kept);
    UpdateSchedule schedule;
    // Starting from Daily shows that a refused value gives Monthly and does not leave the earlier
    // interval in place. From a new schedule, which is monthly already, the two would look the
    // same.
    schedule.setInterval(UpdateService::Daily);
    // An expected message that does not arrive fails the test, so this also proves that the
    // warning is given. It has to be announced before the call.
    if (kept != days)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(noIntervalWarning));
    schedule.setInterval(UpdateService::UpdateInterval(days));
    QCOMPARE(int(schedule.interval()), kept);
}

void tst_UpdateSchedule::readInterval_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("interval");
    QTest::newRow("daily") << QByteArray("1") << 1;
    QTest::newRow("weekly") << QByteArray("7") << 7;
    QTest::newRow("monthly") << QByteArray("30") << 30;
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("14") << QByteArray("14") << 14;
    QTest::newRow("31") << QByteArray("31") << 31;
    QTest::newRow("32") << QByteArray("32") << 30;
    QTest::newRow("1000") << QByteArray("1000") << 30;
    QTest::newRow("-1") << QByteArray("-1") << 30;
    // This is 2^32 - 1, which a cast to a 32-bit int would turn into -1.
    QTest::newRow("-1 as unsigned") << QByteArray("4294967295") << 30;
    // The low 32 bits of this number are 7, so the range has to be checked before the value is
    // narrowed to an int.
    QTest::newRow("2^32 + 7") << QByteArray("4294967303") << 30;
    QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999999") << 30;
    QTest::newRow("hexadecimal") << QByteArray("0x07") << 30;
    QTest::newRow("a word") << QByteArray("weekly") << 30;
    QTest::newRow("a fraction") << QByteArray("7.5") << 30;
    // QSettings splits an INI value at commas into a string list; the first entry is not taken for
    // the interval.
    QTest::newRow("a list") << QByteArray("7, 1") << 30;
    // A key with an empty value is not a missing key: it gives the default with a warning, while a
    // missing key keeps the interval.
    QTest::newRow("empty") << QByteArray() << 30;
    // QSettings turns this escape into a NUL character after the 7, and the value no longer counts
    // as a number.
    QTest::newRow("an escaped NUL") << QByteArray("7\\0") << 30;
    // The size is given because the array would otherwise end at the NUL.
    QTest::newRow("a NUL byte") << QByteArray("7\0", 2) << 30;
    QTest::newRow("a control character") << QByteArray("\x01\x1b[31m") << 30;
    QTest::newRow("invalid UTF-8") << QByteArray("7\xff\xfe") << 30;
    QTest::newRow("a stored byte array of digits") << QByteArray("@ByteArray(7)") << 7;
    QTest::newRow("a stored byte array of letters") << QByteArray("@ByteArray(x)") << 30;
    // Reads back as an invalid variant and is treated like a missing key: the Daily set before the
    // read stays, without a warning.
    QTest::newRow("a stored invalid value") << QByteArray("@Invalid()") << 1;
}

// What a hand-edited file holds: an interval of 0 to 31 days is taken, anything else is the
// monthly default with a warning, never a value outside the enumeration.
void tst_UpdateSchedule::readInterval()
{
    QFETCH(QByteArray, value);
    QFETCH(int, interval);
    // The value goes in as raw bytes, so it passes through the unescaping and splitting of
    // QSettings as a hand-written line would.
    const QString file = newFile("[update]\ncheckInterval=" + value + "\n");
    QSettings settings(file, QSettings::IniFormat);

    UpdateSchedule schedule;
    schedule.setInterval(UpdateService::Daily);
    // 30 is both a good value and the fallback, so the text decides: only "30" itself must be read
    // in silence.
    if (interval == 30 && value != "30")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(noIntervalWarning));
    else
        QTest::failOnWarning(QRegularExpression(noIntervalWarning));
    schedule.read(settings);
    QCOMPARE(int(schedule.interval()), interval);
}

void tst_UpdateSchedule::nativeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("interval");
    QTest::newRow("int") << QVariant(7) << 7;
    QTest::newRow("negative int") << QVariant(-1) << 30;
    QTest::newRow("unsigned") << QVariant(4294967295U) << 30;
    QTest::newRow("64 bits that end like 7 in 32") << QVariant(qint64(4294967303LL)) << 30;
    // true converts to the number 1 and so passes as daily.
    QTest::newRow("bool") << QVariant(true) << 1;
    QTest::newRow("string") << QVariant(QStringLiteral("30")) << 30;
    // A date does not convert to a number, so its day, the 7th, is not picked up.
    QTest::newRow("date") << QVariant(QDate(2024, 1, 7)) << 30;
    QTest::newRow("invalid") << QVariant() << 30;
}

// Formats other than INI keep types; the value is still checked as a number first.
void tst_UpdateSchedule::nativeValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, interval);
    QCOMPARE(int(UpdateSchedule::intervalFromSetting(value, UpdateService::Monthly)), interval);
}

void tst_UpdateSchedule::writeAndRead_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("nextCheck");
    QTest::addColumn<bool>("dateStored");
    QTest::newRow("weekly with a date") << true << 7 << wednesday << true;
    QTest::newRow("daily without a date") << true << 1 << QDateTime() << false;
    // With automatic checks off the date is not written, although the schedule was given one.
    QTest::newRow("off drops the date") << false << 30 << wednesday << false;
    QTest::newRow("odd interval") << true << 3 << wednesday << true;
}

void tst_UpdateSchedule::writeAndRead()
{
    QFETCH(bool, automatic);
    QFETCH(int, interval);
    QFETCH(QDateTime, nextCheck);
    QFETCH(bool, dateStored);

    // A date stored earlier must go when the schedule no longer has one.
    const QString file = newFile("[update]\nnextCheck=@DateTime(garbage)\n");
    UpdateSchedule written;
    written.setAutomatic(automatic);
    written.setInterval(UpdateService::UpdateInterval(interval));
    written.setNextCheck(nextCheck);
    {
        // The block ends the writer before the reader opens the file; the destructor of QSettings
        // writes out what is still pending.
        QSettings settings(file, QSettings::IniFormat);
        QVERIFY(written.write(settings));
    }

    const QSettings reader(file, QSettings::IniFormat);
    // The keys are read directly to fix their names. A key renamed in both write() and read()
    // would pass the round trip below and still lose the settings already stored.
    QCOMPARE(reader.value(QStringLiteral("/update/isAutomatic")).toBool(), automatic);
    QCOMPARE(reader.value(QStringLiteral("/update/checkInterval")).toInt(), interval);
    QCOMPARE(reader.contains(QStringLiteral("/update/nextCheck")), dateStored);

    UpdateSchedule read;
    // Set to the opposite first, so the right value can only have come from the file.
    read.setAutomatic(!automatic);
    read.read(reader);
    QCOMPARE(read.isAutomatic(), automatic);
    QCOMPARE(int(read.interval()), interval);
    QCOMPARE(read.nextCheck(), dateStored ? nextCheck : QDateTime());
}

// Absent keys differ in meaning: the switch and the interval stay as they are, but the date is
// cleared, because write() leaves its key out when there is no date.
void tst_UpdateSchedule::missingKeysKeepValues()
{
    const QSettings empty(newFile(), QSettings::IniFormat);
    UpdateSchedule schedule;
    schedule.setAutomatic(false);
    schedule.setInterval(UpdateService::Weekly);
    schedule.setNextCheck(wednesday);
    schedule.read(empty);
    QVERIFY(!schedule.isAutomatic());
    QCOMPARE(schedule.interval(), UpdateService::Weekly);
    // No stored date is no date.
    QVERIFY(!schedule.nextCheck().isValid());
}

// A file that cannot be written (its folder is a file, which stops even root) is reported.
void tst_UpdateSchedule::writeFailureIsReported()
{
    const QString notAFolder = newFile("a file");
    QSettings settings(notAFolder + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    UpdateSchedule schedule;
    schedule.setInterval(UpdateService::Weekly);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("update schedule could not be written")));
    // QSettings collects values in memory and reports no error on setting them, so the failure
    // shows only once the file has been synced.
    QVERIFY(!schedule.write(settings));
}

void tst_UpdateSchedule::announcementsReadBack_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("remind");
    QTest::addColumn<bool>("warns");
    QTest::newRow("nothing stored") << QByteArray() << QString() << QString() << false;
    QTest::newRow("skipped and reminded") << QByteArray("skippedVersion=2.4.1\nremindVersion=2.5\n"
                                                        "remindAfter=2026-01-01T10:00:00\n")
                                          << "2.4.1"
                                          << "2.5" << false;
    // The overlong version is dropped whole and not shortened, since a shortened one would name
    // another version.
    QTest::newRow("a version of 101 characters")
        << QByteArray("skippedVersion=") + QByteArray(101, '1') + '\n'
        << QString() << QString() << true;
    // The doubled backslash leaves an INI escape in the file, which QSettings turns into the
    // escape character.
    QTest::newRow("a control character")
        << QByteArray("skippedVersion=2.0\\x1b[31m\n") << QString() << QString() << true;
    QTest::newRow("a list") << QByteArray("skippedVersion=2.0, 2.1\n") << QString() << QString()
                            << true;
    // A version to remind of is kept only together with a valid date; if either is unusable, both
    // are empty afterwards.
    QTest::newRow("a reminder without date")
        << QByteArray("remindVersion=2.5\n") << QString() << QString() << true;
    QTest::newRow("a reminder with no date")
        << QByteArray("remindVersion=2.5\nremindAfter=soon\n") << QString() << QString() << true;
}

// What a hand-edited file holds in the keys of skipped and postponed versions: a version, or
// nothing with a warning; and what is written reads back the same.
void tst_UpdateSchedule::announcementsReadBack()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, skipped);
    QFETCH(QString, remind);
    QFETCH(bool, warns);

    const QSettings file(newFile("[update]\n" + lines), QSettings::IniFormat);
    // Two different messages can come, one about the reminder date and one about the version, so
    // the pattern accepts either.
    if (warns)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("remindAfter|no version")));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    UpdateSchedule schedule;
    schedule.read(file);
    QCOMPARE(schedule.skippedVersion(), skipped);
    QCOMPARE(schedule.remindVersion(), remind);
    // Version and date of a reminder come and go together.
    QCOMPARE(schedule.remindAfter().isValid(), !remind.isEmpty());

    QSettings copy(newFile(), QSettings::IniFormat);
    QVERIFY(schedule.write(copy));
    // Empty values leave no key behind, so the second read finds nothing to warn about.
    QCOMPARE(copy.contains(QStringLiteral("/update/skippedVersion")), !skipped.isEmpty());
    QCOMPARE(copy.contains(QStringLiteral("/update/remindAfter")), !remind.isEmpty());
    UpdateSchedule again;
    again.read(copy);
    QVERIFY(again == schedule);
}

void tst_UpdateSchedule::reminderAfter_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QDateTime>("after");
    QTest::newRow("daily") << 1 << wednesday.addDays(1);
    QTest::newRow("weekly") << 7 << wednesday.addDays(7);
    QTest::newRow("monthly: a calendar month")
        << 30 << QDateTime(QDate(2024, 2, 29), QTime(10, 30));
    // Such intervals make every check due at once; an announcement still waits.
    QTest::newRow("3 days") << 3 << wednesday.addDays(3);
    // 0 days still waits one day, or the announcement would come back at once.
    QTest::newRow("0 days: one day") << 0 << wednesday.addDays(1);
}

// Unlike dateAfter, odd intervals count here: 3 days from January 31 is February 3, where
// dateAfter returns the moment it was given.
void tst_UpdateSchedule::reminderAfter()
{
    QFETCH(int, interval);
    QFETCH(QDateTime, after);
    UpdateSchedule schedule;
    schedule.setInterval(UpdateService::UpdateInterval(interval));
    QCOMPARE(schedule.reminderAfter(wednesday), after);
}

WYL_TEST_MAIN(tst_UpdateSchedule)
#include "tst_updateschedule.moc"
