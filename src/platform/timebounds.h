// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The time bounds of the calls to outside services that the proxy service makes. They are the
// defaults of production; tests compare them, so that a bound that grows is noticed.

namespace wyl::platform {

/// The longest time the system's proxy lookup for one URL may take (a PAC file or WPAD).
inline constexpr int defaultProxyLookupTimeoutMs = 5000;
/// How long a host whose proxy lookup timed out goes without a new lookup: a PAC server that
/// does not answer must not cost every request the whole bound again.
inline constexpr int proxyLookupRetryAfterMs = 5 * 60 * 1000;
/// The longest time one question to the Secret Service may take.
inline constexpr int defaultSecretServiceTimeoutMs = 10000;

} // namespace wyl::platform
