// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/euladialog.h>
#include <wyl/fileutils.h>

bool agreedToTheLicence()
{
    //! [first start]
    // Before the main window: the dialog shows only when this version was not agreed to yet.
    wyl::EulaDialog licence;
    licence.setLicenseFile(QStringLiteral("English"),
        wyl::FileUtils::resourceWithName(QStringLiteral("License_en.html")), true);
    licence.setLicenseFile(QStringLiteral("Deutsch"),
        wyl::FileUtils::resourceWithName(QStringLiteral("License_de.html")), false);
    return wyl::EulaDialog::acceptAtFirstStart(&licence); // false: return from main()
    //! [first start]
}
