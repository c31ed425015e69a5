// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Runs the language support inside whatever bundle it was copied into and prints what it found
// as JSON. The test copies it into temporary bundles, since the language folder belongs to the
// running program and its "-lang" argument to its command line.
//
// What to ask comes as a JSON object in WYL_PROBE_QUERIES:
//   "setLanguage":   a language set before anything else is asked
//   "isSupported":   [code, ...]
//   "localName":     [[pattern, fallback], ...]
//   "localResource": [[pattern, fallbackName], ...]
//   "translate":     [[context, source], ...], answered before and after init()
//   "install":       [code, ...], installTranslations() called after init(), in this order

#include <wyl/fileutils.h>
#include <wyl/i18nsupport.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Records the virtual calls that init() makes.
class RecordingSupport : public wyl::I18NSupport
{
public:
    QJsonArray calls;
    bool installTranslations(const QString& language) override
    {
        calls.append(language);
        return I18NSupport::installTranslations(language);
    }
};

QJsonArray translations(const QJsonArray& requests)
{
    QJsonArray answers;
    for (const QJsonValue& request : requests) {
        const QJsonArray pair = request.toArray();
        answers.append(QCoreApplication::translate(pair.at(0).toString().toUtf8().constData(),
            pair.at(1).toString().toUtf8().constData()));
    }
    return answers;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QJsonObject queries = QJsonDocument::fromJson(qgetenv("WYL_PROBE_QUERIES")).object();
    QJsonObject report;

    auto* support = new RecordingSupport;
    wyl::I18NSupport::registerInstance(support);
    report[QStringLiteral("language")] = support->systemLanguage();
    if (queries.contains(QStringLiteral("setLanguage")))
        support->setSystemLanguage(queries.value(QStringLiteral("setLanguage")).toString());

    report[QStringLiteral("resourceFolder")] = wyl::FileUtils::applicationResourceFolder();
    report[QStringLiteral("languageSupportPath")] = support->languageSupportPath();
    report[QStringLiteral("supportedLanguages")]
        = QJsonArray::fromStringList(support->supportedLanguages());
    report[QStringLiteral("supportedUILanguage")] = support->supportedUILanguage();

    QJsonObject supported;
    for (const QJsonValue& code : queries.value(QStringLiteral("isSupported")).toArray())
        supported[code.toString()] = support->isSupported(code.toString());
    report[QStringLiteral("isSupported")] = supported;

    QJsonArray localNames;
    for (const QJsonValue& request : queries.value(QStringLiteral("localName")).toArray()) {
        const QJsonArray pair = request.toArray();
        localNames.append(support->localName(pair.at(0).toString(), pair.at(1).toString()));
    }
    report[QStringLiteral("localName")] = localNames;
    QJsonArray localResources;
    for (const QJsonValue& request : queries.value(QStringLiteral("localResource")).toArray()) {
        const QJsonArray pair = request.toArray();
        localResources.append(
            support->localResourceWithName(pair.at(0).toString(), pair.at(1).toString()));
    }
    report[QStringLiteral("localResource")] = localResources;

    // An item already in the box shows whether populating clears it or changes the selection.
    QComboBox combo;
    combo.addItem(QStringLiteral("(present before)"));
    support->populateSupportedLanguageComboBox(&combo);
    QJsonArray items;
    for (int i = 1; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i);
        items.append(QJsonObject { { QStringLiteral("text"), combo.itemText(i) },
            { QStringLiteral("data"), data.toString() },
            { QStringLiteral("dataIsString"), data.typeId() == QMetaType::QString },
            { QStringLiteral("hasIcon"), !combo.itemIcon(i).isNull() } });
    }
    report[QStringLiteral("comboItems")] = items;
    report[QStringLiteral("comboKeptFirst")]
        = combo.count() > 0 && combo.itemText(0) == QLatin1String("(present before)");
    report[QStringLiteral("comboCurrentIndex")] = combo.currentIndex();

    const QJsonArray texts = queries.value(QStringLiteral("translate")).toArray();
    report[QStringLiteral("beforeInit")] = translations(texts);
    support->init();
    report[QStringLiteral("installCalls")] = support->calls;
    report[QStringLiteral("afterInit")] = translations(texts);

    QJsonObject installed;
    for (const QJsonValue& code : queries.value(QStringLiteral("install")).toArray())
        installed[code.toString()] = support->installTranslations(code.toString());
    report[QStringLiteral("install")] = installed;
    report[QStringLiteral("afterInstall")] = translations(texts);

    // Replacing the object deletes the old one, whose catalogues must leave with it.
    wyl::I18NSupport::registerInstance(nullptr);
    report[QStringLiteral("afterReplace")] = translations(texts);

    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact);
    return 0;
}
