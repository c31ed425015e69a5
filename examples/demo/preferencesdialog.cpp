// SPDX-License-Identifier: LGPL-2.1-or-later
#include "preferencesdialog.h"

#include "demopreferencepages.h"
#include "demoshots.h"

#include <wyl/settings.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget)
    , m_stack(new QStackedWidget)
{
    setWindowTitle(tr("Preferences"));
    setObjectName(QStringLiteral("preferencesDialog"));

    // Icons above their names, one page under the other.
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setMovement(QListView::Static);
    m_list->setWrapping(false);
    m_list->setIconSize(QSize(48, 48));
    m_list->setSpacing(4);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_list);
    pages->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addWidget(buttons);

    // The pages in the order of the list. The library's pages and the application's own are
    // added alike: one line each.
    // -- pages begin --
    addPage(new GeneralPreferencePage);
    addPage(new PrintPreferencePage);
    // -- pages end --

    m_list->setCurrentRow(0);
}

void PreferencesDialog::addPage(QWidget* widget, wyl::PreferencesPage* page)
{
    m_pages.append(page);
    m_stack->addWidget(widget);
    QListWidgetItem* item = page->listItem(true);
    m_list->addItem(item);
    fitList();
}

// As wide as the widest entry, so that no name is cut off in any language.
void PreferencesDialog::fitList()
{
    int width = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        const QRect rect = m_list->visualItemRect(m_list->item(row));
        width = std::max({ width, rect.width(), m_list->sizeHintForColumn(0) });
    }
    const int frame = 2 * m_list->frameWidth() + 2 * m_list->spacing();
    m_list->setFixedWidth(std::max(width + frame, 96));
}

int PreferencesDialog::pageCount() const
{
    return int(m_pages.size());
}

void PreferencesDialog::showPage(int index)
{
    m_list->setCurrentRow(index);
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    for (wyl::PreferencesPage* page : std::as_const(m_pages))
        page->init();
    fitList();
    QDialog::showEvent(event);
}

void PreferencesDialog::accept()
{
    for (int index = 0; index < m_pages.size(); ++index) {
        // A page that refuses its values stays in front, so that the user can correct them.
        if (!m_pages.at(index)->apply()) {
            showPage(index);
            return;
        }
    }
    wyl::Settings::instance()->sync();
    Q_EMIT applied();
    QDialog::accept();
}

void PreferencesDialog::addScreenshots()
{
    const int pages = PreferencesDialog().pageCount();
    for (int index = 0; index < pages; ++index) {
        const QString name = index == 0 ? QStringLiteral("dialog-preferences")
                                        : QStringLiteral("dialog-preferences-%1").arg(index + 1);
        DemoShots::instance().addDialog(name, [index](QWidget* parent) {
            auto* dialog = new PreferencesDialog(parent);
            dialog->showPage(index);
            return dialog;
        });
    }
}
