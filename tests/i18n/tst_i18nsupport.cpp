// SPDX-License-Identifier: LGPL-2.1-or-later
#include "catalogue.h"
#include "wyltest.h"

#include <wyl/i18nsupport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using wyl::I18NSupport;

namespace {

// Creates the missing parent folders first, since QFile::open() does not. Empty content succeeds
// too and leaves an empty file, which the "empty file" row of the language lists depends on.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A throw-away application bundle with the probe as its program.
class Bundle
{
public:
    // The X's are replaced by a unique suffix, and the folder is removed together with the object.
    // The language folder is made here but stays empty, so each test decides which list and
    // catalogues the program finds.
    Bundle()
        : m_dir(QDir::tempPath() + QStringLiteral("/wyl-i18n-XXXXXX"))
    {
        const QString program = contents(QStringLiteral("MacOS/i18nprobe"));
        QDir().mkpath(contents(QStringLiteral("MacOS")));
        QDir().mkpath(languageFolder());
        // The folders have to exist by now, because QFile::copy() creates none. It keeps the
        // permissions, so the copy can be executed like the original.
        m_valid = m_dir.isValid() && QFile::copy(QStringLiteral(WYL_I18N_PROBE), program);
    }

    bool isValid() const { return m_valid; }
    QString contents(const QString& relative = QString()) const
    {
        // Resolves symbolic links in the temporary path, since the tests compare these paths as
        // plain strings with the ones the program reports.
        const QString root
            = QDir(m_dir.path()).canonicalPath() + QStringLiteral("/Test.app/Contents");
        return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    }
    QString resources() const { return contents(QStringLiteral("Resources")); }
    QString languageFolder() const { return contents(QStringLiteral("Resources/i18n")); }

    // A test that skips this call gets a bundle without any list, which is a different case from
    // calling it with empty content.
    bool writeLanguageList(const QByteArray& content) const
    {
        return writeFile(languageFolder() + QStringLiteral("/i18n.dat"), content);
    }

    // Runs the program with @p arguments, in a French system, and returns its report.
    QJsonObject run(const QStringList& arguments, const QJsonObject& queries = {},
        const QProcessEnvironment& extra = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Merged before the language variables are set, so a test can add variables such as
        // LD_LIBRARY_PATH but cannot change the French system by accident.
        environment.insert(extra);
        environment.remove(QStringLiteral("LC_MESSAGES"));
        // LC_ALL outranks the other locale variables, and LANGUAGE is a separate preference list
        // that Qt can consult for the user interface. Setting them all keeps the language of the
        // machine running the tests from deciding the result.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        // The queries travel in a variable, so the command line holds nothing but the arguments
        // under test.
        environment.insert(QStringLiteral("WYL_PROBE_QUERIES"),
            QString::fromUtf8(QJsonDocument(queries).toJson(QJsonDocument::Compact)));
        process.setProcessEnvironment(environment);
        // Standard output carries the JSON report. Error output goes straight to the test's own,
        // where messages cannot corrupt the report.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts the copy inside the bundle, not the built probe, because the expected resource
        // folder is the one of this bundle.
        process.start(contents(QStringLiteral("MacOS/i18nprobe")), arguments);
        // A failure yields an empty object instead of ending the test here. Callers must therefore
        // read values in such a way that a missing one fails their check.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning("the probe failed: %s", qPrintable(process.errorString()));
            return {};
        }
        QJsonParseError error;
        const QJsonDocument report
            = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
        // The document is null after a parse error, so the object returned below is empty, as
        // after a failed run.
        if (error.error != QJsonParseError::NoError)
            qWarning("unreadable report: %s", qPrintable(error.errorString()));
        return report.object();
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// A missing or non-array value gives an empty list. A comparison with expected texts then fails,
// but one with an empty list would pass.
QStringList strings(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue& item : value.toArray())
        result.append(item.toString());
    return result;
}

// Builds the nested form in which queries are sent: {{a, b}, {c, d}} becomes
// [["a","b"],["c","d"]].
QJsonArray pairs(const QList<QStringList>& list)
{
    QJsonArray result;
    for (const QStringList& pair : list)
        result.append(QJsonArray::fromStringList(pair));
    return result;
}

// "text=data" for every combo-box item of a report.
QStringList comboItems(const QJsonObject& report)
{
    // An item "Deutsch" with the data "de" becomes "Deutsch=de", so a single list comparison
    // checks names, codes and order together.
    QStringList result;
    for (const QJsonValue& item : report.value(QStringLiteral("comboItems")).toArray()) {
        const QJsonObject object = item.toObject();
        result.append(object.value(QStringLiteral("text")).toString() + QLatin1Char('=')
            + object.value(QStringLiteral("data")).toString());
    }
    return result;
}

using Texts = QList<QStringList>;

// The values are bits, tested with & in initInstalls(). BothCatalogues is 1 | 2, so it satisfies
// both tests and NoCatalogue neither.
enum Catalogues
{
    NoCatalogue = 0,
    QtCatalogue = 1,
    FamilyCatalogue = 2,
    BothCatalogues = 3
};

} // namespace

// Lets the enumeration be the type of a test data column and be fetched by QFETCH. The macro has
// to stand outside any namespace, hence its place here.
Q_DECLARE_METATYPE(Catalogues)

class tst_I18NSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void languageFromArguments_data();
    void languageFromArguments();
    void languageList_data();
    void languageList();
    void supportedUILanguage_data();
    void supportedUILanguage();
    void localResources();
    void initInstalls_data();
    void initInstalls();
    void installedCatalogue_data();
    void installedCatalogue();
    void registerInstance();

private:
    // A text of the library with its German translation from the catalogue.
    catalogue::Message m_libraryText;
    // A member, so that the folder and the compiled file in it last for all rows of
    // initInstalls(), which copy that file into their bundles.
    QTemporaryDir m_qtCatalogueDir;
    QString m_qtCatalogue;
};

void tst_I18NSupport::initTestCase()
{
    const catalogue::Catalogue german = catalogue::read(QStringLiteral(WYL_CATALOGUE_TS));
    QVERIFY2(german.error.isEmpty(), qPrintable(german.error));
    for (const catalogue::Message& message : german.messages) {
        // The probe is asked with context and source only, so a plural text or one with a
        // disambiguating comment would not fit. The translation must also differ from the source,
        // or a translated text would look the same as an untranslated one.
        if (!message.numerus && message.comment.isEmpty() && catalogue::isFinished(message)
            && message.translation != message.source) {
            m_libraryText = message;
            break;
        }
    }
    QVERIFY2(!m_libraryText.source.isEmpty(), "the German catalogue translates no library text");

    // Stands in for Qt's own catalogue: one text of Qt, and the library's text worded
    // differently, to see which catalogue Qt asks first.
    QVERIFY(m_qtCatalogueDir.isValid());
    m_qtCatalogue = m_qtCatalogueDir.filePath(QStringLiteral("qt_de.qm"));
    catalogue::Message qtText;
    qtText.context = QStringLiteral("QPlatformTheme");
    qtText.source = QStringLiteral("Cancel");
    qtText.translation = QStringLiteral("Abbrechen (Qt)");
    // Keeps context and source of the library's text and changes just the translation. Both
    // catalogues can then answer the same question, and the wording tells which one did.
    catalogue::Message overlap = m_libraryText;
    overlap.translation = QStringLiteral("(from Qt's catalogue)");
    QVERIFY(catalogue::compile(QStringLiteral(WYL_LRELEASE), QStringLiteral("de"),
        { qtText, overlap }, m_qtCatalogueDir.filePath(QStringLiteral("qt_de.ts")), m_qtCatalogue));
}

// Bundle::run() sets up a French system, so "fr" in the second column means that the arguments
// gave no usable language.
void tst_I18NSupport::languageFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");

    QTest::newRow("-lang de") << QStringList { QStringLiteral("-lang"), QStringLiteral("de") }
                              << "de";
    // The option counts at any position, and the argument right after it is the value. The code is
    // taken with its region, "pt_BR", not shortened to "pt".
    QTest::newRow("among others") << QStringList { QStringLiteral("-style"),
        QStringLiteral("fusion"), QStringLiteral("-lang"), QStringLiteral("pt_BR"),
        QStringLiteral("file.txt") }
                                  << QStringLiteral("pt_BR");
    // Later occurrences are ignored: "-lang it -lang de" gives "it".
    QTest::newRow("first occurrence") << QStringList { QStringLiteral("-lang"),
        QStringLiteral("it"), QStringLiteral("-lang"), QStringLiteral("de") }
                                      << "it";
    // With nothing after the option there is no value to read, and the system language applies.
    QTest::newRow("-lang last") << QStringList { QStringLiteral("file.txt"),
        QStringLiteral("-lang") }
                                << "fr";
    QTest::newRow("only -lang") << QStringList { QStringLiteral("-lang") } << "fr";
    QTest::newRow("no arguments") << QStringList {} << "fr";
    // Neither a second dash nor capitals are accepted, so the values following them are ignored
    // too.
    QTest::newRow("exact option only") << QStringList { QStringLiteral("--lang"),
        QStringLiteral("de"), QStringLiteral("-LANG"), QStringLiteral("it") }
                                       << "fr";
    // An empty value counts as no value, so it does not become the current language.
    QTest::newRow("empty value") << QStringList { QStringLiteral("-lang"), QStringLiteral("") }
                                 << "fr";
}

void tst_I18NSupport::languageFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    Bundle bundle;
    QVERIFY(bundle.isValid());
    // No language list is written in this test. The language is thus the one asked for, even
    // though nothing says that it is supported.
    const QJsonObject report = bundle.run(arguments);
    QCOMPARE(report.value(QStringLiteral("language")).toString(), language);
    QCOMPARE(report.value(QStringLiteral("resourceFolder")).toString(), bundle.resources());
    // Callers can append a file name directly, because the path ends in a slash.
    QCOMPARE(report.value(QStringLiteral("languageSupportPath")).toString(),
        bundle.resources() + QStringLiteral("/i18n/"));
}

// "lines" are the cleaned lines as the program reports them, "supported" and "unsupported" the
// codes to ask about, and "items" the combo-box entries as "name=code". A line can pass one of
// these stages and fail the next, which the rows below take apart.
void tst_I18NSupport::languageList_data()
{
    QTest::addColumn<QByteArray>("list"); // a null array: no list at all
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("supported");
    QTest::addColumn<QStringList>("unsupported");
    QTest::addColumn<QStringList>("items");

    // Only the exact code matches: "DE" differs in case, "Deutsch" is the name and "English :: en"
    // the whole line.
    QTest::newRow("two languages")
        << QByteArray("English :: en\nDeutsch :: de\n")
        << QStringList { QStringLiteral("English :: en"), QStringLiteral("Deutsch :: de") }
        << QStringList { QStringLiteral("en"), QStringLiteral("de") }
        << QStringList { QStringLiteral("fr"), QStringLiteral("DE"), QStringLiteral("Deutsch"),
               QStringLiteral(""), QStringLiteral("English :: en") }
        << QStringList { QStringLiteral("English=en"), QStringLiteral("Deutsch=de") };
    // Runs of spaces and tabs shrink to one space and the ends are trimmed. "  Brazilian
    // Portuguese \t::   pt_BR  " is reported as "Brazilian Portuguese :: pt_BR", and its code
    // carries no spaces.
    QTest::newRow("inner white space")
        << QByteArray("  Brazilian   Portuguese \t::   pt_BR  \n")
        << QStringList { QStringLiteral("Brazilian Portuguese :: pt_BR") }
        << QStringList { QStringLiteral("pt_BR") }
        << QStringList { QStringLiteral("pt"), QStringLiteral("pt BR") }
        << QStringList { QStringLiteral("Brazilian Portuguese=pt_BR") };
    // Spaces around the separator are optional. They are not added to the reported line either,
    // which stays "Deutsch::de".
    QTest::newRow("no spaces") << QByteArray("Deutsch::de")
                               << QStringList { QStringLiteral("Deutsch::de") }
                               << QStringList { QStringLiteral("de") } << QStringList {}
                               << QStringList { QStringLiteral("Deutsch=de") };
    // With three parts the second one is still the code, so "b" is supported while "a", "c" and
    // "b::c" are not. The combo box leaves the line out.
    QTest::newRow("a::b::c") << QByteArray("a::b::c\n") << QStringList { QStringLiteral("a::b::c") }
                             << QStringList { QStringLiteral("b") }
                             << QStringList { QStringLiteral("a"), QStringLiteral("c"),
                                    QStringLiteral("b::c") }
                             << QStringList {};
    // "Deutsch" stays in the reported list but supplies neither a code nor a combo-box entry. It
    // must not make the empty code supported.
    QTest::newRow("line without separator")
        << QByteArray("Deutsch\nFrançais :: fr\n")
        << QStringList { QStringLiteral("Deutsch"), QStringLiteral("Français :: fr") }
        << QStringList { QStringLiteral("fr") }
        << QStringList { QStringLiteral(""), QStringLiteral("Deutsch") }
        << QStringList { QStringLiteral("Français=fr") };
    // Three incomplete lines: " :: " is trimmed to "::" and has neither part, "NoCode ::" lacks
    // the code and ":: xx" the name. The last one still makes "xx" supported, but an entry in the
    // combo box needs both parts.
    QTest::newRow("empty parts") << QByteArray(" :: \nNoCode ::\n:: xx\n")
                                 << QStringList { QStringLiteral("::"), QStringLiteral("NoCode ::"),
                                        QStringLiteral(":: xx") }
                                 << QStringList { QStringLiteral("xx") }
                                 << QStringList { QStringLiteral("") } << QStringList {};
    // Lines of white space vanish from the report, the carriage returns leave no trace in the
    // codes, and the last line counts without a line end.
    QTest::newRow("blank lines, CR LF")
        << QByteArray("\r\n   \r\nEnglish :: en\r\n\r\nDeutsch :: de")
        << QStringList { QStringLiteral("English :: en"), QStringLiteral("Deutsch :: de") }
        << QStringList { QStringLiteral("en"), QStringLiteral("de") } << QStringList {}
        << QStringList { QStringLiteral("English=en"), QStringLiteral("Deutsch=de") };
    // QByteArray("") is empty but not null, so the file is written with no content. The
    // default-constructed array of the next row is null and no file is written. Both must give the
    // same empty answers.
    QTest::newRow("empty file") << QByteArray("") << QStringList {} << QStringList {}
                                << QStringList { QStringLiteral("en"), QStringLiteral("") }
                                << QStringList {};
    QTest::newRow("missing file") << QByteArray() << QStringList {} << QStringList {}
                                  << QStringList { QStringLiteral("en"), QStringLiteral("de"),
                                         QStringLiteral("") }
                                  << QStringList {};
}

void tst_I18NSupport::languageList()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, supported);
    QFETCH(QStringList, unsupported);
    QFETCH(QStringList, items);

    Bundle bundle;
    QVERIFY(bundle.isValid());
    if (!list.isNull())
        QVERIFY(bundle.writeLanguageList(list));
    // All codes go into one query, so the program runs once per row. The two loops below sort the
    // answers by expectation.
    const QJsonObject report = bundle.run({},
        { { QStringLiteral("isSupported"), QJsonArray::fromStringList(supported + unsupported) } });

    QCOMPARE(strings(report.value(QStringLiteral("supportedLanguages"))), lines);
    const QJsonObject answers = report.value(QStringLiteral("isSupported")).toObject();
    for (const QString& code : supported)
        QVERIFY2(answers.value(code).toBool(), qPrintable(code));
    // The default of true turns a missing answer into a failure. With the usual default of false,
    // an empty report would pass as "not supported".
    for (const QString& code : unsupported)
        QVERIFY2(!answers.value(code).toBool(true), qPrintable(code));

    QCOMPARE(comboItems(report), items);
    for (const QJsonValue& item : report.value(QStringLiteral("comboItems")).toArray()) {
        // The default is false here and true for "hasIcon", so an absent field fails either check.
        QVERIFY(item.toObject().value(QStringLiteral("dataIsString")).toBool());
        QVERIFY(!item.toObject().value(QStringLiteral("hasIcon")).toBool(true));
    }
    // Appends only: the item that was there stays first and selected.
    QVERIFY(report.value(QStringLiteral("comboKeptFirst")).toBool());
    // The default -1 keeps a missing index from passing as the expected 0.
    QCOMPARE(report.value(QStringLiteral("comboCurrentIndex")).toInt(-1), 0);
}

// The "fr" of the system language applies where no arguments are given. "en" is expected whenever
// the chosen language is not in the list.
void tst_I18NSupport::supportedUILanguage_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QJsonValue>("setLanguage"); // undefined: left as chosen at start
    QTest::addColumn<QString>("expected");

    const QByteArray list("English :: en\nDeutsch :: de\nFrançais :: fr\n");
    // Undefined marks rows that send no "setLanguage" query. An empty string could not serve for
    // this, being a value that other rows do set.
    const QJsonValue keep(QJsonValue::Undefined);
    QTest::newRow("listed") << list << QStringList { QStringLiteral("-lang"), QStringLiteral("de") }
                            << keep << "de";
    QTest::newRow("system language listed") << list << QStringList {} << keep << "fr";
    QTest::newRow("not listed") << list
                                << QStringList { QStringLiteral("-lang"), QStringLiteral("it") }
                                << keep << "en";
    // The start-up choice "it" is not listed and would give "en". The answer "de" shows that the
    // language set later is checked, not the one from the arguments.
    QTest::newRow("set later") << list
                               << QStringList { QStringLiteral("-lang"), QStringLiteral("it") }
                               << QJsonValue(QStringLiteral("de")) << "de";
    QTest::newRow("empty, en listed")
        << list << QStringList {} << QJsonValue(QStringLiteral("")) << "en";
    // The line " :: " has an empty code, which must not match the empty language. "en" is the
    // answer although this list does not offer it.
    QTest::newRow("empty, en not listed") << QByteArray("Deutsch :: de\n :: \n") << QStringList {}
                                          << QJsonValue(QStringLiteral("")) << "en";
    // Without a list no language counts as supported, so even an explicit "-lang de" ends at "en".
    QTest::newRow("no list") << QByteArray()
                             << QStringList { QStringLiteral("-lang"), QStringLiteral("de") }
                             << keep << "en";
}

void tst_I18NSupport::supportedUILanguage()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, arguments);
    QFETCH(QJsonValue, setLanguage);
    QFETCH(QString, expected);

    Bundle bundle;
    QVERIFY(bundle.isValid());
    if (!list.isNull())
        QVERIFY(bundle.writeLanguageList(list));
    QJsonObject queries;
    // The key is left out, not sent as null, so the program keeps the language it chose at the
    // start.
    if (!setLanguage.isUndefined())
        queries.insert(QStringLiteral("setLanguage"), setLanguage);
    const QJsonObject report = bundle.run(arguments, queries);
    QCOMPARE(report.value(QStringLiteral("supportedUILanguage")).toString(), expected);
}

void tst_I18NSupport::localResources()
{
    Bundle bundle;
    QVERIFY(bundle.isValid());
    const QString resources = bundle.resources();
    // The folder stays empty on purpose: "Help_%1" finds it, while "Help_%1/index.html" does not
    // find the page inside and takes its fallback.
    QVERIFY(QDir().mkpath(resources + QStringLiteral("/Help_fr")));
    QVERIFY(writeFile(resources + QStringLiteral("/License_fr.txt"), "Licence"));
    // The French and the English licence both exist, so the result shows that the fallback is not
    // preferred when the localized file is there.
    QVERIFY(writeFile(resources + QStringLiteral("/License_en.txt"), "Licence"));

    // Each pair is a pattern, whose %1 stands for the language code, and a fallback. For
    // "localResource" both are relative to the resource folder. For "localName" the fallback comes
    // back unchanged, so the word "fallback" can be recognized in the result.
    const QJsonObject report = bundle.run({ QStringLiteral("-lang"), QStringLiteral("fr") },
        { { QStringLiteral("localResource"),
              pairs({ { QStringLiteral("Help_%1"), QStringLiteral("Help_en") },
                  { QStringLiteral("Manual_%1.pdf"), QStringLiteral("Manual_en.pdf") },
                  { QStringLiteral("License_%1.txt"), QStringLiteral("License_en.txt") },
                  { QStringLiteral("Help_%1/index.html"), QStringLiteral("Help_en") } }) },
            { QStringLiteral("localName"),
                pairs(
                    { { resources + QStringLiteral("/License_%1.txt"), QStringLiteral("fallback") },
                        { resources + QStringLiteral("/Help_%1"), QStringLiteral("fallback") },
                        { resources + QStringLiteral("/Notes_%1.txt"), QStringLiteral("fallback") },
                        { QStringLiteral("Help_%1"), QStringLiteral("Help_en") } }) } });

    // The folder "Help_fr" exists, "Manual_fr.pdf" does not and neither does its fallback.
    QCOMPARE(strings(report.value(QStringLiteral("localResource"))),
        QStringList(
            { resources + QStringLiteral("/Help_fr"), resources + QStringLiteral("/Manual_en.pdf"),
                resources + QStringLiteral("/License_fr.txt"),
                resources + QStringLiteral("/Help_en") }));
    // The pattern is a complete path: nothing is put in front of it, and a relative one is
    // looked up from the working folder, not the resource folder.
    QCOMPARE(strings(report.value(QStringLiteral("localName"))),
        QStringList(
            { resources + QStringLiteral("/License_fr.txt"), resources + QStringLiteral("/Help_fr"),
                QStringLiteral("fallback"), QStringLiteral("Help_en") }));
}

// "installs" tells whether start-up is expected to ask for a language to be installed, whatever
// files exist. The last two columns tell whether the library's and Qt's catalogue then answer in
// German.
void tst_I18NSupport::initInstalls_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<Catalogues>("catalogues");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("installs");
    QTest::addColumn<bool>("libraryGerman");
    QTest::addColumn<bool>("qtGerman");

    const QByteArray list("English :: en\nDeutsch :: de\n");
    // The option is not the first argument here, so these rows also depend on the search through
    // the arguments.
    const QStringList german { QStringLiteral("app"), QStringLiteral("-lang"),
        QStringLiteral("de") };
    QTest::newRow("both catalogues") << list << BothCatalogues << german << true << true << true;
    QTest::newRow("only the library's")
        << list << FamilyCatalogue << german << true << true << false;
    QTest::newRow("only Qt's") << list << QtCatalogue << german << true << false << true;
    // The attempt is made because "de" is listed, and finding no file leaves the texts in English.
    QTest::newRow("no catalogue") << list << NoCatalogue << german << true << false << false;
    // Both catalogues are in the bundle, yet a language missing from the list is not installed at
    // start.
    QTest::newRow("not listed") << QByteArray("English :: en\n") << BothCatalogues << german
                                << false << false << false;
    // The code is the second of the three parts, so this list supports "de" although the line
    // gives no combo-box entry.
    QTest::newRow("a::de::c") << QByteArray("a::de::c\n") << BothCatalogues << german << true
                              << true << true;
    QTest::newRow("no list") << QByteArray() << BothCatalogues << german << false << false << false;
    // "wyl_de_AT" is not there, so the translator falls back to "wyl_de".
    QTest::newRow("regional code")
        << QByteArray("Deutsch (Österreich) :: de_AT\n") << BothCatalogues
        << QStringList { QStringLiteral("-lang"), QStringLiteral("de_AT") } << true << true << true;
    // French comes from the system and is listed, so one attempt with "fr" is expected. The bundle
    // only has German files, and the texts stay English.
    QTest::newRow("system language") << QByteArray("Français :: fr\n") << BothCatalogues
                                     << QStringList {} << true << false << false;
}

void tst_I18NSupport::initInstalls()
{
    QFETCH(QByteArray, list);
    QFETCH(Catalogues, catalogues);
    QFETCH(QStringList, arguments);
    QFETCH(bool, installs);
    QFETCH(bool, libraryGerman);
    QFETCH(bool, qtGerman);

    Bundle bundle;
    QVERIFY(bundle.isValid());
    if (!list.isNull())
        QVERIFY(bundle.writeLanguageList(list));
    // Copied under the names that the program looks for in its language folder, before it starts,
    // since the catalogues are loaded at start-up.
    if (catalogues & QtCatalogue)
        QVERIFY(QFile::copy(m_qtCatalogue, bundle.languageFolder() + QStringLiteral("/qt_de.qm")));
    if (catalogues & FamilyCatalogue) {
        QVERIFY(QFile::copy(QStringLiteral(WYL_CATALOGUE_QM),
            bundle.languageFolder() + QStringLiteral("/wyl_de.qm")));
    }

    const QStringList library { m_libraryText.context, m_libraryText.source };
    const QStringList qt { QStringLiteral("QPlatformTheme"), QStringLiteral("Cancel") };
    // The probe translates the same two texts at several stages of its run, and each stage is a
    // list of two answers in this order. The three "install" codes are a language with files, one
    // without and an empty one.
    const QJsonObject report = bundle.run(arguments,
        { { QStringLiteral("translate"), pairs({ library, qt }) },
            { QStringLiteral("install"),
                QJsonArray { QStringLiteral("de"), QStringLiteral("xx"), QStringLiteral("") } } });
    const QStringList english { m_libraryText.source, QStringLiteral("Cancel") };
    // Nothing may be translated before the initialization. Otherwise German texts in the later
    // stages would prove nothing.
    QCOMPARE(strings(report.value(QStringLiteral("beforeInit"))), english);

    const QString language = report.value(QStringLiteral("language")).toString();
    // Exactly one call is expected, with the language as reported, so the same check serves "de",
    // "de_AT" and "fr". Rows without installation expect no call at all.
    QCOMPARE(strings(report.value(QStringLiteral("installCalls"))),
        installs ? QStringList { language } : QStringList {});

    // With both catalogues the library's wording wins over Qt's.
    const QString libraryText = libraryGerman ? m_libraryText.translation
        : qtGerman                            ? QStringLiteral("(from Qt's catalogue)")
                                              : m_libraryText.source;
    QCOMPARE(strings(report.value(QStringLiteral("afterInit"))),
        QStringList({ libraryText,
            qtGerman ? QStringLiteral("Abbrechen (Qt)") : QStringLiteral("Cancel") }));

    // Success means that a catalogue was installed.
    const QJsonObject installed = report.value(QStringLiteral("install")).toObject();
    // Depends on the files alone: in the "not listed" and "no list" rows a direct request for "de"
    // succeeds too. The language list is thus consulted at start-up, not by the installation
    // itself.
    QCOMPARE(installed.value(QStringLiteral("de")).toBool(), catalogues != NoCatalogue);
    QVERIFY(!installed.value(QStringLiteral("xx")).toBool(true));
    QVERIFY(!installed.value(QStringLiteral("")).toBool(true));
    // Switching to a language without catalogues leaves none of the previous one behind.
    QCOMPARE(strings(report.value(QStringLiteral("afterInstall"))), english);

    // Deleting the object takes its catalogues out of the application.
    QCOMPARE(strings(report.value(QStringLiteral("afterReplace"))), english);
}

// "library" names the expected source of the library's text: the installed package, the bundle, or
// no catalogue, which leaves it in English.
void tst_I18NSupport::installedCatalogue_data()
{
    QTest::addColumn<bool>("languageList");
    QTest::addColumn<QString>(
        "bundle"); // the bundle's "wyl_de.qm": "none", "library", "application"
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("library"); // whose German the library's text shows

    QTest::newRow("only the installed one") << true << "none" << true << "installed";
    // Both places translate the same text, and the wording of the bundle has to win.
    QTest::newRow("the bundle's wording first") << true << "library" << true << "bundle";
    // The bundle's file has the same name but lacks the library's text, so the lookup must go on
    // to the installed catalogue instead of stopping at the first file found.
    QTest::newRow("the bundle holds the application's texts")
        << true << "application" << true << "installed";
    // The installed catalogue is there, but a language that the application does not list must not
    // translate the library's texts either.
    QTest::newRow("language not listed") << false << "none" << true << "English";
    QTest::newRow("none installed") << true << "none" << false << "English";
}

// An application linking the installed library takes the library's catalogue from the
// installed package, beneath the one of its own language folder. The package is a prefix made
// here from the built library and catalogue, which the program loads through LD_LIBRARY_PATH.
void tst_I18NSupport::installedCatalogue()
{
    QFETCH(bool, languageList);
    QFETCH(QString, bundle);
    QFETCH(bool, installed);
    QFETCH(QString, library);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString libraryFolder = prefix.filePath(QStringLiteral("lib"));
    QVERIFY(QDir().mkpath(libraryFolder));
    // Copied under its soname, because this is the name by which the dynamic linker searches the
    // folders of LD_LIBRARY_PATH.
    QVERIFY(QFile::copy(QStringLiteral(WYL_LIBRARY_FILE),
        libraryFolder + QLatin1Char('/') + QStringLiteral(WYL_LIBRARY_SONAME)));
    if (installed) {
        // The catalogue goes beneath the same prefix as the "lib" folder, so the program meets the
        // layout of an installed package.
        const QString catalogues = prefix.filePath(QStringLiteral("share/wylutils/translations"));
        QVERIFY(QDir().mkpath(catalogues));
        QVERIFY(QFile::copy(
            QStringLiteral(WYL_CATALOGUE_QM), catalogues + QStringLiteral("/wyl_de.qm")));
    }

    Bundle application;
    QVERIFY(application.isValid());
    QVERIFY(
        application.writeLanguageList(languageList ? QByteArray("English :: en\nDeutsch :: de\n")
                                                   : QByteArray("English :: en\n")));
    // Same context and source as the library's text, but a wording found nowhere else, so the
    // report reveals which catalogue answered.
    catalogue::Message own = m_libraryText;
    own.translation = QStringLiteral("(from the bundle)");
    // A text of the application alone. It shows that the bundle's catalogue is in use even while
    // the installed one answers for the library.
    catalogue::Message applicationText;
    applicationText.context = QStringLiteral("MainWindow");
    applicationText.source = QStringLiteral("Photos");
    applicationText.translation = QStringLiteral("Fotos");
    if (bundle != QLatin1String("none")) {
        // The file holds a single text, either the library's or the application's. With "none" the
        // language folder gets no catalogue.
        QVERIFY(catalogue::compile(QStringLiteral(WYL_LRELEASE), QStringLiteral("de"),
            { bundle == QLatin1String("library") ? own : applicationText },
            application.languageFolder() + QStringLiteral("/own.ts"),
            application.languageFolder() + QStringLiteral("/wyl_de.qm")));
    }

    // Holds just this one variable. Bundle::run() merges it into the system environment, replacing
    // a value of the same name.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraryFolder);
    const QStringList libraryPair { m_libraryText.context, m_libraryText.source };
    const QStringList applicationPair { applicationText.context, applicationText.source };
    const QJsonObject report = application.run({ QStringLiteral("-lang"), QStringLiteral("de") },
        { { QStringLiteral("translate"), pairs({ libraryPair, applicationPair }) } }, environment);
    const QString libraryText = library == QLatin1String("installed") ? m_libraryText.translation
        : library == QLatin1String("bundle")                          ? own.translation
                                                                      : m_libraryText.source;
    // Only the bundle can translate this text, so it is expected in German in the "application"
    // row and in English in the others.
    const QString applicationTranslation = bundle == QLatin1String("application")
        ? applicationText.translation
        : applicationText.source;
    QCOMPARE(strings(report.value(QStringLiteral("afterInit"))),
        QStringList({ libraryText, applicationTranslation }));
    // The catalogues go with the object that installed them.
    QCOMPARE(strings(report.value(QStringLiteral("afterReplace"))),
        QStringList({ m_libraryText.source, applicationText.source }));
}

namespace {

// Makes the deletions done by registerInstance() visible. The counter lies outside the object,
// because it has to be read after the object is gone.
class CountedSupport : public I18NSupport
{
public:
    explicit CountedSupport(int* deletions)
        : m_deletions(deletions)
    {
    }
    ~CountedSupport() override { ++*m_deletions; }

private:
    int* m_deletions;
};

} // namespace

void tst_I18NSupport::registerInstance()
{
    int deletions = 0;
    // Allocated with new because registerInstance() takes over the object and later deletes it, so
    // this test must not do so as well.
    auto* first = new CountedSupport(&deletions);
    I18NSupport::registerInstance(first);
    QCOMPARE(I18NSupport::instance(), first);
    // Registering the current object again must not count as a replacement. Deleting the previous
    // one here would leave the same pointer registered after its deletion.
    I18NSupport::registerInstance(first);
    QCOMPARE(deletions, 0);

    auto* second = new CountedSupport(&deletions);
    // The replaced object is deleted at once, not at the end of the program, and the counter rises
    // to 1.
    I18NSupport::registerInstance(second);
    QCOMPARE(deletions, 1);
    QCOMPARE(I18NSupport::instance(), second);

    // Null deletes the current object and leaves none registered.
    I18NSupport::registerInstance(nullptr);
    QCOMPARE(deletions, 2);
    // With nothing registered, instance() makes an object on demand. The next call has to return
    // the same one, not a new one each time.
    I18NSupport* created = I18NSupport::instance();
    QVERIFY(created);
    QCOMPARE(I18NSupport::instance(), created);
    // The object made on demand is owned in the same way and is deleted here. It is no
    // CountedSupport, so the counter stays at 2.
    I18NSupport::registerInstance(nullptr);

    // Deleted by the application instead of replaced.
    auto* third = new CountedSupport(&deletions);
    I18NSupport::registerInstance(third);
    // The registration has to end with the object. Otherwise the next instance() would return a
    // dangling pointer, and the next registerInstance() would delete it a second time.
    delete third;
    QCOMPARE(deletions, 3);
    I18NSupport* rebuilt = I18NSupport::instance();
    QVERIFY(rebuilt);
    // Checks the type and not the address, since the new object may well be placed in the memory
    // that the deleted one has freed.
    QVERIFY(!dynamic_cast<CountedSupport*>(rebuilt));
    I18NSupport::registerInstance(nullptr);
    // Still 3: one deletion each for "first", "second" and "third", and none of them twice.
    QCOMPARE(deletions, 3);
}

WYL_TEST_MAIN(tst_I18NSupport)
#include "tst_i18nsupport.moc"
