// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/helpmanager.h>
#include <wyl/padfiledocument.h>
#include <wyl/updateservice.h>
#include <wyl/updatesession.h>
#include <wyl/utils.h>

#include "updateschedule_p.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace wyl {

namespace {
UpdateService* s_serviceInstance = nullptr;

// A due automatic check waits this long, so that it does not slow down the start.
constexpr int DelayBeforeCheck = 60000;

// No program has a longer version; a longer one is no PAD file of ours, and showing a huge
// text in a message box takes seconds.
constexpr int MaximumVersionLength = 100;
} // namespace

class UpdateService::Private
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
    void displayStatusUpdateAvailable();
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
    bool silent = true;
    QString latestVersion;
    QString padFile;
    std::unique_ptr<PADFileDocument> padDocument;
    QPointer<QMessageBox> errorBox;
    int transferTimeout = UpdateSession::DefaultTransferTimeout;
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
    if (!schedule.isAutomatic()) {
        timer->stop();
        return;
    }
    timer->setSingleShot(true);
    timer->start(DelayBeforeCheck);
}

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

void UpdateService::Private::releaseUpdateSession()
{
    if (progressDialog) {
        QProgressDialog* dialog = progressDialog;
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

QMessageBox* UpdateService::Private::newMessageBox(
    const QString& text, const QString& informative, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(
        QMessageBox::Information, QCoreApplication::applicationName(), text, buttons, parentWidget);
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
    QPointer<QMessageBox> guard(box.get());
    box->exec();
    if (!guard)
        box.release();
}

void UpdateService::Private::displayStatusError()
{
    if (!errorBox) {
        errorBox = newMessageBox(UpdateService::tr("Checking for an update failed."),
            UpdateService::tr("An error occurred in retrieving update information. Please try "
                              "again later."),
            QMessageBox::Ok);
    }
    errorBox->show();
    errorBox->raise();
}

void UpdateService::Private::displayStatusUpdateAvailable()
{
    const QString name = QCoreApplication::applicationName();
    std::unique_ptr<QMessageBox> box(newMessageBox(
        UpdateService::tr("A new version of %1 is available!").arg(name),
        UpdateService::tr("The latest version of %1 is %2 (you have %3).\n\nClick \"OK\" to visit "
                          "the product web page. There you get detailed information and can "
                          "download the new version.")
            .arg(name, latestVersion, QCoreApplication::applicationVersion()),
        QMessageBox::Ok | QMessageBox::Cancel));
    box->setDefaultButton(QMessageBox::Ok);
    QPointer<QMessageBox> guard(box.get());
    const int answer = box->exec();
    if (!guard)
        box.release();
    if (answer == QMessageBox::Ok)
        HelpManager::instance()->openProductWebsite();
}

void UpdateService::Private::cancelRequest()
{
    if (session)
        session->cancelSession();
}

void UpdateService::Private::updateSessionFinished(bool success)
{
    const QString text = session ? session->result() : QString();
    releaseUpdateSession();

    enum class Outcome
    {
        Error,
        UpToDate,
        UpdateAvailable
    } outcome
        = Outcome::Error;
    if (success) {
        padDocument = std::make_unique<PADFileDocument>(text);
        const QString version = padDocument->programVersion().trimmed();
        if (version.size() <= MaximumVersionLength) {
            latestVersion = version;
            outcome = q->compareVersions(QCoreApplication::applicationVersion(), latestVersion)
                ? Outcome::UpdateAvailable
                : Outcome::UpToDate;
        } else {
            qWarning("UpdateService: the PAD file's version has %lld characters, more than any "
                     "version has; the check failed",
                static_cast<long long>(version.size()));
        }
    }
    if (!silent) {
        if (outcome == Outcome::UpToDate)
            displayStatusUpToDate();
        else if (outcome == Outcome::Error)
            displayStatusError();
    }
    if (outcome == Outcome::UpdateAvailable)
        displayStatusUpdateAvailable();
    calculateNextCheckDate(true);
}

void UpdateService::Private::updateSessionCanceled()
{
    releaseUpdateSession();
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

void UpdateService::registerInstance(UpdateService* service)
{
    if (s_serviceInstance && s_serviceInstance != service)
        delete s_serviceInstance;
    s_serviceInstance = service;
}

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

QAction* UpdateService::checkForUpdateAction(
    int commandId, QObject* receiver, const QString& member)
{
    auto* action = new QAction(tr("Check for Updates..."), receiver);
    action->setEnabled(true);
    action->setToolTip(tr("Check for software updates."));
    action->setData(QVariant(commandId));
    if (!member.isEmpty())
        connect(action, SIGNAL(triggered()), receiver, member.toLocal8Bit().constData());
    return action;
}

bool UpdateService::compareVersions(const QString& current, const QString& latest) const
{
    return Utils::compareVersionStrings(current, latest) < 0;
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
    d->calculateNextCheckDate(true);
}

void UpdateService::checkForUpdatesInBackground()
{
    d->calculateNextCheckDate(false);
}

void UpdateService::checkForUpdates(bool checkSilent, QWidget* parentWidget)
{
    if (d->checking)
        return;
    d->silent = checkSilent;
    d->parentWidget = parentWidget;
    d->checking = true;
    d->createUpdateSession();
    d->session->checkForUpdate();
}

} // namespace wyl
