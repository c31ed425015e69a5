// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/librarytable.h"

#include <QtGlobal>

#include <array>

namespace wyl::platform {

namespace {

// Keeps the name under which each system library is loaded, and opens such a library to look up
// its functions. The names and their change counts are shared by the whole process and guarded by
// one mutex. LibraryResolver reads the current name once, loads the library, then notes the first
// symbol that find() misses; complete() gives the verdict, so it belongs after the last resolve.
struct NameState
{
    LibraryName name;
    // Starts at 0 while loadedTable() starts at -1, so the first use of a table loads it.
    int changes = 0;
};

// The versioned sonames that the development packages' link names point at: a newer major
// version changed the interface the tables were written against.
LibraryName systemName(PlatformLibrary library)
{
    switch (library) {
    case PlatformLibrary::Cups:
        return { QStringLiteral("cups"), 2 };
    case PlatformLibrary::Secret:
        return { QStringLiteral("secret-1"), 0 };
    case PlatformLibrary::Proxy:
        return { QStringLiteral("proxy"), 1 };
    }
    return {};
}

std::mutex& namesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The reference points into shared state, so callers hold namesMutex() for as long as they use it.
NameState& stateOf(PlatformLibrary library)
{
    // The entries must follow the order of the enum, whose value is the index: Cups 0, Secret 1,
    // Proxy 2.
    static std::array<NameState, 3> states {
        NameState { systemName(PlatformLibrary::Cups) },
        NameState { systemName(PlatformLibrary::Secret) },
        NameState { systemName(PlatformLibrary::Proxy) },
    };
    return states.at(std::size_t(library));
}

} // namespace

LibraryName libraryName(PlatformLibrary library)
{
    std::lock_guard<std::mutex> lock(namesMutex());
    return stateOf(library).name;
}

void setLibraryName(PlatformLibrary library, const LibraryName& name)
{
    std::lock_guard<std::mutex> lock(namesMutex());
    NameState& state = stateOf(library);
    state.name = name.name.isEmpty() ? systemName(library) : name;
    // Counts even when the name stays the same, so each call makes the next loadedTable() load
    // again.
    ++state.changes;
}

int libraryNameChanges(PlatformLibrary library)
{
    std::lock_guard<std::mutex> lock(namesMutex());
    return stateOf(library).changes;
}

LibraryResolver::LibraryResolver(PlatformLibrary library)
{
    const LibraryName name = libraryName(library);
    m_displayName
        = QStringLiteral("lib%1.so.%2").arg(name.name, QString::number(name.majorVersion));
    m_library.setFileNameAndVersion(name.name, name.majorVersion);
    // Unloaded never: the functions of a table stay in use until the process ends.
    m_loaded = m_library.load();
}

QFunctionPointer LibraryResolver::find(const char* symbol)
{
    if (!m_loaded)
        return nullptr;
    const QFunctionPointer function = m_library.resolve(symbol);
    // Only the first gap is kept for the warning; one is enough to reject the table.
    if (!function && m_missingSymbol.isEmpty())
        m_missingSymbol = symbol;
    return function;
}

bool LibraryResolver::complete(const char* unavailable) const
{
    // Tested first, because find() records no missing symbol when the library did not load.
    if (!m_loaded) {
        qWarning("wyl: %s could not be loaded (%s): %s", qPrintable(m_displayName),
            qPrintable(m_library.errorString()), unavailable);
        return false;
    }
    if (!m_missingSymbol.isEmpty()) {
        qWarning("wyl: %s has no function %s: %s", qPrintable(m_displayName),
            m_missingSymbol.constData(), unavailable);
        return false;
    }
    return true;
}

} // namespace wyl::platform
