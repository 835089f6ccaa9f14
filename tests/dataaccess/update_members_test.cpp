/*
 * Checks the SQL text that the update members send, using the demo server and the statement
 * recorder that the logged-in fixture provides. The fixture first fills the server's registry with
 * do-nothing procedures, so a member's statement can run to its end without the office server. The
 * main test walks a table of calls: it clears the recorder, runs one call and compares the single
 * recorded statement with a literal. The remaining tests cover the password update, which is also
 * read back from the table, the members that send nothing, and the refusal of values that are not
 * numbers. The recorder is shared by the cases of a test, so it has to be cleared before a call
 * whose statements are counted.
 */
#include "app/modvelk.h"
#include "dataaccess/action_procedures.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "platform/server/engine/registry.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/password.h"
#include "platform/ui/scripted.h"
#include "logged_in.h"
#include "support/db_fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

using S = QString;

S u8(const char* t) { return QString::fromUtf8(t); }

// The parse result is dereferenced without a check, so pass only literals that Currency::parse
// accepts, such as "350.50"; a literal it rejects would be undefined behaviour rather than a
// failed test.
db::Currency cash(const char* t) { return *db::Currency::parse(QString::fromLatin1(t)); }

// The DEMO user on the small demo hospital. The procedures that only the office's own server
// has stand in here as bodies that take any arguments and do nothing, so that each text is
// sent the whole way and a missing procedure or a miscounted argument list still shows.
class UpdateMembersTest : public dataaccesstest::LoggedInTest {
protected:
    // The base fixture is built first, so db and its server already exist when this body adds
    // procedures to the registry.
    UpdateMembersTest()
    {
        std::vector<server::ProcParam> any;
        for (int i = 0; i < 60; ++i)
            any.push_back({QStringLiteral("@p%1").arg(i), db::Value()});
        server::Registry& r = db.server().registry();
        for (const char* name :
             {"sp_velk_update_Auction_Letter", "sp_Velk_Update_ProNote_Third_Notice", "sp_velk_update_pronote_second_notice",
              "sp_Velk_Update_Barangay_Captain", "sp_Velk_Update_Promissory_Note", "sp_Velk_Update_Admission_Last_Number",
              "sp_billing_increment_lastchargeslipnumber", "sp_Bui_Update_Company_Details", "sp_Billing_Update_Hospital_Officials",
              "sp_velk_Update_Chattel", "sp_Velk_Update_Billing_Date", "sp_Velk_Update_Mortgage",
              "sp_Velk_Update_All_Receivable_Accounts", "sp_velk_update_pronote_first_notice", "sp_velk_update_demand_letter",
              "sp_velk_update_demand_letter_Selvik", "sp_velk_update_absconded_letter", "sp_Billing_Update_WatcherRate",
              "sp_Velk_Update_Invoice_Status", "sp_Velk_Discharge_OutPatients", "sp_Velk_Discharge_OutPatient",
              "sp_Velk_Discharge_and_Close_Account_Outpatients", "sp_billing_update_outpatient_bill_footer_new",
              "sp_billing_update_inpatient_bill_footer_new", "sp_Velk_BlockList_Status", "sp_Velk_Update_Contacts_At_TbMaster2",
              "sp_billing_update_creditlimit", "sp_billing_discharge_outpatient", "sp_billing_discharge_Inpatient",
              "sp_billing_update_account", "sp_Velk_Update_LastUpdatedAR", "sp_Billing_Make_Cash_Basis", "sp_velk_update_tbmaster",
              "sp_velk_update_TbMaster2", "sp_Billing_Update_Nurse_Discharge_Notice", "sp_Billing_Update_Outpatient_Number",
              "sp_billing_recall_patient", "sp_Billing_Update_RoomRate"})
            if (!r.procedure(QStringLiteral("Billing"), QLatin1String(name)))
                r.addProcedure(QStringLiteral("Billing"), QLatin1String(name), any, [](server::ProcCall&) {});
    }
    // Copies the recorded statements in the order they were sent, so last() is the newest one. The
    // list covers the time since the recorder was last cleared, which is why the loops below clear
    // it before a call.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }

    // This is a reference to the object that ModVELK hands out, not one made for the test, so
    // anything the object remembers is not reset by this fixture.
    dataaccess::clsUpdateProcedures& upd = ModVELK::UpdateProcedures();
};

// Each row must send exactly one statement, match its literal character for character and leave
// the shared action recordset closed. Because the comparison is exact, a change in spacing, letter
// case, quoting or number format in a member shows up here.
TEST_F(UpdateMembersTest, EachMemberSendsItsOneStatementExactly)
{
    // The fields left unset are expected as empty quoted values. The set ones show the different
    // treatments: " ar " becomes 'AR', "1500" becomes a bare 1500.00, "3500.255" is rounded to
    // 3500.26, while the hospital bill "2000.5" goes out as typed, without a second decimal.
    dataaccess::clsUpdateProcedures::PromissoryNote note;
    note.AR = u8(" ar ");
    note.Amount = u8("1500");
    note.HospitalBill = u8("2000.5");
    note.TotalBill = u8("3500.255");
    note.AdmissionNumber = u8("300001");
    note.DueDate = u8("4/1/2026");
    note.Doctors = {u8("dr a")};
    // Only a few fields are filled, so the expected text also proves the position of each among
    // the empty ones. "toyota" is sent in capitals, 25000 as a bare 25000.00, and the dates
    // 1/5/2026 and 3/16/2026 as '01/05/2026' and '03/16/2026'.
    dataaccess::clsUpdateProcedures::ChattelPaper ch;
    ch.AdmissionNumber = u8("300001");
    ch.Make = u8("toyota");
    ch.Amount = cash("25000");
    ch.ResCertIssuedOn = u8("1/5/2026");
    ch.ChattelDate = u8("3/16/2026");
    dataaccess::clsUpdateProcedures::MortgagePaper m;
    m.AdmissionNumber = u8("300001");
    m.Amount = cash("50000.5");
    m.Period = 12;
    // The sixteen lines get distinct texts, l1 to l16, so that a swapped or skipped line is
    // visible. They are expected in their original lower case.
    for (int i = 1; i <= 16; ++i)
        m.Lines << u8("l%1").arg(i);
    // The lot number is expected in capitals between l15 and l16, not after the last line, so the
    // sixteenth line stands apart from the other fifteen in the argument list.
    m.LotNumber = u8("lot 9");
    // These seven texts probe the length limit: 81 characters are cut to 80, exactly 80 pass
    // whole, and " keep " retains its surrounding blanks. The four empty entries are still sent,
    // as empty quoted values.
    const QStringList footers{S(81, u'f'), S(80, u'g'), u8(" keep "), {}, {}, {}, {}};
    // Users are treated differently from footer texts: " demo " is trimmed and put in capitals,
    // giving 'DEMO'.
    const QStringList users{u8(" demo "), {}, {}, {}, {}, {}, {}};
    // Six empty values for the second to seventh user; the first user is written out in each
    // expected text. With empty lists passed in, the member still sends seven footers and seven
    // users, fourteen values after the number.
    const S e7 = u8("'', '', '', '', '', ''");

    // The call is stored as a function so that nothing is sent while the table is built; it runs
    // in the loop, after the recorder has been cleared. The lambdas capture by reference, so the
    // records and lists above must outlive that loop.
    struct Case {
        const char* member;
        std::function<void()> call;
        S text;
    };
    // The literals record each member's own habits, so do not make them uniform: the charge slip
    // statement ends in a blank, one prefix is BILLING in capitals, and 350.50 is sent as a quoted
    // '350.5' by Watcher_Rate but 15000.50 as a bare 15000.5 by Credit_Limit.
    // Admission_Last_Number rounds 7890.6 to 7891. Account tells a visit from an admission by the
    // number as given: "T123" yields '2', whereas "1234b" yields '1' although it is sent as
    // '1234B'.
    const std::vector<Case> cases = {
        {"Auction_Letter", [&] { upd.Auction_Letter(u8(" 300001 "), u8(" juan"), u8("a1"), u8("a2"), u8("3/1/2026"), u8("2:30 PM")); },
         u8("Billing..sp_velk_update_Auction_Letter '300001', ' juan', 'a1', 'a2', '03/01/2026', '14:30:00'")},
        {"Third_Notice",
         [&] {
             // One doctor and three fees are padded to five slots each. The fees "1500", "" and
             // "2.5" become '1500.00', '' and '2.50': a blank fee stays blank and is not turned
             // into zero. The interest "12" also gets two decimals, and the full name at the end
             // goes out in capitals.
             upd.Third_Notice(u8("300001"), u8("a1 "), u8("a2"), u8("conf"), {u8("d1")}, {u8("1500"), u8(""), u8("2.5")}, u8("2000"),
                              u8("3/1/2026"), u8("12"), u8("3/31/2026"), u8("3/1/2026"), db::Value(QDate(2026, 3, 16)), u8("Mar 16"),
                              u8("juan cruz"));
         },
         u8("Billing..sp_Velk_Update_ProNote_Third_Notice '300001', 'a1 ', 'a2', 'conf', 'd1', '', '', '', '', '1500.00', '', '2.50', "
            "'', '', '2000.00', '03/01/2026', '12.00', '03/31/2026', '03/01/2026', '03/16/2026', 'Mar 16', 'JUAN CRUZ'")},
        {"Second_Notice",
         [&] {
             // The fourth argument travels without apostrophes, so " 1500.5 " is trimmed to 1500.5
             // and keeps its single decimal. The addresses are trimmed as well. Of the remaining
             // texts, only pat and pay are put in capitals.
             upd.Second_Notice(u8("300001"), u8(" a1 "), u8("a2"), u8(" 1500.5 "), u8("x"), u8("c"), u8("r"), u8("d"), u8("i"), u8("n"),
                               u8("o"), u8("oa"), u8("pat"), u8("pay"), u8("t"), u8("ta"));
         },
         u8("BILLING..sp_velk_update_pronote_second_notice '300001', 'a1', 'a2', 1500.5, 'x', 'c', 'r', 'd', 'i', 'n', 'o', 'oa', "
            "'PAT', 'PAY', 't', 'ta'")},
        {"Barangay_Captain", [&] { upd.Barangay_Captain(u8("h1"), u8("kap. o'neil")); },
         u8("Billing..sp_Velk_Update_Barangay_Captain 'H1', 'KAP. O''NEIL'")},
        {"Promissory_Note", [&] { upd.Promissory_Note(note); },
         u8("Billing..sp_Velk_Update_Promissory_Note 'AR', '', 1500.00, '', '', '', '', '', '', '', 'DR A', '', '', '', '', '', '', '', "
            "'', '', '', '', '', '', '', '', '04/01/2026', 2000.5, '300001', '', '', '', '', '', '', '', 3500.26")},
        {"Admission_Last_Number", [&] { upd.Admission_Last_Number(123456, 7890.6, u8(" h ")); },
         u8("Billing..sp_Velk_Update_Admission_Last_Number 123456, 7891, ' h '")},
        {"Charge_Slip_Last_Number", [&] { upd.Charge_Slip_Last_Number(); }, u8("Billing..sp_billing_increment_lastchargeslipnumber ")},
        {"Billing_Charge_Slip_Number", [&] { upd.Billing_Charge_Slip_Number(); },
         u8("Billing..sp_billing_increment_lastchargeslipnumber ")},
        {"Company_Details",
         [&] { upd.Company_Details(u8("c1"), u8("acme"), u8("st"), u8("br"), u8(" z1 "), u8("a"), u8("corp"), u8("p"), u8("t"), u8("v"), u8("f")); },
         u8("Billing..sp_Bui_Update_Company_Details 'C1', 'ACME', 'ST', 'BR', 'Z1', 'A', 'CORP', 'P', 'T', 'V', 'F'")},
        // The commission run's two: the number goes in untouched, blanks and all; the centre bare
        // at the very end. The demo's counter stands at 2, so 3 is the next number.
        {"Transactions_To_Be_Given_Commission",
         [&] { upd.Transactions_To_Be_Given_Commission(u8("3/1/2026"), u8("03/31/2026"), u8(" 0000000099 "), 2); },
         u8("Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission '03/01/2026', '03/31/2026', ' 0000000099 ', 2")},
        {"Commission_Last_Number", [&] { upd.Commission_Last_Number(u8("0000000003")); },
         u8("Billing..sp_Velk_Update_LastCommissionNum '0000000003'")},
        {"Hospital_Officials", [&] { upd.Hospital_Officials(u8("o"), u8("oic"), u8("acc"), u8("ar"), u8("att")); },
         u8("Billing..sp_Billing_Update_Hospital_Officials 'O', 'OIC', 'ACC', 'AR', 'ATT'")},
        {"Chattel", [&] { upd.Chattel(ch); },
         u8("Billing..sp_velk_Update_Chattel '300001', '', '', '', 'TOYOTA', '', '', '', '', '', '', '', '', '', '01/05/2026', 25000.00, "
            "'03/16/2026', ''")},
        {"Billing_Date", [&] { upd.Billing_Date(u8(" 300001 "), u8("3/2/2026")); },
         u8("Billing..sp_Velk_Update_Billing_Date ' 300001 ', '03/02/2026'")},
        {"Mortgage", [&] { upd.Mortgage(m); },
         u8("Billing..sp_Velk_Update_Mortgage '300001', '', '', '', '', '', 50000.50, 12, '', '', '', '', '', '', '', '', '', '', '', '', "
            "'', '', '', '', '', '', 'l1', 'l2', 'l3', 'l4', 'l5', 'l6', 'l7', 'l8', 'l9', 'l10', 'l11', 'l12', 'l13', 'l14', 'l15', "
            "'LOT 9', 'l16'")},
        {"All_Account_Number_Of_Admission_Receivable", [&] { upd.All_Account_Number_Of_Admission_Receivable(u8("300001"), u8("acme")); },
         u8("Billing..sp_Velk_Update_All_Receivable_Accounts '300001', 'ACME'")},
        {"First_Notice",
         [&] { upd.First_Notice(u8("a1"), u8("a2"), u8("300001"), u8(" 800 "), u8("c"), u8(" d "), u8("n"), u8(" Pat "), u8("pay"), u8(" s ")); },
         u8("Billing..sp_velk_update_pronote_first_notice 'A1', 'A2', '300001', 800, 'C', 'd', 'n', 'Pat', 'pay', ' s '")},
        {"Demand_Letter", [&] { upd.Demand_Letter(u8("300001"), u8("p "), u8("a"), u8("b")); },
         u8("Billing..sp_velk_update_demand_letter '300001', 'p ', 'a', 'b'")},
        {"Demand_Letter_Selvik", [&] { upd.Demand_Letter_Selvik(u8("300001"), u8("p"), u8("a"), u8("b")); },
         u8("Billing..sp_velk_update_demand_letter_Selvik '300001', 'p', 'a', 'b'")},
        {"Absconded_Letter", [&] { upd.Absconded_Letter(u8("300001"), u8("p"), u8("a"), u8("b"), -5); },
         u8("Billing..sp_velk_update_absconded_letter '300001', 'p', 'a', 'b', '-5'")},
        {"Last_Refund_Voucher_Number", [&] { upd.Last_Refund_Voucher_Number(); },
         u8("update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1")},
        {"Watcher_Rate", [&] { upd.Watcher_Rate(u8("300001"), cash("350.50")); }, u8("Billing..sp_Billing_Update_WatcherRate '300001', '350.5'")},
        {"Invoice_Status", [&] { upd.Invoice_Status(u8("300001"), u8("acme"), 1); }, u8("Billing..sp_Velk_Update_Invoice_Status '300001', 'ACME', 1")},
        {"Last_Endorsement_Number", [&] { upd.Last_Endorsement_Number(); },
         u8("update billing..tbvelklastendorsementnumber set lastinvoicenum = lastinvoicenum + 1")},
        {"Outpatients_Discharge_Date", [&] { upd.Outpatients_Discharge_Date(u8("03/02/2026")); },
         u8("Billing..sp_Velk_Discharge_OutPatients '03/02/2026'")},
        {"Outpatient_Discharge_Date", [&] { upd.Outpatient_Discharge_Date(u8(" p123 ")); }, u8("Billing..sp_Velk_Discharge_OutPatient 'P123'")},
        {"Discharge_And_Close_Account_Outpatients", [&] { upd.Discharge_And_Close_Account_Outpatients(db::Value(QDate(2026, 3, 2))); },
         u8("Billing..sp_Velk_Discharge_and_Close_Account_Outpatients '03/02/2026'")},
        {"Bill_Footer visit", [&] { upd.Bill_Footer(u8("1234B"), footers, users); },
         u8("Billing..sp_billing_update_outpatient_bill_footer_new '1234B', '") + S(80, u'f') + u8("', '") + S(80, u'g') +
             u8("', ' keep ', '', '', '', '', 'DEMO', ") + e7},
        {"Bill_Footer admission", [&] { upd.Bill_Footer(u8("300001"), {}, {}); },
         u8("Billing..sp_billing_update_inpatient_bill_footer_new '300001', '', '', '', '', '', '', '', '', ") + e7},
        {"Bill_Footer empty number", [&] { upd.Bill_Footer(S(), {}, {}); },
         u8("Billing..sp_billing_update_inpatient_bill_footer_new '', '', '', '', '', '', '', '', '', ") + e7},
        // The test is made on the number as given: a lower-case t fails it, the text carries T.
        {"Bill_Footer lower-case visit", [&] { upd.Bill_Footer(u8("t123"), {}, {}); },
         u8("Billing..sp_billing_update_inpatient_bill_footer_new 'T123', '', '', '', '', '', '', '', '', ") + e7},
        {"BlockList_Status", [&] { upd.BlockList_Status(u8("h1"), u8("b")); }, u8("Billing..sp_Velk_BlockList_Status 'H1', 'B'")},
        {"Contacts", [&] { upd.Contacts({u8("e")}, u8("h1")); },
         u8("Billing..sp_Velk_Update_Contacts_At_TbMaster2 'E', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', 'H1'")},
        {"Credit_Limit", [&] { upd.Credit_Limit(u8("300001"), cash("15000.50")); }, u8("Billing..sp_billing_update_creditlimit '300001', 15000.5")},
        {"Discharge_OutPatient marked", [&] { upd.Discharge_OutPatient(u8("p1"), true); }, u8("Billing..sp_billing_discharge_outpatient 'P1', '1'")},
        {"Discharge_InPatient unmarked", [&] { upd.Discharge_InPatient(u8("300001"), false); },
         u8("Billing..sp_billing_discharge_Inpatient '300001', '2'")},
        {"Account visit", [&] { upd.Account(u8("T123"), u8("acme")); }, u8("Billing..sp_billing_update_account 'T123', 'ACME', '2'")},
        {"Account admission", [&] { upd.Account(u8("300001"), u8("acme")); }, u8("Billing..sp_billing_update_account '300001', 'ACME', '1'")},
        {"Account lower-case visit", [&] { upd.Account(u8("1234b"), u8("acme")); },
         u8("Billing..sp_billing_update_account '1234B', 'ACME', '1'")},
        {"LastUpdatedAR visit", [&] { upd.LastUpdatedAR(u8("1234B"), false); }, u8("Billing..sp_Velk_Update_LastUpdatedAR '1234B', '2'")},
        {"LastUpdatedAR admission", [&] { upd.LastUpdatedAR(u8("300001"), false); }, u8("Billing..sp_Velk_Update_LastUpdatedAR '300001', '1'")},
        {"LastUpdatedAR cleared visit", [&] { upd.LastUpdatedAR(u8("1234B"), true); }, u8("Billing..sp_Velk_Update_LastUpdatedAR '1234B', '3'")},
        {"LastUpdatedAR cleared admission", [&] { upd.LastUpdatedAR(u8("300001"), true); },
         u8("Billing..sp_Velk_Update_LastUpdatedAR '300001', '3'")},
        {"Make_Cash_Basis", [&] { upd.Make_Cash_Basis(u8("300001"), 1, 0, 1, 0, 1, 0, 1, 0, -1, u8(" ok "), u8("1"), u8(" 0 ")); },
         u8("Billing..sp_Billing_Make_Cash_Basis '300001', 1, 0, 1, 0, 1, 0, 1, 0, -1, ' ok ', 1, 0")},
        {"Master_File",
         [&] { upd.Master_File(u8("h1"), u8("st"), u8("br"), u8("z"), u8("m"), u8("1/2/1990"), u8("s"), u8("o"), u8("555"), u8("sss"), 1); },
         u8("Billing..sp_velk_update_tbmaster 'H1', 'ST', 'BR', 'Z', 'M', '1/2/1990', 'S', 'O', '555', 'SSS', 1")},
        {"Master_File2", [&] { upd.Master_File2(u8("h1"), u8("fil"), u8("rc"), u8("kap")); },
         u8("Billing..sp_velk_update_TbMaster2 'H1', 'FIL', 'RC', 'KAP'")},
        {"Nurse_Discharge_Notice closed", [&] { upd.Nurse_Discharge_Notice(u8(" p1 "), u8("clerk"), true); },
         u8("Billing..sp_Billing_Update_Nurse_Discharge_Notice 'p1', 'CLERK', '1'")},
        {"Nurse_Discharge_Notice open", [&] { upd.Nurse_Discharge_Notice(u8("p1"), u8("clerk"), false); },
         u8("Billing..sp_Billing_Update_Nurse_Discharge_Notice 'p1', '', '1'")},
        {"Outpatient_Number", [&] { upd.Outpatient_Number(u8("300001"), u8("p1")); },
         u8("Billing..sp_Billing_Update_Outpatient_Number '300001', 'P1'")},
        {"Recall_InPatient_At_AR", [&] { upd.Recall_InPatient_At_AR(u8("300001")); }, u8("Billing..sp_billing_recall_patient '300001', '1'")},
        {"Recall_InPatient_At_Billing", [&] { upd.Recall_InPatient_At_Billing(u8("300001")); },
         u8("Billing..sp_billing_recall_patient '300001', '3'")},
        {"Recall_OutPatient", [&] { upd.Recall_OutPatient(u8("p1")); }, u8("Billing..sp_billing_recall_patient 'P1', '2'")},
        {"RoomRate", [&] { upd.RoomRate(u8("300001"), cash("1200")); }, u8("Billing..sp_Billing_Update_RoomRate '300001', '1200'")},
    };
    // The rows share one database and login, so whatever an earlier call changed is still there
    // for the next; the order of the rows is part of the test.
    for (const Case& c : cases) {
        // Without this the count below would include the statements of the earlier rows.
        recorder->clear();
        // A stray exception is reported with the member's name, and the checks after it still run
        // for that row.
        EXPECT_NO_THROW(c.call()) << c.member;
        // This is an ASSERT because the next line reads last(), which needs a non-empty list. Two
        // statements fail as well as none, so a member cannot add a helper query without the test
        // noticing.
        ASSERT_EQ(sent().size(), 1) << c.member;
        EXPECT_EQ(sent().last(), c.text) << c.member;
        // The action recordset is shared through ModVELK, so a member that left it open would
        // affect whichever member uses it next.
        EXPECT_FALSE(ModVELK::rsAction().isOpen()) << c.member;
    }
}

// A password is stored as the log-in checks it, its salted hash, and the plain text is in no
// statement (it used to be written in clear into the statement and the column).
TEST_F(UpdateMembersTest, APasswordIsStoredAsTheLogInChecksItAndSentNowhere)
{
    // The smallest employee number gives the same existing user on each run. It is trimmed so that
    // blanks added below are the only ones in play.
    const QString user = db.scalar(u8("Select min(EmployeeID) From Password..tbPasswordMain")).text().trimmed();
    // The user number is given in lower case with blanks on both sides, and must still reach the
    // stored row. The apostrophe in the password would end a quoted SQL text if the password were
    // placed in the statement.
    upd.Password(u8(" ") + user.toLower() + u8(" "), u8("S3cret'"));
    // The lookup through db.scalar above is not counted, so the one recorded statement is the
    // member's own.
    ASSERT_EQ(sent().size(), 1);
    // The search text leaves out the apostrophe on purpose: it would also find the password if the
    // apostrophe had been doubled for SQL.
    EXPECT_FALSE(sent().last().contains(u8("S3cret"))) << sent().last().toStdString();
    // The hash is salted and differs from run to run, so only the fixed parts around it can be
    // compared: the beginning with the argon2id marker here and the condition on the employee
    // number below.
    EXPECT_TRUE(sent().last().startsWith(u8("update password..tbpasswordmain set PasswordHash = '$argon2id$")))
        << sent().last().toStdString();
    EXPECT_TRUE(sent().last().endsWith(u8("' where employeeid = '") + user.toUpper() + u8("'")));
    // The hash is read back from the table, not taken from the statement, so the test also shows
    // that the update reached the right row.
    const QString stored =
        db.scalar(u8("Select PasswordHash From Password..tbPasswordMain Where EmployeeID = '") + user + u8("'")).text();
    EXPECT_TRUE(suite::verifyPassword(stored, u8("S3cret'")));
    // The same password without its apostrophe must fail, which proves that the character was
    // hashed and not dropped on the way.
    EXPECT_FALSE(suite::verifyPassword(stored, u8("S3cret")));
}

// These members remain callable but have no effect on the server: the summary comes back empty and
// EstablishedConnection answers false whatever names it is given.
TEST_F(UpdateMembersTest, MembersThatSendNothingSendNothing)
{
    EXPECT_TRUE(upd.Recompute_Receivable_Summary(u8("300001")).isEmpty());
    upd.Total_Professional(u8("300001"));
    upd.Total_Medicare(u8("300001"));
    upd.Receivable_Summary(u8("300001"), cash("1"), {}, {}, {}, {}, {}, {}, 1);
    EXPECT_FALSE(upd.EstablishedConnection(u8("S"), u8("D")));
    // One check covers the five calls above. The recorder is not cleared first, so the test also
    // relies on the fixture handing over an empty one.
    EXPECT_TRUE(sent().isEmpty());
}

// A value the statement carries without apostrophes would become part of the statement.
TEST_F(UpdateMembersTest, ABareValueThatIsNoNumberIsRefusedBeforeAnythingIsSent)
{
    // The three amounts that travel bare are valid numbers here, so a case that spoils one of them
    // can be refused for that one only.
    dataaccess::clsUpdateProcedures::PromissoryNote note;
    note.Amount = u8("1500");
    note.HospitalBill = u8("0");
    note.TotalBill = u8("1500");
    // Each text would change the statement in its own way: "1; delete ..." would start a second
    // statement, "1,500" would be read as two arguments, an empty text would leave a gap between
    // commas, and "1 or 1=1" is an expression. Quoted arguments are left empty because they play
    // no part in the refusal.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"First_Notice", [&] { upd.First_Notice({}, {}, u8("300001"), u8("1; delete billing..tbvelkchattel"), {}, {}, {}, {}, {}, {}); }},
        {"Second_Notice", [&] { upd.Second_Notice(u8("300001"), {}, {}, u8("1,500"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); }},
        {"Promissory_Note", [&] { auto n = note; n.HospitalBill = u8(""); upd.Promissory_Note(n); }},
        {"Make_Cash_Basis", [&] { upd.Make_Cash_Basis(u8("300001"), 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, u8("1 or 1=1"), u8("0")); }},
    };
    for (const auto& [what, call] : cases) {
        recorder->clear();
        // An exception alone is not enough, since the server could raise one after receiving the
        // text; the empty recorder on the next line shows that the refusal came first.
        EXPECT_THROW(call(), db::Error) << what;
        EXPECT_TRUE(sent().isEmpty()) << what;
    }
}

} // namespace
