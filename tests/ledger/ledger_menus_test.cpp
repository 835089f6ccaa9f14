// The ledger's own commands: the reports of its buttons and menus (file, values in order,
// subreports, caption), recompute, save, close and next patient, the undoing of a
// consolidation, and the charge-slip reprint. A failing step shows the server's text and no
// success message follows it.
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "ledger/ledger_menus.h"
#include "ledger/register_commands.h"
#include "ledger/reprint_slip.h"
#include "ledger_fixture.h"
#include "patients/lookup.h"
#include "platform/report/report.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>

using namespace ledgertest;
using ledger::frmPatientsLedger;

namespace {

const char* const kDischargedAdmission = "V.DcrDate is not null and V.IDNum not like 'P%'";
const char* const kDischargedVisit = "V.DcrDate is not null and V.IDNum like 'P%'";

// What a viewer showed: the report file, its values in order, each subreport's values, the
// caption and the text of its pages.
struct Shown {
    QString file, caption, text;
    QStringList values;
    std::map<QString, QStringList> subreports;
};

QStringList valuesOf(report::Report& r)
{
    QStringList out;
    for (int i = 0; i < r.parameterCount(); ++i) {
        const auto v = r.parameterValue(i);
        out << (v ? v->text() : QStringLiteral("<none>"));
    }
    return out;
}

class LedgerMenusTest : public LedgerTest {
protected:
    LedgerMenusTest()
    {
        ledger::registerLedgerMenuCommands();
        QString root = qEnvironmentVariable("TALMERON_SOURCE_DIR");
        if (root.isEmpty())
            root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
        ModVELK::ReportPath = QDir::toNativeSeparators(QDir::cleanPath(root + QStringLiteral("/reports/files/common")));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("118 Pelindra Avenue, Sorvada City");
    }
    ~LedgerMenusTest() override { ModVELK::ReleaseReport(); }

    // Opens the ledger as the program does (AccountNum included) and runs `script` in it.
    void open(const std::pair<QString, QString>& a, const std::function<void(frmPatientsLedger&)>& script)
    {
        auto& f = ui::form<frmPatientsLedger>();
        f.HospNum = a.second;
        f.AdmissionNumber = a.first;
        f.AccountNum = db.scalar(QStringLiteral("Select AccountNum from Billing..tbVelkMaster where IDNum = '%1'").arg(a.first)).text();
        desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"), [&](QWidget& w) {
            recorder->clear();
            script(static_cast<frmPatientsLedger&>(w));
        });
        f.showModal();
    }

    // The next modal report viewer's report, read into `out` (subreports by name).
    void expectViewer(Shown& out, const QStringList& subreports = {})
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&out, subreports](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            const auto r = v.shownReport();
            out.file = r->name();
            out.caption = v.windowTitle();
            out.values = valuesOf(*r);
            for (const QString& s : subreports)
                out.subreports[s] = valuesOf(r->openSubreport(s));
            out.text = reportText(*r);
        });
    }
    static QString reportText(report::Report& r)
    {
        QString s;
        const auto doc = r.document();
        for (int i = 0; i < doc->pageCount(); ++i)
            s += doc->pageText(i) + QLatin1Char('\n');
        return s;
    }

    // Presses the button that opens `menu` and runs its entry `entry`.
    static void choose(frmPatientsLedger& f, int button, const char* menu, const char* entry)
    {
        ledgerTestButton(f, button)->click();
        auto* m = f.findChild<QMenu*>(QLatin1String(menu));
        ASSERT_TRUE(m) << menu;
        EXPECT_TRUE(m->isVisible()) << "a plain press opens the menu";
        m->hide();
        auto* a = f.findChild<QAction*>(QLatin1String(entry));
        ASSERT_TRUE(a) << entry;
        a->trigger();
    }
    static QPushButton* ledgerTestButton(frmPatientsLedger& f, int i) { return button(f, i); }

    QString address() const { return ModVELK::HospitalInfo.Address1; }
};

TEST_F(LedgerMenusTest, EachReportOpensItsFileWithItsValuesSubreportsAndCaption)
{
    const auto a = account(QLatin1String(kDischargedAdmission));
    const db::Recordset name = db.connection().open(QStringLiteral("Billing..sp_VELK_GetAccountName '%1'").arg(a.second));
    const QString accountName = name.eof() ? QString() : name["Company"].text().toUpper();
    const QString accountAddress = name.eof() ? QString() : name["Address"].text().toUpper();
    struct Case {
        int button;
        const char* menu;
        const char* entry;
        const char* file;
        const char* caption;
    } cases[] = {
        {6, nullptr, nullptr, "ListOfAREntries.rpt", "List of AR Entries"},
        {2, "mnuReceivableLedger", "mnuComplete", "ReceivableLedger.rpt", "Receivable Ledger"},
        {2, "mnuReceivableLedger", "mnuCompleteWithProfFee", "ReceivableLedger.rpt", "Receivable Ledger"},
        {2, "mnuReceivableLedger", "mnuEmployeesMedicines", "ReceivableLedger.rpt", "Receivable Ledger"},
        {2, "mnuReceivableLedger", "mnuExcludingMedicines", "ReceivableLedger.rpt", "Receivable Ledger"},
        {4, "mnuReports", "mnuHistoryOfRoomAccomodation", "HistoryOfRoomAccomodation.rpt", "History Of Room Accomodation"},
        {4, "mnuReports", "mnuPatientInformation", "PatientInformation.rpt", "Patient Information"},
        {4, "mnuReports", "mnuUpdateAccountHistory", "AccountNumHistory.rpt", "Update Account History"},
        {4, "mnuReports", "mnuHBPS", "HBPSCommunication.rpt", "Patient's Hospital Bill Processing Sheet"},
    };
    const std::map<QString, const char*> kinds = {{"mnuComplete", "C"}, {"mnuCompleteWithProfFee", "P"},
                                                  {"mnuEmployeesMedicines", "M"}, {"mnuExcludingMedicines", "E"}};
    open(a, [&](frmPatientsLedger& f) {
        const QString n = a.first;
        const QString fullName = text(f, "txtPatientName", 0) + ", " + text(f, "txtPatientName", 1) + " " + text(f, "txtPatientName", 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.entry ? c.entry : c.file);
            Shown s;
            const bool info = c.entry && QLatin1String(c.entry) == QLatin1String("mnuPatientInformation");
            expectViewer(s, info ? QStringList{"Diagnosis", "Exams"} : QStringList{});
            if (c.menu)
                choose(f, c.button, c.menu, c.entry);
            else
                button(f, c.button)->click();
            EXPECT_EQ(s.file, QLatin1String(c.file));
            EXPECT_EQ(s.caption, QLatin1String(c.caption));
            QStringList values;
            const QString file = QLatin1String(c.file);
            if (file == QLatin1String("ReceivableLedger.rpt"))
                values = {a.second, QLatin1String(kinds.at(QLatin1String(c.entry))), address(), accountName, accountAddress};
            else if (file == QLatin1String("HistoryOfRoomAccomodation.rpt") || file == QLatin1String("AccountNumHistory.rpt"))
                values = {n, f.DisplayName};
            else
                values = {n, address()};
            EXPECT_EQ(s.values, values);
            if (info) {
                EXPECT_EQ(s.subreports["Diagnosis"], QStringList{n});
                EXPECT_EQ(s.subreports["Exams"], QStringList({n, fullName, n, a.second}));
                EXPECT_TRUE(s.text.contains(QLatin1String("ADMITTING"))) << "the diagnoses print";
            }
        }
        EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('|').toStdString();
        EXPECT_EQ(ui::mousePointer(), ui::Pointer::Default);
    });
}

TEST_F(LedgerMenusTest, ListOfAREntriesAndTheReceivableLedgerEndAtTheLedgersTotals)
{
    const auto a = account(QLatin1String(kDischargedAdmission));
    open(a, [&](frmPatientsLedger& f) {
        Shown s;
        expectViewer(s);
        button(f, 6)->click();
        const QString total = text(f, "txtTotalBill");
        ASSERT_FALSE(total.isEmpty());
        EXPECT_TRUE(s.text.contains(QStringLiteral("Total:")));
        // The last amount of the report (the total's balance column) is the ledger's Total Bill.
        const QString totals = s.text.section(QStringLiteral("Total:"), -1);
        EXPECT_TRUE(totals.contains(total)) << totals.toStdString() << " / " << total.toStdString();
    });
    // "Complete With Professional Fee" ends at the sum of the patient's accounts' bills.
    double expected = 0;
    db::Recordset accounts = db.connection().open(QStringLiteral("Select IDNum from Billing..tbVelkMaster where HospNum = '%1'").arg(a.second));
    for (; !accounts.eof(); accounts.moveNext()) {
        db::Recordset b = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(accounts["IDNum"].text()));
        expected += double(b["HospitalBill"].toCurrency().tenThousandths() + b["ProfFee"].toCurrency().tenThousandths() - b["Medicare"].toCurrency().tenThousandths()) / 10000;
    }
    ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ReceivableLedger.rpt")),
                        {a.second, QStringLiteral("P"), address(), QString(), QString()});
    const QString text = reportText(*ModVELK::CurrentReport());
    EXPECT_TRUE(text.section(QStringLiteral("Grand Total:"), -1).contains(QLocale(QLocale::English).toString(expected, 'f', 2)))
        << text.toStdString();
}

TEST_F(LedgerMenusTest, EmployeesMedicinesAreOneDefinitionThatSplitsTheCompleteLedger)
{
    // An employee's admission with a pharmacy, a supply and a laboratory line: kinds M and E
    // split the complete ledger's hospital lines between them.
    const QString hosp = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
    auto exec = [&](const QString& sql) { db.server().execute(sql); };
    exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) values "
                        "('398001', '%1', '2026-02-01', '2026-02-03', 'E001')").arg(hosp));
    exec(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('398001', '%1', 'E001', 0)").arg(hosp));
    for (const char* line : {"'PH', 'D', 300", "'CS', 'D', 40", "'LB', 'D', 500", "'MD', 'P', 1000"})
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, TransDate) "
                            "values ('I', '398001', '%1', %2, '2026-02-02')").arg(hosp, QLatin1String(line)));
    auto count = [&](const char* kind) {
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ReceivableLedger.rpt")), {hosp, QLatin1String(kind), address(), QString(), QString()});
        const report::Grid g = ModVELK::CurrentReport()->detailGrid();
        return int(g.rows.size());
    };
    const int all = count("P"), hospital = count("C"), medicines = count("M"), others = count("E");
    EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkEmployeesMedicines"), QStringLiteral("IDNum = '398001'")), 2);
    EXPECT_GE(medicines, 2);
    EXPECT_EQ(medicines + others, all);
    EXPECT_EQ(all - hospital, db.count(QStringLiteral("Billing..tbVelkTransactions T join Billing..tbVelkMaster V on V.IDNum = T.IDNum"),
                                       QStringLiteral("V.HospNum = '%1' and T.DrCr = 'P'").arg(hosp)));
}

TEST_F(LedgerMenusTest, MenusShowTheirEntriesAndLaterWindowsAnswerNotAvailable)
{
    const auto a = account(QLatin1String(kDischargedAdmission));
    open(a, [&](frmPatientsLedger& f) {
        const std::map<int, std::pair<const char*, QStringList>> menus = {
            {2, {"mnuReceivableLedger", {"Excluding Employees Medicines", "Complete", "Employees Medicines",
                                         "Complete With Professional Fee", "Confinement Balances"}}},
            {4, {"mnuReports", {"Reminder Letter", "Promissory Note", "History of Room Accomodation",
                                "Patient Admission Information", "Update Account History", "HBPS", "Clearance"}}},
            {18, {"mnuCon", {"Consolidate", "Unconsolidate"}}}};
        for (const auto& [index, menu] : menus) {
            ledger::commands::run(ui::controlName(QStringLiteral("cmdOptions"), index), f);
            auto* m = f.findChild<QMenu*>(QLatin1String(menu.first));
            ASSERT_TRUE(m);
            EXPECT_TRUE(m->isVisible());
            QStringList captions;
            for (QAction* act : m->actions())
                captions << act->text();
            EXPECT_EQ(captions, menu.second);
            m->hide();
        }
        for (const char* entry : {"mnuConfinementBalances", "mnuReminder", "mnuPromisory", "mnuConsolidate"})
            f.findChild<QAction*>(QLatin1String(entry))->trigger();
        for (int i : {0, 1, 5, 11, 12, 14, 15})
            button(f, i)->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList(11, QStringLiteral("This function is not available yet.")));
        f.findChild<QAction*>(QStringLiteral("mnuClearance"))->trigger();
        EXPECT_EQ(desktop.boxes.shown.size(), 11u) << "Clearance does nothing";
        EXPECT_TRUE(f.isLoaded());
        button(f, 9)->click();
        EXPECT_FALSE(f.isLoaded()) << "Close/Cancel";
    });
    EXPECT_EQ(desktop.windows.names(), QStringList{"frmPatientsLedger"});
}

TEST_F(LedgerMenusTest, RecomputeChecksTheInvoiceThenRecomputesReloadsAndTells)
{
    const auto admission = account(QLatin1String(kDischargedAdmission));
    const auto visit = account(QLatin1String(kDischargedVisit));
    struct Case {
        std::pair<QString, QString> account;
        bool invoiced;
        bool fails;
        QString procedure;
    } cases[] = {
        {admission, false, false, "Billing..sp_VELK_RecomputeInPatient"},
        {visit, false, false, "Billing..sp_VELK_RecomputeOutPatient"},
        {admission, true, false, ""},
        {admission, false, true, "Billing..sp_VELK_RecomputeInPatient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.first.toStdString() + (c.invoiced ? " invoiced" : "") + (c.fails ? " failing" : ""));
        desktop.boxes.shown.clear();
        conn->refused.clear();
        if (c.fails)
            conn->refused << QStringLiteral("Billing..sp_VELK_Recompute");
        const QString account = db.scalar(QStringLiteral("Select AccountNum from Billing..tbVelkMaster where IDNum = '%1'").arg(c.account.first)).text();
        db.server().execute(QStringLiteral("Delete from Billing..tbVelkInvoiceDetail where IDNum = '%1'").arg(c.account.first));
        if (c.invoiced) {
            db.server().execute(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum) "
                                               "values ('00009901', 'I', '%1')").arg(account));
            db.server().execute(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) "
                                               "values ('00009901', 'I', '%1', '%2')").arg(c.account.first, account));
        }
        open(c.account, [&](frmPatientsLedger& f) {
            ASSERT_TRUE(button(f, 10)->isEnabled());
            button(f, 10)->click();
            const std::vector<QString> t = recorder->texts();
            const QStringList texts(t.begin(), t.end());
            const qsizetype recompute = texts.indexOf(QRegularExpression(QStringLiteral("^Billing..sp_VELK_Recompute.*")));
            const qsizetype reload = texts.indexOf(QRegularExpression(QStringLiteral("^Billing..sp_VELK_LoadConfinementBill.*")));
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            const ui::MessageBoxRequest& box = desktop.boxes.shown[0];
            if (c.invoiced) {
                EXPECT_EQ(recompute, -1) << "nothing recomputed";
                EXPECT_EQ(reload, -1) << "nothing reloaded";
                EXPECT_EQ(box.text, "Patient's account has already been invoiced.\nCancel Invoice number first before doing this option.");
                EXPECT_EQ(box.title, "Important!");
                EXPECT_EQ(box.icon, ui::Icon::Information);
            } else if (c.fails) {
                EXPECT_EQ(box.icon, ui::Icon::Critical);
                EXPECT_TRUE(box.text.contains(QLatin1String("on purpose"))) << "the server's text";
                EXPECT_EQ(reload, -1);
            } else {
                ASSERT_GE(recompute, 0);
                EXPECT_EQ(texts[recompute], QStringLiteral("%1 '%2'").arg(c.procedure, c.account.first));
                EXPECT_GT(reload, recompute) << "the ledger reloads after the recompute";
                EXPECT_EQ(box.text, "Patient's confinement bill has been recomputed");
                EXPECT_EQ(box.title, QLatin1String(ui::programTitle));
                EXPECT_EQ(box.buttons, ui::Buttons::OKOnly);
            }
            EXPECT_EQ(ui::mousePointer(), ui::Pointer::Default);
        });
        ui::discardForms();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select LastUpdateAR from Billing..tbVelkMaster where IDNum = '%1'").arg(visit.first)).toDate(),
              testsupport::DemoDatabase::demoNow());
}

TEST_F(LedgerMenusTest, SaveTellsSuccessOnlyWhenTheStatusWasSaved)
{
    const auto a = account(QLatin1String(kDischargedAdmission));
    for (bool fails : {false, true}) {
        desktop.boxes.shown.clear();
        conn->refused.clear();
        if (fails)
            conn->refused << QStringLiteral("Billing..spVelk_UpdateReceivableInfo");
        open(a, [&](frmPatientsLedger& f) {
            f.control<QLineEdit>(QStringLiteral("txtRemarks"))->setText(fails ? QStringLiteral("NOT KEPT") : QStringLiteral("CALL O'HARA"));
            button(f, 13)->click();
            ASSERT_EQ(desktop.boxes.shown.size(), 1u);
            if (fails) {
                EXPECT_EQ(desktop.boxes.shown[0].icon, ui::Icon::Critical);
                EXPECT_TRUE(desktop.boxes.shown[0].text.contains(QLatin1String("on purpose")));
            } else {
                EXPECT_EQ(desktop.boxes.shown[0].text, "Receivable Status and Remarks info were updated.");
                EXPECT_EQ(desktop.boxes.shown[0].title, "Notification");
            }
        });
        ui::discardForms();
    }
    EXPECT_EQ(db.connection().open(QStringLiteral("BILLING..spVelk_SearchReceivableInfo '%1'").arg(a.first))["Remarks"].text(), "CALL O'HARA");
}

TEST_F(LedgerMenusTest, NextPatientClosesTheLedgerAndListsThePatientsAdmissions)
{
    app::commands::clear();
    ledger::commands::clear();
    ledger::registerCommands();
    const QString hosp = db.scalar(QStringLiteral("Select top 1 HospNum from Billing..tbVelkMaster where DcrDate is not null "
                                                  "group by HospNum having count(*) > 1 order by HospNum")).text();
    ASSERT_FALSE(hosp.isEmpty());
    const auto a = account(QStringLiteral("V.HospNum = '%1' and V.DcrDate is not null").arg(hosp));
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a choice" : "closed without a choice");
        QString chosen;
        int rows = 0;
        QString formType, criteria;
        open(a, [&](frmPatientsLedger& f) {
            desktop.windows.whileModal(QStringLiteral("frmLookUp"), [&](QWidget& w) {
                auto& look = static_cast<patients::frmLookUp&>(w);
                formType = look.FormType;
                criteria = look.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
                EXPECT_EQ(ui::loadedForm(QStringLiteral("frmPatientsLedger")), nullptr) << "the ledger is gone first";
                auto* grid = look.control<QTableWidget>(QStringLiteral("grdLookup"));
                rows = grid->rowCount();
                if (!choose)
                    return;
                grid->setCurrentCell(rows - 1, 1);
                desktop.windows.whileModal(QStringLiteral("frmPatientsLedger"),
                                           [&](QWidget& l) { chosen = static_cast<frmPatientsLedger&>(l).AdmissionNumber; });
                look.Choose();
            });
            button(f, 7)->click();
        });
        EXPECT_EQ(formType, "Patient's Ledger");
        EXPECT_EQ(criteria, hosp);
        EXPECT_GE(rows, 2);
        if (choose)
            EXPECT_FALSE(chosen.isEmpty()) << "the chosen admission's ledger opened";
        else
            EXPECT_EQ(desktop.windows.names(), QStringList({"frmPatientsLedger", "frmLookUp"})) << "no ledger open";
        EXPECT_EQ(ui::loadedForm(QStringLiteral("frmPatientsLedger")), nullptr);
        desktop.windows.shown.clear();
        ui::discardForms();
    }
    app::commands::clear();
}

TEST_F(LedgerMenusTest, UnconsolidateChecksAsksAndTellsTheOutcome)
{
    const QString consolidated = db.scalar(QStringLiteral("Select top 1 P.IDNum from Patient_Data..tbPatient P where exists (Select 1 from "
                                                          "Billing..tbVelkTransactions T where T.IDNum = P.IDNum and "
                                                          "T.CarriedIDNum = P.OPDIdnum)")).text();
    ASSERT_FALSE(consolidated.isEmpty()) << "the demo has a consolidated admission";
    const QString visitNum = db.scalar(QStringLiteral("Select OPDIdnum from Patient_Data..tbPatient where IDNum = '%1'").arg(consolidated)).text();
    const auto carried = account(QStringLiteral("V.IDNum = '%1'").arg(consolidated));
    const auto plain = account(QLatin1String(kDischargedAdmission));
    const auto visit = account(QLatin1String(kDischargedVisit));
    auto bill = [&](const QString& n) {
        db::Recordset b = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(n));
        return b["HospitalBill"].toCurrency().tenThousandths() + b["ProfFee"].toCurrency().tenThousandths() - b["Medicare"].toCurrency().tenThousandths();
    };
    EXPECT_EQ(bill(visitNum), 0) << "the visit's lines were carried";
    struct Case {
        const char* what;
        std::pair<QString, QString> account;
        std::vector<ui::Answer> answers;
        bool fails;
        QStringList texts;
        bool sent;
    } cases[] = {
        {"a visit", visit, {}, false, {ledger::kOutPatientRefusal}, false},
        {"not consolidated", plain, {}, false, {ledger::kNotConsolidatedText}, false},
        {"No", carried, {ui::Answer::No}, false, {ledger::kUnconsolidateQuestion}, false},
        {"Yes, refused", carried, {ui::Answer::Yes}, true, {ledger::kUnconsolidateQuestion, ledger::kUnconsolidateFailedText}, true},
        {"Yes", carried, {ui::Answer::Yes}, false, {ledger::kUnconsolidateQuestion, ledger::kUnconsolidatedText}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.shown.clear();
        for (ui::Answer answer : c.answers)
            desktop.boxes.answer(answer);
        conn->refused.clear();
        if (c.fails)
            conn->refused << QStringLiteral("Billing..sp_BILLING_UnConsolidate");
        const qint64 before = bill(visitNum);
        open(c.account, [&](frmPatientsLedger& f) {
            ledger::ledgerMenu(f, QStringLiteral("mnuCon"))->findChild<QAction*>(QStringLiteral("mnuUnconsolidate"))->trigger();
            EXPECT_EQ(desktop.boxes.texts(), c.texts);
            const QStringList undo = sent(QStringLiteral("Billing..sp_BILLING_UnConsolidate"));
            EXPECT_EQ(undo.size(), c.sent ? 1 : 0);
            if (c.sent) {
                EXPECT_EQ(undo[0], QStringLiteral("Billing..sp_BILLING_UnConsolidate '%1', '%2', 'DEMO'").arg(c.account.first, c.account.second));
            }
        });
        ui::discardForms();
        if (QLatin1String(c.what) == QLatin1String("Yes"))
            EXPECT_GT(bill(visitNum), 0) << "the visit's balance is back";
        else
            EXPECT_EQ(bill(visitNum), before);
    }
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[1].icon, ui::Icon::Information);
    EXPECT_TRUE(db.connection().open(QStringLiteral("Billing..sp_Billing_CheckIfConsolidated '%1'").arg(consolidated)).eof());
}

TEST(LedgerMenuStatements, NumbersGoInQuotedAndDigitsTellAnAdmission)
{
    struct Case {
        QString built, expected;
    } cases[] = {
        {ledger::recomputeStatement("300001"), "Billing..sp_VELK_RecomputeInPatient '300001'"},
        {ledger::recomputeStatement("P500001"), "Billing..sp_VELK_RecomputeOutPatient 'P500001'"},
        {ledger::recomputeStatement("30'01"), "Billing..sp_VELK_RecomputeOutPatient '30''01'"},
        {ledger::accountNameStatement("0010'001"), "Billing..sp_VELK_GetAccountName '0010''001'"},
        {ledger::checkIfConsolidatedStatement("300001"), "Billing..sp_Billing_CheckIfConsolidated '300001'"},
        {ledger::unconsolidateStatement("300001", "0010'001", "DEMO"),
         "Billing..sp_BILLING_UnConsolidate '300001', '0010''001', 'DEMO'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST_F(LedgerMenusTest, ReprintOpensTheSlipAsTypedAndStaysOpen)
{
    app::commands::clear();
    ledger::commands::clear();
    ledger::registerCommands();
    const QString slip = db.scalar(QStringLiteral("Select top 1 RefNum from Billing..tbVelkTransactions where RefNum like 'C%' order by LineID")).text();
    ASSERT_FALSE(slip.isEmpty());
    std::vector<Shown> shown(3);
    Shown apostrophe;
    bool stillOpen = false;
    QString typed;
    desktop.windows.whileModal(QStringLiteral("frmReprintSlip"), [&](QWidget& w) {
        auto& f = static_cast<ledger::frmReprintSlip&>(w);
        auto* box = f.control<QLineEdit>(QStringLiteral("txtRefNum"));
        auto* ok = f.control<QPushButton>(QStringLiteral("optOptions"), 0);
        EXPECT_EQ(ok->text(), "&OK       ");
        EXPECT_EQ(f.control<QPushButton>(QStringLiteral("optOptions"), 1)->text(), "&Cancel  ");
        expectViewer(shown[0]);
        ok->click(); // an empty box
        box->setText(QStringLiteral(" %1 ").arg(slip));
        expectViewer(shown[1]);
        ok->click();
        stillOpen = f.isLoaded() && box->text() == QStringLiteral(" %1 ").arg(slip);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("C123456789X"));
        typed = box->text();
        box->setText(QStringLiteral("C1'AR"));
        expectViewer(apostrophe);
        ok->click();
        box->setText(slip);
        expectViewer(shown[2]);
        ok->click();
        // The typed number is not saved anywhere: Escape asks before it is lost, Yes closes.
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded()) << "Escape closes it";
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Are you sure you want to exit w/o saving?");
        desktop.boxes.shown.clear();
    });
    app::commands::run(QStringLiteral("mnuReprintSlip"));
    for (const Shown& s : shown) {
        EXPECT_EQ(s.file, "ChargeSlip.rpt");
        EXPECT_EQ(s.caption, "Charge Slip");
    }
    EXPECT_EQ(shown[0].values, QStringList({"", address()}));
    EXPECT_EQ(shown[1].values, QStringList({QStringLiteral(" %1 ").arg(slip), address()})) << "the blanks are kept";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(typed, "C123456789") << "an eleventh character is refused";
    EXPECT_TRUE(shown[2].text.contains(slip));
    EXPECT_EQ(apostrophe.values.value(0), "C1'AR") << "an apostrophe is an ordinary character of the number";
    EXPECT_TRUE(desktop.boxes.shown.empty());
    app::commands::clear();
}

} // namespace
