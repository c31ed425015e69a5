// SPDX-License-Identifier: LGPL-2.1-or-later
#include "cupsfixture.h"
#include "photoprint.h"
#include "wyltest.h"

#include <wyl/pageformat.h>
#include <wyl/printerinfo.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace wyl;

Q_DECLARE_METATYPE(wyl::PageSize)

namespace {

// What a printed PDF says about its pages.
struct PrintedPages
{
    int pages = 0;
    QSizeF size; // of the first page as it is shown, in points (a page /Rotate turns it)
    bool hasImage = false;
};

PrintedPages readPdf(const QByteArray& pdf)
{
    PrintedPages result;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    static const QRegularExpression mediaBox(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    static const QRegularExpression rotate(QStringLiteral("/Rotate\\s+(-?\\d+)"));
    // Page dictionaries are plain text; only the content streams are compressed.
    const QString text = QString::fromLatin1(pdf);
    for (QRegularExpressionMatchIterator it = page.globalMatch(text); it.hasNext(); it.next())
        ++result.pages;
    const QRegularExpressionMatch box = mediaBox.match(text);
    if (box.hasMatch()) {
        result.size = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
            box.captured(4).toDouble() - box.captured(2).toDouble());
        const QRegularExpressionMatch turn = rotate.match(text);
        if (turn.hasMatch() && (turn.captured(1).toInt() / 90) % 2 != 0)
            result.size.transpose();
    }
    result.hasImage = text.contains(QLatin1String("/Subtype /Image"))
        || text.contains(QLatin1String("/Subtype/Image"));
    return result;
}

// Waits until the queue's device has written a whole PDF into @p path; empty on time-out.
QByteArray waitForJob(const QString& path, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.startsWith("%PDF-") && content.trimmed().endsWith("%%EOF"))
                return content;
        }
        QThread::msleep(50);
    }
    return QByteArray();
}

QImage samplePhoto()
{
    QImage photo(600, 400, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(QColor(255, 230, 0));
    painter.drawEllipse(QPoint(450, 120), 60, 60);
    return photo;
}

} // namespace

// A photo printed through a queue of a real CUPS scheduler of the test's own, whose device
// writes the job into a file: the page that arrives has the size and orientation of the page
// format it was printed with.
class tst_PrintJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void printedPage_data();
    void printedPage();
    void refusedPhoto();

private:
    CupsFixture m_cups;
    QTemporaryDir m_output;
};

void tst_PrintJob::initTestCase()
{
    QVERIFY(m_output.isValid());
    if (!m_cups.start()) {
        // In CI the scheduler is part of the test packages, so its absence is a fault.
        if (m_cups.error().contains(QLatin1String("not installed"))
            && qEnvironmentVariable("CI") != QLatin1String("true")) {
            QSKIP(qPrintable(m_cups.error()));
        }
        QFAIL(qPrintable(m_cups.error()));
    }
}

void tst_PrintJob::cleanupTestCase()
{
    m_cups.stop();
}

void tst_PrintJob::printedPage_data()
{
    QTest::addColumn<PageSize>("size");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QSizeF>("custom"); // in millimetres, for PageSize::Custom
    QTest::addColumn<QSizeF>("points"); // the page as it lies

    QTest::newRow("Letter landscape")
        << PageSize::Letter << QPageLayout::Landscape << QSizeF() << QSizeF(792, 612);
    QTest::newRow("A4 portrait") << PageSize::A4 << QPageLayout::Portrait << QSizeF()
                                 << QSizeF(595, 842);
    QTest::newRow("A5 landscape") << PageSize::A5 << QPageLayout::Landscape << QSizeF()
                                  << QSizeF(595, 420);
    // 100 x 150 mm is 283.46 x 425.2 points.
    QTest::newRow("custom portrait")
        << PageSize::Custom << QPageLayout::Portrait << QSizeF(100, 150) << QSizeF(283.46, 425.2);
}

void tst_PrintJob::printedPage()
{
    QFETCH(PageSize, size);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QSizeF, custom);
    QFETCH(QSizeF, points);

    // One queue a case, so that each job has a file of its own.
    static int queueNumber = 0;
    const QString queue = QStringLiteral("photo%1").arg(++queueNumber);
    const QString output = m_output.filePath(queue + QStringLiteral(".pdf"));
    QVERIFY2(m_cups.addFileQueue(queue, output), qPrintable(m_cups.error()));

    const PrinterInfo printer = PrinterInfo::printerInfo(queue);
    QCOMPARE(printer.printerId(), queue);
    PageFormat format(printer, size, orientation);
    if (size == PageSize::Custom) {
        format.setWidth(custom.width(), Millimeter);
        format.setHeight(custom.height(), Millimeter);
    }
    PageMargins margins;
    for (auto set : { &PageMargins::setLeft, &PageMargins::setTop, &PageMargins::setRight,
             &PageMargins::setBottom }) {
        (margins.*set)(1, Centimeter);
    }
    format.setMargins(margins);

    QPrinter qprinter(QPrinter::HighResolution);
    QVERIFY(printPhoto(qprinter, format, samplePhoto()));
    QCOMPARE(qprinter.printerName(), queue);

    const QByteArray pdf = waitForJob(output, 5000);
    if (pdf.isEmpty())
        qWarning("the scheduler's log:\n%s", qPrintable(m_cups.errorLog()));
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no page within 30 seconds");
    const PrintedPages printed = readPdf(pdf);
    QCOMPARE(printed.pages, 1);
    QVERIFY(printed.hasImage);
    QVERIFY2(qAbs(printed.size.width() - points.width()) < 1.0
            && qAbs(printed.size.height() - points.height()) < 1.0,
        qPrintable(QStringLiteral("the page is %1 x %2 points")
                       .arg(printed.size.width())
                       .arg(printed.size.height())));
    // The page agrees with the format it was printed with.
    const QSizeF expected = format.paperSize(Point);
    QVERIFY(qAbs(printed.size.width() - expected.width()) < 1.0);
    QCOMPARE(printed.size.width() > printed.size.height(), orientation == QPageLayout::Landscape);
}

void tst_PrintJob::refusedPhoto()
{
    // Nothing to print reaches no queue and says so.
    QPrinter printer(QPrinter::HighResolution);
    QTest::ignoreMessage(QtWarningMsg, "printPhoto: there is no photo to print");
    QVERIFY(!printPhoto(printer, PageFormat(), QImage()));
}

WYL_TEST_MAIN(tst_PrintJob)
#include "tst_printjob.moc"
