// SPDX-License-Identifier: LGPL-2.1-or-later
#include "updateschedule_p.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace wyl {

namespace {
// Keeps the dates and versions that steer automatic checks as plain state, and converts them to
// and from QSettings. The current time is passed in by callers, so nothing here reads a clock.
// Intervals and versions go through the same range and text tests whether they come from a setter
// or from the settings. advance() moves the check date, isDue() judges it, and operator== tells a
// caller whether there is anything new to write.
const QString keyAutomatic = QStringLiteral("/update/isAutomatic");
const QString keyInterval = QStringLiteral("/update/checkInterval");
const QString keyNextCheck = QStringLiteral("/update/nextCheck");
const QString keySkipped = QStringLiteral("/update/skippedVersion");
const QString keyRemindVersion = QStringLiteral("/update/remindVersion");
const QString keyRemindAfter = QStringLiteral("/update/remindAfter");

// Takes 64 bits so that a large number is judged before it is narrowed: 4294967297 is refused
// here, while cut to 32 bits it would pass as 1.
bool isInterval(qint64 days)
{
    return days >= UpdateSchedule::MinimumDays && days <= UpdateSchedule::MaximumDays;
}

// Checked as a number before it becomes an enumerator, so that no other value is ever held in
// one.
std::optional<UpdateSchedule::Interval> intervalOf(const QVariant& value)
{
    // Text must be the number and nothing else: the conversion stops at a NUL and leaves it
    // and what follows unread.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    // " 7 " passes and "7 days" does not; values that are not text skip the pattern and are left
    // to the conversion.
    if (value.typeId() == QMetaType::QString && !number.match(value.toString()).hasMatch())
        return std::nullopt;
    bool isNumber = false;
    // Digits that overflow 64 bits leave isNumber false, as does a missing value, so both end as
    // no interval.
    const qint64 days = value.toLongLong(&isNumber);
    if (!isNumber || !isInterval(days))
        return std::nullopt;
    return static_cast<UpdateSchedule::Interval>(days);
}

void warnNoInterval(const char* subject, const QString& value)
{
    // Hand-edited files may hold anything: quoted and cut short, it cannot garble the log.
    qWarning().nospace() << "UpdateService: " << subject << " " << value.left(40)
                         << ", which is no interval of " << UpdateSchedule::MinimumDays << " to "
                         << UpdateSchedule::MaximumDays << " days; checking monthly instead";
}

// A version read back from the settings, or nothing, with a warning, when the file holds
// something else there.
QString storedVersion(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    // A missing key is the normal state when nothing is skipped or postponed, so it gives an empty
    // version without a warning.
    if (!value.isValid())
        return QString();
    const QString version = value.toString();
    if (value.typeId() == QMetaType::QString && UpdateSchedule::isStorableVersion(version))
        return version;
    qWarning().nospace() << "UpdateService: the setting \"" << key << "\" holds "
                         << version.left(40) << ", which is no version; it is ignored";
    return QString();
}

// Removing the key instead of storing an empty text keeps storedVersion() from warning at the next
// read, since an empty text is no storable version.
void storeOrRemove(QSettings& settings, const QString& key, const QVariant& value, bool store)
{
    if (store)
        settings.setValue(key, value);
    else
        settings.remove(key);
}
} // namespace

bool UpdateSchedule::isAutomatic() const
{
    return m_automatic;
}

void UpdateSchedule::setAutomatic(bool automatic)
{
    m_automatic = automatic;
}

UpdateSchedule::Interval UpdateSchedule::interval() const
{
    return m_interval;
}

void UpdateSchedule::setInterval(Interval interval)
{
    // Read as a plain int: the caller may have converted any number.
    const int days = static_cast<int>(interval);
    if (isInterval(days)) {
        m_interval = interval;
        return;
    }
    warnNoInterval("the interval set is", QString::number(days));
    m_interval = DefaultInterval;
}

QDateTime UpdateSchedule::nextCheck() const
{
    return m_nextCheck;
}

void UpdateSchedule::setNextCheck(const QDateTime& date)
{
    m_nextCheck = date;
}

QDateTime UpdateSchedule::dateAfter(const QDateTime& now) const
{
    switch (m_interval) {
    case UpdateService::Daily:
    case UpdateService::Weekly:
        return now.addDays(static_cast<int>(m_interval));
    // addMonths() falls back to the last day of a shorter month: 31 January gives 28 or 29
    // February.
    case UpdateService::Monthly:
        // A calendar month: the same day of the next month, not 30 days.
        return now.addMonths(1);
    }
    // Reached for an accepted number that is no enumerator, such as 3; the date then equals now
    // and isDue() holds at once.
    return now;
}

bool UpdateSchedule::advance(const QDateTime& now, bool force)
{
    // Without force only a missing date is filled in, so a date that has passed stays and keeps
    // the check due until a forced call moves it.
    if (!m_automatic || (m_nextCheck.isValid() && !force))
        return false;
    const QDateTime next = dateAfter(now);
    // Validity is compared as well, so that setting the first date counts as a change whatever an
    // invalid date compares equal to.
    if (next == m_nextCheck && next.isValid() == m_nextCheck.isValid())
        return false;
    m_nextCheck = next;
    return true;
}

bool UpdateSchedule::isDue(const QDateTime& now) const
{
    return !m_nextCheck.isValid() || m_nextCheck <= now;
}

QString UpdateSchedule::skippedVersion() const
{
    return m_skippedVersion;
}

void UpdateSchedule::setSkippedVersion(const QString& version)
{
    m_skippedVersion = isStorableVersion(version) ? version : QString();
}

QString UpdateSchedule::remindVersion() const
{
    return m_remindVersion;
}

QDateTime UpdateSchedule::remindAfter() const
{
    return m_remindAfter;
}

void UpdateSchedule::setReminder(const QString& version, const QDateTime& after)
{
    // Version and date are set or cleared together, so a postponed version is never held without
    // the time at which it is due again.
    if (isStorableVersion(version) && after.isValid()) {
        m_remindVersion = version;
        m_remindAfter = after;
    } else {
        m_remindVersion.clear();
        m_remindAfter = QDateTime();
    }
}

QDateTime UpdateSchedule::reminderAfter(const QDateTime& now) const
{
    // With an interval of 0 dateAfter() returns now, so the reminder falls one day later; with 3
    // it falls three days later.
    const QDateTime next = dateAfter(now);
    // An interval that makes every check due at once must not make every announcement due.
    return next > now ? next : now.addDays(qMax(1, static_cast<int>(m_interval)));
}

bool UpdateSchedule::isStorableVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > MaximumVersionLength)
        return false;
    // The loop sees UTF-16 units, so a character outside the basic plane arrives as two surrogates
    // and makes the version unstorable.
    for (const QChar c : version) {
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            return false;
    }
    return true;
}

void UpdateSchedule::read(const QSettings& settings)
{
    m_automatic = settings.value(keyAutomatic, m_automatic).toBool();
    const QVariant stored = settings.value(keyInterval);
    if (stored.isValid()) {
        const std::optional<Interval> interval = intervalOf(stored);
        if (!interval)
            warnNoInterval("the setting \"/update/checkInterval\" holds", stored.toString());
        m_interval = interval.value_or(DefaultInterval);
    }
    // A missing date reads as invalid, which drops the current one and makes isDue() true.
    m_nextCheck = settings.value(keyNextCheck).toDateTime();
    m_skippedVersion = storedVersion(settings, keySkipped);
    const QString remind = storedVersion(settings, keyRemindVersion);
    const QDateTime after = settings.value(keyRemindAfter).toDateTime();
    if (!remind.isEmpty() && !after.isValid()) {
        qWarning("UpdateService: the setting \"/update/remindAfter\" holds no date; the "
                 "postponed announcement is due");
    }
    setReminder(remind, after);
}

bool UpdateSchedule::write(QSettings& settings) const
{
    settings.setValue(keyAutomatic, m_automatic);
    settings.setValue(keyInterval, static_cast<int>(m_interval));
    // With checks switched off the stored date goes too, so that once the settings are read back,
    // a later advance() finds no date and counts from its own now.
    if (m_automatic && m_nextCheck.isValid())
        settings.setValue(keyNextCheck, m_nextCheck);
    else
        settings.remove(keyNextCheck);
    storeOrRemove(settings, keySkipped, m_skippedVersion, !m_skippedVersion.isEmpty());
    storeOrRemove(settings, keyRemindVersion, m_remindVersion, !m_remindVersion.isEmpty());
    storeOrRemove(settings, keyRemindAfter, m_remindAfter, !m_remindVersion.isEmpty());
    // Forces the write now, so that status() can report a file that cannot be written.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    qWarning().nospace() << "UpdateService: the update schedule could not be written to "
                         << settings.fileName() << " ("
                         << (settings.status() == QSettings::AccessError ? "no access"
                                                                         : "format error")
                         << ")";
    return false;
}

UpdateSchedule::Interval UpdateSchedule::intervalFromSetting(
    const QVariant& value, Interval fallback)
{
    return intervalOf(value).value_or(fallback);
}

// A new member must be compared here too, or a change to it alone would not be written by
// UpdateService.
bool UpdateSchedule::operator==(const UpdateSchedule& other) const
{
    return m_automatic == other.m_automatic && m_interval == other.m_interval
        && m_nextCheck == other.m_nextCheck && m_nextCheck.isValid() == other.m_nextCheck.isValid()
        && m_skippedVersion == other.m_skippedVersion && m_remindVersion == other.m_remindVersion
        && m_remindAfter == other.m_remindAfter;
}

} // namespace wyl
