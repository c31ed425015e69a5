// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyl/preferencespage.h"

#include <wyl/preferencesdialog.h>

#include <QListWidgetItem>
#include <QWidget>

namespace wyl {

// Supplies the defaults for a preferences page: empty texts and icon, nothing to fill or restore,
// and an apply() that succeeds, so a subclass overrides just what it needs. listItem() builds the
// page's list entry from those overrides, and notifyChanged() reports an edit to the dialog around
// the page.
PreferencesPage::PreferencesPage() = default;

PreferencesPage::~PreferencesPage() = default;

QString PreferencesPage::name() const
{
    return QString();
}

QString PreferencesPage::tooltip() const
{
    return QString();
}

QIcon PreferencesPage::icon() const
{
    return QIcon();
}

QListWidgetItem* PreferencesPage::listItem(bool withIcon)
{
    // The item is made without a list, so it belongs to the caller until a list takes it.
    auto* item = new QListWidgetItem(nullptr, QListWidgetItem::Type);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(Qt::DisplayRole, name());
    item->setData(Qt::ToolTipRole, tooltip());
    if (withIcon) {
        item->setData(Qt::DecorationRole, icon());
        item->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter));
    }
    return item;
}

void PreferencesPage::init() { }

bool PreferencesPage::apply()
{
    return true;
}

void PreferencesPage::restoreDefaults() { }

bool PreferencesPage::hasDefaults() const
{
    return false;
}

void PreferencesPage::notifyChanged()
{
    // The page has no state of its own: the window it belongs to is found through its widget.
    for (auto* widget = dynamic_cast<QWidget*>(this); widget; widget = widget->parentWidget()) {
        // The search starts at the page itself and ends at the nearest dialog; a page outside one
        // reports nothing.
        if (auto* dialog = qobject_cast<PreferencesDialog*>(widget)) {
            dialog->pageChanged(this);
            return;
        }
    }
}

} // namespace wyl
