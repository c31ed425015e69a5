// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/updateservice.h>

#include <QDateTime>

class QSettings;
class QVariant;

namespace wyl {

/// When automatic update checks are due and which versions they may announce, and how that is
/// kept in the application's settings ("/update/isAutomatic", "/update/checkInterval",
/// "/update/nextCheck"; "/update/skippedVersion", "/update/remindVersion",
/// "/update/remindAfter"). It knows nothing of timers, sessions or windows.
class UpdateSchedule
{
public:
    using Interval = UpdateService::UpdateInterval;

    static constexpr Interval DefaultInterval = UpdateService::Monthly;
    /// The intervals a schedule holds, in days. Any of them is kept (one that is no
    /// UpdateInterval makes every check due at once); the rest is no interval.
    static constexpr int MinimumDays = 0;
    static constexpr int MaximumDays = 31;

    bool isAutomatic() const;
    void setAutomatic(bool automatic);

    Interval interval() const;
    /// Takes @p interval when it lies between MinimumDays and MaximumDays; otherwise warns and
    /// takes DefaultInterval.
    void setInterval(Interval interval);

    /// When the next automatic check is due; invalid when no date is set.
    QDateTime nextCheck() const;
    void setNextCheck(const QDateTime& date);

    /// One interval after @p now: a day, a week, a calendar month; @p now itself for an
    /// interval that is none of these.
    QDateTime dateAfter(const QDateTime& now) const;
    /// With automatic checks on, sets the next check one interval after @p now when @p force
    /// is true or no date is set. Returns whether the next check date changed.
    bool advance(const QDateTime& now, bool force);
    /// True when no date is set or the date is not later than @p now.
    bool isDue(const QDateTime& now) const;

    /// The version the user chose to skip; empty when none.
    QString skippedVersion() const;
    /// Takes @p version, or nothing when it is no version (see isStorableVersion()).
    void setSkippedVersion(const QString& version);

    /// The version whose announcement the user postponed, and until when; empty and invalid
    /// when there is none.
    QString remindVersion() const;
    QDateTime remindAfter() const;
    /// Postpones announcing @p version until @p after; an empty version, one that is no
    /// version or an invalid date clears the reminder.
    void setReminder(const QString& version, const QDateTime& after);
    /// When an announcement postponed at @p now is due again: one interval later, and at least
    /// a day for an interval that is none of Daily, Weekly and Monthly.
    QDateTime reminderAfter(const QDateTime& now) const;

    /// A version that may be stored: not empty, at most MaximumVersionLength characters, no
    /// control characters.
    static bool isStorableVersion(const QString& version);
    static constexpr int MaximumVersionLength = 100;

    /// Reads the schedule from @p settings; a value that is missing keeps the current one, an
    /// interval that is no number of days between MinimumDays and MaximumDays becomes
    /// DefaultInterval with a warning. A stored version that is no version, and a reminder
    /// without a valid date, are dropped with a warning.
    void read(const QSettings& settings);
    /// Writes the schedule into @p settings (the date only while automatic checks are on; the
    /// skipped version and the reminder only when set, else their keys are removed) and syncs
    /// them; false, with a warning, when the values did not reach the file.
    bool write(QSettings& settings) const;

    /// The interval that the setting @p value names, or @p fallback when it names none.
    static Interval intervalFromSetting(const QVariant& value, Interval fallback);

    bool operator==(const UpdateSchedule& other) const;
    bool operator!=(const UpdateSchedule& other) const { return !(*this == other); }

private:
    bool m_automatic = true;
    Interval m_interval = DefaultInterval;
    QDateTime m_nextCheck;
    QString m_skippedVersion;
    QString m_remindVersion;
    QDateTime m_remindAfter;
};

} // namespace wyl
