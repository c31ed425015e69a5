// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/padfiledocument.h>
#include <wyl/updateservice.h>
#include <wyl/updatesession.h>
#include <wyl/utils.h>

#include "updaterelease_p.h"
#include "updateschedule_p.h"
#include "versionorder_p.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace wyl {

namespace {
// Runs a check for a newer version from its start to the dialog. checkForUpdates() starts a
// session that delivers the text of the PAD file; updateSessionFinished() parses it, compares
// versions, moves the next check date, emits the outcome and then shows or postpones a message.
// Automatic checks take the same path, started by a timer when the schedule says one is due.
// Whether a check is silent is set at its start and decides which messages follow its end, so one
// check runs at a time. Changes to the schedule go through changeSchedule(), which stores them.
UpdateService* s_serviceInstance = nullptr;

// A due automatic check waits this long, so that it does not slow down the start.
constexpr int DelayBeforeCheck = 60000;

// No program has a longer version; a longer one is no PAD file of ours, and showing a huge
// text in a message box takes seconds.
constexpr int MaximumVersionLength = 100;

// How often an announcement that waits looks whether the user is back; it is shown at the
// second look in a row that finds the user there, so that a dialog that closes and the next
// that opens at once do not let it through.
constexpr int IdlePollInterval = 500;

// The user is busy when any window of the application but a main window has the input, or
// none has it (another application has): a modal dialog, a popup menu, no active window.
bool userIsBusy()
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || QGuiApplication::applicationState() != Qt::ApplicationActive
        || !QApplication::activeWindow();
}
} // namespace

// Holds the state of the service and the steps of a check. Dialogs, session and settings are held
// in QPointers because their owners, or the event loop, may destroy them while a check or a
// message is running.
class WYL_NO_EXPORT UpdateService::Private
{
public:
    explicit Private(UpdateService* service)
        : q(service)
        , latestVersion(QCoreApplication::applicationVersion())
    {
    }

    void readSettings();
    void writeSettings();
    void changeSchedule(const std::function<void(UpdateSchedule&)>& change);
    void calculateNextCheckDate(bool force);
    void scheduleUpdatesCheck();
    void createUpdateSession();
    void releaseUpdateSession();
    void displayStatusUpToDate();
    void displayStatusError();
    void displayStatusUpdateAvailable(bool automatic);
    bool wantsAnnouncement(const QString& version) const;
    void announceWhenIdle();
    void lookForIdle();
    QString releaseText() const;
    QString comparedVersion() const;
    void cancelRequest();
    void updateSessionFinished(bool success);
    void updateSessionCanceled();
    void updateProgressStatus(int percent);
    QMessageBox* newMessageBox(
        const QString& text, const QString& informative, QMessageBox::StandardButtons buttons);

    UpdateService* const q;
    QPointer<QWidget> parentWidget;
    QPointer<QSettings> settings;
    QTimer* timer = nullptr;
    QPointer<UpdateSession> session;
    QPointer<QProgressDialog> progressDialog;
    UpdateSchedule schedule;
    bool checking = false;
    // Set at the start of each check and still read after it, to choose between messages and
    // silence.
    bool silent = true;
    // Starts as the running version, so that it names a version before a check has succeeded.
    QString latestVersion;
    QString padFile;
    std::unique_ptr<PADFileDocument> padDocument;
    QPointer<QMessageBox> errorBox;
    int transferTimeout = UpdateSession::DefaultTransferTimeout;
    UpdateRelease release;
    bool offersSkipVersion = false;
    VersionComparison versionComparison = FirstThreeNumbers;
    // A new version found by an automatic check that waits for the user.
    bool announcementPending = false;
    QTimer* idleTimer = nullptr;
    int idleLooks = 0;
};

void UpdateService::Private::readSettings()
{
    if (settings)
        schedule.read(*settings);
}

void UpdateService::Private::writeSettings()
{
    if (settings)
        schedule.write(*settings);
}

// Stored at once: the application may never destroy the service, or crash.
void UpdateService::Private::changeSchedule(const std::function<void(UpdateSchedule&)>& change)
{
    const UpdateSchedule before = schedule;
    change(schedule);
    if (schedule != before)
        writeSettings();
}

// Fills in or moves the date, then starts the delayed check if one is due. With force false and no
// date, a monthly schedule gets now plus a month, so a first start checks nothing; a date that has
// passed stays and starts the timer.
void UpdateService::Private::calculateNextCheckDate(bool force)
{
    const QDateTime now = QDateTime::currentDateTime();
    changeSchedule([&](UpdateSchedule& changed) { changed.advance(now, force); });
    if (schedule.isDue(now))
        scheduleUpdatesCheck();
    else if (!schedule.isAutomatic() && timer)
        timer->stop();
}

void UpdateService::Private::scheduleUpdatesCheck()
{
    if (!timer) {
        timer = new QTimer(q);
        // The default arguments make it a silent check without parent widget.
        connect(timer, &QTimer::timeout, q, [this] { q->checkForUpdates(); });
    }
    // isDue() is also true without a date, so a schedule that is switched off can arrive here; the
    // timer must then be stopped.
    if (!schedule.isAutomatic()) {
        timer->stop();
        return;
    }
    timer->setSingleShot(true);
    timer->start(DelayBeforeCheck);
}

// Makes the session and, unless the check is silent, the progress dialog. It does not start the
// session: the caller does so once the signals are connected.
void UpdateService::Private::createUpdateSession()
{
    padDocument.reset();
    // Without init() there is no file name yet; the folder itself is no PAD file.
    if (padFile.isEmpty())
        padFile = HelpManager::instance()->tarven_PADFile();
    session = new UpdateSession(padFile, q);
    session->setTransferTimeout(transferTimeout);
    connect(session, &UpdateSession::notifySessionFinished, q,
        [this](bool success) { updateSessionFinished(success); });
    if (silent)
        return;
    if (!progressDialog) {
        progressDialog
            = new QProgressDialog(UpdateService::tr("Please wait ... checking for updates."),
                UpdateService::tr("Cancel"), 0, 100, parentWidget);
        progressDialog->setWindowModality(Qt::WindowModal);
        progressDialog->setMinimumDuration(2000);
        progressDialog->setValue(0);
        connect(progressDialog, &QProgressDialog::canceled, q, [this] { cancelRequest(); });
        // Escape and the window's close button hide the dialog without canceled().
        connect(progressDialog, &QDialog::rejected, q, [this] { cancelRequest(); });
    }
    connect(session, &UpdateSession::notifySessionCanceled, q, [this] { updateSessionCanceled(); });
    connect(session, &UpdateSession::notifySessionProgress, q,
        [this](int percent) { updateProgressStatus(percent); });
}

// Called while a signal of the session is being handled, so the objects are deleted later, from
// the event loop, not at once.
void UpdateService::Private::releaseUpdateSession()
{
    if (progressDialog) {
        QProgressDialog* dialog = progressDialog;
        // The pointer is cleared and the connections are cut before the dialog closes; otherwise
        // closing it could come back through cancelRequest().
        progressDialog = nullptr;
        dialog->disconnect(q);
        dialog->reset();
        dialog->hide();
        dialog->deleteLater();
    }
    if (session) {
        session->disconnect(q);
        session->deleteLater();
        session = nullptr;
    }
    checking = false;
}

// Returns a box that the caller must delete, unless parentWidget is destroyed first and takes the
// box with it.
QMessageBox* UpdateService::Private::newMessageBox(
    const QString& text, const QString& informative, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(
        QMessageBox::Information, QCoreApplication::applicationName(), text, buttons, parentWidget);
    // Set before the labels are looked up: the label for this text is made here, and the loop
    // below would miss one made later.
    box->setInformativeText(informative);
    // The version comes from the web: show it as it is, never as markup, and open no link it
    // may hold. setTextFormat() reaches the main text only, so every label is set alike.
    box->setTextFormat(Qt::PlainText);
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(label->textInteractionFlags()
            & ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }
    return box;
}

void UpdateService::Private::displayStatusUpToDate()
{
    std::unique_ptr<QMessageBox> box(
        newMessageBox(UpdateService::tr("Your software is up to date."),
            UpdateService::tr("%1 (%2) is currently the newest version available.")
                .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()),
            QMessageBox::Ok));
    // While exec() runs, the parent may be destroyed and take the box with it; the guard then
    // turns null, and release() keeps the unique_ptr from deleting the box a second time.
    QPointer<QMessageBox> guard(box.get());
    box->exec();
    if (!guard)
        box.release();
}

void UpdateService::Private::displayStatusError()
{
    // One box serves repeated failures, and show() returns at once, so the caller is not held up.
    // If the parent deletes the box, the pointer turns null and the next failure makes a new one.
    if (!errorBox) {
        errorBox = newMessageBox(UpdateService::tr("Checking for an update failed."),
            UpdateService::tr("An error occurred in retrieving update information. Please try "
                              "again later."),
            QMessageBox::Ok);
    }
    errorBox->show();
    errorBox->raise();
}

QString UpdateService::Private::releaseText() const
{
    QStringList parts;
    if (release.date().isValid()) {
        // QDate::toString() writes the names of months in English; a translation writes the
        // date in numbers.
        parts << UpdateService::tr("Released on %1.")
                     .arg(release.date().toString(UpdateService::tr(
                         "MMMM d, yyyy", "the release date, as QDate::toString() reads a format")));
    }
    if (!release.notes().isEmpty())
        parts << UpdateService::tr("What is new:") + QLatin1Char('\n') + release.notes();
    return parts.join(QLatin1Char('\n'));
}

// The version a check compares and the user skips: the one the chosen comparison reads.
QString UpdateService::Private::comparedVersion() const
{
    // When the PAD file has no usable number elements, VersionElements falls back to the version
    // as written, so there is still something to compare.
    if (versionComparison == VersionElements && !release.numberedVersion().isEmpty())
        return release.numberedVersion();
    return latestVersion;
}

void UpdateService::Private::displayStatusUpdateAvailable(bool automatic)
{
    const QString name = QCoreApplication::applicationName();
    // arg() with three texts replaces all places in one pass, so a "%3" inside the version from
    // the web is left as it stands.
    QString informative
        = UpdateService::tr("The latest version of %1 is %2 (you have %3).\n\nClick \"OK\" to "
                            "visit the product web page. There you get detailed information and "
                            "can download the new version.")
              .arg(name, latestVersion, QCoreApplication::applicationVersion());
    // Appended, never passed through arg(): the notes come from the web.
    if (const QString whatIsNew = releaseText(); !whatIsNew.isEmpty())
        informative += QStringLiteral("\n\n") + whatIsNew;
    std::unique_ptr<QMessageBox> box(
        newMessageBox(UpdateService::tr("A new version of %1 is available!").arg(name), informative,
            QMessageBox::Ok | QMessageBox::Cancel));
    QPushButton* skip = offersSkipVersion
        ? box->addButton(UpdateService::tr("Skip This Version"), QMessageBox::ActionRole)
        : nullptr;
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    enum class Answer
    {
        None,
        Ok,
        Skip
    } answer
        = Answer::None;
    connect(box.get(), &QMessageBox::buttonClicked, q, [&](QAbstractButton* button) {
        if (button == skip)
            answer = Answer::Skip;
        else if (button == box->button(QMessageBox::Ok))
            answer = Answer::Ok;
    });
    // Taken before exec(), whose event loop may let another check finish and replace latestVersion
    // and release; the answer must apply to the version shown.
    const QString version = comparedVersion();
    QPointer<QMessageBox> guard(box.get());
    box->exec();
    if (!guard)
        box.release();
    else
        box->disconnect(q);
    // Closing the box without a choice changes nothing after a check the user asked for; only an
    // automatic announcement sets a reminder.
    if (answer == Answer::Ok) {
        HelpManager::instance()->openProductWebsite();
    } else if (answer == Answer::Skip) {
        changeSchedule([&](UpdateSchedule& changed) { changed.setSkippedVersion(version); });
    } else if (automatic) {
        // Cancel, Escape or the window's close button: ask again one interval later.
        const QDateTime after = schedule.reminderAfter(QDateTime::currentDateTime());
        changeSchedule([&](UpdateSchedule& changed) { changed.setReminder(version, after); });
    }
}

// Decides whether a version already found to be newer than the program deserves a dialog. When the
// user asked for the check, it does. With 2.1.0 skipped, 2.1.0 stays quiet and 2.2.0 goes on to
// the reminder test. With 2.1.0 postponed until tomorrow, 2.1.0 stays quiet today and 2.2.0 is
// shown.
bool UpdateService::Private::wantsAnnouncement(const QString& version) const
{
    if (!silent)
        return true;
    const QString skipped = schedule.skippedVersion();
    if (!skipped.isEmpty() && !q->compareVersions(skipped, version))
        return false;
    const QString reminded = schedule.remindVersion();
    return reminded.isEmpty() || QDateTime::currentDateTime() >= schedule.remindAfter()
        || q->compareVersions(reminded, version);
}

void UpdateService::Private::announceWhenIdle()
{
    announcementPending = true;
    idleLooks = 0;
    if (!idleTimer) {
        idleTimer = new QTimer(q);
        idleTimer->setObjectName(QStringLiteral("wyl_announcementTimer"));
        idleTimer->setInterval(IdlePollInterval);
        connect(idleTimer, &QTimer::timeout, q, [this] { lookForIdle(); });
    }
    idleTimer->start();
}

void UpdateService::Private::lookForIdle()
{
    if (!announcementPending) {
        idleTimer->stop();
        return;
    }
    if (userIsBusy()) {
        idleLooks = 0;
        return;
    }
    // The first free look makes this 1 and waits; the next, 500 ms later, makes it 2 and goes on.
    // A busy look in between sets it back to 0.
    if (++idleLooks < 2)
        return;
    // Timer and flag are reset before the dialog opens, because its event loop would otherwise
    // deliver further ticks and could open a second one.
    idleTimer->stop();
    announcementPending = false;
    displayStatusUpdateAvailable(true);
}

// Only asks the session to stop; session and dialog are released when notifySessionCanceled
// arrives. The test covers a dialog signal that comes when the session is already gone.
void UpdateService::Private::cancelRequest()
{
    if (session)
        session->cancelSession();
}

void UpdateService::Private::updateSessionFinished(bool success)
{
    // Read before the release below, which clears the session pointer.
    const QString text = session ? session->result() : QString();
    releaseUpdateSession();

    CheckOutcome outcome = Failed;
    if (success) {
        padDocument = std::make_unique<PADFileDocument>(text);
        const QString version = padDocument->programVersion().trimmed();
        // A version of 100 characters is taken; one of 101 leaves the outcome at Failed, and
        // latestVersion and release keep their former values.
        if (version.size() <= MaximumVersionLength) {
            latestVersion = version;
            release = UpdateRelease(*padDocument);
            outcome = q->compareVersions(QCoreApplication::applicationVersion(), comparedVersion())
                ? NewVersion
                : UpToDate;
        } else {
            qWarning("UpdateService: the PAD file's version has %lld characters, more than any "
                     "version has; the check failed",
                static_cast<long long>(version.size()));
        }
    }
    // A newer answer replaces one that waits for the user.
    if (outcome != Failed)
        announcementPending = false;
    // Before any message: a box still open when the application ends must not leave the check
    // due at the next start.
    calculateNextCheckDate(true);

    // A slot may delete the service, and this object with it; after that no member may be touched.
    const QPointer<UpdateService> alive(q);
    Q_EMIT q->notifyCheckFinished(outcome, latestVersion);
    if (!alive)
        return;

    if (!silent) {
        if (outcome == UpToDate)
            displayStatusUpToDate();
        else if (outcome == Failed)
            displayStatusError();
    }
    if (outcome != NewVersion || !wantsAnnouncement(comparedVersion()))
        return;
    if (silent && userIsBusy())
        announceWhenIdle();
    else
        displayStatusUpdateAvailable(silent);
}

// A canceled check does not count as made: the next check date stays as it is.
void UpdateService::Private::updateSessionCanceled()
{
    releaseUpdateSession();
    Q_EMIT q->notifyCheckFinished(Canceled, latestVersion);
}

void UpdateService::Private::updateProgressStatus(int percent)
{
    if (progressDialog)
        progressDialog->setValue(percent);
}

UpdateService::UpdateService()
    : d(std::make_unique<Private>(this))
{
}

// Deletes the session and the dialogs at once, not with deleteLater(), because at the end of the
// application no event loop may run any more. The session is disconnected first, so that it cannot
// call back into a service that is being destroyed.
UpdateService::~UpdateService()
{
    d->writeSettings();
    if (d->timer)
        d->timer->stop();
    if (d->session) {
        d->session->disconnect(this);
        delete d->session;
    }
    delete d->progressDialog;
    delete d->errorBox;
    if (s_serviceInstance == this)
        s_serviceInstance = nullptr;
}

UpdateService* UpdateService::instance()
{
    if (!s_serviceInstance)
        registerInstance(new UpdateService);
    return s_serviceInstance;
}

// Takes ownership of the service: a former instance is deleted when another takes its place.
// Registering the same one again changes nothing; null deletes the current one, and instance()
// makes a new one when next called.
void UpdateService::registerInstance(UpdateService* service)
{
    if (s_serviceInstance && s_serviceInstance != service)
        delete s_serviceInstance;
    s_serviceInstance = service;
}

// Keeps the settings without owning them and replaces the PAD file name, so a name given to
// setPadFile() before this call is lost. With null settings the schedule keeps its defaults and
// nothing is stored.
void UpdateService::init(QSettings* settings)
{
    d->settings = settings;
    d->padFile = HelpManager::instance()->tarven_PADFile();
    d->readSettings();
}

QString UpdateService::padFile() const
{
    return d->padFile;
}

void UpdateService::setPadFile(const QString& padFile)
{
    d->padFile = padFile;
}

QString UpdateService::latestVersion() const
{
    return d->latestVersion;
}

UpdateService::UpdateInterval UpdateService::checkInterval() const
{
    return d->schedule.interval();
}

// The next check date is not moved; serviceSettingsDidChange() is the call that counts a new
// interval from now.
void UpdateService::setCheckInterval(UpdateInterval interval)
{
    d->changeSchedule([=](UpdateSchedule& schedule) { schedule.setInterval(interval); });
}

bool UpdateService::isAutomaticCheckEnabled() const
{
    return d->schedule.isAutomatic();
}

void UpdateService::setIsAutomaticCheckEnabled(bool enabled)
{
    d->changeSchedule([=](UpdateSchedule& schedule) { schedule.setAutomatic(enabled); });
}

QDateTime UpdateService::nextCheckDate() const
{
    return d->schedule.nextCheck();
}

void UpdateService::setNextCheckDate(const QDateTime& date)
{
    d->changeSchedule([&](UpdateSchedule& schedule) { schedule.setNextCheck(date); });
}

bool UpdateService::isChecking() const
{
    return d->checking;
}

int UpdateService::transferTimeout() const
{
    return d->transferTimeout;
}

void UpdateService::setTransferTimeout(int msecs)
{
    d->transferTimeout = msecs > 0 ? msecs : UpdateSession::DefaultTransferTimeout;
}

QAction* UpdateService::createUpdateAction(int commandId, QObject* receiver)
{
    auto* action = new QAction(tr("Check for Updates..."), receiver);
    action->setEnabled(true);
    action->setToolTip(tr("Check for software updates."));
    action->setData(QVariant(commandId));
    return action;
}

QAction* UpdateService::checkForUpdateAction(int commandId, QObject* receiver, const char* member)
{
    QAction* action = createUpdateAction(commandId, receiver);
    // The connection is made by text, so member must be in the form that SLOT() or SIGNAL() gives;
    // null or empty leaves the action unconnected.
    if (member && *member)
        connect(action, SIGNAL(triggered()), receiver, member);
    return action;
}

QAction* UpdateService::checkForUpdateAction(
    int commandId, QObject* receiver, const QString& member)
{
    // The temporary byte array lives until the called overload returns, so the pointer stays valid
    // for the connect() in it.
    return checkForUpdateAction(
        commandId, receiver, member.isEmpty() ? nullptr : member.toLocal8Bit().constData());
}

bool UpdateService::offersSkipVersion() const
{
    return d->offersSkipVersion;
}

void UpdateService::setOffersSkipVersion(bool offers)
{
    d->offersSkipVersion = offers;
}

QString UpdateService::skippedVersion() const
{
    return d->schedule.skippedVersion();
}

void UpdateService::clearSkippedVersion()
{
    d->changeSchedule([](UpdateSchedule& schedule) { schedule.setSkippedVersion(QString()); });
}

UpdateService::VersionComparison UpdateService::versionComparison() const
{
    return d->versionComparison;
}

void UpdateService::setVersionComparison(VersionComparison comparison)
{
    switch (comparison) {
    case FirstThreeNumbers:
    case AllNumbers:
    case VersionElements:
        d->versionComparison = comparison;
        return;
    }
    qWarning("UpdateService: %d is no way to compare versions; the first three numbers are "
             "compared",
        static_cast<int>(comparison));
    d->versionComparison = FirstThreeNumbers;
}

bool UpdateService::isAnnouncementPending() const
{
    return d->announcementPending;
}

// True only when latest is the newer one; equal versions give false. The chosen comparison applies
// to the program's own version and also to the skipped and the postponed one.
bool UpdateService::compareVersions(const QString& current, const QString& latest) const
{
    if (d->versionComparison == FirstThreeNumbers)
        return Utils::compareVersionStrings(current, latest) < 0;
    return VersionOrder::compare(current, latest) < 0;
}

QList<int> UpdateService::splitVersionString(const QString& version) const
{
    return Utils::splitVersionString(version);
}

void UpdateService::serviceSettingsDidChange(bool isAutomaticEnabled, UpdateInterval checkInterval)
{
    // One write for both choices; calculateNextCheckDate() writes again if the date moves.
    d->changeSchedule([=](UpdateSchedule& schedule) {
        schedule.setAutomatic(isAutomaticEnabled);
        schedule.setInterval(checkInterval);
    });
    // Forced, so the date counts from now: weekly chosen on 1 March gives 8 March. With checks
    // switched off the date stays, and a running timer is stopped.
    d->calculateNextCheckDate(true);
}

void UpdateService::checkForUpdatesInBackground()
{
    d->calculateNextCheckDate(false);
}

void UpdateService::checkForUpdates(bool checkSilent, QWidget* parentWidget)
{
    // A second call while a check runs is dropped, so the running one keeps its silent flag,
    // parent and session.
    if (d->checking)
        return;
    d->silent = checkSilent;
    d->parentWidget = parentWidget;
    d->checking = true;
    d->createUpdateSession();
    d->session->checkForUpdate();
}

} // namespace wyl
