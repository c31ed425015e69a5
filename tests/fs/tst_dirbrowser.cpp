// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"
class tst_DirBrowser : public QObject
{
    Q_OBJECT
};
WYL_TEST_MAIN(tst_DirBrowser)
#include "tst_dirbrowser.moc"
