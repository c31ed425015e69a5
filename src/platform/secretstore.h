// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "wyl_test_export.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace wyl::platform {

/// A user name and password stored for a network server.
struct NetworkLogin
{
    QString user;
    QString password;
};

/// How a question to the Secret Service ended.
enum class SecretStatus
{
    Found, ///< the service answered with an entry
    NotFound, ///< the service answered that it holds no such entry
    Unavailable, ///< no service on the bus, an error, or no answer in time
};

/// A password read from the Secret Service.
struct SecretLookup
{
    SecretStatus status = SecretStatus::Unavailable;
    QString password;
};

/// The network password stored for @p protocol on @p host:@p port (schema
/// "org.gnome.keyring.NetworkPassword", the account in its "user" attribute); nullopt when the
/// Secret Service holds none, is not running or does not answer in time.
WYL_TEST_EXPORT std::optional<NetworkLogin> findNetworkPassword(
    const QString& host, int port, const QString& protocol = QStringLiteral("http"));

/// The proxy password stored for the application @p application (its bundle name).
WYL_TEST_EXPORT SecretLookup lookupProxyPassword(const QString& application);

/// A look-up in the Secret Service that runs in the background, so that its answer is at hand
/// when a proxy asks; the caller waits only when it needs the answer before it came.
class WYL_TEST_EXPORT PendingSecret
{
public:
    /// Waits at most @p milliseconds for the answer; true once it is there.
    bool wait(int milliseconds);
    bool isFinished();
    /// The answer of a proxy password look-up (Unavailable until it is there).
    SecretLookup password();
    /// The answer of a network password look-up (nullopt until it is there).
    std::optional<NetworkLogin> login();

    /// Called by the background thread with the answer.
    void finish(SecretLookup password, std::optional<NetworkLogin> login);

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    SecretLookup m_password;
    std::optional<NetworkLogin> m_login;
};

/// Starts lookupProxyPassword(@p application) in the background.
WYL_TEST_EXPORT std::shared_ptr<PendingSecret> startProxyPasswordLookup(const QString& application);
/// Starts findNetworkPassword(@p host, @p port, "http") in the background.
WYL_TEST_EXPORT std::shared_ptr<PendingSecret> startNetworkPasswordLookup(const QString& host, int port);
/// Stores @p password as the proxy password of @p application under the label @p label (what
/// the desktop's password manager shows), replacing the previous one; false when the Secret
/// Service could not store it.
WYL_TEST_EXPORT bool storeProxyPassword(
    const QString& application, const QString& label, const QString& password);
/// Removes the proxy password of @p application; false when the Secret Service could not be
/// asked (a missing entry counts as removed, and so does a bus on which no Secret Service
/// runs, since nothing can be stored there).
WYL_TEST_EXPORT bool clearProxyPassword(const QString& application);

/// The longest time in milliseconds that one question to the Secret Service may take
/// (defaultSecretServiceTimeoutMs unless changed); a service that never answers costs this
/// much and counts as unavailable.
WYL_TEST_EXPORT int secretServiceTimeout();
/// Changes the time bound of each question to the Secret Service.
WYL_TEST_EXPORT void setSecretServiceTimeout(int milliseconds);

} // namespace wyl::platform
