// Transmittals: the sites' rules, the generation's statements and what they store, a failure at
// any statement, the patients offered, receipts and cancellation.
#include "../patients/patients_fixture.h"
#include "app/modvelk.h"
#include "companies/invoice_windows.h"
#include "companies/transmittals.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"

namespace {

using companies::IncludedPatient;
using companies::TransmittalGeneration;

// Tests look at stored rows through db and run the generation through conn(), the connection of
// the user's session. Each test starts from what the server offers, not from fixed admission
// numbers.
class TransmittalTest : public patientstest::WindowTest {
protected:
    db::Connection& conn() { return *user.SQLCONNECTION(); }

    // Discharged accounts of a company that no live transmittal holds, as the server offers them.
    struct Offered {
        QString idnum, amount, company;
    };
    // Type 'A' offers in-patients and out-patients together, 'I' and 'O' one kind each. The last
    // test checks that the two parts add up to the whole.
    std::vector<Offered> offered(const QString& account, const QString& type = QStringLiteral("A"))
    {
        // Period and class are left blank here, with '1' as the last argument. The test of a
        // period sends its dates with '0' instead.
        const std::vector<db::Recordset> rs = db.server().execute(
            QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', '%2', '', '', '', '1'").arg(account, type));
        std::vector<Offered> out;
        // Cells are taken by position: 1 is the admission number, 3 the amount and 4 the company.
        // The heading check in the last test guards this order, so a new column in front of them
        // must be followed here.
        for (const auto& r : rs.front().rows())
            out.push_back({r[1].text(), r[3].text(), r[4].text()});
        return out;
    }
    // A company with at least `n` discharged accounts still to transmit, of the type.
    QString companyWith(int n, const QString& type = QStringLiteral("A"))
    {
        const std::vector<db::Recordset> rs =
            db.server().execute(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        // Companies are tried in account order, so the same data gives the same company.
        for (const auto& r : rs.front().rows())
            if (int(offered(r[0].text(), type).size()) >= n)
                return r[0].text();
        // Empty when no company has enough accounts of the type, which a test can assert before it
        // goes on.
        return {};
    }
    // The type defaults to 'I' here but to 'A' in offered() and companyWith(), so pass it
    // explicitly when the helpers are combined. The result may hold fewer than n patients if the
    // offer is shorter.
    TransmittalGeneration generation(const QString& account, int n, const QString& type = QStringLiteral("I"))
    {
        TransmittalGeneration g;
        g.code = account;
        g.patientType = type;
        // Only 'I' counts as in-patient, so a generation of type 'A' runs with this flag off.
        g.inPatient = type == QLatin1String("I");
        // A fixed date, because the TARQ rows expect it in the printed number as 2026-5, with no
        // zero before the month.
        g.today = QDate(2026, 5, 20);
        g.userName = QStringLiteral("DEMO USER");
        g.userCode = QStringLiteral("DEMO");
        g.hospitalAddress = QStringLiteral("HOSPITAL ADDRESS");
        for (const Offered& o : offered(account, type)) {
            if (int(g.patients.size()) == n)
                break;
            g.patients.push_back({o.idnum, o.amount, o.company});
        }
        return g;
    }
    // After a generation the counter holds the number just drawn, so a test can work out the
    // expected transmittal number from it.
    qint64 counter(const QString& column = QStringLiteral("BSNum"))
    {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkBSNum").arg(column)).toLong();
    }
};

TEST_F(TransmittalTest, EachSiteNumbersPrintsAndStampsByItsOwnRule)
{
    struct Case {
        const char* site;
        const char* type;       // the window's patient type
        bool hmo;               // "Out-Patient Format"
        const char* counter;
        const char* printed;    // with %1 the number, %2 the code
        const char* reference;  // the endorsement request's reference
        const char* fourth;     // the stamps' fourth value ("" none)
        const char* header;     // the header's type
        const char* file;
        // The billing statements take 10 values and the HMO transmittal 8. A change in the order
        // of the values also moves the position below.
        int values;
        int printedAt;          // where the printed number stands among the values (-1 none)
    };
    // Take the ZEKPO out-patient row with the counter at 42: it prints OPD-00000042, stamps with a
    // fourth value OPD and stores OPD as the header's type. TARQ alone prints one form and refers
    // to another: 2026-5-000042 on paper, 000042 in the endorsement request.
    const Case cases[] = {
        {"DEMO", "I", false, "BSNum", "%1", "%1", "", "I", "OriginalBillingStatement.rpt", 10, 7},
        {"DEMO", "A", false, "BSNum", "%1", "%1", "", "A", "OriginalBillingStatement.rpt", 10, 7},
        {"JQU", "I", false, "BSNum", "%2-%1", "%2-%1", "", "I", "OriginalBillingStatement.rpt", 10, 7},
        {"ZEKPO", "I", false, "BSIPDNum", "IPD-%1", "IPD-%1", "IPD", "IPD", "OriginalBillingStatement.rpt", 10, 7},
        {"ZEKPO", "O", false, "BSOPDNum", "OPD-%1", "OPD-%1", "OPD", "OPD", "OriginalBillingStatement.rpt", 10, 7},
        {"TARQ", "I", false, "BSNum", "2026-5-%1", "%1", "", "I", "OriginalBillingStatement.rpt", 10, 7},
        {"TARQ", "O", false, "BSNum", "2026-5-%1", "%1", "", "O", "OriginalBillingStatement_Form3.rpt", 10, 8},
        {"ZUVA", "O", true, "BSNum", "%1", "%1", "", "O", "Transmittal_HMO.rpt", 8, 6},
        {"KTV", "I", false, "BSNum", "%1", "%1", "", "I", "OriginalBillingStatement.rpt", 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.type);
        // The client name is global, so each row sets it anew before generate() looks up the
        // site's rules from it.
        ModVELK::HospitalInfo.ClientName = QString::fromLatin1(c.site);
        const QString type = QString::fromLatin1(c.type);
        const QString account = companyWith(1, type == QLatin1String("A") ? QStringLiteral("A") : type);
        ASSERT_FALSE(account.isEmpty());
        TransmittalGeneration g = generation(account, 1, type);
        g.hmoFormat = c.hmo;
        const qint64 before = counter(QString::fromLatin1(c.counter));
        // The checks below expect exact lists and counts of statements, so those sent for the row
        // before must be forgotten first.
        recorder->clear();
        const auto r = g.generate(conn(), companies::transmittalSite(ModVELK::HospitalInfo.ClientName));
        // The counter moves on (past the demo's numbers the first time) and gives the number.
        const qint64 after = counter(QString::fromLatin1(c.counter));
        EXPECT_GT(after, before);
        // TARQ pads to six digits and the other sites to eight: 1234 becomes 001234 or 00001234.
        const int width = QLatin1String(c.site) == QLatin1String("TARQ") ? 6 : 8;
        EXPECT_EQ(r.number, QStringLiteral("%1").arg(after, width, 10, QLatin1Char('0')));
        // Puts the number and the account code into a row's pattern. Only the JQU patterns contain
        // %2, and replace() leaves the others alone where arg() would warn of a missing place
        // marker.
        auto fill = [&](const char* pattern) {
            return QString::fromLatin1(pattern).replace(QLatin1String("%1"), r.number).replace(QLatin1String("%2"), account);
        };
        EXPECT_EQ(r.printed, fill(c.printed));
        EXPECT_EQ(r.reportFile, QString::fromLatin1(c.file));
        // An assertion, not an expectation, because the next check indexes into the values and
        // must not run past a shorter list.
        ASSERT_EQ(int(r.values.size()), c.values);
        // The HMO transmittal prints the plain number; the others their printed form.
        EXPECT_EQ(r.values[size_t(c.printedAt)].text(), c.hmo ? r.number : r.printed);
        const QString fourth = QString::fromLatin1(c.fourth);
        // The whole statement is compared. Where a row has no fourth value, the argument must be
        // absent, not sent as an empty text.
        EXPECT_EQ(sent("Billing..sp_Velk_UpdateBSNum"),
                  QStringList{QStringLiteral("Billing..sp_Velk_UpdateBSNum '%1', '%2', '%3'%4")
                                  .arg(g.patients[0].idnum, r.number, g.patients[0].company,
                                       fourth.isEmpty() ? QString() : QStringLiteral(", '%1'").arg(fourth))});
        EXPECT_EQ(sent("Billing..sp_VELK_EndorsementReprint"),
                  QStringList{QStringLiteral("Billing..sp_VELK_EndorsementReprint '%1'")
                                  .arg(fill(c.reference))});
        // The count is asserted first because front() on an empty list is undefined.
        ASSERT_EQ(sent("Billing..sp_VELK_UpdateInvoice").size(), 1);
        EXPECT_TRUE(sent("Billing..sp_VELK_UpdateInvoice").front().contains(QStringLiteral(", '%1', '%2', ").arg(account, QLatin1String(c.header))));
        // Only the TARQ out-patient row prints Form3, so only there is its extra save expected; in
        // the other rows it must not be sent.
        EXPECT_EQ(sent("Billing..sp_VELK_SaveBillingStatement_Form3").size(), r.reportFile.contains(QLatin1String("Form3")) ? 1 : 0);
        // Stored in the counter's form; the stamp and endorsement point at the stored header.
        const QString series = fourth == QLatin1String("OPD") ? QStringLiteral("O") : QStringLiteral("I");
        // The series is 'O' only for numbers from the out-patient counter and 'I' for the rest,
        // whatever the header's own type. The TARQ out-patient row is thus stored in series 'I'
        // with type 'O'. ZEKPO's two counters run separately, so a number needs its series to name
        // one transmittal.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceMaster"),
                           QStringLiteral("InvoiceNumber = '%1' and PatientType = '%2' and InvoiceType = '%3'")
                               .arg(r.number, series, QLatin1String(c.header))),
                  1);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceDetail"),
                           QStringLiteral("InvoiceNum = '%1' and PatientType = '%2' and IDNum = '%3'").arg(r.number, series, g.patients[0].idnum)),
                  1);
        // The request may carry a printed form such as IPD-00000042, yet the row must be stored
        // under the bare number and its series to match the header.
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbEndorsementReprint"),
                           QStringLiteral("InvoiceNumber = '%1' and PatientType = '%2'").arg(r.number, series)),
                  1);
        // The stamped admission is no longer offered for that company; the cancellation frees
        // it for the next site.
        for (const Offered& o : offered(account))
            EXPECT_NE(o.idnum, g.patients[0].idnum);
        // The series goes along so that an out-patient number cancels its own header and not an
        // in-patient one with the same number.
        conn().execute(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '%1', 'DEMO', '%2'").arg(r.number, series));
    }
}

TEST_F(TransmittalTest, TheHeaderCarriesTheTotalAndTheStampsTheSharesOwed)
{
    const QString account = companyWith(2);
    ASSERT_FALSE(account.isEmpty());
    TransmittalGeneration g = generation(account, 2, QStringLiteral("A"));
    ASSERT_EQ(g.patients.size(), 2u);
    db::Currency total;
    for (const IncludedPatient& p : g.patients) {
        db::Currency c;
        ASSERT_TRUE(companies::amountOfCell(p.amount, c));
        // Amounts are added and compared in ten-thousandths, so 12.34 counts as 123400 and no
        // rounding can hide a difference.
        total += db::Currency::fromTenThousandths(c.tenThousandths());
    }
    // Writes the first amount with a thousands separator, for example 12500.5 as 12,500.50, after
    // the total was taken. The generation must read both forms alike. This works only while the
    // amounts have no more than two decimals, since the rewriting rounds to two.
    g.patients[0].amount = QLocale(QLocale::English).toString(db::Value(g.patients[0].amount).toDouble(), 'f', 2);
    const auto r = g.generate(conn(), companies::transmittalSite(QString()));
    EXPECT_EQ(db.scalar(QStringLiteral("Select TotalAmount From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number))
                  .toCurrency()
                  .tenThousandths(),
              total.tenThousandths());
    // Each stamp splits its admission into a hospital share and a professional share. Added over
    // both patients, they must come to the header's total with nothing lost or counted twice.
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(HospitalBill + ProfessionalFee) From Billing..tbVelkInvoiceDetail Where InvoiceNum = '%1'")
                            .arg(r.number))
                  .toCurrency()
                  .tenThousandths(),
              total.tenThousandths());
    EXPECT_EQ(db.scalar(QStringLiteral("Select Sender From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number)).text(),
              "DEMO USER");
    // The report and the stored header both name the user's full name as sender, not the short
    // user code.
    EXPECT_EQ(r.values[5].text(), "DEMO USER");
}

TEST_F(TransmittalTest, AFailureAtAnyStatementLeavesNoRowAndTheCounterAsItWas)
{
    const QString account = companyWith(2);
    ASSERT_FALSE(account.isEmpty());
    const TransmittalGeneration g = generation(account, 2, QStringLiteral("A"));
    const int master = db.count(QStringLiteral("Billing..tbVelkInvoiceMaster"));
    const int detail = db.count(QStringLiteral("Billing..tbVelkInvoiceDetail"));
    const int marks = db.count(QStringLiteral("Billing..tbEndorsementReprint"));
    const qint64 before = counter();
    // Account, draw and read-back, two stamps, header, endorsement, head of collection.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Both are set for each round, since the count must start from zero for failAt to mean the
        // nth statement of this attempt. The eight rounds fit two patients; a third would add a
        // stamp and move the later statements by one.
        failing->sent = 0;
        failing->failAt = n;
        EXPECT_THROW(g.generate(conn(), companies::transmittalSite(QString())), db::Error);
        // The generation must close its own transaction before the error leaves it, or the next
        // round would start inside the failed one.
        EXPECT_FALSE(conn().inTransaction());
        // In the rounds after the draw the counter had already moved, so an equal value shows that
        // the draw is undone with the rest.
        EXPECT_EQ(counter(), before);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceMaster")), master);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceDetail")), detail);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbEndorsementReprint")), marks);
    }
    // Statements are counted from one, so zero matches none of them and the same generation can
    // now go through.
    failing->failAt = 0;
    EXPECT_NO_THROW(g.generate(conn(), companies::transmittalSite(QString())));
    // Exactly one further: the eight failed attempts have used up no number.
    EXPECT_EQ(counter(), before + 1);
}

TEST_F(TransmittalTest, AnApostropheInACompanyNameOrUserNameIsStoredAsTyped)
{
    const QString account = companyWith(1);
    ASSERT_FALSE(account.isEmpty());
    // The doubled quotes are SQL's way to write one apostrophe, so the table holds ST. JUDE'S CARE
    // and D'ANGELO.
    db.server().execute(QStringLiteral("Update Build_File..tbCoCompany Set Company = 'ST. JUDE''S CARE', Officer = 'D''ANGELO' "
                                       "Where AccountNum = '%1'")
                            .arg(account));
    TransmittalGeneration g = generation(account, 1, QStringLiteral("A"));
    ASSERT_EQ(g.patients.size(), 1u);
    EXPECT_EQ(g.patients[0].company, "ST. JUDE'S CARE");
    g.userName = QStringLiteral("MA. O'NEIL");
    const auto r = g.generate(conn(), companies::transmittalSite(QString()));
    // The report values must show the names with one apostrophe. Quotes doubled for a statement
    // must not find their way into the printed text.
    EXPECT_EQ(r.values[1].text(), "ST. JUDE'S CARE");
    EXPECT_EQ(r.values[3].text(), "D'ANGELO");
    EXPECT_EQ(db.scalar(QStringLiteral("Select Officer From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number)).text(),
              "D'ANGELO");
    EXPECT_EQ(db.scalar(QStringLiteral("Select Sender From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number)).text(),
              "MA. O'NEIL");
    // The stamp's statement carries the company name as well, so an apostrophe that ended the
    // literal early would leave no detail row here.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceDetail"), QStringLiteral("InvoiceNum = '%1'").arg(r.number)), 1);
}

TEST_F(TransmittalTest, RefusedInputDrawsNothing)
{
    const QString account = companyWith(1);
    struct Case {
        QString code;
        bool patients;
        QString balance;
        const char* message;
    };
    // Each refused row has one fault, so its message can have only one cause. A code of blanks
    // counts as no code, and 1,500.50 is accepted because a thousands separator is allowed in the
    // balance.
    const Case cases[] = {
        {QString(), true, QString(), "Please enter the account code."},
        {QStringLiteral("  "), true, QString(), "Please enter the account code."},
        {account, false, QString(), "There is no patient to include in the transmittal."},
        {account, true, QStringLiteral("12A"), "The beginning balance must be a number."},
        {account, true, QStringLiteral("1,500.50"), ""},
    };
    for (const Case& c : cases) {
        TransmittalGeneration g = generation(account, 1, QStringLiteral("A"));
        g.code = c.code;
        if (!c.patients)
            g.patients.clear();
        g.begBalance = c.balance;
        // refusal() is given no connection, so it decides from the fields alone and cannot draw a
        // number. An empty text means that the input is accepted.
        EXPECT_EQ(g.refusal(), QString::fromLatin1(c.message)) << c.code.toStdString();
    }
}

TEST_F(TransmittalTest, ReceiptsAndCancellationFollowTheStoredTransmittal)
{
    const QString account = companyWith(2);
    const TransmittalGeneration g = generation(account, 2, QStringLiteral("A"));
    const auto r = g.generate(conn(), companies::transmittalSite(QString()));
    // One search text serves both ways of looking: the tests below find the transmittal by its
    // number and also by its company's account.
    auto listed = [&](const QString& text) { return db.server().execute(QStringLiteral("Billing..sp_VELK_LoadInvoices '%1'").arg(text)).front(); };
    db::Recordset byNumber = listed(r.number);
    ASSERT_EQ(byNumber.rows().size(), 1u);
    // Only the first nine columns and their order are fixed here; columns after them may change
    // without failing this check.
    EXPECT_EQ(byNumber.fieldNames().mid(0, 9),
              (QStringList{"InvoiceDate", "InvoiceNum", "Sender", "ReceivedBy", "AccountNum", "PatientType", "DateReceived",
                           "DateReceived2", "ReceivedBy2"}));
    EXPECT_GE(listed(account).rows().size(), 1u);

    // The first argument is the edited column, counted from one in the list above: 4 is ReceivedBy
    // and 7 is DateReceived. The apostrophe in the name must survive the statement, as the check
    // below shows.
    conn().execute(companies::receiptStatement(4, QStringLiteral("J. O'HARA"), r.number, QString(), QString(), QString(), QString()));
    // The date is sent together with the receiver already entered, and both must stand when the
    // list is read again.
    conn().execute(companies::receiptStatement(7, QStringLiteral("05/21/2026"), r.number, QStringLiteral("J. O'HARA"), QString(),
                                               QString(), QString()));
    byNumber = listed(r.number);
    EXPECT_EQ(byNumber.field(QStringLiteral("ReceivedBy")).text(), "J. O'HARA");
    EXPECT_EQ(byNumber.field(QStringLiteral("DateReceived")).text(), "05/21/2026");
    // A date that is no date is refused by the server too, and nothing changes.
    EXPECT_THROW(conn().execute(companies::receiptStatement(8, QStringLiteral("NEXT WEEK"), r.number, QStringLiteral("J. O'HARA"),
                                                            QStringLiteral("05/21/2026"), QString(), QString())),
                 db::Error);

    const QString idnum = g.patients[0].idnum;
    conn().execute(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '%1', 'DEMO'").arg(r.number));
    EXPECT_EQ(db.scalar(QStringLiteral("Select Status From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number)).text(), "C");
    EXPECT_EQ(db.scalar(QStringLiteral("Select CancelledBy From Billing..tbVelkInvoiceMaster Where InvoiceNumber = '%1'").arg(r.number)).text(),
              "DEMO");
    // The header stays in the table with its status and the user who cancelled it, but the list no
    // longer shows it, even when asked for by number.
    EXPECT_TRUE(listed(r.number).eof());
    // The stamps stay, but free the admissions again.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkInvoiceDetail"), QStringLiteral("InvoiceNum = '%1'").arg(r.number)), 2);
    // The freed admission may stand anywhere in the offer, so a match in any row is kept.
    bool offeredAgain = false;
    for (const Offered& o : offered(account))
        offeredAgain = offeredAgain || o.idnum == idnum;
    EXPECT_TRUE(offeredAgain);
    // A cancelled or unknown number is refused with a clear error.
    try {
        // Caught by hand because the message is checked too: it must name the number and say that
        // it is already cancelled, where EXPECT_THROW would accept any db::Error.
        conn().execute(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '%1'").arg(r.number));
        ADD_FAILURE() << "a second cancellation went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Invoice # %1 is already cancelled.").arg(r.number)));
    }
    EXPECT_THROW(conn().execute(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '99999999'")), db::Error);
}

TEST_F(TransmittalTest, TheOfferFollowsPeriodTypeAndClass)
{
    const QString account = companyWith(1);
    const std::vector<Offered> all = offered(account);
    ASSERT_FALSE(all.empty());
    // An account must fall under exactly one of the two types. One missing from both or listed in
    // both would upset the sum.
    size_t in = offered(account, QStringLiteral("I")).size(), out = offered(account, QStringLiteral("O")).size();
    EXPECT_EQ(in + out, all.size());
    // A period before any discharge offers nothing.
    EXPECT_TRUE(db.server()
                    .execute(QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '01/01/1990', '01/31/1990', '', '0'")
                                 .arg(account))
                    .front()
                    .eof());
    // The class offers its companies' accounts, this one's among them.
    const QString klass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(account)).text();
    // The account is left blank and the class sent instead, so the offer covers the companies of
    // that class.
    const db::Recordset byClass =
        db.server().execute(QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '', 'A', '', '', '%1', '1'").arg(klass)).front();
    // Other companies may share the class, so the offer can be longer than this company's own but
    // not shorter.
    EXPECT_GE(byClass.rows().size(), all.size());
    // The full heading is compared in order, because offered() reads its cells by position.
    EXPECT_EQ(byClass.fieldNames(), (QStringList{"Patient Name", "Adm #", "Disch. Date", "Amount", "Company", "Class"}));
}

} // namespace
