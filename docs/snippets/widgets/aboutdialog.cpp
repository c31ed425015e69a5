// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/aboutdialog.h>
#include <wyl/fileutils.h>

#include <QIcon>

void showAbout(QWidget* mainWindow)
{
    //! [about]
    // Name, version and year come from the application object; the rest from its resources.
    auto* about = new wyl::AboutDialog(mainWindow);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setProductPicture(QIcon(QStringLiteral(":/icons/viewer.png")));
    about->setCreditsPath(wyl::FileUtils::resourceWithName(QStringLiteral("Credits.html")));
    about->setAcknowledgementsFileName(QStringLiteral("Acknowledgements.html"));
    about->show();
    //! [about]
}
