// The patient's ledger: what it loads into which box, the rules that switch its controls, the
// flag writes and the status save, and what a load must never do (write, keep stale rows,
// end the program).
#include "app/modar.h"
#include "ledger/ledger_statements.h"
#include "ledger_fixture.h"

using namespace ledgertest;
using ledger::frmPatientsLedger;

namespace {

const char* const kDischargedAR = "V.DcrDate is not null and V.IDNum not like 'P%'";

db::Recordset rows(const QStringList& columns, std::vector<std::vector<db::Value>> values)
{
    return db::Recordset(columns, std::move(values));
}

TEST_F(LedgerTest, AgeBucketsCountFromTheDischargeToToday)
{
    const auto a = account(QLatin1String(kDischargedAR));
    struct Case {
        const char* what;
        int daysAgo; // -1: no discharge date
        const char* age;
    } cases[] = {
        {"no discharge", -1, "Current"},
        {"45 days", 45, "30 Days"},
        {"exactly 120 days", 120, "120 Days & Over"},
        {"a future date", -3, ""},
    };
    for (const Case& c : cases) {
        const QDateTime now = testsupport::DemoDatabase::demoNow();
        const QString dcr = c.daysAgo == -1 ? QStringLiteral("NULL")
                                             : QStringLiteral("'%1'").arg(now.addDays(-c.daysAgo).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        db.server().execute(QStringLiteral("Update Patient_Data..tbPatient set DcrDate = %1 where IDNum = '%2'").arg(dcr, a.first));
        openLedger(a, [&](frmPatientsLedger& f) {
            EXPECT_EQ(text(f, "txtAge"), QLatin1String(c.age)) << c.what;
            EXPECT_EQ(text(f, "txtStartDate").isEmpty(), c.daysAgo == -1) << c.what;
        });
        ui::discardForms();
    }
}

TEST_F(LedgerTest, CompanyRowsFillThePrimaryThenOneToFiveAndSkipTheRest)
{
    const auto a = account(QLatin1String(kDischargedAR));
    const QStringList columns{"IsPrimary", "AccountNum", "Company", "Amount", "Invoice", "HospBill", "ProfFee"};
    auto company = [](bool primary, int n, db::Value amount) {
        return std::vector<db::Value>{primary, QStringLiteral("A%1").arg(n), QStringLiteral("COMPANY %1").arg(n), amount,
                                      QStringLiteral("0000000%1").arg(n), 0.0, 0.0};
    };
    struct Case {
        const char* what;
        int others;
        bool nullPrimaryAmount;
    } cases[] = {{"no company", -1, false}, {"one", 0, false}, {"six", 5, false}, {"seven", 6, false}, {"null amount", 1, true}};
    for (const Case& c : cases) {
        conn->canned.clear();
        if (c.others >= 0) {
            std::vector<std::vector<db::Value>> r{company(true, 0, c.nullPrimaryAmount ? db::Value::null() : db::Value(db::Currency::fromTenThousandths(50000000)))};
            for (int i = 1; i <= c.others; ++i)
                r.push_back(company(false, i, db::Value(db::Currency::fromTenThousandths(i * 10000000LL))));
            conn->canned[QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2")] = rows(columns, r);
        }
        openLedger(a, [&](frmPatientsLedger& f) {
            if (c.others < 0) {
                // The primary row keeps the admission's account and shows the whole bill.
                EXPECT_EQ(text(f, "txtTransferAmount", 3), text(f, "txtTotalBill")) << c.what;
                EXPECT_EQ(text(f, "txtAccountTransfer", 3), text(f, "txtAccount_0")) << c.what;
                EXPECT_FALSE(text(f, "txtAccountTransfer", 3).isEmpty()) << c.what;
                for (int i : ledger::kCompanyRows)
                    EXPECT_TRUE(text(f, "txtAccountTransfer", i).isEmpty()) << c.what;
                return;
            }
            EXPECT_EQ(text(f, "txtAccountTransfer", 3), "A0") << c.what;
            EXPECT_EQ(text(f, "txtCompany", 3), "COMPANY 0") << c.what;
            EXPECT_EQ(text(f, "txtTransferAmount", 3), c.nullPrimaryAmount ? "" : "5,000.00") << c.what;
            const int shown = std::min(c.others, 5);
            for (int k = 0; k < 5; ++k) {
                const int row = ledger::kCompanyRows[k];
                EXPECT_EQ(text(f, "txtAccountTransfer", row), k < shown ? QStringLiteral("A%1").arg(k + 1) : QString()) << c.what << k;
                EXPECT_EQ(text(f, "txtTransferAmount", row), k < shown ? QStringLiteral("%1,000.00").arg(k + 1) : QString()) << c.what;
                EXPECT_EQ(text(f, "txtInvoice", row), k < shown ? QStringLiteral("0000000%1").arg(k + 1) : QString()) << c.what;
            }
        });
        ui::discardForms();
    }
}

TEST_F(LedgerTest, RightsDischargeAndSiteSwitchTheControls)
{
    const auto discharged = account(QLatin1String(kDischargedAR));
    const auto admitted = account(QStringLiteral("V.IDNum not like 'P%' and V.IDNum <> '%1'").arg(discharged.first));
    db.server().execute(QStringLiteral("Update Patient_Data..tbPatient set DcrDate = NULL where IDNum = '%1'").arg(admitted.first));
    const auto stillAdmitted = std::pair{admitted.first, admitted.second};
    struct Case {
        bool rightsRow, isDischarged;
        const char* site;
    } cases[] = {
        {true, true, "RWZ"}, {true, true, "DEMO"}, {true, false, ""}, {false, true, "DEMO"}, {false, false, "RWZ"},
    };
    const QString rights = db.scalar(QStringLiteral("Select count(*) from Billing..tbFinancialUserSettings where UserID = 'DEMO' and FormType = '3'")).text();
    ASSERT_EQ(rights, "1");
    for (const Case& c : cases) {
        if (!c.rightsRow)
            db.server().execute(QStringLiteral("Update Billing..tbFinancialUserSettings set FormType = 'X' where UserID = 'DEMO' and FormType = '3'"));
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        const std::string what = std::string(c.rightsRow ? "rights" : "no rights") + (c.isDischarged ? " discharged " : " admitted ") + c.site;
        openLedger(c.isDischarged ? discharged : stillAdmitted, [&](frmPatientsLedger& f) {
            EXPECT_EQ(f.discharged(), c.isDischarged) << what;
            for (int i = 0; i <= 15; ++i) {
                const bool guarded = i == 0 || i == 3 || i == 4 || i == 8 || i == 10 || i == 11 || i == 14;
                const bool ruled = (i >= 1 && i <= 8) || (i >= 10 && i <= 13);
                const bool enabled = (!guarded || c.rightsRow) && (!ruled || c.isDischarged);
                EXPECT_EQ(button(f, i)->isEnabled(), enabled) << what << " button " << i;
                // What greys a button says why, each rule its own line under the caption; a
                // button nothing greys shows its caption alone.
                const QString tip = button(f, i)->toolTip();
                EXPECT_EQ(tip.contains(QLatin1String("Available once the admission is discharged.")), ruled && !c.isDischarged)
                    << what << " button " << i;
                EXPECT_EQ(tip.contains(QLatin1String("No user rights are set for you in this program.")), guarded && !c.rightsRow)
                    << what << " button " << i;
                if (enabled) {
                    EXPECT_EQ(tip, button(f, i)->text().remove(QLatin1Char('&'))) << what << " button " << i;
                }
            }
            for (int i : {16, 17, 18})
                EXPECT_EQ(button(f, i)->isVisibleTo(&f), QLatin1String(c.site) == QLatin1String("RWZ")) << what << " button " << i;
            EXPECT_EQ(check(f, "chkLateCharges")->isEnabled(), c.rightsRow) << what;
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtRemarks"))->isEnabled(), c.isDischarged) << what;
            EXPECT_EQ(f.control<QComboBox>(QStringLiteral("cmbStatus"))->isEnabled(), c.isDischarged) << what;
        });
        ui::discardForms();
        db.server().execute(QStringLiteral("Update Billing..tbFinancialUserSettings set FormType = '3' where UserID = 'DEMO' and FormType = 'X'"));
    }
}

TEST_F(LedgerTest, FlagStatementsForInAndOutPatients)
{
    using ledger::Flag;
    struct Case {
        Flag flag;
        const char* idnum;
        bool checked;
        const char* statement;
    } cases[] = {
        {Flag::BadDebt, "300001", true, "Update Patient_Data..tbPatient set BadDebt = '1' where IDNum = '300001'"},
        {Flag::BadDebt, "P500001", false, "Update Patient_Data..tbOutPatient set BadDebt = '0' where IDNum = 'P500001'"},
        {Flag::ExcludePHIC, "P500001", true, "Update Patient_Data..tbOutPatient set isPHIC = '1' where IDNum = 'P500001'"},
        {Flag::ExcludePHIC, "300001", true, "Update Patient_Data..tbPatient set isPHIC = '1' where IDNum = '300001'"},
        {Flag::MedicareAdjustment, "300001", false, "Update Patient_Data..tbPatient set isAdjust = '0' where IDNum = '300001'"},
        {Flag::MedicareAdjustment, "P500001", true, "Update Patient_Data..tbOutPatient set isAdjust = '1' where IDNum = 'P500001'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ledger::flagStatement(c.flag, QLatin1String(c.idnum), c.checked), QLatin1String(c.statement));
    EXPECT_EQ(ledger::lateChargesStatements(QStringLiteral("300001"), QStringLiteral("DEMO"), false),
              QStringList({"Billing..Velk_Save_LateChargesLog '300001', 'DEMO', 'CLOSE'",
                           "Billing..sp_Velk_UpdateReceivableOtherInfo '300001','0'"}));
    EXPECT_EQ(ledger::remarksStatement(QStringLiteral("300001"), QStringLiteral("O'BRIEN")),
              "Update Patient_Data..tbPatient2 Set Remarks ='O''BRIEN' WHERE Idnum = '300001'");
    EXPECT_EQ(ledger::remarksStatement(QStringLiteral("P500001"), QString(70, QLatin1Char('X'))),
              "Update Patient_Data..tbOutPatient Set Remarks ='" + QString(60, QLatin1Char('X')) + "' WHERE Idnum = 'P500001'");
}

TEST_F(LedgerTest, SaveSendsTheShownStatusOrTheLoadedOneAndKeepsApostrophes)
{
    const auto a = account(QLatin1String(kDischargedAR));
    db.server().execute(QStringLiteral("Update Billing..tbVelkMaster set AccountStatus = 1 where IDNum = '%1'").arg(a.first));
    struct Case {
        const char* shown;
        const char* sent;
        int stored;
    } cases[] = {{"B.D.", "2", 2}, {"O.K.", "0", 0}, {"WHATEVER", "1", 1}};
    for (const Case& c : cases) {
        db.server().execute(QStringLiteral("Update Billing..tbVelkMaster set AccountStatus = 1 where IDNum = '%1'").arg(a.first));
        openLedger(a, [&](frmPatientsLedger& f) {
            EXPECT_EQ(ledger::CurrentAccountStatus(), "1");
            f.control<QComboBox>(QStringLiteral("cmbStatus"))->setEditText(QLatin1String(c.shown));
            f.control<QLineEdit>(QStringLiteral("txtRemarks"))->setText(QStringLiteral("O'NEIL PAYS MONDAY"));
            recorder->clear();
            EXPECT_TRUE(f.SaveReceivableStatus());
            EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")),
                      QStringList{QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1','%2','DEMO'").arg(a.first, QLatin1String(c.sent))});
            EXPECT_EQ(ledger::CurrentAccountStatus(), QLatin1String(c.sent));
        });
        ui::discardForms();
        db::Recordset info = db.connection().open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '%1'").arg(a.first));
        EXPECT_EQ(info["AccountStatus"].toLong(), c.stored) << c.shown;
        EXPECT_EQ(info["Remarks"].text(), "O'NEIL PAYS MONDAY");
    }
}

TEST_F(LedgerTest, RemarksHoldSixtyCharactersAndANullOrOddStatusDoesNotStopTheLoad)
{
    const auto a = account(QLatin1String(kDischargedAR));
    conn->canned[QStringLiteral("BILLING..spVelk_SearchReceivableInfo")] =
        rows({"LastUpdateAR", "UserName", "AccountStatus", "Remarks", "lateCharges", "isAdjust"},
             {{db::Value::null(), QStringLiteral("X"), db::Value::null(), QString(80, QLatin1Char('R')), db::Value::null(), db::Value::null()}});
    openLedger(a, [&](frmPatientsLedger& f) {
        EXPECT_EQ(f.control<QComboBox>(QStringLiteral("cmbStatus"))->currentText(), "O.K.") << "a null status reads 0";
        EXPECT_EQ(ledger::CurrentAccountStatus(), "0");
        EXPECT_EQ(text(f, "txtRemarks").size(), 60);
        EXPECT_FALSE(check(f, "chkLateCharges")->isChecked());
    });
    ui::discardForms();
    conn->canned[QStringLiteral("BILLING..spVelk_SearchReceivableInfo")] =
        rows({"LastUpdateAR", "UserName", "AccountStatus", "Remarks", "lateCharges", "isAdjust"},
             {{db::Value::null(), QStringLiteral("X"), db::Value(std::int16_t(7)), QStringLiteral("R"), true, db::Value::null()}});
    openLedger(a, [&](frmPatientsLedger& f) {
        EXPECT_EQ(f.control<QComboBox>(QStringLiteral("cmbStatus"))->currentIndex(), -1);
        EXPECT_TRUE(check(f, "chkLateCharges")->isChecked()) << "the load went on";
        EXPECT_FALSE(text(f, "txtTotalBill").isEmpty());
        recorder->clear();
        EXPECT_TRUE(f.SaveReceivableStatus());
        EXPECT_EQ(sent(QStringLiteral("Billing..spVelk_UpdateReceivableInfo")),
                  QStringList{QStringLiteral("Billing..spVelk_UpdateReceivableInfo '%1', NULL ,'DEMO'").arg(a.first)})
            << "a status it could not show is not sent back";
    });
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(LedgerTest, TotalBillIsHospitalBillPlusFeesLessMedicare)
{
    const auto a = account(QLatin1String(kDischargedAR));
    conn->canned[QStringLiteral("Billing..sp_VELK_LoadConfinementBill")] =
        rows({"HospitalBill", "Medicare", "ProfFee"},
             {{db::Value(db::Currency::fromTenThousandths(100000000)), db::Value(db::Currency::fromTenThousandths(30000000)), db::Value(db::Currency::fromTenThousandths(25000000))}});
    conn->canned[QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2")] = rows({"IsPrimary"}, {});
    openLedger(a, [&](frmPatientsLedger& f) {
        EXPECT_EQ(text(f, "txtTotalHospBill"), "10,000.00");
        EXPECT_EQ(text(f, "txtProfFee"), "2,500.00");
        EXPECT_EQ(text(f, "txtTotalMedicare"), "3,000.00");
        EXPECT_EQ(text(f, "txtTotalBill"), "9,500.00");
        EXPECT_EQ(text(f, "txtTotalReceivable"), "9,500.00");
        EXPECT_EQ(text(f, "txtTransferAmount", 3), "9,500.00");
    });
}

TEST_F(LedgerTest, TotalBillOfTheDemoIsTheServersBill)
{
    const QString split = db.scalar(QStringLiteral("Select min(IDNum) from Billing..tbVelkMultipleCompanyMaster")).text();
    ASSERT_FALSE(split.isEmpty());
    const auto a = account(QStringLiteral("V.IDNum = '%1'").arg(split));
    db::Recordset bill = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(split));
    const std::int64_t total = bill["HospitalBill"].toCurrency().tenThousandths() + bill["ProfFee"].toCurrency().tenThousandths() - bill["Medicare"].toCurrency().tenThousandths();
    openLedger(a, [&](frmPatientsLedger& f) {
        QString shown = text(f, "txtTotalBill");
        EXPECT_EQ(db::Value(shown.remove(QLatin1Char(','))).toCurrency().tenThousandths(), total);
        EXPECT_FALSE(text(f, "txtAccountTransfer", 0).isEmpty()) << "a split admission shows its companies";
    });
}

TEST_F(LedgerTest, BlocklistMarkForAnUpperOrLowerCaseBOnly)
{
    const auto a = account(QLatin1String(kDischargedAR));
    for (auto [status, shown] : {std::pair{"b", true}, std::pair{"B", true}, std::pair{"B ", false}, std::pair{"", false}}) {
        db.server().execute(QStringLiteral("Update Patient_Data..tbMaster set PatientStatus = '%1' where HospNum = '%2'")
                                .arg(QLatin1String(status), a.second));
        openLedger(a, [&](frmPatientsLedger& f) {
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblBlockListed"))->isVisibleTo(&f), shown) << '"' << status << '"';
        });
        ui::discardForms();
    }
}

TEST_F(LedgerTest, LoadsWriteNothingAndASecondActivationSendsOnlyTheLogRemark)
{
    // An account with every flag set: bad debt, exclude PHIC, adjustment and open late charges.
    const auto a = account(QLatin1String(kDischargedAR));
    db.server().execute(QStringLiteral("Update Patient_Data..tbPatient set BadDebt = 1, isPHIC = 1, isAdjust = 1 where IDNum = '%1'").arg(a.first));
    db.server().execute(QStringLiteral("Update Billing..tbVelkMaster set LateCharges = 1 where IDNum = '%1'").arg(a.first));
    const int logRows = db.count(QStringLiteral("Billing..tbVelkLateChargesLog"));
    ledger::commands::add(QStringLiteral("cmdOptions_12"), [](frmPatientsLedger&) {
        (new ui::Form(QStringLiteral("frmOther")))->showModal();
    });
    openLedger(a, [&](frmPatientsLedger& f) {
        for (const char* box : {"chkBadDebt", "chkPHICOptional", "chkMedAdjustment", "chkLateCharges"})
            EXPECT_TRUE(check(f, box)->isChecked()) << box;
        EXPECT_EQ(logged, QStringList{QStringLiteral("DEMO|Open Patient Info %1;").arg(a.first)});
        button(f, 12)->click(); // a window opened from the ledger closes: the ledger is active again
        EXPECT_EQ(logged.size(), 2);
    });
    EXPECT_EQ(writes(), QStringList());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkLateChargesLog")), logRows);
}

TEST_F(LedgerTest, BoxClicksWriteKeyedByTheAdmissionAndTheIdBoxIsShownOnly)
{
    const auto a = account(QLatin1String(kDischargedAR) + QStringLiteral(" and isnull(V.LateCharges, 0) = 0"));
    const int logRows = db.count(QStringLiteral("Billing..tbVelkLateChargesLog"), QStringLiteral("IDNum = '%1'").arg(a.first));
    openLedger(a, [&](frmPatientsLedger& f) {
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->isReadOnly());
        f.control<QLineEdit>(QStringLiteral("txtIDNum"))->setText(QStringLiteral("300002"));
        recorder->clear();
        check(f, "chkBadDebt")->click();
        check(f, "chkLateCharges")->click();
        check(f, "chkLateCharges")->click();
        EXPECT_EQ(writes(), QStringList({QStringLiteral("Update Patient_Data..tbPatient set BadDebt = '1' where IDNum = '%1'").arg(a.first),
                                         QStringLiteral("Billing..Velk_Save_LateChargesLog '%1', 'DEMO', 'OPEN'").arg(a.first),
                                         QStringLiteral("Billing..sp_Velk_UpdateReceivableOtherInfo '%1','1'").arg(a.first),
                                         QStringLiteral("Billing..Velk_Save_LateChargesLog '%1', 'DEMO', 'CLOSE'").arg(a.first),
                                         QStringLiteral("Billing..sp_Velk_UpdateReceivableOtherInfo '%1','0'").arg(a.first)}));
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkLateChargesLog"), QStringLiteral("IDNum = '%1'").arg(a.first)), logRows + 2);
    EXPECT_TRUE(db.scalar(QStringLiteral("Select BadDebt from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first)).toBool());
}

TEST_F(LedgerTest, AFailingWriteShowsTheServersTextAndPutsTheBoxBack)
{
    // An admission that is no receivable account: the late-charges flag has nowhere to go.
    const QString n = db.scalar(QStringLiteral("Select min(P.IDNum) from Patient_Data..tbPatient P left join Billing..tbVelkMaster V "
                                               "on V.IDNum = P.IDNum where V.IDNum is null and P.DcrDate is not null")).text();
    ASSERT_FALSE(n.isEmpty());
    const QString h = db.scalar(QStringLiteral("Select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(n)).text();
    const int logRows = db.count(QStringLiteral("Billing..tbVelkLateChargesLog"));
    openLedger({n, h}, [&](frmPatientsLedger& f) {
        check(f, "chkLateCharges")->click();
        EXPECT_FALSE(check(f, "chkLateCharges")->isChecked());
        // The status save refuses as well; no success follows and the remarks are not kept.
        f.control<QLineEdit>(QStringLiteral("txtRemarks"))->setText(QStringLiteral("NOT KEPT"));
        EXPECT_FALSE(f.SaveReceivableStatus());
    });
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkLateChargesLog")), logRows);
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_TRUE(desktop.boxes.texts()[0].contains(QLatin1String("is not a receivable account"))) << desktop.boxes.texts()[0].toStdString();
    EXPECT_TRUE(db.scalar(QStringLiteral("Select Remarks from Patient_Data..tbPatient2 where IDNum = '%1'").arg(n)).isNull());
}

TEST_F(LedgerTest, AFailingLoadKeepsWhatItLoadedAndEachLoadStartsClean)
{
    const QString split = db.scalar(QStringLiteral("Select min(IDNum) from Billing..tbVelkMultipleCompanyMaster")).text();
    const auto a = account(QStringLiteral("V.IDNum = '%1'").arg(split));
    conn->canned[QStringLiteral("Billing..sp_VELK_LoadConfinementBill")] = rows({"HospitalBill", "Medicare", "ProfFee"}, {});
    ledger::commands::add(QStringLiteral("cmdOptions_11"), [this, split](frmPatientsLedger&) {
        // A partition takes the companies away, and the bill read fails once.
        db.server().execute(QStringLiteral("Delete from Billing..tbVelkMultipleCompanyMaster where IDNum = '%1'").arg(split));
        conn->canned.clear();
        conn->refused << QStringLiteral("Billing..sp_VELK_LoadConfinementBill");
        (new ui::Form(QStringLiteral("frmOther")))->showModal();
    });
    openLedger(a, [&](frmPatientsLedger& f) {
        EXPECT_TRUE(text(f, "txtTotalHospBill").isEmpty()) << "no bill row";
        EXPECT_FALSE(text(f, "txtAccountTransfer", 0).isEmpty());
        button(f, 11)->click();
        EXPECT_TRUE(text(f, "txtAccountTransfer", 0).isEmpty()) << "the companies are gone";
        EXPECT_FALSE(text(f, "txtPatientName", 0).isEmpty());
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.texts()[0].contains(QLatin1String("on purpose")));
}

TEST_F(LedgerTest, EscapeUnloadsAndF1RunsPatientInformationEvenWhenDisabled)
{
    const auto admitted = account(QStringLiteral("V.IDNum not like 'P%'"));
    db.server().execute(QStringLiteral("Update Patient_Data..tbPatient set DcrDate = NULL where IDNum = '%1'").arg(admitted.first));
    int info = 0;
    ledger::commands::add(QStringLiteral("cmdOptions_12"), [&](frmPatientsLedger&) { ++info; });
    openLedger(admitted, [&](frmPatientsLedger& f) {
        EXPECT_FALSE(button(f, 12)->isEnabled());
        QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtRemarks")), Qt::Key_F1);
        EXPECT_EQ(info, 1);
        button(f, 0)->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"This function is not available yet."});
        QTest::keyClick(f.control<QLineEdit>(QStringLiteral("txtHospNum")), Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded());
    });
}

TEST_F(LedgerTest, StatusHeldForTheAdmissionItWasLoadedFor)
{
    ledger::setCurrentAccountStatus(QStringLiteral("300001"), QStringLiteral("2"));
    EXPECT_EQ(ledger::CurrentAccountStatusFor(QStringLiteral("300001")), "2");
    EXPECT_EQ(ledger::CurrentAccountStatusFor(QStringLiteral("300002")), "");
    EXPECT_EQ(ModAR::UpdateReceivableInfoStatement(QStringLiteral("300002"), ledger::CurrentAccountStatusFor(QStringLiteral("300002")),
                                                   QStringLiteral("DEMO")),
              "Billing..spVelk_UpdateReceivableInfo '300002', NULL ,'DEMO'");
    EXPECT_EQ(ledger::statusCode(QStringLiteral(" B.D. "), QStringLiteral("0")), "2");
    EXPECT_EQ(ledger::statusCode(QStringLiteral("X"), QStringLiteral("1")), "1");
}

} // namespace

namespace {

TEST_F(LedgerTest, AVisitReadsTheOutPatientFilesAndShowsOPD)
{
    const auto v = account(QStringLiteral("V.IDNum like 'P%' and V.DcrDate is not null"));
    db.server().execute(QStringLiteral("Update Patient_Data..tbOutPatient set Remarks = 'CALL AFTER 5' where IDNum = '%1'").arg(v.first));
    const QString last = db.scalar(QStringLiteral("Select LastName from Patient_Data..tbMaster where HospNum = '%1'").arg(v.second)).text();
    openLedger(v, [&](frmPatientsLedger& f) {
        EXPECT_EQ(text(f, "txtRoom"), "OPD");
        EXPECT_EQ(text(f, "txtIDNum"), v.first);
        EXPECT_EQ(text(f, "txtPatientName", 0), last.trimmed());
        EXPECT_FALSE(text(f, "txtDcrDate").isEmpty());
        EXPECT_TRUE(f.discharged());
        EXPECT_EQ(text(f, "txtRemarks"), "CALL AFTER 5");
        EXPECT_FALSE(f.DisplayName.isEmpty());
        check(f, "chkPHICOptional")->click();
    });
    EXPECT_EQ(sent(QStringLiteral("Update Patient_Data..tbOutPatient set isPHIC")),
              QStringList{QStringLiteral("Update Patient_Data..tbOutPatient set isPHIC = '1' where IDNum = '%1'").arg(v.first)});
    EXPECT_TRUE(db.scalar(QStringLiteral("Select isPHIC from Patient_Data..tbOutPatient where IDNum = '%1'").arg(v.first)).toBool());
}

} // namespace
