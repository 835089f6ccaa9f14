// The demo hospital's promissory notes as the note window would have left them.
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

class PromissoryDemoTest : public testsupport::DbTest {};

TEST_F(PromissoryDemoTest, EveryNoteHasItsFiguresDatesStaffAndMakers)
{
    const int notes = db.count(QStringLiteral("Billing..tbVelkPromisory"));
    ASSERT_GE(notes, 3);
    // The figures add up as the window adds them, and the dates follow one another.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"),
                       QStringLiteral("Amount = HospBill + ProfFee and HospBill = ARBalance - deduction and deduction = loa + CreditCard + MBF "
                                      "and DueDate > PromisoryDate and ApprovedBy is not null and Terms is not null "
                                      "and MakerName <> '' and CoMakerName <> ''")),
              notes);
    // A note promises an amount owed: none is on an account settled or in credit.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("Amount <= 0")), 0);
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("CoMaker4 is not null")), 1)
        << "some notes have more than three makers";
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("isnull(ZipCode, '') = ''")), 0);
    const QString noMiddle =
        db.scalar(QStringLiteral("Select CoMakerCode From Billing..tbVelkPromisory Where PnNumber = '00000002'")).text();
    EXPECT_TRUE(db.scalar(QStringLiteral("Select MiddleName From Billing..tbVelkCoMaker Where CoMakerCode = '%1'").arg(noMiddle)).isNull());
    // Only co-makers already on a note sign as makers 3 to 5: the file's free co-makers stay free.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"),
                       QStringLiteral("CoMaker4 is not null and CoMaker4 not in (Select MakerCode From Billing..tbVelkPromisory "
                                      "Union Select CoMakerCode From Billing..tbVelkPromisory "
                                      "Union Select isnull(CoMaker3, '') From Billing..tbVelkPromisory)")),
              0);
}

} // namespace
