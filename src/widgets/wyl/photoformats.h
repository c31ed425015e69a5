// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <memory>

namespace wyl {

/// A fixed, translated table of 65 named image sizes in pixels: photo prints, web banners and
/// buttons, social-network pictures, mobile screens, and video and film frames, grouped under
/// headings.
///
/// Row 0 ("Custom") stands for a size of the user's own choosing and has the invalid size
/// (-1, -1), as the five group headings do; row 1 ("Original size") stands for the image's own
/// size and has the size (0, 0). The row number is the format's index.
///
/// Use the table directly to name a size or find the format of one; PhotoFormatComboBox
/// offers it to the user.
///
/// @snippet widgets/photoformats.cpp table
///
/// The names are translated when the table is made and stay so: make a new one after the
/// language changed (the combo box does). Like any QObject it belongs to the thread that made
/// it and to its parent, or else to the caller.
///
/// @see PhotoFormatComboBox
class WYL_EXPORT PhotoFormats : public QObject
{
    Q_OBJECT
public:
    /// Fills the table, translating the names in the context "wyl::PhotoFormats".
    explicit PhotoFormats(QObject* parent = nullptr);
    ~PhotoFormats() override;

    /// The 65 names, translated, in index order.
    QStringList photoFormats() const;
    /// The size of row @p index, width then height in pixels; the invalid size (and a warning)
    /// for an index outside 0 to 64.
    QSize sizeForFormat(int index) const;
    /// The first row whose size equals @p size; 0 ("Custom") if none does. The invalid size
    /// therefore gives 0 and (0, 0) gives 1. Sizes are not rotated: 1200 by 1800 is no format.
    int indexForSize(const QSize& size) const;
    /// The size of the default format, 1500 by 1050 (row 4).
    QSize defaultFormat() const;
    /// The indices of the five group headings: Photography, Web, Mobile and Devices, Facebook,
    /// and Film and Video, in this order (2, 14, 48, 37, 54).
    QList<int> descriptionIndices() const;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

/// A combo box offering the PhotoFormats table, with the group headings shown as entries that
/// cannot be chosen, and an "Original size" entry that the application can remove.
///
/// While "Original size" is present, the position of an entry is its table index. Without it,
/// "Custom" stays at position 0 and every later entry sits one position before its index.
///
/// Use it wherever the user picks the size of a print or an export; the application shows
/// its own fields for "Custom":
///
/// @snippet widgets/photoformats.cpp box
///
/// @picture{widget-photo-format-box.png,The box in a form}
/// @picture{list-photo-formats.png,The list the box opens with its group headings}
///
/// A widget of the main thread, owned by its parent or its layout.
///
/// @see PhotoFormats, BusyIndicator
class WYL_EXPORT PhotoFormatComboBox : public QComboBox
{
    Q_OBJECT
public:
    /// All 65 formats with "Original size" selected; the object name is "PhotoFormatComboBox".
    explicit PhotoFormatComboBox(QWidget* parent = nullptr);
    ~PhotoFormatComboBox() override;

    /// True while the "Original size" entry is offered.
    bool hasOriginal() const;
    /// Puts the "Original size" entry back at position 1, or removes it. The chosen entry
    /// stays chosen; if it was "Original size" itself, the default format is chosen instead
    /// and photoFormatChanged() tells so.
    void setHasOriginal(bool has);

    /// The size of the chosen entry: the invalid size for "Custom" (or a heading), (0, 0) for
    /// "Original size".
    QSize currentPhotoFormat() const;
    /// Chooses the entry of @p size; "Custom" for a size that is no format of the table (and
    /// for (0, 0) while "Original size" is not offered).
    void setCurrentPhotoFormat(const QSize& size);
    /// True if @p size is one of the named formats: not the size of "Custom", of "Original
    /// size" or of a heading.
    bool isDefinedPhotoFormat(const QSize& size) const;
    /// The table's default format, 1500 by 1050.
    QSize defaultFormat() const;

    /// Keeps the list open when the user clicks a heading in it, as menus do with their
    /// section titles. Applies to the list view the combo box has when it is made.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    /// The user or the application chose another entry; @p format is its size (invalid for
    /// "Custom", (0, 0) for "Original size").
    void photoFormatChanged(QSize format);

protected:
    /// On a language change, shows the names in the new language; the chosen entry stays.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void formatIndexChanged(int anIndex);

private:
    int indexOfPosition(int position) const;
    int positionOfIndex(int index) const;
    void showNames();
    void showHeading(int position, const QString& name);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace wyl
