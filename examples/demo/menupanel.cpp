// SPDX-License-Identifier: LGPL-2.1-or-later
#include "menupanel.h"

#include "demoshots.h"

#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/utils.h>

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

// Shows the help manager's addresses in a form and offers two buttons for the library's save
// question and message boxes. The constructor builds everything once; afterwards only askToSave()
// changes what the panel shows, by writing the answer into m_answer. The buttons and the headless
// screenshots run the same two methods, so both take the same path.
MenuPanel::MenuPanel(QWidget* parent)
    : QWidget(parent)
    , m_answer(new QLabel(this))
{
    const wyl::HelpManager* help = wyl::HelpManager::instance();
    auto* addresses = new QGroupBox(tr("Help menu addresses (distributor.info over the defaults)"));
    auto* form = new QFormLayout(addresses);
    // The addresses are read once, here, so a later change in the help manager does not reach the
    // labels. The PAD row keeps base address and file name apart with a plus sign, to show both
    // parts.
    const QList<QPair<QString, QString>> rows = {
        { tr("Web site"), help->tarven_WebSite() },
        { tr("Home page"), help->tarven_WebURL() },
        { tr("Store"), help->tarven_StoreURL() },
        { tr("Support"), help->tarven_SupportURL() },
        { tr("Tutorials"), help->tarven_TutorialsURL() },
        { tr("Products feed"), help->tarven_ProductsFeedURL() },
        { tr("Product page"), help->tarven_ProductURL() },
        { tr("FAQs"), help->tarven_FAQsPageURL() },
        { tr("Feedback mail"), help->tarven_FeedbackMailURL() },
        { tr("PAD file"),
            help->tarven_PADFileBaseURL() + QLatin1String(" + ") + help->tarven_PADFile() },
        { tr("Facebook"), help->tarven_FacebookURL() },
        { tr("Twitter"), help->tarven_TwitterURL() },
    };
    for (const auto& row : rows) {
        auto* value = new QLabel(row.second);
        // A QLabel's text cannot be selected by default; this lets an address be copied.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(row.first, value);
    }

    auto* ask = new QPushButton(tr("Ask to Save..."));
    connect(ask, &QPushButton::clicked, this, &MenuPanel::askToSave);
    auto* messages = new QPushButton(tr("Show Messages..."));
    connect(messages, &QPushButton::clicked, this, &MenuPanel::showMessages);
    // Both lambdas hold this panel's pointer, so the panel must still exist when the screenshots
    // are run.
    DemoShots::instance().addModal(QStringLiteral("dialog-save-question"), [this] { askToSave(); });
    DemoShots::instance().addModal(QStringLiteral("dialog-messages"), [this] { showMessages(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ask);
    buttons->addWidget(messages);
    buttons->addWidget(m_answer, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addresses);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

// The path only supplies a name for the question and the pixmap is null; whatever the answer, this
// method does no more than change the label.
void MenuPanel::askToSave()
{
    const int answer = wyl::FileUtils::displaySaveFileMessage(this,
        QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
            .filePath(QStringLiteral("Holiday/Beach at Noon.jpg")),
        QPixmap());
    switch (answer) {
    case QMessageBox::Save:
        m_answer->setText(tr("Answer: Save"));
        break;
    case QMessageBox::Discard:
        m_answer->setText(tr("Answer: Don't Save"));
        break;
    // Any result other than Save or Discard counts as Cancel.
    default:
        m_answer->setText(tr("Answer: Cancel"));
        break;
    }
}

void MenuPanel::showMessages()
{
    wyl::Utils::displayInfoMessage(
        this, tr("The photo was exported."), tr("It is in the Pictures folder."));
    wyl::Utils::displayWarningMessage(
        this, tr("The photo is very large."), tr("Opening it may take a while."));
    wyl::Utils::displayErrorMessage(
        this, tr("The photo could not be read."), tr("The file may be damaged."));
}
