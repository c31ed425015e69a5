// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A private CUPS scheduler for one test: its own configuration, spool and log folders and
/// its own Unix socket in a temporary folder. start() points CUPS_SERVER of this process at
/// the socket, so call it before anything in the process talks to CUPS.
class CupsFixture
{
public:
    CupsFixture();
    ~CupsFixture();

    /// False, with the reason in error(), when there is no cupsd or it does not come up.
    bool start();
    void stop();
    QString error() const { return m_error; }
    QString socketPath() const;
    /// What the scheduler wrote into its error log so far.
    QString errorLog() const;

    /// Adds an enabled queue printing to /dev/null, from a model such as
    /// "drv:///sample.drv/generpcl.ppd" or, with @p ppd, from that PPD text.
    bool addQueue(const QString& name, const QString& model, const QString& description = {},
        const QByteArray& ppd = {});
    bool setDefault(const QString& name);
    /// Adds an enabled queue without a driver whose device writes each job, exactly as it was
    /// sent, into @p outputFile (a later job replaces an earlier one).
    bool addFileQueue(const QString& name, const QString& outputFile);
    /// Adds the queue @p queue to the printer class @p className, making the class if needed.
    bool addToClass(const QString& queue, const QString& className);

    struct Paper
    {
        QByteArray name;
        int width;
        int height;
        int border;
    };
    /// A PPD of a PostScript printer @p model offering @p papers (sizes in points).
    static QByteArray ppd(const QByteArray& model, const QList<Paper>& papers);
    /// A PPD for a printer that lists A4 twice (with and without borders) among other papers.
    static QByteArray twoA4Ppd();
    /// Whether queues can be made from the sample drivers (drv:///sample.drv/...).
    static bool hasDriverCompiler();

private:
    bool lpadmin(const QStringList& arguments);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
};
