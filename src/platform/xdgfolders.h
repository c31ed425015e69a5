// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::platform {

/// Kinds of standard folder the library asks the system for.
enum class Directory
{
    Desktop,
    Documents,
    Library, ///< the user's data folder that holds fonts and application data
    Applications,
    ApplicationSupport,
    Caches,
};

/// Whose folder: the user's own or the one shared by every user of the machine.
enum class Domain
{
    User,
    System,
};

/// The first folder the system names for @p directory in @p domain, following the XDG base
/// directory rules; empty when it names none.
QString searchPath(Directory directory, Domain domain);

} // namespace wyl::platform
