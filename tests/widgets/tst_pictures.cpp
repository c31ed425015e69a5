// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The library's pictures on screens of every density. The test runs once per scale factor
// (see CMakeLists.txt), as an application would on such a screen.
#include "readability.h"
#include "wyltest.h"

#include "widgets/picture_p.h"

#include <wyl/aboutdialog.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

namespace {

// The tests below expect this picture to be 72 by 72 pixels. Its large copy has the same path with
// @2x before the extension.
const QString logo = QStringLiteral(":/wyl/images/logo.png");

} // namespace

// A slot whose name ends in _data fills a table, and Qt Test then runs the slot of the same name
// once per row.
class tst_Pictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureHasADoubleSizedCopy_data();
    void everyPictureHasADoubleSizedCopy();
    void pictureMatchesTheScreen_data();
    void pictureMatchesTheScreen();
    void iconIsDrawnForTheAskedRatio_data();
    void iconIsDrawnForTheAskedRatio();
    void aboutDialogLogoMatchesTheScreen();
    void wrongNameIsReported();
    void everyPictureIsInTheReference_data();
    void everyPictureIsInTheReference();
};

// Walks the resource directory instead of a fixed list, so a new PNG gets its row without a change
// here. The @2x files are skipped because the test derives their paths from the plain ones.
void tst_Pictures::everyPictureHasADoubleSizedCopy_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator pictures(QStringLiteral(":/wyl/images"), { QStringLiteral("*.png") });
    int count = 0;
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        if (!path.endsWith(QLatin1String("@2x.png"))) {
            QTest::newRow(qPrintable(path)) << path;
            ++count;
        }
    }
    // Guards against an empty or misplaced directory, which would leave no rows and so nothing to
    // check.
    QVERIFY(count > 10);
}

void tst_Pictures::everyPictureHasADoubleSizedCopy()
{
    QFETCH(QString, path);
    const QImage plain(path);
    QString doubledPath = path;
    doubledPath.insert(path.size() - 4, QLatin1String("@2x"));
    const QImage doubled(doubledPath);
    QVERIFY2(!doubled.isNull(), qPrintable(doubledPath));
    // A plain picture that cannot be loaded has the size 0 by 0 and fails here too, since the copy
    // is known not to be null.
    QCOMPARE(doubled.size(), plain.size() * 2);
    // The copy shows the same picture: shrunk to the plain size it looks like the plain one.
    const QImage shrunk
        = doubled.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling need not give the very pixels of the plain picture, so a small distance is
    // allowed. A failure prints the distance found.
    QVERIFY2(wyl::test::pictureDistance(shrunk, plain) < 12,
        qPrintable(QString::number(wyl::test::pictureDistance(shrunk, plain))));
}

void tst_Pictures::pictureMatchesTheScreen_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void tst_Pictures::pictureMatchesTheScreen()
{
    QFETCH(qreal, ratio);
    const QPixmap pixmap = wyl::detail::picture(logo, ratio);
    // The ratio sets the pixels, not the size in the layout: at 1.5 the pixmap has 108 by 108
    // pixels and still takes up 72 by 72.
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(72, 72));
    QCOMPARE(pixmap.size(), QSize(72, 72) * ratio);
    // At ratio 1 nothing is enlarged, so the comparison below would have no blown-up picture to
    // tell apart.
    if (ratio == 1.0)
        return;
    // Drawn from the large copy, not blown up from the small one: it keeps the detail that
    // the small picture lacks.
    const QSize device = QSize(72, 72) * ratio;
    const QImage fromLarge = QImage(QStringLiteral(":/wyl/images/logo@2x.png"))
                                 .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blownUp
        = QImage(logo).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = pixmap.toImage();
    // Being merely closer to the large copy is not enough: the distance to it must be under a
    // quarter of the distance to the enlarged small one.
    QVERIFY(wyl::test::pictureDistance(shown, fromLarge)
        < wyl::test::pictureDistance(shown, blownUp) / 4);
}

void tst_Pictures::iconIsDrawnForTheAskedRatio_data()
{
    // Columns and rows go to the table of the test being prepared, so another test's data function
    // can be called to reuse its ratios.
    pictureMatchesTheScreen_data();
}

void tst_Pictures::iconIsDrawnForTheAskedRatio()
{
    QFETCH(qreal, ratio);
    const QIcon icon = wyl::detail::pictureIcon(logo);
    QVERIFY(!icon.isNull());
    // The icon reports its size in layout units and does not list the doubled copy as a second
    // size.
    QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(72, 72) });
    QCOMPARE(icon.actualSize(QSize(200, 200)), QSize(72, 72));
    // actualSize() stops at 72, but a pixmap asked for at a larger size is enlarged. The picture
    // stays square, so the shorter side decides: 200 by 100 gives 100 by 100.
    QCOMPARE(icon.pixmap(QSize(200, 100), 1.0).size(), QSize(100, 100));
    QCOMPARE(icon.actualSize(QSize(36, 50)), QSize(36, 36));

    const QPixmap full = icon.pixmap(QSize(72, 72), ratio);
    QCOMPARE(full.size(), QSize(72, 72) * ratio);
    QCOMPARE(full.devicePixelRatio(), ratio);
    // At its own size the icon must give exactly the pixels of picture(), so both ways of getting
    // a picture look the same.
    QCOMPARE(full.toImage(), wyl::detail::picture(logo, ratio).toImage());
    const QPixmap small = icon.pixmap(QSize(32, 32), ratio);
    QCOMPARE(small.size(), QSize(32, 32) * ratio);

    const QImage disabled = icon.pixmap(QSize(72, 72), ratio, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), full.size());
    QVERIFY(disabled != full.toImage());

    QVERIFY(wyl::detail::pictureIcon(QStringLiteral(":/wyl/images/no such picture.png")).isNull());
}

void tst_Pictures::aboutDialogLogoMatchesTheScreen()
{
    wyl::AboutDialog dialog;
    const QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("label_3"));
    QVERIFY(label);
    const QPixmap shown = label->pixmap();
    const qreal ratio = dialog.devicePixelRatioF();
    // Ties the run to its scale factor: if the variable is set but the dialog has another ratio,
    // the checks below would pass for the wrong density.
    QVERIFY2(qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
            || ratio == qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(),
        "the test runs at the scale factor it was registered with");
    QCOMPARE(shown.devicePixelRatio(), ratio);
    QCOMPARE(shown.size(), QSize(72, 72) * ratio);
}

void tst_Pictures::wrongNameIsReported()
{
    // Must come before the call that warns. Qt Test also fails the test if the announced message
    // does not arrive.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("no picture .*logo\\.jpg")));
    QVERIFY(wyl::detail::picture(QStringLiteral(":/wyl/images/logo.jpg"), 2.0).isNull());
}

void tst_Pictures::everyPictureIsInTheReference_data()
{
    everyPictureHasADoubleSizedCopy_data();
}

// The reference's main page lists the pictures an application may take from the library.
void tst_Pictures::everyPictureIsInTheReference()
{
    QFETCH(QString, path);
    QFile page(QStringLiteral(WYL_SOURCE_DIR "/docs/mainpage.md"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const QString name = path.section(QLatin1Char('/'), -1);
    // The backquotes on both sides make the whole file name match, so a longer name that ends in
    // "logo.png" does not count as an entry for it.
    QVERIFY2(text.contains(QLatin1Char('`') + name + QLatin1Char('`')), qPrintable(name));
}

WYL_TEST_MAIN(tst_Pictures)
#include "tst_pictures.moc"
