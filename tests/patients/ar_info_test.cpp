// The collection head's window: load, save, cancel, a refused save.
#include "app/head_info.h"
#include "patients/ar_info.h"
#include "patients_fixture.h"

namespace {

// Drives the modal window through the scripted desktop: opening it loads the stored head, button 0
// saves and button 1 cancels. Each test checks the statements sent, the boxes shown and what a
// later LoadHeadInfo puts into the ModVELK globals. The script for the window must be set before
// OpenARInfo, because it runs while that call is still waiting on the modal window.
class ARInfoTest : public patientstest::WindowTest {};

TEST_F(ARInfoTest, ShowsTheStoredHeadAndSavesItTrimmed)
{
    db.server().execute("Billing..sp_VELK_UpdateVELKInfo 'ROSA LIM', 'CREDIT MANAGER'");
    desktop.windows.whileModal("frmARInfo", [](QWidget& w) {
        auto& f = static_cast<frmARInfo&>(w);
        EXPECT_EQ(f.control<QLineEdit>("txtHead")->text(), "ROSA LIM");
        EXPECT_EQ(f.control<QLineEdit>("txtTitle")->text(), "CREDIT MANAGER");
        f.control<QLineEdit>("txtHead")->setText("  Ana Reyes ");
        f.control<QLineEdit>("txtTitle")->setText("Head, Credit ");
        f.control<QPushButton>("cmdOptions", 0)->click();
        EXPECT_FALSE(f.isLoaded());
    });
    patients::OpenARInfo();
    // The exact list proves one load and one save. Outer blanks are cut, while the comma and blank
    // inside "Head, Credit" stay.
    EXPECT_EQ(texts(), (QStringList{"Billing..sp_VELK_GetHeadInfo", "Billing..sp_VELK_UpdateVELKInfo 'Ana Reyes', 'Head, Credit'"}));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data Successfully Save!"});
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
    EXPECT_EQ(desktop.boxes.last().title, ui::programTitle);
    // The next reader sees the new head.
    ModVELK::LoadHeadInfo(*user.SQLCONNECTION());
    EXPECT_EQ(ModVELK::CollectionHead, "Ana Reyes");
    EXPECT_EQ(ModVELK::HeadTitle, "Head, Credit");
}

TEST_F(ARInfoTest, CancelClosesWithoutAQuestionAndAFailedSaveKeepsTheEntries)
{
    desktop.windows.whileModal("frmARInfo", [](QWidget& w) {
        static_cast<frmARInfo&>(w).control<QPushButton>("cmdOptions", 1)->click();
    });
    patients::OpenARInfo();
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(sent("Billing..sp_VELK_UpdateVELKInfo").size(), 0);

    // Counted from the statements already sent: with n sent, the load is n+1 and passes, the save
    // is n+2 and fails.
    failing->failAt = failing->sent + 2; // the load, then the save
    desktop.windows.whileModal("frmARInfo", [](QWidget& w) {
        auto& f = static_cast<frmARInfo&>(w);
        f.control<QLineEdit>("txtHead")->setText("X");
        f.control<QPushButton>("cmdOptions", 0)->click();
        EXPECT_TRUE(f.isLoaded());
        // The entry must outlive the failure, so the user can save again without retyping.
        EXPECT_EQ(f.control<QLineEdit>("txtHead")->text(), "X");
    });
    patients::OpenARInfo();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.last().text.contains("on purpose"));
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(db.scalar("Select CollectionHead from Billing..tbVelkInfo").text(), "TERESITA V. OLVANDO"); // unchanged
}

TEST_F(ARInfoTest, OneSiteAlsoReadsTheHeadsPrintedName)
{
    // Without the client name set below, the load fills the head and title but leaves HeadName
    // empty.
    ModVELK::LoadHeadInfo(*user.SQLCONNECTION());
    EXPECT_EQ(ModVELK::CollectionHead, "TERESITA V. OLVANDO");
    EXPECT_EQ(ModVELK::HeadTitle, "CREDIT AND COLLECTION HEAD");
    EXPECT_EQ(ModVELK::HeadName, "");
    ModVELK::HospitalInfo.ClientName = "ZEKPO";
    ModVELK::LoadHeadInfo(*user.SQLCONNECTION());
    EXPECT_EQ(ModVELK::HeadName, "TERESITA V. OLVANDO");
    // One call for each load: the printed name costs no second call of this procedure.
    EXPECT_EQ(sent("Billing..sp_VELK_GetHeadInfo").size(), 2);
}

} // namespace
