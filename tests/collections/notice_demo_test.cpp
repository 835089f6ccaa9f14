// The demo hospital's collection notices: each preselection path of the notice window can be
// tried on it.
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

class NoticeDemoTest : public testsupport::DbTest {};

TEST_F(NoticeDemoTest, EachStepOfTheNoticesHasAnAccount)
{
    const QString master = QStringLiteral("Billing..tbVelkMaster");
    // First notice sent: the first date and its record; the second notice comes next.
    EXPECT_GE(db.count(master, QStringLiteral("FirstReminderDate is not null and SecondReminderDate is null and IDNum in "
                                              "(Select IDNum From Billing..tbVelkCollectionNotice Where NoticeKind = '1')")),
              2);
    // Second notice sent: both dates; the third notice comes next.
    EXPECT_GE(db.count(master, QStringLiteral("SecondReminderDate is not null and IDNum in "
                                              "(Select IDNum From Billing..tbVelkCollectionNotice Where NoticeKind = '2')")),
              1);
    // A third notice naming its doctors, with fees that add to what they still owe.
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"),
                       QStringLiteral("NoticeKind = '3' and Doctor1 <> '' and DoctorFee1 > 0")),
              1);
    // An overdue account owing doctors' fees with no notice yet: the road from the first notice.
    EXPECT_GE(db.count(master, QStringLiteral("FirstReminderDate is null and IDNum in "
                                              "(Select IDNum From Billing..vwVelkDoctorFees Where Balance > 0)")),
              1);
    // Every record's dates follow one another.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"), QStringLiteral("DueDate < NoticeDate")), 0);
}

} // namespace
