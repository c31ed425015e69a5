// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <wyl/wyl_export.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPixmap;
class QWidget;

namespace wyl {

/// Holds a value of either of two enumerations as its integer code, so that one parameter
/// accepts the codes of both.
///
/// FileUtils::Location is one: FileUtils::storageLocation() takes Qt's
/// QStandardPaths::StandardLocation codes and the library's own FileUtils::NewLocations alike.
/// A plain value class, usable from any thread.
///
/// @see FileUtils::storageLocation()
template<typename Extra, typename Base> class InheritEnum
{
public:
    /// Holds a code of the library's own enumeration.
    InheritEnum(Extra value)
        : m_code(static_cast<int>(value))
    {
    }
    /// Holds a code of Qt's enumeration.
    InheritEnum(Base value)
        : m_code(static_cast<int>(value))
    {
    }
    /// Holds any integer code, known to either enumeration or not.
    explicit InheritEnum(int code)
        : m_code(code)
    {
    }
    /// The integer code held.
    int code() const { return m_code; }
    /// The integer code held, where an int is expected.
    operator int() const { return m_code; }

private:
    int m_code;
};

/// Folders, file names, file operations and file dialogs. Static functions only.
///
/// The functions an application needs around its documents, grouped by topic below: where its
/// own folders and resources are, how a user's text becomes a safe and unused file name, how
/// to copy, trash or reveal a file without losing anything, and file dialogs that remember
/// the folder the user last chose (in Settings) for each kind of document.
///
/// @snippet foundation/fileutils.cpp folders
/// @snippet foundation/fileutils.cpp names
/// @snippet foundation/fileutils.cpp dialogs
/// @snippet foundation/fileutils.cpp save question
///
/// Threads: the file-name functions (cleanFileName() to decodeFileName()) and the file
/// operations may be called from any thread, each on files no other thread changes at the same
/// time. The dialogs, the save question and revealInFinder() belong to the main thread, as any
/// widget does. The folder functions remember their answer at the first call, without a lock:
/// call them first from the main thread, after the application's name and organisation are set
/// (QCoreApplication::setApplicationName()), since the folders are named after them.
///
/// Returned references (`const QString&`) stay valid for the whole run. Nothing is owned by
/// the caller; a dialog's @p parent only places the dialog.
///
/// @see Settings::lastFileDirectory(), Utils, DirBrowser
class WYL_EXPORT FileUtils
{
public:
    /// Location codes the library adds to those of QStandardPaths::StandardLocation.
    enum NewLocations
    {
        ApplicationSupportLocation = 100
    };
    /// A code of QStandardPaths::StandardLocation or of NewLocations.
    using Location = InheritEnum<NewLocations, QStandardPaths::StandardLocation>;

    /// @name Folders and locations
    /// The user's folders, the application's own folders and the resources of its bundle.
    ///@{

    /// The folder of @p location: Qt's codes 0 to 10, where AppLocalDataLocation (9) and
    /// ApplicationSupportLocation (100) both name the application's own data folder and
    /// CacheLocation (10) its cache folder. Empty for any other code or when the system names
    /// no such folder. Creates nothing.
    static QString storageLocation(Location location);
    /// The user's documents folder, computed once.
    static QString documentsRoot();
    /// The user's desktop folder, computed once.
    static QString desktopPath();

    /// The application's folder shared by all users, ending in "/"; created (with its parents)
    /// when @p create is true. Empty when the system names no shared data folder.
    static const QString& globalApplicationSupportFolder(bool create = false);
    /// The application's folder in the user's data folder, ending in "/"; created (with its
    /// parents) when @p create is true.
    static const QString& userApplicationSupportFolder(bool create = false);
    /// The application's cache folder in the user's cache folder; created when missing.
    static const QString& userApplicationCacheFolder();
    /// The user's preferences folder (the XDG configuration folder); created when missing.
    static const QString& userPreferencesFolderOSX();
    /// The "conf" folder inside the user support folder; created with its parents when missing.
    static const QString& userPreferencesFolderIOS();
    /// The "logs" folder inside the user support folder; created with its parents when missing.
    static const QString& userLogFileFolder();

    /// The absolute path of the running executable file.
    static const QString& executablePath();
    /// The application's resource folder: "Resources" beside the executable's folder in an
    /// application bundle, else `share/<application name>` of an installed program's prefix.
    static const QString& applicationResourceFolder();
    /// The absolute path of @p name inside the resource folder (whether it exists or not).
    static QString resourceWithName(const QString& name);
    /// The "translations" folder inside the resource folder.
    static QString translationsFolder();
    /// The bundle's "Tools" folder, beside the resource folder.
    static QString toolsFolder();
    /// The bundle's "PlugIns" folder, beside the resource folder.
    static QString plugInsFolder();

    /// The value of @p key in the bundle's Info.plist; @p defaultValue when the file is missing,
    /// unreadable or malformed, or lacks the key.
    static QVariant infoForKey(const QString& key, const QVariant& defaultValue = QVariant());
    /// The bundle identifier, else the reversed organisation domain followed by the
    /// application name (for example "org.example.Viewer").
    static QString bundleName();

    /// Deletes a stale Qt settings file from the user's preferences folder: the Qt-wide
    /// "com.trolltech.plist", or with @p applicationFile the application's own file named from
    /// the organisation domain and application name. True when no such file is left.
    static bool deleteTrolltechCache(bool applicationFile);
    /// Makes sure the folder @p path exists, creating missing parents. True when it exists
    /// (and is readable) afterwards.
    static bool makePath(const QString& path);
    ///@}

    /// @name File names
    /// Safe names from any text, and the operating system's byte form of a name.
    ///@{

    /// @p name made fit for a file name: whitespace simplified, the characters that file
    /// systems and shells treat specially (such as "/", ":", "*", "-" and "_") replaced by "_",
    /// dots and blanks at both ends removed, and a reserved device name such as "CON" prefixed
    /// with "_". Empty when nothing usable is left, for example for "...".
    static QString cleanFileName(const QString& name);
    /// True when @p name is not empty and cleanFileName() leaves it unchanged.
    static bool isCleanFileName(const QString& name);
    /// @p name in the byte form the operating system uses for file names.
    static QByteArray encodeFileName(const QString& name);
    /// A file name in the operating system's byte form as text.
    static QString decodeFileName(const QByteArray& name);
    /// A zero-terminated file name in the operating system's byte form as text; empty for null.
    static QString decodeFileName(const char* name);
    ///@}

    /// @name File operations and unique names
    /// Copying, trashing, revealing and removing files and folders, and free names beside
    /// existing ones.
    ///@{

    /// Copies the file or folder (with its content) at @p path beside itself, under the first
    /// free name of "NAME (copy).EXT", "NAME (copy 2).EXT", ... True when the copy is complete;
    /// a partial copy is removed again. A folder holding a name that is not valid UTF-8 (which
    /// no QString path can name) is not copied.
    static bool duplicateFileSystemItem(const QString& path);
    /// Moves the file or folder at @p path to the user's trash, from where the desktop can put
    /// it back. False when it could not be trashed; the item then stays where it was.
    static bool moveToTrash(const QString& path);
    /// Shows the item at @p path selected in the desktop's file manager, or, when no file
    /// manager takes the request, opens the folder that holds it. Returns at once.
    static void revealInFinder(const QString& path);
    /// Creates the one folder @p path; its parent must exist. The flag is not used.
    static bool mkdir(const QString& path, bool = false);
    /// Removes the folder @p path with its files and folders; symbolic links are removed as
    /// links, never followed. Hidden entries (names starting with ".") are kept, and then the
    /// folder stays too, as do entries whose names are not valid UTF-8 and anything mounted
    /// below the folder (a warning names them). True when the folder itself was removed.
    static bool removeDir(const QString& path);

    /// The first name "BASENAME COUNTER.EXTENSION" (or "BASENAME COUNTER" with an empty
    /// @p extension), counting up from @p counter, that no entry of @p folder has.
    static QString uniqueCountedFileName(
        const QString& folder, const QString& extension, const QString& baseName, int counter);
    /// The name found by uniqueCountedFileName() joined to @p folder.
    static QString uniqueCountedFilePath(
        const QString& folder, const QString& extension, const QString& baseName, int counter);
    /// The absolute path of @p file when nothing exists there, else a free path beside it whose
    /// name counts on from the digits at the end of its base name ("scan12.tar.gz" gives
    /// "scan 12.tar.gz", "scan 13.tar.gz", ...). Creates nothing; empty for a null @p file.
    static QString createUniqueFileName(QFileInfo* file);
    /// createUniqueFileName() for the file @p fileName in @p folder.
    static QString createUniqueFileName(const QString& folder, const QString& fileName);
    /// createUniqueFileName() for the file at @p path.
    static QString createUniqueFileName(const QString& path);
    /// The cleaned absolute @p path when nothing exists there, else the first free path
    /// "NAME 1", "NAME 2", ... beside it. Creates nothing.
    static QString createUniqueDirectory(const QString& path);
    /// The same as createUniqueDirectory().
    static QString createUniqueDir(const QString& path);
    ///@}

    /// @name File dialogs and the save question
    /// Dialogs that start in the folder last used, for each kind of document, and remember the
    /// one chosen; the question before closing a changed document.
    ///@{

    /// Asks for existing files in a dialog opened in the folder last used for @p location, and
    /// remembers the folder of the first chosen file for @p location. @p filter holds name
    /// filters separated by ";;"; @p selectedFilter, when given, picks the filter shown first
    /// and receives the one chosen. Empty on cancel, which remembers nothing.
    static QStringList getOpenFileNames(QWidget* parent, QStandardPaths::StandardLocation location,
        const QString& caption, const QString& filter, QString* selectedFilter = nullptr);
    /// As above with the folder last used by any dialog.
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption,
        const QString& filter, QString* selectedFilter = nullptr);
    /// Asks for one existing file, starting in and remembering the folder of @p location.
    static QString getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
        const QString& caption, const QString& filter, QString* selectedFilter = nullptr);
    /// As above with the folder last used by any dialog.
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
        QString* selectedFilter = nullptr);
    /// Asks for one existing file among @p filters; remembers the folder the dialog ended in
    /// for @p location. @p selectedFilter only picks the filter shown first.
    static QString getOpenFileName(QWidget* parent, QStandardPaths::StandardLocation location,
        const QString& caption, const QStringList& filters, QString* selectedFilter = nullptr);
    /// As above with the folder last used by any dialog.
    static QString getOpenFileName(QWidget* parent, const QString& caption,
        const QStringList& filters, QString* selectedFilter = nullptr);
    /// Asks where to save @p fileName: at @p fileName itself when it is an absolute path, else
    /// in the folder last used by any dialog (or the folder of @p location when that is gone).
    /// Remembers the chosen folder as the one last used by any dialog.
    static QString getSaveFileName(QWidget* parent, QStandardPaths::StandardLocation location,
        const QString& caption, const QString& filter, const QString& fileName,
        QString* selectedFilter = nullptr);
    /// As above with the documents folder as the fallback.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
        const QString& fileName, QString* selectedFilter = nullptr);

    /// Asks whether to save the changes to the document @p fileName (only its name is shown)
    /// before closing it, with @p icon or the question icon for a null pixmap. Returns the
    /// QMessageBox::StandardButton chosen: Save (the default), Discard or Cancel.
    static int displaySaveFileMessage(
        QWidget* parent, const QString& fileName, const QPixmap& icon);
    ///@}

    /// @name Style sheets
    ///@{

    /// The text of the file or Qt resource @p name, read as UTF-8 up to its first zero byte;
    /// empty when it cannot be read.
    static QString stylesheetWithResource(const QString& name);
    ///@}
};

} // namespace wyl
