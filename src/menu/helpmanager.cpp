// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/commandstorage.h>
#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace wyl {

namespace {

HelpManager* s_managerInstance = nullptr;

// Joins a build-option base address and a path with exactly one "/".
QString onHost(const char* base, const char* path)
{
    QString address = QString::fromUtf8(base);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QLatin1String(path);
}

} // namespace

class WYL_NO_EXPORT HelpManager::Private
{
public:
    explicit Private(CommandStorage* commands)
        : storage(commands)
    {
    }

    void setDefaults();
    void readDistributorFile(const QString& path);
    void registerCommands(HelpManager* q, CommandStorage* target, bool withUpdateCheck);
    QMenu* menuOf(const QMenuBar* menuBar);

    struct BarMenu
    {
        QPointer<QMenuBar> bar;
        QPointer<QMenu> menu;
    };
    // Guarded: the menu bar that holds a menu deletes it with itself, and the caller deletes the
    // menu without a bar.
    QPointer<QMenu> looseMenu;
    QList<BarMenu> barMenus;
    CommandStorage* storage;
    // The storage the help commands were last registered with; compared, never followed.
    const CommandStorage* registeredWith = nullptr;

    QString webSite;
    QString webURL;
    QString storeURL;
    QString supportURL;
    QString tutorialsURL;
    QString productsFeedURL;
    QString productURL;
    QString faqsPageURL;
    QString feedbackMailURL;
    QString padFileBaseURL;
    QString padFile;
    QString facebookURL;
    QString twitterURL;
};

void HelpManager::Private::setDefaults()
{
    const QString application = QCoreApplication::applicationName();
    // Web page names use a lower-case product name without spaces, the PAD file keeps the case.
    const QString product = application.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));

    webURL = QString::fromUtf8(WYL_DEFAULT_WEB_URL);
    webSite = QUrl(webURL).host();
    storeURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/en/tarven/order.html");
    supportURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/en/tarven/support.html");
    tutorialsURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/en/tarven/tutorials.html");
    productsFeedURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/feed/products_mac.html");
    productURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/en/software/%1.html").arg(product);
    faqsPageURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/en/software/%1FAQ.html").arg(product);
    // Percent-encoded, so that a "&" or "#" in the name does not end the subject. Blanks stay
    // readable; QUrl encodes them when the address is opened.
    const QString subject = QLatin1String("Feedback about ") + application;
    feedbackMailURL = QStringLiteral("mailto:%1?subject=%2")
                          .arg(QString::fromUtf8(WYL_DEFAULT_FEEDBACK_MAIL),
                              QString::fromLatin1(QUrl::toPercentEncoding(subject, " ")));
    padFileBaseURL = onHost(WYL_DEFAULT_PRODUCT_PAGES_URL, "/files");
    padFile = QString(application).replace(QLatin1Char(' '), QLatin1Char('_'))
        + QLatin1String("_pad.xml");
    facebookURL = QString::fromUtf8(WYL_DEFAULT_FACEBOOK_URL);
    twitterURL = QString::fromUtf8(WYL_DEFAULT_TWITTER_URL);
}

// The value of a top-level @p key (outside any section or in [General]) as the INI reader
// reads it, except that commas do not split it: the last line for the key counts, double quotes
// are dropped, an unquoted ";" starts a comment and backslash escapes are resolved. Null when
// no such line is found.
static QString rawTopLevelValue(const QByteArray& content, const QString& key)
{
    bool topLevel = true;
    QString written;
    bool found = false;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            topLevel = line.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (topLevel && equals > 0 && line.left(equals).trimmed() == key) {
            written = line.mid(equals + 1);
            found = true;
        }
    }
    if (!found)
        return QString();

    static const char escapes[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },
        { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' },
        { '\\', '\\' } };
    QString value(QLatin1String(""));
    bool quoted = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else if (c == QLatin1Char('\\')) {
            // An escape the reader does not know is dropped with its backslash, as it does.
            if (++i == written.size())
                break;
            for (const auto& escape : escapes) {
                if (written.at(i) == QLatin1Char(escape[0])) {
                    value += QLatin1Char(escape[1]);
                    break;
                }
            }
        } else {
            value += c;
        }
    }
    return value.trimmed();
}

void HelpManager::Private::readDistributorFile(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        qWarning("wyl::HelpManager: %s is malformed; addresses it does not set keep their defaults",
            qPrintable(QDir::toNativeSeparators(path)));

    QByteArray content;
    const auto read = [&file, &path, &content](const char* key, QString& member) {
        const QVariant value = file.value(QLatin1String(key));
        if (!value.isValid())
            return;
        if (value.typeId() != QMetaType::QStringList) {
            member = value.toString();
            return;
        }
        // The INI format splits an unquoted value at its commas and drops the blanks around
        // them; the distributor meant the text as written, so it is taken from the line itself.
        if (content.isNull()) {
            QFile raw(path);
            content = raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray("");
        }
        const QString written = rawTopLevelValue(content, QLatin1String(key));
        member = written.isNull() ? value.toStringList().join(QLatin1Char(',')) : written;
    };
    read("WebSite", webSite);
    read("WebURL", webURL);
    read("StoreURL", storeURL);
    read("SupportURL", supportURL);
    read("TutorialsURL", tutorialsURL);
    read("ProductsFeedURL", productsFeedURL);
    read("ProductURL", productURL);
    read("FAQsPageURL", faqsPageURL);
    read("FeedbackMailURL", feedbackMailURL);
    read("FacebookURL", facebookURL);
    read("TwitterURL", twitterURL);
    read("PADFileBaseURL", padFileBaseURL);
    read("PADFileOSX", padFile);
}

HelpManager::HelpManager()
    : HelpManager(nullptr)
{
}

HelpManager::HelpManager(CommandStorage* storage)
    : d(std::make_unique<Private>(storage))
{
    init();
}

// The menu is left alone: it belongs to the menu bar or to whoever asked for it.
HelpManager::~HelpManager()
{
    if (s_managerInstance == this)
        s_managerInstance = nullptr;
}

HelpManager* HelpManager::instance()
{
    if (!s_managerInstance)
        registerInstance(new HelpManager);
    return s_managerInstance;
}

void HelpManager::registerInstance(HelpManager* manager)
{
    if (s_managerInstance && s_managerInstance != manager)
        delete s_managerInstance;
    s_managerInstance = manager;
}

void HelpManager::init()
{
    d->setDefaults();
    const QString path
        = FileUtils::applicationResourceFolder() + QLatin1String("/distributor.info");
    if (QFileInfo(path).isFile())
        d->readDistributorFile(path);
}

QMenu* HelpManager::Private::menuOf(const QMenuBar* menuBar)
{
    if (!menuBar)
        return looseMenu;
    barMenus.erase(std::remove_if(barMenus.begin(), barMenus.end(),
                       [](const BarMenu& each) { return !each.bar || !each.menu; }),
        barMenus.end());
    for (const BarMenu& each : std::as_const(barMenus)) {
        if (each.bar == menuBar)
            return each.menu;
    }
    return nullptr;
}

// Every window's help menu shows the same actions. Registering a command again would delete
// the action that the other windows' menus show, so after the first menu only the commands the
// storage lacks (it may be a new one) are registered.
void HelpManager::Private::registerCommands(
    HelpManager* q, CommandStorage* target, bool withUpdateCheck)
{
    const bool fresh = target != registeredWith;
    registeredWith = target;
    const auto wanted = [fresh, target](int id) { return fresh || !target->action(id); };
    const auto registerOne = [q, target, &wanted](int id, const char* slot) {
        if (wanted(id))
            target->registerCommand(id, q, slot);
    };
    registerOne(CommandStorage::ApplicationHelp, SLOT(showHelp()));
    registerOne(CommandStorage::ProductWebsite, SLOT(openProductWebsite()));
    registerOne(CommandStorage::AdditionalProducts, SLOT(openAdditionalProductFeed()));
    registerOne(CommandStorage::ServicesAndSupport, SLOT(openSupportWebsite()));
    registerOne(CommandStorage::ProductFAQs, SLOT(openFAQWebsite()));
    registerOne(CommandStorage::SendFeedback, SLOT(sendFeedback()));
    if (wanted(CommandStorage::AboutApplication)) {
        target->registerCommand(
            CommandStorage::AboutApplication, q, SLOT(showAbout()), QAction::AboutRole);
    }
    registerOne(CommandStorage::Newsletter, SLOT(subscribeNesletter()));
    // Like every other help command, the update check only asks: requestCheckForUpdates() goes
    // to whoever runs the checks, so the menus need not know the update service.
    if (withUpdateCheck && wanted(CommandStorage::CheckForUpdates)
        && target->registerCommand(CommandStorage::CheckForUpdates, q, SLOT(checkForUpdates()))) {
        target->action(CommandStorage::CheckForUpdates)
            ->setToolTip(HelpManager::tr("Check for software updates."));
    }
}

QMenu* HelpManager::helpMenu(QMenuBar* menuBar, bool withUpdateCheck)
{
    if (QMenu* existing = d->menuOf(menuBar))
        return existing;

    const QString title = tr("&Help");
    QMenu* const menu = menuBar ? menuBar->addMenu(title) : new QMenu(title);
    if (menuBar)
        d->barMenus.append({ menuBar, menu });
    else
        d->looseMenu = menu;

    CommandStorage* storage = d->storage ? d->storage : CommandStorage::instance();
    d->registerCommands(this, storage, withUpdateCheck);

    // A command the storage does not hold (a subclass may refuse one) is left out rather than
    // added as a null action.
    const auto add = [menu, storage](int id) {
        if (QAction* action = storage->action(id))
            menu->addAction(action);
    };
    const auto separator = [menu, storage] {
        QAction* action = storage->action(CommandStorage::Separator);
        // The menu keeps the separator alive; the storage hands each one out unowned.
        action->setParent(menu);
        menu->addAction(action);
    };
    add(CommandStorage::ApplicationHelp);
    separator();
    add(CommandStorage::Newsletter);
    if (withUpdateCheck)
        add(CommandStorage::CheckForUpdates);
    separator();
    add(CommandStorage::ProductWebsite);
    add(CommandStorage::AdditionalProducts);
    add(CommandStorage::ProductFAQs);
    add(CommandStorage::ServicesAndSupport);
    separator();
    add(CommandStorage::SendFeedback);
    separator();
    add(CommandStorage::AboutApplication);
    return menu;
}

QString HelpManager::tarven_WebSite() const
{
    return d->webSite;
}
QString HelpManager::tarven_WebURL() const
{
    return d->webURL;
}
QString HelpManager::tarven_StoreURL() const
{
    return d->storeURL;
}
QString HelpManager::tarven_SupportURL() const
{
    return d->supportURL;
}
QString HelpManager::tarven_TutorialsURL() const
{
    return d->tutorialsURL;
}
QString HelpManager::tarven_ProductsFeedURL() const
{
    return d->productsFeedURL;
}
QString HelpManager::tarven_ProductURL() const
{
    return d->productURL;
}
QString HelpManager::tarven_FAQsPageURL() const
{
    return d->faqsPageURL;
}
QString HelpManager::tarven_FeedbackMailURL() const
{
    return d->feedbackMailURL;
}
QString HelpManager::tarven_PADFileBaseURL() const
{
    return d->padFileBaseURL;
}
QString HelpManager::tarven_PADFile() const
{
    return d->padFile;
}
QString HelpManager::tarven_FacebookURL() const
{
    return d->facebookURL;
}
QString HelpManager::tarven_TwitterURL() const
{
    return d->twitterURL;
}

void HelpManager::setTarven_WebSite(const QString& value)
{
    d->webSite = value;
}
void HelpManager::setTarven_WebURL(const QString& value)
{
    d->webURL = value;
}
void HelpManager::setTarven_StoreURL(const QString& value)
{
    d->storeURL = value;
}
void HelpManager::setTarven_SupportURL(const QString& value)
{
    d->supportURL = value;
}
void HelpManager::setTarven_TutorialsURL(const QString& value)
{
    d->tutorialsURL = value;
}
void HelpManager::setTarven_ProductsFeedURL(const QString& value)
{
    d->productsFeedURL = value;
}
void HelpManager::setTarven_ProductURL(const QString& value)
{
    d->productURL = value;
}
void HelpManager::setTarven_FAQsPageURL(const QString& value)
{
    d->faqsPageURL = value;
}
void HelpManager::setTarven_FeedbackMailURL(const QString& value)
{
    d->feedbackMailURL = value;
}
void HelpManager::setTarven_PADFileBaseURL(const QString& value)
{
    d->padFileBaseURL = value;
}
void HelpManager::setTarven_PADFile(const QString& value)
{
    d->padFile = value;
}
void HelpManager::setTarven_FacebookURL(const QString& value)
{
    d->facebookURL = value;
}
void HelpManager::setTarven_TwitterURL(const QString& value)
{
    d->twitterURL = value;
}

QString HelpManager::appName() const
{
    return QCoreApplication::applicationName();
}

void HelpManager::showAbout()
{
    Q_EMIT requestAboutDialog();
}
void HelpManager::showPreferences()
{
    Q_EMIT requestPreferencesDialog();
}
void HelpManager::showHelp()
{
    Q_EMIT requestHelpDialog();
}
void HelpManager::checkForUpdates()
{
    Q_EMIT requestCheckForUpdates();
}
void HelpManager::subscribeNesletter()
{
    Q_EMIT requestSubscribeNesletter();
}

// Whether a program handles the address is the desktop's business; there is nothing to tell
// the user that the desktop has not already shown.
void HelpManager::openWebsite()
{
    QDesktopServices::openUrl(QUrl(d->webURL));
}
void HelpManager::openStoreWebsite()
{
    QDesktopServices::openUrl(QUrl(d->storeURL));
}
void HelpManager::openProductWebsite()
{
    QDesktopServices::openUrl(QUrl(d->productURL));
}
void HelpManager::openAdditionalProductFeed()
{
    QDesktopServices::openUrl(QUrl(d->productsFeedURL));
}
void HelpManager::openSupportWebsite()
{
    QDesktopServices::openUrl(QUrl(d->supportURL));
}
void HelpManager::openTutorialsWebsite()
{
    QDesktopServices::openUrl(QUrl(d->tutorialsURL));
}
void HelpManager::openFAQWebsite()
{
    QDesktopServices::openUrl(QUrl(d->faqsPageURL));
}
void HelpManager::sendFeedback()
{
    QDesktopServices::openUrl(QUrl(d->feedbackMailURL));
}
void HelpManager::openFacebookWebsite()
{
    QDesktopServices::openUrl(QUrl(d->facebookURL));
}
void HelpManager::openTwitterWebsite()
{
    QDesktopServices::openUrl(QUrl(d->twitterURL));
}

} // namespace wyl
