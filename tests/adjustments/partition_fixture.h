#pragma once
// The partition window against the small demo hospital: a fresh company admission with two
// doctors (A: 3,000 less a 500 payment; B: 1,200) and a hospital bill of 10,000 less 1,000, the
// billing component on the test connection, and an open log-in row for the activity log.
#include "adjustments/transfer_account.h"
#include "controls/ctl_grid.h"
#include "ledger/ledger_fixture.h"
#include "platform/suite/billing.h"
#include "platform/suite/pick_list.h"
#include <QTabWidget>

namespace partitiontest {

class PartitionTest : public ledgertest::LedgerTest {
protected:
    PartitionTest()
    {
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctorA = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        doctorB = db.scalar(QStringLiteral("Select max(DoctorID) from Build_File..tbCoDoctor")).text();
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('399101', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', 'H003')")
                   .arg(hospNum));
        server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('399101', '%1', 'H003', 2)")
                   .arg(hospNum));
        line("RB", "", "D", "10000");
        line("PY", "", "C", "1000");
        line("MD", doctorA, "P", "3000");
        line("FP", doctorA, "P", "500");
        line("MD", doctorB, "P", "1200");
        server(QStringLiteral("Update Billing..tbBilling_UserLogin set LogOutDate = getdate() where EmployeeID = 'DEMO'"));
        server(QStringLiteral("Insert into Billing..tbBilling_UserLogin (logsequence, EmployeeID, LogInDate, Remarks) "
                              "values (999001, 'DEMO', getdate(), '')"));
        recorder->clear();
    }
    ~PartitionTest() override { ModVELK::Billing = nullptr; }

    void server(const QString& sql) { db.server().execute(sql); }
    void line(const char* code, const QString& item, const char* side, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                              "DrCr, AccountNum, TransDate) values ('I', '399101', '%1', '%2', '%3', %4, '%5', 'H003', "
                              "'2026-02-05 12:00:00')")
                   .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    }

    // Opens the partition window and runs `script` while it is shown.
    void open(const QString& id, const std::function<void(adjustments::frmTransferAccount&)>& script, const QString& hosp = QString())
    {
        auto& f = ui::form<adjustments::frmTransferAccount>();
        f.HospNum = hosp.isNull() ? hospNum : hosp;
        f.AdmissionNumber = id;
        desktop.windows.whileModal(QStringLiteral("frmTransferAccount"),
                                   [&](QWidget& w) { script(static_cast<adjustments::frmTransferAccount&>(w)); });
        f.showModal();
    }

    static QString box(adjustments::frmTransferAccount& f, const char* name, int index = -1)
    {
        return f.control<QLineEdit>(QLatin1String(name), index)->text();
    }
    static void type(adjustments::frmTransferAccount& f, const char* name, int index, const QString& text)
    {
        f.control<QLineEdit>(QLatin1String(name), index)->setText(text);
    }
    static ctlGrid* grid(adjustments::frmTransferAccount& f, int slot) { return f.control<ctlGrid>(QStringLiteral("grdDoctor"), slot); }
    // "code=amount" per line of a slot's grid; an empty row shows as "".
    static QStringList lines(adjustments::frmTransferAccount& f, int slot)
    {
        QStringList out;
        ctlGrid* g = grid(f, slot);
        for (int r = 1; r < g->Rows(); ++r)
            out << (g->GetText(r, 1).isEmpty() ? QString() : g->GetText(r, 1) + QLatin1Char('=') + g->GetText(r, 3));
        return out;
    }
    static void page(adjustments::frmTransferAccount& f, int p) { f.control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(p); }
    // Partition 1 takes H001 and moves `amount` of the primary's line `row`.
    void addToFirst(adjustments::frmTransferAccount& f, int row, const QString& amount)
    {
        page(f, 0);
        grid(f, 3)->SetRow(row);
        desktop.inputs.answer(amount);
        f.cmdAdd_Click();
    }
    QString remarks() { return db.scalar(QStringLiteral("Select Remarks from Billing..tbBilling_UserLogin where logsequence = 999001")).text(); }

    suite::clsBilling billing;
    QString hospNum, doctorA, doctorB;
};

} // namespace partitiontest
