// SPDX-License-Identifier: LGPL-2.1-or-later
#include "foundationpanel.h"

#include <wyl/fileutils.h>
#include <wyl/utils.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* readOnlyField(const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    field->setCursorPosition(0);
    return field;
}

} // namespace

FoundationPanel::FoundationPanel(QWidget* parent)
    : QWidget(parent)
{
    using wyl::FileUtils;

    auto* folders = new QGroupBox(tr("Folders"));
    auto* folderForm = new QFormLayout(folders);
    folderForm->addRow(tr("Documents:"), readOnlyField(FileUtils::documentsRoot()));
    folderForm->addRow(tr("Desktop:"), readOnlyField(FileUtils::desktopPath()));
    folderForm->addRow(
        tr("Application support:"), readOnlyField(FileUtils::userApplicationSupportFolder()));
    folderForm->addRow(tr("Cache:"), readOnlyField(FileUtils::userApplicationCacheFolder()));
    folderForm->addRow(tr("Resources:"), readOnlyField(FileUtils::applicationResourceFolder()));
    folderForm->addRow(tr("Bundle name:"), readOnlyField(FileUtils::bundleName()));

    auto* buttons = new QHBoxLayout;
    auto* openDocuments = new QPushButton(tr("Open Documents"));
    auto* openSupport = new QPushButton(tr("Open Support Folder"));
    buttons->addWidget(openDocuments);
    buttons->addWidget(openSupport);
    buttons->addStretch();
    folderForm->addRow(buttons);
    connect(openDocuments, &QPushButton::clicked, this,
        [] { wyl::Utils::launchDefaultApplication(FileUtils::documentsRoot()); });
    connect(openSupport, &QPushButton::clicked, this, [] {
        wyl::Utils::launchDefaultApplication(FileUtils::userApplicationSupportFolder(true));
    });

    auto* system = new QGroupBox(tr("User and system"));
    auto* systemForm = new QFormLayout(system);
    systemForm->addRow(tr("Login name:"), readOnlyField(wyl::AccountInformation::username()));
    systemForm->addRow(tr("Full name:"), readOnlyField(wyl::AccountInformation::fullUsername()));
    systemForm->addRow(tr("System:"),
        readOnlyField(wyl::Utils::os() + QLatin1Char(' ') + wyl::Utils::osVersionString()));
    systemForm->addRow(tr("Language:"), readOnlyField(wyl::Utils::canonicalLanguageKey()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folders);
    layout->addWidget(system);
    layout->addStretch();
}
