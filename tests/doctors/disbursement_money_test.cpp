// The disbursement desk's money on a small fixture of its own, through the statements the desk
// sends: a posting marks exactly the lines listed for its period, the bank pays by the copy and
// account a fee was posted under, unposting takes back one period's marks only, nothing marked
// records nothing, and the bank file, the local copy and the posted lines tie to the centavo.
#include "doctors/disbursement_posting.h"
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include <QDate>
#include <gtest/gtest.h>
#include <map>

namespace {

using testsupport::DemoDatabase;

class DisbursementMoney : public testsupport::DbTest {
protected:
    DisbursementMoney() : DbTest(DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName) Values ('H1', 'CRUZ', 'JUAN')");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName) Values ('H2', 'DIAZ', 'ROSA')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1001', 'H1', 'C01')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1002', 'H2', 'C01')");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D1', 'ABAD', 'ANA', '111-222', 0.10)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D2', 'BATO', 'BEN', '', 0.15)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('D3', 'PEÑA', 'NIÑO', '333-444', 0.05)");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('RCARD', 'CD', 'BPI', '4111', 3, 3.5)");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('RCHECK', 'CH', 'BDO', 'CHK77', 2, 0.5)");
    }

    void exec(const char* sql) { db.server().execute(QString::fromUtf8(sql)); }
    void exec(const QString& sql) { db.server().execute(sql); }

    // One fee line; returns its LineID. A receipt without a tender row was paid in cash.
    int fee(const char* idnum, const char* receipt, const char* doctor, const char* amount, QDate day)
    {
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, TransDate) Values ('I', ?, 'H1', ?, 'FP', ?, ?, 'P', ?)"),
                        {db::Value(idnum), db::Value(receipt), db::Value(doctor),
                         db::Value(*db::Currency::parse(QString::fromLatin1(amount))), db::Value(QDateTime(day, QTime(10, 0)))});
        return db.scalar(QStringLiteral("Select Max(LineID) From Billing..tbVelkTransactions")).toLong();
    }

    // Runs the statements as the desk does, in one transaction; the server's refusal, or "" when
    // every statement ran.
    QString run(const QStringList& statements)
    {
        try {
            db::inTransaction(db.connection(), [&] {
                for (const QString& s : statements)
                    db.connection().execute(s);
            });
        } catch (const db::Error& e) {
            return e.description();
        }
        return QString();
    }

    // The posted lines, as "LineID:DocNumber" in LineID order, once per line.
    QStringList posted()
    {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Select Distinct LineID, DocNumber From Billing..tbVelkFeeDisbursement Order By LineID"));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1:%2").arg(r[0].toLong()).arg(r[1].text());
        return out;
    }
    int periods() { return db.count(QStringLiteral("Billing..tbVelkPostedDisbursement")); }

    // The bank file of one preparation: "account net name" per record, and the records' length.
    QStringList bankFile(const QString& suffix, const char* from, const char* to)
    {
        db.connection().execute(QStringLiteral("Billing..sp_Report_BankRemittance_Disk%1 '%2', '%3'")
                                    .arg(suffix, QLatin1String(from), QLatin1String(to)));
        const db::Recordset rs = db.connection().execute(QStringLiteral("Billing..sp_Velk_BankRemittanceRecords"));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2 %3").arg(r[1].text(), r[4].toCurrency().twoDecimals(), r[2].text());
        return out;
    }
    db::Currency bankTotal(const QString& suffix, const char* from, const char* to)
    {
        bankFile(suffix, from, to);
        db::Currency sum;
        const db::Recordset rs = db.connection().execute(QStringLiteral("Billing..sp_Velk_BankRemittanceRecords"));
        for (const auto& r : rs.rows())
            sum = sum + r[4].toCurrency();
        return sum;
    }

    static QString mark(const char* tender, const char* doctor, const char* patient, const char* date)
    {
        return QStringLiteral("Billing..sp_VELK_Update_DocPostingDate%1 '%2','%3','%4'")
            .arg(QLatin1String(tender) == QLatin1String("CD") ? QStringLiteral("_Card") : QString(), QLatin1String(doctor),
                 QLatin1String(patient), QLatin1String(date));
    }
    static QString record(const char* from, const char* to, const char* kind, const char* type = "I")
    {
        return QStringLiteral("Billing..sp_Velk_PostDoctorsReport '%1', '%2', 'DEMO', '%3', '%4'")
            .arg(QLatin1String(from), QLatin1String(to), QLatin1String(kind), QLatin1String(type));
    }
};

// A list posting marks the rows still listed, one line per row, and only the period's lines: an
// older unposted line of the same doctor and patient is never swept in, a doctor's patient of
// whose rows the clerk excluded only some is refused whole, and a row that matches no line
// refuses the posting instead of reporting it done.
TEST_F(DisbursementMoney, AListPostingMarksExactlyTheListedLinesOfItsPeriod)
{
    const int nov19 = fee("1001", "RCARD", "D1", "66.30", QDate(2026, 11, 19));
    const int nov25 = fee("1001", "RCARD", "D1", "5000", QDate(2026, 11, 25));
    const int oct20 = fee("1002", "RCARD", "D1", "5000", QDate(2026, 10, 20));
    const int nov21 = fee("1002", "RCARD", "D1", "66.30", QDate(2026, 11, 21));
    const int chk = fee("1001", "RCHECK", "D2", "800", QDate(2026, 11, 10));
    struct Case {
        const char* what;
        QStringList statements;
        const char* refusal; // a part of the server's message, or "" for a posting
        QStringList postedAfter;
    };
    auto p = [](int line) { return QStringLiteral("%1:I261130CD").arg(line); };
    const Case cases[] = {
        {"one of two listed rows of a pair posted: refused, nothing marked",
         {mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")},
         "were only partly listed",
         {}},
        {"a row that matches no line refuses the posting",
         {mark("CD", "XXXX", "NOPE", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")},
         "No card fee of doctor XXXX for patient NOPE dated on or before 11/30/2026 is left to post.",
         {}},
        {"a check row never marks a card line",
         {mark("CH", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CH")},
         "No check fee of doctor D1 for patient 1001",
         {}},
        {"a period record with no mark records nothing",
         {record("11/01/2026", "11/30/2026", "CD")},
         "There is nothing to post from 11/01/2026 to 11/30/2026",
         {}},
        {"more rows than the period has lines reach an older line: refused",
         {mark("CD", "D1", "1002", "11/30/2026"), mark("CD", "D1", "1002", "11/30/2026"),
          record("11/01/2026", "11/30/2026", "CD")},
         "of 10/20/2026 lies outside the period 11/01/2026 to 11/30/2026",
         {}},
        {"every listed row: the period's lines, and the October line of the same pair stays",
         {mark("CD", "D1", "1001", "11/30/2026"), mark("CD", "D1", "1001", "11/30/2026"),
          mark("CD", "D1", "1002", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")},
         "",
         {p(nov19), p(nov25), p(nov21)}},
    };
    for (const Case& c : cases) {
        const QString refusal = run(c.statements);
        if (*c.refusal)
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << c.what << ": " << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString()) << c.what;
        EXPECT_EQ(posted(), c.postedAfter) << c.what;
    }
    EXPECT_EQ(periods(), 1);

    // November's bank file pays the three November lines; the October line waits for October's.
    EXPECT_EQ(bankFile(QStringLiteral("_Card"), "11/01/2026", "11/30/2026"),
              QStringList{QStringLiteral("111-222 4439.70 D1")})
        << "57.35 + 4,325.00 + 57.35: each line less 10 % tax and the card's 3.5 %";
    EXPECT_EQ(run({mark("CD", "D1", "1002", "10/31/2026"), record("10/01/2026", "10/31/2026", "CD")}), QString());
    EXPECT_EQ(bankFile(QStringLiteral("_Card"), "10/01/2026", "10/31/2026"), QStringList{QStringLiteral("111-222 4325.00 D1")});
    EXPECT_TRUE(posted().contains(QStringLiteral("%1:I261031CD").arg(oct20)));
    EXPECT_FALSE(posted().contains(QStringLiteral("%1:I261130CH").arg(chk))) << "the check list is its own";
}

// The copy a fee is paid by and the account it goes to are the posting's: a local posting stays
// local when the doctor opens an account, a bank posting stays in the bank's file when he closes
// it, and goes to the account it was posted under when he changes it.
TEST_F(DisbursementMoney, TheBankFilePaysByTheCopyAndAccountOfThePosting)
{
    fee("1001", "CASH1", "D2", "1000", QDate(2026, 10, 5));
    fee("1001", "CASH1", "D1", "2000", QDate(2026, 10, 6));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '10/01/2026','10/31/2026','', '1'"),
                   record("10/01/2026", "10/31/2026", "CC")}),
              QString());
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '10/01/2026','10/31/2026','', '2'"),
                   record("10/01/2026", "10/31/2026", "CC")}),
              QString());
    const QStringList before{QStringLiteral("111-222 1800.00 D1")};
    EXPECT_EQ(bankFile(QString(), "10/01/2026", "10/31/2026"), before);

    struct Change {
        const char* what;
        const char* statement;
    };
    const Change changes[] = {
        {"the local doctor opens an account", "Update Build_File..tbCoDoctor Set BankAccount = '999-000' Where DoctorID = 'D2'"},
        {"the bank doctor closes his", "Update Build_File..tbCoDoctor Set BankAccount = '' Where DoctorID = 'D1'"},
        {"the bank doctor changes his", "Update Build_File..tbCoDoctor Set BankAccount = '555-666' Where DoctorID = 'D1'"},
    };
    for (const Change& c : changes) {
        exec(QString::fromUtf8(c.statement));
        EXPECT_EQ(bankFile(QString(), "10/01/2026", "10/31/2026"), before) << c.what;
    }
    // An unposted fee still follows the record as it stands.
    fee("1001", "CASH2", "D2", "100", QDate(2026, 10, 7));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '10/01/2026','10/31/2026','', '2'"),
                   record("10/01/2026", "10/31/2026", "CC")}),
              QString());
    EXPECT_EQ(bankFile(QString(), "10/01/2026", "10/31/2026"),
              (QStringList{QStringLiteral("111-222 1800.00 D1"), QStringLiteral("999-000 85.00 D2")}));
}

// Two periods that end on the same day share a document number; unposting one takes back its
// own marks, period record and nothing else, and a remitted disbursement is refused whole.
TEST_F(DisbursementMoney, UnpostingTakesBackOnePeriodsMarksAndNeverARemittedOne)
{
    const int dec5 = fee("1001", "CASH1", "D2", "1000", QDate(2026, 12, 5));
    const int nov20 = fee("1001", "CASH1", "D1", "2000", QDate(2026, 11, 20));
    const int dec6 = fee("1002", "CASH1", "D1", "300", QDate(2026, 12, 6));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '12/01/2026','12/13/2026','D2', '1'"),
                   record("12/01/2026", "12/13/2026", "CC")}),
              QString());
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','12/13/2026','', '3'"),
                   record("11/01/2026", "12/13/2026", "CC")}),
              QString());
    ASSERT_EQ(posted(), (QStringList{QStringLiteral("%1:I261213CC").arg(dec5), QStringLiteral("%1:I261213CC").arg(nov20),
                                     QStringLiteral("%1:I261213CC").arg(dec6)}));
    const QString unpostDec = QStringLiteral("Billing..sp_Velk_UnpostDisbursement '12/01/2026', '12/13/2026', 'DEMO', 'CC', 'I'");

    // Remitted: refused, nothing taken back.
    exec("Update Billing..tbbillPostedDisbHeader Set RemittanceDate = '12/20/2026' Where DocNumber = 'I261213CC'");
    EXPECT_TRUE(run({unpostDec}).contains(QStringLiteral("Disbursement I261213CC was remitted by the bank on 12/20/2026")));
    EXPECT_EQ(posted().size(), 3);
    EXPECT_EQ(periods(), 2);

    // Not remitted: the December posting's one line comes back, November's stay with their record.
    exec("Update Billing..tbbillPostedDisbHeader Set RemittanceDate = Null Where DocNumber = 'I261213CC'");
    EXPECT_EQ(run({unpostDec}), QString());
    EXPECT_EQ(posted(), (QStringList{QStringLiteral("%1:I261213CC").arg(nov20), QStringLiteral("%1:I261213CC").arg(dec6)}));
    EXPECT_EQ(periods(), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = 'I261213CC'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkFeeDisbursement"),
                       QStringLiteral("PostingID Not In (Select PostingID From Billing..tbVelkPostedDisbursement)")),
              0)
        << "every mark left belongs to a period left";
    // Undo then redo: the December line posts again, under the number once more.
    EXPECT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '12/01/2026','12/13/2026','D2', '1'"),
                   record("12/01/2026", "12/13/2026", "CC")}),
              QString());
    EXPECT_EQ(posted().size(), 3);
    // The wider period takes back both.
    EXPECT_EQ(run({QStringLiteral("Billing..sp_Velk_UnpostDisbursement '11/01/2026', '12/13/2026', 'DEMO', 'CC', 'I'")}), QString());
    EXPECT_EQ(posted(), QStringList());
    EXPECT_EQ(periods(), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader")), 0);
}

// A final posting that marks nothing says so and records nothing; the server refuses what the
// desk's boxes refuse: a reversed period, a doctor no one has.
TEST_F(DisbursementMoney, AFinalPostingThatMarksNothingRecordsNothing)
{
    fee("1001", "CASH1", "D1", "2000", QDate(2026, 11, 20));
    struct Case {
        const char* what;
        const char* statement;
        const char* answer; // Posted, or a part of the refusal
    };
    const Case cases[] = {
        {"a bank doctor's local copy", "Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','D1', '1'", "0"},
        {"a mistyped doctor", "Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','NOSUCHDOC', '3'",
         "no doctor has the code 'NOSUCHDOC'"},
        {"a reversed period", "Billing..sp_VELK_PostDisbursement_OP '11/30/2026','11/01/2026','', '2'",
         "the period ends on 11/01/2026, before it starts on 11/30/2026"},
        {"a reversed period record", "Billing..sp_Velk_PostDoctorsReport '11/30/2026', '11/01/2026', 'DEMO', 'CC', 'I'",
         "before it starts"},
        {"a reversed unposting", "Billing..sp_Velk_UnpostDisbursement '11/30/2026', '11/01/2026', 'DEMO', 'CC', 'I'",
         "before it starts"},
    };
    for (const Case& c : cases) {
        QString answer;
        try {
            db::Recordset rs = db.connection().execute(QString::fromLatin1(c.statement));
            answer = rs.eof() ? QStringLiteral("<none>") : rs[QStringLiteral("Posted")].text();
        } catch (const db::Error& e) {
            answer = e.description();
        }
        EXPECT_TRUE(answer.contains(QLatin1String(c.answer))) << c.what << ": " << answer.toStdString();
    }
    EXPECT_EQ(posted(), QStringList());
    // The period record of that posting refuses too, so no caller records an empty period.
    EXPECT_TRUE(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','D1', '1'"),
                     record("11/01/2026", "11/30/2026", "CC")})
                    .contains(QStringLiteral("There is nothing to post")));
    EXPECT_EQ(periods(), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader")), 0);
    // Through the desk's own save: the clerk is told, and nothing is recorded.
    const doctors::PostingOutcome outcome = doctors::postFinal(
        db.connection(), doctors::FinalPosting{QDate(2026, 11, 1), QDate(2026, 11, 30), doctors::PatientChoice::InPatient,
                                               false, QStringLiteral("D1"), 1, QStringLiteral("DEMO")});
    EXPECT_FALSE(outcome.posted);
    EXPECT_EQ(outcome.refusal, QStringLiteral("There is nothing to post from 11/01/2026 to 11/30/2026."));
    EXPECT_EQ(periods(), 0);
    // The desk's own boxes refuse a reversed period before anything is sent.
    db::TraceRecorder trace(db.connection().trace());
    const doctors::PostingOutcome reversed = doctors::postFinal(
        db.connection(), doctors::FinalPosting{QDate(2026, 11, 30), QDate(2026, 11, 1), doctors::PatientChoice::InPatient,
                                               false, QString(), 3, QStringLiteral("DEMO")});
    doctors::ListPosting list;
    list.start = QDate(2026, 11, 30);
    list.end = QDate(2026, 11, 1);
    list.rows = {{QStringLiteral("D1"), QStringLiteral("1001")}};
    list.user = QStringLiteral("DEMO");
    for (const doctors::PostingOutcome& o : {reversed, doctors::postList(db.connection(), list)}) {
        EXPECT_FALSE(o.posted);
        EXPECT_EQ(o.refusal, QStringLiteral("The period ends on 11/01/2026, before it starts on 11/30/2026. Please correct the dates."));
    }
    EXPECT_TRUE(trace.texts().empty());
}

// A bank account the bank's record cannot hold whole is never cut: the posting of a bank-copy
// fee and the bank file's preparation refuse it, naming the doctor.
TEST_F(DisbursementMoney, AnAccountLongerThanTheBanksRecordIsRefusedNamingTheDoctor)
{
    fee("1001", "CASH1", "D1", "2000", QDate(2026, 11, 20));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','', '3'"),
                   record("11/01/2026", "11/30/2026", "CC")}),
              QString());
    // Posted under a 16-character account, then stored longer (an older record): the file refuses.
    exec("Update Billing..tbVelkFeeDisbursement Set PaidAccount = '12345678901234567890'");
    try {
        bankFile(QString(), "11/01/2026", "11/30/2026");
        ADD_FAILURE() << "a 20-character account went into the bank's file";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("\"12345678901234567890\" of doctor D1 (ABAD, ANA")))
            << e.description().toStdString();
    }
    fee("1001", "CASH2", "D3", "500", QDate(2026, 11, 21));
    exec("Update Build_File..tbCoDoctor Set BankAccount = '1234567890-1234567' Where DoctorID = 'D3'");
    EXPECT_TRUE(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','D3', '2'"),
                     record("11/01/2026", "11/30/2026", "CC")})
                    .contains(QStringLiteral("of doctor D3")));
}

// The desk's money ties: a period posted by card, by check and by the final posting (both
// copies) pays through the bank's three files and the local copy exactly the net of the posted
// lines, each line once, under one period.
TEST_F(DisbursementMoney, TheBankFilesAndTheLocalCopyPayThePostedNet)
{
    fee("1001", "RCARD", "D1", "1000", QDate(2026, 11, 3));
    fee("1001", "RCARD", "D1", "333.33", QDate(2026, 11, 4));
    fee("1002", "RCARD", "D2", "1234.56", QDate(2026, 11, 5));
    fee("1002", "RCARD", "D3", "777.77", QDate(2026, 11, 6));
    fee("1001", "RCHECK", "D2", "500", QDate(2026, 11, 7));
    fee("1002", "RCHECK", "D3", "250.25", QDate(2026, 11, 8));
    fee("1001", "CASH1", "D1", "700", QDate(2026, 11, 9));
    fee("1002", "CASH2", "D2", "99.99", QDate(2026, 11, 10));
    fee("1001", "CASH1", "D3", "10.01", QDate(2026, 11, 11));

    // What the desk shows before posting: the lists' nets and the final report's.
    auto sum = [&](const QString& statement, const char* copy = nullptr) {
        db::Currency total;
        const db::Recordset rs = db.connection().execute(statement);
        for (const auto& r : rs.rows())
            if (!copy || r[size_t(rs.fieldIndex(QStringLiteral("Copy")))].text() == QLatin1String(copy))
                total = total + r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency();
        return total;
    };
    const db::Currency shown = sum(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '11/01/2026', '11/30/2026', 'I'")) +
        sum(QStringLiteral("Billing..sp_Bill_DoctorsReport_Check '11/01/2026', '11/30/2026', 'I'")) +
        sum(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '3', 'I', '', '', ''"));

    // The desk's card, check and final postings, rows as the lists show them.
    QStringList card, check;
    for (const auto& [doctor, patient] : {std::pair{"D1", "1001"}, {"D1", "1001"}, {"D2", "1002"}, {"D3", "1002"}})
        card << mark("CD", doctor, patient, "11/30/2026");
    for (const auto& [doctor, patient] : {std::pair{"D2", "1001"}, {"D3", "1002"}})
        check << mark("CH", doctor, patient, "11/30/2026");
    ASSERT_EQ(run(card << record("11/01/2026", "11/30/2026", "CD")), QString());
    ASSERT_EQ(run(check << record("11/01/2026", "11/30/2026", "CH")), QString());
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','', '3'"),
                   record("11/01/2026", "11/30/2026", "CC")}),
              QString());
    // Master data changed after posting moves nothing.
    exec("Update Build_File..tbCoDoctor Set BankAccount = '777-888' Where DoctorID = 'D2'");

    const db::Currency bank = bankTotal(QStringLiteral("_Card"), "11/01/2026", "11/30/2026") +
        bankTotal(QStringLiteral("_Check"), "11/01/2026", "11/30/2026") + bankTotal(QString(), "11/01/2026", "11/30/2026");
    const db::Currency local =
        sum(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '1', 'I', '', 'CD', 'P'")) +
        sum(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '1', 'I', '', 'CH', 'P'")) +
        sum(QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '1', 'I', '', '', 'P'"));
    EXPECT_EQ((bank + local).twoDecimals(), shown.twoDecimals());
    EXPECT_TRUE(local.isPositive()) << "the fixture has a local doctor";
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), 9);
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(Distinct LineID) From Billing..tbVelkFeeDisbursement")).toLong(), 9);
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From (Select LineID From Billing..tbVelkFeeDisbursement "
                                       "Group By LineID Having count(Distinct PostingID) > 1 Or count(Distinct DocNumber) > 1 "
                                       "Or count(*) <> 2) X"))
                  .toLong(),
              0)
        << "each line once per copy, under one period";
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkFeeDisbursement"), QStringLiteral("PostingID Is Null")), 0);
}

// Correcting a doctor's fee line asks how it was disbursed: the fee ('FP') line answers, not the
// withholding ('66') line posted after it under the same doctor and receipt.
TEST_F(DisbursementMoney, TheDisbursementTypeIsTheFeeLinesNotItsWithholdingLines)
{
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, "
         "DisbursementType, ARTransDate, TransDate) Values ('I', '1001', 'H1', 'R1', 'FP', 'D1', 1000, 'P', 'AR', "
         "'11/20/2026', '11/20/2026 10:00')");
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, "
         "TransDate) Values ('I', '1001', 'H1', 'R1', '66', 'D1', 100, 'P', '11/20/2026 10:00')");
    const db::Recordset rs = db.connection().execute(QStringLiteral("Billing..sp_Velk_GetDisbursementType '1001','D1','R1'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("DisbursementType")].text(), QStringLiteral("AR"));
    EXPECT_EQ(rs[QStringLiteral("ARTransDate")].toDate().date(), QDate(2026, 11, 20));
}

} // namespace
