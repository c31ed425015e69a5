// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QSettings;
class QWidget;

namespace wyl {

/// Looks for newer versions of the application and tells the user about them.
///
/// A check downloads the application's PAD file (HelpManager::tarven_PADFileBaseURL() and
/// tarven_PADFile()) with an UpdateSession and compares its Program_Version with
/// QCoreApplication::applicationVersion(). A newer version is always announced; a visible
/// check also says when the software is up to date or the check failed, and shows a progress
/// dialog with a Cancel button while it runs.
///
/// Automatic checks follow a schedule kept in the application's settings: "/update/isAutomatic",
/// "/update/checkInterval" (days) and "/update/nextCheck". They are read by init() and written
/// whenever they change (by a setter, the preferences page or a finished check) and once more
/// when the service is destroyed.
class WYL_EXPORT UpdateService : public QObject
{
    Q_OBJECT
public:
    /// Days between automatic checks; Monthly means one calendar month. Its type is fixed, as
    /// its values come from settings files.
    enum UpdateInterval : int
    {
        Daily = 1,
        Weekly = 7,
        Monthly = 30,
    };
    Q_ENUM(UpdateInterval)

    /// A service with automatic monthly checks and no settings until init().
    UpdateService();
    /// Writes the schedule into the settings given to init() and stops any check still running.
    ~UpdateService() override;

    /// The registered service; creates and registers one without parent on first use.
    static UpdateService* instance();
    /// Installs @p service (null lets the next instance() create a default one) and deletes the
    /// previously registered service unless it is @p service itself.
    static void registerInstance(UpdateService* service);

    /// Takes @p settings (not owned; the service stops using them when they are deleted) and
    /// the PAD file name from the help manager, then reads the schedule. Call it once at
    /// start-up, after the help manager has its addresses.
    void init(QSettings* settings);

    /// The name of the PAD file below the help manager's PAD base URL; a check without one
    /// takes HelpManager::tarven_PADFile().
    QString padFile() const;
    /// Replaces the PAD file name for the next check.
    void setPadFile(const QString& padFile);

    /// The Program_Version of the last PAD file downloaded (white space around it removed);
    /// the running version before the first successful check. A version of more than 100
    /// characters is no version: that check failed and this stays.
    QString latestVersion() const;

    /// The interval between automatic checks. Another number of days from 0 to 31 is kept as
    /// it is and makes every automatic check due at once; any other number, in the settings or
    /// given to setCheckInterval(), is taken as Monthly, with a warning.
    UpdateInterval checkInterval() const;
    /// Sets the interval and stores it; the next check date stays until the next check or
    /// settings change.
    void setCheckInterval(UpdateInterval interval);

    /// Whether checks run on the schedule.
    bool isAutomaticCheckEnabled() const;
    /// Turns checks on the schedule on or off and stores that, without rescheduling.
    void setIsAutomaticCheckEnabled(bool enabled);

    /// The date and time at or after which an automatic check is due; invalid when none is set.
    QDateTime nextCheckDate() const;
    /// Sets and stores when the next automatic check is due; checkForUpdatesInBackground()
    /// acts on it.
    void setNextCheckDate(const QDateTime& date);

    /// True while a check runs; further checks are dropped meanwhile.
    bool isChecking() const;

    /// How long one check may take from sending to the last byte, in milliseconds
    /// (UpdateSession::DefaultTransferTimeout unless set).
    int transferTimeout() const;
    /// Sets the time limit for the checks that start from now on; values below 1 restore the
    /// default.
    void setTransferTimeout(int msecs);

    /// A new "Check for Updates..." action owned by @p receiver, carrying @p commandId as its
    /// data, its triggered() connected to @p member of @p receiver when @p member is not empty
    /// (written as SLOT() writes it). The caller registers it with the command storage.
    QAction* checkForUpdateAction(int commandId, QObject* receiver, const QString& member);

    /// True when @p latest is a newer version than @p current. Versions are compared by their
    /// first three dot-separated numbers; missing numbers and parts that are no number count
    /// as 0, further numbers are ignored.
    bool compareVersions(const QString& current, const QString& latest) const;
    /// The numbers of @p version as compareVersions() reads them: at least three.
    QList<int> splitVersionString(const QString& version) const;

public Q_SLOTS:
    /// Takes the choices of an update preferences page and moves the next check on by one
    /// interval from now; a due check then runs a minute later.
    void serviceSettingsDidChange(
        bool isAutomaticEnabled, wyl::UpdateService::UpdateInterval checkInterval);
    /// Lets a due automatic check run a minute later; sets the first date when there is none.
    void checkForUpdatesInBackground();
    /// Checks now, unless a check runs already. A silent check (@p checkSilent) reports only a
    /// new version; otherwise a progress dialog over @p parentWidget shows while it runs and
    /// the up-to-date and error messages are shown too.
    void checkForUpdates(bool checkSilent = true, QWidget* parentWidget = nullptr);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
