// The statement lines every statement reads: their totals are the ledger's figures, their marks
// (confinement period, the patient's own payments) select the right lines, and the printed
// running balance ends at the ledger's Total Bill. Also the twins of the report files.
#include "statements_fixture.h"
#include "app/modar.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace statementstest;

namespace {

// Compares amounts read by SQL with what the ledger and the printed statement show.
class StatementLinesTest : public StatementTest {
protected:
    // Whole ten-thousandths compare exactly: 12.50 becomes 125000. The sums passed in use
    // isnull(..., 0), as SQL gives null for the sum of no rows.
    std::int64_t units(const QString& sql) { return db.scalar(sql).toCurrency().tenThousandths(); }
};

// Checks the statement view, account by account, against the bill procedure, the raw transactions
// and the fees by doctor, so a line dropped, doubled or wrongly signed shows as a difference.
TEST_F(StatementLinesTest, EveryAccountsStatementTotalIsTheLedgersBill)
{
    db::Recordset accounts = db.connection().open(QStringLiteral("Select IDNum from Billing..tbVelkMaster order by IDNum"));
    // The loop would also pass over an empty table, or one without the harder accounts, so these
    // counters are checked after it.
    int checked = 0, split = 0, phic = 0;
    for (; !accounts.eof(); accounts.moveNext()) {
        const QString id = accounts["IDNum"].text();
        SCOPED_TRACE(id.toStdString());
        db::Recordset bill = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(id));
        ASSERT_FALSE(bill.eof());
        // The benefit comes off the two charge totals: 10,000 hospital, 3,000 professional and
        // 2,000 benefit give 11,000, held as 110,000,000 ten-thousandths.
        const std::int64_t ledger = bill["HospitalBill"].toCurrency().tenThousandths() + bill["ProfFee"].toCurrency().tenThousandths()
                                    - bill["Medicare"].toCurrency().tenThousandths();
        EXPECT_EQ(units(QStringLiteral("Select isnull(sum(SignedAmount), 0) from Billing..vwVelkStatementLines where IDNum = '%1'").arg(id)),
                  ledger);
        // Each line is in the statement once, with one bill part.
        EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkStatementLines"), QStringLiteral("IDNum = '%1'").arg(id)),
                  db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1'").arg(id)));
        // The fees by doctor add up to the doctors' side.
        EXPECT_EQ(units(QStringLiteral("Select isnull(sum(Balance), 0) from Billing..vwVelkDoctorFees where IDNum = '%1'").arg(id)),
                  units(QStringLiteral("Select isnull(sum(SignedAmount), 0) from Billing..vwVelkStatementLines where IDNum = '%1' and BillPart = 'PROF. FEE'").arg(id)));
        split += db.count(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("IDNum = '%1' and isMultiple = 1").arg(id));
        phic += !bill["Medicare"].toCurrency().isZero();
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_GT(split, 0) << "a split account is among them";
    EXPECT_GT(phic, 0) << "an account with the PHIC benefit is among them";
}

// Posts eight lines on either side of two borders, the end of the billing day and who pays. The
// amounts all differ, which helps tell from a wrong sum which line went astray.
TEST_F(StatementLinesTest, TheConfinementAndPersonalPaymentMarks)
{
    // A fixture admission: billed on the 10th; a charge that day, a late charge after it, the
    // patient's payment and deposit, a doctor's fee paid by the patient and by the company.
    const auto a = admission();
    const QString id = QStringLiteral("399901");
    db.connection().execute(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum) "
                                           "values ('%1', '%2', '2026-03-01 08:00', '2026-03-10 09:00', '2026-03-10 09:00', 'C001')")
                                .arg(id, a.second));
    // Amounts go in unsigned, since the view works out the sign. An empty account stores the
    // patient's hospital number instead, which marks a payment as the patient's own. The arg calls
    // fill %1 to %4, then %5, then %6 to %8, so they must keep this order.
    auto line = [&](const char* code, const char* side, const char* account, const char* item, int amount, const char* when) {
        db.connection().execute(
            QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                           "Quantity, Amount, UserID, DrCr, AccountNum, TransDate) values ('I', '%1', '%2', 'R1', '%3', '%4', 1, %5, "
                           "'CLERK', '%6', '%7', '%8')")
                .arg(id, a.second, QLatin1String(code), QLatin1String(item))
                .arg(amount)
                .arg(QLatin1String(side), QLatin1String(account).isEmpty() ? a.second : QLatin1String(account), QLatin1String(when)));
    };
    // The last minute of the billing day still counts as confinement although billing was at
    // 09:00; the next line, two minutes later, does not.
    line("RB", "D", "C001", "", 5000, "2026-03-10 23:59");
    line("LB", "D", "C001", "", 700, "2026-03-11 00:01");
    line("PY", "C", "", "", 1000, "2026-03-10 10:00");
    line("DP", "C", "", "", 500, "2026-03-05 10:00");
    line("CP", "C", "C001", "", 2000, "2026-03-20 10:00");
    // MD and FP share the side P, yet MD adds to the bill and FP takes from it, so DrCr alone
    // cannot give the sign.
    line("MD", "P", "C001", "", 3000, "2026-03-09 10:00");
    line("FP", "P", "", "", 400, "2026-03-12 10:00");
    line("FP", "P", "C001", "", 600, "2026-03-21 10:00");
    auto sum = [&](const QString& where) {
        return units(QStringLiteral("Select isnull(sum(SignedAmount), 0) from Billing..vwVelkStatementLines where IDNum = '%1' and %2")
                          .arg(id, where)) / 10000;
    };
    // 5,700 of charges plus 3,000 of fees less 4,500 of payments is 4,200.
    EXPECT_EQ(sum("1 = 1"), 5000 + 700 - 1000 - 500 - 2000 + 3000 - 400 - 600);
    EXPECT_EQ(sum("InConfinement = 1"), 5000 - 1000 - 500 + 3000) << "posted up to the end of the billing day";
    // -1,900, from the three payments posted with an empty account; those of C001 stay out.
    EXPECT_EQ(sum("PersonalPayment = 1"), -1000 - 500 - 400) << "the patient's own payments only";
    EXPECT_EQ(db.scalar(QStringLiteral("Select top 1 EncoderName from Billing..vwVelkStatementLines where IDNum = '%1'").arg(id)).text(),
              db.scalar("Select FirstName + ' ' + LastName from Password..tbPasswordMain where EmployeeID = 'CLERK'").text());
    // Without a billing day every line is of the confinement period.
    db.connection().execute(QStringLiteral("Update Patient_Data..tbPatient set BillingDate = NULL where IDNum = '%1'").arg(id));
    EXPECT_EQ(sum("InConfinement = 1"), sum("1 = 1"));
}

TEST_F(StatementLinesTest, TheRunningBalanceEndsAtTheLedgersTotalBill)
{
    const auto a = admission(QStringLiteral("isMultiple = 1 and DcrDate is not null"));
    QString totalBill;
    openLedger(a, [&](ledger::frmPatientsLedger& l) { totalBill = text(l, "txtTotalBill"); });
    ASSERT_FALSE(totalBill.isEmpty());
    Window& f = open(a.first, a.second);
    f.showModeless();
    Viewed v;
    // Set up before the click, because the viewer is modal and the click returns after it has
    // closed.
    expectViewer(v);
    f.control<QPushButton>(QStringLiteral("cmdOptions"), 2)->click(); // option 6, selected as designed
    EXPECT_EQ(v.file, "SOACompleteDetailed.rpt");
    // The ledger's -1,250.00 is (1,250.00) on the report; a positive amount passes unchanged.
    const QString amount = QString(totalBill).replace(QRegularExpression(QStringLiteral("^-(.*)$")), QStringLiteral("(\\1)"));
    // Dots and brackets in the amount must be escaped. The plain dot does not cross a line break,
    // so label and amount must share a line.
    const QRegularExpression balanceLine(QStringLiteral("Balance:.*") + QRegularExpression::escape(amount));
    EXPECT_TRUE(balanceLine.match(v.text).hasMatch()) << totalBill.toStdString() << "\n" << v.text.toStdString();
    // The last running balance of the detail lines is the same figure.
    const QStringList pageLines = v.text.split(QLatin1Char('\n'));
    // Each dated line overwrites this, so the last one remains. With none it stays empty and the
    // check below fails.
    QString lastDetail;
    for (const QString& l : pageLines)
        if (QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}")).match(l.trimmed()).hasMatch())
            lastDetail = l;
    EXPECT_TRUE(lastDetail.trimmed().endsWith(amount)) << lastDetail.toStdString();

    // The statement exports to Excel and to Rich Text, subreports and all.
    QTemporaryDir out;
    // The main report is loaded first, then its subreports by name, and the exports work on that
    // loaded report. N adds the letter head as 31st value.
    ModVELK::LoadReport(ModVELK::ReportPath + QStringLiteral("\\SOACompleteDetailed.rpt"),
                        statements::StatementValues(f.source(), QStringLiteral("N")));
    ModVELK::LoadSubreport(QStringLiteral("HospitalBill"), statements::BillSubreportValues(f.source()));
    ModVELK::LoadSubreport(QStringLiteral("MedicalFee"), statements::BillSubreportValues(f.source()));
    const QString xlsx = ModVELK::CurrentReport()->exportExcel(out.filePath(QStringLiteral("soa.xlsx")));
    ModVELK::CurrentReport()->exportRichText(out.filePath(QStringLiteral("soa.rtf")));
    // A file that does not exist has size 0, so this also proves the export was written.
    EXPECT_GT(QFileInfo(xlsx).size(), 1000);
    QFile rtf(out.filePath(QStringLiteral("soa.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // Hides the fixture's text() helper, used above, until the test ends.
    const QByteArray text = rtf.readAll();
    EXPECT_TRUE(text.startsWith("{\\rtf"));
    EXPECT_TRUE(text.contains("MEDICAL FEES"));
}

TEST_F(StatementLinesTest, TheDemoHasFooterLinesByTwoUsersAndAConsolidatedAdmission)
{
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkSOAFooter"), QStringLiteral("UserID = 'DEMO'")), 1);
    EXPECT_GE(db.count(QStringLiteral("Billing..tbVelkSOAFooter"), QStringLiteral("UserID = 'CLERK'")), 1);
    const QString consolidated =
        db.scalar(QStringLiteral("Select top 1 IDNum from Patient_Data..tbPatient where OPDIdnum is not null")).text();
    ASSERT_FALSE(consolidated.isEmpty());
    const auto a = admission(QStringLiteral("IDNum = '%1'").arg(consolidated));
    Window& f = open(a.first, a.second);
    // The rest of the caption is the visit's number, which starts with P.
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Statement of Accounts ( Consolidated With OPD # P")))
        << f.windowTitle().toStdString();
}

// The out-patient twin of each file prints the same sections: only the words that name the
// encounter differ. The subreports shared by the detailed and the running-balance statements
// are one text.
TEST(StatementReportFilesTest, TwinsAndSharedSubreportsAgree)
{
    // Drops the first line, which differs in each file. EXPECT is used because ASSERT cannot stand
    // in a lambda that returns a value. An unopened file yields one empty line, so removeFirst
    // still has its element.
    auto read = [](const QString& name) {
        QFile f(sourceReports() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        lines.removeFirst(); // the comment that names the file
        return lines.join(QLatin1Char('\n'));
    };
    // The date patterns include the layout words before the label, so the same words elsewhere
    // stay and show as a difference.
    auto asVisit = [](QString text) {
        return text.replace(QStringLiteral("Admission #:"), QStringLiteral("Visit #:"))
            .replace(QStringLiteral("left, if-filled: Admitted:"), QStringLiteral("left, if-filled: Consultation:"))
            .replace(QStringLiteral("left, if-filled: Discharged:"), QStringLiteral("left, if-filled: Released:"));
    };
    for (const char* name : {"SOADetailed.rpt", "SOA_ConfinementDepartmental.rpt", "SOA_ConfinementByUser.rpt",
                             "SOACompleteDetailed.rpt", "SOA_CompleteDepartmental.rpt", "SOA_CompleteDepartmental_NOPY.rpt",
                             "SOACompleteByDate.rpt", "SOA_CompleteChargeslip.rpt", "SOA_ConfinementChargeslip.rpt"}) {
        SCOPED_TRACE(name);
        const QString inPatient = read(QLatin1String(name));
        const QString outPatient = read(QStringLiteral("OPD_") + QLatin1String(name));
        // With no label to replace, equal files would pass the next check untested, so they must
        // differ first.
        EXPECT_NE(inPatient, outPatient);
        EXPECT_EQ(asVisit(inPatient), outPatient);
    }
    // Cuts from the first subreport heading to the end, which takes in MedicalFee and leaves out
    // the main part, where the statements differ.
    auto subreports = [&](const QString& name) {
        const QString text = read(name);
        return text.mid(text.indexOf(QStringLiteral("[subreport HospitalBill]")));
    };
    const QString shared = subreports(QStringLiteral("SOADetailed.rpt"));
    EXPECT_TRUE(shared.contains(QStringLiteral("[subreport MedicalFee]")));
    for (const char* name : {"OPD_SOADetailed.rpt", "SOACompleteDetailed.rpt", "OPD_SOACompleteDetailed.rpt"})
        EXPECT_EQ(subreports(QLatin1String(name)), shared) << name;
}

} // namespace
