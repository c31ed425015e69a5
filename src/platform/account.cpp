// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/account.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace wyl::platform {

namespace {

// Looks up the effective user in the password database: loginName() and fullName() both read one
// field through passwordEntry(), and fullName() then cuts the name out with nameFromGecos().
enum class Field
{
    Name,
    Gecos
};

QString passwordEntry(Field field)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when it has no hint; cast to size_t, that would ask for an enormous
    // buffer.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry = {};
    struct passwd* found = nullptr;
    // A directory service may need more room than the system's hint: grow until it fits.
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE
        && buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    // Null both when the user has no entry and when the lookup failed.
    if (!found)
        return QString();
    const char* text = field == Field::Name ? found->pw_name : found->pw_gecos;
    // The text points into the local buffer, so it is copied before returning.
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

QString loginName()
{
    return passwordEntry(Field::Name);
}

QString fullName()
{
    return nameFromGecos(passwordEntry(Field::Gecos));
}

QString nameFromGecos(const QString& gecos)
{
    // Without a comma, the whole text is the name.
    return gecos.section(QLatin1Char(','), 0, 0);
}

} // namespace wyl::platform
