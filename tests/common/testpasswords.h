// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace wyl::test {

/// The text every test password starts with; no other text of the tests contains it.
QString testPasswordMarker();

/// A password for a test to hand to the library: the marker followed by @p rest. When a test
/// ends, WYL_TEST_MAIN looks for the marker in every file of the test's home (and of the
/// private Secret Service session it ran in), so a password that the library wrote anywhere
/// in the clear fails the test.
QString testPassword(const QString& rest);

/// The byte strings that the marker leaves in a file written in the clear: UTF-8 (and thus
/// Latin-1 and the escaped forms of settings files), UTF-16 in either byte order, Base64 at
/// each of its three alignments, and hexadecimal.
QList<QByteArray> testPasswordTraces();

/// The files below @p folders (regular files only, symbolic links not followed) that hold a
/// trace of a test password, each as "path: form".
QStringList filesWithTestPasswords(const QStringList& folders);

/// Flushes the test settings, scans the test's home and the folder named by
/// WYL_TEST_SECRET_HOME, and says on Qt's warning output where a test password lies in the
/// clear. Returns @p status, or 1 when a password was found.
int checkNoTestPasswordOnDisk(int status);

} // namespace wyl::test
