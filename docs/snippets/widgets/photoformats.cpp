// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/photoformats.h>

#include <QFormLayout>
#include <QSpinBox>

void addPrintSize(QFormLayout* form, QSpinBox* width, QSpinBox* height)
{
    //! [box]
    // A named size fills in the fields; "Custom" lets the user type one.
    auto* formats = new wyl::PhotoFormatComboBox;
    formats->setHasOriginal(false); // no image of its own size here
    formats->setCurrentPhotoFormat(formats->defaultFormat());
    form->addRow(QWidget::tr("Print size:"), formats);

    QObject::connect(formats, &wyl::PhotoFormatComboBox::photoFormatChanged, width,
        [width, height](QSize format) {
            const bool custom = !format.isValid();
            width->setEnabled(custom);
            height->setEnabled(custom);
            if (!custom) {
                width->setValue(format.width());
                height->setValue(format.height());
            }
        });
    //! [box]
}

QString nameOfSize(const QSize& size)
{
    //! [table]
    // The table alone, without a box: the translated name of a size, if it has one.
    const wyl::PhotoFormats table;
    const int index = table.indexForSize(size);
    return index > 1 ? table.photoFormats().at(index) : QString();
    //! [table]
}
