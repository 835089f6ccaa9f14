// The test programs' common headers, parsed once for all of them: the window folders' ones and
// the test frameworks'.
#include "widgets.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
