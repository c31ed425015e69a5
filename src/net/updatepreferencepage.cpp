// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/updatepreferencepage.h>

#include "ui_updatepreferencepage.h"
#include "widgets/picture_p.h"

#include <wyl/updateservice.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>

namespace wyl {

// Edits whether updates are checked for automatically and how often, and offers a check at once.
// init() loads the service's values into the controls and apply() hands them back;
// restoreDefaults() touches the controls alone, so nothing reaches the service before apply().
// Changes to the two controls are passed on through notifyChanged(), also when code and not the
// user makes them. Construction and a language change run the same steps: name the intervals, put
// the application's name into the text, then measure.
class WYL_NO_EXPORT UpdatePreferencePage::Private
{
public:
    // The entries' texts in the current language; the selection and the data stay.
    void nameIntervals()
    {
        // The texts are only marked for translation here; tr() looks them up on each call, so the
        // table serves whatever language is current.
        const struct
        {
            UpdateService::UpdateInterval interval;
            const char* text;
        } entries[] = { { UpdateService::Monthly,
                            QT_TRANSLATE_NOOP("wyl::UpdatePreferencePage", "Monthly") },
            { UpdateService::Weekly, QT_TRANSLATE_NOOP("wyl::UpdatePreferencePage", "Weekly") },
            { UpdateService::Daily, QT_TRANSLATE_NOOP("wyl::UpdatePreferencePage", "Daily") } };
        QComboBox* popup = ui.checkIntervalPopup;
        for (const auto& entry : entries) {
            const QString text = UpdatePreferencePage::tr(entry.text);
            // The interval kept as item data identifies an entry, since its text differs between
            // languages. A missing entry is added and a known one only renamed, which leaves the
            // current index alone.
            const int index = popup->findData(int(entry.interval));
            if (index < 0)
                popup->addItem(text, int(entry.interval));
            else
                popup->setItemText(index, text);
        }
    }

    // A single pass, so that a "%" in the name stays as it is.
    void nameApplication()
    {
        // This needs the form's own text with its placeholder, so it must follow setupUi() or
        // retranslateUi(). Called twice in a row, it would find no placeholder left, or one that
        // belongs to the name.
        ui.informationLabel->setText(ui.informationLabel->text().arg(applicationName));
    }

    // The form's sizes are the least; larger fonts and longer translations get what they need.
    void fitToTexts(UpdatePreferencePage* page)
    {
        QComboBox* popup = ui.checkIntervalPopup;
        // Minimum and maximum end up equal, so the popup has one width: 150 if the form says 120
        // and the texts need 150, but still 120 if they need only 90.
        popup->setMinimumWidth(qMax(formPopupWidth, popup->sizeHint().width()));
        popup->setMaximumWidth(popup->minimumWidth());
        QPushButton* button = ui.checkNowButton;
        button->setMaximumWidth(qMax(formButtonMaximum, button->sizeHint().width()));
        // The controls' limits are set before this point because the layout derives its own
        // minimum from them.
        QLayout* layout = page->layout();
        // Every nested layout measures its controls again, not only the outer one.
        layout->invalidate();
        layout->activate();
        const int width = qMax(formSize.width(), layout->totalMinimumSize().width());
        // The narrowest page wraps the information into the most lines.
        const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                       : layout->totalMinimumSize().height();
        page->setMinimumSize(width, qMax(formSize.height(), height));
    }

    Ui::UpdatePreferencePage ui;
    QString applicationName;
    // The sizes as the form gives them. fitToTexts() overwrites those of the widgets, so measuring
    // against the widgets would let the page grow with a long translation and never shrink back.
    QSize formSize;
    int formPopupWidth = 0;
    int formButtonMaximum = 0;
};

UpdatePreferencePage::UpdatePreferencePage(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->formSize = minimumSize();
    d->formPopupWidth = d->ui.checkIntervalPopup->minimumWidth();
    d->formButtonMaximum = d->ui.checkNowButton->maximumWidth();
    // The popup follows its entries' texts when the language changes.
    d->ui.checkIntervalPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    d->applicationName = QCoreApplication::applicationName();
    d->nameIntervals();
    d->nameApplication();
    d->fitToTexts(this);
    connect(
        d->ui.checkNowButton, &QPushButton::clicked, this, &UpdatePreferencePage::checkForUpdates);
    // Connected after the popup is filled, as adding the first entry to an empty popup selects it
    // and would be reported as a change.
    connect(d->ui.automaticCheckBox, &QCheckBox::toggled, this, [this] { notifyChanged(); });
    connect(d->ui.checkIntervalPopup, &QComboBox::currentIndexChanged, this,
        [this] { notifyChanged(); });
}

UpdatePreferencePage::~UpdatePreferencePage() = default;

QString UpdatePreferencePage::name() const
{
    return tr("Updates");
}

QString UpdatePreferencePage::tooltip() const
{
    return tr("Software Update");
}

QIcon UpdatePreferencePage::icon() const
{
    return detail::pictureIcon(QStringLiteral(":/wyl/images/PrefUpdateIcon.png"));
}

void UpdatePreferencePage::init()
{
    const UpdateService* service = UpdateService::instance();
    d->ui.automaticCheckBox->setChecked(service->isAutomaticCheckEnabled());
    // An interval without an entry gives -1, which leaves the popup with nothing selected.
    d->ui.checkIntervalPopup->setCurrentIndex(
        d->ui.checkIntervalPopup->findData(int(service->checkInterval())));
}

bool UpdatePreferencePage::apply()
{
    // The item data is read and not the row, so the order of the entries can change without
    // altering what is handed over.
    const int interval = d->ui.checkIntervalPopup->currentData().toInt();
    UpdateService::instance()->serviceSettingsDidChange(
        d->ui.automaticCheckBox->isChecked(), UpdateService::UpdateInterval(interval));
    return true;
}

void UpdatePreferencePage::restoreDefaults()
{
    // What a new service starts with, before any settings are read.
    d->ui.automaticCheckBox->setChecked(true);
    d->ui.checkIntervalPopup->setCurrentIndex(
        d->ui.checkIntervalPopup->findData(int(UpdateService::Monthly)));
}

bool UpdatePreferencePage::hasDefaults() const
{
    return true;
}

void UpdatePreferencePage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // This puts the placeholder back into the information text, which nameApplication() then
        // fills; measuring comes last, when the texts are final.
        d->ui.retranslateUi(this);
        d->nameIntervals();
        d->nameApplication();
        d->fitToTexts(this);
    }
}

void UpdatePreferencePage::checkForUpdates()
{
    UpdateService::instance()->checkForUpdates(false, this);
}

} // namespace wyl
