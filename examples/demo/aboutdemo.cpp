// SPDX-License-Identifier: LGPL-2.1-or-later
#include "aboutdemo.h"

#include "demoshots.h"

#include <wyl/aboutdialog.h>
#include <wyl/euladialog.h>
#include <wyl/fileutils.h>
#include <wyl/helpmanager.h>
#include <wyl/i18nsupport.h>
#include <wyl/settings.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Set once the user has agreed, so that the agreement is asked for at the first start only.
const QString kAgreedKey = QStringLiteral("/demo/licenseAgreed");

// A camera on a blue tile, drawn rather than shipped.
QImage productPicture()
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; the margin and the corners
    // around the tile stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, 200);
    tile.setColorAt(0, QColor(0x4a, 0x90, 0xd9));
    tile.setColorAt(1, QColor(0x1f, 0x4e, 0x8c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(10, 10, 180, 180), 36, 36);
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawRoundedRect(QRectF(40, 70, 120, 80), 12, 12);
    // The hump ends at y = 76, 6 pixels below the body's top edge at 70, so its rounded lower
    // corners vanish into the body of the same colour.
    painter.drawRoundedRect(QRectF(75, 56, 50, 20), 6, 6);
    painter.setBrush(QColor(0x2b, 0x2b, 0x2b));
    // The lens sits in the middle of the body: 40 + 120 / 2 = 100 across and 70 + 80 / 2 = 110
    // down.
    painter.drawEllipse(QPointF(100, 110), 30, 30);
    painter.setBrush(QColor(0x6c, 0xb4, 0xf0));
    painter.drawEllipse(QPointF(100, 110), 18, 18);
    return image;
}

} // namespace

namespace AboutDemo {

wyl::AboutDialog* createAboutDialog(QWidget* parent)
{
    auto* dialog = new wyl::AboutDialog(parent);
    dialog->setProductPicture(productPicture());
    dialog->setCopyrightYears(QStringLiteral("2008-2026"));
    wyl::I18NSupport* languages = wyl::I18NSupport::instance();
    dialog->setCreditsPath(languages->localResourceWithName(
        QStringLiteral("Credits_%1.html"), QStringLiteral("Credits.html")));
    dialog->setAcknowledgementsFileName(QStringLiteral("Acknowledgements.html"));
    return dialog;
}

wyl::EulaDialog* createEulaDialog(QWidget* parent)
{
    auto* dialog = new wyl::EulaDialog(parent);
    // Exactly one of the two texts is flagged true: the German one for "de", the English one for
    // every other language.
    const bool german = wyl::I18NSupport::instance()->supportedUILanguage() == QLatin1String("de");
    dialog->setLicenseFile(QStringLiteral("English"),
        wyl::FileUtils::resourceWithName(QStringLiteral("License_en.html")), !german);
    dialog->setLicenseFile(QStringLiteral("Deutsch"),
        wyl::FileUtils::resourceWithName(QStringLiteral("License_de.html")), german);
    return dialog;
}

void showAboutOnRequest(QObject* context)
{
    // Each call adds a connection that lasts as long as the context, so a second call would open a
    // second window per request.
    QObject::connect(
        wyl::HelpManager::instance(), &wyl::HelpManager::requestAboutDialog, context, [] {
            wyl::AboutDialog* dialog = createAboutDialog(QApplication::activeWindow());
            // With this attribute the dialog is deleted as exec() returns, so the pointer must not
            // be used afterwards.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->exec();
        });
}

bool agreeAtFirstStart(QWidget* parent)
{
    wyl::Settings* settings = wyl::Settings::instance();
    if (settings->value(kAgreedKey, false).toBool())
        return true;
    wyl::EulaDialog* dialog = createEulaDialog(parent);
    const bool agreed = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (agreed) {
        // Only a yes is stored; a refusal leaves the key as it was, and the next start asks again.
        settings->setValue(kAgreedKey, true);
        settings->sync();
    }
    return agreed;
}

void addScreenshots()
{
    // Nothing is built here: DemoShots::renderAll() calls the factories later, passes the main
    // window as parent and deletes each dialog after grabbing it.
    DemoShots::instance().addDialog(QStringLiteral("dialog-about"),
        [](QWidget* parent) -> QWidget* { return createAboutDialog(parent); });
    DemoShots::instance().addDialog(QStringLiteral("dialog-license-agreement"),
        [](QWidget* parent) -> QWidget* { return createEulaDialog(parent); });
}

} // namespace AboutDemo
