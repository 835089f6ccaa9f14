#include "platform/db/cancel_mark.h"
#include "support/cancel_marks.h"
#include <QString>
#include <gtest/gtest.h>

namespace {

// The one reading of the cancel mark, which windows and stored procedures share.
TEST(CancelMark, IsReadByTheServersCollation)
{
    for (const auto& m : testsupport::kCancelMarks)
        EXPECT_EQ(db::isCancelledMark(QString::fromLatin1(m.status)), m.cancelled) << "'" << m.status << "'";
}

} // namespace
