// SPDX-License-Identifier: LGPL-2.1-or-later
// The update schedule as it is read back from a settings file that anything may have written:
// the user by hand, another version of the application, a broken disk.
#include "fuzzsupport.h"

#include "net/updateschedule_p.h"

#include <wyl/updateservice.h>

#include <QSettings>

namespace {
QString settingsPath;
QString copyPath;

bool isInterval(int days)
{
    return days >= wyl::UpdateSchedule::MinimumDays && days <= wyl::UpdateSchedule::MaximumDays;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wyl::fuzz::startApplication();
    settingsPath = wyl::fuzz::homePath() + QLatin1String("/schedule.ini");
    copyPath = wyl::fuzz::homePath() + QLatin1String("/schedule-copy.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wyl::fuzz::writeFile(settingsPath, data, size);
    const QDateTime now(QDate(2024, 1, 31), QTime(10, 30));
    {
        const QSettings file(settingsPath, QSettings::IniFormat);
        wyl::UpdateSchedule schedule;
        schedule.read(file);
        const int days = static_cast<int>(schedule.interval());
        wyl::fuzz::check(isInterval(days), "the interval read is 0 to 31 days");

        // What is written reads back the same.
        QFile::remove(copyPath);
        {
            QSettings copy(copyPath, QSettings::IniFormat);
            wyl::fuzz::check(schedule.write(copy), "the schedule is written");
        }
        const QSettings copy(copyPath, QSettings::IniFormat);
        wyl::UpdateSchedule again;
        again.setAutomatic(!schedule.isAutomatic());
        again.read(copy);
        wyl::fuzz::check(again.isAutomatic() == schedule.isAutomatic(), "automatic reads back");
        wyl::fuzz::check(again.interval() == schedule.interval(), "the interval reads back");
        wyl::fuzz::check(
            again.skippedVersion() == schedule.skippedVersion(), "the skipped version reads back");
        wyl::fuzz::check(again.remindVersion() == schedule.remindVersion()
                && again.remindAfter() == schedule.remindAfter(),
            "the postponed announcement reads back");
        wyl::fuzz::check(schedule.skippedVersion().isEmpty()
                || wyl::UpdateSchedule::isStorableVersion(schedule.skippedVersion()),
            "a skipped version read is a version");
        const bool dateKept = schedule.isAutomatic() && schedule.nextCheck().isValid();
        wyl::fuzz::check(again.nextCheck() == (dateKept ? schedule.nextCheck() : QDateTime())
                && again.nextCheck().isValid() == dateKept,
            "the date reads back while checks are automatic");

        // A day, a week or a month ahead is not due; any other interval is due at once.
        schedule.setAutomatic(true);
        schedule.advance(now, true);
        const bool regular = days == wyl::UpdateService::Daily || days == wyl::UpdateService::Weekly
            || days == wyl::UpdateService::Monthly;
        wyl::fuzz::check(schedule.isDue(now) != regular, "a check is due as its interval says");
    }
    {
        // The service reads through the schedule too, and schedules without a window.
        QSettings file(settingsPath, QSettings::IniFormat);
        wyl::UpdateService service;
        service.init(&file);
        wyl::fuzz::check(isInterval(static_cast<int>(service.checkInterval())),
            "the service's interval is 0 to 31 days");
        service.checkForUpdatesInBackground();
    }
    return 0;
}
