// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/busyindicator.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>

QWidget* makeDownloadRow(QNetworkReply* reply, QWidget* parent)
{
    //! [busy]
    // The indicator may stay in the layout: stopped, it paints nothing but keeps its room.
    auto* row = new QWidget(parent);
    auto* busy = new wyl::BusyIndicator;
    busy->setSize(16, 16);
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(busy);
    layout->addWidget(new QLabel(QWidget::tr("Downloading the catalogue...")), 1);

    busy->start();
    QObject::connect(reply, &QNetworkReply::finished, busy, &wyl::BusyIndicator::stop);
    //! [busy]
    return row;
}
