// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/settings.h>

#include <wyl/fileutils.h>

#include "platform/xdgfolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace wyl {

namespace {

const QString kVersionKey = QStringLiteral("/general/version");
const QString kLanguageKey = QStringLiteral("/general/UILanguage");
const QString kRecentFilesKey = QStringLiteral("/general/recentFileList");
const QString kSubscribedKey = QStringLiteral("/general/HasSubscibed");
const QString kLastDirectoryKey = QStringLiteral("/general/lastFileDirectory");
const QString kAcceptedLicenseKey = QStringLiteral("/general/AcceptedLicenseVersion");
const QString kPositionKey = QStringLiteral("/mainwindow/geometry/pos");
const QString kSizeKey = QStringLiteral("/mainwindow/geometry/size");
const QString kMaximizedKey = QStringLiteral("/mainwindow/geometry/maximized");
const QString kGeometryKey = QStringLiteral("/mainwindow/geometry/rect");
const QString kStateKey = QStringLiteral("/mainwindow/state");
const QString kStateCheckKey = QStringLiteral("/mainwindow/stateCheck");

// Qt's reader of a main window's state trusts its input: some damaged states crash it (Qt 6.4).
// So a state is restored only with the check that was stored beside it.
QByteArray stateCheck(const QByteArray& state)
{
    return QCryptographicHash::hash(state, QCryptographicHash::Sha256).toHex();
}

// Keys of the locations 0 to 10, indexed by the location's code.
QString locationKey(int location)
{
    static const char* const names[] = { "DesktopLocation", "DocumentsLocation", "FontsLocation",
        "ApplicationsLocation", "MusicLocation", "MoviesLocation", "PicturesLocation",
        "TempLocation", "HomeLocation", "DataLocation", "CacheLocation" };
    if (location < 0 || location > 10)
        return QString();
    return QLatin1String("/general/") + QLatin1String(names[location]);
}

QString existingOr(const QString& path, const QString& fallback)
{
    return QFileInfo::exists(path) ? path : fallback;
}

bool isIniFile(const QSettings* settings)
{
    if (settings->format() == QSettings::IniFormat)
        return true;
#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
    return false;
#else
    return settings->format() == QSettings::NativeFormat;
#endif
}

// Qt's INI files keep the keys outside any group in a section called "General", and write a
// group of that name, in any case, as "[%General]", which reads back as the group "General".
// So a value stored under "general/..." comes back as "General/..." in the next run. Returns
// that other name of @p key, or nothing where the file keeps the key as it is.
QString nameAfterRestart(const QSettings* settings, const QString& key)
{
    if (!settings || !isIniFile(settings) || !settings->group().isEmpty())
        return QString();
    qsizetype start = 0;
    while (start < key.size() && key.at(start) == QLatin1Char('/'))
        ++start;
    const qsizetype end = key.indexOf(QLatin1Char('/'), start);
    if (end < 0)
        return QString();
    const QStringView group = QStringView(key).mid(start, end - start);
    if (group == QLatin1String("General")
        || group.compare(QLatin1String("general"), Qt::CaseInsensitive) != 0)
        return QString();
    return QLatin1String("General") + key.mid(end);
}

// QSettings only says that it could not write the file. Asks the file system why, by doing what
// QSettings does: open the file, and write a new file beside it to rename over the old one.
// Empty when both work.
QString writeFailureReason(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("the settings are not kept in a file");
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return file.errorString();
    }
    QTemporaryFile beside(
        info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".XXXXXX"));
    if (!beside.open())
        return beside.errorString();
    if (beside.write("\n", 1) != 1 || !beside.flush())
        return beside.errorString();
    return QString();
}

// Which file is at a path, and how it was last written: QSettings writes a new file and renames
// it over the old one, so a write changes at least the file's identity.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode
            && size == other.size && modified == other.modified;
    }
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
    if (path.isEmpty())
        return stamp;
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#else
    const QFileInfo info(path);
    stamp.exists = info.exists();
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
#endif
    return stamp;
}

} // namespace

Settings* Settings::_sInstance = nullptr;

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

Application::~Application() = default;

Settings::Settings(QSettings* settings)
    : m_settings(settings)
{
}

// An application may delete its registered object itself (or keep it on the stack); the
// registry must not hand out or delete it afterwards.
Settings::~Settings()
{
    if (_sInstance == this)
        _sInstance = nullptr;
}

void Settings::registerInstance(Settings* settings)
{
    if (_sInstance && _sInstance != settings)
        delete _sInstance;
    _sInstance = settings;
}

QSettings* Settings::applicationObjectSettings()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (!application) {
        qWarning("wyl::Settings: no Settings registered and the application object is not a "
                 "wyl::Application");
        return nullptr;
    }
    return application->applicationSettings();
}

QSettings* Settings::settings() const
{
    return m_settings;
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    // The key as written in this run, else as an INI file gives it back in a later one.
    const QString later = nameAfterRestart(m_settings, key);
    if (later.isEmpty() || m_settings->contains(key))
        return m_settings->value(key, defaultValue);
    return m_settings->value(later, defaultValue);
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    if (!m_settings)
        return;
    // Both names land in the same section of the file; the one read from it would win.
    const QString later = nameAfterRestart(m_settings, key);
    if (!later.isEmpty())
        m_settings->remove(later);
    m_settings->setValue(key, value);
}

bool Settings::sync()
{
    if (!m_settings)
        return false;
    // Once a write failed, QSettings reports that failure for good, even after later writes
    // succeed; from then on the file itself shows whether this write happened.
    const bool failedEarlier = m_settings->status() != QSettings::NoError;
    const QString file = m_settings->fileName();
    const FileStamp before = failedEarlier ? stampOf(file) : FileStamp();
    m_settings->sync();
    const QSettings::Status status = m_settings->status();
    if (status == QSettings::NoError)
        return true;
    QString reason;
    if (status == QSettings::FormatError) {
        reason = QStringLiteral("the file is not a settings file of this format");
    } else {
        reason = writeFailureReason(file);
        // A file that changed was written; one that can be written and did not change had
        // nothing left to write.
        if (failedEarlier && (reason.isEmpty() || !(stampOf(file) == before)))
            return true;
        if (reason.isEmpty())
            reason = QStringLiteral("the file could not be written");
    }
    qWarning("wyl::Settings: the settings did not reach the disk: cannot write \"%s\": %s",
        qPrintable(QDir::toNativeSeparators(file)), qPrintable(reason));
    return false;
}

QString Settings::applicationVersion() const
{
    return value(kVersionKey, QCoreApplication::applicationVersion()).toString();
}

void Settings::setApplicationVersion(const QString& version)
{
    setValue(kVersionKey, version);
}

QString Settings::language() const
{
    return value(kLanguageKey, QString()).toString();
}

void Settings::setLanguage(const QString& language)
{
    setValue(kLanguageKey, language);
}

QStringList Settings::recentFiles() const
{
    return value(kRecentFilesKey, QStringList()).toStringList();
}

void Settings::setRecentFiles(const QStringList& files)
{
    setValue(kRecentFilesKey, files);
}

bool Settings::hasSubscribed() const
{
    return value(kSubscribedKey, false).toBool();
}

void Settings::setHasSubscribed(bool subscribed)
{
    setValue(kSubscribedKey, subscribed);
}

QString Settings::lastFileDirectory() const
{
    const QString fallback = FileUtils::documentsRoot();
    return existingOr(value(kLastDirectoryKey, fallback).toString(), fallback);
}

void Settings::setLastFileDirectory(const QString& path)
{
    setValue(kLastDirectoryKey, path);
}

QString Settings::lastFileDirectory(QStandardPaths::StandardLocation location) const
{
    // The user's standard folder of that kind, not FileUtils::storageLocation(): the per-kind
    // keys are about the folders Qt knows, read from user-dirs.dirs as xdg-user-dirs reads it.
    const QString fallback = platform::userDirectory(location);
    const QString key = locationKey(location);
    const QString path = value(key.isEmpty() ? kLastDirectoryKey : key, fallback).toString();
    return existingOr(path, fallback);
}

void Settings::setLastFileDirectory(QStandardPaths::StandardLocation location, const QString& path)
{
    const QString key = locationKey(location);
    if (!key.isEmpty())
        setValue(key, path);
}

QPoint Settings::mainWindowPosition(const QPoint& defaultPosition) const
{
    return value(kPositionKey, defaultPosition).toPoint();
}

void Settings::setMainWindowPosition(const QPoint& position)
{
    setValue(kPositionKey, position);
}

QSize Settings::mainWindowSize(const QSize& defaultSize) const
{
    return value(kSizeKey, defaultSize).toSize();
}

void Settings::setMainWindowSize(const QSize& size)
{
    setValue(kSizeKey, size);
}

bool Settings::isMainWindowMaximized() const
{
    return value(kMaximizedKey, false).toBool();
}

void Settings::setIsMainWindowMaximized(bool maximized)
{
    setValue(kMaximizedKey, maximized);
}

QByteArray Settings::mainWindowGeometry() const
{
    return value(kGeometryKey, QByteArray()).toByteArray();
}

void Settings::setMainWindowGeometry(const QByteArray& geometry)
{
    setValue(kGeometryKey, geometry);
}

QByteArray Settings::mainWindowState() const
{
    return value(kStateKey, QByteArray()).toByteArray();
}

void Settings::setMainWindowState(const QByteArray& state)
{
    setValue(kStateKey, state);
    setValue(kStateCheckKey, stateCheck(state));
}

bool Settings::saveWindowState(const QMainWindow* window)
{
    if (!window) {
        qWarning("wyl::Settings: saveWindowState() needs a window; nothing was stored");
        return false;
    }
    setMainWindowGeometry(window->saveGeometry());
    setMainWindowState(window->saveState());
    return sync();
}

bool Settings::restoreWindowState(QMainWindow* window) const
{
    if (!window) {
        qWarning("wyl::Settings: restoreWindowState() needs a window");
        return false;
    }
    const QByteArray geometry = mainWindowGeometry();
    const QByteArray state = mainWindowState();
    if (geometry.isEmpty() && state.isEmpty())
        return false;
    // Each part on its own: a state written by an older layout of tool bars still leaves the
    // window where the user put it. A part never stored is no fault.
    const bool placed = geometry.isEmpty() || window->restoreGeometry(geometry);
    if (!placed)
        qWarning("wyl::Settings: the stored geometry of the main window could not be read; the "
                 "window keeps its own");
    if (state.isEmpty())
        return placed;
    if (value(kStateCheckKey).toByteArray() != stateCheck(state)) {
        qWarning("wyl::Settings: the stored state of the main window was not written by "
                 "wyl::Settings or has been changed since; its tool bars and dock widgets keep "
                 "their places");
        return false;
    }
    if (!window->restoreState(state)) {
        qWarning("wyl::Settings: the stored state of the main window could not be read; its "
                 "tool bars and dock widgets keep their places");
        return false;
    }
    return placed;
}

QString Settings::acceptedLicenseVersion() const
{
    return value(kAcceptedLicenseKey, QString()).toString();
}

void Settings::setAcceptedLicenseVersion(const QString& version)
{
    setValue(kAcceptedLicenseKey, version);
}

} // namespace wyl
