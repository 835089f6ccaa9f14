// The doctor and revenue look-up classes: a load by code, and a search that takes a single hit
// without showing the pick list and otherwise loads what the user picks there.
#include "rental_fixture.h"
#include "rentals/lookup_classes.h"
#include "rentals/lookup_new.h"
#include "support/qt_print.h"
#include <QAbstractItemModel>
#include <QTableView>

namespace {

using namespace rentaltest;

TEST_F(RentalFixture, ADoctorLoadedByCodeIsNamedWithBlanksAndAHeldCodeIsNotAskedAgain)
{
    rentals::clsDoctor doctor;
    EXPECT_TRUE(doctor.LoadDoctor(QString()));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(doctor.LoadDoctor(txt(" 9901 ")));
    EXPECT_EQ(sent(), (QStringList{"Select DoctorID, isnull(LastName,'') + ', ' + isnull(FirstName,'') +  ' ' + "
                                   "isnull(MiddleName, '') as DoctorName From Build_File..tbCoDoctor Where DoctorID = '9901'"}));
    EXPECT_EQ(doctor.code, "9901");
    EXPECT_EQ(doctor.Description, "O'NEIL, RITA ");
    recorder->clear();
    EXPECT_TRUE(doctor.LoadDoctor(txt("9901")));
    EXPECT_TRUE(sent().isEmpty());
    // The held code is compared untrimmed, so a padded one is looked up again.
    EXPECT_TRUE(doctor.LoadDoctor(txt("9901 ")));
    EXPECT_EQ(sent().size(), 1);
    EXPECT_FALSE(doctor.LoadDoctor(txt("X'1")));
    EXPECT_EQ(doctor.code, "");
    EXPECT_EQ(doctor.Description, "");
}

TEST_F(RentalFixture, ASingleHitIsTakenWithoutThePickListAndOtherwiseThePickIsLoaded)
{
    rentals::clsRevenue revenue;
    EXPECT_TRUE(revenue.SearchRevenue(txt("13")));
    EXPECT_EQ(revenue.code, "13");
    EXPECT_EQ(revenue.Description, "ELECTRIC BILL");
    EXPECT_TRUE(desktop.windows.shown.empty());

    // Two doctors' last names begin with the text: the user picks the second.
    run("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName) Values ('9903', 'ZAMBRANO', 'ELI')");
    desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [](QWidget& w) {
        auto& f = static_cast<rentals::frmLookUpNew&>(w);
        f.list()->setCurrentIndex(f.list()->model()->index(1, 0));
        f.cmdOptions_Click(1);
    });
    rentals::clsDoctor doctor;
    EXPECT_TRUE(doctor.SearchDoctor(txt("ZAM")));
    EXPECT_EQ(doctor.code, "9902");
    EXPECT_EQ(doctor.Description, "ZAMORA, PIO L");

    // Letters are a name's beginning, never a code: "WT" finds no item and the list opens empty.
    int rows = -1;
    desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [&](QWidget& w) {
        auto& f = static_cast<rentals::frmLookUpNew&>(w);
        rows = f.list()->model()->rowCount();
        f.cmdOptions_Click(0);
    });
    EXPECT_FALSE(revenue.SearchRevenue(txt("WT")));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(revenue.code, "13");

    // Cancelled: nothing chosen, the object unchanged.
    desktop.windows.whileModal(QStringLiteral("frmLookUpNew"), [](QWidget& w) {
        static_cast<rentals::frmLookUpNew&>(w).cmdOptions_Click(0);
    });
    EXPECT_FALSE(doctor.SearchDoctor(txt("ZAM")));
    EXPECT_EQ(doctor.code, "9902");
}

} // namespace
