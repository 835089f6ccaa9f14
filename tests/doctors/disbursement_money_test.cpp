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

    // One fee line; returns its LineID. A receipt without a tender row was paid in cash; a
    // disbursement type 'AR' marks an AR patient's fee.
    int fee(const char* idnum, const char* receipt, const char* doctor, const char* amount, QDate day,
            const char* disbursementType = "")
    {
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, TransDate, DisbursementType) Values ('I', ?, 'H1', ?, 'FP', ?, ?, 'P', ?, ?)"),
                        {db::Value(idnum), db::Value(receipt), db::Value(doctor),
                         db::Value(*db::Currency::parse(QString::fromLatin1(amount))), db::Value(QDateTime(day, QTime(10, 0))),
                         db::Value(QLatin1String(disbursementType))});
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

// A posted period pays by the figures its posting fixed: the doctor's rate, the card's charge and
// the account changed afterwards move neither the bank file nor the posted report, and the net
// kept with the marks is the net the file pays. A fee posted later takes the rate as it stands.
TEST_F(DisbursementMoney, APostedPeriodPaysByTheRateAndChargeItWasPostedWith)
{
    fee("1001", "RCARD", "D1", "663", QDate(2026, 11, 19));
    ASSERT_EQ(run({mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")}), QString());
    // 663 less 10 % withheld (66.30) less the card's 3.5 % (23.205, 23.21).
    const QStringList paid{QStringLiteral("111-222 573.49 D1")};
    auto report = [&] {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '2', 'I', '', 'CD', 'P'"));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r[size_t(rs.fieldIndex(QStringLiteral("BankAccount")))].text(),
                            r[size_t(rs.fieldIndex(QStringLiteral("WithholdingTax")))].toCurrency().plain(),
                            r[size_t(rs.fieldIndex(QStringLiteral("WTax")))].toCurrency().twoDecimals(),
                            r[size_t(rs.fieldIndex(QStringLiteral("Charge")))].toCurrency().twoDecimals(),
                            r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency().twoDecimals());
        return out;
    };
    const QStringList reported{QStringLiteral("111-222 10 66.30 23.21 573.49")};
    EXPECT_EQ(bankFile(QStringLiteral("_Card"), "11/01/2026", "11/30/2026"), paid);
    EXPECT_EQ(report(), reported);
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(PaidNet) From Billing..tbVelkFeeDisbursement Where CopyNum = 2")).toCurrency().plain(),
              QStringLiteral("573.49"));

    const char* changes[] = {
        "Update Build_File..tbCoDoctor Set WithholdingTax = 0 Where DoctorID = 'D1'",
        "Update Billing..tbVelkReceiptTender Set BankCharge = 0 Where RefNum = 'RCARD'",
        "Update Build_File..tbCoDoctor Set BankAccount = '555-666', WithholdingTax = 0.2 Where DoctorID = 'D1'",
    };
    for (const char* change : changes) {
        exec(change);
        EXPECT_EQ(bankFile(QStringLiteral("_Card"), "11/01/2026", "11/30/2026"), paid) << change;
        EXPECT_EQ(report(), reported) << change;
    }
    // Posted later, a fee is paid by the doctor file and the tender as they then stand.
    fee("1001", "RCARD", "D1", "100", QDate(2026, 11, 20));
    ASSERT_EQ(run({mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")}), QString());
    EXPECT_EQ(bankFile(QStringLiteral("_Card"), "11/01/2026", "11/30/2026"),
              (QStringList{QStringLiteral("111-222 573.49 D1"), QStringLiteral("555-666 80.00 D1")}));
}

// Every posted bank-copy fee is read by exactly one of the six bank files, whichever posting took
// it: an admission's by tender and patient type, a visit's by the out-patients' file whatever its
// tender, an AR patient's cash fee by the AR file. (An AR visit's check fee, posted by the Check
// tab under the out-patients' document, used to be read by none.)
TEST_F(DisbursementMoney, EveryPostedFeeIsInExactlyOneBankFile)
{
    exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1003', 'H1', 'H1')");
    exec("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum) Values ('P9001', 'H1', 'C01')");
    const auto cash = [](const char* suffix) {
        return QStringLiteral("Billing..sp_VELK_PostDisbursement") + QLatin1String(suffix) + QStringLiteral(" '%1','%2','', '3'");
    };
    struct Case {
        const char* what;
        const char* idnum;
        const char* receipt;
        const char* ar;
        QStringList posting; // %1 start, %2 end
        const char* file;    // the bank file's suffix that pays it
    } const cases[] = {
        {"an admission's cash fee", "1001", "CASH1", "", {cash(""), record("%1", "%2", "CC")}, ""},
        {"a personal account's cash fee", "1003", "CASH1", "", {cash("_Cash"), record("%1", "%2", "CA", "C")}, "_Cash"},
        {"an AR admission's cash fee", "1001", "CASH1", "AR", {cash("_AR"), record("%1", "%2", "AR", "A")}, "_AR"},
        {"an admission's card fee", "1001", "RCARD", "", {mark("CD", "D1", "1001", "%2"), record("%1", "%2", "CD")}, "_Card"},
        {"an AR admission's check fee", "1001", "RCHECK", "AR", {mark("CH", "D1", "1001", "%2"), record("%1", "%2", "CH")}, "_Check"},
        {"a visit's cash fee", "P9001", "CASH1", "", {cash("_OP"), record("%1", "%2", "CC", "O")}, "_OP"},
        {"a visit's check fee", "P9001", "RCHECK", "", {mark("CH", "D1", "P9001", "%2"), record("%1", "%2", "CH", "O")}, "_OP"},
        {"an AR visit's cash fee", "P9001", "CASH1", "AR", {cash("_AR"), record("%1", "%2", "AR", "A")}, "_AR"},
        {"an AR visit's check fee", "P9001", "RCHECK", "AR", {mark("CH", "D1", "P9001", "%2"), record("%1", "%2", "CH", "O")}, "_OP"},
        {"an AR visit's card fee", "P9001", "RCARD", "AR", {mark("CD", "D1", "P9001", "%2"), record("%1", "%2", "CD", "O")}, "_OP"},
        // The desk's card list is the admissions' and its check list takes checks only: the AR
        // posting is the desk's one way to an AR visit's card fee.
        {"an AR visit's card fee posted by the desk", "P9001", "RCARD", "AR", {cash("_AR"), record("%1", "%2", "AR", "A")}, "_AR"},
    };
    const QStringList files{QString(), QStringLiteral("_OP"), QStringLiteral("_Cash"), QStringLiteral("_AR"),
                            QStringLiteral("_Card"), QStringLiteral("_Check")};
    int month = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDate first(2025, month, 1), last = first.addMonths(1).addDays(-1);
        ++month;
        const QString from = first.toString(QStringLiteral("MM/dd/yyyy")), to = last.toString(QStringLiteral("MM/dd/yyyy"));
        fee(c.idnum, c.receipt, "D1", "1000", first.addDays(9), c.ar);
        QStringList posting;
        for (const QString& st : c.posting)
            posting << QString(st).replace(QStringLiteral("%1"), from).replace(QStringLiteral("%2"), to);
        ASSERT_EQ(run(posting), QString());
        QStringList readBy;
        for (const QString& file : files)
            if (!bankFile(file, from.toLatin1().constData(), to.toLatin1().constData()).isEmpty())
                readBy << (file.isEmpty() ? QStringLiteral("(in-patients)") : file);
        EXPECT_EQ(readBy, QStringList{QLatin1String(*c.file ? c.file : "(in-patients)")});
    }
}

// A doctor's net below zero (a correction of a fee paid in an earlier period) is carried into
// his next posting to the bank: that file pays him that much less, a carry larger than the next
// net waits on, and the period that made it cannot be unposted while a later posting holds it.
TEST_F(DisbursementMoney, ANetBelowZeroIsCarriedIntoTheDoctorsNextFile)
{
    fee("1001", "CASH1", "D1", "1000", QDate(2026, 10, 5));
    const QString post = QStringLiteral("Billing..sp_VELK_PostDisbursement '%1','%2','', '3'");
    auto postMonth = [&](const char* from, const char* to) {
        return run({post.arg(QLatin1String(from), QLatin1String(to)), record(from, to, "CC")});
    };
    ASSERT_EQ(postMonth("10/01/2026", "10/31/2026"), QString());
    EXPECT_EQ(bankFile(QString(), "10/01/2026", "10/31/2026"), QStringList{QStringLiteral("111-222 900.00 D1")});

    // November: the October fee corrected by 700 (net -630), another doctor paid.
    fee("1001", "CASH1", "D1", "-700", QDate(2026, 11, 3));
    fee("1001", "CASH1", "D3", "100", QDate(2026, 11, 4));
    ASSERT_EQ(postMonth("11/01/2026", "11/30/2026"), QString());
    EXPECT_EQ(bankFile(QString(), "11/01/2026", "11/30/2026"), QStringList{QStringLiteral("333-444 95.00 D3")});
    auto waiting = [&] {
        return db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkDoctorCarry Where IntoPostingID Is Null"))
            .toCurrency()
            .plain();
    };
    EXPECT_EQ(waiting(), QStringLiteral("-630"));

    // December nets 450, less than what waits: nothing paid, 180 waits on.
    fee("1001", "CASH1", "D1", "500", QDate(2026, 12, 3));
    ASSERT_EQ(postMonth("12/01/2026", "12/31/2026"), QString());
    EXPECT_EQ(bankFile(QString(), "12/01/2026", "12/31/2026"), QStringList{});
    EXPECT_EQ(waiting(), QStringLiteral("-180"));
    // January pays 900 less the 180.
    fee("1001", "CASH1", "D1", "1000", QDate(2027, 1, 3));
    ASSERT_EQ(postMonth("01/01/2027", "01/31/2027"), QString());
    const QStringList january{QStringLiteral("111-222 720.00 D1")};
    EXPECT_EQ(bankFile(QString(), "01/01/2027", "01/31/2027"), january);
    EXPECT_EQ(waiting(), QStringLiteral("0"));
    // Every file read again pays the same.
    EXPECT_EQ(bankFile(QString(), "11/01/2026", "11/30/2026"), QStringList{QStringLiteral("333-444 95.00 D3")});
    EXPECT_EQ(bankFile(QString(), "12/01/2026", "12/31/2026"), QStringList{});

    // November's shortfall is held by December: unposting November first is refused whole.
    const QString unpost = QStringLiteral("Billing..sp_Velk_UnpostDisbursement '%1', '%2', 'DEMO', 'CC', 'I'");
    EXPECT_TRUE(run({unpost.arg(QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026"))})
                    .contains(QStringLiteral("already taken from his pay by the posting of 12/01/2026 to 12/31/2026")));
    EXPECT_EQ(periods(), 4);
    // Unposted from the last back and posted again, the files pay as before.
    for (const char* month : {"01/01/2027|01/31/2027", "12/01/2026|12/31/2026", "11/01/2026|11/30/2026"}) {
        const QStringList m = QString::fromLatin1(month).split(QLatin1Char('|'));
        ASSERT_EQ(run({unpost.arg(m[0], m[1])}), QString()) << month;
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDoctorCarry")), 0);
    ASSERT_EQ(postMonth("11/01/2026", "11/30/2026"), QString());
    ASSERT_EQ(postMonth("12/01/2026", "12/31/2026"), QString());
    ASSERT_EQ(postMonth("01/01/2027", "01/31/2027"), QString());
    EXPECT_EQ(bankFile(QString(), "01/01/2027", "01/31/2027"), january);
}

// A correction of a posted fee gives back what that posting paid: while it waits to be posted
// itself, the desk's list and then its own posting withhold and charge it at the rate and the
// card's charge of the posting it corrects, not at the doctor file's or the tender's of today. A
// correction of a fee never posted follows the doctor file as any unposted line does.
TEST_F(DisbursementMoney, ACorrectionOfAPostedFeeGivesBackAtThePostingsRate)
{
    fee("1001", "RCARD", "D1", "663", QDate(2026, 11, 19));
    ASSERT_EQ(run({mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")}), QString());
    exec("Update Build_File..tbCoDoctor Set WithholdingTax = 0 Where DoctorID = 'D1'");
    exec("Update Billing..tbVelkReceiptTender Set BankCharge = 0 Where RefNum = 'RCARD'");
    fee("1001", "RCARD", "D1", "-663", QDate(2026, 12, 3));
    fee("1002", "RCARD", "D1", "200", QDate(2026, 12, 4));
    fee("1002", "RCARD", "D1", "-200", QDate(2026, 12, 5));
    fee("1001", "RCARD", "D1", "1000", QDate(2026, 12, 10));
    // The desk's card list: patient, amount, rate in per cent, tax, charge in per cent, net.
    const db::Recordset list =
        db.connection().execute(QStringLiteral("Billing..sp_Bill_DoctorsReport_Card '12/01/2026', '12/31/2026', 'I'"));
    QStringList rows;
    for (const auto& r : list.rows())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(r[4].text(), r[6].toCurrency().twoDecimals(), r[7].toCurrency().plain(), r[8].toCurrency().twoDecimals(),
                         r[9].toCurrency().plain(), r[10].toCurrency().twoDecimals());
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1001 -663.00 10 -66.30 3.5 -573.49"), QStringLiteral("1001 1000.00 0 0.00 0 1000.00"),
                                 QStringLiteral("1002 -200.00 0 0.00 0 -200.00"), QStringLiteral("1002 200.00 0 0.00 0 200.00")}));
    ASSERT_EQ(run({mark("CD", "D1", "1001", "12/31/2026"), mark("CD", "D1", "1001", "12/31/2026"), mark("CD", "D1", "1002", "12/31/2026"),
                   mark("CD", "D1", "1002", "12/31/2026"), record("12/01/2026", "12/31/2026", "CD")}),
              QString());
    // 1000 less the 573.49 November paid on the fee given back.
    EXPECT_EQ(bankFile(QStringLiteral("_Card"), "12/01/2026", "12/31/2026"), QStringList{QStringLiteral("111-222 426.51 D1")});
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(PaidNet) From Billing..tbVelkFeeDisbursement Where CopyNum = 2")).toCurrency().plain(),
              QStringLiteral("1000"));
}

// A local copy is paid by hand from its printed figures and nothing reads it again, so a local
// doctor's net below zero has nowhere to be carried: the posting is refused whole, naming him
// and the way out, and posts once his correction is posted with fees that cover it.
TEST_F(DisbursementMoney, ALocalDoctorsNetBelowZeroIsRefusedWithTheReason)
{
    const QString post = QStringLiteral("Billing..sp_VELK_PostDisbursement '%1','%2','%3', '3'");
    auto posting = [&](const char* from, const char* to, const char* doctor = "") {
        return run({post.arg(QLatin1String(from), QLatin1String(to), QLatin1String(doctor)), record(from, to, "CC")});
    };
    fee("1002", "DEP1", "D2", "400", QDate(2026, 10, 8));
    ASSERT_EQ(posting("10/01/2026", "10/31/2026"), QString());
    // November: D2's October fee corrected by 500 (net -425), D1 paid 100.
    fee("1002", "DEP1", "D2", "-500", QDate(2026, 11, 3));
    fee("1001", "CASH1", "D1", "100", QDate(2026, 11, 4));
    EXPECT_EQ(posting("11/01/2026", "11/30/2026"),
              QStringLiteral("Doctor D2's net on the local copy from 11/01/2026 to 11/30/2026 is -425.00, below zero: a "
                             "correction gives back more than his fees of the period pay, and a local copy cannot pay less "
                             "than nothing or carry it. Post his correction over a period whose fees of his cover it, or "
                             "leave his fees out of this posting. Nothing was posted."));
    EXPECT_EQ(periods(), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkFeeDisbursement")), 2);
    // D1 alone posts; D2's correction waits and posts with December's fee of his.
    ASSERT_EQ(posting("11/01/2026", "11/30/2026", "D1"), QString());
    EXPECT_EQ(bankFile(QString(), "11/01/2026", "11/30/2026"), QStringList{QStringLiteral("111-222 90.00 D1")});
    fee("1002", "DEP1", "D2", "1000", QDate(2026, 12, 2));
    ASSERT_EQ(posting("11/01/2026", "12/31/2026"), QString());
    db::Currency local;
    const db::Recordset rs = db.connection().execute(
        QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '10/01/2026', '12/31/2026', '', '1', 'I', '', '', 'P'"));
    for (const auto& r : rs.rows())
        local += r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency();
    // 340 in October, -425 + 850 after.
    EXPECT_EQ(local.twoDecimals(), QStringLiteral("765.00"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDoctorCarry")), 0);
}

// A posted line is read where it was posted: an admission's account given to a company after its
// cash fee was posted as a personal account's, or its receipt's tender changed to a card, moves
// the fee into no second bank file and no second report; a posting under a kind no file reads is
// refused.
TEST_F(DisbursementMoney, APostedFeeIsReadByTheKindAndTypeItWasPostedUnder)
{
    exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1003', 'H1', 'H1')");
    const int personal = fee("1003", "CASH1", "D1", "1000", QDate(2026, 11, 10));
    const int company = fee("1001", "CASH2", "D1", "500", QDate(2026, 11, 11));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement_Cash '11/01/2026','11/30/2026','', '3'"),
                   record("11/01/2026", "11/30/2026", "CA", "C")}),
              QString());
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '11/01/2026','11/30/2026','', '3'"),
                   record("11/01/2026", "11/30/2026", "CC", "I")}),
              QString());
    // Every file of the period, and the lines of the cash and in-patient reports of posted fees.
    auto files = [&] {
        QStringList out;
        for (const QString& suffix : {QString(), QStringLiteral("_OP"), QStringLiteral("_Cash"), QStringLiteral("_AR"),
                                      QStringLiteral("_Card"), QStringLiteral("_Check")})
            for (const QString& r : bankFile(suffix, "11/01/2026", "11/30/2026"))
                out << (suffix.isEmpty() ? QStringLiteral("(in)") : suffix) + QLatin1Char(' ') + r;
        for (const char* type : {"C", "I"}) {
            const db::Recordset rs = db.connection().execute(
                QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '11/01/2026', '11/30/2026', '', '3', '%1', '', '', 'P'")
                    .arg(QLatin1String(type)));
            for (const auto& r : rs.rows())
                out << QStringLiteral("report %1 %2 %3").arg(QLatin1String(type), r[size_t(rs.fieldIndex(QStringLiteral("IDNum")))].text(),
                                                            r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency().twoDecimals());
        }
        return out;
    };
    const QStringList posted{QStringLiteral("(in) 111-222 450.00 D1"), QStringLiteral("_Cash 111-222 900.00 D1"),
                             QStringLiteral("report C 1003 900.00"), QStringLiteral("report I 1001 450.00")};
    ASSERT_EQ(files(), posted);
    const char* changes[] = {
        "Update Patient_Data..tbPatient Set AccountNum = 'C01' Where IDNum = '1003'",
        "Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
        "Values ('CASH2', 'CD', 'BPI', '4111', 3, 3.5)",
    };
    for (const char* change : changes) {
        exec(change);
        EXPECT_EQ(files(), posted) << change;
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkFeeDisbursement Where LineID = %1 And PaidKind = 'CA' "
                                       "And PaidType = 'C'").arg(personal)).toLong(),
              2);
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From Billing..tbVelkFeeDisbursement Where LineID = %1 And PaidKind = 'CC' "
                                       "And PaidType = 'I'").arg(company)).toLong(),
              2);
    // A period record under a kind that no file reads for the type is refused.
    fee("1001", "CASH3", "D1", "100", QDate(2026, 12, 1));
    EXPECT_TRUE(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '12/01/2026','12/31/2026','', '3'"),
                     record("12/01/2026", "12/31/2026", "CA", "I")})
                    .contains(QStringLiteral("fees of patient type I are not posted under kind CA")));
}

// A correction posted later gave back what a posting paid, at that posting's figures: the
// posting cannot be unposted (and posted again at other figures) while the correction's posting
// stands; unposted in order, both come back and post again to the same money.
TEST_F(DisbursementMoney, UnpostingIsRefusedWhileAPostedCorrectionDependsOnIt)
{
    fee("1001", "RCARD", "D1", "66.30", QDate(2026, 11, 19));
    ASSERT_EQ(run({mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")}), QString());
    fee("1001", "RCARD", "D1", "-66.30", QDate(2026, 12, 3));
    fee("1002", "RCARD", "D3", "200", QDate(2026, 12, 4));
    const QStringList december{mark("CD", "D1", "1001", "12/31/2026"), mark("CD", "D3", "1002", "12/31/2026"),
                               record("12/01/2026", "12/31/2026", "CD")};
    ASSERT_EQ(run(december), QString());
    const QString unpost = QStringLiteral("Billing..sp_Velk_UnpostDisbursement '%1', '%2', 'DEMO', 'CD', 'I'");
    EXPECT_EQ(run({unpost.arg(QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026"))}),
              QStringLiteral("Doctor D1's fee for patient 1001 posted in this period was corrected by -66.30, and the correction was "
                             "posted from 12/01/2026 to 12/31/2026 (document I261231CD) giving back what this period paid: unpost "
                             "that posting first. Nothing was unposted."));
    EXPECT_EQ(periods(), 2);
    // The rate changes; unposted from the last back and posted again, November pays at the new
    // rate and December gives back at it: the doctor's money still nets to nothing.
    ASSERT_EQ(run({unpost.arg(QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"))}), QString());
    ASSERT_EQ(run({unpost.arg(QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026"))}), QString());
    exec("Update Build_File..tbCoDoctor Set WithholdingTax = 0 Where DoctorID = 'D1'");
    ASSERT_EQ(run({mark("CD", "D1", "1001", "11/30/2026"), record("11/01/2026", "11/30/2026", "CD")}), QString());
    ASSERT_EQ(run(december), QString());
    const db::Currency paid = bankTotal(QStringLiteral("_Card"), "11/01/2026", "11/30/2026") +
        bankTotal(QStringLiteral("_Card"), "12/01/2026", "12/31/2026");
    const db::Currency waiting =
        db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkDoctorCarry Where IntoPostingID Is Null")).toCurrency();
    // D1: 63.98 - 63.98; D3: 200 less 5 % and 3.5 % (183.00).
    EXPECT_EQ((paid + waiting).twoDecimals(), QStringLiteral("183.00"));
}

// A doctor's shortfall waiting from a bank posting is taken from his next pay whatever its copy:
// paid on the local copy (his bank account closed meanwhile), the pay slip prints it taken, and
// what it cannot cover waits on, printed as carried.
TEST_F(DisbursementMoney, AWaitingShortfallIsTakenFromTheLocalCopyToo)
{
    const QString post = QStringLiteral("Billing..sp_VELK_PostDisbursement '%1','%2','%3', '%4'");
    auto posting = [&](const char* from, const char* to, const char* doctor, const char* copy) {
        return run({post.arg(QLatin1String(from), QLatin1String(to), QLatin1String(doctor), QLatin1String(copy)),
                    record(from, to, "CC")});
    };
    fee("1001", "CASH1", "D1", "1000", QDate(2026, 10, 5));
    ASSERT_EQ(posting("10/01/2026", "10/31/2026", "", "3"), QString());
    fee("1001", "CASH1", "D1", "-1000", QDate(2026, 11, 3));
    fee("1001", "CASH2", "D3", "100", QDate(2026, 11, 4));
    ASSERT_EQ(posting("11/01/2026", "11/30/2026", "", "3"), QString());
    auto waiting = [&] {
        return db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkDoctorCarry Where IntoPostingID Is Null"))
            .toCurrency()
            .twoDecimals();
    };
    ASSERT_EQ(waiting(), QStringLiteral("-900.00"));
    exec("Update Build_File..tbCoDoctor Set BankAccount = '' Where DoctorID = 'D1'");
    // The pay slip of the local copy: "patient net" per row.
    auto slip = [&](const char* from, const char* to) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '%1', '%2', 'D1', '1', 'I'").arg(QLatin1String(from), QLatin1String(to)));
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2").arg(r[size_t(rs.fieldIndex(QStringLiteral("PxName")))].text().trimmed(),
                                                r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency().twoDecimals());
        return out;
    };
    // December's 500 (450 net) cannot cover it: nothing paid, 450 waits on.
    fee("1001", "CASH3", "D1", "500", QDate(2026, 12, 2));
    ASSERT_EQ(posting("12/01/2026", "12/31/2026", "D1", "1"), QString());
    EXPECT_EQ(slip("12/01/2026", "12/31/2026"), (QStringList{QStringLiteral("CRUZ, JUAN 450.00"),
                                                             QStringLiteral("SHORTFALL OF I261130CC TAKEN -900.00"),
                                                             QStringLiteral("SHORTFALL CARRIED TO NEXT PAY 450.00")}));
    EXPECT_EQ(waiting(), QStringLiteral("-450.00"));
    // January's 1000 (900) pays 450.
    fee("1001", "CASH4", "D1", "1000", QDate(2027, 1, 2));
    ASSERT_EQ(posting("01/01/2027", "01/31/2027", "D1", "1"), QString());
    EXPECT_EQ(slip("01/01/2027", "01/31/2027"), (QStringList{QStringLiteral("CRUZ, JUAN 900.00"),
                                                             QStringLiteral("SHORTFALL OF I261231CC TAKEN -450.00")}));
    EXPECT_EQ(waiting(), QStringLiteral("0.00"));
    // December cannot be unposted while January holds its shortfall.
    EXPECT_TRUE(run({QStringLiteral("Billing..sp_Velk_UnpostDisbursement '12/01/2026', '12/31/2026', 'DEMO', 'CC', 'I'")})
                    .contains(QStringLiteral("already taken from his pay by the posting of 01/01/2027 to 01/31/2027")));
}

// A doctor's fee cannot fall below what was paid on it while the payment stands: deleting his
// fees or correcting them below it is refused, naming the figures and the receipts to reverse;
// a correction within what is still owed, and the deletion once the payment is reversed, pass.
TEST_F(DisbursementMoney, AFeeCannotFallBelowWhatWasPaidOnIt)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode) "
         "Values ('XF', 'PROFESSIONAL FEE', 'P', 1, 'MM100', 'MA100')");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode) "
         "Values ('XP', 'DOCTOR PAYMENT', 'P', -1, 'MM200', 'MA200')");
    auto line = [&](const char* code, const char* ref, const char* amount) {
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                            "Amount, DrCr, TransDate) Values ('I', '1001', 'H1', '%1', '%2', 'D1', %3, 'P', '11/05/2026')")
                 .arg(QLatin1String(ref), QLatin1String(code), QLatin1String(amount)));
    };
    line("XF", "", "17500");
    line("XP", "RCHECK", "12425");
    const QString correction = QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '1001', 'H1', '', 'XF', 'D1', '1', %1, 'DEMO', '', "
                                              "'P', '', '', '', '', '', '', '', ''");
    const QString remove = QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction '1001', 'D1', 'I'");
    auto lines = [&] { return db.count(QStringLiteral("Billing..tbVelkTransactions")); };
    struct Case {
        const char* what;
        QString statement;
        const char* refusal; // "" when it passes
    } const cases[] = {
        {"the fee deleted", remove,
         "spBilling_DeleteDoctorTransaction: doctor D1's fees on 1001 come to 17,500.00, of which 12,425.00 is paid (receipts "
         "RCHECK): they cannot fall to 0.00 while those payments stand. Reverse the payments first. Nothing was saved."},
        {"the fee corrected below what was paid", correction.arg(QStringLiteral("-10000")),
         "sp_VELK_SaveCharges: doctor D1's fees on 1001 come to 17,500.00, of which 12,425.00 is paid (receipts RCHECK): they "
         "cannot fall to 7,500.00 while those payments stand. Reverse the payments first. Nothing was saved."},
        {"the fee corrected to what was paid", correction.arg(QStringLiteral("-5075")), ""},
        {"a centavo more", correction.arg(QStringLiteral("-0.01")), "cannot fall to 12,424.99"},
    };
    for (const Case& c : cases) {
        const int before = lines();
        const QString refusal = run({c.statement});
        if (*c.refusal) {
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << c.what << ": " << refusal.toStdString();
            EXPECT_EQ(lines(), before) << c.what;
        } else {
            EXPECT_EQ(refusal, QString()) << c.what;
        }
    }
    // The payment reversed, the fee goes.
    line("XP", "RCHECK", "-12425");
    EXPECT_EQ(run({remove}), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where RevenueID = 'XF'")).toCurrency().plain(),
              QStringLiteral("0"));
}

// The doctors' ledger in one line. One bank doctor's fees go through a deposit applied, a card
// and a check fee, a change of his rate and account, a correction and a cancellation that leave
// a month below zero, an AR visit's check fee, an unposting and a posting again, beside a local
// doctor; then a personal account's fee posted and the account given to a company, a deletion of
// his fees refused while they are paid, a correction posted whose posting refuses the unposting
// of the one it corrects, and, his bank account closed, a local-copy payment that takes what he
// still owes: every bank file and the local copy together, plus what is still carried, pay the
// fees less the tax withheld and the banks' charges as each posting fixed them, and every fee
// line is posted once, under one period.
TEST_F(DisbursementMoney, TheDoctorsLedgerInOneLine)
{
    exec("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum) Values ('P9001', 'H1', 'C01')");
    const QString cash = QStringLiteral("Billing..sp_VELK_PostDisbursement '%1','%2','', '3'");
    auto posting = [&](const char* kind, const char* type, const char* from, const char* to, QStringList marks) {
        if (marks.isEmpty())
            marks << cash.arg(QLatin1String(from), QLatin1String(to));
        return run(marks << record(from, to, kind, type));
    };
    // October at 10 %: card 1000 (net 865), check 500 (447.50), a deposit applied 2000 (1800);
    // the local doctor's 400 at 15 % (340).
    fee("1001", "RCARD", "D1", "1000", QDate(2026, 10, 5));
    fee("1001", "RCHECK", "D1", "500", QDate(2026, 10, 6));
    fee("1001", "DEP1", "D1", "2000", QDate(2026, 10, 7));
    fee("1002", "DEP1", "D2", "400", QDate(2026, 10, 8));
    ASSERT_EQ(posting("CD", "I", "10/01/2026", "10/31/2026", {mark("CD", "D1", "1001", "10/31/2026")}), QString());
    ASSERT_EQ(posting("CH", "I", "10/01/2026", "10/31/2026", {mark("CH", "D1", "1001", "10/31/2026")}), QString());
    ASSERT_EQ(posting("CC", "I", "10/01/2026", "10/31/2026", {}), QString());
    // The doctor's rate goes to 5 % and his account changes.
    exec("Update Build_File..tbCoDoctor Set WithholdingTax = 0.05, BankAccount = '555-666' Where DoctorID = 'D1'");
    // November: the card fee corrected by 1200 and the check fee cancelled, each given back at the
    // 10 % and the charge October's posting paid them with (net -1038 and -447.50), and a new
    // check fee of 300 at 5 % (283.50): both postings fall below zero and carry it.
    fee("1001", "RCARD", "D1", "-1200", QDate(2026, 11, 3));
    fee("1001", "RCHECK", "D1", "-500", QDate(2026, 11, 4));
    fee("1001", "RCHECK", "D1", "300", QDate(2026, 11, 10));
    ASSERT_EQ(posting("CD", "I", "11/01/2026", "11/30/2026", {mark("CD", "D1", "1001", "11/30/2026")}), QString());
    const QStringList novemberChecks{mark("CH", "D1", "1001", "11/30/2026"), mark("CH", "D1", "1001", "11/30/2026")};
    ASSERT_EQ(posting("CH", "I", "11/01/2026", "11/30/2026", novemberChecks), QString());
    // The check posting unposted and posted again.
    ASSERT_EQ(run({QStringLiteral("Billing..sp_Velk_UnpostDisbursement '11/01/2026', '11/30/2026', 'DEMO', 'CH', 'I'")}), QString());
    ASSERT_EQ(posting("CH", "I", "11/01/2026", "11/30/2026", novemberChecks), QString());
    // December: a card fee of 5000 (4575) and an AR visit's check fee of 600 (567).
    fee("1001", "RCARD", "D1", "5000", QDate(2026, 12, 2));
    fee("P9001", "RCHECK", "D1", "600", QDate(2026, 12, 5), "AR");
    ASSERT_EQ(posting("CD", "I", "12/01/2026", "12/31/2026", {mark("CD", "D1", "1001", "12/31/2026")}), QString());
    ASSERT_EQ(posting("CH", "O", "12/01/2026", "12/31/2026", {mark("CH", "D1", "P9001", "12/31/2026")}), QString());
    // January: a personal account's cash fee of 1000 (950) posted as such, another doctor's 200
    // (190) posted with the in-patients, and the account then given to a company.
    exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('1003', 'H1', 'H1')");
    fee("1003", "CASH1", "D1", "1000", QDate(2027, 1, 4));
    fee("1001", "CASH1", "D3", "200", QDate(2027, 1, 5));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement_Cash '01/01/2027','01/31/2027','', '3'"),
                   record("01/01/2027", "01/31/2027", "CA", "C")}),
              QString());
    ASSERT_EQ(posting("CC", "I", "01/01/2027", "01/31/2027", {}), QString());
    exec("Update Patient_Data..tbPatient Set AccountNum = 'C01' Where IDNum = '1003'");
    // His fee charged on the admission cannot be deleted while his payments stand on it.
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode) "
         "Values ('XF', 'PROFESSIONAL FEE', 'P', 1, 'MM100', 'MA100')");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, ARCode, ARAdjustCode) "
         "Values ('FP', 'DOCTOR PAYMENT', 'P', -1, 'MM200', 'MA200')");
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, TransDate) "
         "Values ('I', '1001', 'H1', '', 'XF', 'D1', 8500, 'P', '10/01/2026')");
    EXPECT_TRUE(run({QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction '1001', 'D1', 'I'")})
                    .contains(QStringLiteral("Reverse the payments first")));
    // December's card fee corrected by 3000 at December's 5 % and 3.5 % (net -2745), posted with
    // January's cards and carried; October's card posting, which November's correction gave
    // back, cannot be unposted now.
    fee("1001", "RCARD", "D1", "-3000", QDate(2027, 1, 6));
    ASSERT_EQ(posting("CD", "I", "01/01/2027", "01/31/2027", {mark("CD", "D1", "1001", "01/31/2027")}), QString());
    EXPECT_TRUE(run({QStringLiteral("Billing..sp_Velk_UnpostDisbursement '10/01/2026', '10/31/2026', 'DEMO', 'CD', 'I'")})
                    .contains(QStringLiteral("unpost that posting first")));
    // February: his bank account closed, a cash fee of 4000 (3800) paid on the local copy takes
    // the 2745 he still owes.
    exec("Update Build_File..tbCoDoctor Set BankAccount = '' Where DoctorID = 'D1'");
    fee("1001", "CASH2", "D1", "4000", QDate(2027, 2, 3));
    ASSERT_EQ(run({QStringLiteral("Billing..sp_VELK_PostDisbursement '02/01/2027','02/28/2027','D1', '1'"),
                   record("02/01/2027", "02/28/2027", "CC")}),
              QString());

    db::Currency files;
    for (const auto& [from, to] : {std::pair{"10/01/2026", "10/31/2026"}, {"11/01/2026", "11/30/2026"}, {"12/01/2026", "12/31/2026"},
                                   {"01/01/2027", "01/31/2027"}, {"02/01/2027", "02/28/2027"}})
        for (const QString& suffix : {QString(), QStringLiteral("_OP"), QStringLiteral("_Cash"), QStringLiteral("_AR"),
                                      QStringLiteral("_Card"), QStringLiteral("_Check")})
            files += bankTotal(suffix, from, to);
    db::Currency local;
    for (const char* type : {"I", "C"}) {
        const db::Recordset rs = db.connection().execute(
            QStringLiteral("Billing..sp_Bill_DoctorsFeeReport '10/01/2026', '02/28/2027', '', '1', '%1', '', '', 'P'")
                .arg(QLatin1String(type)));
        for (const auto& r : rs.rows())
            local += r[size_t(rs.fieldIndex(QStringLiteral("NetAmount")))].toCurrency();
    }
    const db::Currency carried =
        db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkDoctorCarry Where IntoPostingID Is Null")).toCurrency();
    // 865 + 447.50 + 1800 + 340 - 1038 - 447.50 + 283.50 + 4575 + 567, then 950 + 190 - 2745 + 3800
    EXPECT_EQ((files + local + carried).twoDecimals(), QStringLiteral("9587.50"));
    EXPECT_EQ(local.twoDecimals(), QStringLiteral("1395.00")) << "340, and 3800 less the 2745 taken";
    EXPECT_EQ(carried.twoDecimals(), QStringLiteral("0.00")) << "December paid back November's shortfall, February January's";
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(Distinct LineID) From Billing..tbVelkFeeDisbursement")).toLong(),
              db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RevenueID = 'FP'")))
        << "every fee line posted";
    EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From (Select LineID From Billing..tbVelkFeeDisbursement Group By LineID "
                                       "Having count(Distinct PostingID) <> 1 Or count(*) <> count(Distinct CopyNum)) X"))
                  .toLong(),
              0)
        << "each line once per copy, under one period";
}

} // namespace
