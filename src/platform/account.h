// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::platform {

/// The login name of the effective user from the password database; empty when it has none.
QString loginName();
/// The effective user's full name: the password database's comment field up to its first
/// comma (the rest holds office and telephone numbers); empty when it has none.
QString fullName();

} // namespace wyl::platform
