// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cupsfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Ordinary users often lack the sbin folders on their PATH.
QString findTool(const QString& name)
{
    // The PATH is searched first, so a tool found there wins over the sbin folders; the result is
    // empty when neither search finds it.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        path = QStandardPaths::findExecutable(name,
            { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                QStringLiteral("/sbin") });
    }
    return path;
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // A short write counts as a failure, like a file that cannot be opened. WriteOnly truncates
    // what was there, and the file is flushed and closed on return, before another process has to
    // read it.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

CupsFixture::CupsFixture() = default;

CupsFixture::~CupsFixture()
{
    // The scheduler has to end before the members are destroyed, since m_dir removes the folder it
    // works in.
    stop();
}

QString CupsFixture::socketPath() const
{
    // The Listen line, CUPS_SERVER, the probe in start() and lpadmin() take the path from here, so
    // they cannot disagree. The whole path must fit a Unix socket address, which holds 108 bytes
    // on Linux.
    return m_dir.filePath(QStringLiteral("run/cups.sock"));
}

QString CupsFixture::errorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
    // Before the scheduler has made its log there is nothing to open, and the answer is empty as
    // for an empty log.
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(log.readAll());
}

bool CupsFixture::start()
{
    // WYL_TEST_CUPSD names the scheduler to start instead; empty, it stands for none installed.
    const QString cupsd = qEnvironmentVariableIsSet("WYL_TEST_CUPSD")
        ? qEnvironmentVariable("WYL_TEST_CUPSD")
        : findTool(QStringLiteral("cupsd"));
    // A variable that is set but empty skips findTool() and ends here.
    // tst_CupsPrinters::initTestCase() looks for "not installed" in this message to tell a missing
    // scheduler from a broken one, so the wording matters.
    if (cupsd.isEmpty() || !QFileInfo(cupsd).isExecutable()) {
        m_error = QStringLiteral("cupsd is not installed");
        return false;
    }
    // QTemporaryDir makes its folder when it is constructed; a failure there shows up at this
    // check.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir.path());
    // The folders must exist before the configuration is written into etc and before the scheduler
    // binds its socket in run.
    for (const char* sub : { "etc", "etc/ppd", "spool", "cache", "state", "tmp", "log", "run" })
        root.mkpath(QString::fromLatin1(sub));

    const QByteArray base = QFile::encodeName(m_dir.path());
    // The one Listen line names a Unix socket, so no TCP port is taken and several fixtures can
    // run side by side. Without authentication, lpadmin() can change queues with no password
    // prompt.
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
    // The printcap file goes into the private folder too: a relative name would land in the
    // test's working folder.
    QByteArray filesConf = "FileDevice Yes\nPrintcap " + base + "/etc/printcap\nServerRoot " + base
        + "/etc\nRequestRoot " + base + "/spool\nCacheDir " + base + "/cache\nStateDir " + base
        + "/state\nTempDir " + base + "/tmp\nErrorLog " + base + "/log/error_log\nAccessLog " + base
        + "/log/access_log\nPageLog " + base + "/log/page_log\n";
    // Run as an ordinary user, the scheduler has to run its helpers as that user and let that
    // user's group administer it.
    if (geteuid() != 0) {
        // getpwuid() returns null for a user id without an entry, as happens in containers; the
        // User line is then left out.
        if (const passwd* user = getpwuid(geteuid()))
            filesConf += QByteArray("User ") + user->pw_name + "\n";
        // The group is written twice: a group "staff" gives "Group staff" for the helpers and
        // "SystemGroup staff" for the right to administer.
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
    // Mode 0700 is what keeps other users from the socket, so it is set before the scheduler
    // starts and makes the socket there.
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Run as root, the scheduler runs its filters as the user "lp", who must reach the spool
    // folder below this one (the scheduler sets the spool folder's own rights).
    if (geteuid() == 0) {
        // QTemporaryDir makes the folder 0700; this turns it into 0711, which lets others pass
        // through to a known path but not list the folder. The run folder below it stays 0700.
        QFile::setPermissions(m_dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                | QFile::ExeOther);
    }

    // This changes the environment of the whole process, so libcups inside the test finds the
    // private scheduler too. A value starting with a slash is taken as a socket path, not a host
    // name.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler stays in the foreground, so m_cupsd is the scheduler itself; if it
    // went into the background, stop() would have no process to end. The other options name the
    // two files written above, in place of the system's own.
    m_cupsd.start(cupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"),
            root.filePath(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
            root.filePath(QStringLiteral("etc/cups-files.conf")) });
    // This shows just that the program could be run; whether it accepts its configuration turns
    // out in the loop below.
    if (!m_cupsd.waitForStarted(5000)) {
        m_error = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
        return false;
    }

    // It answers once it listens on its socket.
    const QDeadlineTimer deadline(15000);
    // A connection attempt fails at once while the socket file does not exist, so the pause at the
    // end of a round keeps the loop from spinning.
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
    // The process output is joined to the log because a scheduler that rejects its configuration
    // may report that before it opens the log.
    m_error = QStringLiteral("cupsd does not answer: ")
        + QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll());
    stop();
    return false;
}

void CupsFixture::stop()
{
    // Repeated calls do nothing: a failed start() or the test may have stopped the scheduler
    // already when the destructor calls this again.
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // The scheduler gets ten seconds to shut down in order after SIGTERM. If it is killed instead,
    // the second wait collects the dead process.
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
    // Set here as well as in start(), so the tool reaches this scheduler even if the test has
    // changed CUPS_SERVER since.
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findTool(QStringLiteral("lpadmin")), arguments);
    // waitForFinished() is false both after 30 seconds and when the tool could not be started; a
    // crash and a nonzero exit code are checked apart from that.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // Both texts go into one arg() call, so a "%1" or "%2" inside the arguments or the output
        // is not replaced in turn.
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
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before -p it
    // would ask for encryption. The file: device needs the "FileDevice Yes" that start() wrote.
    QStringList arguments = { QStringLiteral("-p"), name, QStringLiteral("-E"),
        QStringLiteral("-v"), QStringLiteral("file:///dev/null") };
    // A PPD text wins over the model, so a caller may pass both and the model is then ignored.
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

bool CupsFixture::addFileQueue(const QString& name, const QString& outputFile)
{
    // A printer that takes PDF as it is: the scheduler's pass-through filter copies the job to
    // the device, the file. (A queue without any driver completes its jobs without writing.)
    const QByteArray passThrough
        = ppd("PDF File Printer",
              { { "Letter", 612, 792, 18 }, { "A4", 595, 842, 18 }, { "A5", 420, 595, 18 } })
        + "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 gziptoany\"\n"
          // Papers of any size up to 1000 x 1500 points, for custom page formats.
          "*VariablePaperSize: True\n*MaxMediaWidth: \"1000\"\n*MaxMediaHeight: \"1500\"\n"
          "*HWMargins: 18 18 18 18\n"
          "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>"
          "setpagedevice\"\n"
          "*ParamCustomPageSize Width: 1 points 36 1000\n"
          "*ParamCustomPageSize Height: 2 points 36 1500\n"
          "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
          "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
          "*ParamCustomPageSize Orientation: 5 int 0 3\n";
    const QString path = m_dir.filePath(name + QStringLiteral(".ppd"));
    if (!writeFile(path, passThrough)) {
        m_error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return lpadmin({ QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
        QUrl::fromLocalFile(outputFile).toString(), QStringLiteral("-P"), path });
}

bool CupsFixture::setDefault(const QString& name)
{
    // This sets the default on the scheduler; an LPDEST variable in the client's environment still
    // goes before it.
    return lpadmin({ QStringLiteral("-d"), name });
}

bool CupsFixture::addToClass(const QString& queue, const QString& className)
{
    return lpadmin({ QStringLiteral("-p"), queue, QStringLiteral("-c"), className });
}

bool CupsFixture::hasDriverCompiler()
{
    // cups-driverd turns drv:/// models into PPDs; it comes with the "cups" package, not
    // with the scheduler itself.
    return QFileInfo::exists(QStringLiteral("/usr/lib/cups/daemon/cups-driverd"))
        || QFileInfo::exists(QStringLiteral("/usr/libexec/cups/daemon/cups-driverd"));
}

QByteArray CupsFixture::ppd(const QByteArray& model, const QList<Paper>& papers)
{
    // The first paper is the default for all four Default entries below. With no papers they name
    // A4 while no size is listed, which makes a printer without papers.
    const QByteArray first = papers.isEmpty() ? QByteArray("A4") : papers.first().name;
    QByteArray sizes, regions, areas, dimensions;
    for (const Paper& p : papers) {
        const QByteArray w = QByteArray::number(p.width);
        const QByteArray h = QByteArray::number(p.height);
        const QByteArray code
            = p.name + ": \"<</PageSize[" + w + " " + h + "]/ImagingBBox null>>setpagedevice\"\n";
        sizes += "*PageSize " + code;
        regions += "*PageRegion " + code;
        // The area is left, bottom, right and top, measured from the lower left corner: A4 of 595
        // x 842 with a border of 18 gives "18 18 577 824", and with a border of 0 the full "0 0
        // 595 842".
        areas += "*ImageableArea " + p.name + ": \"" + QByteArray::number(p.border) + " "
            + QByteArray::number(p.border) + " " + QByteArray::number(p.width - p.border) + " "
            + QByteArray::number(p.height - p.border) + "\"\n";
        dimensions += "*PaperDimension " + p.name + ": \"" + w + " " + h + "\"\n";
    }
    // The model goes in unescaped, so it must hold no quotes and no unbalanced parentheses. The
    // text ends with a line break, which lets addFileQueue() append further entries.
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"("
        + model + ")\"\n*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model
        + "\"\n*NickName: \"" + model
        + "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
          "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
          "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
          "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
          "*DefaultPageSize: "
        + first + "\n" + sizes
        + "*CloseUI: *PageSize\n*OpenUI *PageRegion/Media Size: PickOne\n"
          "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: "
        + first + "\n" + regions + "*CloseUI: *PageRegion\n*DefaultImageableArea: " + first + "\n"
        + areas + "*DefaultPaperDimension: " + first + "\n" + dimensions;
}

QByteArray CupsFixture::twoA4Ppd()
{
    // A5, A4, A4 again without borders, and a square that is no named size.
    return ppd("Two A4 Printer",
        { { "A5", 420, 595, 18 }, { "A4", 595, 842, 18 }, { "A4.Borderless", 595, 842, 0 },
            { "w200h200", 200, 200, 0 } });
}
