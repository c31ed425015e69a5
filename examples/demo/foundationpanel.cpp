// SPDX-License-Identifier: LGPL-2.1-or-later
#include "foundationpanel.h"

#include <wyl/fileutils.h>
#include <wyl/utils.h>

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a form that shows what the library's file and system helpers return and tries some of
// them on a scratch file. The folder and system rows are read once, while the panel is built; the
// file-name group recomputes on every edit. The file-operation buttons share one piece of state,
// the text of the scratch-path field: the first button fills it, and the other three take their
// path from it.
QLineEdit* readOnlyField(const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    // QLineEdit leaves the cursor at the end of its text, which would scroll a long path to its
    // tail; position 0 shows the beginning.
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

    auto* names = new QGroupBox(tr("File names"));
    auto* namesForm = new QFormLayout(names);
    auto* typed = new QLineEdit(QStringLiteral("  Holiday: Rome/Venice *2026*.jpg "));
    auto* cleaned = readOnlyField(QString());
    auto* verdict = new QLabel;
    namesForm->addRow(tr("Typed name:"), typed);
    namesForm->addRow(tr("Clean name:"), cleaned);
    namesForm->addRow(QString(), verdict);
    // Captures the widget pointers by value, because the local variables are gone once the
    // constructor returns. The verdict judges the text as typed, not the cleaned result.
    const auto showCleaned = [=](const QString& text) {
        cleaned->setText(FileUtils::cleanFileName(text));
        verdict->setText(FileUtils::isCleanFileName(text) ? tr("The typed name is clean.")
                                                          : tr("The typed name needs cleaning."));
    };
    connect(typed, &QLineEdit::textChanged, this, showCleaned);
    // The sample text was set before the connection existed, so no textChanged arrives for it;
    // this call fills both rows the first time.
    showCleaned(typed->text());

    // The file operations work on scratch files of the demo's own, never on the user's files.
    auto* operations = new QGroupBox(tr("File operations"));
    auto* operationsForm = new QFormLayout(operations);
    auto* scratchPath = readOnlyField(QString());
    auto* operationButtons = new QHBoxLayout;
    auto* create = new QPushButton(tr("New Scratch File"));
    auto* duplicate = new QPushButton(tr("Duplicate"));
    auto* trash = new QPushButton(tr("Move to Trash"));
    auto* reveal = new QPushButton(tr("Reveal"));
    for (QPushButton* button : { create, duplicate, trash, reveal })
        operationButtons->addWidget(button);
    operationButtons->addStretch();
    operationsForm->addRow(tr("Scratch file:"), scratchPath);
    operationsForm->addRow(operationButtons);
    connect(create, &QPushButton::clicked, this, [=] {
        // "Scratch" is appended without a separator, so the folder string has to end in one for
        // this to name a subfolder.
        const QString folder
            = FileUtils::userApplicationSupportFolder(true) + QStringLiteral("Scratch");
        // Must come before the file is opened: QFile creates a file, but not the directories
        // leading to it.
        FileUtils::makePath(folder);
        const QString path = FileUtils::createUniqueFileName(folder, QStringLiteral("note1.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("A scratch file of the Photo Tool demo.\n");
        scratchPath->setText(path);
    });
    // The field goes on naming the original, so a second click duplicates that same file again.
    connect(duplicate, &QPushButton::clicked, this,
        [=] { FileUtils::duplicateFileSystemItem(scratchPath->text()); });
    connect(trash, &QPushButton::clicked, this, [=] {
        // The path is cleared only after a successful move; after a failure it stays, so the user
        // can try again.
        if (FileUtils::moveToTrash(scratchPath->text()))
            scratchPath->clear();
    });
    connect(reveal, &QPushButton::clicked, this,
        [=] { FileUtils::revealInFinder(scratchPath->text()); });

    // The group boxes were created without a parent; adding them to the layout installed on this
    // panel makes the panel their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folders);
    layout->addWidget(system);
    layout->addWidget(names);
    layout->addWidget(operations);
    layout->addStretch();
}
