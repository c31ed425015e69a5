// SPDX-License-Identifier: LGPL-2.1-or-later
//
// Shows, in a fresh run of an application, the preferences window with three pages, and prints
// which page it opens on and its size, one "key=value" line each.
//
//   preferencesdialogprobe SETTINGS-FILE

#include <wyl/preferencesdialog.h>
#include <wyl/preferencespage.h>
#include <wyl/settings.h>

#include <QApplication>
#include <QSettings>
#include <QTextStream>
#include <QWidget>

namespace {

class EmptyPage : public QWidget, public wyl::PreferencesPage
{
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: preferencesdialogprobe SETTINGS\n";
        return 2;
    }
    QSettings settings(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    wyl::Settings::registerInstance(new wyl::Settings(&settings));
    int status = 0;
    {
        wyl::PreferencesDialog dialog;
        for (int page = 0; page < 3; ++page)
            dialog.addPage(new EmptyPage);
        dialog.show();
        QApplication::processEvents();
        QTextStream(stdout) << "page=" << dialog.currentIndex() << '\n'
                            << "size=" << dialog.width() << 'x' << dialog.height() << '\n';
        status = dialog.currentIndex() >= 0 ? 0 : 1;
    }
    wyl::Settings::registerInstance(nullptr);
    return status;
}
