// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/preferencespage.h>

#include <QDialog>
#include <QList>

class QListWidget;
class QStackedWidget;

/// Photo Tool's preferences window: the list of pages on the left, built from each page's own
/// list entry, and the chosen page beside it. Every page is filled from the settings when the
/// window opens and stores its values when the user confirms with OK.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    /// Adds a page: a QWidget that is also a wyl::PreferencesPage. The window owns it.
    template<class Page> void addPage(Page* page)
    {
        addPage(static_cast<QWidget*>(page), static_cast<wyl::PreferencesPage*>(page));
    }

    int pageCount() const;
    void showPage(int index);

    /// Lets the headless run render the window once for each of its pages.
    static void addScreenshots();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

Q_SIGNALS:
    /// Every page has stored its values.
    void applied();

private:
    void addPage(QWidget* widget, wyl::PreferencesPage* page);
    void fitList();

    QListWidget* m_list;
    QStackedWidget* m_stack;
    QList<wyl::PreferencesPage*> m_pages;
};
