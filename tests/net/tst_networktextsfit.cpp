// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The update and network pages and the newsletter dialog show every text whole, in English and
// with the library's German catalogue, at the size their form gives them, and the update page
// and the newsletter dialog at the larger fonts some users choose too.
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "wyltest.h"

#include <wyl/networkpreferencepage.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/updatepreferencepage.h>

#include <QApplication>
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
    // The font size of the application in points; 0 leaves the default.
    QTest::addColumn<int>("points");
    // The smallest size the form gives the window.
    QTest::addColumn<QSize>("formSize");
    const Maker update = [] { return new wyl::UpdatePreferencePage; };
    const Maker network = [] { return new wyl::NetworkPreferencePage; };
    const Maker newsletter = [] { return new wyl::SubscriptionDialog; };
    QTest::newRow("network page") << false << network << "useAuthenticationCheckBox"
                                  << "Proxy server requires password" << 0 << QSize();
    QTest::newRow("network page, German") << true << network << "useAuthenticationCheckBox"
                                          << "Proxy-Server erfordert Passwort" << 0 << QSize();
    for (int points : { 0, 12, 15 }) {
        const QByteArray size = points ? ", " + QByteArray::number(points) + " pt" : "";
        QTest::newRow("update page" + size)
            << false << update << "automaticCheckBox"
            << "Automatically check for &updates:" << points << QSize(380, 150);
        QTest::newRow("update page, German" + size)
            << true << update << "automaticCheckBox"
            << "Automatisch nach &Updates suchen:" << points << QSize(380, 150);
        QTest::newRow("newsletter" + size) << false << newsletter << "subscribeButton"
                                           << "&Subscribe" << points << QSize(500, 330);
        QTest::newRow("newsletter, German" + size) << true << newsletter << "subscribeButton"
                                                   << "&Abonnieren" << points << QSize(500, 330);
    }
}

void tst_NetworkTextsFit::textsFit()
{
    QFETCH(bool, german);
    QFETCH(Maker, make);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(QSize, formSize);
    QTranslator translator;
    if (german) {
        QVERIFY(translator.load(QStringLiteral(WYL_CATALOGUE_QM)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QFont applicationFont = QApplication::font();
    if (points) {
        QFont large = applicationFont;
        large.setPointSize(points);
        QApplication::setFont(large);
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
    QStringList clipped = wyl::test::clippedTexts(widget.get());
    // The popups of the forms that grow with their texts show their longest entry whole.
    if (formSize.isValid())
        clipped << wyl::test::clippedPopups(widget.get());
    const QSize shown = widget->size();
    QApplication::setFont(applicationFont);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    if (formSize.isValid()) {
        QVERIFY2(shown.width() >= formSize.width() && shown.height() >= formSize.height(),
            qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    }
}

WYL_TEST_MAIN(tst_NetworkTextsFit)
#include "tst_networktextsfit.moc"
