// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/dirbrowser.h>
#include <wyl/filesystemmodel.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

using wyl::DirBrowser;

namespace {

/// A window that counts the key presses its children leave to it.
class KeyCountingWindow : public QWidget
{
public:
    // Qt hands a key press on to the parent widget when the focused child ignores it, so a key
    // lands here only if the child did not accept it. The keys are kept in order of arrival.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// Reads the rows below the browser's root index from the view's own model, which is the sort
// proxy, so the names come in display order. With an invalid root index this lists the top level,
// where the base folders are.
QStringList shownNames(const DirBrowser& browser)
{
    QStringList names;
    const QAbstractItemModel* model = browser.model();
    for (int row = 0; row < model->rowCount(browser.rootIndex()); ++row)
        names << model->index(row, 0, browser.rootIndex()).data().toString();
    return names;
}

// Children of the base folder "/" have paths beginning with "//".
QString shownFolder(const DirBrowser& browser)
{
    // The root index belongs to the proxy and must be mapped to the source before the file system
    // model can resolve it. cleanPath() then turns a path such as "//tmp" into "/tmp".
    return QDir::cleanPath(browser.fileSystemModel()->absolutePath(
        browser.sortModel()->mapToSource(browser.rootIndex())));
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each data row, so a row
// that changes files on disk cannot affect the next one.
class tst_DirBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void initialState();
    void doubleClick();
    void backspace();
    void otherKeys();
    void followsShownFolder();
    void setCurrentPath_data();
    void setCurrentPath();

private:
    // The checks inside these two helpers return from the helper alone. A caller that depends on
    // the result has to ask QTest::currentTestFailed() before going on.
    void openFolder(DirBrowser& browser, const QString& path);
    void doubleClickRow(DirBrowser& browser, const QString& name);

    // Owns the folder on disk: destroying the object deletes the tree.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Builds "top" with the folders inner and alpha and the files b.txt and a.txt, plus
// inner/deep.txt. The names are not created in sorted order, so a sorted listing cannot come from
// creation order.
void tst_DirBrowser::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir dir(m_dir->path());
    // mkpath() also creates missing parents, so this first call makes "top" as well.
    QVERIFY(dir.mkpath(QStringLiteral("top/inner")));
    QVERIFY(dir.mkpath(QStringLiteral("top/alpha")));
    for (const char* name : { "top/b.txt", "top/a.txt", "top/inner/deep.txt" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void tst_DirBrowser::cleanup()
{
    m_dir.reset();
}

// Goes the long way through the model and the proxy, where setCurrentPath() of the browser does it
// in one call. The path must be clean and without a trailing slash, because it is compared with
// the cleaned path from shownFolder().
void tst_DirBrowser::openFolder(DirBrowser& browser, const QString& path)
{
    wyl::FileSystemModel* model = browser.fileSystemModel();
    const QModelIndex source = model->setCurrentPath(path);
    QVERIFY(source.isValid());
    // The model returns an index of its own, while the browser works with proxy indexes, hence the
    // mapping.
    browser.updateCurrentPath(browser.sortModel()->mapFromSource(source));
    QCOMPARE(shownFolder(browser), path);
}

void tst_DirBrowser::doubleClickRow(DirBrowser& browser, const QString& name)
{
    // indexOf() gives -1 for a name that is not shown; the check below stops before that is used
    // as a row.
    const int row = shownNames(browser).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QModelIndex index = browser.model()->index(row, 0, browser.rootIndex());
    // visualRect() is in viewport coordinates, so the clicks go to the viewport and not to the
    // browser itself.
    const QRect rect = browser.visualRect(index);
    QVERIFY(rect.isValid());
    QSignalSpy clicked(&browser, &QAbstractItemView::doubleClicked);
    // A press and release first, as a real double click starts with one.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(browser.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex(), index);
    // Keep the next double click from counting as a triple click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

void tst_DirBrowser::initialState()
{
    DirBrowser browser;
    // At the top level the one row is the default base folder "/", not the contents of "/".
    QCOMPARE(shownNames(browser), QStringList { QStringLiteral("/") });
    QVERIFY(!browser.showGrid());
    QVERIFY(browser.verticalHeader()->isHidden());
    QVERIFY(browser.isSortingEnabled());
    QCOMPARE(browser.focusPolicy(), Qt::StrongFocus);
    // shownFolder() and openFolder() rely on this pairing when they map indexes between the proxy
    // and the file system model.
    QCOMPARE(qobject_cast<QSortFilterProxyModel*>(browser.model())->sourceModel(),
        browser.fileSystemModel());
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    // A keyboard grab would draw keys away from the other widgets of a window, so showing the
    // browser must not start one.
    QVERIFY(!QWidget::keyboardGrabber());
}

void tst_DirBrowser::doubleClick()
{
    DirBrowser browser;
    browser.resize(500, 400);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    const QString top = m_dir->path() + QStringLiteral("/top");
    openFolder(browser, top);
    // A failed check in openFolder() does not end this function, and the comparisons below would
    // only report follow-up errors.
    if (QTest::currentTestFailed())
        return;
    // Folders come before files, and both groups are sorted by name.
    QCOMPARE(shownNames(browser),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"), QStringLiteral("a.txt"),
            QStringLiteral("b.txt") }));

    // A double click on a file must not change the folder shown.
    doubleClickRow(browser, QStringLiteral("a.txt"));
    QCOMPARE(shownNames(browser),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"), QStringLiteral("a.txt"),
            QStringLiteral("b.txt") }));

    doubleClickRow(browser, QStringLiteral("inner"));
    QCOMPARE(shownNames(browser), QStringList { QStringLiteral("deep.txt") });
    QCOMPARE(shownFolder(browser), top + QStringLiteral("/inner"));
}

void tst_DirBrowser::backspace()
{
    DirBrowser browser;
    const QString top = m_dir->path() + QStringLiteral("/top");
    openFolder(browser, top + QStringLiteral("/inner"));
    if (QTest::currentTestFailed())
        return;

    // This overload sends the key straight to the widget, so the browser needs neither to be shown
    // nor to have the focus.
    QTest::keyClick(&browser, Qt::Key_Backspace);
    QCOMPARE(shownFolder(browser), top);
    // The parent was known only as the way down; going up shows all of it.
    QCOMPARE(shownNames(browser),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"), QStringLiteral("a.txt"),
            QStringLiteral("b.txt") }));

    // Up to the base folder "/" and from there to the top level.
    const int levels = m_dir->path().split(QLatin1Char('/'), Qt::SkipEmptyParts).size() + 1;
    // For a temporary folder "/tmp/x" there are two components, plus one for "top": three presses
    // lead from "/tmp/x/top" over "/tmp/x" and "/tmp" to "/".
    for (int i = 0; i < levels; ++i)
        QTest::keyClick(&browser, Qt::Key_Backspace);
    QCOMPARE(shownFolder(browser), QStringLiteral("/"));
    // One press more leaves "/" itself for the level that holds the base folders, which has an
    // invalid root index and an empty current path.
    QTest::keyClick(&browser, Qt::Key_Backspace);
    QVERIFY(!browser.rootIndex().isValid());
    QCOMPARE(shownNames(browser), QStringList { QStringLiteral("/") });
    QCOMPARE(browser.fileSystemModel()->currentPath(), QString());
    // At the top level there is no parent left, so a further press must change nothing.
    QTest::keyClick(&browser, Qt::Key_Backspace);
    QVERIFY(!browser.rootIndex().isValid());
}

void tst_DirBrowser::otherKeys()
{
    KeyCountingWindow window;
    // Adding the widgets to this layout makes them children of the window, which deletes them.
    auto* layout = new QVBoxLayout(&window);
    auto* browser = new DirBrowser;
    auto* edit = new QLineEdit;
    layout->addWidget(browser);
    layout->addWidget(edit);
    window.resize(500, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    openFolder(*browser, m_dir->path() + QStringLiteral("/top"));
    if (QTest::currentTestFailed())
        return;

    // Keys go through the window, so they reach whichever widget holds the focus (or a
    // keyboard grab).
    QWindow* handle = window.windowHandle();
    browser->setFocus();
    // Focus arrives through the event loop once the window is active, so it is waited for.
    QTRY_VERIFY(browser->hasFocus());
    const QModelIndex first = browser->model()->index(0, 0, browser->rootIndex());
    browser->setCurrentIndex(first);
    QTest::keyClick(handle, Qt::Key_Down);
    QTest::keyClick(handle, Qt::Key_End);
    QTest::keyClick(handle, Qt::Key_B);
    // Down, End and a letter would normally move the current row of an item view. Here the row
    // stays and the keys go on to the window.
    QCOMPARE(browser->currentIndex(), first);
    QCOMPARE(window.keys, (QList<int> { Qt::Key_Down, Qt::Key_End, Qt::Key_B }));

    // Other widgets of the window get their keys while the browser exists.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    for (const Qt::Key key : { Qt::Key_T, Qt::Key_Y, Qt::Key_P, Qt::Key_E, Qt::Key_D })
        QTest::keyClick(handle, key);
    QCOMPARE(edit->text(), QStringLiteral("typed"));
    // The count is still the three from before: the line edit accepted its keys, so none reached
    // the window.
    QCOMPARE(window.keys.size(), 3);
}

// The browser follows the folder it shows on disk, and the folder it left only once it comes
// back there.
void tst_DirBrowser::followsShownFolder()
{
    DirBrowser browser;
    browser.show();
    const QString top = m_dir->path() + QStringLiteral("/top");
    openFolder(browser, top);
    if (QTest::currentTestFailed())
        return;
    QFile made(top + QStringLiteral("/c.txt"));
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    // News of a change on disk arrives through the event loop, so the listing is polled until it
    // matches.
    QTRY_COMPARE(shownNames(browser),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"), QStringLiteral("a.txt"),
            QStringLiteral("b.txt"), QStringLiteral("c.txt") }));

    doubleClickRow(browser, QStringLiteral("inner"));
    QCOMPARE(shownFolder(browser), top + QStringLiteral("/inner"));
    wyl::FileSystemModel* model = browser.fileSystemModel();
    // The folder just left can be fetched again, so going back to it picks up what changed in the
    // meantime.
    QVERIFY(model->canFetchMore(model->index(top, 0)));
    QVERIFY(QFile::remove(top + QStringLiteral("/c.txt")));
    QVERIFY(QFile::remove(top + QStringLiteral("/inner/deep.txt")));
    QTRY_COMPARE(shownNames(browser), QStringList());
    QTest::keyClick(&browser, Qt::Key_Backspace);
    // Compared without waiting: the parent has been read again by the time the key press returns,
    // and c.txt is gone.
    QCOMPARE(shownNames(browser),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"), QStringLiteral("a.txt"),
            QStringLiteral("b.txt") }));
}

void tst_DirBrowser::setCurrentPath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a folder") << "top" << true;
    QTest::newRow("a folder with a trailing slash") << "top/inner/" << true;
    QTest::newRow("a file") << "top/a.txt" << false;
    QTest::newRow("missing") << "top/none" << false;
    // The test passes an empty path for this row and does not join it to the temporary folder,
    // which would be a valid target.
    QTest::newRow("empty") << QString() << false;
}

// One call shows a folder by its path; anything else leaves the browser where it was.
void tst_DirBrowser::setCurrentPath()
{
    QFETCH(QString, relative);
    QFETCH(bool, shown);
    DirBrowser browser;
    const QString top = m_dir->path() + QStringLiteral("/top");
    // Starts in "alpha", which is no row's target, so a refused path can be told from one that was
    // followed.
    QVERIFY(browser.setCurrentPath(top + QStringLiteral("/alpha")));
    QCOMPARE(browser.currentPath(), top + QStringLiteral("/alpha"));
    const QString path
        = relative.isEmpty() ? QString() : m_dir->path() + QLatin1Char('/') + relative;
    QCOMPARE(browser.setCurrentPath(path), shown);
    if (!shown) {
        QCOMPARE(browser.currentPath(), top + QStringLiteral("/alpha"));
        QCOMPARE(shownFolder(browser), top + QStringLiteral("/alpha"));
        return;
    }
    // cleanPath() drops the trailing slash, so "top/inner/" is expected back as "top/inner".
    QCOMPARE(browser.currentPath(), QDir::cleanPath(path));
    QCOMPARE(shownFolder(browser), QDir::cleanPath(path));
    // Before this call "top" was known only as the way to "alpha"; its other entries must have
    // been read too.
    if (relative == QStringLiteral("top"))
        QCOMPARE(shownNames(browser),
            (QStringList { QStringLiteral("alpha"), QStringLiteral("inner"),
                QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
    else
        QCOMPARE(shownNames(browser), QStringList { QStringLiteral("deep.txt") });
    // Backspace goes up from there as from a folder entered by double click.
    QTest::keyClick(&browser, Qt::Key_Backspace);
    QCOMPARE(browser.currentPath(), QFileInfo(QDir::cleanPath(path)).path());
}

// The class uses Q_OBJECT in a source file, so the moc output has to be included after its
// definition.
WYL_TEST_MAIN(tst_DirBrowser)
#include "tst_dirbrowser.moc"
