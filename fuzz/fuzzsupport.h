// SPDX-License-Identifier: LGPL-2.1-or-later
// What every fuzz target shares: a headless application in a temporary home, and the ways of
// turning the fuzzer's bytes into text.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace wyl::fuzz {

/// Creates the application object once: offscreen, named "WYL Fuzz", with HOME and the XDG
/// folders in a temporary folder, so that nothing a target does reaches the real home.
/// Call it from LLVMFuzzerInitialize().
inline void startApplication()
{
    static QTemporaryDir* home = nullptr;
    if (home)
        return;
    home = new QTemporaryDir;
    if (!home->isValid()) {
        std::fprintf(stderr, "fuzz: cannot create a temporary home\n");
        std::abort();
    }
    const QByteArray root = QFile::encodeName(home->path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    QDir().mkpath(home->path() + QLatin1String("/run"));
    QFile::setPermissions(home->path() + QLatin1String("/run"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ACCESSIBILITY", "0");
    // No print server is asked: a socket that is not there fails at once.
    qputenv("CUPS_SERVER", root + "/no-cups-socket");

    static int argc = 1;
    static char name[] = "wylfuzz";
    static char* argv[] = { name, nullptr };
    new QApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("WYL Fuzz"));
    QCoreApplication::setOrganizationName(QStringLiteral("WYL Fuzz"));
    // The targets feed broken input on purpose; Qt's and the library's warnings about it
    // would only slow the run down.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::abort();
        }
    });
}

/// The temporary home made by startApplication().
inline QString homePath()
{
    return QDir::homePath();
}

/// The bytes as UTF-8 (invalid sequences become U+FFFD).
inline QString utf8Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// The bytes as raw UTF-16 code units, so that lone surrogates, NUL and every control
/// character reach the code as they are.
inline QString utf16Text(const uint8_t* data, size_t size)
{
    return QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
}

/// Text from the bytes: the first byte chooses UTF-8 or raw UTF-16 for the rest.
inline QString anyText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    return (data[0] & 1) ? utf16Text(data + 1, size - 1) : utf8Text(data + 1, size - 1);
}

/// Writes @p content to @p path, replacing the file; aborts when that fails, since the target
/// would then test nothing.
inline void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

/// Stops the run with @p what when a property that must hold does not.
inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz: property broken: %s\n", what);
        std::abort();
    }
}

} // namespace wyl::fuzz
