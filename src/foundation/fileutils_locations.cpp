// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>

#include "filepath_p.h"
#include "platform/propertylist.h"
#include "platform/xdgfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace wyl {

namespace {

using platform::Directory;
using platform::Domain;

// Creates @p path with its parents when it is missing; a failure shows up later, when the
// caller uses the folder.
void ensureFolder(const QString& path)
{
    // An empty path stands for a location that could not be found; it is skipped, and the caller
    // passes it on as its result.
    if (!path.isEmpty() && !QDir().exists(path))
        QDir().mkpath(path);
}

// Guards the Qt call of the same name. Callers take an empty result as "not known yet" and return
// without caching anything, so a call made after the application object exists still finds the
// folders.
QString applicationDirPath()
{
    if (!QCoreApplication::instance()) {
        qWarning("wyl::FileUtils: the application's folders are unknown before the application "
                 "object exists");
        return QString();
    }
    return QCoreApplication::applicationDirPath();
}

} // namespace

// Only names the folder and creates nothing; callers that need it to exist make it themselves. A
// code without a case gives an empty string, which callers treat as "no such folder".
QString FileUtils::storageLocation(Location location)
{
    // An empty base stays empty, since appending to it would give "/<bundle name>", a folder at
    // the root. The fonts case below keeps the same rule.
    const auto withBundleName = [](const QString& base) {
        return base.isEmpty() ? base : base + QLatin1Char('/') + bundleName();
    };
    // Switched on as a plain int because the cases mix QStandardPaths values with
    // ApplicationSupportLocation, which is not one of them.
    const int code = location.code();
    switch (code) {
    case QStandardPaths::DesktopLocation:
        return platform::searchPath(Directory::Desktop, Domain::User);
    case QStandardPaths::DocumentsLocation:
        return platform::searchPath(Directory::Documents, Domain::User);
    case QStandardPaths::FontsLocation: {
        const QString library = platform::searchPath(Directory::Library, Domain::User);
        return library.isEmpty() ? library : library + QLatin1String("/fonts");
    }
    case QStandardPaths::ApplicationsLocation:
        return platform::searchPath(Directory::Applications, Domain::System);
    case QStandardPaths::MusicLocation:
    case QStandardPaths::MoviesLocation:
    case QStandardPaths::PicturesLocation:
        // The user's own (and possibly translated) folder names from user-dirs.dirs.
        return platform::userDirectory(static_cast<QStandardPaths::StandardLocation>(code));
    case QStandardPaths::TempLocation:
        return QDir::tempPath();
    case QStandardPaths::HomeLocation:
        return QDir::homePath();
    case QStandardPaths::AppLocalDataLocation:
    case ApplicationSupportLocation:
        return withBundleName(platform::searchPath(Directory::ApplicationSupport, Domain::User));
    case QStandardPaths::CacheLocation:
        return withBundleName(platform::searchPath(Directory::Caches, Domain::User));
    default:
        return QString();
    }
}

// The first non-empty answer is kept until the program ends, so a folder changed meanwhile goes
// unnoticed. An empty answer is not kept, and the next call asks again. The other cached folders
// below follow the same pattern.
QString FileUtils::documentsRoot()
{
    static QString cache;
    if (cache.isEmpty())
        cache = storageLocation(QStandardPaths::DocumentsLocation);
    return cache;
}

QString FileUtils::desktopPath()
{
    static QString cache;
    if (cache.isEmpty())
        cache = storageLocation(QStandardPaths::DesktopLocation);
    return cache;
}

// The path ends in "/" and has the bundle name fixed into it at the first successful call. An
// application name or domain set after that no longer changes it.
const QString& FileUtils::globalApplicationSupportFolder(bool create)
{
    static QString cache;
    if (cache.isEmpty()) {
        const QString shared = platform::searchPath(Directory::ApplicationSupport, Domain::System);
        if (!shared.isEmpty())
            cache = shared + QLatin1Char('/') + bundleName() + QLatin1Char('/');
    }
    // Runs on each call that asks for it, not just the first, so a folder deleted meanwhile is
    // made again. The path is returned even when making it fails.
    if (create && !cache.isEmpty())
        makePath(cache);
    return cache;
}

// The result ends in a separator, unlike that of storageLocation(). userLogFileFolder() depends on
// this when it appends "logs" directly.
const QString& FileUtils::userApplicationSupportFolder(bool create)
{
    static QString cache;
    if (cache.isEmpty()) {
        const QString folder = storageLocation(ApplicationSupportLocation);
        // Without a data folder there is no support folder; "/" alone would point at the root.
        if (!folder.isEmpty())
            cache = folder + QDir::separator();
    }
    if (create && !cache.isEmpty())
        makePath(cache);
    return cache;
}

const QString& FileUtils::userApplicationCacheFolder()
{
    static QString cache;
    if (cache.isEmpty())
        cache = storageLocation(QStandardPaths::CacheLocation);
    ensureFolder(cache);
    return cache;
}

const QString& FileUtils::userPreferencesFolderOSX()
{
    static QString cache;
    if (cache.isEmpty())
        cache = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ensureFolder(cache);
    return cache;
}

const QString& FileUtils::userPreferencesFolderIOS()
{
    static QString cache;
    if (cache.isEmpty()) {
        const QString support = userApplicationSupportFolder(true);
        if (!support.isEmpty())
            cache = QDir(support).absoluteFilePath(QStringLiteral("conf"));
    }
    // Also restores the support folder if it has vanished since the first call, because the
    // missing parents are made too.
    ensureFolder(cache);
    return cache;
}

const QString& FileUtils::userLogFileFolder()
{
    static QString cache;
    if (cache.isEmpty()) {
        const QString support = userApplicationSupportFolder(true);
        if (!support.isEmpty())
            cache = support + QLatin1String("logs");
    }
    ensureFolder(cache);
    return cache;
}

// The path of the program file itself, not of its folder; QDir serves only to make it absolute.
const QString& FileUtils::executablePath()
{
    static QString cache;
    if (cache.isEmpty() && QCoreApplication::instance())
        cache = QDir(QCoreApplication::applicationFilePath()).absolutePath();
    return cache;
}

const QString& FileUtils::applicationResourceFolder()
{
    static QString cache;
    if (cache.isEmpty()) {
        const QString applicationFolder = applicationDirPath();
        if (applicationFolder.isEmpty())
            return cache;
        // Cleaning resolves the ".." in the text: a program in "/opt/app/bin" gives
        // "/opt/app/Resources". This path remains the answer when neither layout is found, so a
        // result does not prove that the folder exists.
        cache = QDir::cleanPath(
            QDir(applicationFolder + QLatin1String("/../Resources")).absolutePath());
        if (!QFileInfo(cache).isDir()) {
            // An installed program: <prefix>/bin/<program> beside <prefix>/share/<program>.
            const QString installed = QDir::cleanPath(applicationFolder
                + QLatin1String("/../share/") + QCoreApplication::applicationName());
            // With an empty application name the path would shrink to "<prefix>/share", which
            // usually exists and would be mistaken for the program's own folder.
            if (!QCoreApplication::applicationName().isEmpty() && QFileInfo(installed).isDir())
                cache = installed;
        }
    }
    return cache;
}

// An empty name gives the resource folder itself, and a name starting with "/" comes back
// unchanged.
QString FileUtils::resourceWithName(const QString& name)
{
    return detail::childPath(QDir(applicationResourceFolder()).absolutePath(), name);
}

QString FileUtils::translationsFolder()
{
    return applicationResourceFolder() + QLatin1String("/translations");
}

// A sibling of the resource folder, with the ".." left in: "/opt/app/Resources" gives
// "/opt/app/Resources/../Tools". Whether it exists is not checked.
QString FileUtils::toolsFolder()
{
    return applicationResourceFolder() + QLatin1String("/../Tools");
}

QString FileUtils::plugInsFolder()
{
    return applicationResourceFolder() + QLatin1String("/../PlugIns");
}

QVariant FileUtils::infoForKey(const QString& key, const QVariant& defaultValue)
{
    // Read once and kept: the bundle does not change while the program runs.
    static const platform::PropertyList* info = nullptr;
    if (!info) {
        // Leaving here keeps the pointer null, so asking too early does not settle the answer for
        // later calls.
        const QString applicationFolder = applicationDirPath();
        if (applicationFolder.isEmpty())
            return defaultValue;
        const QString path = applicationFolder + QLatin1String("/../Info.plist");
        auto* list = new platform::PropertyList(platform::PropertyList::load(path));
        // An installed program has no Info.plist, so only a file that is there but cannot be
        // used deserves a warning.
        if (!list->isValid() && QFileInfo::exists(path)) {
            qWarning("wyl::FileUtils: ignoring %s: %s", qPrintable(QDir::cleanPath(path)),
                qPrintable(list->errorString()));
        }
        // Stored even when the list is invalid, so the file is read and warned about once. It is
        // never deleted, as later calls read from it.
        info = list;
    }
    return info->value(key, defaultValue);
}

// The identifier from Info.plist wins. Otherwise the name is built from the reversed domain and
// the application name: "b.a" and "demo" give "a.b.demo". It is worked out anew on each call, but
// the folders cached from it are not.
QString FileUtils::bundleName()
{
    const QString identifier
        = infoForKey(QStringLiteral("CFBundleIdentifier"), QVariant(QString())).toString();
    if (!identifier.isEmpty())
        return identifier;

    const QString name = QCoreApplication::applicationName();
    const QString domain = QCoreApplication::organizationDomain();
    if (domain.isEmpty())
        return name;
    // Empty parts are kept, so "b..a" turns into "a..b".
    QStringList parts = domain.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    std::reverse(parts.begin(), parts.end());
    QString result = parts.join(QLatin1Char('.'));
    if (!name.isEmpty())
        result += QLatin1Char('.') + name;
    return result;
}

// True means that no such file is left, whether it was removed or was not there to begin with;
// false means that removing it failed.
bool FileUtils::deleteTrolltechCache(bool applicationFile)
{
    QString fileName;
    if (!applicationFile) {
        fileName = QStringLiteral("com.trolltech.plist");
    } else {
        const QStringList parts
            = QCoreApplication::organizationDomain().split(QLatin1Char('.'), Qt::SkipEmptyParts);
        // Without a two-part domain no such file was ever named, so none is left behind.
        if (parts.size() < 2)
            return true;
        // Only the first two parts of the domain are used, swapped: "b.a" and "demo" give
        // "a.b.demo.plist". Passing all three to one arg() call keeps a "%1" inside a value from
        // being replaced in turn.
        fileName = QStringLiteral("%1.%2.%3.plist")
                       .arg(parts.at(1), parts.at(0), QCoreApplication::applicationName());
    }
    // This call creates the preferences folder when it is missing, even if there is nothing to
    // delete.
    const QString& folder = userPreferencesFolderOSX();
    if (folder.isEmpty())
        return true;
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

bool FileUtils::makePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // For an entry that already exists nothing is made, and the result tells whether it can be
    // read.
    if (info.exists())
        return info.isReadable();
    return QDir().mkpath(path);
}

} // namespace wyl
