// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/preferencesdialog.h>

#include <wyl/preferencespage.h>
#include <wyl/settings.h>

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wyl {

// Runs a preferences window whose pages are listed on the left and stacked on the right. The page
// list, the list widget and the stack share one order, so a single index addresses all three. Page
// changes from the user, the program or the stored settings meet in showPage(), which keeps list
// and stack in step. Opening the window fills the pages through init(); later changes reach
// pageChanged(), which enables Apply until apply() succeeds on every page.
class WYL_NO_EXPORT PreferencesDialog::Private
{
public:
    explicit Private(PreferencesDialog* dialog)
        : q(dialog)
    {
    }

    QString key(const char* name) const
    {
        return settingsKey + QLatin1Char('/') + QLatin1String(name);
    }

    void retranslate()
    {
        q->setWindowTitle(PreferencesDialog::tr("Preferences"));
        list->setAccessibleName(PreferencesDialog::tr("Pages"));
        for (int index = 0; index < pages.size(); ++index) {
            QListWidgetItem* item = list->item(index);
            item->setText(pages.at(index)->name());
            item->setToolTip(pages.at(index)->tooltip());
        }
    }

    // The flag and the Apply button change together here, so callers must not set either one
    // alone.
    void setModified(bool on)
    {
        modified = on;
        buttons->button(QDialogButtonBox::Apply)->setEnabled(on);
    }

    void updateDefaultsButton()
    {
        // The stack answers -1 while it has no page, which leaves the button disabled.
        const int index = stack->currentIndex();
        buttons->button(QDialogButtonBox::RestoreDefaults)
            ->setEnabled(index >= 0 && pages.at(index)->hasDefaults());
    }

    // The list is as wide as its widest entry, so that no page name is cut in any language,
    // and tall enough to show every page at once.
    void fitList()
    {
        int width = list->sizeHintForColumn(0);
        int bottom = 0;
        for (int row = 0; row < list->count(); ++row) {
            const QRect rect = list->visualItemRect(list->item(row));
            width = qMax(width, rect.width());
            // visualItemRect() is relative to the visible area, so the scroll position is added to
            // get the place in the whole list.
            bottom = qMax(bottom, rect.bottom() + list->verticalScrollBar()->value());
        }
        const int frame = 2 * list->frameWidth() + 2 * list->spacing();
        list->setFixedWidth(qMax(width + frame, 96));
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: an item at 0
        // with a height of 80 has its bottom at 79.
        list->setMinimumHeight(bottom + 1 + frame);
    }

    void showPage(int index)
    {
        if (index < 0 || index >= pages.size())
            return;
        // This must be read before the stack moves. Selecting the row below calls showPage() again
        // through currentRowChanged; that nested call finds the stack already at the index, so the
        // signal goes out once, from the outer call.
        const bool changed = index != stack->currentIndex();
        stack->setCurrentIndex(index);
        if (list->currentRow() != index)
            list->setCurrentRow(index);
        updateDefaultsButton();
        // The user's choice is kept as soon as it is made.
        if (q->isVisible())
            Settings::instance()->setValue(key("page"), index);
        if (changed)
            Q_EMIT q->currentIndexChanged(index);
    }

    PreferencesDialog* const q;
    QString settingsKey;
    QList<PreferencesPage*> pages;
    QListWidget* list = nullptr;
    QStackedWidget* stack = nullptr;
    QDialogButtonBox* buttons = nullptr;
    bool modified = false;
    bool initializing = false;
    bool shownBefore = false;
    bool pageChosen = false;
};

PreferencesDialog::PreferencesDialog(QWidget* parent, const QString& settingsKey)
    : QDialog(parent)
    , d(std::make_unique<Private>(this))
{
    d->settingsKey = settingsKey;
    d->list = new QListWidget(this);
    d->list->setObjectName(QStringLiteral("m_pageList"));
    // Icons above their names, one page under the other.
    d->list->setViewMode(QListView::IconMode);
    d->list->setFlow(QListView::TopToBottom);
    d->list->setMovement(QListView::Static);
    d->list->setWrapping(false);
    d->list->setIconSize(QSize(48, 48));
    d->list->setSpacing(4);
    d->list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->stack = new QStackedWidget(this);
    d->stack->setObjectName(QStringLiteral("m_pages"));
    d->buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
            | QDialogButtonBox::Apply | QDialogButtonBox::RestoreDefaults,
        this);

    auto* top = new QHBoxLayout;
    top->addWidget(d->list);
    top->addWidget(d->stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(d->buttons);

    // A click in the list and setCurrentRow() both arrive here, so the row change alone is enough
    // to switch the page.
    connect(d->list, &QListWidget::currentRowChanged, this, [this](int row) { d->showPage(row); });
    connect(d->buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(d->buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);
    connect(d->buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
        &PreferencesDialog::apply);
    connect(d->buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        &PreferencesDialog::restoreDefaults);
    d->setModified(false);
    d->updateDefaultsButton();
    d->retranslate();
}

PreferencesDialog::~PreferencesDialog() = default;

bool PreferencesDialog::addPage(PreferencesPage* page)
{
    // PreferencesPage is not a QWidget itself, so the cast finds the widget side of a class that
    // derives from both, and gives null for one that does not.
    auto* widget = dynamic_cast<QWidget*>(page);
    if (!widget || d->pages.contains(page)) {
        qWarning("wyl::PreferencesDialog: a page must be a QWidget, added once");
        return false;
    }
    // The page must be in the list before a row is selected, because showPage() rejects an index
    // outside it.
    d->pages.append(page);
    d->stack->addWidget(widget);
    d->list->addItem(page->listItem(true));
    d->fitList();
    // The stack already shows its first widget at this point, so selecting row 0 marks the entry
    // without emitting currentIndexChanged. While the window is hidden it also leaves the stored
    // page number alone.
    if (d->pages.size() == 1)
        d->list->setCurrentRow(0);
    return true;
}

int PreferencesDialog::count() const
{
    return d->pages.size();
}

PreferencesPage* PreferencesDialog::page(int index) const
{
    return index >= 0 && index < d->pages.size() ? d->pages.at(index) : nullptr;
}

int PreferencesDialog::currentIndex() const
{
    return d->stack->currentIndex();
}

void PreferencesDialog::setCurrentIndex(int index)
{
    if (index < 0 || index >= d->pages.size())
        return;
    // A page chosen before the window first opens wins over the one stored from the last time.
    if (!isVisible())
        d->pageChosen = true;
    d->showPage(index);
}

bool PreferencesDialog::isModified() const
{
    return d->modified;
}

bool PreferencesDialog::apply()
{
    // Pages are applied in order up to the first that refuses, which is then shown. With three
    // pages and a refusal by the second, the first stays applied, the third is not asked, and the
    // window remains modified.
    for (int index = 0; index < d->pages.size(); ++index) {
        if (!d->pages.at(index)->apply()) {
            d->showPage(index);
            return false;
        }
    }
    d->setModified(false);
    Settings::instance()->sync();
    Q_EMIT applied();
    return true;
}

void PreferencesDialog::restoreDefaults()
{
    const int index = currentIndex();
    if (index < 0 || !d->pages.at(index)->hasDefaults())
        return;
    d->pages.at(index)->restoreDefaults();
    // Marked here so that Apply is enabled even if the page does not report the change itself.
    d->setModified(true);
}

void PreferencesDialog::accept()
{
    // A page that refuses its values keeps the window open.
    if (apply())
        QDialog::accept();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns; filling the pages again then would discard edits in progress.
    if (!event->spontaneous()) {
        // Every page shows the values in force now; a page that reports changes while it is
        // filled has not been changed by the user.
        d->initializing = true;
        for (PreferencesPage* page : std::as_const(d->pages))
            page->init();
        d->initializing = false;
        d->setModified(false);
        d->fitList();
        // Geometry and page are restored at the first opening only; later ones keep what the
        // window has.
        if (!d->shownBefore) {
            d->shownBefore = true;
            Settings* settings = Settings::instance();
            restoreGeometry(settings->value(d->key("geometry")).toByteArray());
            bool ok = false;
            const int stored = settings->value(d->key("page")).toInt(&ok);
            // Without a stored number, ok is false and the current page stays; showPage() ignores
            // a number beyond the pages there are now.
            if (!d->pageChosen && ok)
                d->showPage(stored);
        }
    }
    QDialog::showEvent(event);
}

void PreferencesDialog::done(int result)
{
    // Both accepting and rejecting end here, so the geometry is kept after Cancel too.
    Settings::instance()->setValue(d->key("geometry"), saveGeometry());
    QDialog::done(result);
}

void PreferencesDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->retranslate();
        // Translated names can be wider or narrower, so the list is measured again after its texts
        // change.
        d->fitList();
    }
}

void PreferencesDialog::pageChanged(PreferencesPage* page)
{
    if (!d->initializing && d->pages.contains(page))
        d->setModified(true);
}

} // namespace wyl
