/*
 * Connects the package entry, the consolidation and the stockcard account window to the commands
 * that open them. The two ledger commands run through ledgerClick and fill the window from the
 * open ledger before showing it modally. Consolidation first has to pass two refusals. The account
 * command takes nothing from a ledger and opens modeless.
 */
#include "adjustments/package_commands.h"
#include "adjustments/chargeslip_account.h"
#include "adjustments/consolidation.h"
#include "adjustments/package_entry.h"
#include "app/commands.h"
#include "ledger/ar_check.h"
#include "ledger/ledger_commands.h"
#include "ledger/ledger_menus.h"
#include "ledger/patients_ledger.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>

namespace adjustments {

namespace {

// A box the ledger does not have gives an empty string, so callers need no null check.
QString ledgerBox(ledger::frmPatientsLedger& l, const char* name, int index = -1)
{
    auto* box = l.control<QLineEdit>(QLatin1String(name), index);
    return box ? box->text() : QString();
}

void openPackageEntry(ledger::frmPatientsLedger& l)
{
    ui::setMousePointer(ui::Pointer::Default);
    db::Recordset rs = l.connection().open(QStringLiteral("Select Sex from Patient_Data..tbmaster Where HospNum = ") +
                                           db::quoted(l.HospNum));
    const QString gender = rs.eof() ? QString() : rs.field(QStringLiteral("Sex")).text();
    // Everything is filled in before showModal: the package search passes Gender to its query, and
    // the save sends the other values.
    auto& f = ui::form<frmPackageEntry>();
    f.setIDNum(ledgerBox(l, "txtIDNum"));
    f.Gender = gender;
    f.Room = ledgerBox(l, "txtRoom");
    f.HospNum = ledgerBox(l, "txtHospNum");
    f.AccountNum = ledgerBox(l, "txtAccountTransfer", 3);
    f.showModal();
}

void openConsolidation(ledger::frmPatientsLedger& l)
{
    const QString n = l.AdmissionNumber;
    ui::setMousePointer(ui::Pointer::Default);
    // An admission number that is not numeric marks an out-patient, who is refused here.
    if (!db::isNumeric(n)) {
        ui::msgBox(QString::fromLatin1(ledger::kOutPatientRefusal), ui::Critical);
        return;
    }
    // One row from this query is enough to refuse; its contents are not read.
    if (!l.connection().open(ledger::checkIfConsolidatedStatement(n)).eof()) {
        ui::msgBox(QStringLiteral("The patient has already been consolidated"), ui::Information);
        return;
    }
    auto& f = ui::form<frmConsolidation>();
    f.AdmissionNumber = n;
    f.HospNum = l.HospNum;
    f.showModal();
}

} // namespace

void registerPackageCommands()
{
    ledger::commands::add(QStringLiteral("cmdOptions_15"), [](ledger::frmPatientsLedger& l) {
        ledger::ledgerClick(l, [&] { openPackageEntry(l); });
    });
    ledger::commands::add(QStringLiteral("mnuConsolidate"), [](ledger::frmPatientsLedger& l) {
        ledger::ledgerClick(l, [&] { openConsolidation(l); });
    });
    app::commands::add(QStringLiteral("mnuUpdateAccount"), [] { ui::form<frmUpdateStockcardAccountNum>().showModeless(); });
}

} // namespace adjustments
