#include "ledger/transaction_entry.h"
#include "platform/db/error.h"
#include "ledger/transaction_entry_detail.h"
#include "app/modar.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace ledger {

using namespace entry_detail;

bool frmTransactionEntry::DeleteDoctorTransactions()
{
    ui::BusyPointer busy;
    const QString type = ModAR::PatientType(AdmissionNumber);
    int count = 0;
    try {
        db::Connection& c = connection();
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
            c.execute(posting::deleteDoctorStatement(AdmissionNumber, doctor, type));
            ++count;
        }
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(e.description(), ui::OKOnly, QStringLiteral("Message"));
        return false;
    }
    return count > 0;
}

} // namespace ledger
