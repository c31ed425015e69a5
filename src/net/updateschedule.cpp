// SPDX-License-Identifier: LGPL-2.1-or-later
#include "updateschedule_p.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace wyl {

namespace {
const QString keyAutomatic = QStringLiteral("/update/isAutomatic");
const QString keyInterval = QStringLiteral("/update/checkInterval");
const QString keyNextCheck = QStringLiteral("/update/nextCheck");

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
    if (value.typeId() == QMetaType::QString && !number.match(value.toString()).hasMatch())
        return std::nullopt;
    bool isNumber = false;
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
    case UpdateService::Monthly:
        // A calendar month: the same day of the next month, not 30 days.
        return now.addMonths(1);
    }
    return now;
}

bool UpdateSchedule::advance(const QDateTime& now, bool force)
{
    if (!m_automatic || (m_nextCheck.isValid() && !force))
        return false;
    const QDateTime next = dateAfter(now);
    if (next == m_nextCheck && next.isValid() == m_nextCheck.isValid())
        return false;
    m_nextCheck = next;
    return true;
}

bool UpdateSchedule::isDue(const QDateTime& now) const
{
    return !m_nextCheck.isValid() || m_nextCheck <= now;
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
    m_nextCheck = settings.value(keyNextCheck).toDateTime();
}

bool UpdateSchedule::write(QSettings& settings) const
{
    settings.setValue(keyAutomatic, m_automatic);
    settings.setValue(keyInterval, static_cast<int>(m_interval));
    if (m_automatic && m_nextCheck.isValid())
        settings.setValue(keyNextCheck, m_nextCheck);
    else
        settings.remove(keyNextCheck);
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

bool UpdateSchedule::operator==(const UpdateSchedule& other) const
{
    return m_automatic == other.m_automatic && m_interval == other.m_interval
        && m_nextCheck == other.m_nextCheck && m_nextCheck.isValid() == other.m_nextCheck.isValid();
}

} // namespace wyl
