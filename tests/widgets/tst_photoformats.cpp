// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/photoformats.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>

using wyl::PhotoFormatComboBox;
using wyl::PhotoFormats;

namespace {

// One expected entry, its position in the array being the format's index. Custom and the headings
// have -1 by -1, which equals QSize() and is invalid; Original size has 0 by 0, which is valid but
// empty.
struct Row
{
    // UTF-8, as the names hold characters such as ½ and ×; nameOf() decodes it.
    const char* name;
    int width;
    int height;
};

// The table as applications and their stored settings know it.
const Row rows[] = {
    { "Custom", -1, -1 },
    { "Original size", 0, 0 },
    { "Photography", -1, -1 },
    { "3½\"×4½\" (9×12cm)", 1417, 974 },
    { "3½\"×5¼\" (9×13cm)", 1500, 1050 },
    { "4\"×5,33\" (10×13cm)", 1500, 1200 },
    { "4\"×6\" (10×15cm)", 1800, 1200 },
    { "5\"×7\" (13×18cm)", 2100, 1500 },
    { "5\"×7½\" (13×19cm)", 2250, 1500 },
    { "6\"×8\" (15×20cm)", 2400, 1800 },
    { "8\"×10\" (20×25cm)", 3000, 2400 },
    { "8\"×12\" (20×30cm)", 3600, 2400 },
    { "10\"×12\" (25×30cm)", 3600, 3000 },
    { "12\"×18\" (30×45cm)", 5400, 3600 },
    { "Web", -1, -1 },
    { "100 x 75 (Avatar)", 100, 75 },
    { "120 x 90 (Button 1)", 120, 90 },
    { "120 x 60 (Button 2)", 120, 60 },
    { "120 x 240 (Vertical Banner)", 120, 240 },
    { "120 x 600 (Skyscraper)", 120, 600 },
    { "125 x 125 (Square Button)", 125, 125 },
    { "150 x 112 (Preview)", 150, 112 },
    { "160 x 600 (Wide Skyscraper)", 160, 600 },
    { "180 x 50 (Rectangle)", 180, 50 },
    { "234 x 60 (Half Banner)", 234, 60 },
    { "300 x 250 (Medium Rectangle)", 300, 250 },
    { "320 x 240", 320, 240 },
    { "336 x 280 (Large Rectangle)", 336, 280 },
    { "400 x 400 (Flying Layer)", 400, 400 },
    { "468 x 60 (Full Banner)", 468, 60 },
    { "640 x 480", 640, 480 },
    { "728 x 90 (Leaderboard)", 728, 90 },
    { "800 x 600", 800, 600 },
    { "1024 x 768", 1024, 768 },
    { "1152 x 864", 1152, 864 },
    { "1280 x 1024", 1280, 1024 },
    { "1600 x 1200", 1600, 1200 },
    { "Facebook", -1, -1 },
    { "32 x 32 (Timeline Profile Picture)", 32, 32 },
    { "111 x 74 (App Image)", 111, 74 },
    { "156 x 116 (Shared Link Thumbnail)", 156, 116 },
    { "180 x 180 (Profile Picture)", 180, 180 },
    { "403 x 226 (Shared Video Preview)", 403, 226 },
    { "403 x 403 (Timeline Preview)", 403, 403 },
    { "843 x 403 (Highlighted Post)", 843, 403 },
    { "851 x 315 (Cover Photo)", 851, 315 },
    { "960 x 720 (Photo - Lightbox)", 960, 720 },
    { "2048 x 2048 (Photo - Maximum Size)", 2048, 2048 },
    { "Mobile and Devices", -1, -1 },
    { "176 x 208", 176, 208 },
    { "176 x 220", 176, 220 },
    { "208 x 320", 208, 320 },
    { "240 x 320", 240, 320 },
    { "352 x 416", 352, 416 },
    { "Film and Video", -1, -1 },
    { "720 x 480 (NTSC DV)", 720, 480 },
    { "720 x 486 (NTSC D1)", 720, 486 },
    { "720 x 576 (PAL D1/DV)", 720, 576 },
    { "1280 x 720 (HDV/HDTV 720p)", 1280, 720 },
    { "1440 x 1080 (HDV 1080p)", 1440, 1080 },
    { "1828 x 1332 (Cineon Half)", 1828, 1332 },
    { "1920 x 1080 (HDTV 1080p)", 1920, 1080 },
    { "2048 x 1556 (Film 2K)", 2048, 1556 },
    { "3656 x 2664 (Cineon Full)", 3656, 2664 },
    { "4096 x 3112 (Film 4K)", 4096, 3112 },
};

// Indices of the group headings in the full table, in ascending order. They are also positions in
// the combo box while it has the Original entry; without that entry each heading stands one
// position higher up, so Photography moves from 2 to 1.
const QList<int> headings = { 2, 14, 37, 48, 54 };

// The index isn't checked and must lie between 0 and 64, as for sizeOf().
QString nameOf(int index)
{
    return QString::fromUtf8(rows[index].name);
}

QSize sizeOf(int index)
{
    return QSize(rows[index].width, rows[index].height);
}

// The table index of the entry shown at a position, found by its text.
int indexShownAt(const PhotoFormatComboBox& combo, int position)
{
    // Finding the entry by its text doesn't depend on how the combo box maps positions to formats,
    // which is what the callers want to check. A heading is recognised by its name between dashes;
    // a text that is not in the table gives -1.
    const QString text = combo.itemText(position);
    for (int i = 0; i < 65; ++i) {
        if (text == nameOf(i) || text == QStringLiteral("----- %1 -----").arg(nameOf(i)))
            return i;
    }
    return -1;
}

// An entry counts as choosable only with both flags set; clearing either one is enough to make it
// a heading in this sense.
bool isChoosable(const PhotoFormatComboBox& combo, int position)
{
    const Qt::ItemFlags flags = combo.model()->flags(combo.model()->index(position, 0));
    return flags.testFlag(Qt::ItemIsEnabled) && flags.testFlag(Qt::ItemIsSelectable);
}

// Turns every text of the table into "<" + text + ">".
class BracketTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
        int /*n*/) const override
    {
        // A null string tells Qt that this translator has nothing for the text, so texts of other
        // classes keep their wording.
        if (qstrcmp(context, "wyl::PhotoFormats") != 0)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(source) + QLatin1Char('>');
    }
    // A QTranslator with no file loaded calls itself empty, and installing an empty one sends no
    // LanguageChange event. Without this override the combo box would not learn of the new
    // language.
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test calls each private slot as a test; a slot ending in _data fills the rows for the test of
// the same name, which then runs once per row. The tests build their own objects, so none depends
// on the order.
class tst_PhotoFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table();
    void specialCharacters();
    void sizeForFormatOutside();
    void indexForSize_data();
    void indexForSize();
    void descriptionIndices();
    void newComboBox();
    void headingsRefuseTheKeyboard_data();
    void headingsRefuseTheKeyboard();
    void headingsRefuseTheKeyboardInThePopup();
    void headingsRefuseTheMouse();
    void setCurrentPhotoFormat_data();
    void setCurrentPhotoFormat();
    void isDefinedPhotoFormat_data();
    void isDefinedPhotoFormat();
    void withoutOriginal();
    void everyEntryReachableWithoutOriginal();
    void removingTheChosenOriginal();
    void retranslates();
    void headingsAreReadWithoutDashes();
};

void tst_PhotoFormats::table()
{
    PhotoFormats formats;
    const QStringList names = formats.photoFormats();
    QCOMPARE(names.size(), 65);
    // The index is the link between a name and its size, so both are compared at the same
    // position; an entry inserted or moved shows up at the first index it shifts.
    for (int i = 0; i < 65; ++i) {
        QCOMPARE(names.at(i), nameOf(i));
        QCOMPARE(formats.sizeForFormat(i), sizeOf(i));
    }
    // This is the size of entry 4, the 9×13 cm print; removingTheChosenOriginal() relies on the
    // same value.
    QCOMPARE(formats.defaultFormat(), QSize(1500, 1050));
    QCOMPARE(formats.sizeForFormat(0), QSize());
    QVERIFY(!formats.sizeForFormat(14).isValid());
}

void tst_PhotoFormats::specialCharacters()
{
    // Half, multiplication sign and a decimal comma, as single characters and not as "1/2",
    // "x" or a decimal point.
    const QStringList names = PhotoFormats().photoFormats();
    // In 3½"×4½" the character at 0 is the 3, at 1 the half and at 3 the multiplication sign. Had
    // the UTF-8 bytes been read one by one, the half would take two characters and these positions
    // would shift.
    QCOMPARE(names.at(3).at(1), QChar(0x00BD));
    QCOMPARE(names.at(3).at(3), QChar(0x00D7));
    // Written with escapes, so the expected text doesn't depend on how the compiler reads the
    // special characters in this source.
    QCOMPARE(names.at(4), QStringLiteral("3\u00BD\"\u00D75\u00BC\" (9\u00D713cm)"));
    QCOMPARE(names.at(5), QStringLiteral("4\"\u00D75,33\" (10\u00D713cm)"));
}

void tst_PhotoFormats::sizeForFormatOutside()
{
    // The valid indices are 0 to 64, so 65 and -1 are the nearest ones outside. Each gives an
    // invalid size and a warning that names the index; the expected warning must be announced
    // before the call.
    PhotoFormats formats;
    QTest::ignoreMessage(QtWarningMsg, "wyl::PhotoFormats: no format at index 65");
    QCOMPARE(formats.sizeForFormat(65), QSize());
    QTest::ignoreMessage(QtWarningMsg, "wyl::PhotoFormats: no format at index -1");
    QCOMPARE(formats.sizeForFormat(-1), QSize());
}

void tst_PhotoFormats::indexForSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("index");
    QTest::newRow("4x6 print") << QSize(1800, 1200) << 6;
    // Width and height aren't interchangeable: 1800 by 1200 is entry 6, but 1200 by 1800 matches
    // nothing and falls back to 0, Custom.
    QTest::newRow("not rotated") << QSize(1200, 1800) << 0;
    QTest::newRow("NTSC DV") << QSize(720, 480) << 55;
    // Custom and all five headings have this size; the answer is Custom, not a heading.
    QTest::newRow("invalid size") << QSize(-1, -1) << 0;
    QTest::newRow("original") << QSize(0, 0) << 1;
    // Entries 4 and 5 are both 1500 wide, so the height has to decide: 1050 gives 4, and 1200 in
    // the next row gives 5.
    QTest::newRow("same width, first match") << QSize(1500, 1050) << 4;
    QTest::newRow("same width") << QSize(1500, 1200) << 5;
    QTest::newRow("last") << QSize(4096, 3112) << 64;
    QTest::newRow("unknown") << QSize(333, 333) << 0;
    // One zero side doesn't make it the original size; only 0 by 0 is entry 1.
    QTest::newRow("empty width") << QSize(0, 480) << 0;
}

void tst_PhotoFormats::indexForSize()
{
    QFETCH(QSize, size);
    QFETCH(int, index);
    QCOMPARE(PhotoFormats().indexForSize(size), index);
}

void tst_PhotoFormats::descriptionIndices()
{
    PhotoFormats formats;
    // The order is part of the comparison: 48 comes before 37, unlike in the ascending list
    // "headings". The names checked below tie these two numbers to their groups.
    QCOMPARE(formats.descriptionIndices(), (QList<int> { 2, 14, 48, 37, 54 }));
    const QStringList names = formats.photoFormats();
    QCOMPARE(names.at(48), QStringLiteral("Mobile and Devices"));
    QCOMPARE(names.at(37), QStringLiteral("Facebook"));
}

void tst_PhotoFormats::newComboBox()
{
    PhotoFormatComboBox combo;
    QCOMPARE(combo.objectName(), QStringLiteral("PhotoFormatComboBox"));
    QCOMPARE(combo.count(), 65);
    QVERIFY(combo.hasOriginal());
    // A new box starts on Original size at position 1, not on Custom at 0. Several tests below
    // rely on this start.
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.currentText(), QStringLiteral("Original size"));
    QCOMPARE(combo.currentPhotoFormat(), QSize(0, 0));
    QCOMPARE(combo.defaultFormat(), QSize(1500, 1050));
    QVERIFY(qobject_cast<QStandardItemModel*>(combo.model()));

    const QStringList expected = { QStringLiteral("----- Photography -----"),
        QStringLiteral("----- Web -----"), QStringLiteral("----- Facebook -----"),
        QStringLiteral("----- Mobile and Devices -----"),
        QStringLiteral("----- Film and Video -----") };
    for (int i = 0; i < headings.size(); ++i) {
        const int position = headings.at(i);
        QCOMPARE(combo.itemText(position), expected.at(i));
        // The headings carry a size hint of their own; the loop below checks that the other
        // entries have none and so keep the height the view gives them.
        QCOMPARE(combo.itemData(position, Qt::SizeHintRole).toSize(), QSize(10, 24));
        QVERIFY(!isChoosable(combo, position));
    }
    for (int position = 0; position < combo.count(); ++position) {
        if (!headings.contains(position)) {
            QCOMPARE(combo.itemText(position), nameOf(position));
            QVERIFY(isChoosable(combo, position));
            QVERIFY(!combo.itemData(position, Qt::SizeHintRole).isValid());
        }
    }
}

// "from" and "to" are positions in the full list. A step over a heading moves by two: from 13,
// Down passes Web at 14 and lands on 15.
void tst_PhotoFormats::headingsRefuseTheKeyboard_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down over Photography") << 1 << int(Qt::Key_Down) << 3;
    QTest::newRow("up over Photography") << 3 << int(Qt::Key_Up) << 1;
    QTest::newRow("down over Web") << 13 << int(Qt::Key_Down) << 15;
    QTest::newRow("up over Web") << 15 << int(Qt::Key_Up) << 13;
    QTest::newRow("down over Facebook") << 36 << int(Qt::Key_Down) << 38;
    QTest::newRow("down over Mobile") << 47 << int(Qt::Key_Down) << 49;
    QTest::newRow("up over Film") << 55 << int(Qt::Key_Up) << 53;
    QTest::newRow("home") << 30 << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << 30 << int(Qt::Key_End) << 64;
    // Typing in a combo box searches for an entry that begins with the typed text. The texts
    // beginning with a dash are the headings, so the choice has to stay at 30.
    QTest::newRow("typing the dashes") << 30 << int(Qt::Key_Minus) << 30;
}

void tst_PhotoFormats::headingsRefuseTheKeyboard()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    PhotoFormatComboBox combo;
    combo.setCurrentIndex(from);
    // Created after the starting position is set, so that change isn't counted.
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);
    QTest::keyClick(&combo, Qt::Key(key));
    QCOMPARE(combo.currentIndex(), to);
    QVERIFY(isChoosable(combo, combo.currentIndex()));
    // One signal for the whole step: passing a heading must not announce an invalid size on the
    // way. Where nothing moved there is no signal, and the size is then not looked at, since the
    // spy's list is empty.
    QCOMPARE(changed.size(), from == to ? 0 : 1);
    if (from != to)
        QCOMPARE(changed.first().first().toSize(), sizeOf(to));
}

// The open list handles keys by itself, apart from the closed box, so skipping the headings is
// checked here as well. The keys are therefore sent to the view and not to the combo box.
void tst_PhotoFormats::headingsRefuseTheKeyboardInThePopup()
{
    PhotoFormatComboBox combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setCurrentIndex(13);
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().row(), 13);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 15);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), 13);
    QTest::keyClick(list, Qt::Key_Down);
    // Return takes the row reached in the list, which closes it; position 15 is the 100 by 75
    // avatar.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo.currentIndex(), 15);
    QCOMPARE(combo.currentPhotoFormat(), QSize(100, 75));
}

void tst_PhotoFormats::headingsRefuseTheMouse()
{
    PhotoFormatComboBox combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);
    QAbstractItemView* list = combo.view();
    combo.showPopup();
    QTRY_VERIFY(list->isVisible());
    // The popup ignores a release that may still belong to the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // Scrolls first because lower rows such as 54 lie outside the visible part of the list, where
    // a click would miss them. The check on the centre ensures that the click lands in the
    // viewport; if it fails, QVERIFY leaves just this lambda and the failure stays recorded.
    const auto clickRow = [&](int row) {
        const QModelIndex index = combo.model()->index(row, 0);
        list->scrollTo(index);
        const QPoint centre = list->visualRect(index).center();
        QVERIFY(list->viewport()->rect().contains(centre));
        QTest::mouseMove(list->viewport(), centre);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // Gives the event loop time to close the list, so that the visibility check after a click
        // on a heading means something.
        QTest::qWait(20);
    };

    // A click on a heading leaves the list open and the choice as it was.
    for (int heading : headings) {
        clickRow(heading);
        QVERIFY(list->isVisible());
        QCOMPARE(combo.currentIndex(), 1);
    }
    // Counted over the clicks on all five headings, before the one click that does choose
    // something.
    QCOMPARE(changed.size(), 0);

    // An entry of a group is chosen with one click, which closes the list.
    clickRow(6);
    // Waits rather than checking once, as the list may close only after some events have been
    // handled.
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo.currentIndex(), 6);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toSize(), QSize(1800, 1200));
}

// "emitted" is both the size the signal carries and the one the getter returns afterwards. A size
// without an entry selects Custom, whose size is QSize(), so the size asked for is not kept: 333
// by 333 comes back as invalid.
void tst_PhotoFormats::setCurrentPhotoFormat_data()
{
    QTest::addColumn<bool>("withOriginal");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("emitted");
    QTest::newRow("HDTV") << true << QSize(1920, 1080) << QStringLiteral("1920 x 1080 (HDTV 1080p)")
                          << QSize(1920, 1080);
    QTest::newRow("unknown size") << true << QSize(333, 333) << QStringLiteral("Custom") << QSize();
    QTest::newRow("first photo") << true << QSize(1417, 974) << nameOf(3) << QSize(1417, 974);
    QTest::newRow("HDTV without original")
        << false << QSize(1920, 1080) << QStringLiteral("1920 x 1080 (HDTV 1080p)")
        << QSize(1920, 1080);
    // Without Original this format stands at position 2 instead of 3. The text shows that the
    // table index was converted to a position; used as it is, 3 would select the next print size.
    QTest::newRow("first photo without original")
        << false << QSize(1417, 974) << nameOf(3) << QSize(1417, 974);
    // The table does know 0 by 0, as index 1, but the box has no such entry now, so Custom is
    // chosen and not whatever stands at position 1.
    QTest::newRow("original without original")
        << false << QSize(0, 0) << QStringLiteral("Custom") << QSize();
}

void tst_PhotoFormats::setCurrentPhotoFormat()
{
    QFETCH(bool, withOriginal);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(QSize, emitted);
    PhotoFormatComboBox combo;
    combo.setHasOriginal(withOriginal);
    // A start that none of the rows asks for, so every row causes a real change. Position 10 is
    // 3000 by 2400 with Original and 3600 by 2400 without it.
    combo.setCurrentIndex(10);
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);
    combo.setCurrentPhotoFormat(size);
    QCOMPARE(combo.currentText(), text);
    QCOMPARE(combo.currentPhotoFormat(), emitted);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toSize(), emitted);

    // Choosing what is chosen already changes nothing.
    combo.setCurrentPhotoFormat(size);
    QCOMPARE(changed.size(), 1);
}

void tst_PhotoFormats::isDefinedPhotoFormat_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("defined");
    QTest::newRow("original") << QSize(0, 0) << false;
    QTest::newRow("custom and headings") << QSize(-1, -1) << false;
    QTest::newRow("cover photo") << QSize(851, 315) << true;
    QTest::newRow("first photo") << QSize(1417, 974) << true;
    // One pixel higher than the cover photo: the match is exact, with no tolerance.
    QTest::newRow("unknown") << QSize(851, 316) << false;
}

void tst_PhotoFormats::isDefinedPhotoFormat()
{
    QFETCH(QSize, size);
    QFETCH(bool, defined);
    PhotoFormatComboBox combo;
    QCOMPARE(combo.isDefinedPhotoFormat(size), defined);
}

void tst_PhotoFormats::withoutOriginal()
{
    PhotoFormatComboBox combo;
    combo.setCurrentIndex(6);
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);

    combo.setHasOriginal(false);
    // Called twice on purpose: the second call must not remove another entry, which would leave 63
    // instead of 64.
    combo.setHasOriginal(false);
    QVERIFY(!combo.hasOriginal());
    QCOMPARE(combo.count(), 64);
    QCOMPARE(combo.itemText(0), QStringLiteral("Custom"));
    QCOMPARE(combo.itemText(1), QStringLiteral("----- Photography -----"));
    // The heading's flags have to move along with its row; position 1 belonged to a choosable
    // entry until now.
    QVERIFY(!isChoosable(combo, 1));
    QCOMPARE(combo.findText(QStringLiteral("Original size")), -1);
    // The chosen format stays chosen, one position up, and nothing is announced.
    QCOMPARE(combo.currentIndex(), 5);
    // Position 5 now shows table entry 6. The chosen size is the same, so the signal stays silent
    // although the current index changed.
    QCOMPARE(combo.currentText(), nameOf(6));
    QCOMPARE(combo.currentPhotoFormat(), QSize(1800, 1200));
    QCOMPARE(changed.size(), 0);

    combo.setHasOriginal(true);
    // Here too the second call must do nothing, or a second Original size would push the rest down
    // and make 66 entries.
    combo.setHasOriginal(true);
    QVERIFY(combo.hasOriginal());
    QCOMPARE(combo.count(), 65);
    QCOMPARE(combo.itemText(1), QStringLiteral("Original size"));
    // The entry comes back at the position a heading held meanwhile and must not inherit the
    // heading's flags.
    QVERIFY(isChoosable(combo, 1));
    QCOMPARE(combo.currentIndex(), 6);
    QCOMPARE(combo.currentPhotoFormat(), QSize(1800, 1200));
    QCOMPARE(changed.size(), 0);
    // The entry has to work again as well as be visible: choosing it announces 0 by 0, its own
    // size.
    combo.setCurrentIndex(1);
    QCOMPARE(combo.currentPhotoFormat(), QSize(0, 0));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().first().toSize(), QSize(0, 0));
    // With Original back, positions and table indices agree again over the whole list.
    for (int position = 0; position < combo.count(); ++position)
        QCOMPARE(indexShownAt(combo, position), position);
}

void tst_PhotoFormats::everyEntryReachableWithoutOriginal()
{
    PhotoFormatComboBox combo;
    combo.setHasOriginal(false);
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);

    // Each position gives the size of the entry it shows, both as signal and as getter.
    QSet<int> shown;
    // Goes from the last position down to 0. The box stands on the default format near the top, so
    // even the first step is a change, and the last signal belongs to the position just set.
    // Setting the index from code also reaches the headings, which give an invalid size.
    for (int position = combo.count() - 1; position >= 0; --position) {
        combo.setCurrentIndex(position);
        const int index = indexShownAt(combo, position);
        QVERIFY(index >= 0);
        shown.insert(index);
        QCOMPARE(combo.currentPhotoFormat(), sizeOf(index));
        QCOMPARE(changed.last().first().toSize(), sizeOf(index));
    }
    // 65 table entries less the Original one. As a set drops repeats, 64 also means that no entry
    // is shown twice.
    QCOMPARE(shown.size(), 64);
    QVERIFY(!shown.contains(1));

    // And every named format is chosen by its size.
    for (int index = 2; index < 65; ++index) {
        // The headings share their invalid size with Custom, so they can't be found by size. The
        // other sizes each occur once in the table, which is why the text can be compared as well.
        if (headings.contains(index))
            continue;
        combo.setCurrentPhotoFormat(sizeOf(index));
        QCOMPARE(combo.currentText(), nameOf(index));
        QCOMPARE(combo.currentPhotoFormat(), sizeOf(index));
    }
}

void tst_PhotoFormats::removingTheChosenOriginal()
{
    PhotoFormatComboBox combo;
    QCOMPARE(combo.currentPhotoFormat(), QSize(0, 0));
    QSignalSpy changed(&combo, &PhotoFormatComboBox::photoFormatChanged);
    // The chosen entry itself goes here, unlike in withoutOriginal(), so there is no choice to
    // keep. Its position, 1, now shows the Photography heading, so the box can't simply stay
    // there.
    combo.setHasOriginal(false);
    // Never a heading: the default format takes the place of the entry that went.
    QCOMPARE(combo.currentPhotoFormat(), QSize(1500, 1050));
    // Table entry 4, which stands at position 3 in the shortened list.
    QCOMPARE(combo.currentText(), nameOf(4));
    // The size did change, so it is announced, but once: no signal for a state in between.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toSize(), QSize(1500, 1050));
}

void tst_PhotoFormats::retranslates()
{
    PhotoFormatComboBox combo;
    // Retranslating has to cope with the shifted positions too: the chosen NTSC DV is table entry
    // 55 but stands at position 54, so texts set by table index would land one row off.
    combo.setHasOriginal(false);
    combo.setCurrentPhotoFormat(QSize(720, 480));
    BracketTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Qt posts the language change to the widgets, so the new texts appear only after the events
    // are handled.
    QCoreApplication::processEvents();
    QCOMPARE(combo.itemText(0), QStringLiteral("<Custom>"));
    // Only the name goes through the translator; the dashes are added around the translated text.
    QCOMPARE(combo.itemText(1), QStringLiteral("----- <Photography> -----"));
    QCOMPARE(combo.currentText(), QStringLiteral("<720 x 480 (NTSC DV)>"));
    QCOMPARE(combo.currentPhotoFormat(), QSize(720, 480));
    // Removing it is a language change as well, which has to bring the original texts back.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    QCOMPARE(combo.itemText(0), QStringLiteral("Custom"));
}

// A screen reader reads what the list's cells say: a heading by its name, marked as a heading.
void tst_PhotoFormats::headingsAreReadWithoutDashes()
{
    PhotoFormatComboBox combo;
    combo.show();
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo.view());
    QVERIFY(list && list->tableInterface());
    const QStringList expected
        = { QStringLiteral("Photography"), QStringLiteral("Web"), QStringLiteral("Facebook"),
              QStringLiteral("Mobile and Devices"), QStringLiteral("Film and Video") };
    for (int i = 0; i < headings.size(); ++i) {
        // Rows of the table interface are positions in the list, in column 0. They match
        // "headings" because this box still has its Original entry.
        QAccessibleInterface* cell = list->tableInterface()->cellAt(headings.at(i), 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), expected.at(i));
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("Heading"));
    }
    // The counterpart: an ordinary entry is read with the same text as it shows and has no
    // description, so the mark stays with the headings.
    QAccessibleInterface* entry = list->tableInterface()->cellAt(3, 0);
    QCOMPARE(entry->text(QAccessible::Name), combo.itemText(3));
    QVERIFY(entry->text(QAccessible::Description).isEmpty());
}

WYL_TEST_MAIN(tst_PhotoFormats)
#include "tst_photoformats.moc"
