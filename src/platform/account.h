// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::platform {

/// The login name of the effective user from the password database; empty when it has none.
QString loginName();
/// The effective user's full name: the password database's comment field up to its first
/// comma (the rest holds office and telephone numbers); empty when it has none.
QString fullName();
/// The full name held in a password database comment field such as "Ann Lee,Room 4,555-12,,".
QString nameFromGecos(const QString& gecos);

} // namespace wyl::platform
