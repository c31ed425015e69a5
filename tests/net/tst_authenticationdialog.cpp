// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/authenticationdialog.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

class tst_AuthenticationDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void form();
    void answers_data();
    void answers();
    void closingCountsAsCancel();
    void rememberStartsUnticked();
};

void tst_AuthenticationDialog::form()
{
    wyl::AuthenticationDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("wyl__AuthenticationDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Authentication Required"));
    QCOMPARE(dialog.size(), QSize(339, 219));
    QCOMPARE(dialog.maximumSize(), QSize(339, 219));

    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(
        label->text(), QStringLiteral("To continue, you must log in to the HTTP proxy server."));
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);

    auto* note = dialog.findChild<QLabel*>(QStringLiteral("m_label2"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("Your password will be sent unencrypted."));
    QCOMPARE(note->font().pointSizeF(), dialog.font().pointSizeF() - 2.0);
    QCOMPARE(note->font().weight(), QFont::Normal);

    const QList<std::pair<const char*, const char*>> labels
        = { { "label_3", "Username:" }, { "label_4", "Password:" } };
    for (const auto& [name, text] : labels) {
        auto* field = dialog.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(field, name);
        QCOMPARE(field->text(), QLatin1String(text));
        QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }

    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("passwordField"));
    auto* remember = dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"));
    QVERIFY(user && password && remember);
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), user);
    QCOMPARE(grid->itemAtPosition(1, 1)->widget(), password);
    QCOMPARE(grid->itemAtPosition(2, 0)->widget(), remember);
    QCOMPARE(grid->itemAtPosition(2, 1)->widget(), remember);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(remember->text(), QStringLiteral("Remember this password"));

    auto* spacing = dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QVERIFY(spacing);
    QCOMPARE(spacing->spacing(), 0);
    QVERIFY(dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_2")));

    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void tst_AuthenticationDialog::answers_data()
{
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("user");

    QTest::newRow("plain, OK") << "bob"
                               << "s3cret" << false << true << "bob";
    QTest::newRow("spaces around the name go, the password's stay")
        << "  bob \t"
        << " pass word " << true << true << "bob";
    QTest::newRow("markup and percent signs are text")
        << "<b>%1&amp;"
        << "%2 & <i>" << false << true << "<b>%1&amp;";
    QTest::newRow("cancel") << "bob"
                            << "pw" << true << false << "bob";
}

void tst_AuthenticationDialog::answers()
{
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(bool, remember);
    QFETCH(bool, ok);
    QFETCH(QString, user);

    wyl::AuthenticationDialog dialog;
    dialog.setUsername(QStringLiteral("preset"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"))->text(),
        QStringLiteral("preset"));
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QLineEdit*>(QStringLiteral("usernameField"))->setText(typedUser);
        QTest::keyClicks(
            dialog.findChild<QLineEdit*>(QStringLiteral("passwordField")), typedPassword);
        dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))
            ->setChecked(remember);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    });
    QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.username(), user);
    QCOMPARE(dialog.password(), typedPassword);
    QCOMPARE(dialog.rememberPassword(), remember);
}

void tst_AuthenticationDialog::closingCountsAsCancel()
{
    wyl::AuthenticationDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));

    wyl::AuthenticationDialog escaped;
    QTimer::singleShot(0, &escaped, [&] { QTest::keyClick(&escaped, Qt::Key_Escape); });
    QCOMPARE(escaped.exec(), int(QDialog::Rejected));
}

void tst_AuthenticationDialog::rememberStartsUnticked()
{
    for (int round = 0; round < 2; ++round) {
        wyl::AuthenticationDialog dialog;
        QVERIFY(!dialog.rememberPassword());
        QVERIFY(dialog.username().isEmpty());
        QVERIFY(dialog.password().isEmpty());
        dialog.findChild<QCheckBox*>(QStringLiteral("rememberPasswordCheckBox"))->setChecked(true);
        QVERIFY(dialog.rememberPassword());
    }
}

WYL_TEST_MAIN(tst_AuthenticationDialog)
#include "tst_authenticationdialog.moc"
