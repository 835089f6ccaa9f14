// The recorded medical-fee collection run and the doctors' report table: the texts sent, the
// runs left stored, the refusal of a repeated period and the number printed.
#include "../app/report_fixture.h"
#include "doctors/medical_fee_run.h"
#include "platform/db/error.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "support/db_fixture.h"
#include "support/fake_connection.h"
#include <gtest/gtest.h>
#include "support/qt_print.h"

namespace {

using namespace doctors::medicalfee;
using S = QString;

QDate day(int m, int d) { return QDate(2026, m, d); }

class MedicalFeeRunTest : public testsupport::DbTest {
protected:
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : trace.texts())
            out << t;
        return out;
    }
    int runs() { return db.count(QStringLiteral("Billing..tbVelkMedicalFeeCollection")); }
    S stored(const S& column, const S& number)
    {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkMedicalFeeCollection Where ControlNo = %2").arg(column, number))
            .text();
    }

    db::TraceRecorder trace{db.connection().trace()};
};

TEST_F(MedicalFeeRunTest, ANewRunIsCheckedSavedAndGetsTheNumberStoredWithIt)
{
    const Saved first = save(db.connection(), S("NEW"), S(" demo "), day(2, 1), day(2, 28), S(" 01 "));
    EXPECT_FALSE(first.repeated);
    // The demo holds two earlier runs.
    EXPECT_EQ(first.controlNo, "3");
    // The check and the save share one transaction.
    EXPECT_EQ(sent(), (QStringList{"BEGIN TRANSACTION",
                                   "Billing..spVelk_Search_MedicalFeeCollection '02/01/2026','02/28/2026','demo', '01'",
                                   "Billing..spVelk_Save_MedicalFeeCollection 'NEW','demo','02/01/2026','02/28/2026', '01'",
                                   "COMMIT TRANSACTION"}));
    EXPECT_EQ(stored(S("UserId"), first.controlNo), "DEMO");
    EXPECT_EQ(stored(S("DocCategory"), first.controlNo), "01");

    // The next run, of another category, takes the next number; 10 follows 9.
    db.server().execute(QStringLiteral("Insert Into Billing..tbVelkMedicalFeeCollection (ControlNo, UserId, StartDate, EndDate, "
                                       "DocCategory) Values (9, 'ANA', '2025-01-01', '2025-01-31', '01')"));
    const Saved next = save(db.connection(), S("NEW"), S("DEMO"), day(2, 1), day(2, 28), S("02"));
    EXPECT_EQ(next.controlNo, "10");
    EXPECT_EQ(stored(S("DocCategory"), S("10")), "02");
    EXPECT_EQ(runs(), 5);
}

TEST_F(MedicalFeeRunTest, ARepeatedPeriodAndCategoryIsRefusedWithTheUserAndNumber)
{
    save(db.connection(), S("NEW"), S("DEMO"), day(2, 1), day(2, 28), S("01"));
    struct Case {
        QDate start, end;
        const char* user;
        const char* category;
        bool refused;
    } cases[] = {
        {day(2, 28), day(3, 5), " DEMO ", "01", true}, // one day shared, the code typed with blanks
        {day(1, 10), day(2, 1), "demo", "01", true},
        {day(3, 1), day(3, 10), "DEMO", "01", false}, // the next month
        {day(2, 1), day(2, 28), "DEMO", "02", false}, // another category
        {day(2, 1), day(2, 28), "ANA", "01", false},  // another user
    };
    for (const Case& c : cases) {
        const int before = runs();
        const Saved s = save(db.connection(), S("NEW"), QString::fromLatin1(c.user), c.start, c.end, QString::fromLatin1(c.category));
        EXPECT_EQ(bool(s.repeated), c.refused) << c.user << " " << c.category << " " << c.start.toString().toStdString();
        EXPECT_EQ(runs(), before + (c.refused ? 0 : 1));
        if (c.refused) {
            EXPECT_EQ(refusal(*s.repeated), "Report Range and Category entered was already reported by User: DEMO with Control #: 3"
                                            "\r\nPlease Choose another report date range or Category.");
        }
    }
}

TEST_F(MedicalFeeRunTest, AReprintIsSavedUnderItsNumberWithoutTheRepeatCheck)
{
    save(db.connection(), S("NEW"), S("DEMO"), day(2, 1), day(2, 28), S("01"));
    const std::optional<StoredRun> run = loadRun(db.connection(), S(" 3 "));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->userId, "DEMO");
    EXPECT_EQ(run->category, "01");
    EXPECT_EQ(run->start, day(2, 1));
    EXPECT_EQ(run->end, day(2, 28));
    EXPECT_FALSE(loadRun(db.connection(), S("77")));
    // Letters are no control number: nothing is sent for them (the server once failed to compare).
    trace.clear();
    for (const char* text : {"12A", "ABC", "1 2", "-3"})
        EXPECT_FALSE(loadRun(db.connection(), S(text))) << text;
    EXPECT_EQ(sent(), QStringList());

    trace.clear();
    const Saved again = save(db.connection(), run->controlNo, run->userId, run->start, run->end, run->category);
    EXPECT_FALSE(again.repeated);
    EXPECT_EQ(again.controlNo, "3");
    EXPECT_EQ(sent(), (QStringList{"BEGIN TRANSACTION",
                                   "Billing..spVelk_Save_MedicalFeeCollection '3','DEMO','02/01/2026','02/28/2026', '01'",
                                   "COMMIT TRANSACTION"}));
    EXPECT_EQ(runs(), 3);
    // A number that was never drawn is refused by the server, and nothing is added.
    EXPECT_THROW(save(db.connection(), S("55"), S("DEMO"), day(2, 1), day(2, 28), S("01")), db::Error);
    EXPECT_EQ(runs(), 3);
}

// The server keeps the dialog's rules whoever calls it: a reversed period, and a new run of a
// period and category its user already reported, are refused and store nothing.
TEST_F(MedicalFeeRunTest, TheServerRefusesAReversedPeriodAndARepeatedNewRun)
{
    save(db.connection(), S("NEW"), S("DEMO"), day(2, 1), day(2, 28), S("01"));
    const struct {
        const char* statement;
        const char* refusal; // a part of it, or "" when saved
    } cases[] = {
        {"Billing..spVelk_Save_MedicalFeeCollection 'NEW','DEMO','02/28/2026','02/01/2026', '02'", "before it starts"},
        {"Billing..spVelk_Save_MedicalFeeCollection '3','DEMO','02/28/2026','02/01/2026', '01'", "before it starts"},
        {"Billing..spVelk_Save_MedicalFeeCollection 'NEW','demo','02/15/2026','03/10/2026', '01'",
         "user DEMO already reported category '01' for a period sharing days with 02/15/2026 to 03/10/2026, under control number 3"},
        {"Billing..spVelk_Save_MedicalFeeCollection 'NEW','DEMO','03/01/2026','03/10/2026', '01'", ""},
    };
    for (const auto& c : cases) {
        const int before = runs();
        QString refusal;
        try {
            db::inTransaction(db.connection(), [&] { db.connection().executeAll(QLatin1String(c.statement)); });
        } catch (const db::Error& e) {
            refusal = e.description();
        }
        EXPECT_TRUE(*c.refusal ? refusal.contains(QLatin1String(c.refusal)) : refusal.isEmpty())
            << c.statement << ": " << refusal.toStdString();
        EXPECT_EQ(runs(), before + (*c.refusal ? 0 : 1)) << c.statement;
    }
    EXPECT_EQ(stored(S("EndDate"), S("3")), db.scalar(QStringLiteral("Select EndDate From Billing..tbVelkMedicalFeeCollection "
                                                                    "Where ControlNo = 3")).text());
}

TEST_F(MedicalFeeRunTest, OnlyASaveThatAnswersNoNumberLeavesTheLargestStoredOneToStandForIt)
{
    testsupport::FakeConnection hospital;
    hospital.answer(QStringLiteral("spVelk_Search_MedicalFeeCollection"), db::Recordset({QStringLiteral("UserId")}, {}));
    hospital.answer(QStringLiteral("spVelk_Save_MedicalFeeCollection"), db::Recordset());
    hospital.answer(QStringLiteral("Max\\(ControlNo\\)"), db::Recordset({QStringLiteral("ControlNo")}, {{db::Value(42)}}));
    db::TraceRecorder seen(hospital.trace());
    EXPECT_EQ(save(hospital, S("NEW"), S("DEMO"), day(2, 1), day(2, 28), S("01")).controlNo, "42");
    EXPECT_EQ(seen.texts().at(seen.texts().size() - 2), "Select Max(ControlNo) as ControlNo From Billing..tbVelkMedicalFeeCollection");
}

TEST_F(MedicalFeeRunTest, UserNamesAndThePeriodCheck)
{
    EXPECT_TRUE(userName(db.connection(), S(" DEMO ")));
    EXPECT_FALSE(userName(db.connection(), S("ZZNOBODY")));
    EXPECT_EQ(sent().back(), "Select Billing.dbo.fncGetUserName( 'ZZNOBODY') as UserName ");

    const QDate today = day(3, 16);
    EXPECT_TRUE(validPeriod(day(3, 16), day(3, 16), today)); // one day, today
    EXPECT_TRUE(validPeriod(day(2, 1), day(2, 28), today));
    EXPECT_FALSE(validPeriod(day(3, 2), day(3, 1), today));  // start after end
    EXPECT_FALSE(validPeriod(day(3, 1), day(3, 17), today)); // end after today
}

TEST(MedicalFeeReports, EachReportTypeHasItsFileValuesCaptionAndTree)
{
    Boxes b;
    b.doctor = S(" D01 ");
    b.account = S(" 1234 ");
    b.accountName = S(" ACME ");
    b.start = day(2, 1);
    b.end = day(2, 28);
    b.hospitalName = S("DEMO HOSPITAL");
    b.hospitalAddress = S("MAIN ST");
    const QStringList dates{S("02/01/2026"), S("02/28/2026")};
    struct Case {
        const char* type;
        bool balances;
        const char* file;
        QStringList values;
        bool tree;
    } cases[] = {
        {"Doctors Report", true, "DoctorsReport_WBalances.rpt", {" D01 ", dates[0], dates[1], "DEMO HOSPITAL", "MAIN ST"}, true},
        {"Doctors Report", false, "DoctorsReport.rpt", {" D01 ", dates[0], dates[1], "DEMO HOSPITAL", "MAIN ST"}, true},
        {"DOCTOR CHARGES DETAILED", true, "DoctorsReportDetailed_WBalances.rpt", {" D01 ", dates[0], dates[1], "DEMO HOSPITAL", "MAIN ST"}, true},
        {"DOCTOR CHARGES DETAILED", false, "DoctorsReportDetailed.rpt", {" D01 ", dates[0], dates[1], "DEMO HOSPITAL", "MAIN ST"}, true},
        {"Doctors Payment Report", false, "DoctorsPayment.rpt", {"D01", dates[0], dates[1], "1", "1234", "ACME"}, false},
        {"Outstanding Doctor Charges", false, "DoctorsPayment.rpt", {"D01", dates[0], dates[1], "2", "1234", "ACME"}, false},
        {"OUTSTANDING DOCTOR CHARGES DETAILED", false, "DoctorsPaymentDetail.rpt", {"D01", dates[0], dates[1], "2", "1234", "ACME"}, false},
        {"OUTSTANDING DOCTOR CHARGES SUMMARY", false, "DoctorsPaymentSummary.rpt", {"D01", dates[0], dates[1], "2", "1234", "ACME"}, false},
        {"PF Patient's Ledger", false, "DoctorsPFAccountLedger.rpt", {"D01", dates[0], dates[1], "1234", "ACME"}, false},
        {"PF AR Report", false, "PFARReport.rpt", {dates[0], dates[1], "D01", "1234", "DEMO HOSPITAL", "MAIN ST"}, false},
    };
    for (const Case& c : cases) {
        b.reportType = QString::fromUtf8(c.type);
        b.withBalances = c.balances;
        const std::optional<ReportCall> r = reportFor(b);
        ASSERT_TRUE(r) << c.type;
        EXPECT_EQ(r->file, c.file);
        QStringList values;
        for (const db::Value& v : r->values)
            values << v.text();
        EXPECT_EQ(values, c.values) << c.type;
        EXPECT_EQ(r->caption, b.reportType);
        EXPECT_EQ(r->groupTree, c.tree) << c.type;
    }

    b.reportType = S("Medical Fee Collection");
    RunValues run{S("DR. CERT"), S("CHIEF"), S("HEAD"), S("HEAD TITLE"), S(" ALL "), S("ignored"), S("12"), S(" 01 ")};
    std::optional<ReportCall> r = reportFor(b, run);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->file, "MedicalFeeCollection.rpt");
    EXPECT_EQ(r->caption, "Medical Fee Collection Report");
    EXPECT_FALSE(r->groupTree);
    QStringList values;
    for (const db::Value& v : r->values)
        values << v.text();
    EXPECT_EQ(values, (QStringList{dates[0], dates[1], "MAIN ST", "DR. CERT", "CHIEF", "HEAD", "HEAD TITLE", "ALL", "ALL USERS",
                                   "12", "01"}));
    run.userCode = S("DEMO");
    run.userName = S("USER, DEMO");
    EXPECT_EQ(reportFor(b, run)->values[8].text(), "USER, DEMO");

    // A report type outside the table gives nothing to show or export.
    b.reportType = S("Doctors Reports");
    EXPECT_FALSE(reportFor(b));
}

// The doctors' files with balances show each admission's doctor balance as it stands now: every
// line of that doctor on the admission, whenever posted, and no other doctor's; the outstanding
// files keep only the admissions whose balance is above nothing. An admission's doctor is paid in
// full after the period and another doctor charges it then too.
TEST_F(MedicalFeeRunTest, TheBalancesAreEachAdmissionsDoctorBalanceAsItStandsNow)
{
    // The busiest day of doctors' charges, and one of its admissions whose doctor is owed.
    const S dayText = db.scalar(QStringLiteral("Select top 1 convert(varchar(10), TransDate, 101) From Billing..vwVelkReportLines "
                                               "Where DrCr = 'P' And SignedAmount > 0 Group By convert(varchar(10), TransDate, 101) "
                                               "Order By count(*) desc, 1"))
                            .text();
    const S line = QStringLiteral("Select top 1 %1 From Billing..vwVelkReportLines L Join Billing..vwVelkDoctorFees F "
                                  "On F.IDNum = L.IDNum And F.DoctorID = L.ItemID Where L.DrCr = 'P' And L.SignedAmount > 0 "
                                  "And convert(varchar(10), L.TransDate, 101) = '%2' And F.Balance > 0 Order By L.LineID");
    const S idNum = db.scalar(line.arg(S("L.IDNum"), dayText)).text().trimmed();
    const S doctor = db.scalar(line.arg(S("L.ItemID"), dayText)).text().trimmed();
    ASSERT_FALSE(doctor.isEmpty());
    const S other = db.scalar(QStringLiteral("Select top 1 DoctorID From Build_File..tbCoDoctor Where DoctorID <> '%1' Order By DoctorID").arg(doctor))
                        .text()
                        .trimmed();
    const S payment = db.scalar(QStringLiteral("Select top 1 RevenueID From Build_File..tbCoRevenueCode Where Sign < 0 Order By RevenueID")).text();
    const S fee = db.scalar(QStringLiteral("Select top 1 RevenueID From Billing..tbVelkTransactions Where IDNum = '%1' And DrCr = 'P'").arg(idNum)).text();
    ASSERT_FALSE(other.isEmpty());
    ASSERT_FALSE(payment.isEmpty());
    const S owed = db.scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'").arg(idNum, doctor))
                       .toCurrency()
                       .twoDecimals()
                       .remove(QLatin1Char(','));
    const S later = QStringLiteral("dateadd(day, 5, convert(datetime, '%1', 101))").arg(dayText);
    const S insert = QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RevenueID, ItemID, Amount, DrCr, TransDate) "
                                    "Values ('I', '%1', '%2', '%3', %4, 'P', %5)");
    db.connection().execute(insert.arg(idNum, payment, doctor, owed, later));
    db.connection().execute(insert.arg(idNum, fee, other, S("500"), later));
    ASSERT_EQ(db.scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'").arg(idNum, doctor))
                  .toCurrency(),
              db::Currency());

    // A file's statement for the values, without its order.
    const auto statementOf = [&](const char* file, const QStringList& values) {
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
        r->relocateTables();
        std::vector<db::Value> v;
        for (const S& x : values)
            v.emplace_back(x);
        r->setParameters(v);
        r->setConnection(&db.connection());
        return r->statement(0).section(QStringLiteral("ORDER BY"), 0, 0);
    };
    const auto count = [&](const S& sql) { return db.scalar(sql).toInt(); };
    // The admissions and doctors charged in the period whose doctor balance is above nothing.
    const int outstanding = count(QStringLiteral(
        "Select count(DISTINCT L.IDNum + '|' + L.ItemID) From Billing..vwVelkReportLines L "
        "Join Billing..vwVelkDoctorFees F On F.IDNum = L.IDNum And F.DoctorID = L.ItemID "
        "Where L.DrCr = 'P' And L.SignedAmount > 0 And L.TransDate >= convert(datetime, '%1', 101) "
        "And L.TransDate < dateadd(day, 1, convert(datetime, '%1', 101)) And F.Balance > 0")
                                          .arg(dayText));
    ASSERT_GT(outstanding, 0);
    struct Case {
        const char* file;
        QStringList values;
        bool balance, outstanding;
    };
    const Case cases[] = {
        {"DoctorsReport_WBalances.rpt", {"", dayText, dayText, "H", "A"}, true, false},
        {"DoctorsReportDetailed_WBalances.rpt", {"", dayText, dayText, "H", "A"}, true, false},
        {"DoctorsPayment.rpt", {"", dayText, dayText, "2", "", ""}, true, true},
        {"DoctorsPaymentDetail.rpt", {"", dayText, dayText, "2", "", ""}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const S rows = QStringLiteral("(%1) X Left Join Billing..vwVelkDoctorFees F On F.IDNum = X.IDNum And F.DoctorID = X.DoctorID")
                           .arg(statementOf(c.file, c.values));
        EXPECT_GT(count(QStringLiteral("Select count(*) From %1").arg(rows)), 0);
        if (c.balance) {
            EXPECT_EQ(count(QStringLiteral("Select count(*) From %1 Where isnull(X.Balance, -1) <> isnull(F.Balance, -1)").arg(rows)), 0);
        }
        // The paid admission prints among the charges, not among the outstanding ones.
        EXPECT_EQ(count(QStringLiteral("Select count(*) From %1 Where X.IDNum = '%2' And X.DoctorID = '%3'").arg(rows, idNum, doctor)) > 0,
                  !c.outstanding);
        if (c.outstanding) {
            EXPECT_EQ(count(QStringLiteral("Select count(DISTINCT X.IDNum + '|' + X.DoctorID) From %1").arg(rows)), outstanding);
        }
    }
    // The summary counts, per doctor, the admissions the detail keeps.
    EXPECT_EQ(count(QStringLiteral("Select sum(X.Admissions) From (%1) X")
                        .arg(statementOf("DoctorsPaymentSummary.rpt", {"", dayText, dayText, "2", "", ""}))),
              outstanding);
}


// The doctors' files read the doctors' lines of the period's days, whole days: a line at the
// first moment of the starting day and one at the last second of the ending day are in, one a
// second before the start and one at midnight after the end are out, and a hospital line of the
// same admission under the doctor's code is no doctor's line. A month ahead of the demo's lines,
// so the admission's doctor has no other line in it; a payment to the doctor in the middle.
TEST_F(MedicalFeeRunTest, TheDoctorsFilesReadTheDoctorsLinesOfThePeriodsWholeDays)
{
    const S idNum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text().trimmed();
    const S doctor = db.scalar(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor")).text().trimmed();
    const S fee = db.scalar(QStringLiteral("Select top 1 T.RevenueID From Billing..tbVelkTransactions T "
                                           "Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
                                           "Where T.DrCr = 'P' And isnull(R.Sign, 0) >= 0 Order By T.RevenueID"))
                      .text();
    const S payment = db.scalar(QStringLiteral("Select top 1 RevenueID From Build_File..tbCoRevenueCode Where Sign < 0 Order By RevenueID")).text();
    const S charge = db.scalar(QStringLiteral("Select top 1 RevenueID From Billing..tbVelkTransactions Where DrCr = 'D' Order By RevenueID")).text();
    ASSERT_FALSE(idNum.isEmpty());
    ASSERT_FALSE(doctor.isEmpty());
    ASSERT_FALSE(fee.isEmpty());
    ASSERT_FALSE(payment.isEmpty());
    ASSERT_FALSE(charge.isEmpty());
    ASSERT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkTransactions Where TransDate >= '2031-04-01'")).toInt(), 0);
    struct Line {
        const char* code;
        const char* side;
        const char* amount;
        const char* when;
    };
    const Line lines[] = {
        {"fee", "P", "100.01", "2031-05-01 00:00:00"},     // the first moment of the starting day
        {"fee", "P", "200.02", "2031-05-31 23:59:59"},     // the last second of the ending day
        {"fee", "P", "400.04", "2031-06-01 00:00:00"},     // midnight after the ending day
        {"fee", "P", "800.08", "2031-04-30 23:59:59"},     // a second before the starting day
        {"charge", "D", "1600.16", "2031-05-15 10:00:00"}, // the hospital's, under the doctor's code
        {"payment", "P", "50.00", "2031-05-20 10:00:00"},  // paid to the doctor
    };
    for (const Line& l : lines) {
        const S code = S(l.code) == QLatin1String("fee") ? fee : S(l.code) == QLatin1String("payment") ? payment : charge;
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                                               "DrCr, TransDate) Select 'I', IDNum, HospNum, '%2', '%3', %4, '%5', '%6' "
                                               "From Billing..tbVelkMaster Where IDNum = '%1'")
                                    .arg(idNum, code, doctor, S(l.amount), S(l.side), S(l.when)));
    }
    const S start = QStringLiteral("05/01/2031"), end = QStringLiteral("05/31/2031");
    struct Case {
        const char* file;
        QStringList values;
        const char* amount; // the column summed
        int rows;
        const char* total;
    };
    const Case cases[] = {
        {"DoctorsReport.rpt", {"", start, end, "H", "A"}, "Amount", 1, "300.03"},
        {"DoctorsReport_WBalances.rpt", {"", start, end, "H", "A"}, "Amount", 1, "300.03"},
        {"DoctorsReportDetailed.rpt", {"", start, end, "H", "A"}, "Amount", 2, "300.03"},
        {"DoctorsReportDetailed_WBalances.rpt", {"", start, end, "H", "A"}, "Amount", 2, "300.03"},
        {"DoctorsPFAccountLedger.rpt", {"", start, end, "", ""}, "Net", 3, "250.03"},
        {"DoctorsPFAccountLedger.rpt", {doctor, start, end, "", ""}, "Payment", 3, "50.00"},
        {"DoctorsPayment.rpt", {"", start, end, "1", "", ""}, "Amount", 1, "50.00"},
        {"DoctorsPayment.rpt", {doctor, start, end, "2", "", ""}, "Amount", 1, "300.03"},
        {"DoctorsPaymentDetail.rpt", {"", start, end, "1", "", ""}, "Amount", 1, "50.00"},
        {"DoctorsPaymentDetail.rpt", {"", start, end, "2", "", ""}, "Amount", 2, "300.03"},
        {"DoctorsPaymentSummary.rpt", {"", start, end, "1", "", ""}, "Amount", 1, "50.00"},
        {"DoctorsPaymentSummary.rpt", {"", start, end, "2", "", ""}, "Amount", 1, "300.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((S(c.file) + QLatin1Char(' ') + c.values.join(QLatin1Char(','))).toStdString());
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(c.file));
        r->relocateTables();
        std::vector<db::Value> v;
        for (const S& x : c.values)
            v.emplace_back(x);
        r->setParameters(v);
        r->setConnection(&db.connection());
        const db::Recordset rs = db.server().execute(r->statement(0)).front();
        EXPECT_EQ(static_cast<int>(rs.rows().size()), c.rows);
        db::Currency total;
        for (const auto& row : rs.rows())
            total += row[static_cast<size_t>(rs.fieldIndex(QLatin1String(c.amount)))].toCurrency();
        EXPECT_EQ(total.twoDecimals().toStdString(), c.total);
    }
}

} // namespace
