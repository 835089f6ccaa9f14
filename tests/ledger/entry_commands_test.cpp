// Ledger buttons 3 and 8: the AR check with its manual-posting offer, the entry window opened
// with the three properties, the reloads afterwards; the procedures the window reads; and the
// code table's ledger groups.
#include "entry_fixture.h"
#include "ledger/ar_check.h"
#include "ledger/register_commands.h"
#include "app/selected_patient.h"
#include "patients/manual_posting.h"

using namespace ledgertest;
using ledger::frmPatientsLedger;
using ledger::frmTransactionEntry;

namespace {

TEST_F(EntryTest, ButtonsThreeAndEightOpenTheEntryWindowAndReloadAfterwards)
{
    app::commands::clear();
    ledger::registerCommands();
    const auto a = admission();
    struct Case {
        int button;
        const char* formType;
    };
    for (const Case c : {Case{3, "Transaction Entry"}, Case{8, "Transaction Correction Entry"}}) {
        QString hosp, adm, type;
        openLedger(a, [&](frmPatientsLedger& l) {
            desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"), [&](QWidget& w) {
                auto& f = static_cast<frmTransactionEntry&>(w);
                hosp = f.HospNum;
                adm = f.AdmissionNumber;
                type = f.FormType;
                EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), a.first) << "loaded before it is shown";
                recorder->clear();
            });
            button(l, c.button)->click();
            // The bill, the companies and the receivable information, in that order.
            const std::vector<QString> texts = recorder->texts();
            const auto at = [&](const char* head) {
                for (int i = 0; i < int(texts.size()); ++i)
                    if (texts[i].contains(QLatin1String(head)))
                        return i;
                return -1;
            };
            EXPECT_GE(at("sp_VELK_LoadConfinementBill"), 0);
            EXPECT_LT(at("sp_VELK_LoadConfinementBill"), at("sp_VELK_LoadMultipleCompanies_Ver2"));
            EXPECT_LT(at("sp_VELK_LoadMultipleCompanies_Ver2"), at("spVelk_SearchReceivableInfo"));
        });
        EXPECT_EQ(hosp, a.second);
        EXPECT_EQ(adm, a.first);
        EXPECT_EQ(type, QLatin1String(c.formType));
        ui::discardForms();
    }
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(EntryTest, ANonReceivableAdmissionGetsTheManualPostingOffer)
{
    app::commands::clear();
    ledger::registerCommands();
    // An admission of the demo that is no receivable account.
    const QString idnum = scalarText(QStringLiteral("Select min(P.IDNum) From Patient_Data..tbPatient P Where P.DcrDate is not null "
                                                    "and not exists (Select * From Billing..tbVelkMaster V Where V.IDNum = P.IDNum)"));
    ASSERT_FALSE(idnum.isEmpty());
    const QString hosp = scalarText(QStringLiteral("Select HospNum From Patient_Data..tbPatient Where IDNum = '%1'").arg(idnum));
    // The docked list would show someone else: the offer must not go there.
    ModVELK::ReadDockedList = [] {
        ModVELK::DockedListRow r;
        r.listEnabled = r.hasSelectedRow = true;
        r.hospNum = QStringLiteral("OTHER");
        r.admissionNumber = QStringLiteral("999999");
        return r;
    };
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        for (int b : {3, 8}) {
            QString postedHosp, postedAdm;
            bool ledgerOpen = false;
            desktop.boxes.answer(answer);
            if (answer == ui::Answer::Yes)
                desktop.windows.whileModal(QStringLiteral("frmManualPosting"), [&](QWidget& w) {
                    auto& m = static_cast<frmManualPosting&>(w);
                    postedHosp = m.HospNum;
                    postedAdm = m.AdmissionNumber;
                });
            openLedger({idnum, hosp}, [&](frmPatientsLedger& l) {
                button(l, b)->setEnabled(true);
                button(l, b)->click();
                ledgerOpen = l.isLoaded();
            });
            const auto& box = desktop.boxes.last();
            EXPECT_EQ(box.title, "Notification");
            EXPECT_EQ(box.text, "Sorry you are not allowed to use this option to non-AR patients!\n"
                                  "To post charges to this patient you have to manually post it.\n"
                                  "Do you want to proceed with manual posting?");
            EXPECT_EQ(box.icon, ui::Icon::Question);
            EXPECT_EQ(ledgerOpen, answer == ui::Answer::No) << b;
            if (answer == ui::Answer::Yes) {
                EXPECT_EQ(postedHosp, hosp) << "the ledger's own patient";
                EXPECT_EQ(postedAdm, idnum);
            }
            EXPECT_FALSE(desktop.windows.names().contains(QStringLiteral("frmTransactionEntry")));
            ui::discardForms();
        }
    }
    EXPECT_EQ(sent(QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = ")).value(0),
              QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = '%1'").arg(idnum));
}

TEST_F(EntryTest, AFailingReceivableCheckIsReportedNotTakenForANonReceivable)
{
    app::commands::clear();
    ledger::registerCommands();
    conn->refused << QStringLiteral("Select * from Billing..tbVelkMaster");
    openLedger(admission(), [&](frmPatientsLedger& l) {
        button(l, 3)->click();
        EXPECT_TRUE(l.isLoaded());
    });
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().text, "The ledger could not do this.\n\nThe statement failed on purpose.");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(desktop.windows.names().contains(QStringLiteral("frmTransactionEntry")));
    EXPECT_EQ(desktop.pointer.current(), ui::Pointer::Default);
}

TEST_F(EntryTest, TypedCodesReachStatementsQuoted)
{
    EXPECT_EQ(ledger::arAccountStatement(QStringLiteral("1'2")), "Select * from Billing..tbVelkMaster where IDNum = '1''2'");
    EXPECT_EQ(ledger::entry::companyStatement(QStringLiteral("A'B")), "select * from BUILD_FILE..tbCoCompany where AccountNum = 'A''B'");
    EXPECT_EQ(ledger::entry::disbursementTypeStatement(QStringLiteral("1"), QStringLiteral("D'1"), QStringLiteral("R")),
              "Billing..sp_Velk_GetDisbursementType '1','D''1','R'");
    EXPECT_EQ(ledger::entry::isHmoStatement(QStringLiteral("P'1")), "Select Billing.dbo.fn_IsHMO('P''1') as IsHMO");
}

TEST_F(EntryTest, DoctorsCodesCarryTheLedgerGroupOfTheirSign)
{
    db::Recordset rs = db.connection().open(QStringLiteral("Select RevenueID, Sign, LGRP From Build_File..tbCoRevenueCode Where DrCr = 'P'"));
    int codes = 0;
    for (; !rs.eof(); rs.moveNext(), ++codes) {
        const QString expected = rs["Sign"].toDouble() > 0 ? QStringLiteral("F") : QStringLiteral("S");
        EXPECT_EQ(rs["LGRP"].text().trimmed(), expected) << rs["RevenueID"].text().toStdString();
    }
    EXPECT_GE(codes, 5);
    EXPECT_EQ(scalarText(QStringLiteral("Select LGRP From Build_File..tbCoRevenueCode Where RevenueID = 'MD'")), "F");
    EXPECT_EQ(scalarText(QStringLiteral("Select LGRP From Build_File..tbCoRevenueCode Where RevenueID = 'FP'")), "S");
}

TEST_F(EntryTest, ProceduresOfTheEntryWindow)
{
    // fn_IsHMO follows the class of the account that pays.
    const QString hmoVisit = scalarText(QStringLiteral("Select min(O.IDNum) From Patient_Data..tbOutPatient O, Build_File..tbCoCompany C "
                                                       "Where C.AccountNum = O.AccountNum and C.Class = 'HMO'"));
    const QString corpVisit = scalarText(QStringLiteral("Select min(O.IDNum) From Patient_Data..tbOutPatient O, Build_File..tbCoCompany C "
                                                        "Where C.AccountNum = O.AccountNum and C.Class = 'CORP'"));
    EXPECT_EQ(scalarText(QStringLiteral("Select Billing.dbo.fn_IsHMO('%1')").arg(hmoVisit)), "Y");
    EXPECT_EQ(scalarText(QStringLiteral("Select Billing.dbo.fn_IsHMO('%1')").arg(corpVisit)), "N");
    EXPECT_EQ(scalarText(QStringLiteral("Select Billing.dbo.fn_IsHMO('NONE')")), "N");

    // The split's accounts, the primary first; none without a split.
    const QString split = scalarText(QStringLiteral("Select min(IDNum) From Billing..tbVelkMultipleCompanyMaster"));
    db::Recordset companies = db.connection().open(QStringLiteral("Billing..sp_Velk_SearchMultipleCompany '%1'").arg(split));
    ASSERT_FALSE(companies.eof());
    db::Recordset shown = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '%1'").arg(split));
    EXPECT_EQ(companies["code"].text().trimmed(), shown["AccountNum"].text().trimmed()) << "the primary first";
    EXPECT_EQ(companies["Company"].text(), shown["Company"].text());
    EXPECT_GE(companies.recordCount(), 2);
    EXPECT_TRUE(db.connection().open(QStringLiteral("Billing..sp_Velk_SearchMultipleCompany 'NONE'")).eof());

    // The disbursement type of a posted line, none for a line never posted.
    db::Recordset fp = db.connection().open(QStringLiteral("Select top 1 IDNum, ItemID, RefNum, ARTransDate From Billing..tbVelkTransactions "
                                                           "Where DisbursementType = 'AR'"));
    ASSERT_FALSE(fp.eof());
    db::Recordset type = db.connection().open(QStringLiteral("Billing..sp_Velk_GetDisbursementType '%1','%2','%3'")
                                                  .arg(fp["IDNum"].text(), fp["ItemID"].text(), fp["RefNum"].text()));
    ASSERT_FALSE(type.eof());
    EXPECT_EQ(type["DisbursementType"].text(), "AR");
    EXPECT_EQ(type["ARTransDate"].toDate(), fp["ARTransDate"].toDate());
    EXPECT_TRUE(db.connection().open(QStringLiteral("Billing..sp_Velk_GetDisbursementType 'NONE','X','Y'")).eof());
}

} // namespace
