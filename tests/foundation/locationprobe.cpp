// SPDX-License-Identifier: LGPL-2.1-or-later
// Prints what the library finds about the application it runs in, one "key=value" per line.
// The tests copy it into bundle and install layouts of their own making and run it there, so
// that every layout starts with fresh folder caches.
#include <wyl/fileutils.h>

#include "platform/systemlanguage.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationDomain(QStringLiteral("alpha.beta"));
    QCoreApplication::setApplicationName(QStringLiteral("Viewer"));

    using wyl::FileUtils;
    const QVariant version = FileUtils::infoForKey(QStringLiteral("CFBundleVersion"));
    QTextStream out(stdout);
    out << "bundleName=" << FileUtils::bundleName() << '\n'
        << "identifier="
        << FileUtils::infoForKey(QStringLiteral("CFBundleIdentifier"), QStringLiteral("(none)"))
               .toString()
        << '\n'
        << "version="
        << (version.isValid()
                   ? QString::fromLatin1(version.typeName()) + QLatin1Char(':') + version.toString()
                   : QStringLiteral("none"))
        << '\n'
        << "dataLocation=" << FileUtils::storageLocation(QStandardPaths::AppLocalDataLocation)
        << '\n'
        << "resourceFolder=" << FileUtils::applicationResourceFolder() << '\n'
        << "resource=" << FileUtils::resourceWithName(QStringLiteral("distributor.info")) << '\n'
        << "translations=" << FileUtils::translationsFolder() << '\n'
        << "language=" << wyl::platform::systemLanguage() << '\n';
    return 0;
}
