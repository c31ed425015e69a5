// SPDX-License-Identifier: LGPL-2.1-or-later
//
// The update and network pages, the newsletter dialog and the proxy login dialog show every text
// whole, in English and with the library's German catalogue, at the size their form gives them
// and at the larger fonts some users choose too.
#include "../widgets/fitcheck.h"
#include "../widgets/formchecks.h"
#include "wyltest.h"

#include <wyl/authenticationdialog.h>
#include <wyl/networkpreferencepage.h>
#include <wyl/subscriptiondialog.h>
#include <wyl/updatepreferencepage.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTranslator>

#include <functional>

using Maker = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Maker)

namespace {

// The application's font at @p points (0 leaves it) and, with @p german, the library's German
// catalogue, for as long as it lives.
class Surroundings
{
public:
    Surroundings(bool german, int points)
        : m_font(QApplication::font())
    {
        if (german && m_translator.load(QStringLiteral(WYL_CATALOGUE_QM)))
            m_german = QCoreApplication::installTranslator(&m_translator);
        if (points) {
            QFont large = m_font;
            large.setPointSize(points);
            QApplication::setFont(large);
        }
    }
    ~Surroundings()
    {
        QApplication::setFont(m_font);
        if (m_german)
            QCoreApplication::removeTranslator(&m_translator);
    }
    bool german() const { return m_german; }
    Q_DISABLE_COPY_MOVE(Surroundings)

private:
    const QFont m_font;
    QTranslator m_translator;
    bool m_german = false;
};

// The line edits inside the shown @p window that are lower than their font needs or lie
// partly outside the window.
QStringList clippedFields(const QWidget* window)
{
    QStringList clipped;
    for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(window))
            continue;
        const QRect place(field->mapTo(window, QPoint()), field->size());
        if (field->height() < field->sizeHint().height() || !window->rect().contains(place)) {
            clipped << QStringLiteral("%1: %2x%3 at %4,%5 for a height of %6")
                           .arg(field->objectName(), QString::number(field->width()),
                               QString::number(field->height()), QString::number(place.x()),
                               QString::number(place.y()),
                               QString::number(field->sizeHint().height()));
        }
    }
    return clipped;
}

// How far @p field scrolled @p text to the left to show its end, in pixels: 0 when it is
// shown whole. A line edit scrolls when it paints.
int scrolledAway(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
    field->grab();
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field->setCursorPosition(int(text.size()));
    field->grab();
    const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return qMax(0, field->fontMetrics().horizontalAdvance(text) - (end - start));
}

} // namespace

class tst_NetworkTextsFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsFit_data();
    void textsFit();
    void fieldsFit_data();
    void fieldsFit();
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
                                  << "Proxy &server requires password" << 0 << QSize();
    QTest::newRow("network page, German") << true << network << "useAuthenticationCheckBox"
                                          << "Proxy-&Server erfordert Passwort" << 0 << QSize();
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

    // The network page and the proxy login dialog, which names the proxy.
    const Maker login = [] {
        auto* dialog = new wyl::AuthenticationDialog;
        dialog->setProxyServer(QStringLiteral("proxy.example"), 3128, QStringLiteral("Staff"));
        return dialog;
    };
    for (int points : { 12, 15 }) {
        const QByteArray size = ", " + QByteArray::number(points) + " pt";
        QTest::newRow("network page" + size)
            << false << network << "useAuthenticationCheckBox"
            << "Proxy &server requires password" << points << QSize(380, 150);
        QTest::newRow("network page, German" + size)
            << true << network << "useAuthenticationCheckBox"
            << "Proxy-&Server erfordert Passwort" << points << QSize(380, 150);
    }
    for (int points : { 0, 12, 15 }) {
        const QByteArray size = points ? ", " + QByteArray::number(points) + " pt" : "";
        QTest::newRow("login" + size) << false << login << "rememberPasswordCheckBox"
                                      << "&Remember this password" << points << QSize(339, 219);
        QTest::newRow("login, German" + size)
            << true << login << "rememberPasswordCheckBox"
            << "Dieses Passwort &merken" << points << QSize(339, 219);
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
    const QFont applicationFont = wyl::test::enlargeApplicationFont(points);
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

void tst_NetworkTextsFit::fieldsFit_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<Maker>("make");
    QTest::addColumn<int>("points");
    // The smallest size the form gives the window.
    QTest::addColumn<QSize>("formSize");
    const Maker network = [] { return new wyl::NetworkPreferencePage; };
    const Maker login = [] { return new wyl::AuthenticationDialog; };
    for (int points : { 0, 12, 15 }) {
        const QByteArray size = points ? ", " + QByteArray::number(points) + " pt" : "";
        QTest::newRow("network page" + size) << false << network << points << QSize(380, 150);
        QTest::newRow("network page, German" + size)
            << true << network << points << QSize(380, 150);
        QTest::newRow("login" + size) << false << login << points << QSize(339, 219);
        QTest::newRow("login, German" + size) << true << login << points << QSize(339, 219);
    }
}

// Every field is as high as its font needs and inside the window, and the port field shows the
// highest port whole; the form's sizes stay the least.
void tst_NetworkTextsFit::fieldsFit()
{
    QFETCH(bool, german);
    QFETCH(Maker, make);
    QFETCH(int, points);
    QFETCH(QSize, formSize);
    const Surroundings surroundings(german, points);
    QCOMPARE(surroundings.german(), german);
    const std::unique_ptr<QWidget> widget(make());
    widget->resize(widget->minimumSize());
    widget->show();
    QCoreApplication::processEvents();
    QStringList clipped = clippedFields(widget.get());
    if (auto* port = widget->findChild<QLineEdit*>(QStringLiteral("webProxyPortField"))) {
        QVERIFY(port->width() >= 48 && port->height() >= 22);
        if (const int away = scrolledAway(port, QStringLiteral("65535")))
            clipped << QStringLiteral("65535 scrolled by %1 px").arg(away);
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    QVERIFY2(widget->width() >= formSize.width() && widget->height() >= formSize.height(),
        qPrintable(QStringLiteral("%1x%2").arg(widget->width()).arg(widget->height())));
}

WYL_TEST_MAIN(tst_NetworkTextsFit)
#include "tst_networktextsfit.moc"
