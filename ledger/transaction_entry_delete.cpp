#include "ledger/transaction_entry.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "ledger/transaction_entry_detail.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace ledger {

using namespace entry_detail;

frmTransactionEntry::DeleteOutcome frmTransactionEntry::DeleteDoctorTransactions()
{
    ui::BusyPointer busy;
    const QString type = ModAR::PatientType(AdmissionNumber);
    try {
        db::Connection& c = connection();
        // Every question first: no box waits while the write lock is held, and the reversals
        // then go together or not at all.
        QStringList doctors;
        const ctlLineGrid& g = *grdRevenueEntry;
        for (int r = 1; r <= g.lines(); ++r) {
            if (!posting::isDoctorCode(g.Text(r, col::DeptCode)))
                continue;
            const QString doctor = g.Text(r, col::ItemCode);
            const db::Recordset paid =
                c.open(posting::doctorPaymentStatement(type, AdmissionNumber, doctor), db::CursorType::Static,
                       db::LockType::ReadOnly);
            if (!paid.eof()) {
                ui::setMousePointer(ui::Pointer::Default);
                const ui::Answer a = ui::msgBox(QStringLiteral("A payment has been made for this doctor with O.R.# ") +
                                                    fieldText(paid, "RefNum") + QStringLiteral(". Do you wish to continue?"),
                                                ui::YesNo | ui::Critical, QStringLiteral("Warning!"));
                ui::setMousePointer(ui::Pointer::Hourglass);
                if (a != ui::Answer::Yes)
                    continue;
            }
            doctors << doctor;
        }
        if (doctors.isEmpty())
            return DeleteOutcome::NothingDeleted;
        db::Transaction tx(c);
        for (const QString& doctor : doctors)
            c.execute(posting::deleteDoctorStatement(AdmissionNumber, doctor, type));
        tx.commit();
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The doctors' transactions could not be deleted; none was deleted."), e,
                                 QStringLiteral("Message"), u"ledger");
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

} // namespace ledger
