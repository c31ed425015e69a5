// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace wyl::test {

namespace {
// Filled by the IsolatedHome constructor and read by homePath() and TestApplication, so an
// IsolatedHome must be made before either is used.
QString s_homePath;
}

IsolatedHome::IsolatedHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/wyltest-XXXXXX"))
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary home: %s", qPrintable(m_dir.errorString()));
    // Symbolic links in the temporary path are resolved, so the exported variables and homePath()
    // name the real folder.
    s_homePath = QDir(m_dir.path()).canonicalPath();
    const QDir home(s_homePath);
    const auto point = [&](const char* variable, const QString& relative) {
        const QString path = home.filePath(relative);
        home.mkpath(relative);
        qputenv(variable, QFile::encodeName(path));
    };
    qputenv("HOME", QFile::encodeName(s_homePath));
    point("XDG_CONFIG_HOME", QStringLiteral(".config"));
    point("XDG_DATA_HOME", QStringLiteral(".local/share"));
    point("XDG_CACHE_HOME", QStringLiteral(".cache"));
    point("XDG_STATE_HOME", QStringLiteral(".local/state"));
    point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The first system data folder is where the library puts folders shared by all users;
    // keep it in the temporary home too, and the system's folders (MIME database) behind it.
    const QByteArray systemDataDirs = qgetenv("XDG_DATA_DIRS");
    home.mkpath(QStringLiteral("system-data"));
    // With XDG_DATA_DIRS unset or empty, the value becomes the home's system-data folder followed
    // by /usr/local/share and /usr/share.
    qputenv("XDG_DATA_DIRS",
        QFile::encodeName(home.filePath(QStringLiteral("system-data"))) + ':'
            + (systemDataDirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share")
                                        : systemDataDirs));
    // The XDG rules want the runtime folder open to its owner alone, whatever mode mkpath() gave
    // it.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* folder : { "Desktop", "Documents", "Pictures", "Music", "Videos" })
        home.mkpath(QLatin1String(folder));
}

// Destroying m_dir removes the folder and its contents; the environment variables and s_homePath
// keep their values.
IsolatedHome::~IsolatedHome() = default;

QString IsolatedHome::path() const
{
    return s_homePath;
}

QString homePath()
{
    return s_homePath;
}

QByteArray everythingInHome()
{
    // Settings still in memory are written first, or the search would miss them. This needs a live
    // TestApplication, since testSettings() is null without one.
    TestApplication::testSettings()->sync();
    QByteArray all;
    // QDir::Hidden also lets the iterator enter .config, .local and .cache.
    QDirIterator it(homePath(), QDir::Files | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

bool inContinuousIntegration()
{
    // The match is exact: CI=1 or CI=TRUE does not count.
    return qgetenv("CI") == "true";
}

namespace {
TestApplication* s_application = nullptr;
}

TestApplication::TestApplication(int& argc, char** argv)
    : wyl::Application(argc, argv)
{
    setOrganizationName(QStringLiteral("Example"));
    setOrganizationDomain(QStringLiteral("example.org"));
    setApplicationVersion(QStringLiteral("1.0.0"));
    m_settings = std::make_unique<QSettings>(
        QDir(s_homePath).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    s_application = this;
}

TestApplication::~TestApplication()
{
    // From here on testSettings() returns null instead of a pointer to destroyed settings.
    s_application = nullptr;
}

QSettings* TestApplication::applicationSettings()
{
    return m_settings.get();
}

QSettings* TestApplication::testSettings()
{
    return s_application ? s_application->m_settings.get() : nullptr;
}

} // namespace wyl::test
