// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The update and network pages and the newsletter dialog show every text whole, in English and
// with the library's German catalogue, at the size their form gives them.
#include "../widgets/fitcheck.h"
#include "wyltest.h"

#include <wyl/networkpreferencepage.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/updatepreferencepage.h>

#include <QCheckBox>
#include <QTranslator>

#include <functional>

using Maker = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Maker)

class tst_NetworkTextsFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsFit_data();
    void textsFit();
};

void tst_NetworkTextsFit::textsFit_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<Maker>("make");
    // The check box text tells that the catalogue was really used.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    const Maker update = [] { return new wyl::UpdatePreferencePage; };
    const Maker network = [] { return new wyl::NetworkPreferencePage; };
    const Maker newsletter = [] { return new wyl::SubscriptionDialog; };
    QTest::newRow("update page") << false << update << "automaticCheckBox"
                                 << "Automatically check for updates:";
    QTest::newRow("update page, German") << true << update << "automaticCheckBox"
                                         << "Automatisch nach Updates suchen:";
    QTest::newRow("network page") << false << network << "useAuthenticationCheckBox"
                                  << "Proxy server requires password";
    QTest::newRow("network page, German") << true << network << "useAuthenticationCheckBox"
                                          << "Proxy-Server erfordert Passwort";
    QTest::newRow("newsletter") << false << newsletter << "subscribeButton"
                                << "Subscribe";
    QTest::newRow("newsletter, German") << true << newsletter << "subscribeButton"
                                        << "Abonnieren";
}

void tst_NetworkTextsFit::textsFit()
{
    QFETCH(bool, german);
    QFETCH(Maker, make);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const std::unique_ptr<QWidget> widget(make());
    if (german)
        QCoreApplication::removeTranslator(&translator);
    auto* button = widget->findChild<QAbstractButton*>(control);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    // A page is shown at its smallest; the dialog has one size only.
    widget->resize(widget->minimumSize());
    widget->show();
    QCoreApplication::processEvents();
    const QStringList clipped = wyl::test::clippedTexts(widget.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
}

WYL_TEST_MAIN(tst_NetworkTextsFit)
#include "tst_networktextsfit.moc"
