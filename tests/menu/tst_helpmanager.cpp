// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>
#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/updateservice.h>

#include "urlcatcher.h"
#include "wyltest.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

using wyl::CommandStorage;
using wyl::HelpManager;

using Addresses = QMap<QString, QString>;

namespace {

// Takes the addresses that the help manager hands to the desktop.
// Runs the probe in a bundle whose resource folder holds @p distributorFile (none when null).
Addresses probe(const QByteArray* distributorFile, QString* errors = nullptr)
{
    // A separate process in a bundle of its own lets the manager find a distributor file where an
    // installed program has it. The directory and the copied program vanish when this function
    // returns. Any failure gives an empty map, which callers detect by expecting 13 entries.
    QTemporaryDir bundle;
    const QDir contents(bundle.path() + QStringLiteral("/PhotoTool/Contents"));
    contents.mkpath(QStringLiteral("MacOS"));
    contents.mkpath(QStringLiteral("Resources"));
    const QString program = contents.filePath(QStringLiteral("MacOS/distributorprobe"));
    if (!QFile::copy(QStringLiteral(WYL_DISTRIBUTOR_PROBE), program))
        return {};
    // Null and empty are different cases: null leaves the file out, an empty array writes a file
    // of zero bytes.
    if (distributorFile) {
        QFile file(contents.filePath(QStringLiteral("Resources/distributor.info")));
        // The file object closes at the end of the outer block, so the content is on disk before
        // the program starts. A write of zero bytes is not an error, hence the test for less than
        // zero.
        if (!file.open(QIODevice::WriteOnly) || file.write(*distributorFile) < 0)
            return {};
    }
    QProcess process;
    process.start(program, {});
    // A program that cannot start, takes longer than 30 seconds or ends with an error code counts
    // as a failure; "errors" then stays untouched.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    Addresses result;
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips the empty piece after the last newline, where the index is -1. A key with an empty
        // value is kept: in "TutorialsURL=" the index is 12 and the rest is an empty string.
        if (equals > 0)
            result.insert(line.left(equals), line.mid(equals + 1));
    }
    return result;
}

// Gives the raw action texts, with "&" marks included, and "-" for a separator, so that one list
// comparison checks both order and grouping.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Distributor files are tested through probe() in child processes, since they belong to a bundle;
// the remaining tests use managers in this process. Tests that open addresses read them from the
// catcher, so no browser or mail program has to be involved.
class tst_HelpManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void defaults();
    void feedbackSubject_data();
    void feedbackSubject();
    void distributorFile_data();
    void distributorFile();
    void openers_data();
    void openers();
    void settersLastUntilInit();
    void requests_data();
    void requests();
    void helpMenu_data();
    void helpMenu();
    void helpMenuIsBuiltOnce();
    void helpMenuRegistersWhatIsMissing();
    void updateAction();
    void registerInstance();

private:
    // Filled once by initTestCase() and the baseline for distributorFile(), which expects
    // unchanged keys to equal it.
    Addresses m_defaults;
    // Shared by the tests and not emptied between them, so a test clears its list just before the
    // action it wants to observe.
    wyl::test::UrlCatcher m_catcher;
};

void tst_HelpManager::initTestCase()
{
    // The same name that the probe sets for itself, otherwise the addresses made from the name
    // could not be compared with those of this process.
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    // In-process managers must see no distributor file beside the test program.
    QVERIFY(
        !QFileInfo::exists(wyl::FileUtils::resourceWithName(QStringLiteral("distributor.info"))));
    m_defaults = probe(nullptr);
    // The probe prints 13 lines. A smaller number also reveals that it could not be copied or run,
    // and a failure here makes Qt Test skip the test functions.
    QCOMPARE(m_defaults.size(), 13);
}

void tst_HelpManager::defaults()
{
    const HelpManager manager;
    // The page name comes from the application name in lower case with the space as an underscore:
    // "Photo Tool" gives "photo_tool".
    QVERIFY(manager.tarven_ProductURL().endsWith(QLatin1String("/en/software/photo_tool.html")));
    QVERIFY(
        manager.tarven_FAQsPageURL().endsWith(QLatin1String("/en/software/photo_toolFAQ.html")));
    QVERIFY(manager.tarven_StoreURL().endsWith(QLatin1String("/en/tarven/order.html")));
    QVERIFY(manager.tarven_TutorialsURL().endsWith(QLatin1String("/en/tarven/tutorials.html")));
    QVERIFY(manager.tarven_SupportURL().endsWith(QLatin1String("/en/tarven/support.html")));
    QVERIFY(manager.tarven_PADFileBaseURL().endsWith(QLatin1String("/files")));
    // The product pages share one host.
    QCOMPARE(QUrl(manager.tarven_SupportURL()).host(), QUrl(manager.tarven_StoreURL()).host());
    QCOMPARE(QUrl(manager.tarven_PADFileBaseURL()).host(), QUrl(manager.tarven_StoreURL()).host());
    QVERIFY(manager.tarven_ProductsFeedURL().endsWith(QLatin1String("/feed/products_mac.html")));
    // Here the capitals stay and just the space is replaced, unlike in the page names above.
    QCOMPARE(manager.tarven_PADFile(), QStringLiteral("Photo_Tool_pad.xml"));
    QVERIFY(manager.tarven_FeedbackMailURL().startsWith(QLatin1String("mailto:")));
    // The getter returns the address with plain spaces; feedbackSubject() checks what is really
    // handed to the desktop.
    QVERIFY(manager.tarven_FeedbackMailURL().endsWith(
        QLatin1String("?subject=Feedback about Photo Tool")));
    QVERIFY(!manager.tarven_WebSite().isEmpty());
    // One is the bare host for display, the other the full address to open, and by default they
    // must agree.
    QCOMPARE(manager.tarven_WebSite(), QUrl(manager.tarven_WebURL()).host());
    for (const QString& url : { manager.tarven_WebURL(), manager.tarven_SupportURL(),
             manager.tarven_PADFileBaseURL(), manager.tarven_FacebookURL(),
             manager.tarven_TwitterURL(), manager.tarven_ProductURL() }) {
        // A valid QUrl may still be relative and have no host, so isValid() alone would let a bare
        // word pass.
        QVERIFY2(QUrl(url).isValid() && !QUrl(url).host().isEmpty(), qPrintable(url));
    }
    QCOMPARE(manager.appName(), QStringLiteral("Photo Tool"));

    // The same values as a program in a bundle without a distributor file gets.
    QCOMPARE(m_defaults.value(QStringLiteral("ProductURL")), manager.tarven_ProductURL());
    QCOMPARE(m_defaults.value(QStringLiteral("PADFileOSX")), manager.tarven_PADFile());
    QCOMPARE(m_defaults.value(QStringLiteral("FeedbackMailURL")), manager.tarven_FeedbackMailURL());
    QCOMPARE(m_defaults.value(QStringLiteral("WebSite")), manager.tarven_WebSite());
}

// Apart from the plain one, these names hold characters that mean something in an address: "&"
// starts another query item, "#" starts the fragment and "%" starts an escape. Unescaped, they
// would cut or change the subject.
void tst_HelpManager::feedbackSubject_data()
{
    QTest::addColumn<QString>("application");
    QTest::newRow("plain") << "Photo Tool";
    QTest::newRow("ampersand") << "Tom & Jerry";
    QTest::newRow("number sign") << "C# Studio";
    QTest::newRow("percent") << "100% Pure";
    QTest::newRow("query characters") << "A+B=C?";
    QTest::newRow("non-ASCII") << QStringLiteral("\u00C4rger \u5199\u771F");
}

// The whole application name reaches the mail program's subject.
void tst_HelpManager::feedbackSubject()
{
    QFETCH(QString, application);
    // The manager takes the name when it is constructed, so the name is needed just for that line.
    // It is put back before the first check, because a failing check leaves the function at once
    // and later tests rely on "Photo Tool".
    QCoreApplication::setApplicationName(application);
    HelpManager manager;
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    m_catcher.urls.clear();
    manager.sendFeedback();
    QCOMPARE(m_catcher.urls.size(), 1);
    const QUrl url = m_catcher.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // Decoding gives back the characters of the name, so the comparison does not depend on which
    // of them were escaped.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Feedback about ") + application);
    // An unescaped "Tom & Jerry" would be read as two items, the subject ending at "Tom ".
    QCOMPARE(QUrlQuery(url).queryItems().size(), 1);
}

// "changed" lists just the keys that should differ from the defaults, and "warns" tells whether
// the probe should report a malformed file.
void tst_HelpManager::distributorFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Addresses>("changed");
    QTest::addColumn<bool>("warns");

    // The default product address is made from the application name, but "%1" in a distributor's
    // text is not a placeholder and stays as written. The key stands before any section, which
    // counts as the General section.
    QTest::newRow("product page with %1 kept")
        << QByteArray("ProductURL=https://shop.dist.example/%1/tool.html\n")
        << Addresses { { QStringLiteral("ProductURL"),
               QStringLiteral("https://shop.dist.example/%1/tool.html") } }
        << false;
    // The same keys under an explicit "[General]" header are read too. The quotes around the mail
    // address belong to the file format and are not part of the value.
    QTest::newRow("several keys, General section")
        << QByteArray("[General]\nWebSite=dist.example\nPADFileOSX=tool.xml\n"
                      "PADFileBaseURL=https://pad.dist.example/files\n"
                      "FeedbackMailURL=\"mailto:help@dist.example?subject=Hello, %1\"\n")
        << Addresses { { QStringLiteral("WebSite"), QStringLiteral("dist.example") },
               { QStringLiteral("PADFileOSX"), QStringLiteral("tool.xml") },
               { QStringLiteral("PADFileBaseURL"),
                   QStringLiteral("https://pad.dist.example/files") },
               { QStringLiteral("FeedbackMailURL"),
                   QStringLiteral("mailto:help@dist.example?subject=Hello, %1") } }
        << false;
    // The INI format reads these as lists; the text stays exactly as written.
    QTest::newRow("unquoted commas")
        << QByteArray("TwitterURL=https://dist.example/a,b\n"
                      "[General]\nStoreURL = https://dist.example/?ids=1,2,,3\n"
                      "WebSite=Dist, Inc.\n[Other]\nWebSite=elsewhere, not read\n")
        << Addresses { { QStringLiteral("TwitterURL"), QStringLiteral("https://dist.example/a,b") },
               { QStringLiteral("StoreURL"), QStringLiteral("https://dist.example/?ids=1,2,,3") },
               { QStringLiteral("WebSite"), QStringLiteral("Dist, Inc.") } }
        << false;
    // Commas or not, the reading follows one rule: the last line for a key counts, and an
    // unquoted ";" starts a comment.
    QTest::newRow("written twice, with commas")
        << QByteArray("StoreURL=https://a.dist.example/?ids=1,2\n"
                      "StoreURL=https://b.dist.example/?ids=3,4\n")
        << Addresses { { QStringLiteral("StoreURL"),
               QStringLiteral("https://b.dist.example/?ids=3,4") } }
        << false;
    // The earlier line must not win because of its comma, even if values with commas are read in a
    // different way.
    QTest::newRow("written twice, comma in the first only")
        << QByteArray("StoreURL=https://a.dist.example/?ids=1,2\n"
                      "StoreURL=https://b.dist.example/\n")
        << Addresses { { QStringLiteral("StoreURL"), QStringLiteral("https://b.dist.example/") } }
        << false;
    // One value has a comma and the other does not, and both must lose the comment together with
    // the space before it.
    QTest::newRow("comment after commas")
        << QByteArray("TwitterURL=https://dist.example/a,b ; old address\n"
                      "FacebookURL=https://dist.example/ab ; old address\n")
        << Addresses { { QStringLiteral("TwitterURL"), QStringLiteral("https://dist.example/a,b") },
               { QStringLiteral("FacebookURL"), QStringLiteral("https://dist.example/ab") } }
        << false;
    // After the C++ escapes the file holds "c\\d" with two backslashes, which the format reads as
    // one. The quotes protect the semicolon and then disappear, while the unquoted rest of the
    // line is joined on.
    QTest::newRow("quoted semicolon and escapes with commas")
        << QByteArray("TwitterURL=\"https://dist.example/?a=1;b=2\", c\\\\d\n")
        << Addresses { { QStringLiteral("TwitterURL"),
               QStringLiteral("https://dist.example/?a=1;b=2, c\\d") } }
        << false;
    QTest::newRow("keys in another section are not read")
        << QByteArray("[Links]\nWebURL=https://other.example/\n") << Addresses {} << false;
    // A key that is present but empty differs from a missing one: the distributor can switch an
    // address off this way.
    QTest::newRow("empty value replaces the default")
        << QByteArray("TutorialsURL=\n")
        << Addresses { { QStringLiteral("TutorialsURL"), QString() } } << false;
    // QSettings rejects the whole file, so every address keeps its default.
    QTest::newRow("malformed") << QByteArray("\x01\x02garbage without equals\n[unterminated\n=\n"
                                             "StoreURL=https://s.dist.example/\n")
                               << Addresses {} << true;
    // A file without content is not malformed, so there is no warning.
    QTest::newRow("empty file") << QByteArray() << Addresses {} << false;
}

void tst_HelpManager::distributorFile()
{
    QFETCH(QByteArray, file);
    QFETCH(Addresses, changed);
    QFETCH(bool, warns);
    QString errors;
    const Addresses values = probe(&file, &errors);
    // Compared in both directions, so a warning about a well-formed file fails as well.
    QCOMPARE(errors.contains(QLatin1String("malformed")), warns);
    QCOMPARE(values.size(), 13);
    // Walks through the defaults and not through the changes, so a file that alters a key it does
    // not mention is caught too.
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
        // Takes the changed value when the row has one and the default otherwise. An empty change
        // still counts, because value() falls back just for absent keys.
        const QString expected = changed.value(it.key(), it.value());
        QVERIFY2(values.value(it.key()) == expected,
            qPrintable(it.key() + QLatin1String(": ") + values.value(it.key())
                + QLatin1String(" != ") + expected));
    }
}

// The slots are given by bare name, without parentheses, as QMetaObject::invokeMethod() wants
// them.
void tst_HelpManager::openers_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("address");
    QTest::newRow("website") << QByteArray("openWebsite")
                             << QStringLiteral("https://a.example/web");
    QTest::newRow("store") << QByteArray("openStoreWebsite")
                           << QStringLiteral("https://a.example/store");
    QTest::newRow("product") << QByteArray("openProductWebsite")
                             << QStringLiteral("https://a.example/product");
    QTest::newRow("feed") << QByteArray("openAdditionalProductFeed")
                          << QStringLiteral("https://a.example/feed");
    QTest::newRow("support") << QByteArray("openSupportWebsite")
                             << QStringLiteral("https://a.example/support");
    QTest::newRow("tutorials") << QByteArray("openTutorialsWebsite")
                               << QStringLiteral("https://a.example/tut");
    QTest::newRow("faq") << QByteArray("openFAQWebsite") << QStringLiteral("https://a.example/faq");
    QTest::newRow("feedback") << QByteArray("sendFeedback")
                              << QStringLiteral("mailto:me@a.example?subject=Hi");
    QTest::newRow("facebook") << QByteArray("openFacebookWebsite")
                              << QStringLiteral("https://a.example/fb");
    QTest::newRow("twitter") << QByteArray("openTwitterWebsite")
                             << QStringLiteral("https://a.example/tw");
}

void tst_HelpManager::openers()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, address);
    // Each address gets a value of its own before the call, so a slot that opens a neighbour's
    // address cannot pass by chance.
    HelpManager manager;
    manager.setTarven_WebURL(QStringLiteral("https://a.example/web"));
    manager.setTarven_StoreURL(QStringLiteral("https://a.example/store"));
    manager.setTarven_ProductURL(QStringLiteral("https://a.example/product"));
    manager.setTarven_ProductsFeedURL(QStringLiteral("https://a.example/feed"));
    manager.setTarven_SupportURL(QStringLiteral("https://a.example/support"));
    manager.setTarven_TutorialsURL(QStringLiteral("https://a.example/tut"));
    manager.setTarven_FAQsPageURL(QStringLiteral("https://a.example/faq"));
    manager.setTarven_FeedbackMailURL(QStringLiteral("mailto:me@a.example?subject=Hi"));
    manager.setTarven_FacebookURL(QStringLiteral("https://a.example/fb"));
    manager.setTarven_TwitterURL(QStringLiteral("https://a.example/tw"));
    m_catcher.urls.clear();
    // Calling by name also proves that the method is known to the meta-object; the result is false
    // if it is not.
    QVERIFY(QMetaObject::invokeMethod(&manager, slot.constData()));
    // Comparing the full list also fails when an address is opened twice.
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(address) });
}

void tst_HelpManager::settersLastUntilInit()
{
    HelpManager manager;
    const QString twitter = manager.tarven_TwitterURL();
    const QString pad = manager.tarven_PADFile();
    manager.setTarven_TwitterURL(QStringLiteral("https://tw.example/us"));
    manager.setTarven_PADFile(QStringLiteral("other.xml"));
    QCOMPARE(manager.tarven_TwitterURL(), QStringLiteral("https://tw.example/us"));
    QCOMPARE(manager.tarven_PADFile(), QStringLiteral("other.xml"));
    m_catcher.urls.clear();
    // The opener has to use the value just set, not one remembered from construction.
    manager.openTwitterWebsite();
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(QStringLiteral("https://tw.example/us")) });

    // Loads the addresses anew and drops what the setters stored, so an application that calls
    // init() must apply its own values afterwards.
    manager.init();
    QCOMPARE(manager.tarven_TwitterURL(), twitter);
    QCOMPARE(manager.tarven_PADFile(), pad);
}

// Slots are bare names for invokeMethod(), while signals keep the SIGNAL() form, with its leading
// code and parentheses, that QSignalSpy expects.
void tst_HelpManager::requests_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("about") << QByteArray("showAbout") << QByteArray(SIGNAL(requestAboutDialog()));
    QTest::newRow("preferences") << QByteArray("showPreferences")
                                 << QByteArray(SIGNAL(requestPreferencesDialog()));
    QTest::newRow("help") << QByteArray("showHelp") << QByteArray(SIGNAL(requestHelpDialog()));
    QTest::newRow("updates") << QByteArray("checkForUpdates")
                             << QByteArray(SIGNAL(requestCheckForUpdates()));
    QTest::newRow("newsletter") << QByteArray("subscribeNesletter")
                                << QByteArray(SIGNAL(requestSubscribeNesletter()));
}

void tst_HelpManager::requests()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, signal);
    HelpManager manager;
    const QList<QByteArray> all = { SIGNAL(requestAboutDialog()),
        SIGNAL(requestPreferencesDialog()), SIGNAL(requestHelpDialog()),
        SIGNAL(requestCheckForUpdates()), SIGNAL(requestSubscribeNesletter()) };
    // A spy can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QByteArray& each : all)
        spies.push_back(std::make_unique<QSignalSpy>(&manager, each.constData()));
    m_catcher.urls.clear();
    QVERIFY(QMetaObject::invokeMethod(&manager, slot.constData()));
    // The requested signal must come once and the other four not at all, which catches a slot
    // wired to the wrong signal.
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(spies[i]->count(), all[i] == signal ? 1 : 0);
    // These requests are left to the application to answer; the manager must not open an address
    // on its own.
    QVERIFY(m_catcher.urls.isEmpty());
}

void tst_HelpManager::helpMenu_data()
{
    QTest::addColumn<bool>("withUpdateCheck");
    QTest::addColumn<QStringList>("entries");
    // The update entry is the one difference between the two menus. It stands between the
    // newsletter entry and the separator that starts the tail.
    const QStringList head = { QStringLiteral("Photo Tool &Help..."), QStringLiteral("-"),
        QStringLiteral("Subscribe to Free Newsletter...") };
    const QStringList tail = { QStringLiteral("-"), QStringLiteral("Product Website..."),
        QStringLiteral("Additional Products..."), QStringLiteral("Product FAQs..."),
        QStringLiteral("Services && Support..."), QStringLiteral("-"),
        QStringLiteral("Send Feedback..."), QStringLiteral("-"),
        QStringLiteral("About Photo Tool") };
    QTest::newRow("without updates") << false << head + tail;
    QTest::newRow("with updates") << true
                                  << head + QStringList { QStringLiteral("Check for Updates...") }
            + tail;
}

void tst_HelpManager::helpMenu()
{
    QFETCH(bool, withUpdateCheck);
    QFETCH(QStringList, entries);
    // A storage of its own keeps the shared instance out of the test, so what is registered here
    // comes from this manager.
    CommandStorage storage;
    HelpManager manager(&storage);
    QMenuBar bar;
    QMenu* menu = manager.helpMenu(&bar, withUpdateCheck);
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Help"));
    QVERIFY(bar.actions().contains(menu->menuAction()));
    QCOMPARE(menuTexts(menu), entries);
    // The storage hands out separators without a parent, so the menu has to adopt them or they
    // would outlive it.
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            QCOMPARE(action->parent(), menu);
    }

    // Every entry is the storage's action of its id and reaches the manager.
    QCOMPARE(bool(storage.action(CommandStorage::CheckForUpdates)), withUpdateCheck);
    QAction* about = storage.action(CommandStorage::AboutApplication);
    QVERIFY(menu->actions().contains(about));
    // On macOS this role moves the entry into the application menu. It is set explicitly and does
    // not depend on the wording of the text.
    QCOMPARE(about->menuRole(), QAction::AboutRole);
    QSignalSpy aboutSpy(&manager, &HelpManager::requestAboutDialog);
    about->trigger();
    QCOMPARE(aboutSpy.count(), 1);
    QSignalSpy helpSpy(&manager, &HelpManager::requestHelpDialog);
    storage.action(CommandStorage::ApplicationHelp)->trigger();
    QCOMPARE(helpSpy.count(), 1);
    if (withUpdateCheck) {
        QAction* update = storage.action(CommandStorage::CheckForUpdates);
        // The update action carries its command id as data, like the actions that
        // registerCommand() makes.
        QCOMPARE(update->data().toInt(), int(CommandStorage::CheckForUpdates));
        QCOMPARE(update->toolTip(), QStringLiteral("Check for software updates."));
        QSignalSpy updateSpy(&manager, &HelpManager::requestCheckForUpdates);
        update->trigger();
        QCOMPARE(updateSpy.count(), 1);
    }
    m_catcher.urls.clear();
    // A command that opens an address instead of emitting a request, so both kinds are followed
    // from the menu entry to their effect.
    storage.action(CommandStorage::ProductFAQs)->trigger();
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(manager.tarven_FAQsPageURL()) });
}

void tst_HelpManager::helpMenuIsBuiltOnce()
{
    CommandStorage storage;
    HelpManager manager(&storage);
    // Without a menu bar the menu has no parent and the caller must delete it, hence the smart
    // pointer.
    std::unique_ptr<QMenu> menu(manager.helpMenu(nullptr, false));
    QVERIFY(menu);
    QVERIFY(!menu->parent());
    const QStringList entries = menuTexts(menu.get());
    QPointer<QAction> help = storage.action(CommandStorage::ApplicationHelp);
    // The menu that exists is returned as it is. The update flag counts when a menu is built and
    // is ignored afterwards, so the update command is not registered either.
    QCOMPARE(manager.helpMenu(nullptr, true), menu.get());
    QVERIFY(!storage.action(CommandStorage::CheckForUpdates));

    // A menu bar gets a menu of its own, with the same actions: nothing is registered again.
    QMenuBar bar;
    QMenu* inBar = manager.helpMenu(&bar, true);
    QVERIFY(inBar);
    QVERIFY(inBar != menu.get());
    QCOMPARE(inBar->parent(), &bar);
    QCOMPARE(bar.actions(), QList<QAction*> { inBar->menuAction() });
    QVERIFY(help);
    // Registering again would have deleted the action and with it the entry in the first menu.
    QCOMPARE(storage.action(CommandStorage::ApplicationHelp), help.data());
    QVERIFY(inBar->actions().contains(help));
    QVERIFY(menuTexts(inBar).contains(QStringLiteral("Check for Updates...")));
    // The update command now exists in the storage, but a menu that was built without it does not
    // gain it.
    QCOMPARE(menuTexts(menu.get()), entries);
    QCOMPARE(manager.helpMenu(&bar, false), inBar);
    QCOMPARE(bar.actions().size(), 1);

    // Once its owner has deleted it, the next call builds a new one; the other menu keeps its
    // entries.
    const QStringList barEntries = menuTexts(inBar);
    // Deleting a menu must not delete the commands, because the storage and the other menu still
    // use them.
    menu.reset();
    QCOMPARE(menuTexts(inBar), barEntries);
    std::unique_ptr<QMenu> second(manager.helpMenu(nullptr, false));
    QVERIFY(second);
    QVERIFY(!second->parent());
    // The flag decides again for the new menu: it has no update entry although the storage holds
    // that command by now.
    QCOMPARE(menuTexts(second.get()), entries);
    QCOMPARE(manager.helpMenu(nullptr, true), second.get());
}

// A storage that lost the help commands (a new one, or the actions deleted by their users)
// gets them again with the next menu; those it still holds stay.
void tst_HelpManager::helpMenuRegistersWhatIsMissing()
{
    CommandStorage storage;
    HelpManager manager(&storage);
    QMenuBar first;
    manager.helpMenu(&first, true);
    QPointer<QAction> about = storage.action(CommandStorage::AboutApplication);
    QPointer<QAction> update = storage.action(CommandStorage::CheckForUpdates);
    // Stands for a user of the action deleting it. The storage then reports the command as absent,
    // and that is what the next helpMenu() call acts on.
    delete storage.action(CommandStorage::ProductFAQs);
    QVERIFY(!storage.action(CommandStorage::ProductFAQs));

    QMenuBar second;
    QMenu* menu = manager.helpMenu(&second, true);
    // The guarded pointers show that the commands still present were kept and not replaced by
    // equal ones.
    QVERIFY(about);
    QVERIFY(update);
    QCOMPARE(storage.action(CommandStorage::AboutApplication), about.data());
    QCOMPARE(storage.action(CommandStorage::CheckForUpdates), update.data());
    QAction* faqs = storage.action(CommandStorage::ProductFAQs);
    QVERIFY(faqs);
    QVERIFY(menu->actions().contains(faqs));
    m_catcher.urls.clear();
    // The new action must be connected as well, not just listed in the menu.
    faqs->trigger();
    QCOMPARE(m_catcher.urls, QList<QUrl> { QUrl(manager.tarven_FAQsPageURL()) });

    // Another manager connects the commands to itself, since the first may go away.
    HelpManager other(&storage);
    QMenuBar third;
    // The storage already holds these commands, but they are connected to the first manager. They
    // are therefore replaced, which also takes the old About action out of the earlier menus.
    other.helpMenu(&third, false);
    QVERIFY(about.isNull());
    QSignalSpy spy(&other, &HelpManager::requestAboutDialog);
    storage.action(CommandStorage::AboutApplication)->trigger();
    QCOMPARE(spy.count(), 1);
}

void tst_HelpManager::updateAction()
{
    // On the heap, because its deletion at the end is part of the test.
    auto* receiver = new HelpManager;
    QSignalSpy spy(receiver, &HelpManager::requestCheckForUpdates);
    wyl::UpdateService* service = wyl::UpdateService::instance();
    QPointer<QAction> connected
        = service->checkForUpdateAction(77, receiver, SLOT(checkForUpdates()));
    // An empty slot name means that no connection is made; the caller can connect the action
    // later.
    QPointer<QAction> unconnected = service->checkForUpdateAction(78, receiver, QString());
    QCOMPARE(connected->text(), QStringLiteral("Check for Updates..."));
    QCOMPARE(connected->toolTip(), QStringLiteral("Check for software updates."));
    QVERIFY(connected->isEnabled());
    // The id is stored as passed in and need not be one of the library's command ids.
    QCOMPARE(connected->data(), QVariant(77));
    QCOMPARE(connected->parent(), receiver);
    connected->trigger();
    unconnected->trigger();
    // Two actions were triggered and one signal came, so the action without a slot really has no
    // connection.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(unconnected->data(), QVariant(78));

    // The receiver owns both actions.
    delete receiver;
    QVERIFY(connected.isNull());
    QVERIFY(unconnected.isNull());
}

// The registry owns the registered manager. Registering the same object again must not delete it,
// another object replaces and deletes it, and after null the next instance() call makes a new one.
void tst_HelpManager::registerInstance()
{
    HelpManager* first = HelpManager::instance();
    QCOMPARE(HelpManager::instance(), first);
    QPointer<HelpManager> watched = first;
    HelpManager::registerInstance(first);
    QVERIFY(watched);
    // Must come from the heap, since the registry deletes it when null is registered below.
    auto* second = new HelpManager;
    HelpManager::registerInstance(second);
    QVERIFY(watched.isNull());
    QCOMPARE(HelpManager::instance(), second);
    HelpManager::registerInstance(nullptr);
    QVERIFY(HelpManager::instance());
}

WYL_TEST_MAIN(tst_HelpManager)
#include "tst_helpmanager.moc"
