// The ledger's openers in the program's command table: the main window's menu item and
// toolbar button, the docked list's OpenSelectedLedger and the list of patients' choice.
#include "app/selected_patient.h"
#include "ledger/register_commands.h"
#include "ledger_fixture.h"

using namespace ledgertest;
using ledger::frmPatientsLedger;

namespace {

// Runs two of the registered commands by name against a stubbed docked-list row and reads the
// ledger form while it is modal. It then empties the row and expects a message box in place of a
// third ledger.
TEST_F(LedgerTest, OpenersShowTheLedgerForTheSelectedPatient)
{
    // The pair holds the admission number first and the hospital number second; the stubbed row
    // and the expectations both rely on that order.
    const auto a = account(QStringLiteral("V.DcrDate is not null and V.IDNum not like 'P%'"));
    app::commands::clear();
    ledger::registerCommands();
    ModVELK::ReadDockedList = [&] {
        ModVELK::DockedListRow r;
        r.listEnabled = true;
        r.hasSelectedRow = true;
        r.hospNum = a.second;
        r.admissionNumber = a.first;
        r.dischargeDate = QStringLiteral("02/02/2026");
        r.accountNum = QStringLiteral("C001");
        return r;
    };
    for (const char* command : {"mnuPatientsLedger", "OpenSelectedLedger"}) {
        QString shown, hosp, account;
        // The handler must be set before the command runs, and it copies the fields out because
        // the forms are discarded at the end of each pass.
        desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"), [&](QWidget& w) {
            auto& f = static_cast<frmPatientsLedger&>(w);
            shown = text(f, "txtIDNum");
            hosp = f.HospNum;
            account = f.AccountNum;
        });
        app::commands::run(QLatin1String(command));
        EXPECT_EQ(shown, a.first) << command;
        EXPECT_EQ(hosp, a.second) << command;
        EXPECT_EQ(account, "C001") << command;
        ui::discardForms();
    }
    // Replacing the stub also drops the lambda that holds a reference to the local account pair.
    ModVELK::ReadDockedList = [] { return ModVELK::DockedListRow{}; };
    app::commands::run(QStringLiteral("OpenSelectedLedger"));
    // The count is cumulative: two from the loop, none added here.
    EXPECT_EQ(desktop.windows.shown.size(), 2u) << "no selection, no ledger";
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.texts()[0].startsWith(QLatin1String("Please select patient's record from the grid!")));
    app::commands::clear();
}

} // namespace
