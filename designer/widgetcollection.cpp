// SPDX-License-Identifier: LGPL-2.1-or-later
#include "widgetcollection.h"

#include <wyl/busyindicator.h>
#include <wyl/dirbrowser.h>
#include <wyl/networkpreferencepage.h>
#include <wyl/photoformats.h>
#include <wyl/updatepreferencepage.h>

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

namespace wyl::designer {

namespace {

// One widget of the box. Designer asks each entry the same questions, so one class answers
// for all of them from what it is given.
class WidgetEntry : public QDesignerCustomWidgetInterface
{
public:
    using Factory = std::function<QWidget*(QWidget*)>;

    // Everything that differs between two widgets comes in through these four arguments, so a new
    // widget needs no new class. No widget is built here; the factory is only stored and runs in
    // createWidget().
    WidgetEntry(
        const QString& className, const QString& header, const QString& toolTip, Factory factory)
        : m_className(className)
        , m_header(header)
        , m_toolTip(toolTip)
        , m_factory(std::move(factory))
    {
    }

    QString name() const override { return m_className; }
    QString group() const override { return QStringLiteral("WYLUtils"); }
    QString toolTip() const override { return m_toolTip; }
    // The same text serves as tool tip and as the longer help, so a change to it shows in both
    // places.
    QString whatsThis() const override { return m_toolTip; }
    QString includeFile() const override { return m_header; }
    QIcon icon() const override { return {}; }
    bool isContainer() const override { return false; }
    // Each call builds a new widget and the entry keeps no pointer to it; the parent passed in, if
    // there is one, owns the result.
    QWidget* createWidget(QWidget* parent) override { return m_factory(parent); }
    bool isInitialized() const override { return m_initialized; }
    // Nothing has to be set up, so the form editor is ignored and only the flag that
    // isInitialized() reports is set.
    void initialize(QDesignerFormEditorInterface*) override { m_initialized = true; }

private:
    QString m_className;
    QString m_header;
    QString m_toolTip;
    Factory m_factory;
    bool m_initialized = false;
};

// Widget appears in no parameter and so can't be deduced: callers name it, as in
// make<DirBrowser>(). It must derive from QWidget and have a constructor that accepts a parent
// pointer.
template<typename Widget> WidgetEntry::Factory make()
{
    return [](QWidget* parent) { return new Widget(parent); };
}

} // namespace

WidgetCollection::WidgetCollection(QObject* parent)
    : QObject(parent)
{
    // The class name and header must match the library exactly, namespace included, because
    // Designer puts them into the forms and the code made from those uses them. The entries are no
    // QObjects and have no parent, so this list is their sole owner.
    m_widgets = {
        new WidgetEntry(QStringLiteral("wyl::BusyIndicator"), QStringLiteral("wyl/busyindicator.h"),
            QStringLiteral("A ring of fading bars for progress of unknown length"),
            make<BusyIndicator>()),
        new WidgetEntry(QStringLiteral("wyl::PhotoFormatComboBox"),
            QStringLiteral("wyl/photoformats.h"),
            QStringLiteral("A choice of named photo sizes under headings"),
            make<PhotoFormatComboBox>()),
        new WidgetEntry(QStringLiteral("wyl::DirBrowser"), QStringLiteral("wyl/dirbrowser.h"),
            QStringLiteral("A table of a folder's entries, opened by double-click or keyboard"),
            make<DirBrowser>()),
        new WidgetEntry(QStringLiteral("wyl::UpdatePreferencePage"),
            QStringLiteral("wyl/updatepreferencepage.h"),
            QStringLiteral("The preferences page of the automatic update check"),
            make<UpdatePreferencePage>()),
        new WidgetEntry(QStringLiteral("wyl::NetworkPreferencePage"),
            QStringLiteral("wyl/networkpreferencepage.h"),
            QStringLiteral("The preferences page of the connection to the internet"),
            make<NetworkPreferencePage>()),
    };
}

WidgetCollection::~WidgetCollection()
{
    // The list itself doesn't delete what its pointers refer to.
    qDeleteAll(m_widgets);
}

QList<QDesignerCustomWidgetInterface*> WidgetCollection::customWidgets() const
{
    // The caller gets a copy of the list but the same entries, which stay valid only as long as
    // this collection and must not be deleted by the caller.
    return m_widgets;
}

} // namespace wyl::designer
