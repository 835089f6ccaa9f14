#include "collections/register_commands.h"
#include "collections/interest_charging.h"
#include "collections/promissory_list.h"
#include "collections/promissory_note.h"
#include "app/commands.h"
#include "collections/reminder_letter.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "ledger/ar_check.h"
#include "ledger/ledger_commands.h"
#include "ledger/patients_ledger.h"
#include "platform/ui/workstation.h"
#include <QLineEdit>

namespace collections {

// "Promissory Note" of the ledger's "Letters / Reports": the note of a receivable account only;
// for any other the AR check offers manual posting instead.
void OpenPromissoryNote(ledger::frmPatientsLedger& ledger)
{
    ledger::ledgerClick(ledger, [&] {
        if (!ledger::CheckARAccount(ledger))
            return;
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        auto& f = ui::form<frmPromisory>();
        f.AdmissionNumber = ledger.AdmissionNumber;
        f.HospNum = ledger.HospNum;
        f.PatientName = ledger.DisplayName;
        f.Address = ledger.Address;
        f.TelNum = ledger.TelNumber;
        f.showModal();
    });
}

// What the ledger hands the collection notice: what the whole account owes, the complete
// hospital bill and the medical fees together. A deposit beyond the hospital bill covers the
// fees rather than being handed over as the account's credit, and fees still owed past a
// settled hospital bill are still demanded; an account in credit hands over its credit.
db::Currency reminderAmount(const db::Currency& hospitalBill, const db::Currency& medicalFee)
{
    return hospitalBill + medicalFee;
}

namespace {

db::Currency summarized(const QString& procedure, const QString& admissionNumber, const char* column)
{
    const db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
        QStringLiteral("Billing..%1 '%2'").arg(procedure, db::escape(admissionNumber)), db::CursorType::Dynamic,
        db::LockType::ReadOnly);
    if (rs.eof())
        return {};
    const db::Value v = rs[QLatin1String(column)];
    return v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency();
}

QString dateText(const QString& text)
{
    bool ok = false;
    const QDateTime d = db::parseDate(text.trimmed(), &ok);
    return ok ? d.date().toString(QStringLiteral("MM/dd/yyyy")) : text.trimmed();
}

} // namespace

// "Reminder Letter" of the ledger's "Letters / Reports": the collection notices of the
// admission shown, with the amount the account stands at.
void OpenReminderLetter(ledger::frmPatientsLedger& ledger)
{
    ledger::ledgerClick(ledger, [&] {
        const db::Currency bill =
            summarized(QStringLiteral("sp_VELK_ComputeCompleteHospitalBill"), ledger.AdmissionNumber, "HospitalBillSummarized");
        const db::Currency fee =
            summarized(QStringLiteral("sp_VELK_ComputeCompleteMedicalFee"), ledger.AdmissionNumber, "MedicalFeeSummarized");
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        auto& f = ui::form<frmReminderLetter>();
        f.AdmissionNumber = ledger.AdmissionNumber;
        f.Address1 = ModAR::ProperCase(ledger.StreetBarangay);
        f.Address2 = ModAR::ProperCase(ledger.Town);
        f.HospitalBill = reminderAmount(bill, fee);
        f.PatientName = ModAR::ProperCase(ledger.DisplayName.mid(3).trimmed());
        f.LastName = ModAR::ProperCase(ledger.control<QLineEdit>(QStringLiteral("txtPatientName"), 0)->text());
        f.ConfinementDate = dateText(ledger.AdmissionDateText) + QStringLiteral(" - ") + dateText(ledger.DischargeDateText);
        f.showModal();
    });
}

void registerCommands()
{
    ledger::commands::add(QStringLiteral("mnuPromisory"), OpenPromissoryNote);
    app::commands::add(QStringLiteral("mnuChargeInterest"), [] { ui::form<frmUnpaidBill>().showModal(); });
    app::commands::add(QStringLiteral("mnuPromisoryNote"), [] { ui::form<frmPromisoryNoteReport>().showModeless(); });
    ledger::commands::add(QStringLiteral("mnuReminder"), OpenReminderLetter);
}

} // namespace collections
