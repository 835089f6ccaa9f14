/*
 * Tests the data layer against a demo hospital served inside the test process: how values are
 * written into statements, which statements the search members send, and what comes back. The
 * fixture logs a user in through an opener that puts a recorder on the connection, so a test can
 * compare the statements sent as well as the rows. The search members answer through one shared
 * recordset, ModVELK::rsSearch, which must be closed before the next search; that is why the tests
 * close it between calls. Rows that a test needs are inserted directly on the server, outside the
 * recorded connection.
 */
#include "app/modvelk.h"
#include "dataaccess/action_procedures.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/value_forms.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/suite/password.h"
#include "support/db_fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

using dataaccess::clsSearchProcedures;
using dataaccess::SharedRecordset;

// These are plain functions on values, so the test needs no server or login. The statement tests
// further down show the same forms in place.
TEST(ValueForms, EachFormAsTheStatementsPlaceIt)
{
    using namespace dataaccess::forms;
    // cleaned() drops the blanks at both ends and raises the case; trimmed() on the next line
    // drops the blanks but keeps the case. Picking the wrong one changes what the server is asked
    // for.
    EXPECT_EQ(cleaned(QStringLiteral("  h123 ")), QStringLiteral("H123"));
    EXPECT_EQ(trimmed(QStringLiteral("  h123 ")), QStringLiteral("h123"));
    EXPECT_EQ(numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(numberText(12), QStringLiteral("12"));
    // Text is read month first, so 3/7/2005 is 7 March, and both parts are padded to two digits. A
    // real date value, as on the next line, comes out in the same form.
    EXPECT_EQ(dateText(db::Value(QStringLiteral("3/7/2005"))), QStringLiteral("03/07/2005"));
    EXPECT_EQ(dateText(db::Value(QDate(2026, 12, 1))), QStringLiteral("12/01/2026"));
    // Text that is no date raises instead of reaching a statement as typed.
    EXPECT_THROW(dateText(db::Value(QStringLiteral("not a date"))), db::Error);
    EXPECT_EQ(dateTimeText(db::Value(QDateTime(QDate(2026, 3, 16), QTime(14, 5, 9)))), QStringLiteral("03/16/2026 14:05:09"));
    // A null moment becomes an empty string and does not raise; put through q() it would be placed
    // as ''.
    EXPECT_EQ(dateTimeText(db::Value::null()), QString());
    // q() supplies the surrounding quotes itself, so an empty value is still a complete argument
    // and the ones after it keep their positions.
    EXPECT_EQ(q(QString()), QStringLiteral("''"));
    // An apostrophe inside the value is doubled, so O'NEIL stays one SQL literal.
    EXPECT_EQ(q(QStringLiteral("O'NEIL")), QStringLiteral("'O''NEIL'"));
}

// The DEMO user logged in on the small demo hospital; rsSearch closed at the start and end.
class DataLayerTest : public testsupport::DbTest {
protected:
    // The opener's body writes to recorder, a member constructed after opener. It may therefore
    // run only once all members exist, which holds because the login that opens the connection
    // happens in the constructor's body.
    DataLayerTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              // The connection goes to the same server object that db.server() reaches, so rows a
              // test inserts there are visible to the members under test.
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              // The recorder must be attached before the connection is handed over, or its first
              // statements would be missed. Opening another connection would replace the recorder,
              // and sent() would then tell of the newer connection only.
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        // ModVELK holds state for the whole process, so it is reset before this test's user is put
        // in place.
        ModVELK::reset();
        // The login also causes the opener to run and so creates recorder, which the last line of
        // this constructor uses. EXPECT is used because Google Test's ASSERT macros return from
        // the function and cannot stand in a constructor.
        EXPECT_TRUE(user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{}).ok());
        // A plain pointer to a member of this fixture, valid only as long as the fixture lives.
        ModVELK::CurrentUser = &user;
        closeShared();
        // Drops what the login sent, so each test starts with an empty record.
        recorder->clear();
    }
    ~DataLayerTest() override
    {
        // The shared result is closed while the user and the connection's recorder still exist;
        // members are destroyed only after this body ends.
        closeShared();
        ModVELK::reset();
    }
    static void closeShared()
    {
        // Asks first, so it can be called in either state: after a member that left a result open
        // and after one that closed it.
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
    }
    QStringList sent() const
    {
        // Holds the statements recorded since the last clear(). An empty list means that nothing
        // was sent on the recorded connection.
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    clsSearchProcedures& s = ModVELK::SearchProcedures();

    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    std::unique_ptr<db::TraceRecorder> recorder;
};

// Shows the rule that the other tests work around: a result must be closed before the next search.
// The refusal comes before any statement goes out.
TEST_F(DataLayerTest, ASearchWhileTheLastResultIsOpenFailsAndSendsNothing)
{
    SharedRecordset& rs = s.Server_Date();
    EXPECT_TRUE(rs.isOpen());
    // The member returns the shared object itself and not a copy, so a caller that closes the
    // returned reference closes ModVELK::rsSearch.
    EXPECT_EQ(&rs, &ModVELK::rsSearch());
    // Forgets the statement of Server_Date, so that the check for silence below concerns the
    // refused search alone.
    recorder->clear();
    try {
        s.Revenue_Centers();
        // Reached only if the second search did not raise. FAIL() records the failure and leaves
        // the test.
        FAIL() << "an open rsSearch did not refuse";
    } catch (const db::Error& e) {
        // The number and the text are the ones ADO gives for an operation on an object that is
        // already open.
        EXPECT_EQ(e.number(), 3705);
        EXPECT_EQ(e.description(), QStringLiteral("Operation is not allowed when the object is open."));
    }
    EXPECT_TRUE(sent().isEmpty());
    // The linked-number look-up is the one member that closes it first.
    EXPECT_EQ(s.Matching_OPDNumber_In_Inpatient_Table(QStringLiteral("NOSUCH")), QString());
    // The look-up was called with rsSearch still open from Server_Date. It closed that result, ran
    // its own search and closed that one too, so a caller loses any open result by asking for a
    // linked number.
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

// Members that return a plain value hand the caller no recordset to close, so they must close it
// themselves, whether or not a row was found. Otherwise the next search would be refused.
TEST_F(DataLayerTest, ValueMembersLeaveTheSharedResultClosedWithAndWithoutARow)
{
    // The lowest admission number, so the same demo data gives the same admission on each run.
    const QString admission = db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkMaster Order By IDNum")).toString();
    const db::Currency total = s.Receivable_Total(admission);
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    // The expected total is worked out apart from the member, by summing the signed lines of the
    // same admission. This query goes through db and leaves rsSearch alone.
    const db::Value lines = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '") +
                                      admission + QStringLiteral("'"));
    // The sum is first turned into Currency, the type the member returns, and then both sides are
    // compared as text, so they have the same scale.
    EXPECT_EQ(db::Value(total).toString(), db::Value(lines.toCurrency()).toString());
    // An unknown admission gives a default-made Currency and the members below give an empty
    // string; none of them raises. A caller cannot tell from the value alone whether a row was
    // missing.
    EXPECT_EQ(s.Receivable_Total(QStringLiteral("NOSUCH")), db::Currency{});
    EXPECT_EQ(s.Billing_Clerk(QStringLiteral("NOSUCH")), QString());
    EXPECT_EQ(s.Password_Last_Name(QStringLiteral("NOBODY")), QString());
    EXPECT_EQ(s.Receivable_Date(QStringLiteral("NOSUCH")), QString());
    // Four look-ups without a row ran in a sequence. Had one of them left the recordset open, the
    // next would already have raised.
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    // The id is typed in lower case with blanks around it and still finds DEMO.
    EXPECT_FALSE(s.Password_Last_Name(QStringLiteral(" demo ")).isEmpty());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

// Some selector values have no statement. Such a call must do nothing at all: it sends nothing,
// raises nothing, and neither opens nor closes the shared result.
TEST_F(DataLayerTest, ASelectorWithoutAStatementSendsNothingAndKeepsTheState)
{
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The lambdas drop the returned recordset, since only the state of rsSearch and the recorded
    // statements matter here.
    const std::vector<Case> cases = {
        {"Transactions_For_SOA 2", [&] { s.Transactions_For_SOA(QStringLiteral("300001"), QString(), 2); }},
        {"Transactions_For_SOA 3", [&] { s.Transactions_For_SOA(QStringLiteral("300001"), QString(), 3); }},
        {"Charges_Under_Encoder 1", [&] { s.Charges_Under_Encoder(QStringLiteral("300001"), QStringLiteral("DEMO"), 1); }},
        {"Charges_Under_Revenue_Center 5", [&] { s.Charges_Under_Revenue_Center(QStringLiteral("300001"), QStringLiteral("LB"), 5); }},
        {"Doctor 0", [&] { s.Doctor(QStringLiteral("A"), QString(), 0); }},
    };
    // The cases run from both starting states. Starting closed shows that a call opens nothing;
    // starting open shows that it does not close the caller's result, and a member that tried to
    // search would raise 3705.
    for (bool open : {false, true}) {
        closeShared();
        if (open)
            s.Server_Date();
        // Must come after Server_Date, whose own statement would otherwise be counted against the
        // cases.
        recorder->clear();
        for (const Case& c : cases) {
            c.call();
            // The state is checked after each case, so the message names the selector that changed
            // it.
            EXPECT_EQ(ModVELK::rsSearch().isOpen(), open) << c.what;
        }
        EXPECT_TRUE(sent().isEmpty()) << sent().join(QStringLiteral("\n")).toStdString();
    }
}

TEST_F(DataLayerTest, TheSharedSearchIsMadeAnewAfterItsRelease)
{
    // Sets a value other than the default, so that the check below can tell a new recordset from
    // the old one.
    ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient;
    ModVELK::releaseRsSearch();
    // Has to be asked before the next rsSearch() call, because that call makes the recordset
    // again.
    EXPECT_FALSE(ModVELK::rsSearchExists());
    // The client cursor set above went with the released object; the new one starts with the
    // server cursor. Code that needs a client cursor must set it again after a release.
    EXPECT_EQ(ModVELK::rsSearch().cursorLocation, dataaccess::kUseServer);
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient;
    // The action frame never leaves rsAction open, even on a statement that returns rows.
    EXPECT_FALSE(ModVELK::InsertProcedures().EstablishedConnection(QStringLiteral("S"), QStringLiteral("D")));
    EXPECT_FALSE(ModVELK::DeleteProcedures().EstablishedConnection(QStringLiteral("S"), QStringLiteral("D")));
    // The fixture cleared the recorder before the test began, so this covers the whole test:
    // neither the release and remaking of rsSearch nor the two EstablishedConnection calls sent
    // anything.
    EXPECT_TRUE(sent().isEmpty());
}

// Every member's statement, exactly; where a member asks for the linked out-patient number
// first, that statement comes first.
TEST_F(DataLayerTest, EachMemberSendsItsStatementExactly)
{
    // An admission that has an out-patient number, P500900, on its row. Members that ask for the
    // link take their consolidated form for it, while 300001 stands for an admission without a
    // link.
    const QString linkedAdmission = QStringLiteral("300900");
    // Inserted directly on the server, so this statement does not show up in sent().
    db.server().run(QStringLiteral("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, OPDIdnum) "
                                   "Values ('300900', '00100001', '2026-03-01', 'P500900')"),
                    {});
    // The beginning of the look-up statement, which the cases complete with the quoted admission
    // number. It is expected ahead of the main statement because its answer decides which main
    // statement follows.
    const QString link = QStringLiteral("Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient ");
    // texts lists the statements of one call in the order sent. A look-up too many, one too few or
    // a changed order fails the case.
    struct Case {
        const char* member;
        std::function<void()> call;
        QStringList texts;
    };
    // Shared by two Transactions_For_SOA cases, which differ in the number and in the flag at the
    // end.
    const QString room = QStringLiteral(
        "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority ");
    // Numbers such as 123B or T123 are out-patient visits: they go out with flag 2 and without a
    // look-up. For 300001 the members that use the link send the look-up first and then the
    // single-number statement. For 300900 the look-up answers P500900, and most of them then send
    // a consolidated statement with both numbers; Transactions_Specific_Department keeps its
    // statement and sends flag 3. Blanks and letter case are part of the comparison, since members
    // differ in which arguments they clean, trim or send as given.
    const std::vector<Case> cases = {
        {"Business_Class list", [&] { s.Business_Class(QString(), QStringLiteral("1")); },
         {QStringLiteral("Build_File..sp_Bui_Search_BusinessClass '', '1'")}},
        {"Business_Class typed", [&] { s.Business_Class(QStringLiteral(" hmo "), QStringLiteral(" x ")); },
         {QStringLiteral("Build_File..sp_Bui_Search_BusinessClass 'HMO', 'x'")}},
        {"Master_File", [&] { s.Master_File(QStringLiteral("h123 "), QString(), 1); },
         {QStringLiteral("Billing..sp_Velk_SearchTbMaster 'H123','',1")}},
        {"Rates", [&] { s.Rates(2, QStringLiteral("xr")); }, {QStringLiteral("Billing..sp_Load_Rates 2,'XR'")}},
        {"Rates -1", [&] { s.Rates(-1, QStringLiteral("xr")); }, {QStringLiteral("Billing..sp_Load_Rates -1,'XR'")}},
        {"Outpatients_Discharged_At_Date", [&] { s.Outpatients_Discharged_At_Date(db::Value(QDate(2005, 3, 7))); },
         {QStringLiteral("Select hospnum, idnum, admdate, dcrdate, billingdate, '' as roomid, accountnum from Patient_Data..tboutpatient "
                         "tbOutpatient where convert(datetime, dcrdate, 105) between '03/07/2005' and '03/07/2005' + ' 23:59:59'")}},
        {"Inpatients_Discharged_At_Date", [&] { s.Inpatients_Discharged_At_Date(db::Value(QStringLiteral("3/7/2005"))); },
         {QStringLiteral("Select idnum from Patient_Data..tbpatient tbpatient where convert(datetime, dcrdate, 105) between '03/07/2005' "
                         "and '03/07/2005' + ' 23:59:59'")}},
        {"Accounts list", [&] { s.Accounts(QString(), 3); }, {QStringLiteral("Billing..sp_billing_searchcompany '', 3")}},
        {"HospitalNumber 99", [&] { s.HospitalNumber(QStringLiteral("00100001"), QString(), QString(), QStringLiteral("99")); },
         {QStringLiteral("Billing..sp_billing_searchhospnum '00100001', '', '',99")}},
        {"ZipCode", [&] { s.ZipCode(QStringLiteral("4000"), QString(), 3); },
         {QStringLiteral("Billing..sp_billing_searchzipcode '4000', '', 3")}},
        {"Rooms_Varying_Sort", [&] { s.Rooms_Varying_Sort(-1); }, {QStringLiteral("Billing..sp_billing_load_rooms -1")}},
        {"Company_Last_Number", [&] { s.Company_Last_Number(); }, {QStringLiteral("Build_File..sp_Bui_Find_Company_Last_Number ")}},
        {"Stations", [&] { s.Stations(); }, {QStringLiteral("Billing..sp_billing_load_stations ")}},
        {"Charges_Under_Encoder -1", [&] { s.Charges_Under_Encoder(QStringLiteral(" 300001"), QStringLiteral("demo"), -1); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Under_Encoder '300001', 'demo'")}},
        {"Charges_Under_Encoder 0", [&] { s.Charges_Under_Encoder(QStringLiteral("300001"), QStringLiteral("DEMO"), 0); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Under_Encoder_All '300001', 'DEMO'")}},
        {"Charges_Under_Transaction_Date 0", [&] { s.Charges_Under_Transaction_Date(QStringLiteral("300001"), QStringLiteral("3/1/2026"), 0); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Under_Transaction_Date_All '300001', '03/01/2026'")}},
        {"Charges_Under_Revenue_Center -1", [&] { s.Charges_Under_Revenue_Center(QStringLiteral("300001"), QStringLiteral("lb"), -1); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Revenue_Center '300001'")}},
        {"Charges_Under_Revenue_Center 100", [&] { s.Charges_Under_Revenue_Center(QStringLiteral("300001"), QStringLiteral("lb"), 100); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center '300001', 'LB'")}},
        {"Charges_Under_Revenue_Center 4", [&] { s.Charges_Under_Revenue_Center(QStringLiteral("300001"), QStringLiteral("lb"), 4); },
         {QStringLiteral("Billing..sp_Velk_List_All_Charges_Under_Revenue_Center_ProfFee '300001', 'LB'")}},
        {"Transactions_For_SOA 1 out-patient", [&] { s.Transactions_For_SOA(QStringLiteral("123b"), QStringLiteral("x"), 1); },
         {room + QStringLiteral("'123B',2")}},
        {"Transactions_For_SOA 5 in-patient", [&] { s.Transactions_For_SOA(QStringLiteral("300001"), QString(), 5); },
         {link + QStringLiteral("'300001'"), room + QStringLiteral("'300001',3")}},
        {"Transactions_For_SOA 1 linked", [&] { s.Transactions_For_SOA(linkedAdmission, QString(), 1); },
         {link + QStringLiteral("'300900'"),
          QStringLiteral("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated '300900','P500900'")}},
        {"Transactions_For_SOA 4 never asks for the link", [&] { s.Transactions_For_SOA(linkedAdmission, QStringLiteral("lb"), 4); },
         {QStringLiteral("Billing..sp_Search_For_Patient_Transactions_Specific_Department '300900','LB',1")}},
        // The cleaned number tells a visit (it used to be read as typed: "123b" was an admission).
        {"Transactions_Specific_Department tests the cleaned number",
         [&] { s.Transactions_Specific_Department(QStringLiteral("123b"), QStringLiteral("lb")); },
         {QStringLiteral("Billing..sp_Search_For_Patient_Transactions_Specific_Department '123B','LB',2")}},
        {"Transactions_Specific_Department linked", [&] { s.Transactions_Specific_Department(linkedAdmission, QStringLiteral("lb")); },
         {link + QStringLiteral("'300900'"), QStringLiteral("Billing..sp_Search_For_Patient_Transactions_Specific_Department '300900','LB',3")}},
        {"Duplicate_Department_Posting tests the cleaned number",
         [&] { s.Duplicate_Department_Posting(QStringLiteral("123b"), QStringLiteral("cs-1"), QStringLiteral("lb")); },
         {QStringLiteral("Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables '123B','CS-1','LB',2")}},
        {"Transactions_Order_By_Department", [&] { s.Transactions_Order_By_Department(QStringLiteral("T123")); },
         {QStringLiteral("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department 'T123',2")}},
        {"Transactions_Minimum_Data linked", [&] { s.Transactions_Minimum_Data(linkedAdmission); },
         {link + QStringLiteral("'300900'"),
          QStringLiteral("Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated '300900', 'P500900'")}},
        {"Transactions_Minimum_Data out-patient", [&] { s.Transactions_Minimum_Data(QStringLiteral("T1")); },
         {QStringLiteral("Billing..sp_transactions_with_doctor_related_entries 'T1',2")}},
        {"Transactions_Varying_Sort", [&] { s.Transactions_Varying_Sort(QStringLiteral("300001"), 2); },
         {link + QStringLiteral("'300001'"), QStringLiteral("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables '300001',2")}},
        {"Transactions_Varying_Sort linked", [&] { s.Transactions_Varying_Sort(linkedAdmission, 2); },
         {link + QStringLiteral("'300900'"),
          QStringLiteral("Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated '300900', 'P500900',2")}},
        {"Bill_Footer out-patient", [&] { s.Bill_Footer(QStringLiteral("T5")); },
         {QStringLiteral("Billing..sp_billing_search_outpatient_bill_footer 'T5'")}},
        // Where the footer's insert files it: the cleaned "5B" is a visit (it used to be looked for
        // among the admissions' footers).
        {"Bill_Footer tests the cleaned number", [&] { s.Bill_Footer(QStringLiteral(" 5b ")); },
         {QStringLiteral("Billing..sp_billing_search_outpatient_bill_footer '5B'")}},
        {"Receivable_Summary keeps the table type's case", [&] {
             // The blanks around i go but its case stays, so ' i ' is sent as 'i'. The two empty
             // arguments still take their places as ''.
             s.Receivable_Summary(QStringLiteral("300001"), QString(), QString(), QStringLiteral(" i "));
         },
         {QStringLiteral("Billing..sp_Velk_Search_tbVelkReceivable '300001', '', '', 'i'")}},
        {"Billing_Admissions sends the table type unchanged", [&] {
             // Here the type keeps its blanks too and is sent as ' i ', unlike in
             // Receivable_Summary above.
             s.Billing_Admissions(QStringLiteral("00100001"), QString(), QStringLiteral(" i "));
         },
         {QStringLiteral("Billing..sp_Billing_SearchAllAdmissions '00100001', '', ' i '")}},
        {"Admission_Receivable", [&] { s.Admission_Receivable(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("2")); },
         {QStringLiteral("Billing..sp_Velk_Search_Admission_Receivables 'A', 'B','C', '2'")}},
        {"Commission_Covered_By_Date_Range", [&] {
             // Both dates are padded, 3/1/2026 to 03/01/2026, while the selector 2 goes out as a
             // bare number without quotes.
             s.Commission_Covered_By_Date_Range(QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), 2);
         },
         {QStringLiteral("Billing..sp_Velk_Commission_Covered_By_Date_Range '03/01/2026', '03/31/2026', 2")}},
        {"Medicare_UnderPayment_Total", [&] { s.Medicare_UnderPayment_Total(QStringLiteral("300001"), QStringLiteral(" 1")); },
         {QStringLiteral("Billing..sp_velk_compute_medicare_underpayment '300001', ' 1'")}},
        {"Endorsement", [&] {
             // The empty first argument is sent as '', so the account, cleaned to C001, stays
             // second and the dates third and fourth.
             s.Endorsement(QString(), QStringLiteral("c001"), QStringLiteral("1/1/2026"), QStringLiteral("3/31/2026"), QStringLiteral("I"));
         },
         {QStringLiteral("Billing..sp_velk_search_endorsement '', 'C001', '01/01/2026', '03/31/2026', 'I'")}},
        {"Doctor 2", [&] { s.Doctor(QStringLiteral(" qe "), QString(), 2); },
         {QStringLiteral("select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as doctorname, "
                         "doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'qe' + '%' order by lastname, firstname ")}},
        {"Room_And_Board_Logs", [&] { s.Room_And_Board_Logs(QStringLiteral("3/16/2026")); },
         {QStringLiteral("select * from billing..tbbillautoroomlog where lastlog = '03/16/2026'")}},
        {"apostrophes quoted", [&] { s.Promissory_Note(QStringLiteral("O'1")); },
         {QStringLiteral("Billing..sp_velk_search_promissory_note 'O''1'")}},
    };
    // Each case starts with rsSearch closed and an empty record. Most members leave their result
    // open, and the next one would be refused without the close.
    for (const Case& c : cases) {
        closeShared();
        recorder->clear();
        try {
            c.call();
        } catch (const db::Error& e) {
            // An error is reported under the member's name and the loop goes on, so one refused
            // statement does not hide the results of the cases after it.
            ADD_FAILURE() << c.member << ": " << e.description().toStdString();
        }
        // Runs after an error as well, so the report also shows which text the server was given.
        EXPECT_EQ(sent(), c.texts) << c.member;
    }
}

// Every member runs against the demo hospital: the server answers each statement, and the
// columns the callers read are there.
TEST_F(DataLayerTest, EveryMemberIsAnsweredByTheServerWithTheColumnsItsCallersRead)
{
    // The keys below are read from the demo data and not written out, each the first in its order,
    // so the searches have an existing admission, patient, company, address and doctor to work
    // with.
    const QString admission = db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkMaster Order By IDNum")).toString();
    const QString patient = db.scalar(QStringLiteral("Select top 1 HospNum From Patient_Data..tbMaster Order By HospNum")).toString();
    const QString account = db.scalar(QStringLiteral("Select top 1 AccountNum From Build_File..tbCoCompany Order By AccountNum")).toString();
    const QString zip = db.scalar(QStringLiteral("Select top 1 ZipCode From Build_File..tbcoAddress Order By ZipCode")).toString();
    const QString doctor = db.scalar(QStringLiteral("Select top 1 DoctorID From Build_File..tbCoDoctor Order By DoctorID")).toString();
    // A fixed day rather than the clock's, so the result does not depend on when the test runs.
    const QString today = QStringLiteral("3/16/2026");
    using RS = SharedRecordset;
    // The function type returns a reference. The lambdas must therefore spell out their return
    // type: without it, a lambda returns by value, which would mean a copy of the shared recordset
    // instead of the recordset itself.
    struct Case {
        const char* member;
        std::function<RS&()> call;
        // Column names that code using the result reads. An empty list means that only an open
        // result is asked for.
        QStringList columns;
    };
    // A member with selectors appears once for each form listed, since each form can be a
    // different statement with different columns. When code starts to read a further column,
    // adding its name here makes the test notice if the server stops returning it.
    const std::vector<Case> cases = {
        {"Auction_Letter", [&]() -> RS& { return s.Auction_Letter(admission); }, {}},
        {"Third_Notice", [&]() -> RS& { return s.Third_Notice(admission); }, {}},
        {"Second_Notice", [&]() -> RS& { return s.Second_Notice(admission); }, {}},
        {"First_Notice", [&]() -> RS& { return s.First_Notice(admission); }, {}},
        {"Demand_Letter", [&]() -> RS& { return s.Demand_Letter(admission); }, {}},
        {"Absconded_Letter", [&]() -> RS& { return s.Absconded_Letter(admission); }, {}},
        {"Transactions_For_SOA 1", [&]() -> RS& { return s.Transactions_For_SOA(admission, QString(), 1); }, {"RevenueID", "Amount"}},
        {"Transactions_For_SOA 4", [&]() -> RS& { return s.Transactions_For_SOA(admission, QStringLiteral("LB"), 4); }, {}},
        {"Transactions_For_SOA 5", [&]() -> RS& { return s.Transactions_For_SOA(admission, QString(), 5); }, {}},
        {"Barangay_Captain", [&]() -> RS& { return s.Barangay_Captain(patient); }, {"BarangayCaptain"}},
        {"Admission_Last_Number", [&]() -> RS& { return s.Admission_Last_Number(); }, {}},
        {"Charge_Slip_Last_Number", [&]() -> RS& { return s.Charge_Slip_Last_Number(); }, {}},
        {"Company_Last_Number", [&]() -> RS& { return s.Company_Last_Number(); }, {}},
        {"Commission_Covered_By_Date_Range", [&]() -> RS& { return s.Commission_Covered_By_Date_Range(QStringLiteral("1/1/2020"), today, 1); },
         {"IDNum"}},
        {"Commission_Last_Number", [&]() -> RS& { return s.Commission_Last_Number(); }, {"LastCommissionNum"}},
        {"Commission", [&]() -> RS& { return s.Commission(QStringLiteral("00000001")); },
         {"StartDate", "EndingDate", "Rundate", "runtime", "RevenueID"}},
        {"Doctor_Transactions", [&]() -> RS& { return s.Doctor_Transactions(admission); }, {}},
        {"Charges_Under_Encoder", [&]() -> RS& { return s.Charges_Under_Encoder(admission, QStringLiteral("DEMO"), -1); }, {}},
        {"Charges_Under_Encoder_All", [&]() -> RS& { return s.Charges_Under_Encoder(admission, QStringLiteral("DEMO"), 0); }, {}},
        {"Charges_Under_Reference_Number", [&]() -> RS& { return s.Charges_Under_Reference_Number(admission, QStringLiteral("X"), -1); }, {}},
        {"Charges_Under_Reference_Number_All", [&]() -> RS& { return s.Charges_Under_Reference_Number(admission, QStringLiteral("X"), 0); }, {}},
        {"Charges_Under_Transaction_Date", [&]() -> RS& { return s.Charges_Under_Transaction_Date(admission, today, -1); }, {}},
        {"Charges_Under_Transaction_Date_All", [&]() -> RS& { return s.Charges_Under_Transaction_Date(admission, today, 0); }, {}},
        {"Charges_Under_Revenue_Center -1", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QString(), -1); }, {}},
        {"Charges_Under_Revenue_Center 0", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 0); }, {}},
        {"Charges_Under_Revenue_Center 1", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 1); }, {}},
        {"Charges_Under_Revenue_Center 2", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 2); }, {}},
        {"Charges_Under_Revenue_Center 3", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 3); }, {}},
        {"Charges_Under_Revenue_Center 4", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 4); }, {}},
        {"Charges_Under_Revenue_Center 100", [&]() -> RS& { return s.Charges_Under_Revenue_Center(admission, QStringLiteral("LB"), 100); }, {}},
        {"Endorsement_Numbers", [&]() -> RS& { return s.Endorsement_Numbers(admission); }, {}},
        {"Hospital_Officials", [&]() -> RS& { return s.Hospital_Officials(); }, {}},
        {"Chattel", [&]() -> RS& { return s.Chattel(admission); }, {}},
        {"Mortgage", [&]() -> RS& { return s.Mortgage(admission); }, {}},
        {"Promissory_Note", [&]() -> RS& { return s.Promissory_Note(admission); }, {}},
        {"Other_Receivable_Accounts", [&]() -> RS& { return s.Other_Receivable_Accounts(admission, account); }, {}},
        {"Refund_Vouchers_All", [&]() -> RS& { return s.Refund_Vouchers_All(admission); }, {}},
        {"Refund_Voucher", [&]() -> RS& { return s.Refund_Voucher(QStringLiteral("R00000001")); }, {}},
        {"Last_Refund_Voucher_Number", [&]() -> RS& { return s.Last_Refund_Voucher_Number(); }, {}},
        {"Stations", [&]() -> RS& { return s.Stations(); }, {}},
        {"Rates", [&]() -> RS& { return s.Rates(1, QStringLiteral("LB")); }, {}},
        {"Rates_AR", [&]() -> RS& { return s.Rates_AR(QStringLiteral("LB")); }, {}},
        {"Server_Date", [&]() -> RS& { return s.Server_Date(); }, {"serverdate"}},
        {"Master_File", [&]() -> RS& { return s.Master_File(patient, QString(), 1); },
         {"HospNum", "LastName", "FirstName", "MiddleName", "Housestreet", "Barangay", "Province", "Sex", "TelNum", "SeniorCitizen",
          "Nationality", "Religion", "Spouse", "Employer", "EmployerAddress", "EmployerTelNum", "ContactName", "ContactAddress",
          "ContactTelNum", "ContactRelation", "BarangayCaptain", "SpouseAddress", "SpouseTelNum", "Father", "FatherAddress",
          "FatherTelNum", "Mother", "MotherAddress", "MotherTelNum", "SSSGSISNum", "CivilStatus", "PatientStatus", "BirthDate",
          "Occupation"}},
        {"Transactions_Minimum_Data", [&]() -> RS& { return s.Transactions_Minimum_Data(admission); }, {}},
        {"Outpatient_Admitted_On", [&]() -> RS& { return s.Outpatient_Admitted_On(today); }, {}},
        {"Endorsement", [&]() -> RS& { return s.Endorsement(QString(), account, QStringLiteral("1/1/2020"), today, QStringLiteral("I")); }, {}},
        {"Receivables_Specific_Account_Number",
         [&]() -> RS& { return s.Receivables_Specific_Account_Number(account, db::Value(QStringLiteral("1/1/2020")), db::Value(today), QStringLiteral("I")); },
         {"IDNum", "Balance"}},
        {"Admission_Receivable", [&]() -> RS& { return s.Admission_Receivable(admission, QString(), QString(), QStringLiteral("2")); }, {}},
        {"Outpatients_Discharged_At_Date", [&]() -> RS& { return s.Outpatients_Discharged_At_Date(db::Value(today)); }, {}},
        {"Inpatients_Discharged_At_Date", [&]() -> RS& { return s.Inpatients_Discharged_At_Date(db::Value(today)); }, {}},
        {"Automatic_Outpatient_Receivable_Log", [&]() -> RS& { return s.Automatic_Outpatient_Receivable_Log(db::Value(today)); }, {}},
        {"Business_Class", [&]() -> RS& { return s.Business_Class(QString(), QStringLiteral("1")); }, {"code"}},
        {"Receivable_Summary", [&]() -> RS& { return s.Receivable_Summary(admission, QString(), QString(), QString()); }, {}},
        {"Receivable_Details", [&]() -> RS& { return s.Receivable_Details(admission, QString(), QString()); }, {}},
        {"Inpatients_Account_Status", [&]() -> RS& { return s.Inpatients_Account_Status(); }, {}},
        {"Room_Transfer", [&]() -> RS& { return s.Room_Transfer(admission); }, {}},
        {"Transactions_Specific_Department", [&]() -> RS& { return s.Transactions_Specific_Department(admission, QStringLiteral("LB")); }, {}},
        {"Transaction_Given_Reference_Number", [&]() -> RS& { return s.Transaction_Given_Reference_Number(QStringLiteral("X")); }, {}},
        {"Duplicate_Department_Posting", [&]() -> RS& { return s.Duplicate_Department_Posting(admission, QStringLiteral("X"), QStringLiteral("LB")); }, {}},
        {"Revenue_Center_Items", [&]() -> RS& { return s.Revenue_Center_Items(QStringLiteral("LB"), QString(), 1); }, {}},
        {"Transactions_Order_By_Department", [&]() -> RS& { return s.Transactions_Order_By_Department(admission); }, {}},
        {"Revenue_Centers", [&]() -> RS& { return s.Revenue_Centers(); }, {}},
        {"Revenue_Centers_Active", [&]() -> RS& { return s.Revenue_Centers_Active(); }, {}},
        {"Item_Status", [&]() -> RS& { return s.Item_Status(QStringLiteral("LB"), QStringLiteral("LB0001"), 1); }, {"fixed"}},
        {"Billing_Admissions", [&]() -> RS& { return s.Billing_Admissions(patient, QString(), QString()); }, {}},
        {"Receivable_Admissions", [&]() -> RS& { return s.Receivable_Admissions(patient, QString(), QString()); }, {}},
        {"List_of_AR_Confinements", [&]() -> RS& { return s.List_of_AR_Confinements(patient); }, {}},
        {"List_of_Billing_Confinements", [&]() -> RS& { return s.List_of_Billing_Confinements(patient); }, {}},
        {"UserID_Details", [&]() -> RS& { return s.UserID_Details(QStringLiteral("DEMO")); }, {"LastName", "Position", "Department"}},
        {"Accounts by code", [&]() -> RS& { return s.Accounts(account, 2); }, {"AccountNum", "Company", "Housestreet", "Barangay", "ZipCode"}},
        {"HospitalNumber", [&]() -> RS& { return s.HospitalNumber(patient, QString(), QString(), QStringLiteral("99")); },
         {"PatientName", "Housestreet", "Barangay", "ZipCode"}},
        {"CivilStatus", [&]() -> RS& { return s.CivilStatus(QString(), QStringLiteral("1")); }, {}},
        {"Nationality", [&]() -> RS& { return s.Nationality(QString(), 1); }, {}},
        {"Religion", [&]() -> RS& { return s.Religion(QString(), 1); }, {}},
        {"ZipCode", [&]() -> RS& { return s.ZipCode(zip, QString(), 3); }, {"Town", "Province"}},
        {"Pending_Request", [&]() -> RS& { return s.Pending_Request(admission); }, {}},
        {"Discharge_Notice_Details", [&]() -> RS& { return s.Discharge_Notice_Details(admission); }, {}},
        {"Discharge_Notices", [&]() -> RS& { return s.Discharge_Notices(); }, {}},
        {"Room_And_Board_Logs", [&]() -> RS& { return s.Room_And_Board_Logs(today); }, {}},
        {"Patients_With_No_Room_Accomodation_Charges", [&]() -> RS& { return s.Patients_With_No_Room_Accomodation_Charges(today); }, {}},
        {"Doctors", [&]() -> RS& { return s.Doctors(); }, {"dumm", "doctorname", "doctorid"}},
        {"Doctor 1", [&]() -> RS& { return s.Doctor(doctor, QString(), 1); }, {"lastname", "firstname", "middlename"}},
        {"Doctor 3", [&]() -> RS& { return s.Doctor(QStringLiteral("A"), QStringLiteral("B"), 3); }, {"dumm", "doctorname", "doctorid"}},
        {"Bill_Footer", [&]() -> RS& { return s.Bill_Footer(admission); }, {}},
        {"Rooms_Varying_Sort", [&]() -> RS& { return s.Rooms_Varying_Sort(2); }, {}},
        {"Transactions_Varying_Sort", [&]() -> RS& { return s.Transactions_Varying_Sort(admission, 1); }, {}},
    };
    for (const Case& c : cases) {
        // Needed before each call, as the case before it left its result open and a second search
        // would be refused.
        closeShared();
        try {
            RS& rs = c.call();
            // An open result is enough. It may have no rows, as with reference number X, so these
            // cases do not show that any data was found.
            EXPECT_TRUE(rs.isOpen()) << c.member;
            // Looks the name up among the result's columns without reading a row, so it works for
            // an empty result too.
            for (const QString& column : c.columns)
                EXPECT_TRUE(rs.rows().hasField(column)) << c.member << " lacks " << column.toStdString();
        } catch (const db::Error& e) {
            // A refused statement is recorded with the member's name, and the remaining members
            // are still tried.
            ADD_FAILURE() << c.member << ": " << e.description().toStdString();
        }
    }
    // The last case left its result open, and the first value member below would be refused
    // because of it.
    closeShared();
    // The value members, once each.
    EXPECT_NO_THROW({
        s.Medicare_UnderPayment_Total(admission, QStringLiteral("1"));
        s.Last_Endorsement_Number();
        s.Billing_Clerk(admission);
        s.Password_First_Name(QStringLiteral("DEMO"));
        s.Password_Middle_Name(QStringLiteral("DEMO"));
        s.Password_Position(QStringLiteral("DEMO"));
        s.Password_Department(QStringLiteral("DEMO"));
        s.Receivable_Date(admission);
        s.Last_Updated_AR(admission);
        s.Matching_IDNumber_In_Inpatient_Table(QStringLiteral("P500001"));
    });
    // The value members above ran one after another with no close between them, which works only
    // if each closes the shared result itself. This check covers the last of them.
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

// Checks that the demo data holds rows for several reads. The test above is content with an open
// result, so it would pass even if these tables were empty.
TEST_F(DataLayerTest, TheDemoHospitalGivesTheDocumentReadsSomethingToFind)
{
    // Takes the shared recordset by reference, and closing it here lets the next line search
    // again.
    auto count = [&](SharedRecordset& rs) {
        // The number must be taken before the close, since the rows belong to the open result.
        const int n = rs.recordCount();
        rs.close();
        return n;
    };
    EXPECT_EQ(count(s.Stations()), 4);
    EXPECT_EQ(count(s.Hospital_Officials()), 1);
    // At least one notice is asked for, not an exact number, so further notices in the demo data
    // do not break the test.
    EXPECT_GE(count(s.Discharge_Notices()), 1);
    const QString chattel = db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkChattel")).toString();
    // Stops the test here, because a search with an empty number would say nothing about an
    // existing chattel.
    ASSERT_FALSE(chattel.isEmpty());
    EXPECT_EQ(count(s.Chattel(chattel)), 1);
    const QString mortgage = db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkMortgage")).toString();
    // The same guard as for the chattel: without a number the count below would have no meaning.
    ASSERT_FALSE(mortgage.isEmpty());
    EXPECT_EQ(count(s.Mortgage(mortgage)), 1);
    // The day is 15 March, sent as 03/15/2026, and the demo data holds a single log entry for it.
    EXPECT_EQ(count(s.Room_And_Board_Logs(QStringLiteral("3/15/2026"))), 1);
}

// The option dialogs' pick lists write back a company's or class's name, and their checks then
// search with it: the code and the exact name must both find the row, the code first.
TEST_F(DataLayerTest, TheCheckingSearchesFindACodeOrAnExactName)
{
    // The company to be found, by its code Z901 or by its full name. The leading Z and the unusual
    // name are meant to match no other row, so an unexpected hit points to the search.
    db.server().execute(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Housestreet, Barangay, ZipCode) "
                                       "Values ('Z901', 'ZETA MUTUAL', '1 MAIN ST', 'CENTRO', '4000')"));
    // A name that is another company's code: the code wins.
    db.server().execute(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company) Values ('Z902', 'Z901')"));
    // Two classes that compete for the text Q: it is the code of the first and the name of the
    // second. The right answer for it is the first, whose code it is.
    db.server().execute(QStringLiteral("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('Q', 'QUEBEC PLANS')"));
    db.server().execute(QStringLiteral("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('QX', 'Q')"));
    // Returns the first row's value in the given column and closes the result for the next search.
    // A search without a row gives (none), which no code inserted here can be mistaken for.
    auto first = [&](SharedRecordset& rs, const char* column) {
        const QString v = rs.eof() ? QStringLiteral("(none)") : rs.field(QString::fromLatin1(column)).toString();
        rs.close();
        return v;
    };
    // account is the code expected in the first row, or (none) when the search should find
    // nothing.
    struct Case {
        const char* criterion;
        int type;
        const char* account;
    };
    // Types 1 and 2 both check one entry. For z901 two companies qualify, Z901 by code and Z902 by
    // name, and the first row must be Z901. ZETA is only the beginning of a name and finds
    // nothing, and neither does an empty text, so an incomplete entry is not taken for a company.
    // Case and surrounding blanks do not matter.
    for (const Case& c : std::vector<Case>{{"z901", 2, "Z901"},
                                           {"Z901", 1, "Z901"},
                                           {"zeta mutual", 2, "Z901"},
                                           {" ZETA MUTUAL ", 1, "Z901"},
                                           {"ZETA", 2, "(none)"},
                                           {"ZETA", 1, "(none)"},
                                           {"", 2, "(none)"},
                                           {"", 1, "(none)"}})
        EXPECT_EQ(first(s.Accounts(QString::fromLatin1(c.criterion), c.type), "AccountNum"), QString::fromLatin1(c.account))
            << c.criterion << " type " << c.type;
    // The list is unchanged: names beginning with the text.
    EXPECT_EQ(first(s.Accounts(QStringLiteral("ZETA"), 3), "AccountNum"), QStringLiteral("Z901"));

    // The type is text here, because Business_Class takes it as a string where Accounts takes a
    // number.
    struct ClassCase {
        const char* criterion;
        const char* type;
        const char* code;
    };
    // The types are numbered differently from those of Accounts: here 2 and 3 check one entry and
    // 1 is the list, while there 1 and 2 check and 3 is the list. The text q must give class Q by
    // its code and not QX, whose name is Q; QX is still found by its own code.
    for (const ClassCase& c : std::vector<ClassCase>{{"q", "2", "Q"},
                                                     {"QX", "3", "QX"},
                                                     {"quebec plans", "3", "Q"},
                                                     {"QUEBEC PLANS", "2", "Q"},
                                                     {"QUEBEC", "3", "(none)"},
                                                     {"", "3", "(none)"}})
        EXPECT_EQ(first(s.Business_Class(QString::fromLatin1(c.criterion), QString::fromLatin1(c.type)), "code"),
                  QString::fromLatin1(c.code))
            << c.criterion << " type " << c.type;
    // The list accepts the beginning of a name, so QUE finds QUEBEC PLANS, although QUEBEC found
    // nothing in the checks above.
    EXPECT_EQ(first(s.Business_Class(QStringLiteral("QUE"), QStringLiteral("1")), "code"), QStringLiteral("Q"));
}

// Covers both user searches, Billing_User and UserId. A wrong password gives an empty result and
// not an error, so callers have to look at the number of rows.
TEST_F(DataLayerTest, AUserIsFoundOnlyWithTheRightPasswordAndNoTextCarriesIt)
{
    // A user of the billing department, whose password was set in lower case.
    db.server().run(QStringLiteral("Insert Into Password..tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, PasswordHash, "
                                   "DepartmentID) Values ('B001', 'QORVAN', 'ELI', 'MADRE', ?, '2')"),
                    {suite::hashPassword(QStringLiteral("demo"))});
    // The id is given in lower case with blanks, and the password in capitals although the stored
    // hash was made from lower-case text. Both are accepted, so the case of a typed password does
    // not matter.
    SharedRecordset& rs = s.Billing_User(QStringLiteral(" b001 "), QStringLiteral("DEMO"));
    // ASSERT stops the test here if the user was not found, because the lines below read fields of
    // the row.
    ASSERT_EQ(rs.recordCount(), 1);
    // Trimmed before comparing, so trailing blanks in the returned id do not matter.
    EXPECT_EQ(rs.field(QStringLiteral("employeeid")).toString().trimmed(), QStringLiteral("B001"));
    // The name is put together as last name, comma, first name and middle name, under the column
    // name patientname although the row is a user.
    EXPECT_EQ(rs.field(QStringLiteral("patientname")).toString(), QStringLiteral("QORVAN, ELI MADRE"));
    // The middlename column holds only the initial: MADRE becomes M, while patientname above keeps
    // the whole name.
    EXPECT_EQ(rs.field(QStringLiteral("middlename")).toString(), QStringLiteral("M"));
    EXPECT_TRUE(rs.rows().hasField(QStringLiteral("patientname")));
    rs.close();
    // The search runs and its result stays open with no rows, so it has to be closed like any
    // other.
    EXPECT_EQ(s.Billing_User(QStringLiteral("B001"), QStringLiteral("wrong")).recordCount(), 0);
    closeShared();
    EXPECT_EQ(s.UserId(QStringLiteral("b001"), QStringLiteral("demo")).recordCount(), 1);
    closeShared();
    // The same id as two lines above with another password, so the password alone makes the
    // difference between one row and none.
    EXPECT_EQ(s.UserId(QStringLiteral("b001"), QStringLiteral("nope")).recordCount(), 0);
    closeShared();
    // DEMO is in no billing department: the office's statement never lists it.
    EXPECT_EQ(s.UserId(QStringLiteral("DEMO"), QStringLiteral("demo")).recordCount(), 0);
    closeShared();
    // Nothing has cleared the recorder since the fixture did, so this goes through the statements
    // of all the searches in this test.
    for (const QString& t : sent()) {
        // The two refused passwords are words that occur nowhere else in the searches, so finding
        // one would mean that a typed password went into a statement. The word demo could not show
        // this, as it is also a user id searched for above. Ignoring case also finds a password
        // that was put into capitals first.
        EXPECT_FALSE(t.contains(QStringLiteral("wrong"), Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("nope"), Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Password)) =")) ) << t.toStdString();
    }
}

} // namespace
