// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace wyl::platform {

/// The values of an XML property list file (an application bundle's Info.plist).
///
/// Strings, numbers, booleans, dates and data become the matching QVariant types; arrays and
/// dictionaries become QVariantList and QVariantMap. A file that cannot be read or is not a
/// well-formed property list with a dictionary at its top yields no values at all, so that a
/// half-read file never passes for a good one.
class PropertyList
{
public:
    PropertyList() = default;

    /// Reads @p path. Check isValid() and errorString() for the outcome.
    static PropertyList load(const QString& path);
    /// Reads property list text, as load() does for a file's content.
    static PropertyList parse(const QByteArray& data);

    /// True when a well-formed property list was read.
    bool isValid() const { return m_valid; }
    /// Why the file gave no values; empty for a valid list.
    QString errorString() const { return m_error; }
    /// The value of the top-level @p key, or @p defaultValue when there is none.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    QVariantMap values() const { return m_values; }

private:
    QVariantMap m_values;
    QString m_error;
    bool m_valid = false;
};

} // namespace wyl::platform
