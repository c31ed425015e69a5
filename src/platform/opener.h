// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QString>

namespace wyl::platform {

/// Hands @p pathOrUrl to the desktop's opener ("xdg-open" found on PATH) as one argument and
/// returns without waiting for it. False when there is no opener or it could not be started.
bool openWithDefaultApplication(const QString& pathOrUrl);

} // namespace wyl::platform
