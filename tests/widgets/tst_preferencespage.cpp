// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/preferencespage.h>

#include <QListWidget>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace {

// A page as an application writes one: a widget first, the interface second.
class NetworkLikePage : public QWidget, public wyl::PreferencesPage
{
public:
    QString name() const override { return QStringLiteral("Network"); }
    QString tooltip() const override { return QStringLiteral("Network Settings"); }
    // A plain colour lets a test recognise this picture by a single pixel.
    QIcon icon() const override
    {
        QPixmap picture(60, 60);
        picture.fill(Qt::darkCyan);
        return QIcon(picture);
    }
    void init() override { ++initCalls; }
    // The opposite of the base class, which returns true, so a test can tell which of the two was
    // called.
    bool apply() override { return false; }

    int initCalls = 0;
};

// Overrides nothing, so it shows what an application gets from the interface alone.
class PlainPage : public QWidget, public wyl::PreferencesPage
{
};

} // namespace

class tst_PreferencesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listItemWithoutIcon();
    void listItemWithIcon();
    void baseBehaviour();
    void itemsAreIndependent();
    void throughTheInterface();
};

void tst_PreferencesPage::listItemWithoutIcon()
{
    NetworkLikePage page;
    // The item belongs to no list yet, so the caller owns it and must delete it.
    std::unique_ptr<QListWidgetItem> item(page.listItem(false));
    QVERIFY(item);
    QCOMPARE(item->listWidget(), nullptr);
    QCOMPARE(item->type(), int(QListWidgetItem::Type));
    // Fewer flags than a new QListWidgetItem has by default: the entry can be neither dragged nor
    // checked.
    QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(item->text(), QStringLiteral("Network"));
    QCOMPARE(item->toolTip(), QStringLiteral("Network Settings"));
    QVERIFY(item->icon().isNull());
    // The roles must be unset, not merely filled with an empty icon or a default alignment. The
    // view then uses its own settings.
    QVERIFY(!item->data(Qt::DecorationRole).isValid());
    QVERIFY(!item->data(Qt::TextAlignmentRole).isValid());
}

void tst_PreferencesPage::listItemWithIcon()
{
    NetworkLikePage page;
    std::unique_ptr<QListWidgetItem> item(page.listItem(true));
    QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(item->text(), QStringLiteral("Network"));
    QCOMPARE(item->toolTip(), QStringLiteral("Network Settings"));
    QVERIFY(!item->icon().isNull());
    // The point 30, 30 is the middle of the 60 by 60 picture, away from any edge effects.
    QCOMPARE(item->icon().pixmap(60, 60).toImage().pixelColor(30, 30), QColor(Qt::darkCyan));
    // The text is centred only in the form with an icon; the other form leaves the alignment
    // unset.
    QCOMPARE(item->textAlignment(), int(Qt::AlignHCenter));
}

void tst_PreferencesPage::baseBehaviour()
{
    PlainPage page;
    // Asking for an icon from a page that has none must still give a usable item, with a null
    // icon.
    for (bool withIcon : { false, true }) {
        std::unique_ptr<QListWidgetItem> item(page.listItem(withIcon));
        QVERIFY(item->text().isEmpty());
        QVERIFY(item->toolTip().isEmpty());
        QVERIFY(item->icon().isNull());
        QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    QVERIFY(page.name().isEmpty());
    QVERIFY(page.tooltip().isEmpty());
    QVERIFY(page.icon().isNull());
    page.init();
    QVERIFY(page.apply());
}

void tst_PreferencesPage::itemsAreIndependent()
{
    NetworkLikePage page;
    QListWidget list;
    // Plain pointers are enough here, because addItem() hands each item to the list, which deletes
    // it.
    QListWidgetItem* first = page.listItem(true);
    QListWidgetItem* second = page.listItem(true);
    QVERIFY(first != second);
    list.addItem(first);
    list.addItem(second);
    // Changing one item must not show in the other, so each call has to build a new item.
    first->setText(QStringLiteral("Changed"));
    QCOMPARE(second->text(), QStringLiteral("Network"));
    QCOMPARE(list.count(), 2);
    QCOMPARE(second->listWidget(), &list);
}

void tst_PreferencesPage::throughTheInterface()
{
    // A preferences window holds its pages as the interface and calls the page's overrides.
    auto page = std::make_unique<NetworkLikePage>();
    // The interface is the second base, so this address can differ from that of the widget.
    // Deleting through it relies on a virtual destructor.
    wyl::PreferencesPage* asPage = page.get();
    asPage->init();
    QCOMPARE(page->initCalls, 1);
    // False can come only from the override, as the base class would return true.
    QVERIFY(!asPage->apply());
    std::unique_ptr<QListWidgetItem> item(asPage->listItem(false));
    QCOMPARE(item->text(), QStringLiteral("Network"));
    // The page is deleted through either base.
    delete static_cast<wyl::PreferencesPage*>(page.release());
}

WYL_TEST_MAIN(tst_PreferencesPage)
#include "tst_preferencespage.moc"
