// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QDir>
#include <QPluginLoader>
#include <QWidget>

#include <memory>

// Loads the built Designer plugin with QPluginLoader and checks what its widget collection offers.
// initTestCase() has to succeed before offersEveryWidget() can run, because it fills m_collection,
// which each data row searches by class name. A row pairs that class name with the header the
// plugin should report, and the test then has the plugin build the widget.
// installedWhereDesignerLooks() does not touch the plugin: it compares install paths that are
// compiled in as macros.
class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void offersEveryWidget_data();
    void offersEveryWidget();
    void installedWhereDesignerLooks();

private:
    QPluginLoader m_loader { QStringLiteral(WYL_DESIGNER_PLUGIN) };
    // Belongs to the loader's root object, so it is valid only between load() and unload().
    QDesignerCustomWidgetCollectionInterface* m_collection = nullptr;
};

void tst_DesignerPlugin::initTestCase()
{
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    // The cast gives null when the root object does not implement the collection interface, which
    // the next check catches.
    m_collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(m_loader.instance());
    QVERIFY(m_collection);
}

void tst_DesignerPlugin::cleanupTestCase()
{
    // Unloading deletes the root object, so m_collection dangles from here on.
    m_loader.unload();
}

void tst_DesignerPlugin::offersEveryWidget_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("header");
    QTest::newRow("busy indicator") << "wyl::BusyIndicator"
                                    << "wyl/busyindicator.h";
    QTest::newRow("photo formats") << "wyl::PhotoFormatComboBox"
                                   << "wyl/photoformats.h";
    QTest::newRow("directory browser") << "wyl::DirBrowser"
                                       << "wyl/dirbrowser.h";
    QTest::newRow("update page") << "wyl::UpdatePreferencePage"
                                 << "wyl/updatepreferencepage.h";
    QTest::newRow("network page") << "wyl::NetworkPreferencePage"
                                  << "wyl/networkpreferencepage.h";
}

// Designer creates each widget through the plugin, as it does when a form is opened, and a
// form built by uic includes the header the plugin names.
void tst_DesignerPlugin::offersEveryWidget()
{
    QFETCH(QString, className);
    QFETCH(QString, header);
    // Stays null when no entry has the class name, and the check after the loop then reports that
    // name.
    QDesignerCustomWidgetInterface* entry = nullptr;
    for (QDesignerCustomWidgetInterface* widget : m_collection->customWidgets()) {
        if (widget->name() == className)
            entry = widget;
    }
    QVERIFY2(entry, qPrintable(className));
    QCOMPARE(entry->includeFile(), header);
    QCOMPARE(entry->group(), QStringLiteral("WYLUtils"));
    QVERIFY(!entry->toolTip().isEmpty());
    QVERIFY(!entry->isContainer());
    // Public headers live in src/<subsystem>/wyl/.
    bool headerExists = false;
    for (const QString& subsystem :
        QDir(QStringLiteral(WYL_SOURCE_DIR "/src")).entryList(QDir::Dirs))
        headerExists |= QFileInfo::exists(
            QStringLiteral(WYL_SOURCE_DIR "/src/%1/%2").arg(subsystem, header));
    QVERIFY2(headerExists, qPrintable(header));

    // Owns the created widget and deletes it when the test returns, also when a check fails early.
    QWidget parent;
    QWidget* widget = entry->createWidget(&parent);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &parent);
    // The meta-object names the class actually created, so a plain QWidget placeholder would fail
    // here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
}

void tst_DesignerPlugin::installedWhereDesignerLooks()
{
    // Relative to the prefix, the plugin goes where this machine's Qt keeps its own Designer
    // plugins, so that an install into Qt's prefix needs no further setting.
    QCOMPARE(QStringLiteral(WYL_QT_PLUGIN_DIR "/designer"),
        QStringLiteral(WYL_QT_PREFIX "/" WYL_DESIGNER_PLUGIN_DIR));
    // Two equal path strings could both name a folder that does not exist, so the folder itself is
    // checked too.
    QVERIFY(QFileInfo(QStringLiteral(WYL_QT_PLUGIN_DIR "/designer")).isDir());
}

WYL_TEST_MAIN(tst_DesignerPlugin)
#include "tst_designerplugin.moc"
