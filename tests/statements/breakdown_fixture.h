#pragma once
// The bill breakdown against the small demo hospital: a fresh HMO admission (H003) with
//   room and board 2,000 less a 100 discount;
//   laboratory 1,000 on two items (600 and 400) less a 100 discount and a PHIC benefit of 200,
//     with a stored share of 300;
//   a payment of 500 (no part of the breakdown);
//   doctor A's fee 1,000 less a payment of 50, a discount of 100 and PHIC of 200, stored share 300;
// the billing component on the test connection.
#include "app/modar.h"
#include "controls/ctl_grid.h"
#include "ledger/ledger_fixture.h"
#include "platform/suite/billing.h"
#include "platform/suite/pick_list.h"
#include "statements/bill_breakdown.h"
#include <QCheckBox>

namespace breakdowntest {

class BreakdownTest : public ledgertest::LedgerTest {
protected:
    BreakdownTest()
    {
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctorA = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('399201', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', 'H003')")
                   .arg(hospNum));
        server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) "
                              "values ('399201', '%1', 'H003', 2)")
                   .arg(hospNum));
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('399202', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', 'H003')")
                   .arg(hospNum));
        line("RB", "", "D", "2000");
        line("DS", "RB", "C", "100");
        line("LB", "L1", "D", "600");
        line("LB", "L2", "D", "400");
        line("DS", "LB", "C", "100");
        line("MC", "LB", "C", "200");
        line("PY", "", "C", "500");
        line("MD", doctorA, "P", "1000");
        line("FP", doctorA, "P", "50");
        line("FD", doctorA, "P", "100");
        line("MP", doctorA, "P", "200");
        server(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Amount, DrCr) values "
                              "('399201', 'LB', '', 300, 'D')"));
        server(QStringLiteral("Insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, Amount, DrCr) values "
                              "('399201', 'MD', '%1', 300, 'P')")
                   .arg(doctorA));
        recorder->clear();
    }
    ~BreakdownTest() override
    {
        ModVELK::Billing = nullptr;
        ModVELK::BrowseRequested = false;
    }

    void server(const QString& sql) { db.server().execute(sql); }
    void line(const char* code, const QString& item, const char* side, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                              "DrCr, AccountNum, TransDate) values ('I', '399201', '%1', '%2', '%3', %4, '%5', 'H003', "
                              "'2026-02-05 12:00:00')")
                   .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    }

    // Opens a breakdown window on an admission and runs `script` while it is shown.
    template <class W>
    void open(const std::function<void(W&)>& script, const QString& account = QStringLiteral("H003"),
              const QString& id = QStringLiteral("399201"))
    {
        auto& f = ui::form<W>();
        f.HospNumber = hospNum;
        f.AdmissionNumber = id;
        f.AccountNum = account;
        f.AccountName = QStringLiteral("THE HMO");
        const QString name = QLatin1String(f.variant().formName);
        desktop.windows.whileModal(name, [&](QWidget& w) { script(static_cast<W&>(w)); });
        f.showModal();
    }

    // Types into a share cell as the grid writes it, then raises the grid's event.
    static void enter(statements::frmSOABreakDown& f, bool hospital, int row, int col, const QString& cellText)
    {
        ctlGrid* g = hospital ? f.grdHospCharges : f.grdProfFee;
        g->SetRow(row);
        g->SetText(row, col, cellText);
        hospital ? f.grdHospCharges_AfterValidate() : f.grdProfFee_AfterValidate();
    }
    // The first row whose column 0 holds that code.
    static int rowOf(const ctlGrid* g, const QString& code)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->GetText(r, 0) == code)
                return r;
        return -1;
    }
    int shareRows() { return db.scalar(QStringLiteral("Select count(*) from Billing..tbBillHMOCharges where IDNum = '399201'")).toInt(); }

    suite::clsBilling billing;
    QString hospNum, doctorA;
};

} // namespace breakdowntest
