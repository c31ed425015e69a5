// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QAction>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <type_traits>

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
///
/// An automatic (silent) check does not nag: a version the user chose to skip
/// ("/update/skippedVersion", see setOffersSkipVersion()) is never announced by it again, and
/// after "Cancel" the same version is not announced again for one interval
/// ("/update/remindVersion", "/update/remindAfter"), also not after a restart. A newer version
/// is announced all the same, and a check the user starts (not silent) always announces. An
/// automatic check that finds a new version while a modal dialog or popup is open, or while
/// no window of the application is active, shows its box once the user is back in a main
/// window of the application and nothing else is open there.
///
/// When the PAD file gives them, the new-version box shows the release date
/// (Program_Release_Year, _Month, _Day) and what is new (Program_Change_Info) as plain text, at
/// most 20 lines.
///
/// An application sets the service up once at start-up, after the help manager has its
/// addresses, and lets "Check for Updates..." in the help menu start a visible check:
/// @snippet net/updateservice.cpp start-up
/// and unregisters it before its settings go, so that the schedule is written into them:
/// @snippet net/updateservice.cpp shut-down
///
/// Ownership: the registry owns the registered service and deletes it when another one (or
/// null) is registered. The settings stay the caller's. The progress dialog and the message
/// boxes of a check are made over the check's parent widget and deleted by the service. An
/// action of checkForUpdateAction() belongs to its receiver.
///
/// Use it from the GUI thread only: its checks show dialogs and run on the event loop.
///
/// @see UpdateSession, PADFileDocument, UpdatePreferencePage, HelpManager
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

    /// How a check ended, as notifyCheckFinished() tells it.
    enum CheckOutcome
    {
        /// The PAD file names a newer version than the running one (whether it is announced
        /// now, later or, being skipped, not at all).
        NewVersion,
        /// The running version is the newest one.
        UpToDate,
        /// No usable PAD file came: a network or server fault, a file that names no version.
        Failed,
        /// The user canceled the check in its progress dialog.
        Canceled,
    };
    Q_ENUM(CheckOutcome)

    /// How the running version and the PAD file's version are compared.
    enum VersionComparison
    {
        /// The first three dot-separated numbers; missing numbers and parts that are no number
        /// count as 0, further numbers and suffixes are ignored ("2.0b" is 2.0.0).
        FirstThreeNumbers,
        /// Dotted numbers of any length, then a pre-release suffix:
        ///
        /// | current     | latest       | newer | why                                          |
        /// |-------------|--------------|-------|----------------------------------------------|
        /// | 1.9         | 1.10         | yes   | numbers, not text                            |
        /// | 1.2         | 1.2.0        | no    | missing numbers count as 0                   |
        /// | 1.2.3       | 1.2.3.9      | yes   | every number counts, not only three          |
        /// | 2.0.0-rc1   | 2.0.0        | yes   | a suffix marks a pre-release of that version |
        /// | 2.0b        | 2.0          | yes   | also without a separator                     |
        /// | 2.0 Beta 3  | 2.0 RC 1     | yes   | dev < alpha (a) < beta (b) < pre < rc        |
        /// | 2.0-rc2     | 2.0-rc10     | yes   | numbers in the suffix are numbers too        |
        /// | 2.0-rc      | 2.0-rc.1     | yes   | a longer suffix that starts alike is later   |
        /// | 2.0-rc      | 2.0-gamma    | yes   | other words come after rc, alphabetically    |
        /// | v2.1        | 2.1          | no    | a leading "v" is no part of the version      |
        /// | 2.1         | 2.1+build.7  | no    | build metadata after "+" is ignored          |
        /// | 7.1         | 007.1        | no    | leading zeros are ignored                    |
        /// | 99999999999 | 100000000000 | yes   | numbers of any size                          |
        /// | (empty)     | 0.0.1        | yes   | no number at all counts as 0                 |
        AllNumbers,
        /// As AllNumbers, with the PAD file's version taken from Program_Version_Major,
        /// _Minor, _Patch and _Build when it has them (missing ones as 0), else from
        /// Program_Version.
        VersionElements,
    };
    Q_ENUM(VersionComparison)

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

    /// Whether the new-version box offers "Skip This Version" beside OK and Cancel; off
    /// unless set. A version skipped once is not announced by automatic checks even after
    /// this is turned off.
    bool offersSkipVersion() const;
    /// Offers "Skip This Version" in the new-version boxes shown from now on, or not.
    void setOffersSkipVersion(bool offers);
    /// The version the user chose to skip, as stored in the settings; empty when none.
    QString skippedVersion() const;
    /// Forgets the skipped version, so that automatic checks announce it again.
    void clearSkippedVersion();

    /// How versions are compared; FirstThreeNumbers unless set.
    VersionComparison versionComparison() const;
    /// Compares versions as @p comparison says from now on; a value that is none of the
    /// enumerators is taken as FirstThreeNumbers, with a warning.
    void setVersionComparison(VersionComparison comparison);

    /// True while a new version found by an automatic check waits for the user to be back in
    /// the application before its box is shown.
    bool isAnnouncementPending() const;

    /// A new "Check for Updates..." action owned by @p receiver, carrying @p commandId as its
    /// data, its triggered() connected to @p member of @p receiver when @p member is neither
    /// null nor empty (written as SLOT() writes it, for example SLOT(checkForUpdates())). The
    /// caller registers it with the command storage.
    QAction* checkForUpdateAction(int commandId, QObject* receiver, const char* member);
    /// As above with the slot's signature in a QString.
    QAction* checkForUpdateAction(int commandId, QObject* receiver, const QString& member);
    /// As above with a member function or functor: triggered() calls @p slot in the context
    /// of @p receiver, and the connection ends when @p receiver is destroyed. A SLOT() string
    /// never comes here, also where QT_NO_CAST_FROM_ASCII keeps it from turning into a QString.
    template<typename Receiver, typename Slot,
        typename = std::enable_if_t<
            std::is_base_of_v<QObject,
                Receiver> && !std::is_convertible_v<Slot, const char*> && !std::is_convertible_v<Slot, QString> && !std::is_convertible_v<Slot, QByteArray>>>
    QAction* checkForUpdateAction(int commandId, Receiver* receiver, Slot slot)
    {
        QAction* action = createUpdateAction(commandId, receiver);
        QObject::connect(action, &QAction::triggered, receiver, std::move(slot));
        return action;
    }

    /// True when @p latest is a newer version than @p current, compared as
    /// versionComparison() says. With FirstThreeNumbers, versions are compared by their first
    /// three dot-separated numbers; missing numbers and parts that are no number count as 0,
    /// further numbers are ignored.
    bool compareVersions(const QString& current, const QString& latest) const;
    /// The numbers of @p version as FirstThreeNumbers reads them: at least three.
    QList<int> splitVersionString(const QString& version) const;

Q_SIGNALS:
    /// A check has ended, once per check that started (a check dropped because one runs
    /// already has none). Emitted before any message of the check is shown; @p latestVersion
    /// is latestVersion() at that time, the version found for NewVersion and UpToDate.
    void notifyCheckFinished(
        wyl::UpdateService::CheckOutcome outcome, const QString& latestVersion);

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
    QAction* createUpdateAction(int commandId, QObject* receiver);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
