// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"
class tst_FileSystemModel : public QObject
{
    Q_OBJECT
};
WYL_TEST_MAIN(tst_FileSystemModel)
#include "tst_filesystemmodel.moc"
