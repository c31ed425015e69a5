// SPDX-License-Identifier: LGPL-2.1-or-later
#include "catalogue.h"
#include "wyltest.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Names a message in failure lists by context and source, such as MainWindow: "Photos", because
// the same source text can occur in several contexts.
QString describe(const catalogue::Message& message)
{
    return message.context + QStringLiteral(": \"") + message.source + QLatin1Char('"');
}

// The place markers (%1, %2, ...; %n of plural texts) that a text holds.
QSet<QString> markers(const QString& text)
{
    // Takes at most two digits, so "%12" is one marker. The set drops order and repetition: "%2 of
    // %1, %1" yields the same markers as "%1 of %2".
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QSet<QString> result;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        result.insert(it.next().captured(0));
    return result;
}

} // namespace

class tst_Catalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextTranslated();
    void markersKept();
    void compiledCatalogue();

private:
    // Filled once by initTestCase() and only read afterwards. everyTextTranslated() reads a fresh
    // copy of its own instead.
    catalogue::Catalogue m_german;
};

void tst_Catalogue::initTestCase()
{
    // Qt Test runs this before the other slots and skips them all if it fails, so they can rely on
    // a readable, non-empty German catalogue.
    m_german = catalogue::read(QStringLiteral(WYL_CATALOGUE_TS));
    QVERIFY2(m_german.error.isEmpty(), qPrintable(m_german.error));
    QVERIFY(m_german.language.startsWith(QLatin1String("de")));
    QVERIFY(!m_german.messages.isEmpty());
}

// Extracts the texts of the sources as they are now into a copy of the catalogue, so that a
// text added without a translation shows up as unfinished.
void tst_Catalogue::everyTextTranslated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // lupdate rewrites the file it is given, so it works on a copy and the catalogue of the source
    // tree stays as it is.
    const QString copy = folder.filePath(QStringLiteral("wyl_de.ts"));
    QVERIFY(QFile::copy(QStringLiteral(WYL_CATALOGUE_TS), copy));
    // QFile::copy() takes over the permissions, and a read-only source tree would give a copy that
    // lupdate cannot write.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The options arrive in one string joined by '|', so "-a|-b" becomes two arguments.
    QStringList arguments = QStringLiteral(WYL_LUPDATE_OPTIONS).split(QLatin1Char('|'));
    arguments << QStringLiteral(WYL_SOURCE_DIR) << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lupdate.start(QStringLiteral(WYL_LUPDATE), arguments);
    // Also false when the program could not be started, not only after the two minutes.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const catalogue::Catalogue current = catalogue::read(copy);
    QVERIFY2(current.error.isEmpty(), qPrintable(current.error));
    QVERIFY(!current.messages.isEmpty());
    QStringList untranslated;
    for (const catalogue::Message& message : current.messages) {
        if (!catalogue::isFinished(message))
            untranslated.append(describe(message));
    }
    // The list is inserted last because a later arg() would replace the "%1" of a listed text.
    QVERIFY2(untranslated.isEmpty(),
        qPrintable(QStringLiteral("%1 text(s) without a German translation (run the target "
                                  "wyl_update_translations, then translate):\n  %2")
                       .arg(untranslated.size())
                       .arg(untranslated.join(QStringLiteral("\n  ")))));
}

void tst_Catalogue::markersKept()
{
    QStringList broken;
    for (const catalogue::Message& message : std::as_const(m_german.messages)) {
        if (!catalogue::isFinished(message))
            continue;
        const QSet<QString> expected = markers(message.source);
        // A plural text is checked form by form, so a singular form that drops "%n" is reported
        // even if the plural form keeps it.
        const QStringList translations
            = message.numerus ? message.numerusForms : QStringList { message.translation };
        for (const QString& translation : translations) {
            if (markers(translation) != expected)
                broken.append(
                    describe(message) + QStringLiteral(" -> \"") + translation + QLatin1Char('"'));
        }
    }
    QVERIFY2(broken.isEmpty(),
        qPrintable(QStringLiteral("translations that lose or add place markers:\n  ")
            + broken.join(QStringLiteral("\n  "))));
}

// The catalogue that the build installs answers with the translations of the sources.
void tst_Catalogue::compiledCatalogue()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
    QCOMPARE(translator.language().left(2), QStringLiteral("de"));
    QStringList wrong;
    for (const catalogue::Message& message : std::as_const(m_german.messages)) {
        // Plural texts are left out because translate() is called here without a number to choose
        // the form by.
        if (!catalogue::isFinished(message) || message.numerus)
            continue;
        // The temporary UTF-8 arrays live until the end of this full expression, which covers the
        // call. A text without a comment is looked up with a null disambiguation.
        const QString answer = translator.translate(message.context.toUtf8().constData(),
            message.source.toUtf8().constData(),
            message.comment.isEmpty() ? nullptr : message.comment.toUtf8().constData());
        // A text missing from the compiled file gives an empty answer, so it is listed like an
        // outdated one.
        if (answer != message.translation)
            wrong.append(describe(message) + QStringLiteral(" -> \"") + answer + QLatin1Char('"'));
    }
    QVERIFY2(wrong.isEmpty(),
        qPrintable(QStringLiteral("the compiled catalogue is out of date:\n  ")
            + wrong.join(QStringLiteral("\n  "))));
}

WYL_TEST_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
