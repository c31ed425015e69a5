// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/preferencesdialog.h>
#include <wyl/preferencespage.h>
#include <wyl/settings.h>

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

//! [page]
// A page is a QWidget first and a PreferencesPage second. It reads the settings in init(),
// writes them in apply() and tells the window of every change the user makes.
class GeneralPage : public QWidget, public wyl::PreferencesPage
{
public:
    GeneralPage()
        : m_reopen(new QCheckBox(tr("Reopen the last photo at start")))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_reopen);
        layout->addStretch();
        connect(m_reopen, &QCheckBox::toggled, this, [this] { notifyChanged(); });
    }

    QString name() const override { return tr("General"); }
    QIcon icon() const override { return QIcon(QStringLiteral(":/icons/general.png")); }

    void init() override
    {
        m_reopen->setChecked(
            wyl::Settings::instance()->value(QStringLiteral("/general/reopen"), true).toBool());
    }
    bool apply() override
    {
        wyl::Settings::instance()->setValue(
            QStringLiteral("/general/reopen"), m_reopen->isChecked());
        return true;
    }
    bool hasDefaults() const override { return true; }
    void restoreDefaults() override { m_reopen->setChecked(true); }

private:
    QCheckBox* m_reopen;
};
//! [page]

void showPreferences(QWidget* mainWindow)
{
    //! [dialog]
    // One window for the application's life; it owns its pages.
    static QPointer<wyl::PreferencesDialog> preferences;
    if (!preferences) {
        preferences = new wyl::PreferencesDialog(mainWindow);
        preferences->addPage(new GeneralPage);
    }
    preferences->show();
    preferences->raise();
    //! [dialog]
}
