// SPDX-License-Identifier: LGPL-2.1-or-later
#include "preferencesdialog.h"

#include "demopreferencepages.h"
#include "demoshots.h"

#include <wyl/networkpreferencepage.h>
#include <wyl/updatepreferencepage.h>

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : wyl::PreferencesDialog(parent)
{
    setObjectName(QStringLiteral("preferencesDialog"));
    // The pages in the order of the list. The library's pages and the application's own are
    // added alike: one line each.
    // -- pages begin --
    addPage(new GeneralPreferencePage);
    addPage(new PrintPreferencePage);
    addPage(new wyl::UpdatePreferencePage);
    addPage(new wyl::NetworkPreferencePage);
    // -- pages end --
}

void PreferencesDialog::addScreenshots()
{
    const int pages = PreferencesDialog().count();
    for (int index = 0; index < pages; ++index) {
        const QString name = index == 0 ? QStringLiteral("dialog-preferences")
                                        : QStringLiteral("dialog-preferences-%1").arg(index + 1);
        DemoShots::instance().addDialog(name, [index](QWidget* parent) {
            auto* dialog = new PreferencesDialog(parent);
            dialog->setCurrentIndex(index);
            return dialog;
        });
    }
}
