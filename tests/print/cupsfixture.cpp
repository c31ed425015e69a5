// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cupsfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

CupsFixture::CupsFixture() = default;

CupsFixture::~CupsFixture()
{
    stop();
}

QString CupsFixture::socketPath() const
{
    return m_dir.filePath(QStringLiteral("run/cups.sock"));
}

bool CupsFixture::start()
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
            QStringLiteral("/sbin") });
    if (cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd is not installed");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir.path());
    for (const char* sub : { "etc", "etc/ppd", "spool", "cache", "state", "tmp", "log", "run" })
        root.mkpath(QString::fromLatin1(sub));

    const QByteArray base = QFile::encodeName(m_dir.path());
    const QByteArray cupsdConf = "Listen " + QFile::encodeName(socketPath())
        + "\n"
          "LogLevel warn\n"
          "Browsing No\n"
          "BrowseLocalProtocols none\n"
          "DefaultAuthType None\n"
          "WebInterface No\n"
          // The socket lies in a folder only this user can enter, so nobody else reaches the
          // scheduler and it may allow everything.
          "<Location />\nOrder Allow,Deny\nAllow all\n</Location>\n"
          "<Policy default>\n<Limit All>\nOrder Deny,Allow\n</Limit>\n</Policy>\n";
    QByteArray filesConf = "FileDevice Yes\n"
                           "Printcap none\n"
                           "ServerRoot "
        + base + "/etc\nRequestRoot " + base + "/spool\nCacheDir " + base + "/cache\nStateDir "
        + base + "/state\nTempDir " + base + "/tmp\nErrorLog " + base + "/log/error_log\nAccessLog "
        + base + "/log/access_log\nPageLog " + base + "/log/page_log\n";
    // Run as an ordinary user, the scheduler has to run its helpers as that user and let that
    // user's group administer it.
    if (geteuid() != 0) {
        if (const passwd* user = getpwuid(geteuid()))
            filesConf += QByteArray("User ") + user->pw_name + "\n";
        if (const group* userGroup = getgrgid(getegid()))
            filesConf += QByteArray("Group ") + userGroup->gr_name + "\nSystemGroup "
                + userGroup->gr_name + "\n";
    } else {
        filesConf += "SystemGroup root\n";
    }
    if (!writeFile(root.filePath(QStringLiteral("etc/cupsd.conf")), cupsdConf)
        || !writeFile(root.filePath(QStringLiteral("etc/cups-files.conf")), filesConf)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(cupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"),
            root.filePath(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
            root.filePath(QStringLiteral("etc/cups-files.conf")) });
    if (!m_cupsd.waitForStarted(5000)) {
        m_error = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
        return false;
    }

    // It answers once it listens on its socket.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QLocalSocket probe;
        probe.connectToServer(socketPath());
        if (probe.waitForConnected(200))
            return true;
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    QFile log(root.filePath(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("cupsd does not answer: ")
        + QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll());
    stop();
    return false;
}

void CupsFixture::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

bool CupsFixture::lpadmin(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("lpadmin"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("lpadmin %1 failed: %2")
                      .arg(arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAll()) + process.errorString());
        return false;
    }
    return true;
}

bool CupsFixture::addQueue(
    const QString& name, const QString& model, const QString& description, const QByteArray& ppd)
{
    QStringList arguments = { QStringLiteral("-p"), name, QStringLiteral("-E"),
        QStringLiteral("-v"), QStringLiteral("file:///dev/null") };
    if (!ppd.isEmpty()) {
        const QString path = m_dir.filePath(name + QStringLiteral(".ppd"));
        if (!writeFile(path, ppd)) {
            m_error = QStringLiteral("cannot write ") + path;
            return false;
        }
        arguments << QStringLiteral("-P") << path;
    } else {
        arguments << QStringLiteral("-m") << model;
    }
    if (!description.isEmpty())
        arguments << QStringLiteral("-D") << description;
    return lpadmin(arguments);
}

bool CupsFixture::setDefault(const QString& name)
{
    return lpadmin({ QStringLiteral("-d"), name });
}

QByteArray CupsFixture::twoA4Ppd()
{
    QByteArray ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TWOA4.PPD"
*Manufacturer: "Test"
*Product: "(Two A4)"
*ModelName: "Two A4 Printer"
*ShortNickName: "Two A4 Printer"
*NickName: "Two A4 Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
@SIZES
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
@REGIONS
*CloseUI: *PageRegion
*DefaultImageableArea: A4
@AREAS
*DefaultPaperDimension: A4
@DIMENSIONS
)PPD";
    struct Paper
    {
        const char* name;
        int width;
        int height;
        int border;
    };
    // A5, A4, A4 again, and a square that is no named size.
    const Paper papers[] = { { "A5", 420, 595, 18 }, { "A4", 595, 842, 18 },
        { "A4.Borderless", 595, 842, 0 }, { "w200h200", 200, 200, 0 } };
    QByteArray sizes, regions, areas, dimensions;
    for (const Paper& p : papers) {
        const QByteArray code = QByteArray(p.name) + ": \"<</PageSize["
            + QByteArray::number(p.width) + " " + QByteArray::number(p.height)
            + "]/ImagingBBox null>>setpagedevice\"\n";
        sizes += "*PageSize " + code;
        regions += "*PageRegion " + code;
        areas += QByteArray("*ImageableArea ") + p.name + ": \"" + QByteArray::number(p.border)
            + " " + QByteArray::number(p.border) + " " + QByteArray::number(p.width - p.border)
            + " " + QByteArray::number(p.height - p.border) + "\"\n";
        dimensions += QByteArray("*PaperDimension ") + p.name + ": \"" + QByteArray::number(p.width)
            + " " + QByteArray::number(p.height) + "\"\n";
    }
    ppd.replace("@SIZES\n", sizes);
    ppd.replace("@REGIONS\n", regions);
    ppd.replace("@AREAS\n", areas);
    ppd.replace("@DIMENSIONS\n", dimensions);
    return ppd;
}
