/*
 * Checks the members that insert and delete billing records, from the text they send to the rows
 * they leave in the demo database. It starts with the value formatting functions on their own,
 * then compares whole statements with literals, and then writes records and reads them back
 * through the search members or by direct queries. Further tests hold the business rules: what a
 * notice may demand, which numbers and companies are refused, and how work tables are kept apart
 * by user and by connection. The last part covers the transaction validations and the loading of a
 * patient's master record. Search results arrive in shared recordsets, so one must be closed
 * before the next search is made.
 */
#include "app/modvelk.h"
#include "dataaccess/action_procedures.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/value_forms.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include "logged_in.h"
#include <functional>
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

using dataaccess::SharedRecordset;
using db::Currency;
using S = QString;

S s(const char* t) { return QString::fromUtf8(t); }

// As the parse result is dereferenced unchecked, the literal must be a valid amount.
Currency money(const char* t) { return *Currency::parse(QString::fromLatin1(t)); }

// Needs neither a login nor a database: the formatting functions are compared directly, so a
// failure here points at the format and not at a member that uses it.
TEST(WriteForms, AmountsNumbersTimesAndTexts)
{
    using namespace dataaccess::forms;
    struct Case {
        S got, want;
    };
    // The rows separate functions that look alike. For 1500, amount gives 1500.00 and shortest
    // gives 1500. The value 1234567.125 must become 1234567.13, so a half is rounded away from
    // zero. Text that cannot be read passes through amount, timeText and looseDate unchanged
    // ("abc", "noon", "sometime"), and blank input stays blank instead of becoming zero or a
    // default date. first80 cuts without trimming, and ticks swaps apostrophes for backquotes.
    const std::vector<Case> cases = {
        {amount(money("1500")), s("1500.00")},
        {amount(money("0.5")), s("0.50")},
        {amount(money("-250")), s("-250.00")},
        {amount(money("1234567.125")), s("1234567.13")},
        {amount(s(" 1500 ")), s("1500.00")},
        {amount(s("")), s("")},
        {amount(s("abc")), s("abc")},
        {shortest(money("1500")), s("1500")},
        {shortest(money("1500.5")), s("1500.5")},
        {shortest(money("-20")), s("-20")},
        {shortest(2.0), s("2")},
        {shortest(1500000.0), s("1500000")},
        {shortest(0.25), s("0.25")},
        {timeText(s("14:05")), s("14:05:00")},
        {timeText(s("2:05 PM")), s("14:05:00")},
        {timeText(s("")), s("")},
        {timeText(s("noon")), s("noon")},
        {looseDate(s("3/7/2005")), s("03/07/2005")},
        {looseDate(s(" ")), s("")},
        {looseDate(s("sometime")), s("sometime")},
        {ticks(s("O'NEIL's")), s("O`NEIL`s")},
        {first80(S(81, u'x') + s("y")), S(80, u'x')},
        {first80(s(" a ")), s(" a ")},
        {aOrB(true), s("A")},
        {aOrB(false), s("B")},
        {bareNumber(s(" 1500.5 "), s("amount")), s("1500.5")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // Unlike amount, bareNumber may not pass unreadable text through, because its result stands in
    // a statement without apostrophes. Blank text and a grouped "1,500" are refused too.
    for (const char* bad : {"", "  ", "1,500", "1500; delete x", "abc"})
        EXPECT_THROW(bareNumber(s(bad), s("amount")), db::Error) << bad;
}

// Adds to the login the three shared objects that insert, delete and search, plus helpers to look
// at the recorder and at the tables. A test usually writes through one object and verifies through
// another or by plain SQL.
class WriteMembersTest : public dataaccesstest::LoggedInTest {
protected:
    // The statements come back in sending order and accumulate until the recorder is cleared.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    // Gives an empty string when nothing was sent, so a comparison fails normally instead of
    // reading from an empty list.
    S last() const { return sent().isEmpty() ? S() : sent().last(); }
    // Counts through the fixture's own query, independent of the search members; pass a statement
    // whose first value is a number.
    int count(const S& sql) { return db.scalar(sql).toInt(); }
    // The count has to be read before closing. Closing here matters because the argument is a
    // shared recordset, which a following search may need to open again.
    int found(SharedRecordset& rs)
    {
        const int n = rs.recordCount();
        rs.close();
        return n;
    }

    // The three references point at objects owned by ModVELK, so they are not created anew for a
    // test.
    dataaccess::clsInsertProcedures& ins = ModVELK::InsertProcedures();
    dataaccess::clsDeleteProcedures& del = ModVELK::DeleteProcedures();
    dataaccess::clsSearchProcedures& search = ModVELK::SearchProcedures();
};

// Here only the text of the last statement is compared. Unlike the matching test for the update
// members, a server error does not fail a row, nor does an additional earlier statement.
TEST_F(WriteMembersTest, EachMemberSendsItsStatementExactly)
{
    // Five fees for five slots, each with a different fate: '1500.00', '' for the blank, '2.50',
    // '0.00' for a real zero, and 'x' unchanged because these values are quoted.
    const QStringList fees5{s("1500"), s(""), s("2.5"), s("0"), s("x")};
    // The amount and the total are sent with two decimals, 1500.00 and 3500.00, whereas the
    // hospital bill keeps the form in which it was typed, 2000.5.
    dataaccess::clsInsertProcedures::PromissoryNote note;
    note.AR = s(" ar ");
    note.Amount = s("1500");
    note.HospitalBill = s("2000.5");
    note.TotalBill = s("3500");
    note.AdmissionNumber = s("300001");
    note.DueDate = s("4/1/2026");
    dataaccess::clsInsertProcedures::MortgagePaper m;
    m.AdmissionNumber = s("300001");
    m.Amount = money("50000");
    m.Period = 12;
    m.North = s("lot 5");
    // Distinct texts make the order visible: l1 to l15 are expected before the lot number and l16
    // after it.
    for (int i = 1; i <= 16; ++i)
        m.Lines << s("l%1").arg(i);
    m.LotNumber = s("lot 9");
    // The values are matched to the fields by position, so a reordering of Charge changes the
    // meaning of these lines. The blanks around the admission number must be gone in the
    // statement.
    dataaccess::clsInsertProcedures::Charge in{s(" 300001 "), s("r1"), s("lb"), s("cbc"), 2, money("1500"), s("d"), s("r101"), s("demo")};
    // The leading t sends this charge to the outpatient procedure, with the number as 'T123'. The
    // two procedures also differ in form: the inpatient one quotes the amount as '1500' and
    // includes the room, the outpatient one carries a bare 250.5 and no room.
    dataaccess::clsInsertProcedures::Charge out{s("t123"), s("r1"), s("lb"), s("cbc"), 1, money("250.5"), s("d"), s(""), s("demo")};
    // The first text is one character over the limit and loses its last one; the second must keep
    // its blanks. It is used with a number that has a blank before t123, which is still recognised
    // as a visit.
    QStringList footers{S(81, u'f'), s(" keep "), s(""), s(""), s(""), s(""), s("")};
    QStringList users{s("demo"), s(""), s(""), s(""), s(""), s(""), s("")};

    struct Case {
        const char* member;
        std::function<void()> call;
        S text;
    };
    // Spacing is part of the comparison, including double blanks, blanks before a comma and commas
    // without one, so copy the member's text exactly when adding a row. Letter case also varies
    // between close relatives: Patient_Transaction sends an outpatient's 'd' and 'demo' as given,
    // while Patient_Transaction_Specific_Date sends them as 'D' and 'DEMO'.
    const std::vector<Case> cases = {
        {"Auction_Letter", [&] { ins.Auction_Letter(s(" 300001 "), s(" juan"), s("a1"), s("a2"), s("3/1/2026"), s("2:30 PM"), s("")); },
         "Billing..sp_velk_insert_Auction_Letter '300001', ' juan', 'a1', 'a2', '03/01/2026', '14:30:00', ''"},
        {"Third_Notice",
         [&] {
             // Two doctors are padded to five slots, and the five fees fill theirs. The date given
             // as a db::Value ends up in the same '03/16/2026' form as the dates given as text.
             ins.Third_Notice(s("300001"), s("a1 "), s("a2"), s("conf"), {s("d1"), s("d2")}, fees5, s("2000"), s("3/1/2026"), s("12"),
                              s("3/31/2026"), s("3/1/2026"), db::Value(QDate(2026, 3, 16)), s("Mar 16"), s("juan cruz"));
         },
         "Billing..sp_Velk_Insert_ProNote_Third_Notice '300001', 'a1 ', 'a2', 'conf',  'd1', 'd2', '', '', '', '1500.00', '', '2.50', "
         "'0.00', 'x', '2000.00', '03/01/2026', '12.00', '03/31/2026', '03/01/2026', '03/16/2026', 'Mar 16', 'JUAN CRUZ'"},
        {"Second_Notice",
         [&] {
             // The first amount is bare and trimmed to 1500.5. The texts after it keep their case
             // except for pat and pay, which become 'PAT' and 'PAY'.
             ins.Second_Notice(s("300001"), s(" a1 "), s("a2"), s(" 1500.5 "), s("x"), s("c"), s("r"), s("d"), s("i"), s("n"), s("o"),
                               s("oa"), s("pat"), s("pay"), s("t"), s("ta"));
         },
         "Billing..sp_velk_insert_pronote_second_notice '300001', 'a1', 'a2', 1500.5, 'x', 'c', 'r', 'd', 'i', 'n', 'o', 'oa', "
         "'PAT', 'PAY', 't',  'ta'"},
        {"Promissory_Note", [&] { ins.Promissory_Note(note); },
         "Billing..sp_Velk_Insert_Promissory_Note 'AR', '', 1500.00, '', '', '', '',  '', '', '', '', '', '', '', '', '', '', '', "
         "'', '', '', '', '', '', '', '', '04/01/2026', 2000.5, '300001', '', '', '', '', '', '', '', 3500.00"},
        {"Company",
         [&] { ins.Company(s("c1"), s("acme"), s("st"), s("br"), s(" z1 "), s("a"), s("corp"), s("p"), s("t"), s("v"), s("f"), s(" id")); },
         "Billing..sp_Bui_Insert_Company 'C1',  'ACME', 'ST', 'BR', 'z1', 'A', 'CORP','P', 'T', 'V', 'F', ' id'"},
        {"Commission",
         [&] { ins.Commission(s("0000000007"), s("3/1/2026"), s("03/15/2026"), s("03/16/2026"), s("09:30 am"), s("XR")); },
         "Billing..sp_Velk_Insert_Commission '0000000007', '03/01/2026', '03/15/2026', '03/16/2026', '09:30 am','XR'"},
        {"Mortgage", [&] { ins.Mortgage(m); },
         "Billing..sp_Velk_Insert_Mortgage '300001', '', '', '', '', '', 50000.00, 12, 'LOT 5', '', '', '', '', '', '', '', '', '', '', "
         "'', '', '', '', '', '', '', 'l1', 'l2', 'l3', 'l4', 'l5', 'l6', 'l7', 'l8', 'l9', 'l10', 'l11', 'l12', 'l13', 'l14', "
         "'l15', 'LOT 9', 'l16'"},
        {"First_Notice",
         [&] { ins.First_Notice(s("a1"), s("a2"), s("300001"), s(" 800 "), s("c"), s(" d "), s("n"), s(" Pat "), s("pay"), s(" s ")); },
         "Billing..sp_velk_insert_pronote_first_notice 'A1', 'A2', '300001', 800, 'C', 'd', 'n', 'Pat', 'pay', ' s '"},
        {"Absconded_Letter", [&] { ins.Absconded_Letter(s("300001"), s("p"), s("a"), s("b"), s("3/2/2026"), -5); },
         "Billing..sp_velk_insert_absconded_letter '300001', 'p', 'a', 'b', '03/02/2026', '-5'"},
        {"SOA_Line", [&] { ins.SOA_Line(s("it's"), 3, s(" demo ")); }, "Billing..sp_billing_soa_add_line 'it`s', 3, ' demo '"},
        {"Manual_Registration_To_TbMaster",
         [&] {
             // The birth date goes out as typed, '1/2/1990', without the zero padding that other
             // members apply to their dates. The other letters are put in capitals.
             ins.Manual_Registration_To_TbMaster(s("h1"), s("cruz"), s("juan"), s("m"), s("st"), s("br"), s("z"), s("m"), s("1/2/1990"),
                                                 s("555"), s("36"), s("s"), s("sss"));
         },
         "Billing..sp_Velk_Manual_Register_To_TbMaster 'H1','CRUZ',  'JUAN', 'M', 'ST', 'BR', 'Z', 'M' ,'1/2/1990', '555', '36', 'S', "
         "'SSS'"},
        {"Summary_of_OPD_Services",
         [&] { ins.Summary_of_OPD_Services(s("p"), s("h"), s("a"), {money("1500"), money("1500.25")}, s("demo")); },
         "Billing..sp_Velk_Insert_Summary_of_OPD_Services 'P', 'H' , 'A' , 1500, 1500.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "'DEMO'"},
        {"Discharges_Summary true",
         [&] {
             // The flag true is sent as 'A'; its counterpart for false is 'B', which a later test
             // finds in the table. The four texts before the flag keep their lower case, while the
             // ones before the amounts are put in capitals.
             ins.Discharges_Summary(s("i"), s("h"), s("p"), s("a"), s("c"), s("r"), s("d"), money("1500"), money("0"), s("re"), s("ad"),
                                    s("at"), s("dd"), s("dt"), true, s("demo"));
         },
         "Billing..sp_Velk_Insert_Discharges_Summary 'I', 'H', 'P', 'A', 'C', 'R', 'D', 1500.00, 0.00, 'RE', 'ad' ,'at', 'dd', 'dt', "
         "'A', 'DEMO'"},
        {"Endorsement", [&] { ins.Endorsement(s("i1"), s("p"), s("300001"), s("c1"), money("1500"), s("demo"), s("Mar")); },
         "Billing..sp_Velk_Insert_Endorsement 'I1','P',  '300001','C1',  1500.00, 'DEMO','03/16/2026', 'Mar'"},
        {"Automatic_Outpatient_Receivable_Posting_Log",
         [&] { ins.Automatic_Outpatient_Receivable_Posting_Log(db::Value(QDate(2026, 3, 15))); },
         "insert into billing..tbvelkautoreceivablelog(lastlog) values ('03/15/2026')"},
        {"Receivable_Detail",
         [&] { ins.Receivable_Detail(s("300001"), s("x"), s("c"), 2, money("1500"), s("3/1/2026"), s("h"), s("r")); },
         "Billing..sp_Velk_Insert_Receivable_Detail '300001', 'X', 'C', 2, 1500.00, '03/01/2026', 'H', 'R'"},
        {"Patient_Transaction in", [&] { ins.Patient_Transaction(in); },
         "Billing..sp_Billing_Post_Charges '300001', 'R1' , 'LB','CBC', 2, '1500','D', 'R101','DEMO'"},
        {"Patient_Transaction out", [&] { ins.Patient_Transaction(out); },
         "Billing..sp_Billing_Post_Outpatient_Charges 'T123', 'R1','LB', 'CBC', 1, 250.5, 'd', 'demo'"},
        {"Patient_Transaction_Specific_Date out", [&] { ins.Patient_Transaction_Specific_Date(out, s("3/2/2026")); },
         "Billing..sp_Billing_Post_Outpatient_Charges_Specific_Date 'T123', 'R1','LB', 'CBC', 1, 250.5, 'D', 'DEMO', '03/02/2026'"},
        {"Patient_Transaction_Specific_Date in", [&] { ins.Patient_Transaction_Specific_Date(in, s("3/2/2026")); },
         "Billing..sp_Billing_Post_Charges_Specific_Date '300001', 'R1' , 'LB','CBC', 2, '1500','D', 'R101','DEMO', '03/02/2026'"},
        {"Contacts", [&] { ins.Contacts({s("e")}, s("h1")); },
         "Billing..sp_Velk_Insert_Contacts_At_TbMaster2 'E', '', '', '', '', '', '', '', '' , '', '', '', '', '', '', '', '', 'H1'"},
        {"Room_And_Board", [&] { ins.Room_And_Board(s(" 300001"), s("demo"), money("1500"), s("r1"), s("3/2/2026")); },
         "Billing..sp_Billing_Post_Room_And_Board_Auto ' 300001', 'demo', 1500, 'R1', '03/02/2026'"},
        {"Room_Charging_Log", [&] { ins.Room_Charging_Log(s(" 3/2/2026 ")); },
         "insert into billing..tbbillautoroomlog(lastlog) values ('3/2/2026')"},
        {"Bill_Footer blank before a visit number", [&] { ins.Bill_Footer(s(" t123"), footers, users); },
         s("Billing..sp_billing_insert_outpatient_bill_footer_new 'T123', '") + S(80, u'f') +
             s("', ' keep ', '', '', '', '', '', 'DEMO', '', '', '', '', '', ''")},
        {"Inpatient_Total_Bill_To_Table",
         [&] {
             // Amounts take two forms within one statement: 5000 is a quoted '5000.00', 1200.5 and
             // 100 are bare and short, and a later zero is '0.00' in quotes. The doctor's name
             // keeps its mixed case although its neighbours do not.
             ins.Inpatient_Total_Bill_To_Table(s("300001"), s("p"), s("r"), s("Dr X"), money("5000"), money("1200.5"), s("a"), money("0"),
                                               money("100"), s("s"), money("0"), s("re"), s("3/1/2026"), s("h"), s("demo"));
         },
         "Billing..sp_Billing_Update_Inpatient_Total_Bill '300001', 'P', 'R', 'Dr X', '5000.00',  1200.5, 'A',  0, 100, 'S', '0.00', "
         "'RE', '03/01/2026', 'H', 'DEMO'"},
        {"Within_Confinement", [&] { ins.Within_Confinement_Transactions_At_Receivable_Details(s("i"), s("a"), s("h"), s(""), s(" I ")); },
         "Billing..sp_Velk_Save_Within_Confinement_Transactions_At_Receivable_Details 'I', 'A', 'H', '', 'I'"},
        {"Late_Transactions", [&] { ins.Late_Transactions_At_Receivable_Details(s("i"), s("a"), s("h"), s(""), s(" I ")); },
         "Billing..sp_Velk_Save_Late_Transactions_At_Receivable_Details 'I', 'A', 'H', '', ' I '"},
        {"delete TbVelkReceivableDorvan", [&] { del.TbVelkReceivableDorvan(); }, "Billing..sp_Velk_Delete_tbVelkReceivableDorvan"},
        {"delete SOA_Lines", [&] { del.SOA_Lines(s(" demo ")); }, "Billing..sp_billing_soa_delete_lines ' demo '"},
        {"delete Discharges_Summary", [&] { del.Discharges_Summary(s(" demo ")); },
         "Billing..sp_Velk_Delete_tbVelkDischargesSummary 'DEMO'"},
        {"delete Endorsement", [&] { del.Endorsement(s("r"), s("i"), s("a")); }, "Billing..sp_Velk_Delete_Endorsement 'R', 'I', 'A'"},
        {"Revoke_Discharge_Notice", [&] { del.Revoke_Discharge_Notice(s(" 300001 ")); },
         "delete Station..tbNurseDischargeNotice where idnum = '300001'"},
        {"Doctor_Transaction blank", [&] { del.Doctor_Transaction(s(""), s("pf"), s("d1"), s("3/2/2026"), s(""), money("-250"), s("demo")); },
         "delete billing..tbbilldailybill where idnum = '' and revenueid = 'PF' and itemid = 'D1' and convert(datetime,transdate,105) "
         "between '03/02/2026' and '03/02/2026' +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = '' and amount = -250.00 and "
         "userid = 'DEMO'"},
        {"Doctor_Transaction blank before a visit number",
         [&] { del.Doctor_Transaction(s(" T123"), s("pf"), s("d1"), s("3/2/2026"), s("r"), money("250"), s("demo")); },
         "delete billing..tbbillopdailyout where idnum = 'T123' and revenueid = 'PF' and itemid = 'D1' and convert(datetime,transdate,105) "
         "between '03/02/2026' and '03/02/2026' +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = 'R' and amount = 250.00 and "
         "userid = 'DEMO'"},
        {"Inpatient_Total_Bill_Table", [&] { del.Inpatient_Total_Bill_Table(); },
         "delete billing..tbbillinpatienttotalbill where userid = 'DEMO'"},
    };
    for (const Case& c : cases) {
        // Clearing first means a row whose member sends nothing is compared with an empty text,
        // not with the statement of the row before.
        recorder->clear();
        // Some rows use made-up numbers that the server may reject. The comparison still works
        // because a statement is recorded even when its execution ends in an error.
        try {
            c.call();
        } catch (const db::Error&) {
            // Only the text matters here; the server's answers are tried below.
        }
        EXPECT_EQ(last(), c.text) << c.member;
    }
}

// None of these calls may reach the server, and EstablishedConnection answers false. The single
// check at the end covers them together and counts on the recorder being empty at the start.
TEST_F(WriteMembersTest, MembersThatSendNothingSendNothing)
{
    ins.Receivable_Summary(s("h"), s("i"), s(""), s(""), s(""), s(""), s(""), s(""));
    del.Admission_Receivable(s("h"), s("i"));
    EXPECT_FALSE(ins.EstablishedConnection(s("S"), s("D")));
    EXPECT_TRUE(sent().isEmpty());
}

// A value the statement carries without apostrophes would become part of the statement.
TEST_F(WriteMembersTest, ABareValueThatIsNoNumberIsRefusedBeforeAnythingIsSent)
{
    // A note that is valid in its three bare values; the cases copy it and spoil one value at a
    // time, so each of the three is shown to be checked.
    dataaccess::clsInsertProcedures::PromissoryNote note;
    note.Amount = s("1500");
    note.HospitalBill = s("0");
    note.TotalBill = s("1500");
    // A blank is refused as firmly as text, since it would leave an argument missing between two
    // commas. "1x" shows that a number at the start is not enough: the whole value has to be
    // numeric.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"First_Notice blank", [&] { ins.First_Notice({}, {}, s("300001"), s(""), {}, {}, {}, {}, {}, {}); }},
        {"First_Notice text",
         [&] { ins.First_Notice({}, {}, s("300001"), s("1; delete billing..tbvelkchattel"), {}, {}, {}, {}, {}, {}); }},
        {"Second_Notice grouped",
         [&] { ins.Second_Notice(s("300001"), {}, {}, s("1,500"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}); }},
        {"Promissory_Note amount", [&] { auto n = note; n.Amount = s("abc"); ins.Promissory_Note(n); }},
        {"Promissory_Note hospital bill", [&] { auto n = note; n.HospitalBill = s(""); ins.Promissory_Note(n); }},
        {"Promissory_Note total", [&] { auto n = note; n.TotalBill = s("1x"); ins.Promissory_Note(n); }},
    };
    for (const auto& [what, call] : cases) {
        recorder->clear();
        // A plain EXPECT_THROW would not do here, because the message has to be examined too.
        try {
            call();
            ADD_FAILURE() << what << " was sent";
        } catch (const db::Error& e) {
            // The wording tells this refusal from an error raised by the server, which is also a
            // db::Error.
            EXPECT_TRUE(e.description().contains(s("is not a number"))) << what << ": " << e.description().toStdString();
        }
        EXPECT_TRUE(sent().isEmpty()) << what;
    }
}

// What a member writes, its search twin reads back.
TEST_F(WriteMembersTest, TheSearchTwinFindsWhatTheMemberWrote)
{
    // An admission without a chattel record is chosen, so the one row found later for the chattel
    // is the row written here.
    const S id = db.scalar(s("Select top 1 IDNum From Patient_Data..tbPatient Where IDNum not in "
                             "(Select IDNum From Billing..tbVelkChattel) Order By IDNum"))
                     .toString();
    // The captain's name is stored by hospital number and not by admission, so both numbers of the
    // same patient are needed.
    const S hosp = db.scalar(s("Select HospNum From Patient_Data..tbPatient Where IDNum = '") + id + s("'")).toString();
    ASSERT_FALSE(id.isEmpty());
    // A notice demands no more than is owed: give the bill something owed.
    db.connection().execute(s("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, TransDate) "
                              "values ('I', '%1', '%2', 'PH', 'D', 5000, '2026-03-01')").arg(id, hosp));
    ins.Auction_Letter(id, s("Juan"), s("a1"), s("a2"), s("3/20/2026"), s("10:00"), s("3/16/2026"));
    ins.Demand_Letter_Selvik(id, s("Juan"), s("a1"), s("a2"), s("3/16/2026"));
    ins.Absconded_Letter(id, s("Juan"), s("a1"), s("a2"), s("3/16/2026"), 15);
    // The three notices demand 1500, 1500 and 2000, all within the 5000 charged above, so the rule
    // about the amount owed does not stop them.
    ins.First_Notice(s("a1"), s("a2"), id, s("1500"), s("c"), s("4/1/2026"), s("3/16/2026"), s("p"), s("q"), s("s"));
    ins.Second_Notice(id, s("a1"), s("a2"), s("1500"), s("x"), s("c"), s("r"), s("4/1/2026"), s("12"), s("3/16/2026"), s("100"), s("x"),
                      s("p"), s("q"), s("1600"), s("x"));
    // Empty lists are accepted for the doctors and their fees; the notice is still stored.
    ins.Third_Notice(id, s("a1"), s("a2"), s("c"), {}, {}, s("2000"), s("3/1/2026"), s("10"), s("3/31/2026"), s("3/1/2026"),
                     db::Value(s("3/16/2026")), s("3/16/2026"), s("full name"));
    dataaccess::clsInsertProcedures::ChattelPaper ch;
    ch.AdmissionNumber = id;
    ch.Amount = money("25000");
    ch.ChattelDate = s("3/16/2026");
    ins.Chattel(ch);
    dataaccess::clsInsertProcedures::MortgagePaper m;
    m.AdmissionNumber = id;
    m.Amount = money("50000");
    m.Period = 12;
    m.MortgageDate = s("3/16/2026");
    ins.Mortgage(m);
    ins.Hospital_Officials(s("owner"), s("oic"), s("acc"), s("ar"), s("att"));
    ins.Barangay_Captain(hosp, s("kap. santos"));
    // Two footer texts and one user are given on purpose: the search below must still find seven
    // rows, one for each slot.
    ins.Bill_Footer(id, {s("one"), s("two")}, {s("demo")});
    // A run is recorded for the exams it tagged.
    db.server().execute(s("Insert Into Billing..tbVelkCommissionTag (LineID, CommissionNum) "
                          "Select min(LineID), '0000000042' From Billing..tbVelkTransactions"));
    ins.Commission(s("0000000042"), s("3/1/2026"), s("3/15/2026"), s("03/16/2026"), s("09:30 am"), s("XR"));

    // Each search must return exactly one row for what was just written. The helper closes the
    // result each time, so the searches can follow one another.
    EXPECT_EQ(found(search.Auction_Letter(id)), 1);
    EXPECT_EQ(found(search.Demand_Letter(id)), 1);
    EXPECT_EQ(found(search.Absconded_Letter(id)), 1);
    EXPECT_EQ(found(search.First_Notice(id)), 1);
    EXPECT_EQ(found(search.Second_Notice(id)), 1);
    EXPECT_EQ(found(search.Third_Notice(id)), 1);
    EXPECT_EQ(found(search.Chattel(id)), 1);
    EXPECT_EQ(found(search.Mortgage(id)), 1);
    EXPECT_EQ(found(search.Hospital_Officials()), 1);
    // Seven rows although only two texts were passed, because the unfilled slots are stored as
    // well.
    EXPECT_EQ(found(search.Bill_Footer(id)), 7);
    EXPECT_EQ(found(search.Commission(s("0000000042"))), 1);
    // The value itself is examined here, so the helper cannot be used and the shared recordset has
    // to be closed by hand. The name was given in lower case and comes back in capitals.
    SharedRecordset& cap = search.Barangay_Captain(hosp);
    EXPECT_EQ(cap.field(s("BarangayCaptain")).toString(), s("KAP. SANTOS"));
    cap.close();
    // A second print replaces the first rather than adding a row.
    ins.First_Notice(s("a1"), s("a2"), id, s("1600"), s("c"), s("4/1/2026"), s("3/16/2026"), s("p"), s("q"), s("s"));
    // The two counts belong together: one row of the first kind remains, and a row with 1600
    // exists, so the new amount took the place of the earlier 1500.
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkCollectionNotice Where NoticeKind = '1' and IDNum = '") + id + s("'")), 1);
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkCollectionNotice Where AmountDue = 1600 and IDNum = '") + id + s("'")), 1);
}

// Follows one charge for an admission, one for an outpatient visit and one for the stock card, and
// counts ledger lines before and after.
TEST_F(WriteMembersTest, ChargePostingsWriteLedgerLinesAndTheStockCardNone)
{
    const S in = db.scalar(s("Select top 1 IDNum From Patient_Data..tbPatient Order By IDNum")).toString();
    const S out = db.scalar(s("Select top 1 IDNum From Patient_Data..tbOutPatient Order By IDNum")).toString();
    auto lines = [&](const S& id) {
        return count(s("Select count(*) From Billing..tbVelkTransactions Where IDNum = '") + id + s("'"));
    };
    // The demo patients may already have ledger lines, so the test compares with these starting
    // counts and not with fixed numbers.
    const int inBefore = lines(in), outBefore = lines(out);
    // The references R1, R2 and R3 differ so that the queries below can pick out the line of one
    // posting.
    ins.Patient_Transaction({in, s("R1"), s("LB"), s("CBC"), 2, money("1500"), s("D"), s(""), s("DEMO")});
    ins.Patient_Transaction_Specific_Date({out, s("R2"), s("LB"), s("CBC"), 1, money("250"), s("D"), s(""), s("DEMO")}, s("3/2/2026"));
    EXPECT_EQ(lines(in), inBefore + 1);
    EXPECT_EQ(lines(out), outBefore + 1);
    EXPECT_EQ(db.scalar(s("Select PatientType From Billing..tbVelkTransactions Where RefNum = 'R1' and IDNum = '") + in + s("'")).toString(),
              s("I"));
    // Style 101 prints the date as mm/dd/yyyy, so one string proves both the patient type O and
    // that the given date was used instead of today's.
    EXPECT_EQ(db.scalar(s("Select PatientType + '|' + convert(varchar(10), TransDate, 101) From Billing..tbVelkTransactions "
                          "Where RefNum = 'R2' and IDNum = '") + out + s("'")).toString(),
              s("O|03/02/2026"));
    // The ledger count must stay at one more than at the start: this member writes to the stock
    // card alone.
    ins.Patient_Transaction_To_Stockcard({in, s("R3"), s("PH"), s("ITEM"), 1, money("10"), s("D"), s(""), s("DEMO")});
    EXPECT_EQ(lines(in), inBefore + 1);
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkStockCard Where RefNum = 'R3'")), 1);
    // An admission number that does not exist is refused, so a charge cannot be posted without a
    // patient behind it.
    EXPECT_THROW(ins.Patient_Transaction({s("999999"), s("R1"), s("LB"), s("CBC"), 1, money("1"), s("D"), s(""), s("DEMO")}), db::Error);
}

// Covers both sides of registration: a number already taken is refused, and a new one can be
// registered and then filled in step by step.
TEST_F(WriteMembersTest, ManualRegistrationsRefuseANumberInUse)
{
    const S hosp = db.scalar(s("Select top 1 HospNum From Patient_Data..tbMaster Order By HospNum")).toString();
    const S visit = db.scalar(s("Select top 1 IDNum From Patient_Data..tbOutPatient Order By IDNum")).toString();
    // Kept to prove that the refused registration did not overwrite the existing patient's name
    // with "other".
    const S lastName = db.scalar(s("Select LastName From Patient_Data..tbMaster Where HospNum = '") + hosp + s("'")).toString();
    EXPECT_THROW(ins.Manual_Registration_To_TbMaster(hosp, s("other"), s("x"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}), db::Error);
    EXPECT_EQ(db.scalar(s("Select LastName From Patient_Data..tbMaster Where HospNum = '") + hosp + s("'")).toString(), lastName);
    // The hospital number exists here, so it is the visit number already in use that causes the
    // refusal.
    EXPECT_THROW(ins.Manual_Registration_To_TbOutpatient(hosp, visit, {}, {}, {}), db::Error);
    // The patient is registered before the visit and the details that refer to the number.
    // Master_File2 in particular refuses a hospital number that has no master record, as the last
    // line shows.
    ins.Manual_Registration_To_TbMaster(s("H9999901"), s("cruz"), s("ana"), {}, {}, {}, {}, s("f"), s("1/2/1990"), {}, {}, {}, {});
    ins.Manual_Registration_To_TbOutpatient(s("H9999901"), s("T9999901"), {}, s("3/16/2026"), {});
    EXPECT_EQ(count(s("Select count(*) From Patient_Data..tbOutPatient Where IDNum = 'T9999901' and HospNum = 'H9999901'")), 1);
    ins.Master_File2(s("H9999901"), s("fil"), s("rc"), s("kap"));
    // Must come after Master_File2: both write the barangay captain, and the query below expects
    // the later KAP2 instead of KAP.
    ins.Contacts({s("employer"), {}, {}, s("contact"), {}, {}, {}, s("kap2"), s("spouse")}, s("H9999901"));
    // One string covers values from both members: the nationality comes from Master_File2, the
    // employer, captain and spouse from Contacts. They were given in lower case and are stored in
    // capitals.
    EXPECT_EQ(db.scalar(s("Select Nationality + '|' + Employer + '|' + BarangayCaptain + '|' + Spouse From Patient_Data..tbMaster "
                          "Where HospNum = 'H9999901'")).toString(),
              s("FIL|EMPLOYER|KAP2|SPOUSE"));
    EXPECT_THROW(ins.Master_File2(s("NOSUCH"), {}, {}, {}), db::Error);
}

// A promissory note is kept for a receivable account and promises an amount owed: a note for an
// admission the hospital does not keep used to draw a number (00000100), and a credit was
// stored as the amount.
TEST_F(WriteMembersTest, APromissoryNoteForNoReceivableAccountOrNothingOwedIsRefused)
{
    // If this largest note number is unchanged after a refusal, no note with a higher number was
    // stored.
    const S largest = db.scalar(s("Select max(PnNumber) From Billing..tbVelkPromisory")).toString();
    // An account that has no note yet, so the refusal in the second and third case comes from the
    // amount and not from an existing note.
    const S owing = db.scalar(s("Select min(IDNum) From Billing..tbVelkMaster Where IDNum Not In "
                                "(Select IDNum From Billing..tbVelkPromisory)")).toString();
    struct Case {
        const char* what;
        S id, amount;
    } const cases[] = {
        {"an admission that does not exist", s("NOSUCH"), s("1500")},
        {"an amount that is a credit", owing, s("-500")},
        {"nothing owed", owing, s("0")},
    };
    for (const Case& c : cases) {
        dataaccess::clsInsertProcedures::PromissoryNote note;
        note.AdmissionNumber = c.id;
        note.Amount = c.amount;
        // Plain zeros, so these two values pass the check for bare numbers and cannot be the
        // reason for the refusal.
        note.HospitalBill = s("0");
        note.TotalBill = s("0");
        EXPECT_THROW(ins.Promissory_Note(note), db::Error) << c.what;
        EXPECT_EQ(db.scalar(s("Select max(PnNumber) From Billing..tbVelkPromisory")).toString(), largest) << c.what;
    }
}

// A notice demands no more than the account owes, whichever writer stores it: the data layer's
// older writers stored any amount, so a first notice could demand a million of an account that
// owes 1,357. They refuse as the notice window's procedure does, with its sentence, and store
// nothing; a payment lowers what a notice may demand.
TEST_F(WriteMembersTest, ANoticeOfTheOlderWritersDemandsNoMoreThanIsOwed)
{
    // The smallest hospital number and doctor code are existing ones, picked the same way on each
    // run.
    const S hosp = db.scalar(s("Select min(HospNum) From Patient_Data..tbMaster")).toString();
    const S doctor = db.scalar(s("Select min(DoctorID) From Build_File..tbCoDoctor")).toString();
    // The test builds its own admission with a receivable account, so the amount owed consists
    // only of the lines added below and can be stated to the cent.
    db.connection().execute(s("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('399601', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', '%1')").arg(hosp));
    db.connection().execute(s("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) "
                              "values ('399601', '%1', '%1', 0)").arg(hosp));
    // Adds one ledger line for this admission. The amount is inserted without quotes and must be a
    // plain number. Sides D and P raise what is owed and C lowers it: 1000 + 357 = 1357, and 1357
    // - 500 = 857 after the payment.
    const auto line = [&](const char* code, const S& item, const char* side, const char* amount) {
        db.connection().execute(s("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                                  "DrCr, TransDate) values ('I', '399601', '%1', '%2', '%3', %4, '%5', '2026-02-05 12:00:00')")
                                    .arg(hosp, s(code), item, s(amount), s(side)));
    };
    line("RB", {}, "D", "1000"); // the hospital bill and one doctor's fee: 1,357.00 owed
    line("MD", doctor, "P", "357");

    // Each writer with the amount it demands; the second notice's outstanding account states it
    // too, its total adds the interest the notice demands.
    struct Case {
        // The procedure's name is more than a label: the expected error message begins with it.
        const char* writer;
        std::function<void(const S&)> store;
    };
    // The second notice appears twice because it states the debt in two places. In one row the
    // amount due varies and the outstanding account is fixed at 100, in the other it is the
    // reverse, so each is shown to be limited by itself.
    const std::vector<Case> cases = {
        {"sp_velk_insert_pronote_first_notice",
         [&](const S& a) { ins.First_Notice(s("a1"), s("a2"), s("399601"), a, s("c"), s("4/1/2026"), s("3/16/2026"), s("p"), s("q"), s("s")); }},
        {"sp_velk_insert_pronote_second_notice",
         [&](const S& a) {
             // The total of 5000 is above the debt and must not cause a refusal; only the amount
             // due varies in this row.
             ins.Second_Notice(s("399601"), s("a1"), s("a2"), a, s("x"), s("c"), s("r"), s("4/1/2026"), s("30"), s("3/16/2026"), s("100"),
                               s("x"), s("p"), s("q"), s("5000"), s("x"));
         }},
        {"sp_velk_insert_pronote_second_notice",
         [&](const S& a) {
             ins.Second_Notice(s("399601"), s("a1"), s("a2"), s("100"), s("x"), s("c"), s("r"), s("4/1/2026"), s("30"), s("3/16/2026"), a,
                               s("x"), s("p"), s("q"), s("5000"), s("x"));
         }},
        {"sp_Velk_Insert_ProNote_Third_Notice",
         [&](const S& a) {
             // The doctor's own fee of 357 is within the debt, so the varying total demanded is
             // what decides.
             ins.Third_Notice(s("399601"), s("a1"), s("a2"), s("c"), {doctor}, {s("357")}, a, s("3/1/2026"), s("30"), s("3/31/2026"),
                              s("3/1/2026"), db::Value(s("3/16/2026")), s("3/16/2026"), s("full name"));
         }},
    };
    const auto notices = [&] { return count(s("Select count(*) From Billing..tbVelkCollectionNotice Where IDNum = '399601'")); };
    // Tries to store too large an amount and requires three things: an exception, the exact
    // sentence, and an unchanged number of notices. The owed amount is passed as finished text,
    // while the demanded one is formatted with grouped(), so 1000000 appears with separators.
    const auto refused = [&](const Case& c, const char* amount, const char* owed) {
        const int before = notices();
        try {
            c.store(s(amount));
            ADD_FAILURE() << c.writer << " stored a notice of " << amount;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), s("%1: 399601 owes %2; a notice of %3 demands more than is owed.")
                                           .arg(s(c.writer), s(owed), db::Value(s(amount)).toCurrency().grouped()))
                << c.writer;
        }
        EXPECT_EQ(notices(), before) << c.writer;
    };
    // The limit is inclusive: 1357.01 is refused and 1357 is stored. The large amount alone would
    // not show where the boundary lies.
    for (const Case& c : cases) {
        refused(c, "1000000", "1,357.00");
        refused(c, "1357.01", "1,357.00");
        c.store(s("1357"));
    }
    // Four rows were stored but only three notices exist, because the two rows for the second
    // notice write the same one.
    EXPECT_EQ(notices(), 3) << "one notice per kind, the whole balance demanded";

    line("PY", {}, "C", "500"); // another clerk's payment: 857.00 owed
    // The notices from the first round already exist now, so this also shows that the limit
    // applies when a notice is replaced. The amount 1357, accepted a moment ago, has become too
    // much.
    for (const Case& c : cases) {
        refused(c, "1357", "857.00");
        c.store(s("857"));
    }
}

// A company with an empty code or name used to be stored, and then headed every company pick
// list ("sp_billing_searchcompany '', 3" listed it first, pickable). The member refuses it
// before sending, and the procedure refuses it whoever sends it.
TEST_F(WriteMembersTest, ACompanyWithoutACodeOrANameIsRefused)
{
    const qint64 before = count(s("Select count(*) From Build_File..tbCoCompany"));
    // Both empty, only the code blank, only the name blank: blanks count as missing, and one
    // missing value is enough for a refusal.
    const std::pair<S, S> members[] = {{s(""), s("")}, {s("  "), s("acme")}, {s("c9"), s(" ")}};
    for (const auto& [code, name] : members) {
        // Cleared for each pair, so the empty recorder afterwards speaks for this call alone.
        recorder->clear();
        EXPECT_THROW(ins.Company(code, name, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}), db::Error) << code.toStdString();
        EXPECT_TRUE(sent().isEmpty());
    }
    // These statements go straight to the connection and pass by the member, so the refusal has to
    // come from the procedure.
    for (const char* sql : {"Billing..sp_Bui_Insert_Company '', '', '', '', '', '', '', '', '', '', '', ''",
                            "Billing..sp_Bui_Insert_Company 'C9', ' ', '', '', '', '', '', '', '', '', '', ''"})
        EXPECT_THROW(db.connection().execute(s(sql)), db::Error) << sql;
    // Compared with the count from the start, so a company stored by any of the refused attempts
    // would show.
    EXPECT_EQ(count(s("Select count(*) From Build_File..tbCoCompany")), before);
}

// The work tables are per user: emptying one user's rows leaves another's.
TEST_F(WriteMembersTest, PerUserWorkTablesAreEmptiedForTheirUserOnly)
{
    // The user is written in capitals here because SOA_Line sends it exactly as given; the other
    // members below put "demo" in capitals themselves.
    ins.SOA_Line(s("line"), 1, s("DEMO"));
    ins.SOA_Line(s("line"), 1, s("OTHER"));
    ins.Summary_of_OPD_Services(s("p"), s("h"), s("a"), {money("1")}, s("demo"));
    ins.Summary_of_OPD_Services(s("p"), s("h"), s("a"), {money("1")}, s("other"));
    ins.Discharges_Summary(s("i"), s("h"), s("p"), s("a"), s("c"), s("r"), s("d"), money("1"), money("0"), {}, {}, {}, {}, {}, false,
                           s("demo"));
    ins.Discharges_Summary(s("i"), s("h"), s("p"), s("a"), s("c"), s("r"), s("d"), money("1"), money("0"), {}, {}, {}, {}, {}, false,
                           s("other"));
    // The user is an argument when a row is written, so a row for another user can be made without
    // a second login.
    ins.Inpatient_Total_Bill_To_Table(s("300001"), {}, {}, {}, {}, money("5"), {}, {}, {}, {}, {}, {}, {}, {}, s("demo"));
    ins.Inpatient_Total_Bill_To_Table(s("300001"), {}, {}, {}, {}, money("5"), {}, {}, {}, {}, {}, {}, {}, {}, s("other"));
    del.SOA_Lines(s("DEMO"));
    del.Summary_of_OPD_Services(s("demo"));
    del.Discharges_Summary(s("demo"));
    // Takes no user: it deletes the rows of the logged-in user, DEMO. The other three are told
    // whose rows to remove.
    del.Inpatient_Total_Bill_Table();
    // Each table starts with one row per user, so zero for DEMO and one for OTHER shows that the
    // delete reached its own user's row and no further.
    for (const char* table : {"tbVelkSOALine", "tbVelkSummaryOPDServices", "tbVelkDischargesSummary", "tbBillInpatientTotalBill"}) {
        EXPECT_EQ(count(s("Select count(*) From Billing..%1 Where UserID = 'DEMO'").arg(QLatin1String(table))), 0) << table;
        EXPECT_EQ(count(s("Select count(*) From Billing..%1 Where UserID = 'OTHER'").arg(QLatin1String(table))), 1) << table;
    }
    // The flag false is stored as 'B'. Only OTHER's row is left at this point, hence a count of
    // one.
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkDischargesSummary Where BillPart = 'B'")), 1);
}

// Two workstations running the commission at once: each run empties and fills only its own
// work list, and sees its own admissions whatever the other does in between.
TEST_F(WriteMembersTest, TheCommissionWorkListIsKeptPerConnection)
{
    // A second connection to the same server plays the other workstation; it shares the tables but
    // has its own connection number.
    server::EmbeddedConnection other(db.serverPtr());
    // This row is there to be removed: the delete below must take it and leave the two rows of the
    // other connection.
    ins.TbVelkReceivableDorvan(s("300001"));
    other.execute(s("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '300002'"));
    other.execute(s("Billing..sp_velk_insert_to_tbvelkReceivableDorvan '300003'"));
    del.TbVelkReceivableDorvan();
    ins.TbVelkReceivableDorvan(s(" 300004 "));
    // Two rows of the other connection plus 300004. Had the delete emptied the whole table, the
    // count would be one; had it removed nothing, four.
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDorvan")), 3);
    // Reads the work list of one connection, sorted so that the comparison does not depend on the
    // order of storage. The connection number is passed as a parameter, not built into the text.
    const auto idsOf = [&](const QString& connection) {
        QStringList ids;
        const db::Recordset rs = db.server().run(
            s("Select IDNum From Billing..tbVelkReceivableDorvan Where ConnectionID = ? Order By IDNum"), {connection}).front();
        for (const auto& row : rs.rows())
            ids << row.front().toString();
        return ids;
    };
    EXPECT_EQ(idsOf(other.connectionId()), (QStringList{s("300002"), s("300003")}));
    // Guards the test itself: with equal connection numbers, the separation shown here would mean
    // nothing.
    EXPECT_NE(other.connectionId(), db.connection().connectionId());
    other.execute(s("Billing..sp_Velk_Delete_tbVelkReceivableDorvan"));
    EXPECT_EQ(idsOf(other.connectionId()), QStringList());
    // The same rule in the opposite direction: the other connection's delete must leave this
    // connection's row in place.
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDorvan Where IDNum = '300004'")), 1);
}

// Goes through the small logs and lists one after the other, checking after each write or delete
// that the table holds what it should.
TEST_F(WriteMembersTest, LogsDetailsAndNoticesAreWrittenAndRemoved)
{
    // Uses an existing discharge notice of the demo data; the ASSERT stops the test if there is
    // none, since removing nothing would prove nothing.
    const S id = db.scalar(s("Select top 1 IDNum From Station..tbNurseDischargeNotice Order By IDNum")).toString();
    ASSERT_FALSE(id.isEmpty());
    del.Revoke_Discharge_Notice(id);
    EXPECT_EQ(found(search.Discharge_Notice_Details(id)), 0);
    // The blanks are trimmed before storing, and the search finds the day even though it is asked
    // for without the leading zero.
    ins.Room_Charging_Log(s(" 03/17/2026 "));
    EXPECT_EQ(found(search.Room_And_Board_Logs(s("3/17/2026"))), 1);
    ins.Automatic_Outpatient_Receivable_Posting_Log(db::Value(QDate(2026, 3, 17)));
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkAutoReceivableLog Where LastLog = '03/17/2026'")), 1);
    ins.Receivable_Detail(s("300001"), s("x"), s("c"), 2, money("1500"), s("3/1/2026"), s("h"), s("r"));
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDetail Where IDNum = '300001' and Amount = 1500")), 1);
    // Removes the details by admission number alone, so any other detail lines of 300001 go too
    // and the count drops to zero.
    del.Admission_Receivable_Details(s("300001"));
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDetail Where IDNum = '300001'")), 0);
    // The same admission is added twice on purpose: the work list does not merge duplicates, so
    // two rows are expected before it is emptied.
    ins.TbVelkReceivableDorvan(s("300001"));
    ins.TbVelkReceivableDorvan(s("300001"));
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDorvan")), 2);
    del.TbVelkReceivableDorvan();
    EXPECT_EQ(count(s("Select count(*) From Billing..tbVelkReceivableDorvan")), 0);
}

} // namespace

namespace {

// Charge lines are never removed: the doctor's line named by the delete is reversed, once.
TEST_F(WriteMembersTest, ADoctorLineDeletedThroughTheOldNamesIsReversedNotRemoved)
{
    const S in = db.scalar(s("Select top 1 IDNum From Patient_Data..tbPatient Order By IDNum")).toString();
    const S hosp = db.scalar(s("Select HospNum From Patient_Data..tbPatient Where IDNum = '") + in + s("'")).toString();
    // The visit is registered by the test and begins with T, so the delete for it is addressed to
    // the outpatient table.
    const S out = s("T9900001");
    ins.Manual_Registration_To_TbOutpatient(hosp, out, {}, s("3/2/2026"), {});
    // The same steps run for an admission and for a visit, because the member picks a different
    // table name for each.
    for (const S& id : {in, out}) {
        // The posting date has to be given: the delete matches on the day, and a line dated today
        // would not be found under 3/2/2026.
        ins.Patient_Transaction_Specific_Date({id, s("DR1"), s("PF"), s("D001"), 1, money("250"), s("P"), s(""), s("DEMO")},
                                              s("3/2/2026"));
        // Limited to reference DR1 of this patient, so the demo's own ledger lines do not disturb
        // the counts.
        auto lines = [&](const char* where) {
            return count(s("Select count(*) From Billing..tbVelkTransactions Where IDNum = '") + id + s("' and RefNum = 'DR1' and ") +
                         QLatin1String(where));
        };
        // A blank typed before the number still finds the visit's lines.
        del.Doctor_Transaction(s(" ") + id.toLower(), s("pf"), s("d001"), s("3/2/2026"), s("dr1"), money("250"), s("demo"));
        // The original line is still there, with its amount and no link to another line.
        EXPECT_EQ(lines("Amount = 250 and ReversedLineID is null"), 1) << id.toStdString();
        // The opposite amount of -250 cancels it, and this new line carries the number of the line
        // it reverses.
        EXPECT_EQ(lines("Amount = -250 and ReversedLineID is not null"), 1) << id.toStdString();
        // Repeating the delete must not add a second reversal, so the total stays at two lines:
        // the charge and its one reversal.
        del.Doctor_Transaction(id, s("PF"), s("D001"), s("3/2/2026"), s("DR1"), money("250"), s("DEMO"));
        EXPECT_EQ(lines("1 = 1"), 2) << id.toStdString();
        // Another day's delete reaches nothing.
        del.Doctor_Transaction(id, s("PF"), s("D001"), s("3/3/2026"), s("DR1"), money("250"), s("DEMO"));
        EXPECT_EQ(lines("1 = 1"), 2) << id.toStdString();
    }
}

// Asks the server for the status of the same examination twice; the only change in between is the
// lock row, so that row alone must turn the answer from N to Y.
TEST_F(WriteMembersTest, ALockedExaminationAnswersFixed)
{
    // The condition refers to the outer table by the alias I, so a query that uses it has to give
    // tbCoRevenueItem that alias.
    const S unlocked = s(" Not Exists (Select 1 From Build_File..tbCoExamLock L Where L.RevenueID = I.RevenueID and L.ItemID = I.ItemID) ");
    const S rev = db.scalar(s("Select top 1 RevenueID From Build_File..tbCoRevenueItem I Where") + unlocked + s("Order By RevenueID, ItemID"))
                      .toString();
    // Picks an unlocked item within the department found above, because an item code has to be
    // looked up together with its department.
    const S code = db.scalar(s("Select top 1 ItemID From Build_File..tbCoRevenueItem I Where RevenueID = '%1' and").arg(rev) + unlocked +
                             s("Order By ItemID"))
                       .toString();
    ASSERT_FALSE(code.isEmpty());
    // The answer is read from the fourth column of the first row, so the procedure must return a
    // row and keep its column order.
    auto fixed = [&] {
        const std::vector<db::Recordset> rs = db.server().run(s("Billing..sp_billing_see_exam_status '%1', '%2', ''").arg(rev, code), {});
        return rs.front().rows().front()[3].toString();
    };
    EXPECT_EQ(fixed(), s("N"));
    db.server().run(s("Insert Into Build_File..tbCoExamLock (RevenueID, ItemID) Values ('%1', '%2')").arg(rev, code), {});
    EXPECT_EQ(fixed(), s("Y"));
}

} // namespace

#include "dataaccess/master_record.h"
#include "dataaccess/transaction_validations.h"

namespace {

// Runs without a login, as these two lookups work from the code alone.
TEST(TransactionValidations, DepartmentTitlesAndExamSelectors)
{
    dataaccess::clsTransactionValidations v;
    // Codes are matched without regard to case or surrounding blanks. A department that has no
    // title here, such as RB, gives an empty text and not the code itself.
    const std::vector<std::pair<const char*, const char*>> titles = {
        {"lb", "LABORATORY DEPARTMENT"}, {" XR ", "XRAY DEPARTMENT"}, {"au", "AUDIOMETRY DEPARTMENT"}, {"RB", ""}, {"", ""}};
    for (const auto& [code, title] : titles)
        EXPECT_EQ(v.ReturnRevenueCenterName(s(code)), s(title)) << code;
    // MD, FS and 09 share selector 10. The fallback is 11, which covers unknown codes as well as
    // an empty one.
    const std::vector<std::pair<const char*, int>> selectors = {
        {"LB", 1}, {"pt", 9}, {"md", 10}, {" 09 ", 10}, {"FS", 10}, {"CP", 13}, {"CS", 14}, {"FF", 15}, {"IO", 18}, {"CC", 20},
        {"ZZ", 11}, {"", 11}};
    for (const auto& [code, n] : selectors)
        EXPECT_EQ(dataaccess::clsTransactionValidations::examSelector(s(code)), n) << code;
}

TEST_F(WriteMembersTest, AnExamIsLockedWhenTheServerSaysFixed)
{
    // An examination without a lock, so the first answer must be false and the change to true can
    // come only from the row inserted below.
    const S code = db.scalar(s("Select top 1 ItemID From Build_File..tbCoRevenueItem I Where RevenueID = 'LB' and Not Exists "
                               "(Select 1 From Build_File..tbCoExamLock L Where L.RevenueID = 'LB' and L.ItemID = I.ItemID) "
                               "Order By ItemID"))
                       .toString();
    ASSERT_FALSE(code.isEmpty());
    dataaccess::clsTransactionValidations v;
    EXPECT_FALSE(v.ReturnExamLocking(s(" lb "), code.toLower()));
    // The member sends the department and code trimmed and in capitals, so the loosely typed input
    // above still finds its examination. The third argument is a bare 1.
    EXPECT_EQ(last(), s("sp_billing_see_exam_status 'LB','%1',1").arg(code));
    db.server().run(s("Insert Into Build_File..tbCoExamLock (RevenueID, ItemID) Values ('LB', '%1')").arg(code), {});
    EXPECT_TRUE(v.ReturnExamLocking(s("LB"), code));
    // A code the server does not know is answered as not locked, without an error.
    EXPECT_FALSE(v.ReturnExamLocking(s("LB"), s("NOSUCH")));
    // The answers were read through the shared search recordset, which has to be closed again for
    // the next user.
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
    // The demo's own locks: charged examinations, each answered as locked.
    const db::Recordset locks = db.server().run(s("Select L.RevenueID, L.ItemID From Build_File..tbCoExamLock L Join "
                                                  "Build_File..tbCoRevenueItem I On I.RevenueID = L.RevenueID and I.ItemID = L.ItemID "
                                                  "Where I.isExam = 1 and L.ItemID <> '%1'").arg(code), {}).front();
    EXPECT_GE(locks.recordCount(), 1);
    // The query leaves out the lock this test added, so the range of one to four applies to the
    // demo's own data; adding more locks there means raising the limit.
    EXPECT_LE(locks.recordCount(), 4);
    for (const auto& row : locks.rows())
        EXPECT_TRUE(v.ReturnExamLocking(row[0].toString(), row[1].toString())) << row[1].toString().toStdString();
}

// Loads two patients of different completeness with one object, then repeats the first as a basic
// load, and finally asks for a number that does not exist.
TEST_F(WriteMembersTest, TheMasterRecordLoadsFullOrBasicAndClearsBeforeEachLoad)
{
    // This patient has values in nearly all fields and untidy ones at that: blanks around the last
    // name, lower case throughout and the birth date 1900-01-01.
    db.server().run(s("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Spouse, ZipCode) "
                      "Values ('H7700001', ' cruz ', 'ana', 'b', 'f', '1900-01-01', 'pedro', (Select top 1 ZipCode From Build_File..tbcoAddress))"),
                    {});
    // No middle name, spouse or zip code here, so anything of the first patient that stayed in the
    // object would be seen after the second load.
    db.server().run(s("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                      "Values ('H7700002', 'reyes', 'jose', 'm', '1980-05-04')"),
                    {});
    const S province = db.scalar(s("Select A.Province From Patient_Data..tbMaster M Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode "
                                   "Where M.HospNum = 'H7700001'"))
                           .text();
    // One object serves all the loads on purpose; a fresh one each time could not show whether old
    // values are cleared.
    dataaccess::clsMaster m;
    // The number is found although it is typed in lower case with blanks. The second argument
    // false asks for the full record.
    ASSERT_TRUE(m.OpenMasterFile(s(" h7700001 "), false));
    EXPECT_EQ(m.LastName, s("CRUZ"));
    EXPECT_EQ(m.FirstName, s("ANA"));
    EXPECT_EQ(m.Sex, s("F"));
    // The date 1900-01-01 is not shown as a birth date but as "0"; a real date such as 1980-05-04
    // comes back as 05/04/1980.
    EXPECT_EQ(m.BirthDate, s("0"));
    EXPECT_EQ(m.Spouse, s("PEDRO"));
    // The one stored value fills two fields, so a change to how the spouse is loaded has to keep
    // both in step.
    EXPECT_EQ(m.SpouseName, s("PEDRO"));
    // The town is taken from the province of the address that belongs to the zip code, trimmed and
    // in capitals.
    EXPECT_EQ(m.Town, province.trimmed().toUpper());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());

    ASSERT_TRUE(m.OpenMasterFile(s("H7700002"), false));
    EXPECT_EQ(m.BirthDate, s("05/04/1980"));
    EXPECT_EQ(m.MiddleName, S());
    EXPECT_EQ(m.Spouse, S());

    // A basic load leaves nothing of the earlier patient's full record behind.
    ASSERT_TRUE(m.OpenMasterFile(s("H7700001"), true));
    // The basic load fills the name but leaves sex and birth date empty, even though this
    // patient's record has both.
    EXPECT_EQ(m.LastName, s("CRUZ"));
    EXPECT_EQ(m.Sex, S());
    EXPECT_EQ(m.BirthDate, S());

    // A failed load also clears the object: it returns false and leaves no name or number of the
    // previous patient to be mistaken for a result.
    EXPECT_FALSE(m.OpenMasterFile(s("NOSUCH"), false));
    EXPECT_EQ(m.LastName, S());
    EXPECT_EQ(m.HospitalNumber, S());
    EXPECT_FALSE(ModVELK::rsSearch().isOpen());
}

} // namespace
