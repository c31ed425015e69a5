// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "wyl_test_export.h"

#include <QLibrary>
#include <QString>

#include <deque>
#include <mutex>

namespace wyl::platform {

/// The system libraries that the platform services load only when they are first needed: an
/// application that never prints, never stores a password and never asks for the system's
/// proxy does not pay for them (and for the libraries they bring in) at start.
enum class PlatformLibrary
{
    Cups, ///< the print server's client library
    Secret, ///< the Secret Service's client library (with GLib's object and I/O libraries)
    Proxy, ///< the system's proxy configuration
};

/// A library as QLibrary looks it up: "cups" and 2 find libcups.so.2.
struct LibraryName
{
    QString name;
    int majorVersion = -1;
};

/// The library that the next load of @p library opens.
WYL_TEST_EXPORT LibraryName libraryName(PlatformLibrary library);

/// Makes the next use of @p library load @p name instead (an empty name: the system's again),
/// so that a test can stand for a system without it, or with an older one that lacks a
/// function. Only while no other thread is using that library's functions.
WYL_TEST_EXPORT void setLibraryName(PlatformLibrary library, const LibraryName& name);

/// How often the name of @p library was changed; a table loaded under an older count is
/// loaded again.
WYL_TEST_EXPORT int libraryNameChanges(PlatformLibrary library);

/// Opens one library and finds the functions of its table in it (and in the libraries it
/// brings in). Whatever is missing makes the whole table unusable.
class WYL_TEST_EXPORT LibraryResolver
{
public:
    explicit LibraryResolver(PlatformLibrary library);

    LibraryResolver(const LibraryResolver&) = delete;
    LibraryResolver& operator=(const LibraryResolver&) = delete;

    /// Points @p function at the library's @p symbol, or at nothing when it is missing.
    template<typename Function> void resolve(Function*& function, const char* symbol)
    {
        function = reinterpret_cast<Function*>(find(symbol));
    }

    /// Whether the library loaded and every function was found. Otherwise it warns on Qt's
    /// debug output what is missing and that @p unavailable (say "printers are not
    /// available") follows.
    bool complete(const char* unavailable) const;

private:
    QFunctionPointer find(const char* symbol);

    QLibrary m_library;
    QString m_displayName;
    bool m_loaded = false;
    QByteArray m_missingSymbol;
};

/// The table of functions of @p library, loaded at the first call (by @p resolveAll, which
/// resolves each function with the resolver) and again only after setLibraryName(); null
/// when the library or one of its functions is missing, which is told once per load, not at
/// each call. A table once handed out stays valid until the process ends.
template<typename Table>
const Table* loadedTable(
    PlatformLibrary library, const char* unavailable, void (*resolveAll)(LibraryResolver&, Table&))
{
    static std::mutex mutex;
    static const Table* table = nullptr;
    static int loadedChanges = -1;

    std::lock_guard<std::mutex> lock(mutex);
    const int changes = libraryNameChanges(library);
    if (changes != loadedChanges) {
        loadedChanges = changes;
        // Never freed, and never moved: a background thread may still use a table loaded
        // before a change of name.
        static auto* const tables = new std::deque<Table>;
        Table fresh;
        LibraryResolver resolver(library);
        resolveAll(resolver, fresh);
        if (resolver.complete(unavailable)) {
            tables->push_back(fresh);
            table = &tables->back();
        } else {
            table = nullptr;
        }
    }
    return table;
}

} // namespace wyl::platform
