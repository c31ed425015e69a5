// SPDX-License-Identifier: LGPL-2.1-or-later
// The licence agreement at first start: asked once per version, remembered across runs.
//
// Run as "tst_eulafirststart --probe SETTINGS.ini VERSION" it is the next start of an
// application: it asks for the licence of VERSION with the settings in SETTINGS.ini, rejects
// the dialog if it comes, and prints "stored=...", "shown=0|1" and "result=0|1".
#include "fulldisk.h"
#include "wyltest.h"

#include <wyl/euladialog.h>
#include <wyl/settings.h>

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>

using wyl::EulaDialog;
using wyl::Settings;

namespace {

// Answers each modal dialog once as it comes up, in turn; a dialog beyond the answers is
// rejected. Records the class of every dialog seen and the text of every message box.
class ModalAnswers : public QObject
{
public:
    // The question for the licence blocks its caller in an event loop of the dialog, so a test
    // can't press anything after the call. This timer keeps running in that loop and looks every
    // 10 ms; the object must therefore exist before the dialog is asked for.
    explicit ModalAnswers(QList<std::function<void(QDialog*)>> answers = {})
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(10);
    }

    // Class names in the order the dialogs came up; the size tells whether the question was asked
    // at all.
    QStringList seen;
    QStringList messages;

private:
    void look()
    {
        // Null while no modal window is up, or when the modal window isn't a QDialog; that tick
        // then does nothing.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog can stay active for several ticks. Comparing with m_last keeps it from being
        // counted twice and from using up the answer meant for the next one.
        if (!dialog || !dialog->isVisible() || dialog == m_last)
            return;
        m_last = dialog;
        // The name comes from the meta object of the real class, with its namespace, so the tests
        // compare with "wyl::EulaDialog" and not with "QDialog".
        seen << QString::fromLatin1(dialog->metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            messages << box->text();
        // Without this a dialog nobody expected would wait for a user and hang the run. It has
        // already been added to seen, so the test can still notice it.
        if (m_answers.isEmpty())
            dialog->reject();
        else
            m_answers.takeFirst()(dialog);
    }

    QList<std::function<void(QDialog*)>> m_answers;
    // A QPointer turns null when the dialog is destroyed, so a later dialog created at the same
    // address isn't mistaken for the one already answered.
    QPointer<QDialog> m_last;
    QTimer m_timer;
};

// Builds an answer that presses the child button with this object name; the name "close" stands
// for closing the window instead. The name is captured by value because the answer runs long after
// this call has returned.
std::function<void(QDialog*)> click(const QString& button)
{
    return [button](QDialog* dialog) {
        if (button == QLatin1String("close")) {
            dialog->close();
            return;
        }
        auto* push = dialog->findChild<QPushButton*>(button);
        // A button that isn't found ends the dialog as rejected, so the test fails on its
        // comparisons instead of blocking.
        if (!push) {
            qWarning("no button %s", qPrintable(button));
            dialog->reject();
            return;
        }
        push->click();
    };
}

// Answer for a message box with an Ok button. If another kind of dialog comes in its place it is
// rejected, and the recorded class names show the difference.
std::function<void(QDialog*)> acknowledge()
{
    return [](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->button(QMessageBox::Ok)->click();
        else
            dialog->reject();
    };
}

// Reads the file itself, past anything QSettings holds in memory. A file that can't be opened
// gives an empty array, the same as an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fill(EulaDialog* dialog)
{
    dialog->setLicenseText(QStringLiteral("English"), QStringLiteral("<p>The licence.</p>"));
}

// The next start of an application, in a process of its own.
class ProbeApplication : public wyl::Application
{
public:
    // The base class keeps argc by reference, so the caller's variable has to outlive the
    // application; in probe() it is the function's own parameter.
    ProbeApplication(int& argc, char** argv, const QString& file)
        : wyl::Application(argc, argv)
        , m_settings(file, QSettings::IniFormat)
    {
        setApplicationVersion(QStringLiteral("1.0.0"));
    }
    // The member stays owned by the application; the pointer is good for as long as the
    // application lives.
    QSettings* applicationSettings() override { return &m_settings; }

private:
    QSettings m_settings;
};

// Returns 2 on a wrong number of arguments and 0 otherwise, whatever the licence question gave.
// The outcome is in the printed lines, which nextStart() compares.
int probe(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    ProbeApplication app(argc, argv, QFile::decodeName(argv[2]));
    const QString version = QString::fromUtf8(argv[3]);
    // Read before the question is asked, so it shows what the earlier start left behind and not
    // what this one does.
    const QString stored = Settings::instance()->acceptedLicenseVersion();
    ModalAnswers answers;
    EulaDialog dialog;
    fill(&dialog);
    const bool result = EulaDialog::acceptAtFirstStart(&dialog, version);
    // Each line ends with a newline, so splitting the output there gives three lines and an empty
    // fourth part. The temporary stream writes out its buffer when it is destroyed at the end of
    // this statement.
    QTextStream(stdout) << "stored=" << stored << '\n'
                        << "shown=" << answers.seen.size() << '\n'
                        << "result=" << result << '\n';
    return 0;
}

} // namespace

class tst_EulaFirstStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstStart_data();
    void firstStart();
    void withoutDialog();
    void withoutVersion();
    void nextStart_data();
    void nextStart();
    void agreementNotSaved();

private:
    // One store serves all tests in this process, which is why init() has to empty it.
    QSettings* store() const { return wyl::test::TestApplication::testSettings(); }
};

// Qt Test runs this before each test function and again before each data row, so no row sees the
// version stored by the one before.
void tst_EulaFirstStart::init()
{
    Settings::registerInstance(nullptr);
    store()->clear();
    // withoutVersion() empties the application version; setting it here restores it for whatever
    // runs next.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
}

// "stored" is the version agreed to before the start and "version" the argument of the call. Where
// "version" is left empty, the application's 1.0.0 is what gets stored.
void tst_EulaFirstStart::firstStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("storedAfter");
    const QString none;
    const QString agree = QStringLiteral("m_AcceptBtn");
    const QString disagree = QStringLiteral("m_DisagreeBtn");
    QTest::newRow("first start, Agree") << none << none << agree << true << true << "1.0.0";
    QTest::newRow("first start, Disagree") << none << none << disagree << true << false << none;
    QTest::newRow("first start, window closed") << none << none << "close" << true << false << none;
    QTest::newRow("agreed before") << "1.0.0" << none << none << false << true << "1.0.0";
    QTest::newRow("older version agreed, Agree")
        << "0.9" << none << agree << true << true << "1.0.0";
    QTest::newRow("older version agreed, Disagree")
        << "0.9" << none << disagree << true << false << "0.9";
    // Versions are compared for equality, not for order: 1.1 is stored, 1.0.0 runs, so the
    // question comes again and Agree replaces 1.1 with 1.0.0.
    QTest::newRow("newer version agreed") << "1.1" << none << agree << true << true << "1.0.0";
    // A licence version of the application's own choosing, apart from its version.
    const QString licence = QStringLiteral("2");
    // The stored 1.0.0 equals the application's version, yet the dialog comes, because the licence
    // version passed in is 2.
    QTest::newRow("licence version of its own, Agree")
        << "1.0.0" << licence << agree << true << true << licence;
    QTest::newRow("licence version of its own agreed before")
        << licence << licence << none << false << true << licence;
}

// The dialog comes when the version's licence was not agreed to; Agree stores the version on
// the disk, Disagree and closing store nothing.
void tst_EulaFirstStart::firstStart()
{
    QFETCH(QString, stored);
    QFETCH(QString, version);
    QFETCH(QString, answer);
    QFETCH(bool, shown);
    QFETCH(bool, result);
    QFETCH(QString, storedAfter);
    // Skipped for an empty value, so that a first start finds no entry rather than an empty one.
    if (!stored.isEmpty())
        Settings::instance()->setAcceptedLicenseVersion(stored);
    // Brings the file up to date first; otherwise the bytes taken as "before" could lack the
    // stored version.
    store()->sync();
    QCOMPARE(store()->status(), QSettings::NoError);
    const QByteArray before = contentOf(store()->fileName());

    ModalAnswers answers({ click(answer) });
    EulaDialog dialog;
    fill(&dialog);
    QCOMPARE(EulaDialog::acceptAtFirstStart(&dialog, version), result);
    QCOMPARE(
        answers.seen, shown ? QStringList { QStringLiteral("wyl::EulaDialog") } : QStringList {});
    QCOMPARE(Settings::instance()->acceptedLicenseVersion(), storedAfter);
    // The test doesn't sync after the question, so the entry can be in the file only if the call
    // itself had it written.
    if (storedAfter != stored) {
        // On the disk already, not only in memory.
        QVERIFY(contentOf(store()->fileName())
                    .contains("AcceptedLicenseVersion=" + storedAfter.toUtf8()));
    } else {
        QCOMPARE(contentOf(store()->fileName()), before);
    }
}

void tst_EulaFirstStart::withoutDialog()
{
    // Has to be announced before the call. Qt Test also fails the test if the warning doesn't
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no dialog to show")));
    QVERIFY(!EulaDialog::acceptAtFirstStart(nullptr));
    QCOMPARE(Settings::instance()->acceptedLicenseVersion(), QString());
    // Once agreed to, no dialog is needed.
    Settings::instance()->setAcceptedLicenseVersion(QStringLiteral("1.0.0"));
    QVERIFY(EulaDialog::acceptAtFirstStart(nullptr));
}

// Without any version there is nothing to remember the agreement by: it is asked each time.
void tst_EulaFirstStart::withoutVersion()
{
    QCoreApplication::setApplicationVersion(QString());
    // The second round would show no dialog if the first had stored anything.
    for (int start = 0; start < 2; ++start) {
        ModalAnswers answers({ click(QStringLiteral("m_AcceptBtn")) });
        EulaDialog dialog;
        fill(&dialog);
        // Covers a single message, so it is repeated in each round.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no version")));
        QVERIFY(EulaDialog::acceptAtFirstStart(&dialog));
        QCOMPARE(answers.seen, QStringList { QStringLiteral("wyl::EulaDialog") });
        QCOMPARE(Settings::instance()->acceptedLicenseVersion(), QString());
    }
}

void tst_EulaFirstStart::nextStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("report");
    QTest::newRow("Agree") << "m_AcceptBtn"
                           << QStringList { QStringLiteral("stored=1.0.0"),
                                  QStringLiteral("shown=0"), QStringLiteral("result=1"),
                                  QStringLiteral("") };
    QTest::newRow("Disagree") << "m_DisagreeBtn"
                              << QStringList { QStringLiteral("stored="), QStringLiteral("shown=1"),
                                     QStringLiteral("result=0"), QStringLiteral("") };
}

// What one start agreed to, the next start finds and does not ask again; after Disagree it
// asks.
void tst_EulaFirstStart::nextStart()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, report);
    QTemporaryDir dir(wyl::test::homePath() + QStringLiteral("/nextXXXXXX"));
    const QString file = dir.filePath(QStringLiteral("app.ini"));
    {
        // This block is the first start. At its end the guard unregisters the instance while
        // "settings" still exists, since locals are destroyed in reverse order, and the destructor
        // of "settings" writes what is pending before the next process reads the file.
        QSettings settings(file, QSettings::IniFormat);
        Settings::registerInstance(new Settings(&settings));
        const auto unregister = qScopeGuard([] { Settings::registerInstance(nullptr); });
        ModalAnswers answers({ click(answer) });
        EulaDialog dialog;
        fill(&dialog);
        EulaDialog::acceptAtFirstStart(&dialog);
        QCOMPARE(answers.seen.size(), 1);
    }
    // Starts this same executable; main() sees --probe and runs probe() instead of the tests.
    QProcess next;
    next.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--probe"), file, QStringLiteral("1.0.0") });
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()).split(QLatin1Char('\n')), report);
}

// On a full disk the agreement counts for this start, the user hears that it was not saved,
// and the settings file keeps what it held.
void tst_EulaFirstStart::agreementNotSaved()
{
    wyl::test::FullDisk disk(wyl::test::homePath() + QStringLiteral("/euladisk"));
    if (!disk.isMounted())
        WYL_SERVICE_MISSING(
            qPrintable(QStringLiteral("no small file system to fill: ") + disk.errorString()));
    const QString file = disk.folder() + QStringLiteral("/app.ini");
    QSettings settings(file, QSettings::IniFormat);
    Settings::registerInstance(new Settings(&settings));
    const auto unregister = qScopeGuard([] { Settings::registerInstance(nullptr); });
    // Gives the file some content while there is still room, so that the final comparison could
    // reveal a truncated file.
    Settings::instance()->setLanguage(QStringLiteral("de"));
    QVERIFY(Settings::instance()->sync());
    const QByteArray before = contentOf(file);
    QVERIFY(disk.fill());

    // The order matters: the first answer goes to the licence dialog, the second to the message
    // box about the failed save.
    ModalAnswers answers({ click(QStringLiteral("m_AcceptBtn")), acknowledge() });
    EulaDialog dialog;
    fill(&dialog);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No space left")));
    QVERIFY(EulaDialog::acceptAtFirstStart(&dialog));
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    QCOMPARE(answers.seen,
        (QStringList { QStringLiteral("wyl::EulaDialog"), QStringLiteral("QMessageBox") }));
    QCOMPARE(answers.messages,
        QStringList { QStringLiteral("Your agreement to the licence could not be saved.") });
    QCOMPARE(contentOf(file), before);
}

int main(int argc, char** argv)
{
    // Decided before any test set-up, so the probe works on the settings file it was given and not
    // in an isolated home.
    if (argc > 1 && qstrcmp(argv[1], "--probe") == 0)
        return probe(argc, argv);
    wyl::test::IsolatedHome home;
    wyl::test::TestApplication app(argc, argv);
    int status = 0;
    {
        tst_EulaFirstStart testObject;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&testObject, argc, argv);
    }
    // Called after the inner block, so the test object and what it held are gone by then.
    return wyl::test::checkNoTestPasswordOnDisk(status);
}

#include "tst_eulafirststart.moc"
