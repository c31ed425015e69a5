// SPDX-License-Identifier: LGPL-2.1-or-later
#include <wyl/uistylehandler.h>

#include <QLabel>

void styleHeader(QLabel* title, QLabel* link, QWidget* dialog)
{
    //! [fonts]
    // Every font of the dialog derived from the dialog's own, so that they scale together.
    const wyl::UIStyleHandler style(dialog->font());
    title->setFont(style.fontBigger(3, QFont::Bold));
    link->setText(wyl::UIStyleHandler::makeLink(QStringLiteral("https://www.example.com/help"),
        QWidget::tr("Online help").toHtmlEscaped(), style.fontSmaller(1, QFont::Normal),
        QStringLiteral("#2a6ebb"), false));
    link->setOpenExternalLinks(true);
    //! [fonts]
}
