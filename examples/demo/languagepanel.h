// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QWidget>

class QComboBox;

/// Shows the interface language the library chose, offers the language preference for the next
/// start, and shows the font variants and rich-text snippets of the text styles.
class LanguagePanel : public QWidget
{
    Q_OBJECT
public:
    explicit LanguagePanel(QWidget* parent = nullptr);

private:
    void storePreference(int index);

    QComboBox* m_languages;
};
