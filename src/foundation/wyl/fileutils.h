// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace wyl {

/// Holds a value of either of two enumerations as its integer code, so that one parameter
/// accepts the codes of both.
template<typename Extra, typename Base>
class InheritEnum
{
public:
    InheritEnum(Extra value)
        : m_code(static_cast<int>(value))
    {
    }
    InheritEnum(Base value)
        : m_code(static_cast<int>(value))
    {
    }
    explicit InheritEnum(int code)
        : m_code(code)
    {
    }
    int code() const { return m_code; }
    operator int() const { return m_code; }

private:
    int m_code;
};

/// Folders, file names, file operations and file dialogs. Static functions only.
class WYL_EXPORT FileUtils
{
public:
    /// Location codes the library adds to those of QStandardPaths::StandardLocation.
    enum NewLocations { ApplicationSupportLocation = 100 };
    using Location = InheritEnum<NewLocations, QStandardPaths::StandardLocation>;

    // ---- Folders and locations -------------------------------------------------------------

    /// The folder of @p location; empty for codes without one.
    static QString storageLocation(Location location);
    /// The user's documents folder.
    static QString documentsRoot();

    // ---- File names ------------------------------------------------------------------------

    // ---- File operations and unique names --------------------------------------------------

    // ---- File dialogs and the save question ------------------------------------------------
};

} // namespace wyl
