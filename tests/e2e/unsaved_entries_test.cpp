// The windows a clerk types a record into, opened on the demo hospital after the real log-in:
// Escape (and the close box, which presses the same Cancel) asks "exit w/o saving?" once
// something was typed, No keeps the window with the typing, Yes closes it; with nothing typed the
// window closes at once. Modal windows and modeless ones (which the clerk leaves open beside the
// others) alike.
#include "adjustments/chargeslip_account.h"
#include "adjustments/ci_file.h"
#include "adjustments/package_entry.h"
#include "adjustments/patient_master_file.h"
#include "adjustments/register_commands.h"
#include "collections/reminder_letter.h"
#include "ledger/loyalty_redeem.h"
#include "ledger/special_procedures.h"
#include "patients/ar_info.h"
#include "patients/ar_registration.h"
#include "payments/apply_deposit.h"
#include "payments/batch_invoice_prof.h"
#include "payments/lumpsum.h"
#include "payments/refund_voucher.h"
#include "reports/accounts/code_lists.h"
#include "road_fixture.h"
#include "app/main_window.h"
#include <QPlainTextEdit>
#include <QPushButton>

using namespace roade2e;

namespace {

class UnsavedEntries : public RoadTest {
protected:
    QString scalarText(const QString& sql) { return db.scalar(sql).text().trimmed(); }
};

TEST_F(UnsavedEntries, EscapeAsksOnlyWhenSomethingWasTyped)
{
    startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString idnum = scalarText(QStringLiteral(
        "Select min(V.IDNum) From Billing..tbVelkMaster V Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
        "Where P.DcrDate is not null"));
    const QString hospNum = scalarText(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum));
    const QString lumpsum = scalarText(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where isnull(Status, '') <> 'C'"));
    ASSERT_FALSE(idnum.isEmpty());
    // An admission with special procedures posted, whose lines the special procedures window lists.
    const QString procedures = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
        "Where T.RevenueID in ('OR', 'DR', 'CS')"));
    ASSERT_FALSE(procedures.isEmpty());

    struct Case {
        const char* window;
        std::function<void()> open;            // shows the window modally
        std::function<void(QWidget&)> prepare; // what comes before typing (a record found, a new one begun)
        const char* box;                       // where the clerk types
        bool closeBox = false;                 // left by the close box instead of Escape
        bool modeless = false;                 // shown beside the others; open() returns at once
    };
    const auto nothing = [](QWidget&) {};
    const Case cases[] = {
        {"frmReminderLetter",
         [&] {
             auto& f = ui::form<collections::frmReminderLetter>();
             f.AdmissionNumber = idnum;
             f.PatientName = QStringLiteral("Juan Cruz");
             f.showModal();
         },
         nothing, "txtPayeeName"},
        {"frmRefundVoucher",
         [&] {
             auto& f = ui::form<payments::frmRefundVoucher>();
             f.InitializeParms(idnum, hospNum, hospNum, *db::Currency::parse(u"-500"));
             f.LoadForm();
         },
         [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdNew"))->click(); }, "txtRecipient"},
        {"frmApplyPF",
         [&] {
             auto& f = ui::form<payments::frmApplyPF>();
             f.InitializeParms(idnum, hospNum, hospNum, *db::Currency::parse(u"1000"), *db::Currency::parse(u"500"),
                               *db::Currency::parse(u"300"), QStringLiteral("Juan Cruz"));
             f.LoadForm();
         },
         nothing, "txtRvNum"},
        {"frmUpdateLumpsum", [] { app::commands::run(QStringLiteral("mnuUpdateLumpsumPayment")); },
         [&](QWidget& w) {
             auto* ref = w.findChild<QLineEdit*>(QStringLiteral("txtRefNum"));
             ref->setText(lumpsum);
             QTest::keyClick(ref, Qt::Key_Tab);
         },
         "txtAmount"},
        {"frmARInfo", [] { app::commands::run(QStringLiteral("mnuARInfo")); }, nothing, "txtTitle"},
        {"frmCollectors", [] { app::commands::run(QStringLiteral("mnuCollectors")); }, nothing, "txtName", true},
        {"frmUpdateDepartment", [] { app::commands::run(QStringLiteral("mnuEmpDept")); }, nothing, "txtAccount_0"},
        {"frmARRegistration", [] { ui::form<frmARRegistration>().showModal(); }, nothing, "txtAddress_0"},
        {"frmPatientMasterFileInfo",
         [&] {
             auto& f = ui::form<adjustments::frmPatientMasterFileInfo>();
             f.InitializeParms(hospNum);
             f.LoadForm();
         },
         nothing, "txtStreet"},
        {"frmTransferAccount", [&] { adjustments::OpenPartition(hospNum, idnum); }, nothing, "txtAccount_1"},
        {"frmPackageEntry",
         [&] {
             auto& f = ui::form<adjustments::frmPackageEntry>();
             f.setIDNum(idnum);
             f.HospNum = hospNum;
             f.showModal();
         },
         nothing, "txtPackageCode"},
        {"frmCIFile",
         [&] {
             auto& f = ui::form<adjustments::frmCIFile>();
             f.HospNum = hospNum;
             f.AdmissionNumber = idnum;
             f.showModal();
         },
         nothing, "txtRemark"},
        {"frmSalaryDeduction", [] { app::commands::run(QStringLiteral("mnuSalaryDeduction")); }, nothing, "txtClass_0"},
        {"frmInvoicing", [] { app::commands::run(QStringLiteral("mnuInvoicingIn")); }, nothing, "txtAccount_0"},
        {"frmSpecialProcedures",
         [&] {
             // As the transaction entry opens it for its admission.
             auto& f = ui::form<ledger::frmSpecialProcedures>();
             f.AdmissionNumber = procedures;
             f.showModal();
         },
         [](QWidget& w) { static_cast<ledger::frmSpecialProcedures&>(w).mshList_Click(0); }, "txtSpecification"},
        {"frmUpdateStockcardAccountNum", [] { app::commands::run(QStringLiteral("mnuUpdateAccount")); }, nothing,
         "txtAccount_0", false, true},
        {"frmLoyaltyCardRedeem",
         [] {
             // As the transaction entry offers a doctor's points against a bill.
             auto& f = ui::form<ledger::frmLoyaltyCardRedeem>();
             f.LoyaltyCode = QStringLiteral("DL");
             f.ChargeSlip = *db::Currency::parse(u"1500");
             f.showModal();
         },
         nothing, "txtAmount", true},
        {"frmUserSettings", [] { app::commands::run(QStringLiteral("mnuUserSettings")); }, nothing, "txtFileValue_0",
         false, true},
        {"frmBatchInvoiceProf",
         [&] {
             auto& f = ui::form<payments::frmBatchInvoiceProf>();
             f.IDNum = idnum;
             f.showModal();
         },
         nothing, "txtDiscount"},
        // Windows without a check of their own: the rule of every window asks for them.
        {"frmBatchAllocation", [] { app::commands::run(QStringLiteral("mnuBatchAllocation")); }, nothing, "txtInvoiceNumber"},
        {"frmPayment", [] { app::commands::run(QStringLiteral("mnuPostPartialPayment")); }, nothing, "txtAssessmentNum"},
        {"frmPayment", [] { app::commands::run(QStringLiteral("mnuPostPartialPayment")); }, nothing, "txtORNumber", true},
    };
    const QString question = QStringLiteral("Are you sure you want to exit w/o saving?");
    // Runs `script` while the case's window is open.
    const auto whileOpen = [&](const Case& c, const std::function<void(QWidget&)>& script) {
        const QString name = QLatin1String(c.window);
        bool ran = false;
        const auto run = [&](QWidget& w) {
            ran = true;
            script(w);
        };
        if (c.modeless) {
            c.open();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    run(*w);
                    break;
                }
        } else {
            desktop.windows.whileModal(name, run);
            c.open();
        }
        EXPECT_TRUE(ran) << c.window;
    };
    for (const Case& c : cases) {
        const auto leave = [&](QWidget& w, QWidget* focus) {
            if (c.closeBox)
                w.close();
            else
                QTest::keyClick(focus && focus->window() == &w ? focus : &w, Qt::Key_Escape);
        };
        const QString name = QLatin1String(c.window);
        step(name + QStringLiteral(": typed, then Escape"));
        whileOpen(c, [&](QWidget& w) {
            auto& f = static_cast<ui::Form&>(w);
            QApplication::setActiveWindow(&w);
            c.prepare(w);
            auto* box = w.findChild<QWidget*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("7"));
            const auto textOf = [box] {
                return qobject_cast<QLineEdit*>(box) ? static_cast<QLineEdit*>(box)->text()
                                                     : static_cast<QPlainTextEdit*>(box)->toPlainText();
            };
            const QString typed = textOf();
            ASSERT_TRUE(typed.contains(QLatin1Char('7'))) << "the box took no typing";
            const size_t before = desktop.boxes.shown.size();
            desktop.boxes.answer(ui::Answer::No);
            leave(w, box);
            ASSERT_EQ(desktop.boxes.shown.size(), before + 1) << "no question";
            EXPECT_EQ(desktop.boxes.last().text, question);
            EXPECT_TRUE(f.isLoaded()) << "No keeps the window";
            EXPECT_EQ(textOf(), typed);
            desktop.boxes.answer(ui::Answer::Yes);
            leave(w, box);
            EXPECT_FALSE(f.isLoaded()) << "Yes closes it";
        });

        step(name + QStringLiteral(": nothing typed, then Escape"));
        whileOpen(c, [&](QWidget& w) {
            auto& f = static_cast<ui::Form&>(w);
            QApplication::setActiveWindow(&w);
            c.prepare(w);
            const size_t before = desktop.boxes.shown.size();
            leave(w, QApplication::focusWidget());
            EXPECT_EQ(desktop.boxes.shown.size(), before) << "nothing typed: no question";
            EXPECT_FALSE(f.isLoaded()) << "nothing typed: it closes at once";
            if (f.isLoaded())
                f.unload();
        });
    }
}

// Escape on the main window does nothing; its close box and File > Exit end the program, but
// first ask for each window open beside it that holds unsaved typing (a modeless Update
// Chargeslip Account), and No keeps the program and the typing.
TEST_F(UnsavedEntries, TheProgramsEndAsksForEveryWindowHoldingTyping)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString question = QStringLiteral("Are you sure you want to exit w/o saving?");
    QApplication::setActiveWindow(&main);
    step(QStringLiteral("Escape on the main window with nothing open"));
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(main.isLoaded()) << "Escape ended the program";
    EXPECT_TRUE(desktop.boxes.shown.empty());

    step(QStringLiteral("typing left in a window beside the main one"));
    app::commands::run(QStringLiteral("mnuUpdateAccount"));
    ui::Form* open = ui::loadedForm(QStringLiteral("frmUpdateStockcardAccountNum"));
    ASSERT_NE(open, nullptr);
    auto* box = open->findChild<QLineEdit*>(QStringLiteral("txtAccount_0"));
    ASSERT_NE(box, nullptr);
    QApplication::setActiveWindow(open);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("7"));
    const QString typed = box->text();
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(main.isLoaded()) << "Escape ended the program";
    EXPECT_TRUE(desktop.boxes.shown.empty());

    struct Ending {
        const char* how;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"the close box", [&] { main.close(); }},
        {"File > Exit", [] { app::commands::run(QStringLiteral("mnuExit")); }},
    };
    for (const Ending& e : endings) {
        step(QString::fromUtf8(e.how) + QStringLiteral(", answered No"));
        desktop.boxes.answer(ui::Answer::No);
        const size_t before = desktop.boxes.shown.size();
        e.end();
        ASSERT_EQ(desktop.boxes.shown.size(), before + 1) << e.how << ": no question";
        EXPECT_EQ(desktop.boxes.last().text, question);
        EXPECT_TRUE(main.isLoaded()) << e.how << ": No keeps the program";
        EXPECT_TRUE(open->isLoaded()) << e.how;
        EXPECT_EQ(box->text(), typed) << e.how;
    }
    step(QStringLiteral("File > Exit, answered Yes"));
    desktop.boxes.answer(ui::Answer::Yes);
    app::commands::run(QStringLiteral("mnuExit"));
    EXPECT_FALSE(main.isLoaded()) << "Yes ends the program";
}

} // namespace
