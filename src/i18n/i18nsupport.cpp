// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/fileutils.h>
#include <wyl/i18nsupport.h>

#include "platform/systemlanguage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

#include <dlfcn.h>

namespace wyl {

namespace {

const QLatin1String separator("::");

I18NSupport* sInstance = nullptr;

// The code of one simplified list line: the text between the first and a possible second
// separator. Lines without a separator have none and so never match a language.
QString languageCode(const QString& line)
{
    return line.section(separator, 1, 1).simplified();
}

// Lines without a code name no language, not the empty one.
bool namesLanguage(const QString& line, const QString& language)
{
    const QString code = languageCode(line);
    return !code.isEmpty() && code == language;
}

QString withLanguage(QString pattern, const QString& language)
{
    return pattern.replace(QLatin1String("%1"), language);
}

// The folder where the installed package put the library's own catalogues, as seen from the
// library that is actually loaded, so that a tree installed with another prefix (or moved)
// finds its own catalogues. A library loaded from anywhere else, a build tree say, belongs to
// no installed package: what lies under the prefix it was built for may be another copy's, of
// another version. Only when the loaded library cannot be located is that prefix asked.
QStringList installedCatalogueFolders()
{
    static const QStringList folders = [] {
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(&installedCatalogueFolders), &info) != 0
            && info.dli_fname) {
            const QFileInfo library(QFile::decodeName(info.dli_fname));
            const QString libraryFolder = QFileInfo(library.canonicalFilePath()).absolutePath();
            if (!libraryFolder.isEmpty()) {
                return QStringList { QDir::cleanPath(libraryFolder
                    + QLatin1String("/" WYL_LIBDIR_TO_DATADIR "/wylutils/translations")) };
            }
        }
        return QStringList { QDir::cleanPath(
            QStringLiteral(WYL_INSTALL_FULL_DATADIR) + QLatin1String("/wylutils/translations")) };
    }();
    return folders;
}

} // namespace

class WYL_NO_EXPORT I18NSupport::Private
{
public:
    QString language;
    QTranslator qtTranslator;
    // The installed package's catalogue of the library's own texts.
    QTranslator libraryTranslator;
    QTranslator familyTranslator;

    // A translator that is reloaded must not stay installed with its old or an empty catalogue.
    static bool reinstall(QTranslator& translator, const QString& name, const QString& folder)
    {
        QCoreApplication::removeTranslator(&translator);
        // Without a language folder, an empty folder name would mean the working folder.
        if (folder.isEmpty() || !translator.load(name, folder))
            return false;
        return QCoreApplication::installTranslator(&translator);
    }

    static bool reinstall(QTranslator& translator, const QString& name, const QStringList& folders)
    {
        for (const QString& folder : folders) {
            if (reinstall(translator, name, folder))
                return true;
        }
        QCoreApplication::removeTranslator(&translator);
        return false;
    }
};

I18NSupport::I18NSupport()
    : d(std::make_unique<Private>())
{
    if (QCoreApplication::instance()) {
        const QStringList arguments = QCoreApplication::arguments();
        const int option = arguments.indexOf(QLatin1String("-lang"));
        if (arguments.size() > 1 && option >= 0 && option + 1 < arguments.size())
            d->language = arguments.at(option + 1);
    }
    if (d->language.isEmpty())
        d->language = platform::systemLanguage();
}

I18NSupport::~I18NSupport()
{
    // An application may delete the registered object itself; instance() must not hand it out
    // afterwards, nor registerInstance() delete it again.
    if (sInstance == this)
        sInstance = nullptr;
}

I18NSupport* I18NSupport::instance()
{
    if (!sInstance)
        sInstance = new I18NSupport;
    return sInstance;
}

void I18NSupport::registerInstance(I18NSupport* support)
{
    if (sInstance != support)
        delete sInstance;
    sInstance = support;
}

QString I18NSupport::systemLanguage() const
{
    return d->language;
}

void I18NSupport::setSystemLanguage(const QString& language)
{
    d->language = language;
}

void I18NSupport::init()
{
    const QStringList lines = supportedLanguages();
    for (const QString& line : lines) {
        if (namesLanguage(line, d->language)) {
            installTranslations(d->language);
            return;
        }
    }
}

bool I18NSupport::installTranslations(const QString& language)
{
    if (language.isEmpty())
        return false;
    const QString folder = languageSupportPath();
    const QString catalogue = QLatin1String("wyl_") + language;
    const bool qtInstalled
        = Private::reinstall(d->qtTranslator, QLatin1String("qt_") + language, folder);
    // Qt asks the translator installed last first. The installed package's catalogue comes
    // before the bundle's, so that a bundle whose catalogue holds only the application's texts
    // still shows the library's translated, and one with its own wording keeps that.
    const bool libraryInstalled
        = Private::reinstall(d->libraryTranslator, catalogue, installedCatalogueFolders());
    const bool familyInstalled = Private::reinstall(d->familyTranslator, catalogue, folder);
    return qtInstalled || libraryInstalled || familyInstalled;
}

QString I18NSupport::languageSupportPath() const
{
    const QString resources = FileUtils::applicationResourceFolder();
    // Without an application object there is no resource folder; "/i18n/" would be the root's.
    if (resources.isEmpty())
        return QString();
    return resources + QLatin1String("/i18n/");
}

QStringList I18NSupport::supportedLanguages() const
{
    QStringList lines;
    const QString folder = languageSupportPath();
    if (folder.isEmpty())
        return lines;
    QFile file(folder + QLatin1String("i18n.dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.simplified();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

bool I18NSupport::isSupported(const QString& language) const
{
    const QStringList lines = supportedLanguages();
    for (const QString& line : lines) {
        if (namesLanguage(line, language))
            return true;
    }
    return false;
}

QString I18NSupport::supportedUILanguage() const
{
    if (!d->language.isEmpty() && isSupported(d->language))
        return d->language;
    return QStringLiteral("en");
}

void I18NSupport::populateSupportedLanguageComboBox(QComboBox* comboBox)
{
    if (!comboBox)
        return;
    const QStringList lines = supportedLanguages();
    for (const QString& line : lines) {
        const QStringList parts = line.split(separator);
        if (parts.size() != 2)
            continue;
        const QString name = parts.at(0).trimmed();
        const QString code = parts.at(1).trimmed();
        // An item without a name shows as a blank row, one without a code cannot be chosen.
        if (name.isEmpty() || code.isEmpty())
            continue;
        comboBox->addItem(name, QVariant(code));
    }
}

QString I18NSupport::localName(const QString& pattern, const QString& fallback) const
{
    const QString local = withLanguage(pattern, d->language);
    return QFileInfo::exists(local) ? local : fallback;
}

QString I18NSupport::localResourceWithName(
    const QString& pattern, const QString& fallbackName) const
{
    const QString folder = FileUtils::applicationResourceFolder() + QLatin1Char('/');
    const QString local = folder + withLanguage(pattern, d->language);
    return QFileInfo::exists(local) ? local : folder + fallbackName;
}

} // namespace wyl
