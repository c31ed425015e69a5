// SPDX-License-Identifier: LGPL-2.1-or-later
// Prints the help manager's addresses, one "key=value" per line, for an application named
// "Photo Tool". The tests copy it into bundles with distributor files of their own making.
#include <wyl/helpmanager.h>

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Photo Tool"));
    const wyl::HelpManager manager;
    QTextStream out(stdout);
    out << "WebSite=" << manager.tarven_WebSite() << '\n'
        << "WebURL=" << manager.tarven_WebURL() << '\n'
        << "StoreURL=" << manager.tarven_StoreURL() << '\n'
        << "SupportURL=" << manager.tarven_SupportURL() << '\n'
        << "TutorialsURL=" << manager.tarven_TutorialsURL() << '\n'
        << "ProductsFeedURL=" << manager.tarven_ProductsFeedURL() << '\n'
        << "ProductURL=" << manager.tarven_ProductURL() << '\n'
        << "FAQsPageURL=" << manager.tarven_FAQsPageURL() << '\n'
        << "FeedbackMailURL=" << manager.tarven_FeedbackMailURL() << '\n'
        << "FacebookURL=" << manager.tarven_FacebookURL() << '\n'
        << "TwitterURL=" << manager.tarven_TwitterURL() << '\n'
        << "PADFileBaseURL=" << manager.tarven_PADFileBaseURL() << '\n'
        << "PADFileOSX=" << manager.tarven_PADFile() << '\n';
    return 0;
}
