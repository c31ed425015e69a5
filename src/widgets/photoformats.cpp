// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyl/photoformats.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStandardItemModel>

#include <iterator>

namespace wyl {

namespace {

// Offers a fixed table of picture sizes, grouped under headings, as a plain list and as a combo
// box. PhotoFormats copies the table into translated names and sizes, both addressed by row
// number. PhotoFormatComboBox shows these rows, but its "Original size" entry can be taken out,
// after which positions in the box and rows of the table differ. Code that goes from one to the
// other therefore has to pass through indexOfPosition() or positionOfIndex(). A change of the
// current entry is reported as a size by photoFormatChanged(), except while entries are merely
// being moved.
struct Format
{
    // The untranslated text; PhotoFormats looks it up with tr() when it is constructed, so the
    // context in the table has to stay "wyl::PhotoFormats".
    const char* name;
    // Width and height are both -1 for "Custom" and for the headings, which equals an invalid
    // QSize(), and both 0 for "Original size".
    int width;
    int height;
};

// Rows 3 to 5 hold these values as they are, not their print sizes at 300 pixels per inch.
const Format formats[] = {
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Custom"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Original size"), 0, 0 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Photography"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "3½\"×4½\" (9×12cm)"), 1417, 974 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "3½\"×5¼\" (9×13cm)"), 1500, 1050 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "4\"×5,33\" (10×13cm)"), 1500, 1200 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "4\"×6\" (10×15cm)"), 1800, 1200 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "5\"×7\" (13×18cm)"), 2100, 1500 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "5\"×7½\" (13×19cm)"), 2250, 1500 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "6\"×8\" (15×20cm)"), 2400, 1800 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "8\"×10\" (20×25cm)"), 3000, 2400 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "8\"×12\" (20×30cm)"), 3600, 2400 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "10\"×12\" (25×30cm)"), 3600, 3000 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "12\"×18\" (30×45cm)"), 5400, 3600 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Web"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "100 x 75 (Avatar)"), 100, 75 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "120 x 90 (Button 1)"), 120, 90 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "120 x 60 (Button 2)"), 120, 60 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "120 x 240 (Vertical Banner)"), 120, 240 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "120 x 600 (Skyscraper)"), 120, 600 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "125 x 125 (Square Button)"), 125, 125 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "150 x 112 (Preview)"), 150, 112 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "160 x 600 (Wide Skyscraper)"), 160, 600 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "180 x 50 (Rectangle)"), 180, 50 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "234 x 60 (Half Banner)"), 234, 60 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "300 x 250 (Medium Rectangle)"), 300, 250 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "320 x 240"), 320, 240 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "336 x 280 (Large Rectangle)"), 336, 280 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "400 x 400 (Flying Layer)"), 400, 400 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "468 x 60 (Full Banner)"), 468, 60 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "640 x 480"), 640, 480 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "728 x 90 (Leaderboard)"), 728, 90 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "800 x 600"), 800, 600 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1024 x 768"), 1024, 768 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1152 x 864"), 1152, 864 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1280 x 1024"), 1280, 1024 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1600 x 1200"), 1600, 1200 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Facebook"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "32 x 32 (Timeline Profile Picture)"), 32, 32 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "111 x 74 (App Image)"), 111, 74 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "156 x 116 (Shared Link Thumbnail)"), 156, 116 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "180 x 180 (Profile Picture)"), 180, 180 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "403 x 226 (Shared Video Preview)"), 403, 226 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "403 x 403 (Timeline Preview)"), 403, 403 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "843 x 403 (Highlighted Post)"), 843, 403 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "851 x 315 (Cover Photo)"), 851, 315 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "960 x 720 (Photo - Lightbox)"), 960, 720 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "2048 x 2048 (Photo - Maximum Size)"), 2048, 2048 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Mobile and Devices"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "176 x 208"), 176, 208 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "176 x 220"), 176, 220 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "208 x 320"), 208, 320 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "240 x 320"), 240, 320 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "352 x 416"), 352, 416 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "Film and Video"), -1, -1 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "720 x 480 (NTSC DV)"), 720, 480 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "720 x 486 (NTSC D1)"), 720, 486 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "720 x 576 (PAL D1/DV)"), 720, 576 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1280 x 720 (HDV/HDTV 720p)"), 1280, 720 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1440 x 1080 (HDV 1080p)"), 1440, 1080 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1828 x 1332 (Cineon Half)"), 1828, 1332 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "1920 x 1080 (HDTV 1080p)"), 1920, 1080 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "2048 x 1556 (Film 2K)"), 2048, 1556 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "3656 x 2664 (Cineon Full)"), 3656, 2664 },
    { QT_TRANSLATE_NOOP("wyl::PhotoFormats", "4096 x 3112 (Film 4K)"), 4096, 3112 },
};
static_assert(std::size(formats) == 65, "the table has 65 rows");

// This and originalIndex are row numbers in the table: row 4 is 1500 by 1050 and row 1 is
// "Original size". Rows added or removed above them mean changing these numbers too; the assertion
// on the row count is a reminder, but it does not notice rows that merely swap places.
constexpr int defaultIndex = 4;
constexpr int originalIndex = 1;

// Each heading is found as the row before the first entry of its group.
const QSize firstEntryOfGroup[] = {
    QSize(1417, 974), // Photography
    QSize(100, 75), // Web
    QSize(176, 208), // Mobile and Devices
    QSize(32, 32), // Facebook
    QSize(720, 480), // Film and Video
};

} // namespace

// The two lists run in parallel: entry n of each comes from row n of the table.
class WYL_NO_EXPORT PhotoFormats::Private
{
public:
    QStringList names;
    QList<QSize> sizes;
};

// The names are translated here once and do not follow a later change of language; that takes a
// new object, as showNames() makes.
PhotoFormats::PhotoFormats(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->names.reserve(int(std::size(formats)));
    d->sizes.reserve(int(std::size(formats)));
    for (const Format& format : formats) {
        d->names.append(tr(format.name));
        d->sizes.append(QSize(format.width, format.height));
    }
}

PhotoFormats::~PhotoFormats() = default;

QStringList PhotoFormats::photoFormats() const
{
    return d->names;
}

// An index out of range gives the same invalid size as "Custom" or a heading, so only the warning
// tells them apart.
QSize PhotoFormats::sizeForFormat(int index) const
{
    if (index < 0 || index >= d->sizes.size()) {
        qWarning("wyl::PhotoFormats: no format at index %d", index);
        return QSize();
    }
    return d->sizes.at(index);
}

// Finds the first row with exactly this width and height. 1500 by 1050 gives row 4, but the
// upright 1050 by 1500 is not in the table and gives 0, "Custom". An invalid size gives 0 as well,
// because "Custom" comes before the headings that share its value.
int PhotoFormats::indexForSize(const QSize& size) const
{
    const int index = int(d->sizes.indexOf(size));
    return index < 0 ? 0 : index;
}

QSize PhotoFormats::defaultFormat() const
{
    return d->sizes.at(defaultIndex);
}

// The size 1417 by 974 is in row 3, so its heading is row 2; the whole result is 2, 14, 48, 37,
// 54, which is not in ascending order. This relies on each group's first size being in the table
// and not occurring in an earlier row. A size that is missing would give -1.
QList<int> PhotoFormats::descriptionIndices() const
{
    QList<int> indices;
    for (const QSize& first : firstEntryOfGroup)
        indices.append(indexForSize(first) - 1);
    return indices;
}

class WYL_NO_EXPORT PhotoFormatComboBox::Private
{
public:
    std::unique_ptr<PhotoFormats> table = std::make_unique<PhotoFormats>();
    // Tells whether row 1 has an entry in the box. Both mapping functions depend on it, so it must
    // change together with the entry itself.
    bool hasOriginal = true;
    // Set while entries move without the chosen format changing.
    bool quiet = false;
};

PhotoFormatComboBox::PhotoFormatComboBox(QWidget* parent)
    : QComboBox(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("PhotoFormatComboBox"));
    addItems(d->table->photoFormats());
    auto* standardModel = qobject_cast<QStandardItemModel*>(model());
    const QList<int> headings = d->table->descriptionIndices();
    // "Original size" is present at this point, so rows and positions are the same and the heading
    // rows can be used directly.
    for (int index : headings) {
        showHeading(index, itemText(index));
        setItemData(index, QSize(10, 24), Qt::SizeHintRole);
        // Without these two flags a heading can be neither highlighted nor chosen in the list. The
        // event filter also goes by the missing enabled flag.
        if (standardModel) {
            if (QStandardItem* item = standardModel->item(index))
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        }
    }
    setCurrentIndex(originalIndex);
    // Connected after the first selection, so that construction does not emit
    // photoFormatChanged().
    connect(this, &QComboBox::currentIndexChanged, this, &PhotoFormatComboBox::formatIndexChanged);

    // view() makes the popup, which filters the list's mouse events to close itself on a
    // release; a filter installed after it sees the events first.
    view()->viewport()->installEventFilter(this);
}

bool PhotoFormatComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows a release over a heading, so a click there leaves the popup open. Releases
    // elsewhere go on to QComboBox. The event's position is relative to the viewport, as indexAt()
    // expects.
    if (event->type() == QEvent::MouseButtonRelease && watched == view()->viewport()) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = view()->indexAt(position);
        if (index.isValid() && !index.flags().testFlag(Qt::ItemIsEnabled))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

PhotoFormatComboBox::~PhotoFormatComboBox() = default;

bool PhotoFormatComboBox::hasOriginal() const
{
    return d->hasOriginal;
}

// Adds or removes the "Original size" entry while keeping the chosen format. Listeners hear of it
// only if that format had to be replaced.
void PhotoFormatComboBox::setHasOriginal(bool has)
{
    if (has == d->hasOriginal)
        return;
    // Remembered as a row, and before the list changes, because the position may mean another row
    // afterwards.
    const int chosen = indexOfPosition(currentIndex());
    // Inserting, removing and selecting can each change the current index; formatIndexChanged()
    // ignores those steps until the flag is cleared.
    d->quiet = true;
    if (has) {
        insertItem(1, d->table->photoFormats().at(originalIndex));
        d->hasOriginal = true;
    } else {
        removeItem(1);
        d->hasOriginal = false;
    }
    // The chosen entry keeps being chosen at its new position; "Original size" itself, once
    // gone, gives way to the default format.
    const int next = chosen == originalIndex && !has ? defaultIndex : chosen;
    // With row 6 chosen, removing the entry moves the selection from position 6 to 5 and nothing
    // is emitted. With row 1 chosen, the selection goes to row 4 at position 3, and 1500 by 1050
    // is emitted below.
    setCurrentIndex(positionOfIndex(next));
    d->quiet = false;
    if (next != chosen)
        Q_EMIT photoFormatChanged(d->table->sizeForFormat(next));
}

// Gives an invalid size for "Custom" and also when no entry is current; the latter is caught here
// so that sizeForFormat() does not warn.
QSize PhotoFormatComboBox::currentPhotoFormat() const
{
    const int index = indexOfPosition(currentIndex());
    return index < 0 ? QSize() : d->table->sizeForFormat(index);
}

// A size that is not in the table selects "Custom", and the size itself is not kept: after 1000 by
// 1000, currentPhotoFormat() returns an invalid size. QSize(0, 0) selects "Original size" if it is
// offered, else "Custom".
void PhotoFormatComboBox::setCurrentPhotoFormat(const QSize& size)
{
    setCurrentIndex(positionOfIndex(d->table->indexForSize(size)));
}

// Rows 0 and 1 do not count as defined, so unknown, invalid and 0 by 0 sizes give false, whether
// or not "Original size" is offered.
bool PhotoFormatComboBox::isDefinedPhotoFormat(const QSize& size) const
{
    return d->table->indexForSize(size) > originalIndex;
}

QSize PhotoFormatComboBox::defaultFormat() const
{
    return d->table->defaultFormat();
}

// The argument is a position in the box, not a row, and is -1 when no entry is current; listeners
// then get an invalid size.
void PhotoFormatComboBox::formatIndexChanged(int anIndex)
{
    if (d->quiet)
        return;
    const int index = indexOfPosition(anIndex);
    Q_EMIT photoFormatChanged(index < 0 ? QSize() : d->table->sizeForFormat(index));
}

// Without "Original size", position 0 is still "Custom" and position p > 0 shows row p + 1.
int PhotoFormatComboBox::indexOfPosition(int position) const
{
    // Also covers the -1 that currentIndex() gives when nothing is selected.
    if (position < 0 || position >= count())
        return -1;
    if (d->hasOriginal || position == 0)
        return position;
    // Position 1 shows row 2, the heading "Photography", and position 3 shows row 4.
    return position + 1;
}

// Row 1 has no position while "Original size" is not offered; "Custom" takes its place.
int PhotoFormatComboBox::positionOfIndex(int index) const
{
    if (d->hasOriginal || index == 0)
        return index;
    if (index == originalIndex)
        return 0;
    // The reverse of the step in indexOfPosition(): row 4 is found at position 3.
    return index - 1;
}

void PhotoFormatComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        showNames();
    QComboBox::changeEvent(event);
}

// Shows the names in the current language; the chosen entry stays.
void PhotoFormatComboBox::showNames()
{
    // The names are translated as the table is constructed, so a new table is what brings the new
    // language.
    d->table = std::make_unique<PhotoFormats>();
    const QStringList names = d->table->photoFormats();
    const QList<int> headings = d->table->descriptionIndices();
    // Goes by position because row 1 may have no entry. Only texts are replaced, not the entries,
    // so the current index stays and no change of format is reported.
    for (int position = 0; position < count(); ++position) {
        const int index = indexOfPosition(position);
        if (headings.contains(index))
            showHeading(position, names.at(index));
        else
            setItemText(position, names.at(index));
    }
}

// A heading is set off by dashes on screen; a screen reader reads its name alone, and that it
// is a heading.
void PhotoFormatComboBox::showHeading(int position, const QString& name)
{
    // Only the text and the two accessible roles are written; the flags and size hint that the
    // constructor gave the entry remain when showNames() calls this again.
    setItemText(position, QStringLiteral("----- %1 -----").arg(name));
    setItemData(position, name, Qt::AccessibleTextRole);
    setItemData(position, tr("Heading"), Qt::AccessibleDescriptionRole);
}

} // namespace wyl
