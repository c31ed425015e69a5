// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <string>

namespace wyl {

/// Version strings, URL encoding, the system's name and version, default programs, messages.
/// Static functions only.
///
/// These are the small services the rest of the library is built from, there for an
/// application to use the same way: comparing the version of an update with the running one,
/// building the query of a web address, opening a page in the browser, and telling the user
/// something in a message box that looks like the library's own.
///
/// @snippet foundation/utils.cpp versions
/// @snippet foundation/utils.cpp browser
///
/// The version, URL and text functions may be called from any thread. The messages and the
/// default programs belong to the main thread, as widgets and the desktop's services do; the
/// messages are modal and return once the user closed them.
///
/// @see AccountInformation, FileUtils
class WYL_EXPORT Utils
{
public:
    /// @name Versions, URLs, system
    ///@{

    /// The numbers of a dotted version such as "2.10.3", at least three; a part that is not a
    /// number counts as 0.
    static QList<int> splitVersionString(const QString& version);
    /// -1, 0 or 1 as @p first is older than, the same as or newer than @p second, comparing
    /// the first three numbers only.
    static int compareVersionStrings(const QString& first, const QString& second);

    /// @p text as UTF-8 with every byte outside A-Z, a-z, 0-9 and "-._~" percent-encoded.
    static QString encodeURL(const QString& text);
    /// Decodes percent escapes in @p text and reads the bytes as UTF-8.
    static QString decodeURL(const QByteArray& text);

    /// Opens @p url in the user's default browser; false when the system cannot open it.
    static bool launchDefaultBrowser(const QString& url);
    /// Opens the document or folder @p path in its default application, without waiting.
    static void launchDefaultApplication(const QString& path);

    /// The UTF-8 bytes of @p text up to, not including, its first zero character.
    static std::string toStdString(const QString& text);
    /// The English name of the default locale's language, for example "German".
    static QString canonicalLanguageKey();
    /// The operating system's name as sent to the maker's web services: "linux".
    static QString os();
    /// The version of the operating system's distribution, for example "12".
    static QString osVersionString();

    ///@}

    /// @name Messages
    ///@{

    /// Shows @p text and @p informativeText with @p icon in a modal box with an OK button and
    /// returns when the user has closed it.
    static void displayMessage(QWidget* parent, const QString& text, const QString& informativeText,
        QMessageBox::Icon icon);
    /// displayMessage() with the information icon.
    static void displayInfoMessage(
        QWidget* parent, const QString& text, const QString& informativeText);
    /// displayMessage() with the warning icon.
    static void displayWarningMessage(
        QWidget* parent, const QString& text, const QString& informativeText);
    /// displayMessage() with the critical icon.
    static void displayErrorMessage(
        QWidget* parent, const QString& text, const QString& informativeText);
    ///@}
};

/// The login and full name of the user running the program, as the system's account database
/// knows them: for a greeting, or to fill in a form (the newsletter's) for the user.
///
/// @snippet foundation/utils.cpp account
///
/// Static functions; any thread.
///
/// @see Utils
class WYL_EXPORT AccountInformation
{
public:
    /// The login name of the user; empty when the system names none.
    static QString username();
    /// The full name of the user; empty when the system names none.
    static QString fullUsername();
};

} // namespace wyl
