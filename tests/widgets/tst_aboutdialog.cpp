// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fitcheck.h"
#include "readability.h"
#include "urlcatcher.h"
#include "wyltest.h"

#include <wyl/aboutdialog.h>
#include <wyl/fileutils.h>

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTranslator>

#include <functional>

using wyl::AboutDialog;

namespace {

using Setup = std::function<void(AboutDialog&)>;

// Fills the about dialog through its setters and reads the result back from its child widgets:
// texts, pictures, fonts, contrast and the addresses that its buttons open. The widgets are looked
// up by object name and type, so both are a contract with the form, and a renamed widget is found
// as null. Table rows carry a Setup function that runs on a fresh dialog, which lets one slot
// check many sequences of calls. initTestCase() must come first, as it sets the application name,
// version and working directory that later slots build on. Translators and fonts apply to the
// whole application, so the slots that change them put them back.
template<typename T = QLabel> T* child(const AboutDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

QString nameShown(const AboutDialog& dialog)
{
    return child(dialog, "m_ProductName")->text();
}
// Gives the whole label, "Version 2.1" and not just "2.1", so that comparisons cover the
// translated template as well as the value.
QString versionShown(const AboutDialog& dialog)
{
    return child(dialog, "m_ProductVersion")->text();
}
QString copyrightShown(const AboutDialog& dialog)
{
    return child(dialog, "m_copyrightLabel")->text();
}

// Stands in for a catalogue with a changed version template.
class VersionTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Matches on both context and source text, so that only the version template changes and
        // the rest of the dialog keeps its wording.
        if (qstrcmp(context, "wyl::AboutDialog") == 0 && qstrcmp(sourceText, "Version %1") == 0)
            return QStringLiteral("Fassung %1");
        // A null string means "not translated here": Qt then asks the next translator and in the
        // end uses the source text.
        return QString();
    }
    // No catalogue is loaded, so the base class would call itself empty, and installTranslator()
    // would then return false without announcing a language change.
    bool isEmpty() const override { return false; }
};

// Creates missing folders on the way. The file is closed when this function returns, so callers
// can have it read at once. A failing check leaves only this function, though it still marks the
// running test as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Lets a Setup be the type of a table column, so that rows can hold lambdas.
Q_DECLARE_METATYPE(Setup)

class tst_AboutDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void form();
    void filledForTheApplication();
    void setters_data();
    void setters();
    void languageChangeKeepsValues();
    void productPicture_data();
    void productPicture();
    void creditsFile_data();
    void creditsFile();
    void acknowledgements_data();
    void acknowledgements();
    void textsFit_data();
    void textsFit();
    void returnTriggersTheFocusedButton_data();
    void returnTriggersTheFocusedButton();
    void mnemonics_data();
    void mnemonics();
    void readableInEveryPalette_data();
    void readableInEveryPalette();
    void accessibleNames();
};

void tst_AboutDialog::initTestCase()
{
    // The dialog takes its first name and version from the application, so both must be set before
    // a dialog is built. Rows that call no setter for them expect exactly these values.
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
    // Some rows use relative file names that start with a colon. They are written to and looked up
    // in the current folder, which this makes the test's own.
    QDir::setCurrent(wyl::test::homePath());
}

void tst_AboutDialog::form()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("wyl__AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    // At least the form's size, and more where larger fonts or longer translations need it.
    QCOMPARE(dialog.minimumSize(), QSize(620, 360));

    auto* picture = child(dialog, "m_ProductPicture");
    QVERIFY(picture);
    // Equal minimum and maximum sizes fix the picture's area, so the layout cannot stretch or
    // squeeze it.
    QCOMPARE(picture->minimumSize(), QSize(200, 200));
    QCOMPARE(picture->maximumSize(), QSize(200, 200));
    auto* logo = child(dialog, "label_3");
    QVERIFY(logo);
    QVERIFY(!logo->pixmap().isNull());
    QVERIFY(logo->pixmap().width() <= 72 && logo->pixmap().height() <= 72);
    auto* credits = child<QTextEdit>(dialog, "m_Credits");
    QVERIFY(credits && credits->isReadOnly());
    QVERIFY(credits->font().styleStrategy() & QFont::PreferAntialias);
    QCOMPARE(child(dialog, "m_internet")->text(), QStringLiteral("Internet:"));
    QVERIFY(child<QFrame>(dialog, "line"));

    auto* acknowledgements = child<QPushButton>(dialog, "m_Acknowledgement");
    QCOMPARE(acknowledgements->text(), QStringLiteral("&Acknowledgments"));
    auto* close = child<QPushButton>(dialog, "pushButton");
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QVERIFY(close->isDefault());
    // Shown without exec(), so the click returns here and both the closing and the result code can
    // be checked.
    dialog.show();
    QVERIFY(dialog.isVisible());
    close->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Name larger and bold, the small print smaller, all from the dialog's own font.
    const double base = dialog.font().pointSizeF();
    // Sizes are relative to the dialog's font, so they follow a larger application font. With a
    // base of 10 points the name has 13, the version 9 and the small print 7.
    QCOMPARE(child(dialog, "m_ProductName")->font().pointSizeF(), base + 3);
    QCOMPARE(child(dialog, "m_ProductName")->font().weight(), QFont::Bold);
    QCOMPARE(child(dialog, "m_ProductVersion")->font().pointSizeF(), base - 1);
    for (const char* name : { "m_copyrightLabel", "m_internet", "m_tarvenUrl" }) {
        QCOMPARE(child(dialog, name)->font().pointSizeF(), base - 3);
        QCOMPARE(child(dialog, name)->font().weight(), QFont::Normal);
    }
}

void tst_AboutDialog::filledForTheApplication()
{
    AboutDialog dialog;
    QCOMPARE(nameShown(dialog), QStringLiteral("Photo Tool"));
    QCOMPARE(versionShown(dialog), QStringLiteral("Version 2.1"));
    const QString year = QString::number(QDate::currentDate().year());
    QCOMPARE(copyrightShown(dialog),
        QStringLiteral("Copyright © %1 %2. All rights reserved.")
            .arg(year, QStringLiteral(WYL_COPYRIGHT_HOLDER)));

    // The maker's site: its host shown as a link to the address, in the palette's link colour.
    auto* site = child(dialog, "m_tarvenUrl");
    QVERIFY(site->openExternalLinks());
    const QString host = QUrl(QStringLiteral(WYL_DEFAULT_WEB_URL)).host();
    QVERIFY2(site->text().contains(
                 QStringLiteral("href=\"%1\"").arg(QStringLiteral(WYL_DEFAULT_WEB_URL))),
        qPrintable(site->text()));
    // The link's colour is written into the label's markup, so it has to be compared with the
    // palette of this dialog and not with a fixed value.
    QVERIFY(site->text().contains(QStringLiteral("color:%1;\">%2</span>")
                                      .arg(dialog.palette().color(QPalette::Link).name(), host)));
}

// Each row calls only the setters it is about. The other columns then show that the application's
// name, its version and the current year stay in place.
void tst_AboutDialog::setters_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("years");

    const QString year = QString::number(QDate::currentDate().year());
    QTest::newRow("product name") << Setup([](AboutDialog& d) {
        d.setProductName(QStringLiteral("Photo Lab"));
    }) << "Photo Lab"
                                  << "Version 2.1" << year;
    QTest::newRow("full name bypasses the template")
        << Setup([](AboutDialog& d) { d.setFullProductName(QStringLiteral("Photo Lab Pro")); })
        << "Photo Lab Pro"
        << "Version 2.1" << year;
    // The later call wins: a full name set earlier must not keep hiding a product name set after
    // it.
    QTest::newRow("template again after a full name") << Setup([](AboutDialog& d) {
        d.setFullProductName(QStringLiteral("Photo Lab Pro"));
        d.setProductName(QStringLiteral("Photo Lab"));
    }) << "Photo Lab"
                                                      << "Version 2.1" << year;
    QTest::newRow("version") << Setup([](AboutDialog& d) {
        d.setProductVersion(QStringLiteral("3.0.1"));
    }) << "Photo Tool"
                             << "Version 3.0.1" << year;
    // The second call has to start from the template again. Filling in the text already shown
    // would find no place marker left and keep 2008-2012.
    QTest::newRow("years replaced each time") << Setup([](AboutDialog& d) {
        d.setCopyrightYears(QStringLiteral("2008-2012"));
        d.setCopyrightYears(QStringLiteral("2013"));
    }) << "Photo Tool"
                                              << "Version 2.1"
                                              << "2013";
    // Place markers in the values are text like any other.
    QTest::newRow("percent signs stay") << Setup([](AboutDialog& d) {
        // Values that look like place markers catch a text built by arg() calls in a row, where a
        // later call would replace the %1 or %2 that an earlier value brought in.
        d.setProductName(QStringLiteral("100% %1 Tool %2"));
        d.setProductVersion(QStringLiteral("%1.%2"));
        d.setCopyrightYears(QStringLiteral("%1-%0"));
    }) << "100% %1 Tool %2"
                                        << "Version %1.%2"
                                        << "%1-%0";
}

void tst_AboutDialog::setters()
{
    QFETCH(Setup, setup);
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, years);
    AboutDialog dialog;
    setup(dialog);
    QCOMPARE(nameShown(dialog), name);
    QCOMPARE(versionShown(dialog), version);
    // Both values go into a single arg() call, which replaces all markers in one pass. With
    // separate calls the years "%1-%0" would themselves be filled in, and the expected text would
    // be wrong.
    QCOMPARE(copyrightShown(dialog),
        QStringLiteral("Copyright © %1 %2. All rights reserved.")
            .arg(years, QStringLiteral(WYL_COPYRIGHT_HOLDER)));
}

void tst_AboutDialog::languageChangeKeepsValues()
{
    AboutDialog dialog;
    // All three values differ from the application's defaults, so a dialog that filled itself
    // afresh on a language change would be caught.
    dialog.setFullProductName(QStringLiteral("Photo Lab Pro"));
    dialog.setProductVersion(QStringLiteral("3.0"));
    dialog.setCopyrightYears(QStringLiteral("2008-2012"));
    VersionTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The dialog learns of the new language through the event loop, which QTRY_COMPARE keeps
    // running until the text follows or time runs out. A plain comparison could come too early.
    QTRY_COMPARE(versionShown(dialog), QStringLiteral("Fassung 3.0"));
    QCOMPARE(nameShown(dialog), QStringLiteral("Photo Lab Pro"));
    QVERIFY(copyrightShown(dialog).contains(QLatin1String("2008-2012")));
    QVERIFY(child(dialog, "m_tarvenUrl")->text().contains(QLatin1String("href=")));
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    // Removing the translator is a language change too: the template returns to English and the
    // version that was set remains.
    QTRY_COMPARE(versionShown(dialog), QStringLiteral("Version 3.0"));
}

void tst_AboutDialog::productPicture_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSize>("shown");
    // Larger pictures shrink with their proportions kept: 440 x 330 is halved to 220 x 165.
    QTest::newRow("larger: at most 220") << QSize(440, 330) << QSize(220, 165);
    QTest::newRow("smaller: not enlarged") << QSize(64, 48) << QSize(64, 48);
    // A default QSize is invalid and stands for "none" in both columns: the image stays null and
    // the label must hold no pixmap.
    QTest::newRow("no picture") << QSize() << QSize();
}

void tst_AboutDialog::productPicture()
{
    QFETCH(QSize, imageSize);
    QFETCH(QSize, shown);
    QImage image;
    if (imageSize.isValid()) {
        image = QImage(imageSize, QImage::Format_ARGB32);
        image.fill(Qt::red);
    }
    AboutDialog dialog;
    dialog.setProductPicture(image);
    const QPixmap pixmap = child(dialog, "m_ProductPicture")->pixmap();
    QCOMPARE(pixmap.isNull(), !shown.isValid());
    if (shown.isValid()) {
        // Compares the size in logical units. On a screen with a scale factor of 2 the pixmap may
        // hold 440 pixels across and still count as 220.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), shown);
        // The middle is read because scaling may blend the pixels at the edges, while the inside
        // of a plain red picture stays red.
        QCOMPARE(
            pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2), QColor(Qt::red));
    }
}

void tst_AboutDialog::creditsFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QFile fixture(QFINDTESTDATA("data/Credits.txt"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray credits = fixture.readAll();
    const QString home = wyl::test::homePath();
    QTest::newRow("UTF-8 with umlauts")
        << home + QStringLiteral("/credits.txt") << credits << QString::fromUtf8(credits);
    // The bytes EF BB BF are the UTF-8 byte order mark and must not show up in the text. The
    // literal is split before the "e" because that letter is a hexadecimal digit and would
    // otherwise join the \x9F escape.
    QTest::newRow("byte order mark dropped") << home + QStringLiteral("/bom.txt")
                                             << QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                                           "e")
                                             << QStringLiteral("Grüße");
    // The length is given because a QByteArray made from a plain literal would end at the NUL: 4
    // letters, the NUL and 4 more letters make 9 bytes.
    QTest::newRow("up to a NUL") << home + QStringLiteral("/nul.txt") << QByteArray("Dank\0Rest", 9)
                                 << QStringLiteral("Dank");
    // Files, not Qt resources, even when the name looks like one of the library's.
    QTest::newRow("name starting with a colon")
        << ":/wyl/template/Url.template" << QByteArray("plain file")
        << QStringLiteral("plain file");
    QTest::newRow("missing file") << home + QStringLiteral("/missing.txt") << QByteArray()
                                  << QString();
}

void tst_AboutDialog::creditsFile()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // An empty expected text marks the row whose file is missing: nothing is written, and the
    // warning becomes part of the test, since an announced message that does not come fails it. In
    // the other rows a path starting with a colon gets the current folder in front, because QFile
    // would take the bare name for a Qt resource, which cannot be written.
    if (shown.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing\\.txt")));
    else
        writeFile(path.startsWith(QLatin1Char(':')) ? QDir::currentPath() + QLatin1Char('/') + path
                                                    : path,
            bytes);
    AboutDialog dialog;
    // Text is put in first, so that the missing file has to clear the credits. Without it an
    // untouched, empty field would pass as well.
    dialog.setCredits(QStringLiteral("earlier credits"));
    dialog.setCreditsPath(path);
    QCOMPARE(child<QTextEdit>(dialog, "m_Credits")->toPlainText(), shown);
}

void tst_AboutDialog::acknowledgements_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("opened");

    const QString resources = wyl::FileUtils::applicationResourceFolder();
    // The file is not written here, so it must already lie in the resource folder; a bare file
    // name is looked up there.
    QTest::newRow("file in the resource folder") << Setup([](AboutDialog& d) {
        d.setAcknowledgementsFileName(QStringLiteral("Acknowledgements.html"));
    }) << resources + QStringLiteral("/Acknowledgements.html");

    // These characters are special in a URL: pasted in unescaped, the # would begin a fragment and
    // cut the path short.
    const QString odd = wyl::test::homePath() + QStringLiteral("/Dank & 100% #1 ä.html");
    writeFile(odd, "<p>Danke</p>");
    QTest::newRow("path with spaces, %, # and umlauts")
        << Setup([odd](AboutDialog& d) { d.setAcknowledgementsPath(odd); }) << odd;

    // The setter gets the relative name, while the address that is opened must hold the full path
    // in the current folder.
    const QString colon = QDir::currentPath() + QStringLiteral("/:thanks.html");
    writeFile(colon, "<p>Danke</p>");
    QTest::newRow("relative name starting with a colon")
        << Setup([](AboutDialog& d) { d.setAcknowledgementsPath(QStringLiteral(":thanks.html")); })
        << colon;

    QTest::newRow("none set") << Setup([](AboutDialog&) {}) << QString();
    QTest::newRow("missing file") << Setup([](AboutDialog& d) {
        d.setAcknowledgementsFileName(QStringLiteral("Missing.html"));
    }) << QString();
}

void tst_AboutDialog::acknowledgements()
{
    QFETCH(Setup, setup);
    QFETCH(QString, opened);
    AboutDialog dialog;
    setup(dialog);
    // Two rows open nothing, for different reasons. With no path set the dialog has nothing to
    // warn of; with a path to a missing file it must warn, and the expectation has to be in place
    // before the click.
    if (opened.isEmpty() && !dialog.acknowledgementsPath().isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("do not exist")));

    // Set up before the click, so that the file address ends up in its list, where the checks
    // below read it.
    wyl::test::UrlCatcher catcher({ QStringLiteral("file") });
    auto* button = child<QPushButton>(dialog, "m_Acknowledgement");
    dialog.show();
    QTest::mouseClick(button, Qt::LeftButton);
    if (opened.isEmpty()) {
        QVERIFY(catcher.urls.isEmpty());
        return;
    }
    QCOMPARE(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), opened);
    // Compared as a file on disk too, since a wrongly escaped name could look right and still lead
    // nowhere.
    QVERIFY(QFileInfo(url.toLocalFile()).isFile());
}

void tst_AboutDialog::textsFit_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<int>("points");
    // 0 leaves the application's font as it is. Three sizes in two languages make six rows.
    for (int points : { 0, 12, 15 }) {
        const QByteArray size = points ? QByteArray::number(points) + " pt" : "default font";
        QTest::newRow("English, " + size) << false << points;
        QTest::newRow("German, " + size) << true << points;
    }
}

// With the library's own catalogue, and with the larger fonts some users choose.
void tst_AboutDialog::textsFit()
{
    QFETCH(bool, german);
    QFETCH(int, points);
    QTranslator translator;
    if (german) {
        // Loaded and installed before the dialog is built, so that its first layout already uses
        // the German texts.
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QFont applicationFont = wyl::test::enlargeApplicationFont(points);
    {
        AboutDialog dialog;
        // Long values, so that the labels filled at run time are tested for room as well as the
        // fixed ones.
        dialog.setFullProductName(QStringLiteral("Photo Tool Professional"));
        dialog.setProductVersion(QStringLiteral("12.10.3 (4711)"));
        dialog.setCopyrightYears(QStringLiteral("2008-2026"));
        // Proves that the intended language is in effect; otherwise a German row could measure
        // English texts and pass.
        QCOMPARE(child<QPushButton>(dialog, "pushButton")->text(),
            german ? QStringLiteral("&Schließen") : QStringLiteral("&Close"));
        dialog.show();
        // Lets pending layout work finish, because clippedTexts() compares the sizes the widgets
        // really have.
        QCoreApplication::processEvents();
        const QStringList clipped = wyl::test::clippedTexts(&dialog);
        // The font is put back before the check, as a failing QVERIFY2 returns at once and would
        // leave the larger font to the slots that follow.
        QApplication::setFont(applicationFont);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }
    QApplication::setFont(applicationFont);
    if (german)
        QCoreApplication::removeTranslator(&translator);
}

void tst_AboutDialog::returnTriggersTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opensAcknowledgements");
    QTest::addColumn<bool>("closes");
    // Close is the default button, yet Return must go to the button that has the focus, so here it
    // opens the acknowledgements and leaves the dialog open.
    QTest::newRow("Acknowledgments") << QStringLiteral("m_Acknowledgement") << true << false;
    QTest::newRow("Close") << QStringLiteral("pushButton") << false << true;
}

void tst_AboutDialog::returnTriggersTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(bool, opensAcknowledgements);
    QFETCH(bool, closes);
    const QString thanks = wyl::test::homePath() + QStringLiteral("/thanks.html");
    writeFile(thanks, "<p>Thanks</p>");
    wyl::test::UrlCatcher catcher({ QStringLiteral("file") });
    AboutDialog dialog;
    dialog.setAcknowledgementsPath(thanks);
    dialog.show();
    // Keyboard focus takes effect only in the active window, so setFocus() and the key press have
    // to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* focused = dialog.findChild<QPushButton*>(button);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(catcher.urls.size(), opensAcknowledgements ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !closes);
}

void tst_AboutDialog::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

void tst_AboutDialog::mnemonics()
{
    QFETCH(bool, german);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    AboutDialog dialog;
    dialog.show();
    // The faults are collected while the German texts are still shown and judged only after the
    // translator is gone, so a failure does not skip its removal.
    const QStringList faults = wyl::test::mnemonicFaults(&dialog);
    if (german)
        QCoreApplication::removeTranslator(&translator);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void tst_AboutDialog::readableInEveryPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Every text, the link among them, stands out from its background as the accessibility
// guidelines ask (4.5:1), whether the palette is light or dark.
void tst_AboutDialog::readableInEveryPalette()
{
    QFETCH(bool, dark);
    AboutDialog dialog;
    // The palette arrives after the constructor has written a colour into the link's markup, so
    // the dark row passes only if the link still stands out on the new background.
    if (dark)
        dialog.setPalette(wyl::test::darkPalette());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char* name :
        { "m_ProductName", "m_ProductVersion", "m_copyrightLabel", "m_internet", "m_tarvenUrl" }) {
        // Each label is rendered on its own, so one faint text cannot hide behind the strong
        // contrast of another.
        const double ratio = wyl::test::renderedContrast(child(dialog, name));
        QVERIFY2(ratio >= 4.5,
            qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(name)).arg(ratio)));
    }
}

void tst_AboutDialog::accessibleNames()
{
    AboutDialog dialog;
    dialog.show();
    // A picture or a text field gives a screen reader no caption by itself, so the credits, the
    // product picture and the logo (label_3) each need a name.
    for (const char* name : { "m_Credits", "m_ProductPicture", "label_3" }) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(
            dialog.findChild<QWidget*>(QLatin1String(name)));
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), name);
    }
}

WYL_TEST_MAIN(tst_AboutDialog)
#include "tst_aboutdialog.moc"
