// The report files shipped with the program: each parses, points only at locations that can be
// relocated, runs on the demo hospital with the values the program gives it, prints cleanly
// with totals that add up, exports the same lines and totals, and is laid beside the program
// for the demo site.
#include "app/consolidated_ar.h"
#include "report_fixture.h"
#include "platform/db/error.h"
#include "platform/report/format.h"
#include "support/report_pages.h"
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

using namespace reporttest;

namespace {

// Searches the report folder with its subfolders, so a site's own folder is covered as well as the
// common one. The sort matters: the directory iterator promises no order, and the shares below
// pick files by their index, so without one order in every process a file could be run twice or
// missed.
QStringList shippedReports()
{
    QStringList files;
    QDirIterator it(sourceReportFiles(), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// A value of a parameter field's type, for reports that the table below does not name.
db::Value typical(report::ParamType t)
{
    // Text, and a value outside the named types, ends at the empty string after the switch. That
    // makes an unnamed text parameter an empty filter, while the typed ones get a small harmless
    // value: 1, 1.00, true or the demo's date.
    switch (t) {
    case report::ParamType::Int16: return db::Value(1);
    case report::ParamType::Double: return db::Value(1.0);
    case report::ParamType::Currency: return db::Value(db::Currency::fromWhole(1));
    // Takes the demo's own clock instead of the machine's, so a date parameter has the same value
    // on whatever day the test runs.
    case report::ParamType::Date: return db::Value(testsupport::DemoDatabase::demoNow());
    case report::ParamType::Boolean: return db::Value(true);
    case report::ParamType::Text: break;
    }
    return db::Value(QString());
}

// Totals a reader would add up: every sum or count in a group or report footer stands under
// detail lines of the same column (the same report or subreport printing) and must be their
// sum, or the last line's value (a running balance), or their count; a grand total may add up
// the outermost groups' subtotals instead.
QStringList totalFaults(const report::Document& doc)
{
    // One pass over the printed rows in page order. Headers open a group level, details add their
    // figures to the levels open at that moment, and footers are compared with what has been
    // gathered. Because the state is built from the order of the rows, they must not be reordered
    // or filtered before this loop.
    QStringList faults;
    // What one column has gathered at one open level. The three members are the three things a
    // footer may rightly show for that column: the sum of the lines, the value on the last line,
    // or the number of lines.
    struct Acc {
        // Starts as a currency zero instead of an empty value, and the details are converted to
        // currency before they are added, so the sum is kept in one type from the first line on.
        db::Value sum = db::Value(db::Currency{});
        db::Value last;
        int count = 0;
    };
    using Sums = std::map<long, Acc>; // by the column's anchor and width, in points
    // The inner maps must stay ordered: closing a group erases from its number upwards with
    // lower_bound, and -1 sorts before the groups, so the whole-run level is out of reach of that
    // erasure. The outer key keeps the main report and its subreport printings from adding into
    // each other.
    std::map<int, std::map<int, Sums>> levels; // run -> group level (-1: the whole run) -> sums
    // Kept apart from the levels because those are erased when a group closes, whereas these
    // subtotals have to last until the report footer of the same run.
    std::map<int, std::map<long, db::Value>> outer; // run -> the outermost groups' subtotals by column
    // A column is its place and width: a figure spanning two columns stands under neither.
    auto key = [](const report::OutCell& c) {
        // The anchor follows the alignment: the right edge for right-aligned cells, the middle for
        // centred ones, otherwise the left edge. Both parts are rounded to whole points and packed
        // into one number: a right-aligned cell ending at 540 with a width of 72 gives 540 * 10000
        // + 72 = 5400072. A cell with the same right edge but a width of 150 gives 5400150 and so
        // counts as another column.
        return std::lround(c.align & Qt::AlignRight ? c.rect.right() : c.align & Qt::AlignHCenter ? c.rect.center().x() : c.rect.left()) * 10000 +
               std::lround(c.rect.width());
    };
    // With totals false it returns the numeric cells of a detail line; with totals true it keeps
    // just the aggregates, so a plain number standing in a footer is not tested as a total.
    // Page-number cells are left out either way. The pointers refer into the row, which has to
    // outlive the result.
    auto numbers = [](const report::OutRow& r, bool totals) {
        std::vector<const report::OutCell*> out;
        for (const auto& c : r.cells)
            if (c.value.isNumber() && !c.pageNumbers && (!totals || c.aggregate))
                out.push_back(&c);
        return out;
    };
    // Amounts are compared as whole hundredths, so the rounding noise of doubles cannot make two
    // equal amounts differ: 1234.5 becomes 123450.
    auto cents = [](const db::Value& v) { return std::llround(v.toDouble() * 100); };
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const auto& r : doc.pages[size_t(p)].rows) {
            // A row marked as continued is passed over, so that its figures do not enter the sums
            // a second time and its totals are not tested again.
            if (r.continued)
                continue;
            auto& run = levels[r.run];
            // The bare lookup creates the level. It has to exist before the first detail, because
            // details add to the levels already in the map, and a report footer looks for this
            // one.
            run[-1]; // the whole printing
            if (r.band == report::BandKind::GroupHeader) {
                // A header starts its own group afresh and ends the groups nested in it. With the
                // levels -1, 0, 1 and 2 open, a header of group 1 erases 1 and 2 and leaves -1 and
                // 0, whose sums go on across the new group.
                for (auto it = run.lower_bound(r.group); it != run.end();)
                    it = it->first >= 0 ? run.erase(it) : std::next(it);
                // Opens the level with no sums, so that the following details find it. Without
                // this entry the group's footer would find no level and go unchecked.
                run[r.group];
            }
            if (r.band == report::BandKind::Detail) {
                // A figure is added to each level open in its run at once: a line inside group 1
                // of group 0 counts towards group 1, group 0 and the whole run. No level therefore
                // has to be built up later from the ones below it.
                for (const report::OutCell* c : numbers(r, false))
                    for (auto& [level, sums] : run) {
                        Acc& a = sums[key(*c)];
                        a.sum = a.sum + db::Value(c->value.toCurrency());
                        a.last = c->value;
                        ++a.count;
                    }
                continue;
            }
            if (r.band != report::BandKind::GroupFooter && r.band != report::BandKind::ReportFooter)
                continue;
            // A report footer is matched with the level of the whole run, a group footer with the
            // level its header opened.
            const int level = r.band == report::BandKind::GroupFooter ? r.group : -1;
            const auto found = run.find(level);
            // A group whose header was not printed has no level here, so its footer is left
            // untested instead of being called wrong.
            if (found == run.end())
                continue;
            for (const report::OutCell* c : numbers(r, true)) {
                // A total with no detail figure in the same column cannot be checked by adding up,
                // for example one that stands under a column of texts. It is passed over without a
                // fault.
                const auto a = found->second.find(key(*c));
                if (a == found->second.end())
                    continue;
                // The shown figure also serves as a dummy: where no outer subtotals exist for the
                // column, the next value becomes shown + 1, which cannot equal shown, so the last
                // of the four comparisons below drops out by itself.
                const long long shown = cents(c->value);
                // A grand total may add up the groups' subtotals (a balance per account).
                const long long subtotals = level < 0 && outer[r.run].count(key(*c)) ? cents(outer[r.run][key(*c)]) : shown + 1;
                // Just the outermost groups feed this sum. The figures of group 1 are already
                // inside those of group 0, so adding both would count them twice. The sum is
                // updated before the comparison, but a group footer compares against the dummy, so
                // its own subtotal cannot excuse it.
                if (level == 0)
                    outer[r.run][key(*c)] = outer[r.run][key(*c)] + db::Value(c->value.toCurrency());
                // The total passes when it equals one of four figures. The count is multiplied by
                // 100 because the shown value is in hundredths: twelve lines counted as 12 are
                // compared as 1200. A fault reports the sum, divided by 100 again, as that is the
                // reading most readers expect.
                if (shown != cents(a->second.sum) && shown != cents(a->second.last) && shown != a->second.count * 100LL &&
                    shown != subtotals)
                    faults << QStringLiteral("page %1: the total %2 is not the sum %3 of the lines above it")
                                  .arg(p + 1).arg(c->text, QString::number(double(cents(a->second.sum)) / 100, 'f', 2));
            }
            // Once its footer is printed, a group and those nested in it are closed, so that later
            // details cannot add to them before the next header opens the level again. The level
            // of the whole run is kept, since -1 lies below the starting point.
            if (level >= 0)
                for (auto it = run.lower_bound(level); it != run.end();)
                    it = it->first >= 0 ? run.erase(it) : std::next(it);
        }
    return faults;
}

// The workbook holds the same lines and totals as the pages: at least as many rows as the
// report has detail lines, and every total printed under them as a number cell.
QStringList workbookFaults(report::Report& r, const report::Document& doc, const QString& path)
{
    // Reads the exported workbook back with an outside program instead of the exporter's own code,
    // so an error in the exporter cannot cancel itself out. The test machine therefore needs
    // xlsx2csv on its path.
    QProcess reader;
    // The path exportExcel returns is the file that is read. Ignoring the float formats yields
    // plain numbers: a cell shown as 1,234.50 would otherwise come with a grouping comma and be
    // cut in two by the split below. The double dash ends the options, so a path can't be taken
    // for one.
    reader.start(QStringLiteral("xlsx2csv"), {QStringLiteral("--ignore-formats"), QStringLiteral("float"), QStringLiteral("--"),
                                               r.exportExcel(path)});
    // A program that is missing, runs for more than 60 seconds or ends with an error code gives
    // one fault and stops here; comparing against empty output would report every total as
    // lacking.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {QStringLiteral("the workbook could not be read: ") + QString::fromUtf8(reader.readAllStandardError())};
    // Empty lines are dropped, so blank rows in the sheet do not help to reach the number of
    // detail lines required at the end.
    const QStringList rows = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The numbers are held in hundredths, as in the check of the totals, and are looked up by
    // value alone: where in the sheet a total stands plays no part.
    std::multiset<long long> numbers;
    // Splits at each comma without regard to quotes. A quoted text falls into pieces, but a piece
    // that keeps a quote mark or letters does not convert to a number, so whole numeric cells are
    // what is gathered.
    for (const QString& row : rows)
        for (const QString& cell : row.split(QLatin1Char(','))) {
            bool ok = false;
            const double d = cell.toDouble(&ok);
            if (ok)
                numbers.insert(std::llround(d * 100));
        }
    QStringList faults;
    int details = 0;
    for (const auto& page : doc.pages)
        for (const auto& row : page.rows) {
            // Counts a detail row once, leaving out the ones marked as continued, since the sheet
            // is not asked to repeat them.
            details += row.detail && !row.continued ? 1 : 0;
            if (row.continued || (row.band != report::BandKind::GroupFooter && row.band != report::BandKind::ReportFooter))
                continue;
            // The value is tested, not the printed text: a total shown in parentheses or with
            // grouping commas is looked for as its number, so -1250.5 is sought as -125050.
            for (const auto& c : row.cells)
                if (c.aggregate && c.value.isNumber() && !numbers.count(std::llround(c.value.toDouble() * 100)))
                    faults << QStringLiteral("the workbook lacks the total %1").arg(c.text);
        }
    // The sheet may hold more rows than there are details, because headings and totals take rows
    // of their own. Fewer rows than details means that lines were lost.
    if (rows.size() < details)
        faults << QStringLiteral("the workbook holds %1 rows for %2 lines").arg(rows.size()).arg(details);
    return faults;
}

// The text export stands every printed text apart from its neighbours, one blank at least between
// them, so that a label and its figure, or two figures, never read as one ("Total:379,325.08189,594.75").
// The export prints one line per printed line, in the pages' order.
QStringList textFaults(report::Report& r, const report::Document& doc, const QString& path)
{
    // The export has to run before the file is opened, as this call is what writes it. The pages
    // of the same report are then walked beside the lines of the file.
    r.exportText(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("the text export could not be read")};
    // Empty lines are kept here, unlike in the workbook check: the printed rows are matched with
    // the lines by position, and dropping a blank line would shift the ones after it.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    QStringList faults;
    // Runs on across the pages without a reset, since the export is one sequence of lines. A row
    // that has no visible text still takes its line.
    qsizetype n = 0;
    for (int pg = 0; pg < doc.pageCount(); ++pg)
        for (const auto& row : doc.pages[size_t(pg)].rows) {
            // When the file has fewer lines than there are printed rows, an empty line stands in.
            // The texts of that row are then reported as faults, and nothing is read past the end
            // of the list.
            const QString line = n < lines.size() ? lines[n] : QString();
            ++n;
            for (const auto& c : row.cells) {
                // The page is passed because a cell's text can depend on it, as a page number
                // does. Line breaks inside a wrapped cell become blanks, because the row takes up
                // one line of the export. Texts that are empty after trimming have nothing to look
                // for.
                const QString text = doc.cellText(c, pg).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
                if (text.isEmpty())
                    continue;
                // One well-separated occurrence is enough. The search goes on after a poor one,
                // because a short text may also be found inside a longer one: for "15" in the line
                // "2150 15" the first find, at 1, has digits on both sides, and the second, at 5,
                // has a blank before it and the line's end after it.
                bool apart = false;
                for (qsizetype at = line.indexOf(text); at >= 0 && !apart; at = line.indexOf(text, at + 1))
                    apart = (at == 0 || line[at - 1] == QLatin1Char(' ')) &&
                            (at + text.size() == line.size() || line[at + text.size()] == QLatin1Char(' '));
                // Stops collecting at five faults. One wrong spacing would otherwise repeat on
                // nearly each line of a long report and bury the messages of the other checks.
                if (!apart && faults.size() < 5)
                    faults << QStringLiteral("the text export runs \"%1\" into its neighbour: %2").arg(text, line.trimmed());
            }
        }
    return faults;
}

// The disbursement reports' fees beside the demo's cash fees: the cash patients' receipts paid by
// card and the AR patients' admissions' by check, the in-patients' cash fees posted on 03/10/2026
// under one document that the bank remitted on 03/12/2026.
void tenderAndPostSomeFees(testsupport::DemoDatabase& db)
{
    // The order of the statements matters. The tenders go in first, so that the fee lines view
    // shows those receipts as 'CD' or 'CH' when the postings after them select by tender. The Not
    // In conditions give a receipt no second tender, and the null tests on LocalPosted and
    // BankPosted leave fees that are already posted alone. The two document headers carry the
    // numbers I291231CC and I291231CH which the postings wrote, with the remittance date that the
    // accounting reports are later expected to print.
    for (const char* sql :
         {"Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, TenderDate, Bank, TenderNumber, ClearingDays, BankCharge) "
          "Select RefNum, 'CD', min(TransDate), 'BPI', '4111-0001', 3, 3.5 From Billing..vwVelkDoctorFeeLines Where PatientType = 'C' "
          "And RefNum Not In (Select RefNum From Billing..tbVelkReceiptTender) Group By RefNum",
          "Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, TenderDate, Bank, TenderNumber, ClearingDays, BankCharge) "
          "Select RefNum, 'CH', min(TransDate), 'BDO', 'CHK-000123', 2, 0 From Billing..vwVelkDoctorFeeLines Where PatientType = 'A' "
          "And Encounter = 'I' And RefNum Not In (Select RefNum From Billing..tbVelkReceiptTender) Group By RefNum",
          "Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate, DocNumber, UserID, PaidKind, PaidType) "
          "Select LineID, 2, '2026-03-10 09:00:00', 'I291231CC', 'DEMO', 'CC', 'I' From Billing..vwVelkDoctorFeeLines "
          "Where PatientType = 'I' And Tender = 'CA' And LocalPosted Is Null And BankPosted Is Null",
          "Insert Into Billing..tbbillPostedDisbHeader (DocNumber, StartDate, EndDate, Kind, PatientType, DatePosted, RemittanceDate) "
          "Values ('I291231CC', '2020-01-01', '2029-12-31', 'CC', 'I', '2026-03-10', '2026-03-12')",
          // The check fees still unposted, posted by the Check tab (a posted fee keeps the kind it
          // was posted under, so the tenders given above move none the demo posted as cash).
          "Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate, DocNumber, UserID, PaidKind, PaidType) "
          "Select LineID, 2, '2026-03-10 09:00:00', 'I291231CH', 'DEMO', 'CH', 'I' From Billing..vwVelkDoctorFeeLines "
          "Where Tender = 'CH' And Encounter = 'I' And LocalPosted Is Null And BankPosted Is Null",
          "Insert Into Billing..tbbillPostedDisbHeader (DocNumber, StartDate, EndDate, Kind, PatientType, DatePosted, RemittanceDate) "
          "Values ('I291231CH', '2020-01-01', '2029-12-31', 'CH', 'I', '2026-03-10', '2026-03-12')"})
        db.connection().execute(QString::fromLatin1(sql));
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own and serves as
// the base of the parameterized class below.
class ReportFilesTest : public ReportOutputTest {};

// The shipped files run as a table of shares, every file in exactly one (every n-th of the
// sorted list), so that the shares can run side by side on several cores.
constexpr int kReportShares = 48;
// The integer parameter is the number of a share, starting at 0, not the number of a file. A test
// instance works through several files, so a failure is told apart by the trace of the file's
// path.
class EveryShippedReportTest : public ReportFilesTest, public ::testing::WithParamInterface<int> {};

// Runs in three stages. It picks keys from the demo data and calls the stored procedures that fill
// the work tables some reports read; it builds the parameter values and the text expected of each
// named report; then it loads the files of this share one after another and checks them. A report
// missing from the table is still run, with values chosen by parameter name, but without an
// expected text.
TEST_P(EveryShippedReportTest, ParsesAndRunsOnTheDemoHospital)
{
    const QStringList shipped = shippedReports();
    // Guards against a wrong folder: with an empty list the loop below would have nothing to do,
    // and the test would pass without having looked at a report.
    ASSERT_GE(shipped.size(), 4) << sourceReportFiles().toStdString();
    QStringList files;
    // Share 3 takes the files at 3, 51, 99 and so on, in steps of 48. A share number beyond the
    // end of the list takes none. Starting at the share number and stepping by the number of
    // shares is what puts a file into exactly one share.
    for (qsizetype i = GetParam(); i < shipped.size(); i += kReportShares)
        files << shipped[i];

    const QString slip = someSlip();
    // The keys here are looked up in the demo data instead of being written down, so the reports
    // keep finding rows when the demo is generated differently. The same key then serves as the
    // text the page must show.
    const QString receipt = db.scalar(QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where RevenueID = 'CP'"))
                                .toString();
    const QString patient = db.scalar(QStringLiteral("Select top 1 HospNum From Billing..tbVelkMaster Order By HospNum")).toString();
    const QString address = ModVELK::HospitalInfo.Address1;
    // The latest line of this revenue code decides the year and quarter asked of the
    // withholding-tax report, which would otherwise cover a quarter without lines.
    const QDateTime withheld = db.scalar(QStringLiteral("Select max(TransDate) From Billing..tbVelkTransactions Where RevenueID = '66'"))
                                   .toDate();
    auto first = [&](const QString& sql) { return db.scalar(sql).toString(); };
    // The lowest admission with an 'RB' line. The ordering makes the choice repeatable; a bare top
    // 1 could return a different row on each run.
    const QString roomed = first("Select top 1 T.IDNum From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V "
                                 "On V.IDNum = T.IDNum Where T.RevenueID = 'RB' Order By T.IDNum");
    const QString changed = first("Select top 1 IDNum From Billing..tbVelkAccountNumHistory Order By IDNum");
    // Repeats the choice of the admission above as a subquery, so that the patient found is the
    // one that admission belongs to. The receivable ledger is asked for this patient and must
    // print that admission. If one of the two queries is changed, the other has to follow.
    const QString owner = first("Select top 1 HospNum From Billing..tbVelkMaster Where IDNum = (Select top 1 T.IDNum From "
                                "Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum Where "
                                "T.RevenueID = 'RB' Order By T.IDNum)");
    // The values the program gives each report, and what it must then print.
    struct Typical {
        // The values are matched with the report's parameters by position alone, so a parameter
        // added to or moved in a report file needs the same change in its row. The expected text
        // may stand anywhere in the printed report.
        std::vector<db::Value> values;
        QString prints;
    };
    // A statement of account: the admission or visit, the other header values empty, the credit
    // line a number, and the letter head last.
    auto statement = [](const QString& idnum) {
        // Position 26 takes a number because the parameter there is numeric, while the remaining
        // empty strings suit text parameters. The positions run from 0 to 30, which gives the 31
        // values the statements share.
        std::vector<db::Value> v(31, db::Value(QString()));
        v[0] = idnum;
        v[26] = 0.0;
        v[30] = QStringLiteral("N");
        return v;
    };
    // Admissions and visits are told apart by the first letter of their number: those beginning
    // with P are visits. A statement for the one kind needs a number of that kind, hence the two
    // lookups.
    const QString admission =
        db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where IDNum not like 'P%' Order By IDNum")).toString();
    const QString visit =
        db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where IDNum like 'P%' Order By IDNum")).toString();
    const QString voucher = db.scalar(QStringLiteral("Select min(VoucherNum) From Billing..tbBillRefundVoucher Where RefundType = 'D'")).toString();
    // Looked up by the voucher just chosen, because the voucher report receives both and they have
    // to belong together.
    const QString refunded = db.scalar(QStringLiteral("Select IDNum From Billing..tbBillRefundVoucher Where VoucherNum = '%1'").arg(voucher)).toString();
    const QString discounted =
        db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkDiscountDetails Where DiscountCode = 'CF'")).toString();
    // A demo admission with a promissory note, and one whose doctors' fees are still owed.
    const QString noted = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkPromisory")).toString();
    // Taken from the same admission as the note. The number is passed to the promissory note
    // report and is expected in its text, and the list of notes must show it too.
    const QString noteNumber =
        db.scalar(QStringLiteral("Select PnNumber From Billing..tbVelkPromisory Where IDNum = '%1'").arg(noted)).toString();
    const QString owed = db.scalar(QStringLiteral("Select min(IDNum) From Billing..vwVelkPromissoryFees Where Balance > 0")).toString();
    auto promissoryNote = [&] {
        std::vector<db::Value> v{db::Value(noted), db::Value("Mr. A PATIENT"), db::Value(7350.0), db::Value("06/01/2026"),
                                 db::Value("06/30/2026"), db::Value(5850.0)};
        // Fills the positions 6 to 41 with empty strings, making 42 values, so that the
        // assignments below can address their positions directly. They have to come after this
        // loop.
        for (int i = 6; i < 42; ++i)
            v.push_back(db::Value(QString()));
        v[21] = db::Value("REPRINT");
        v[24] = db::Value(noteNumber);
        // These five positions are switches and need true or false instead of text. The first, at
        // 25, is on, and 26 to 29 are off.
        for (int i = 25; i < 30; ++i)
            v[size_t(i)] = db::Value(i == 25);
        return v;
    };
    // The disbursement desk's in-patient cash fees of every doctor, both copies.
    auto disbursement = [&] {
        // The copy number and the wording after it belong together: 3 goes with " - BOTH BANK &
        // LOCAL", whereas the pay slip below passes 4 with " - BANK COPY". The number is passed as
        // a 16-bit integer, the other values as text.
        return std::vector<db::Value>{db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(""),
                                      db::Value("KORVANE MEDICAL CENTER"), db::Value(std::int16_t(3)), db::Value(address),
                                      db::Value("A CLERK"), db::Value("W"), db::Value(" - BOTH BANK & LOCAL"), db::Value("I"),
                                      db::Value("IN-PATIENT TRANSACTIONS (CASH)")};
    };
    const std::vector<db::Value> doctorsCharges{db::Value(""), db::Value("01/01/2020"), db::Value("12/31/2030"),
                                                db::Value("KORVANE MEDICAL CENTER"), db::Value(address)};
    // The kind decides what the report prints: the rows of the table below expect payments to
    // doctors for "1" and outstanding charges for "2".
    auto doctorsPayments = [](const char* kind) {
        return std::vector<db::Value>{db::Value(""), db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(kind), db::Value(""),
                                      db::Value("")};
    };
    // Has to come before the lookup of a paid doctor and before the reports are loaded: the card,
    // check, posted and accounting reports select the tenders, documents and postings it writes,
    // and would otherwise print no lines.
    tenderAndPostSomeFees(db);
    // Builds the eight values that the disbursement reports have in common; the rest follows as
    // text in the order of the particular report. The order of the rest differs between them: the
    // AR reports take the copy wording before the patient type, the card reports after it.
    auto disbursementValues = [&](const char* start, const char* end, const char* doctor, int copy,
                                  std::initializer_list<const char*> rest) {
        std::vector<db::Value> v{db::Value(start), db::Value(end), db::Value(doctor), db::Value("KORVANE MEDICAL CENTER"),
                                 db::Value(std::int16_t(copy)), db::Value(address), db::Value("A CLERK"), db::Value("W")};
        for (const char* r : rest)
            v.push_back(db::Value(r));
        return v;
    };
    const std::vector<db::Value> arFees = disbursementValues("01/01/2020", "12/31/2030", "", 3, {" - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"});
    // A doctor who surely has in-patient cash fees, since the pay slip is printed for one doctor
    // and would be empty for another.
    const QString paid = db.scalar(QStringLiteral("Select min(ItemID) From Billing..vwVelkDoctorFeeLines Where PatientType = 'I' "
                                                  "And Tender = 'CA'")).toString();
    const std::vector<db::Value> paySlip = disbursementValues("01/01/2020", "12/31/2030", paid.toLatin1().constData(), 4,
                                                              {" - BANK COPY", "I", "IN-PATIENT TRANSACTIONS (CASH)"});
    const std::vector<db::Value> cardFees =
        disbursementValues("01/01/2020", "12/31/2030", "", 3, {"I", "BOTH BANK & LOCAL", "IN-PATIENT TRANSACTIONS (CARD)"});
    const std::vector<db::Value> checkFees = disbursementValues("01/01/2020", "12/31/2030", "", 3, {"BOTH BANK & LOCAL", "I"});
    // The posted reports select by posting date, so their period is the single day on which the
    // setup posted the fees. The consolidated reports further down are asked for the remittance
    // date instead, two days later.
    const std::vector<db::Value> postedFees = disbursementValues("03/10/2026", "03/10/2026", "", 3, {"", "I"});
    const std::vector<db::Value> accountingFees =
        disbursementValues("01/01/2020", "12/31/2030", "", 3, {"", "I", "CC", "IN-PATIENT TRANSACTION - CASH"});
    const std::vector<db::Value> consolidatedFees{db::Value("03/12/2026"), db::Value("KORVANE MEDICAL CENTER"),
                                                  db::Value(" - BANK COPY"), db::Value("01/01/2020"), db::Value("12/31/2030")};
    // The collection notices as the notice window passes them: dates as text, the first notice's
    // amount grouped, the later notices' as numbers, two doctors on the third and final notices.
    auto notice = [&](int count) {
        // The lambda's number is the count of parameters the notice takes, and that picks the
        // layout: 11, 16 or 9 have a list of their own, and 25 and 26 share the last one.
        const QString id = admission;
        auto t = [](const char* x) { return db::Value(QLatin1String(x)); };
        switch (count) {
        case 11:
            return std::vector<db::Value>{db::Value(id), t("Juan Dela Cruz"), t("03/10/2026"), t("03/31/2026"), t("6,500.00"),
                                          t("MARIA DELA CRUZ"), t("1 RIZAL ST POBLACION"), t("MAKATI"),
                                          t("02/01/2026 - 02/05/2026"), t("Cash or check at the cashier"), t("A CLERK")};
        case 16:
            // The amounts agree with each other: 97.50 is 1.5 percent of 6,500.00, and 6,597.50 is
            // the two added together. The second notice is expected to print that last figure, so
            // a change to one of them must be carried through to the others.
            return std::vector<db::Value>{db::Value(id), t("Juan Dela Cruz"), t("03/10/2026"), t("03/31/2026"), db::Value(6500.0),
                                          t("MARIA DELA CRUZ"), t("1 RIZAL ST POBLACION"), t("MAKATI"),
                                          t("02/01/2026 - 02/05/2026"), t("03/01/2026"), db::Value(97.5), db::Value(6597.5),
                                          t("03/01/2026"), t("02/05/2026"), t("03/01/2026"), t("A CLERK")};
        case 9:
            return std::vector<db::Value>{db::Value(id), t("Juan Dela Cruz"), t("03/10/2026"), t("6,500.00"), t("MARIA DELA CRUZ"),
                                          t("1 RIZAL ST POBLACION"), t("MAKATI"), t("02/01/2026 - 02/05/2026"),
                                          t("Cash or check at the cashier")};
        default: {
            // Holds 25 values: five places for doctors' names, three of them empty, and the five
            // amounts that go with them, 1,500.00, 250.00 and three zeros. The third notice is
            // expected to name the second doctor, so it takes more than one name to test it.
            std::vector<db::Value> v{db::Value(id), t("Juan Dela Cruz"), t("03/10/2026"), db::Value(5000.0), t("MARIA DELA CRUZ"),
                                     t("1 RIZAL ST POBLACION"), t("MAKATI"), t("02/01/2026 - 02/05/2026"), t("03/01/2026"),
                                     db::Value(75.0), t("03/01/2026"), t("02/05/2026"), t("03/01/2026"), t("DR. SANTOS, ANA"),
                                     t("DR. REYES, BEN"), t(""), t(""), t(""), db::Value(1500.0), db::Value(250.0),
                                     db::Value(0.0), db::Value(0.0), db::Value(0.0), t("03/31/2026"), t("A CLERK")};
            // The final notice has one parameter more than the third, and it receives the
            // admission number a second time.
            if (count == 26)
                v.push_back(db::Value(id));
            return v;
        }
        }
    };
    // The period reports of the receivable accounts: every discharge of the demo, and the aging
    // as of the demo's last day.
    auto wholePeriod = [](std::vector<db::Value> rest) {
        // Puts the two dates in front of the report's remaining values. The range is far wider
        // than the demo's data, so no account drops out because of its date.
        std::vector<db::Value> v{db::Value("01/01/2000"), db::Value("12/31/2030")};
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    };
    auto overall = [&] {
        return std::vector<db::Value>{db::Value(""), db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value("J"),
                                      db::Value(address), db::Value("A CLERK")};
    };
    auto agingAsOf = [&] {
        // Gives the day twice, once as the bare date and once with the last moment of the day, so
        // that lines dated during that day still count as being within it.
        const QString day = testsupport::DemoDatabase::demoNow().date().toString(QStringLiteral("MM/dd/yyyy"));
        return std::vector<db::Value>{db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(""),
                                      db::Value("Korvane Medical Center"), db::Value(address)};
    };
    // The unpaid bills read the rows prepared for the program's connection, the others the period.
    auto unpaid = [&] {
        return std::vector<db::Value>{db::Value(address), db::Value("A SIGNATORY"), db::Value("XUNA CARE HMO"), db::Value("A TITLE"),
                                      db::Value("MAKATI CITY"), db::Value(0.02), db::Value("A CLERK")};
    };
    auto byPeriod = [&](bool eight) {
        // Some of the reports by period take seven values and others an eighth, again the first
        // date. The flag has to fit the file, as the table below sets it for each.
        std::vector<db::Value> v{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value("HMO"), db::Value(address),
                                 db::Value("HEALTH MAINTENANCE ORGANIZATION"), db::Value("A CLERK"), db::Value("A COLLECTION HEAD")};
        if (eight)
            v.push_back(db::Value("01/01/2000"));
        return v;
    };
    // The subsidiary ledgers of a company with an account owing, and of one with an account settled.
    auto ledgerOf = [&](const char* balance) {
        // The condition on the balance is written into the query: "> 0" finds an account still
        // owing, "<= 0" one that is settled or in credit. Requiring debits above zero keeps out
        // accounts without charges, whose zero balance would otherwise pass as settled. The lowest
        // code that qualifies is taken.
        const QString code = first(QStringLiteral("Select min(AccountNum) From (Select AccountNum From Billing..vwVelkAccountTransactionLines "
                                                  "Where Personal = 0 And DcrDate Is Not Null Group By AccountNum, IDNum "
                                                  "Having sum(Debit) > 0 And sum(SignedAmount) %1) X").arg(QLatin1String(balance)));
        return wholePeriod({db::Value(code), db::Value("KORVANE MEDICAL CENTER"), db::Value(address), db::Value(code + " COMPANY"),
                            db::Value("45 Ayala Avenue, Makati City")});
    };
    auto signedPeriod = [&] {
        return std::vector<db::Value>{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(""), db::Value("KORVANE MEDICAL CENTER"),
                                      db::Value(address), db::Value("A SIGNATORY"), db::Value("A CLERK")};
    };
    auto ledger = [&] {
        return std::vector<db::Value>{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(""), db::Value("HMO"),
                                      db::Value("KORVANE MEDICAL CENTER"), db::Value(address), db::Value(""), db::Value("A SIGNATORY"),
                                      db::Value("A CLERK"), db::Value("DEMO")};
    };
    // Runs on the connection of the program's user, not on the test's own, because the
    // unpaid-bills reports read the rows prepared for that connection. On the other connection the
    // rows would not be found.
    ModVELK::CurrentUser->SQLCONNECTION()->execute(QStringLiteral("Billing..sp_Velk_RepUnpaidBills '', 'A'"));
    // The per-patient schedule reads the rows its procedure left for the user.
    db.connection().execute(QStringLiteral(
        "BILLING..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2000', '12/31/2030','12/31/2030','DEMO'"));
    // Can be read only after the procedure above has filled the table. The lowest admission among
    // the rows left for the user DEMO is then looked for in the printed schedule.
    const QString scheduled =
        db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkReceivableSchedule Where UserID = 'DEMO'")).toString();
    // The daily discharge reports print one day: the demo's last day of discharges, whose
    // prooflist rows the procedure leaves for the demo user first.
    const QString dischargeDay = first("Select convert(varchar(10), max(DcrDate), 101) From Billing..tbVelkMaster");
    // The day goes in as both the start and the end. It was converted with style 101,
    // month/day/year, which is also the form in which the reports receive it and print it after
    // "Discharged on".
    db.connection().execute(QStringLiteral("Billing..DichargeProoflist_DumpData '%1', '%1','DEMO'").arg(dischargeDay));
    // The counterpart of the whole-period helper, with the last day of discharges at both ends.
    // That day has discharges by its choice, so the daily reports have lines to print.
    auto oneDay = [&](std::vector<db::Value> rest) {
        std::vector<db::Value> v{db::Value(dischargeDay), db::Value(dischargeDay)};
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    };
    // The collection reports: every collection, refund and charge of the demo; the open items
    // of a company that still has some, and the balances of a patient who has accounts.
    const QString openCompany =
        first(QStringLiteral("Select min(AccountNum) From Billing..vwVelkAccountBalances Where Balance > 0 And AccountNum <> ''"));
    // The lowest patient number found among the account balances, so the confinement report has
    // something to list. The number also appears in the heading that is expected.
    const QString balancesOwner = first(QStringLiteral("Select min(HospNum) From Billing..vwVelkAccountBalances"));
    auto dailyCharges = [&](const char* patientType) {
        return std::vector<db::Value>{db::Value(""), db::Value(address), db::Value(""), db::Value(""), db::Value("A COLLECTION HEAD"),
                                      db::Value("Section Head"), db::Value("01/01/2000"), db::Value("12/31/2030"),
                                      db::Value(patientType), db::Value("")};
    };
    // The first argument says whether the doctors' fees are included, the second which kind of
    // collection is asked for. The monthly report, run with "0", is accordingly checked against
    // receipts counted under IsFee = 0, and the yearly one, run with "1", against the count
    // without that condition.
    auto collections = [&](const char* withPF, const char* kind) {
        return std::vector<db::Value>{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(withPF),
                                      db::Value("KORVANE MEDICAL CENTER"), db::Value(address), db::Value(kind)};
    };
    // Works out the expected count on the server and puts it into words with the same formatting
    // function the reports use, so singular and plural need no copy here. Empty receipt numbers
    // become null through nullif, and count(Distinct) ignores nulls, so lines without a receipt do
    // not add to the figure.
    auto receiptsCollected = [&](const char* which) {
        return report::formatValue(db::Value(db.scalar(QStringLiteral("Select count(Distinct nullif(RefNum, '')) "
                                                                      "From Billing..vwVelkCollectionLines Where %1")
                                                           .arg(QLatin1String(which)))
                                                 .toLong()),
                                   QStringLiteral("plural receipt/receipts"));
    };
    // The Summary of Accounts: the work rows of the "Payment" layout, the remark of the day.
    db.connection().execute(QStringLiteral(
        "Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '12/31/2030', '12/31/2030 23:59:59.99', '', 'DEMO'"));
    // The remark is stored under 12/31/2030, the date the summary reports are given as their day.
    // With another date on either side the expected "Remarks:" line would not be printed.
    db.connection().execute(QStringLiteral("Billing..sp_Velk_InsertSummaryofAccounts '12/31/2030', 'PAID IN FULL BY THE HMO'"));
    // The company with the largest number of admissions. The join leaves out account numbers that
    // are not in the company file, because the report by company needs a name to go with the
    // account.
    const QString summaryCompany = first("Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C "
                                         "On C.AccountNum = V.AccountNum Group By V.AccountNum Order By count(*) desc");
    auto summaryOfAccounts = [&](const QString& account) {
        return std::vector<db::Value>{db::Value("12/31/2030"), db::Value("12/31/2030 23:59:59.99"), db::Value(account),
                                      db::Value("Korvane Medical Center"), db::Value(address), db::Value("12/31/2030"),
                                      db::Value("A CLERK")};
    };
    // The month and date dialogs' reports: the demo's busiest day of receipts, of payment lines
    // and of discharges; the fiscal breakdown's rows of the demo user.
    const QString receiptDay = first("Select top 1 convert(varchar(10), TransDate, 101) From Billing..tbCashORMaster "
                                     "Group By convert(varchar(10), TransDate, 101) Order By count(*) desc");
    // Turned back into a date so that the first and last day of its month can be worked out. The
    // format here has to match the one the query produced.
    const QDate receiptDate = QDate::fromString(receiptDay, QStringLiteral("MM/dd/yyyy"));
    // Chosen apart from the receipt day, because the breakdown analysis reads payment lines, and
    // the busiest day for those need not be the busiest day for receipts.
    const QString paymentDay = first("Select top 1 convert(varchar(10), TransDate, 101) From Billing..tbVelkTransactions "
                                     "Where RevenueID In ('CP', 'FP') Group By convert(varchar(10), TransDate, 101) Order By count(*) desc");
    const QString dischargeMonthDay = first("Select convert(varchar(10), max(DcrDate), 101) From Billing..tbVelkMaster");
    const QDate dischargeDate = QDate::fromString(dischargeMonthDay, QStringLiteral("MM/dd/yyyy"));
    // Fills the rows of the user DEMO which the year-end comparison and the AR summary read; both
    // are given the same user and date.
    db.connection().execute(QStringLiteral("Billing..VELK_GenerateARSummaryReport '12/31/2030', 'DEMO', 1"));
    // Reads the first five columns of the table's first row, not five rows. With an empty table it
    // yields five empty strings, so the reports that append the names receive the same number of
    // values either way.
    const auto collectorNames = [&] {
        std::vector<db::Value> v;
        const db::Recordset rs = db.connection().open(QStringLiteral("Select * From Billing..tbVelkCollectors"));
        for (int i = 0; i < 5; ++i)
            v.emplace_back(rs.eof() ? QString() : rs.field(i).text());
        return v;
    };
    const auto withNames = [&](std::vector<db::Value> head) {
        for (const db::Value& n : collectorNames())
            head.push_back(n);
        return head;
    };
    const QString monthFirst = QDate(receiptDate.year(), receiptDate.month(), 1).toString(QStringLiteral("MM/dd/yyyy"));
    // The first of the month, a month later, less one day: for February 2026 that goes from 02/01
    // to 03/01 and back to 02/28. It gives the right last day for long and short months and in
    // leap years.
    const QString monthLast =
        QDate(receiptDate.year(), receiptDate.month(), 1).addMonths(1).addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
    const QDate dischargeMonthEnd = QDate(dischargeDate.year(), dischargeDate.month(), 1).addMonths(1).addDays(-1);
    // The companies' income of a patient type ("" both) as the report files total it.
    auto incomeTotal = [&](const char* type) {
        // An empty type makes the first condition true for each row, so the sum covers both kinds
        // of patient; with "I" or "O" the second condition decides. The expected text uses the
        // pattern of the printed total, with a negative sum in parentheses.
        return report::formatValue(
            db::Value(db.scalar(QStringLiteral("Select sum(Income) From Billing..vwVelkCompanyIncomeLines Where '%1' = '' Or PatientType = '%1'")
                                    .arg(QLatin1String(type)))
                          .toCurrency()),
            QStringLiteral("#,##0.00;(#,##0.00)"));
    };
    auto revenueDays = [] {
        return std::vector<db::Value>{db::Value("01/01/2000"), db::Value("ALL"), db::Value("A"), db::Value("12/31/2030"), db::Value("N")};
    };
    // The demo's insurance company of the movements, its totals over every discharge as the
    // movement files add them up; the rebates it was given.
    auto movementTotal = [&](const char* column, const char* having) {
        // Adds up per admission first, so that the condition can judge whole admissions, and then
        // sums the ones it kept. With one admission at 500 and another at -200, "<> 0" gives 300.
        // The report of credits negates the amounts and asks for "< 0", which gives 200 for the
        // second admission alone.
        return report::formatValue(
            db::Value(db.scalar(QStringLiteral("Select sum(X.Amount) From (Select sum(%1) As Amount From Billing..vwVelkAccountMovementLines "
                                               "Where AccountNum = 'I063' Group By IDNum Having %2) X")
                                    .arg(QLatin1String(column), QLatin1String(having)))
                          .toCurrency()),
            QStringLiteral("#,##0.00;(#,##0.00)"));
    };
    // The summaries take four more values between the address and the title, which makes 13 values
    // against 9 for the detailed report. The title has to come last in both forms.
    auto movement = [&](const char* kind, const char* title, bool summary) {
        std::vector<db::Value> v{db::Value("I063"), db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(kind),
                                 db::Value("From: 01/01/2000 - 12/31/2030"), db::Value("TAMBULI ASSURANCE"),
                                 db::Value("8 REGENCY TOWER, SAN ANTONIO"), db::Value("QUEZON CITY, METRO MANILA")};
        if (summary)
            for (const char* more : {"January 31, 2031", "", "", ""})
                v.emplace_back(more);
        v.emplace_back(title);
        return v;
    };
    // The sum of the rebate lines, worked out on the server. Comparing the report with a figure
    // from outside shows whether it lost or doubled a line, which its own totals could not tell.
    const QString rebates = report::formatValue(
        db::Value(db.scalar(QStringLiteral("Select sum(Amount) From Billing..vwVelkCompanyRebateLines")).toCurrency()),
        QStringLiteral("#,##0.00;(#,##0.00)"));
    // Gives the parameter values and the expected text of a report, looked up by file name. A name
    // that occurs in several folders can have a row of its own under "folder/name". A row replaces
    // the choice by parameter name altogether, so it must hold the values in the report's order.
    // Finding a row also switches on the stricter checks at the end of the loop: the expected
    // text, the hospital's name and at least one detail line.
    std::map<QString, Typical> known = {
        {QStringLiteral("paymentreport.rpt"),
         {{db::Value(""), db::Value(address), db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(""), db::Value(""),
           db::Value("Y"), db::Value("N")},
          "Total collected:"}},
        {QStringLiteral("overallcollection.rpt"), {collections("1", "1"), "PAYMENT OF DOCTORS FEES"}},
        {QStringLiteral("overallcollectionsummary.rpt"), {collections("0", "2"), "COMPANY PAYMENT"}},
        // The period's total counts the different receipts, not the collection lines.
        {QStringLiteral("overallcollectionbyyear.rpt"), {collections("1", "5"), "Total collection, " + receiptsCollected("1 = 1")}},
        {QStringLiteral("overallcollectionbymonth.rpt"), {collections("0", "1"), "Total collection, " + receiptsCollected("IsFee = 0")}},
        {QStringLiteral("reportrefund.rpt"),
         {{db::Value(""), db::Value(address), db::Value(""), db::Value(""), db::Value("2")}, "Total refunds:"}},
        {QStringLiteral("reportrefundwd.rpt"),
         {{db::Value(""), db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(address), db::Value(""), db::Value(""),
           db::Value("1")},
          "HOSPITAL PAYMENT"}},
        {QStringLiteral("openitem.rpt"),
         {{db::Value(openCompany), db::Value("A"), db::Value(address), db::Value(0.02), db::Value(0.25), db::Value("A COLLECTION HEAD"),
           db::Value("Section Head"), db::Value("A COMPANY"), db::Value("")},
          "Interest at 2.00% and attorney's fee at 25.00% of the balance"}},
        {QStringLiteral("confinementbalances.rpt"),
         {{db::Value(balancesOwner), db::Value(address), db::Value("DELA CRUZ, JUAN"), db::Value("12 Rizal Street"), db::Value(""),
           db::Value("FALSE")},
          "DELA CRUZ, JUAN (" + balancesOwner + ")"}},
        {QStringLiteral("dailyopdcharges.rpt"), {dailyCharges("A"), "Total charges:"}},
        {QStringLiteral("dailyopdcharges_summary.rpt"), {dailyCharges("O"), "Total charges:"}},
        {QStringLiteral("dailyopdchargesbc.rpt"), {dailyCharges("A"), "HEALTH MAINTENANCE ORGANIZATION"}},
        {QStringLiteral("dailyopdchargesbc_summary.rpt"), {dailyCharges("I"), "Certified by:"}},
        {QStringLiteral("opdaccountstatus.rpt"),
         {{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(address), db::Value("")}, "Total:"}},
        {QStringLiteral("accountreceivablereportdetail.rpt"),
         {{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value("KORVANE MEDICAL CENTER"), db::Value(address), db::Value("")},
          "Grand total:"}},
        {QStringLiteral("firstnotice.rpt"), {notice(11), "settle the amount of 6,500.00 on or before 03/31/2026"}},
        {QStringLiteral("reminder.rpt"), {notice(11), "settling 6,500.00 on or before 03/31/2026"}},
        {QStringLiteral("secondnotice.rpt"), {notice(16), "Please settle the total of 6,597.50"}},
        {QStringLiteral("thirdnotice.rpt"), {notice(25), "of which professional fee: DR. REYES, BEN"}},
        {QStringLiteral("finalnotice.rpt"), {notice(26), "FINAL NOTICE on account " + admission}},
        {QStringLiteral("demandletter.rpt"), {notice(9), "FORMAL DEMAND"}},
        {QStringLiteral("promissorynote.rpt"), {promissoryNote(), "PN No. " + noteNumber}},
        {QStringLiteral("receivableschedule_patient.rpt"),
         {{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value("12/31/2030"), db::Value("DEMO"),
           db::Value("Korvane Medical Center"), db::Value(address)},
          scheduled}},
        // The period reports of the receivable accounts, over every discharge of the demo.
        {QStringLiteral("accountsreceivable.rpt"), {wholePeriod({db::Value(address), db::Value(""), db::Value(""), db::Value(std::int16_t(1))}), "Grand total:"}},
        {QStringLiteral("accountsreceivable_withpf.rpt"), {wholePeriod({db::Value(address), db::Value(""), db::Value("PERSONAL"), db::Value(std::int16_t(1))}), "PERSONAL"}},
        {QStringLiteral("accountsreceivablebyclassification.rpt"), {wholePeriod({db::Value(address)}), "PERSONAL"}},
        {QStringLiteral("accountreceivablereport.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address), db::Value("")}), "PERSONAL"}},
        {QStringLiteral("accountreceivablereportbybc.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address), db::Value("")}), "PERSONAL"}},
        {QStringLiteral("accountreceivablesummaryver2.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Beginning Balance"}},
        {QStringLiteral("accountreceivabledetailver2.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Grand total:"}},
        {QStringLiteral("receivableschedule.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Year Discharged"}},
        {QStringLiteral("receivableschedule_veq.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Personal Accounts"}},
        {QStringLiteral("receivableschedule_monthly.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Total:"}},
        {QStringLiteral("receivableschedule_monthlydetailed.rpt"), {wholePeriod({db::Value("Korvane Medical Center"), db::Value(address)}), "Subtotal:"}},
        {QStringLiteral("monthlypersonalaccountswithbalances.rpt"), {wholePeriod({db::Value(address)}), "Subtotal:"}},
        {QStringLiteral("monthlypersonalaccounts5tup.rpt"), {wholePeriod({db::Value(address), db::Value(5000.0)}), "OF 5,000.00 AND UP"}},
        {QStringLiteral("monthlypersonalaccounts5tup_cutoff.rpt"), {wholePeriod({db::Value(address), db::Value(5000.0)}), "OF 5,000.00 AND UP"}},
        {QStringLiteral("overallstatementofaccountall.rpt"), {overall(), "Prepared by: A CLERK"}},
        {QStringLiteral("overallstatementofaccountall_cutoff.rpt"), {overall(), "Prepared by: A CLERK"}},
        {QStringLiteral("medicarebalances.rpt"), {wholePeriod({db::Value("A CLERK")}), "Prepared by: A CLERK"}},
        {QStringLiteral("medicarebalances_cutoff.rpt"), {wholePeriod({db::Value("A CLERK")}), "Prepared by: A CLERK"}},
        {QStringLiteral("summaryofaccountsagingdetails.rpt"), {agingAsOf(), "AGING REPORT - DETAILED"}},
        {QStringLiteral("summaryofaccountsagingsummary.rpt"), {agingAsOf(), "AGING REPORT - SUMMARY"}},
        // The period reports of discharges, collections, discounts, out-patients and the census.
        {QStringLiteral("receivabledischarges.rpt"), {oneDay({}), "Discharged on " + dischargeDay}},
        {QStringLiteral("receivabledischarges_cutoff.rpt"), {oneDay({}), "as of the day's close"}},
        {QStringLiteral("receivabledischarges_ktvprooflist.rpt"), {oneDay({db::Value("DEMO")}), "DAILY DISCHARGES PROOFLIST"}},
        {QStringLiteral("receivabledischargessummaryrpt.rpt"), {wholePeriod({db::Value("A CLERK"), db::Value("AN OFFICER")}), "Finance Officer"}},
        {QStringLiteral("receivabledischargessummaryrpt_cutoff.rpt"), {wholePeriod({db::Value("A CLERK"), db::Value("AN OFFICER")}), "AN OFFICER"}},
        {QStringLiteral("scheduleofcollection.rpt"), {wholePeriod({db::Value(address)}), "Total collections:"}},
        {QStringLiteral("unallocatedpayments.rpt"), {wholePeriod({}), "not allocated in full"}},
        {QStringLiteral("doubtfulpayments.rpt"), {wholePeriod({}), "D.A."}},
        {QStringLiteral("baddebtpayments.rpt"), {wholePeriod({}), "B.D."}},
        {QStringLiteral("unallocatedcashlumpsum.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "UNALLOCATED LUMPSUM PAYMENTS"}},
        {QStringLiteral("scheduleofdiscounts.rpt"), {wholePeriod({db::Value("ALL"), db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "Total discounts:"}},
        {QStringLiteral("summaryofdiscounts.rpt"), {wholePeriod({db::Value("ALL"), db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "SUMMARY OF DISCOUNTS"}},
        {QStringLiteral("opdsoa_batchdetailed.rpt"), {{db::Value(address), db::Value("123-456-789"), db::Value("(02) 8123-4567"), db::Value("01/01/2000"), db::Value("12/31/2030")}, "Balance due:"}},
        {QStringLiteral("opdsoa_batchsummary.rpt"), {{db::Value(address), db::Value("123-456-789"), db::Value("(02) 8123-4567"), db::Value("01/01/2000"), db::Value("12/31/2030")}, "TIN 123-456-789"}},
        {QStringLiteral("monthlycensus.rpt"), {oneDay({db::Value(address)}), "In the House"}},
        {QStringLiteral("specialprocedures.rpt"), {wholePeriod({db::Value("A CLERK")}), "Prepared by: A CLERK"}},
        {QStringLiteral("multiplecompany.rpt"), {wholePeriod({db::Value("A CLERK")}), "Primary"}},
        {QStringLiteral("fringebenefitdetails.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "FRINGE BENEFIT - DETAILED"}},
        {QStringLiteral("fringebenefitsummary.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "FRINGE BENEFIT - SUMMARY"}},
        // The posted referral discounts over the demo's years.
        {QStringLiteral("doctorspostedreferralsummary.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "Document No."}},
        {QStringLiteral("doctorspostedreferraldetailed.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "Document No."}},
        // The clinic rentals over the demo's years.
        {QStringLiteral("rentaldetailed.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "RENTAL REPORT - DETAILED"}},
        {QStringLiteral("rentalsummary.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "occupants"}},
        {QStringLiteral("rentalmonthlyreport.rpt"), {wholePeriod({db::Value("KORVANE MEDICAL CENTER"), db::Value(address)}), "MONTHLY RENTAL REPORT"}},
        {QStringLiteral("opdsoa_assessdetailedrentals.rpt"),
         {{db::Value(address), db::Value("123-456-789"), db::Value("(02) 8123-4567"), db::Value("01/01/2000"), db::Value("12/31/2030"),
           db::Value("KORVANE MEDICAL CENTER"), db::Value(testsupport::DemoDatabase::demoNow())},
          "Please settle the amount due on or before"}},
        {QStringLiteral("opdsoa_assesssummaryrentals.rpt"),
         {{db::Value(address), db::Value("123-456-789"), db::Value("(02) 8123-4567"), db::Value("01/01/2000"), db::Value("12/31/2030"),
           db::Value("KORVANE MEDICAL CENTER"), db::Value(testsupport::DemoDatabase::demoNow())},
          "STATEMENT OF RENTALS - SUMMARY"}},
        {QStringLiteral("subjectforinterestcharging.rpt"),
         {{db::Value("RPT"), db::Value(2.0), db::Value("Korvane Medical Center"), db::Value(address), db::Value("PERSONAL"),
           db::Value("PERSONAL"), db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value("2")},
          "Interest Rate: 2%"}},
        {QStringLiteral("listofpromisory.rpt"),
         {{db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value("P"), db::Value(address), db::Value("Y")}, noteNumber}},
        {QStringLiteral("doctorsnote.rpt"),
         {{db::Value(owed), db::Value("Mr. A PATIENT"), db::Value("06/30/2026"), db::Value("A CLERK")}, "Total still owed:"}},
        {QStringLiteral("discountform.rpt"),
         {{db::Value(discounted), db::Value("CF"), db::Value("A CLERK"), db::Value("SENIOR CITIZEN DISCOUNT")}, "TOTAL DISCOUNT:"}},
        {QStringLiteral("refundvoucher.rpt"), {{db::Value(voucher), db::Value("D"), db::Value(refunded)}, "Net paid:"}},
        {QStringLiteral("soacompletedetailed.rpt"), {statement(admission), "Admission #: " + admission}},
        {QStringLiteral("opd_soacompletedetailed.rpt"), {statement(visit), "Visit #: " + visit}},
        {QStringLiteral("soa_completebyuser.rpt"), {statement(visit), visit}},
        {QStringLiteral("verification.rpt"), {{db::Value(slip), db::Value(address)}, slip}},
        {QStringLiteral("allocationverification.rpt"), {{db::Value(receipt), db::Value(address)}, receipt}},
        {QStringLiteral("listcompany.rpt"), {{db::Value(address), db::Value("MERIDALE"), db::Value(""), db::Value("1")}, "H001"}},
        {QStringLiteral("consolidatedarpatients.rpt"), {{db::Value(address)}, patient}},
        {QStringLiteral("comakerreport.rpt"),
         {{db::Value("CM0001"), db::Value("Korvane Medical Center"), db::Value(address), db::Value("A CO-MAKER")}, "CM0001"}},
        {QStringLiteral("inquirybyguarantor.rpt"), {{db::Value("G0101"), db::Value(address)}, "G0101"}},
        {QStringLiteral("listofarentries.rpt"), {{db::Value(roomed), db::Value(address)}, roomed}},
        {QStringLiteral("receivableledger.rpt"),
         {{db::Value(owner), db::Value("P"), db::Value(address), db::Value("PERSONAL"), db::Value("")}, roomed}},
        {QStringLiteral("historyofroomaccomodation.rpt"), {{db::Value(roomed), db::Value("Ms. A PATIENT")}, "Ms. A PATIENT"}},
        {QStringLiteral("patientinformation.rpt"), {{db::Value(roomed), db::Value(address)}, roomed}},
        {QStringLiteral("accountnumhistory.rpt"), {{db::Value(changed), db::Value("Mr. A PATIENT")}, changed}},
        {QStringLiteral("hbpscommunication.rpt"), {{db::Value(roomed), db::Value(address)}, "BALANCE"}},
        {QStringLiteral("chargeslip.rpt"), {{db::Value(slip), db::Value(address)}, slip}},
        {QStringLiteral("commission.rpt"),
         {{db::Value("12/20/2025"), db::Value("10:15 am"), db::Value("12/01/2025 - 12/31/2025"), db::Value("X-RAY COMMISSION REPORT"),
           db::Value("0000000001")},
          "X-RAY COMMISSION REPORT"}},
        {QStringLiteral("commissionunpaid.rpt"),
         {{db::Value("02/01/2026 - 02/28/2026"), db::Value("CT-SCAN COMMISSION (UNPAID) REPORT"), db::Value("CT"), db::Value("02/01/2026"),
           db::Value("02/28/2026")},
          "CT-SCAN COMMISSION (UNPAID) REPORT"}},
        {QStringLiteral("examswithoutcommission.rpt"), {{}, "EXAMS WITHOUT COMMISSION"}},
        {QStringLiteral("rptdoctorsreport.rpt"), {disbursement(), "Total,"}},
        // The doctors' charges of every doctor over the demo's years.
        {QStringLiteral("doctorsreport.rpt"), {doctorsCharges, "Grand total,"}},
        {QStringLiteral("doctorsreport_wbalances.rpt"), {doctorsCharges, "Grand total,"}},
        {QStringLiteral("doctorsreportdetailed.rpt"), {doctorsCharges, "Grand total,"}},
        {QStringLiteral("doctorsreportdetailed_wbalances.rpt"), {doctorsCharges, "Grand total,"}},
        {QStringLiteral("doctorspayment.rpt"), {doctorsPayments("1"), "PAYMENTS TO DOCTORS"}},
        {QStringLiteral("doctorspaymentdetail.rpt"), {doctorsPayments("2"), "OUTSTANDING DOCTORS' CHARGES"}},
        {QStringLiteral("doctorspaymentsummary.rpt"), {doctorsPayments("2"), "doctors:"}},
        {QStringLiteral("doctorspfaccountledger.rpt"),
         {{db::Value(""), db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(""), db::Value("")}, "Adm. #"}},
        {QStringLiteral("pfarreport.rpt"),
         {{db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(""), db::Value(""), db::Value("KORVANE MEDICAL CENTER"),
           db::Value(address)},
          "PROFESSIONAL FEES RECEIVABLE"}},
        // The demo's posted referral document and share documents, of the third month back.
        {QStringLiteral("doctorsreferraldiscountreportsummary.rpt"),
         {{db::Value("12/01/2025"), db::Value("02/28/2026"), db::Value(""), db::Value("1")}, "Total, "}},
        {QStringLiteral("doctorsreferraldiscountreportdetailed.rpt"),
         {{db::Value("12/01/2025"), db::Value("12/31/2025"), db::Value("1"), db::Value("")}, "Document No. 1,"}},
        {QStringLiteral("ershare.rpt"),
         {{db::Value("00000001"), db::Value(address), db::Value("12/01/2025"), db::Value("12/31/2025"), db::Value("")},
          "Total of document 00000001"}},
        {QStringLiteral("obshare.rpt"),
         {{db::Value("00000001"), db::Value(address), db::Value("12/01/2025"), db::Value("12/31/2025"), db::Value("")},
          "Total of document 00000001"}},
        {QStringLiteral("medicalfeecollection.rpt"),
         {{db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(address), db::Value("DR. A CERTIFIER"), db::Value("CHIEF"),
           db::Value("A HEAD"), db::Value("HEAD, CREDIT AND COLLECTION"), db::Value("ALL"), db::Value("ALL USERS"), db::Value("7"),
           db::Value("1")},
          "Total collections,"}},
        {QStringLiteral("rptdoctorsreportdetails.rpt"), {disbursement(), "Grand total,"}},
        {QStringLiteral("rptdoctorsreportdetailspayroll.rpt"), {paySlip, "Net pay:"}},
        {QStringLiteral("rptdoctorsreportdetailsar.rpt"), {arFees, "AR TRANSACTIONS - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreportar.rpt"), {arFees, "AR TRANSACTIONS - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreportgroupbyday.rpt"), {disbursement(), "(SUMMARY BY DAY)"}},
        {QStringLiteral("rptdoctorsreportgroupbydayar.rpt"), {arFees, "(SUMMARY BY DAY)"}},
        {QStringLiteral("rptdoctorsreport_groupbywtax.rpt"), {disbursement(), "Withholding tax 1"}},
        {QStringLiteral("rptdoctorsreportar_groupbywtax.rpt"), {arFees, "Withholding tax 1"}},
        {QStringLiteral("rptdoctorsreportdetails_card.rpt"), {cardFees, "BPI 4111-0001"}},
        {QStringLiteral("rptdoctorsreportdetails_cardbyday.rpt"), {cardFees, "BPI 4111-0001"}},
        {QStringLiteral("rptdoctorsreport_card.rpt"), {cardFees, "IN-PATIENT TRANSACTIONS (CARD) - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreportmbtc.rpt"),
         {{db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value("I")}, "DOCTORS' FEES - BANK COPY"}},
        {QStringLiteral("rptdoctorsreportmbtc_card.rpt"),
         {{db::Value("01/01/2020"), db::Value("12/31/2030")}, "DOCTORS' FEES - BANK COPY - CARD"}},
        {QStringLiteral("rptdoctorsreportmbtc_check.rpt"),
         {{db::Value("01/01/2020"), db::Value("12/31/2030")}, "DOCTORS' FEES - BANK COPY - CHECK"}},
        {QStringLiteral("rptdoctorsreport_card_groupbywtax.rpt"), {cardFees, "IN-PATIENT TRANSACTIONS (CARD) - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreportdetails_check.rpt"), {checkFees, "BDO CHK-000123"}},
        {QStringLiteral("rptdoctorsreport_checkgroupbyday.rpt"), {checkFees, "BDO CHK-000123"}},
        {QStringLiteral("rptdoctorsreport_check.rpt"), {checkFees, "IN-PATIENT TRANSACTIONS (CHECK) - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreport_check_groupbywtax.rpt"), {checkFees, "IN-PATIENT TRANSACTIONS (CHECK) - BOTH BANK & LOCAL"}},
        {QStringLiteral("rptdoctorsreportdetailsposted.rpt"), {postedFees, "Document No. I291231CC"}},
        {QStringLiteral("rptdoctorsreportposted.rpt"), {postedFees, "Document No. I291231CC"}},
        {QStringLiteral("rptdoctorsreport_ar_posted.rpt"), {accountingFees, "Remitted 03/12/2026"}},
        {QStringLiteral("rptdoctorsreport_acctng_consolidated.rpt"), {consolidatedFees, "ALL PATIENTS AND TENDERS - BANK COPY"}},
        {QStringLiteral("rptdoctorsreport_acctng_consolidated_wtax.rpt"), {consolidatedFees, "Document No. I291231CC"}},
        {QStringLiteral("rptdoctorsreport_acctng_consolidated_details.rpt"), {consolidatedFees, "Remitted 03/12/2026"}},
        {QStringLiteral("rptdoctorsreport_acctng_consolidated_details_wtax.rpt"), {consolidatedFees, "remitted 03/12/2026"}},
        {QStringLiteral("rptdoctorsreport_ar_posted_details.rpt"), {accountingFees, "Remitted 03/12/2026"}},
        {QStringLiteral("rptdoctorsreport_ar_posted_groupbywtax.rpt"), {accountingFees, "Remitted 03/12/2026"}},
        {QStringLiteral("rptdoctorsreport_ar_posted_details_groupbywtax.rpt"), {accountingFees, "Remitted 03/12/2026"}},
        {QStringLiteral("aging_ver2.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("0"), db::Value("0"), db::Value("0")},
          "Grand total:"}},
        {QStringLiteral("agingwadd_ver2.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("0"), db::Value("0")},
          "Grand total:"}},
        {QStringLiteral("aging_pf_ver2.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("0"), db::Value("0")},
          "Grand total:"}},
        {QStringLiteral("aging_wadd_ver2_pfnew.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("0"), db::Value("1")},
          "Grand total:"}},
        {QStringLiteral("agingsummary_ver2.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("1"), db::Value("DEMO")},
          "Grand total,"}},
        {QStringLiteral("agingsummary_pf_ver2.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("1"), db::Value("DEMO")},
          "Grand total,"}},
        {QStringLiteral("veq/aging.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("0"), db::Value("0")},
          "Grand total:"}},
        {QStringLiteral("veq/agingsummary.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030 23:59:59.99"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value("1"), db::Value("0"), db::Value("DEMO")},
          "Grand total,"}},
        {QStringLiteral("agingbyyear.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030"), db::Value(""), db::Value(""), db::Value("12 Rizal Street"),
           db::Value("A CLERK")},
          "Grand total,"}},
        {QStringLiteral("summaryofpatientwithdiagnosis.rpt"),
         {{db::Value("01/01/1996"), db::Value("12/31/2030"), db::Value("12 Rizal Street"), db::Value(""), db::Value(""),
           db::Value(db::Currency::fromWhole(1000))},
          "balances of 1,000.00 and up"}},
        {QStringLiteral("performancecollection.rpt"),
         {withNames({db::Value(monthFirst), db::Value(monthLast), db::Value(address)}), "Total for the month:"}},
        {QStringLiteral("breakdownofdailycollection.rpt"), {withNames({db::Value(receiptDay), db::Value(address)}), "Total,"}},
        {QStringLiteral("paymentsummaryreport.rpt"), {{db::Value(receiptDay), db::Value(address)}, "Total,"}},
        {QStringLiteral("dailycollection.rpt"), {{db::Value(receiptDay), db::Value(address)}, "Total collections:"}},
        {QStringLiteral("breakdownanalysis.rpt"), {{db::Value(paymentDay), db::Value(address)}, "Total:"}},
        {QStringLiteral("totaldischargespercompany.rpt"),
         {{db::Value(QDateTime(dischargeMonthEnd, QTime(0, 0))), db::Value("Korvane Medical Center")}, "Total,"}},
        {QStringLiteral("yearendcomparativereport.rpt"),
         {{db::Value("DEMO"), db::Value("12/31/2030"), db::Value(std::int16_t(0)), db::Value(std::int16_t(0)),
           db::Value("Korvane Medical Center"), db::Value(address)},
          "Total,"}},
        {QStringLiteral("arsummaryreport.rpt"),
         {{db::Value("DEMO"), db::Value("12/31/2030"), db::Value(""), db::Value(std::int16_t(1)), db::Value("Korvane Medical Center"),
           db::Value(address)},
          "BREAKDOWN BY CLASS AND AGE AT 12/31/2030"}},
        {QStringLiteral("velkqapart1.rpt"), {{db::Value(dischargeMonthDay)}, "Total,"}},
        {QStringLiteral("velkqapart2.rpt"), {{db::Value("12/31/2030")}, "Total,"}},
        {QStringLiteral("qa_summaryofaccountaging.rpt"),
         {{db::Value("12/31/2030"), db::Value("Korvane Medical Center"), db::Value(address)}, "Total,"}},
        // The Summary of Accounts as of a day after every line, with the remark of that day.
        {QStringLiteral("summaryofaccounts.rpt"), {summaryOfAccounts(""), "Remarks: PAID IN FULL BY THE HMO"}},
        {QStringLiteral("summaryofaccountscompany.rpt"), {summaryOfAccounts(summaryCompany), "BALANCE AS OF 12/31/2030"}},
        {QStringLiteral("summaryofaccountscompanypfpayment.rpt"), {summaryOfAccounts(summaryCompany), "Prof. Fees"}},
        {QStringLiteral("summaryofaccountscompanybeginbal_withdumptable.rpt"),
         {{db::Value("Korvane Medical Center"), db::Value(address), db::Value("12/31/2030"), db::Value("A CLERK"), db::Value("DEMO"),
           db::Value("12/31/2030 23:59:59.99")},
          "Grand total,"}},
        {QStringLiteral("agingspecification.rpt"),
         {{db::Value("HMO"), db::Value("01/01/1996"), db::Value("12/31/2030"), db::Value("3")}, "Total HMO,"}},
        {QStringLiteral("agingspecification_summary.rpt"),
         {{db::Value("HMO"), db::Value("01/01/1996"), db::Value("12/31/2030"), db::Value("3"), db::Value("")}, "Total HMO:"}},
        // The doctor file's lists, with the values its print panel gives.
        {QStringLiteral("listdoctors.rpt"), {{db::Value(""), db::Value("1"), db::Value("1"), db::Value("1"), db::Value("4"), db::Value(address), db::Value("")}, "40 doctors"}},
        {QStringLiteral("listdoctors_Active.rpt"), {{db::Value(""), db::Value("1"), db::Value("1"), db::Value("1"), db::Value("4"), db::Value(address), db::Value("")}, "LIST OF ACTIVE DOCTORS"}},
        {QStringLiteral("listdoctors_InActive.rpt"), {{db::Value(""), db::Value("1"), db::Value("1"), db::Value("1"), db::Value("4"), db::Value(address), db::Value("")}, "LIST OF INACTIVE DOCTORS"}},
        {QStringLiteral("wtaxquarter.rpt"),
         {{db::Value(std::int16_t(withheld.date().year())), db::Value(std::int16_t((withheld.date().month() - 1) / 3 + 1)),
           db::Value("Korvane Medical Center"), db::Value(address)},
          "withholding"}},
        // The account and collection reports: the whole demo period, every account or the HMOs.
        {QStringLiteral("unpaidbills.rpt"), {unpaid(), "Grand total:"}},
        {QStringLiteral("unpaidbills_sortedbypxname.rpt"), {unpaid(), "Grand total:"}},
        {QStringLiteral("unpaidbills_nonegativeamounts.rpt"), {unpaid(), "Grand total:"}},
        {QStringLiteral("unpaidbills_nonegativeamountssortedbypxname.rpt"), {unpaid(), "Grand total:"}},
        {QStringLiteral("unpaidbills_byperiod.rpt"), {byPeriod(true), "Total IN-PATIENTS:"}},
        {QStringLiteral("unpaidbills_byperiodconsolidated.rpt"), {byPeriod(true), "Grand total:"}},
        {QStringLiteral("unpaidbills_byperiod_veq.rpt"), {byPeriod(false), "Total IN-PATIENTS:"}},
        {QStringLiteral("unpaidbills_companysummaryconsolidated_classveq.rpt"), {byPeriod(false), "Total HEALTH MAINTENANCE ORGANIZATION:"}},
        {QStringLiteral("unpaidbills_companysummaryconsolidated_perclass.rpt"), {byPeriod(false), "Total HEALTH MAINTENANCE ORGANIZATION:"}},
        {QStringLiteral("unpaidbills_companysummary.rpt"), {wholePeriod({db::Value(address)}), "Total OUT-PATIENTS:"}},
        {QStringLiteral("unpaidbills_companysummaryconsolidated.rpt"), {wholePeriod({db::Value(address)}), "Grand total:"}},
        {QStringLiteral("postedtransactions.rpt"), {wholePeriod({db::Value(""), db::Value(""), db::Value("A"), db::Value(address), db::Value("")}), "Grand total:"}},
        {QStringLiteral("refundvouchersummary.rpt"),
         {wholePeriod({db::Value(""), db::Value("A"), db::Value("A"), db::Value("Excess of Hospital Payment")}), "A - Excess of Hospital Payment"}},
        {QStringLiteral("collectorsassignedarea.rpt"),
         {wholePeriod({db::Value(first("Select min(Zone) From Billing..tbVelkBarangay Where Zone Like 'Z9%'")), db::Value(0.0), db::Value(address)}),
          "SCHEDULE OF COLLECTION"}},
        {QStringLiteral("transactionreportbyrevenue.rpt"),
         {wholePeriod({db::Value(address), db::Value("N"), db::Value(""), db::Value(""), db::Value(""), db::Value("")}), "Grand total:"}},
        {QStringLiteral("transactionreportbyrevenue_summary.rpt"),
         {wholePeriod({db::Value(address), db::Value("Y"), db::Value(""), db::Value(""), db::Value(""), db::Value("")}), "Total PERSONAL:"}},
        {QStringLiteral("subsidiaryledgerunpaid.rpt"), {ledgerOf("> 0"), "Balance of "}},
        {QStringLiteral("subsidiaryledgerfullpaid.rpt"), {ledgerOf("<= 0"), "Balance of "}},
        {QStringLiteral("employees.rpt"),
         {{db::Value("12/31/2030"), db::Value("EMP"), db::Value("HOSPITAL EMPLOYEES"), db::Value(address)}, "Total HOSPITAL EMPLOYEES:"}},
        {QStringLiteral("employees_all.rpt"), {{db::Value("12/31/2030"), db::Value(""), db::Value(address)}, "Grand total:"}},
        {QStringLiteral("unpaidbillsmonthlysummary.rpt"), {wholePeriod({db::Value(address), db::Value(1500.25), db::Value("A CLERK")}), "1,500.25"}},
        {QStringLiteral("accountsreceivabledetail.rpt"), {wholePeriod({db::Value(""), db::Value(address), db::Value(std::int16_t(3))}), "PERSONAL"}},
        {QStringLiteral("accountsreceivabledetail_withpf.rpt"), {wholePeriod({db::Value("HMO"), db::Value(address), db::Value(std::int16_t(3))}), "Grand total:"}},
        {QStringLiteral("companypaymentdetailed.rpt"), {wholePeriod({db::Value(""), db::Value(std::int16_t(0))}), "DR. "}},
        {QStringLiteral("companypaymentsummary.rpt"), {wholePeriod({db::Value(""), db::Value(std::int16_t(1))}), "Grand total:"}},
        {QStringLiteral("healthcare.rpt"), {wholePeriod({db::Value(""), db::Value(""), db::Value(20000.0)}), "Grand total:"}},
        {QStringLiteral("rptarcollectionsummary.rpt"), {wholePeriod({db::Value(""), db::Value("KORVANE MEDICAL CENTER")}), "Grand total:"}},
        {QStringLiteral("rptarcollectiondetailed.rpt"), {wholePeriod({db::Value(""), db::Value("KORVANE MEDICAL CENTER")}), "PAYMENT"}},
        {QStringLiteral("hmodetailedaccountreceivablereport.rpt"), {signedPeriod(), "Grand total:"}},
        {QStringLiteral("hmoaccountreceivablesummary.rpt"),
         {wholePeriod({db::Value(""), db::Value(""), db::Value("KORVANE MEDICAL CENTER"), db::Value(address), db::Value("A SIGNATORY"), db::Value("A CLERK")}), "Grand total:"}},
        {QStringLiteral("untransmittedaccountssummary.rpt"), {signedPeriod(), "Grand total:"}},
        {QStringLiteral("untransmittedaccountsdetailed.rpt"), {signedPeriod(), "Grand total:"}},
        {QStringLiteral("accountledgerreport.rpt"), {ledger(), "Grand total:"}},
        {QStringLiteral("accountledgerreport_transdate.rpt"), {ledger(), "Grand total:"}},
        {QStringLiteral("doctorsallocatedpayment.rpt"), {signedPeriod(), "allocation"}},
        // The income of the companies adds up to what their charge lines do; the daily revenue
        // charges read every code for every patient type.
        {QStringLiteral("incomeall_inpatient.rpt"), {wholePeriod({}), incomeTotal("I")}},
        {QStringLiteral("incomeall_inpatient_summary.rpt"), {wholePeriod({}), incomeTotal("I")}},
        {QStringLiteral("incomeall_outpatient_summary.rpt"), {wholePeriod({}), incomeTotal("O")}},
        {QStringLiteral("incomeall_patient_summary.rpt"), {wholePeriod({db::Value("")}), incomeTotal("")}},
        {QStringLiteral("incomeall_patient_summary_io.rpt"), {wholePeriod({db::Value("")}), "Total OUT-PATIENT:"}},
        {QStringLiteral("companypaymentbreakdwon_detailed.rpt"), {wholePeriod({db::Value(""), db::Value(address)}), "OR " + receipt}},
        {QStringLiteral("companypaymentbreakdwon_summary.rpt"), {wholePeriod({db::Value(""), db::Value(address)}), receipt}},
        {QStringLiteral("companyrebate_detailed.rpt"), {wholePeriod({}), rebates}},
        {QStringLiteral("companyrebate_summary.rpt"), {wholePeriod({}), "TAMBULI ASSURANCE"}},
        // The movements of one company: every admission with a balance, the overpaid one, the
        // hospital bills alone, and PHIC's share with its payment.
        {QStringLiteral("receivablemovementsummaryall.rpt"),
         {movement("2", "Over-all Statement of Accounts (Summary)", true), movementTotal("SignedAmount", "sum(SignedAmount) <> 0")}},
        {QStringLiteral("receivablemovementsummarycredit.rpt"),
         {movement("3", "Summary Of Overpayments (PHIC/Company)", true), movementTotal("-SignedAmount", "sum(SignedAmount) < 0")}},
        // The hospital bills alone print their hospital side, but an admission is listed by its
        // whole balance, the fees too: a hospital bill in credit by just the unpaid fees is settled.
        {QStringLiteral("receivablemovementsummaryallwithoutpf.rpt"),
         {movement("5", "Over-all Statement of Accounts (Summary)", true), movementTotal("HospitalAmount", "sum(SignedAmount) <> 0")}},
        {QStringLiteral("receivablemovementdetailedall.rpt"),
         {movement("7", "Medicare Underpayment (Detailed)", false), "PHIC PAYMENT PHIC-CHK"}},
        {QStringLiteral("dailyrevenuecharges.rpt"), {revenueDays(), "LB LABORATORY"}},
        {QStringLiteral("dailyrevenuechargesgross.rpt"), {revenueDays(), "LB LABORATORY"}},
        {QStringLiteral("dailyrevenuechargesoc.rpt"), {revenueDays(), "LABORATORY"}},
        {QStringLiteral("dailyrevenuechargesgrossoc.rpt"), {revenueDays(), "LABORATORY"}},
        {QStringLiteral("dailyrevenuechargessummary.rpt"), {revenueDays(), "LABORATORY"}},
        {QStringLiteral("dailyrevenuechargessummarygross.rpt"), {revenueDays(), "LABORATORY"}},
    };
    // PXF's agings: a company with discharged accounts both owing and in credit (a patient still in
    // the house is not aged), with and without the doctors' fees, its business class, and the
    // personal accounts, so that every side of every scope prints lines.
    {
        // The inner query adds up an admission twice, as B for the hospital's amounts alone and as
        // T with the doctors' fees. The company must have an admission below zero and one above
        // zero in both sums, so that debit and credit sides have lines whichever way the report
        // counts. The number of admissions decides, then the account number, which makes the
        // choice repeatable.
        const QString aged = first("Select top 1 X.AccountNum From (Select L.AccountNum, L.IDNum, sum(L.HospitalAmount) AS B, "
                                   "sum(L.HospitalAmount + L.FeeAmount) AS T "
                                   "From Billing..vwVelkCompanyStatementLines L Where L.IsCompany = 1 And L.DcrDate Is Not Null "
                                   "Group By L.AccountNum, L.IDNum) X "
                                   "Group By X.AccountNum Having min(X.B) < 0 And max(X.B) > 0 And min(X.T) < 0 And max(X.T) > 0 "
                                   "Order By count(*) desc, X.AccountNum");
        // The class belongs to the company just found, so the aging by business class covers that
        // company's accounts and has lines for the same reason.
        const QString agedClass = first(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(aged));
        const QString agedName = first(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(aged));
        // Looks in the one folder without going deeper and adds rows for whatever aging files it
        // finds, so a new file of this naming needs no row written by hand.
        QDirIterator pxf(sourceReportFiles() + QStringLiteral("/PXF"), {QStringLiteral("aging*_PXF.rpt")}, QDir::Files);
        while (pxf.hasNext()) {
            const QString name = QFileInfo(pxf.next()).fileName();
            // The scope is read from the start of the name, in the exact case: the reports by
            // company get the account code, those by class the class code, and the rest an empty
            // code, meaning the personal accounts. The expected text is the company's name or the
            // heading of the scope.
            const bool company = name.startsWith(QLatin1String("agingcompany"));
            const bool byClass = name.startsWith(QLatin1String("agingspecification"));
            const QString code = company ? aged : byClass ? agedClass : QString();
            // Stored under the lower-cased name, because the lookup in the loop lowers the name of
            // the file as well.
            known[name.toLower()] = {{db::Value(code), db::Value("01/01/1990"), db::Value("12/31/2030"), db::Value("1")},
                                     company   ? agedName
                                     : byClass ? QStringLiteral("BUSINESS CLASS: ")
                                               : QStringLiteral("PERSONAL ACCOUNTS")};
        }
    }
    // Prepares the rows for the patient whose number the consolidated report must then print, so
    // it has to run before that report is loaded.
    db.connection().execute(QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '%1'").arg(patient));
    // A clerk's list of unpaid bills for the interest report.
    db.connection().execute(QStringLiteral("Billing..VELK_InsertUnpaidBills 'PERSONAL', 'RPT', '01/01/2020', '12/31/2030 23:59:59.99'"));

    // What the program gives a parameter of each name: an account, a period, a person, with
    // demo rows behind it, so that every report prints lines, groups and totals.
    const QString company = first("Select top 1 AccountNum From Billing..tbVelkMaster Where AccountNum in "
                                  "(Select AccountNum From Build_File..tbCoCompany) Group By AccountNum Order By count(*) Desc, AccountNum");
    // A null status has to be turned into an empty string here: in SQL a comparison of null with
    // 'C' is neither true nor false, and such invoices would be left out.
    const QString invoice = first("Select min(InvoiceNumber) From Billing..tbVelkInvoiceMaster Where isnull(Status, '') <> 'C'");
    const QString invoiceAccount = first("Select min(AccountNum) From Billing..tbVelkInvoiceMaster Where InvoiceNumber = "
                                         "(Select min(InvoiceNumber) From Billing..tbVelkInvoiceMaster)");
    // The keys are lower-case because the parameter names are lowered before the lookup. Several
    // spellings lead to the same value, since the report files do not agree on one name: the
    // account, for instance, is asked for as account, accountcode or accountnum.
    const std::map<QString, QString> named = {
        {"idnum", admission}, {"admnum", admission}, {"hospnum", owner}, {"refnum", slip},
        {"address", address}, {"hospitaladdress", address}, {"patientaddress", "12 Rizal Street, Quezon City"},
        {"companyaddress", "45 Ayala Avenue, Makati City"}, {"accountaddress", "45 Ayala Avenue, Makati City"},
        {"begindate", "01/01/2020"}, {"startdate", "01/01/2020"}, {"fromdate", "01/01/2020"},
        {"enddate", "12/31/2030"}, {"todate", "12/31/2030"},
        {"account", company}, {"accountcode", company}, {"accountnum", company},
        {"company", "KORVANE MEDICAL CENTER"}, {"companyname", "KORVANE MEDICAL CENTER"}, {"accountname", "KORVANE MEDICAL CENTER"},
        {"hospital", "KORVANE MEDICAL CENTER"}, {"hospitalname", "KORVANE MEDICAL CENTER"},
        {"patientname", "DELA CRUZ, JUAN"}, {"username", "A CLERK"}, {"usercode", ""}, {"preparedby", "A CLERK"},
        {"collectionhead", "A COLLECTION HEAD"}, {"signatory", "A SIGNATORY"}, {"head", "A COLLECTION HEAD"},
        {"headname", "A COLLECTION HEAD"}, {"officer", "AN OFFICER"}, {"sorttype", "D"},
        {"patienttype", "I"}, {"invoice", invoice}, {"year", QString::number(testsupport::DemoDatabase::demoNow().date().year())},
        {"reporttype", "A"}, {"reportorder", "A"}, {"letterhead", "N"}, {"guarantorid", "G0101"}};
    // Reports that select by a key of their own: the first key the demo has.
    const std::map<std::pair<QString, QString>, QString> own = {
        // The fiscal breakdown's subreport reads the demo user's rows of its day.
        {{"ARSummaryReport.rpt", "usercode"}, "DEMO"},
        {{"ARSummaryReport.rpt", "asof"}, "12/31/2030"},
        // The subreport "Balance" of the Summary of Accounts, as the dialog fills it.
        {{"SummaryOfAccounts.rpt", "reportdate"}, "12/31/2030"},
        {{"SummaryOfAccounts.rpt", "asof"}, "12/31/2030 23:59:59.99"},
        {{"SummaryOfAccountsCompany.rpt", "reportdate"}, "12/31/2030"},
        {{"SummaryOfAccountsCompany.rpt", "asof"}, "12/31/2030 23:59:59.99"},
        {{"SummaryOfAccountsCompany.rpt", "companycode"}, summaryCompany},
        {{"SummaryOfAccountsCompanyPFPayment.rpt", "reportdate"}, "12/31/2030"},
        {{"SummaryOfAccountsCompanyPFPayment.rpt", "asof"}, "12/31/2030 23:59:59.99"},
        {{"SummaryOfAccountsCompanyPFPayment.rpt", "companycode"}, summaryCompany},
        {{"SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt", "reportdate"}, "12/31/2030"},
        {{"SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt", "asof"}, "12/31/2030 23:59:59.99"},
        {{"SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt", "usercode"}, "DEMO"},
        {{"DoctorsCommisionPaid.rpt", "controlno"}, first("Select min(CommissionNum) From Billing..vwVelkCommissionLines")},
        {{"EmployeesMeds.rpt", "accountcode"}, first("Select min(AccountNum) From Billing..vwVelkEmployeesMedicineLines")},
        {{"EmployeesMeds.rpt", "year"}, first("Select convert(varchar(4), min(ChargeYear)) From Billing..vwVelkEmployeesMedicineLines Where "
                                              "AccountNum = (Select min(AccountNum) From Billing..vwVelkEmployeesMedicineLines)")},
        {{"EmployeesPayments.rpt", "classcode"}, first("Select min(Class) From Billing..vwVelkEmployeesPayments")},
        {{"MedicalStaffBenefits.rpt", "revenueid"}, first("Select min(RevenueID) From Billing..vwVelkMedicalStaffBenefits")},
        {{"SOA_SpecificDepartment.rpt", "deptcode"},
         first(QStringLiteral("Select min(RevenueID) From Billing..tbVelkTransactions Where IDNum = \'%1\'").arg(admission))},
        {{"SOA_SpecificDepartment_NOPY.rpt", "deptcode"},
         first(QStringLiteral("Select min(RevenueID) From Billing..tbVelkTransactions Where IDNum = \'%1\'").arg(admission))},
        {{"OPD_SOA_SpecificDepartment.rpt", "deptcode"},
         first(QStringLiteral("Select min(RevenueID) From Billing..tbVelkTransactions Where IDNum = \'%1\'").arg(visit))},
        {{"OPD_SOA_SpecificDepartment_NOPY.rpt", "deptcode"},
         first(QStringLiteral("Select min(RevenueID) From Billing..tbVelkTransactions Where IDNum = \'%1\'").arg(visit))},
    };
    // Chooses a value from the narrowest rule to the widest: the parameter's type, the report's
    // own entry, the rules for groups of files, the common names, and finally the empty string.
    // UserCode shows why the order counts: ARSummaryReport.rpt gets "DEMO" from its own entry,
    // while other reports get the empty string from the common names.
    auto byName = [&](const QString& fileName, const report::ParamDef& p) {
        // The names stand for texts only, so a date or number parameter is filled by its type even
        // if its name is in the list.
        if (p.type != report::ParamType::Text)
            return typical(p.type);
        const QString name = p.name.toLower();
        // The file name is compared in its exact case here and the parameter name in lower case.
        // The table of named reports works differently: there the file name is lowered too.
        if (const auto o = own.find({fileName, name}); o != own.end())
            return db::Value(o->second);
        // Statements for out-patients need a visit where the common names would supply an
        // admission. The test has to come before the lookup of the common names, or that admission
        // would win.
        if (fileName.startsWith(QLatin1String("OPD_")) && (name == QLatin1String("idnum") || name == QLatin1String("admnum")))
            return db::Value(visit);
        if (name == QLatin1String("account") && fileName.contains(QLatin1String("Invoice")))
            return db::Value(invoiceAccount);
        // A text parameter nobody has named becomes an empty string, which many of these reports
        // take as no restriction.
        const auto it = named.find(name);
        return it == named.end() ? typical(p.type) : db::Value(it->second);
    };

    // The bank files print what the preparation left for this workstation: the posted months'.
    ModVELK::CurrentUser->SQLCONNECTION()->execute(QStringLiteral("Billing..sp_Report_BankRemittance_Disk '01/01/2000', '12/31/2030'"));
    // Receives the exported workbooks and text files and is removed with its contents at the end
    // of the test.
    QTemporaryDir workbooks;
    for (const QString& file : files) {
        // Puts the file's path on each failure reported in this pass. One instance runs several
        // files, so its parameter alone would not tell which of them failed.
        SCOPED_TRACE(file.toStdString());
        std::unique_ptr<report::Report> parsed;
        // A file that cannot be parsed ends the whole share, as an assertion leaves the test
        // function. The expectations further down record a failure and let the next file run.
        ASSERT_NO_THROW(parsed = report::Report::open(file));
        // A table location needs a dot, that is, a qualified name, so that it can be pointed at
        // another database. The subreports' tables are held to the same rule, since the main
        // report's list is checked apart from them.
        for (const QString& location : parsed->tableLocations())
            EXPECT_TRUE(location.contains('.')) << location.toStdString();
        for (const auto& sub : parsed->definition().subreports)
            for (const auto& t : sub->tables)
                EXPECT_TRUE(t.location.contains('.')) << sub->name.toStdString() << " " << t.location.toStdString();

        // A site's file of a common name has its own row, under its folder's name.
        auto k = known.find((QFileInfo(file).dir().dirName() + u'/' + QFileInfo(file).fileName()).toLower());
        // The first lookup uses the folder and the name: a file "aging.rpt" in a folder VEQ finds
        // "veq/aging.rpt". Where no such row exists, as for most files, the bare name decides. The
        // order must stay, or the row of the common file would be used for the site's file as
        // well.
        if (k == known.end())
            k = known.find(QFileInfo(file).fileName().toLower());
        // Filled either from the table or by parameter name, not from a mixture of both. The list
        // is used again for the later loads of the same file, so it must not be changed in
        // between.
        std::vector<db::Value> values;
        if (k != known.end())
            values = k->second.values;
        else
            for (const auto& p : parsed->definition().params)
                values.push_back(byName(QFileInfo(file).fileName(), p));
        // The program's report object, loaded with the values above and its subreports'.
        auto load = [&] {
            // The main report has to be loaded first, because the subreports are then given their
            // values by name within the current report.
            ModVELK::LoadReport(file, values);
            // The values of a subreport are chosen under the main report's file name. That is how
            // entries like "reportdate" of SummaryOfAccounts.rpt, which belong to its subreport,
            // come to be used.
            for (const auto& sub : parsed->definition().subreports) {
                std::vector<db::Value> subValues;
                for (const auto& p : sub->params)
                    subValues.push_back(byName(QFileInfo(file).fileName(), p));
                ModVELK::LoadSubreport(sub->name, subValues);
            }
            return ModVELK::CurrentReport();
        };
        // A database error while loading or laying out becomes a failure with its description, and
        // the loop goes on to the next file. Other kinds of exception are not caught here.
        try {
            load();
            const auto doc = ModVELK::CurrentReport()->document();
            ASSERT_GE(doc->pageCount(), 1);
            // What an office manager would see wrong on the pages: texts over each other or cut
            // labels, a typical value that its column cannot hold, a total that is not the sum of
            // its lines, a workbook that lacks lines or totals.
            QStringList faults = doc->layoutFaults();
            // Cells whose label is cut are left out here, so this loop adds just the values that
            // do not fit their column. A cut amount is worse than a cut label, because it can
            // still be read as another number.
            for (int pg = 0; pg < doc->pageCount(); ++pg)
                for (const auto& row : doc->pages[size_t(pg)].rows)
                    for (const auto& c : row.cells)
                        if (c.cut && !c.labelCut)
                            faults << QStringLiteral("page %1: a value is cut at its column's edge: \"%2\"").arg(pg + 1).arg(c.text);
            faults << totalFaults(*doc);
            // The two exports come from the same report object as the pages they are compared
            // with. The faults are gathered into one list first, so a single run shows what is
            // wrong on the pages and in both files.
            faults << workbookFaults(*ModVELK::CurrentReport(), *doc, workbooks.filePath(QFileInfo(file).completeBaseName() + ".xlsx"));
            faults << textFaults(*ModVELK::CurrentReport(), *doc, workbooks.filePath(QFileInfo(file).completeBaseName() + ".txt"));
            // The list itself is the failure message, one fault to a line, so it can be read
            // without running the test again.
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // It paints, and its first page says whose and what it is.
            EXPECT_FALSE(doc->renderPage(0, 0.25).isNull());
            const QString firstPage = doc->pageText(0);
            // The bank files are records for a machine: they have neither a title nor a hospital
            // name, so the usual test of the first page would fail on them.
            if (QFileInfo(file).fileName().startsWith(QLatin1String("DiskString"))) {
                // A bank file prints the prepared records and nothing else, one a line.
                EXPECT_FALSE(firstPage.isEmpty());
                // A record is exactly 69 characters long. A line wrapped or trimmed on its way to
                // the page would come out shorter, and this would show it. Blank lines are dropped
                // before the count.
                for (const QString& line : firstPage.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    EXPECT_EQ(line.size(), 69) << line.toStdString();
            } else {
                // Either the hospital's name or the report's title is enough, and the title may be
                // printed in another case, as many headings are in capitals.
                EXPECT_TRUE(firstPage.contains("KORVANE MEDICAL CENTER") || firstPage.contains(doc->title, Qt::CaseInsensitive))
                    << firstPage.left(400).toStdString();
            }
            {
                // Laid out in steps as the viewer lays it out (read in parts where the file names
                // them), a line a step so that steps end inside every group and page, a file
                // prints what it prints laid out at once.
                const QString whole = testsupport::documentText(*doc);
                // Loads the report again with the same values, subreports included, so that the
                // layout in steps starts from the beginning and is compared with the text taken
                // from the first one.
                const auto stepped = load();
                // Must be set before the layout starts. With one line to a step the work is
                // interrupted at each possible place, so state lost between two steps shows up as
                // a difference in the text.
                stepped->setLinesPerStep(1);
                // The document is returned at once and grows as the steps are taken. It may be
                // compared only when layoutMore returns false, which is what the empty loop waits
                // for.
                const auto grown = stepped->startDocument();
                while (stepped->layoutMore()) {
                }
                EXPECT_EQ(testsupport::documentText(*grown), whole) << "laid out in steps";
            }
            // Applies to the reports that define parts. The comparison is made a second time
            // without an account, because with a single company the lines may well fit into one
            // part and the joins between parts would go untested.
            if (parsed->definition().parts) {
                // Read in parts (as the viewer reads it), a file prints what it prints read
                // whole: for the values above, and with every company's lines.
                for (bool everyAccount : {false, true}) {
                    // Works on a copy, since the original values are needed again after this
                    // block.
                    std::vector<db::Value> partValues = values;
                    // On the second pass the parameter named Account is emptied, which asks for
                    // every company. The index is held below both lengths, because the values of a
                    // named report come from the table and their number need not match the
                    // definition. On the first pass the condition is false at once and nothing is
                    // changed.
                    for (size_t i = 0; everyAccount && i < partValues.size() && i < parsed->definition().params.size(); ++i)
                        if (parsed->definition().params[i].name.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0)
                            partValues[i] = db::Value(QString());
                    // The report is loaded twice for a comparison, once to be laid out whole and
                    // once to be laid out in steps, so that the second layout does not start from
                    // a report already read.
                    ModVELK::LoadReport(file, partValues);
                    const QString whole = testsupport::documentText(*ModVELK::CurrentReport()->document());
                    ModVELK::LoadReport(file, partValues);
                    const auto parted = ModVELK::CurrentReport();
                    const auto grown = parted->startDocument();
                    while (parted->layoutMore()) {
                    }
                    EXPECT_EQ(testsupport::documentText(*grown), whole) << (everyAccount ? "every account" : "the account given");
                }
                // Puts the report back to its original values. The check of the detail grid below
                // asks for the current report, and without this it would see the lines of all
                // companies.
                ModVELK::LoadReport(file, values);
            }
            // These checks need a row in the table. The values picked by name may rightly lead to
            // an empty report, whereas a row promises a text and at least one detail line.
            if (k != known.end()) {
                const QString text = allText(*doc);
                EXPECT_TRUE(text.contains(k->second.prints)) << text.toStdString();
                EXPECT_TRUE(text.contains("KORVANE MEDICAL CENTER"));
                // Asks the report's grid and not the pages: a report can print its headings, and
                // even the expected text, without having found a line.
                EXPECT_GE(ModVELK::CurrentReport()->detailGrid().rows.size(), 1u) << "detail lines";
            }
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}
// The range runs from 0 to 47 and has to end at the same constant the loop steps by. With fewer
// instances than the step, the files of the missing shares would not be tested.
INSTANTIATE_TEST_SUITE_P(Shares, EveryShippedReportTest, ::testing::Range(0, kReportShares));

// Each family of disbursement reports prints one set of figures: the details, the summary, by day
// and by withholding rate end on the same grand totals, so that no grouping loses or adds a fee or
// a centavo.
TEST_F(ReportFilesTest, EachFamilyOfDisbursementReportsEndsOnTheSameGrandTotals)
{
    // Without these tenders and postings the card, check, posted and accounting families would
    // have no fees, and their totals of zero would agree without proving a thing.
    tenderAndPostSomeFees(db);
    const QString address = ModVELK::HospitalInfo.Address1;
    // Eight shared values with the doctor left empty and copy 3, then the texts peculiar to the
    // family. The files of a family take the same list, so a difference in totals cannot come from
    // the values.
    auto values = [&](const char* start, const char* end, std::initializer_list<const char*> rest) {
        std::vector<db::Value> v{db::Value(start), db::Value(end), db::Value(""), db::Value("KORVANE MEDICAL CENTER"),
                                 db::Value(std::int16_t(3)), db::Value(address), db::Value("A CLERK"), db::Value("W")};
        for (const char* r : rest)
            v.push_back(db::Value(r));
        return v;
    };
    // Reports that present the same fees in different groupings, with the one set of values they
    // share. The first file is the one the others are measured against.
    struct Family {
        std::vector<const char*> files;
        std::vector<db::Value> values;
        int amounts; // the grand total's amounts: gross, tax, (charge,) net
    };
    // The number at the end of a family depends on whether its reports print a charge: 3 amounts
    // for the cash and AR families, 4 for the others.
    const Family families[] = {
        {{"rptDoctorsReportDetails.rpt", "rptDoctorsReport.rpt", "rptDoctorsReportGroupByDay.rpt", "rptDoctorsReport_GroupbyWTax.rpt"},
         values("01/01/2020", "12/31/2030", {" - BOTH BANK & LOCAL", "O", "OUT-PATIENT TRANSACTIONS"}), 3},
        {{"rptDoctorsReportDetailsAR.rpt", "rptDoctorsReportAR.rpt", "rptDoctorsReportGroupByDayAR.rpt", "rptDoctorsReportAR_GroupbyWTax.rpt"},
         values("01/01/2020", "12/31/2030", {" - BOTH BANK & LOCAL", "A", "AR TRANSACTIONS"}), 3},
        {{"rptDoctorsReportDetails_Card.rpt", "rptDoctorsReportDetails_CardbyDay.rpt", "rptDoctorsReport_Card.rpt",
          "rptDoctorsReport_Card_GroupbyWTax.rpt"},
         values("01/01/2020", "12/31/2030", {"I", "BOTH BANK & LOCAL", "IN-PATIENT TRANSACTIONS (CARD)"}), 4},
        {{"rptDoctorsReportDetails_Check.rpt", "rptDoctorsReport_CheckGroupbyDay.rpt", "rptDoctorsReport_Check.rpt",
          "rptDoctorsReport_Check_GroupbyWTax.rpt"},
         values("01/01/2020", "12/31/2030", {"BOTH BANK & LOCAL", "I"}), 4},
        {{"rptDoctorsReportDetailsPosted.rpt", "rptDoctorsReportPosted.rpt"}, values("03/10/2026", "03/10/2026", {"", "I"}), 4},
        {{"rptDoctorsReport_AR_POSTED_Details.rpt", "rptDoctorsReport_AR_POSTED.rpt", "rptDoctorsReport_AR_POSTED_GroupbyWTax.rpt",
          "rptDoctorsReport_AR_POSTED_Details_GroupbyWTax.rpt"},
         values("01/01/2020", "12/31/2030", {"", "I", "CC", "IN-PATIENT TRANSACTION - CASH"}), 4},
        {{"rptDoctorsReport_Acctng_Consolidated_Details.rpt", "rptDoctorsReport_Acctng_Consolidated.rpt",
          "rptDoctorsReport_Acctng_Consolidated_WTax.rpt", "rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt"},
         {db::Value("03/12/2026"), db::Value("KORVANE MEDICAL CENTER"), db::Value(" - BANK COPY"), db::Value("01/01/2020"),
          db::Value("12/31/2030")},
         4},
    };
    for (const Family& family : families) {
        QStringList first;
        for (const char* name : family.files) {
            SCOPED_TRACE(name);
            ModVELK::LoadReport(sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(name), family.values);
            QStringList totals = testsupport::reportFooterTotals(*ModVELK::CurrentReport()->document());
            // Guards the cut below: with fewer totals than amounts its starting index would be
            // negative, and the comparison would be made on the wrong columns.
            ASSERT_GE(totals.size(), family.amounts);
            // Keeps the last amounts and drops what stands before them. From a footer of six
            // totals in a family with 4 amounts, the ones at 2 to 5 remain. Totals in front of the
            // amounts, such as a count, may differ from one grouping to another.
            totals = totals.mid(totals.size() - family.amounts);
            // The last amount is the net. If it were zero the reports could agree simply because
            // they are empty.
            EXPECT_NE(totals.last(), QLatin1String("0.00"));
            // The first file sets the figures and is then compared with itself, which passes; the
            // following files are the real test.
            if (first.isEmpty())
                first = totals;
            EXPECT_EQ(totals, first) << family.files.front();
        }
    }
}

// The medical-fee collection counts the doctors of the run's category only, every doctor when
// the run names none: its total is the server's own sum of the doctors' payments either way.
TEST_F(ReportFilesTest, TheMedicalFeeCollectionCountsTheCategorysDoctors)
{
    // Runs the report with the same values except for the category, which is its last parameter,
    // and returns the total as text with two decimals, the form the server's sum is brought into
    // as well.
    auto reportTotal = [&](const char* category) {
        ModVELK::LoadReport(sourceReportFiles() + QStringLiteral("/common/MedicalFeeCollection.rpt"),
                            {db::Value("01/01/2000"), db::Value("12/31/2030"), db::Value(""), db::Value(""), db::Value(""),
                             db::Value(""), db::Value(""), db::Value("ALL"), db::Value("ALL USERS"), db::Value("7"),
                             db::Value(category)});
        // Overwritten by each numeric aggregate in the report footer, so the last one printed
        // remains. An added aggregate after it would change which figure is tested. If the report
        // has no such cell the text stays empty and the comparison fails.
        QString total;
        for (const auto& page : ModVELK::CurrentReport()->document()->pages)
            for (const auto& row : page.rows)
                if (row.band == report::BandKind::ReportFooter)
                    for (const auto& c : row.cells)
                        if (c.aggregate && c.value.isNumber())
                            total = c.value.toCurrency().twoDecimals();
        return total;
    };
    // Payments are stored as negative amounts, so the sum is negated to match the printed total:
    // lines of -300 and -200 give 500.00. The condition is appended to the Where clause and has to
    // begin with And.
    auto serverSum = [&](const QString& condition) {
        return db.scalar(QStringLiteral("Select -sum(SignedAmount) From Billing..vwVelkReportLines Where DrCr = 'P' "
                                        "And SignedAmount < 0") + condition)
            .toCurrency()
            .twoDecimals();
    };
    const QString whole = serverSum(QString());
    const QString first = serverSum(QStringLiteral(" And ItemID In (Select DoctorID From Build_File..tbCoDoctor Where CategoryID = '1')"));
    // Both conditions on the demo data are needed. If the category had no payments, or had them
    // all, a report that ignored the category could not be told from one that applies it.
    ASSERT_NE(first, QLatin1String("0.00"));
    ASSERT_NE(first, whole);
    EXPECT_EQ(reportTotal(""), whole);
    // The category is passed with a blank on either side and must still give the total of category
    // 1, so the report has to accept the value untrimmed.
    EXPECT_EQ(reportTotal(" 1 "), first);
}

// The summarized statements say which period they cover as the statement window's two groups of
// options name it, not as the mark the program passes.
TEST_F(ReportFilesTest, TheSummarizedStatementsNameTheirPeriodInWords)
{
    const QString admission =
        db.scalar(QStringLiteral("Select top 1 IDNum From Billing..tbVelkTransactions Where IDNum not like 'P%' Order By IDNum")).toString();
    // Pairs the mark the program passes with the wording the page has to show. Both marks are run
    // through each file, so a report that printed one fixed wording would fail on the other.
    const std::pair<const char*, const char*> periods[] = {
        {"Y", "Period: Complete (From Confinement/Consultation to AR)"},
        {"N", "Period: Confinement/Consultation Period Only"},
    };
    for (const char* name : {"SOA_Summarized_Columns.rpt", "SOA_Summarized_Columns_HMO2.rpt", "SOA_Summarized_Columns_NoHMO.rpt",
                             "SOA_Summarized_Columns_PHICPackage.rpt"}) {
        const QString file = sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(name);
        // The file is parsed to learn its parameters, because the four statements need not have
        // them in the same order. The values can then be placed by name.
        const auto parsed = report::Report::open(file);
        for (const auto& [mark, words] : periods) {
            SCOPED_TRACE(std::string(name) + " " + mark);
            std::vector<db::Value> values;
            // Just two parameters matter here, the period's mark and the admission, and they are
            // recognised without regard to case. The others get a plain value of their type.
            for (const auto& p : parsed->definition().params)
                values.push_back(p.name.compare(QLatin1String("Complete"), Qt::CaseInsensitive) == 0 ? db::Value(QLatin1String(mark))
                                 : p.name.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0 ? db::Value(admission)
                                                                                                       : typical(p.type));
            ModVELK::LoadReport(file, values);
            const QString text = allText(*ModVELK::CurrentReport()->document());
            EXPECT_TRUE(text.contains(QLatin1String(words))) << text.toStdString();
            // The phrase is forbidden as well as the right one required, since a page could carry
            // both.
            EXPECT_FALSE(text.contains(QLatin1String("complete account"))) << text.toStdString();
        }
    }
}

// A statement's long department and item names wrap inside their columns and push the line down:
// every word is printed, and no text runs over another.
TEST_F(ReportFilesTest, AStatementWrapsLongDepartmentsAndDescriptionsInTheirCells)
{
    // The join makes sure that the laboratory line has an entry in the item file. The test renames
    // items there, and a line without an entry would not show the new name.
    const QString admission = db.scalar(QStringLiteral(
        "Select top 1 T.IDNum From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueItem I On I.RevenueID = T.RevenueID "
        "And I.ItemID = T.ItemID Where T.IDNum not like 'P%' And T.RevenueID = 'LB' Order By T.IDNum")).toString();
    // An empty key would lead to empty statements, and the missing names would then look like a
    // fault in the wrapping.
    ASSERT_FALSE(admission.isEmpty());
    const QString department = QStringLiteral("LABORATORY AND DIAGNOSTIC SERVICES OF THE DEPARTMENT OF PATHOLOGY");
    const QString item = QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT AND PERIPHERAL SMEAR REVIEWED BY THE PATHOLOGIST");
    // Both names are changed in the database before a statement is loaded, as the reports read
    // them when they are laid out. The whole revenue code is renamed, so whichever laboratory line
    // the admission has carries the long text.
    db.connection().execute(QStringLiteral("Update Build_File..tbCoRevenueCode Set ItemName = '%1' Where RevenueID = 'LB'").arg(department));
    db.connection().execute(QStringLiteral("Update Build_File..tbCoRevenueItem Set ItemName = '%1' Where RevenueID = 'LB'").arg(item));
    // The same 31 values as the statements above: the admission at 0, a number at 26 and the
    // letter-head switch at 30, with empty texts in between.
    std::vector<db::Value> values(31, db::Value(QString()));
    values[0] = admission;
    values[26] = 0.0;
    values[30] = QStringLiteral("N");
    for (const char* name : {"SOACompleteDetailed.rpt", "SOADetailed.rpt", "SOA_CompleteDepartmental.rpt"}) {
        SCOPED_TRACE(name);
        ModVELK::LoadReport(sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(name), values);
        const auto doc = ModVELK::CurrentReport()->document();
        QString text;
        // Joins the pages, because the long line may fall on any of them. The break between two
        // pages keeps the last word of one from running into the first word of the next.
        for (int page = 0; page < doc->pageCount(); ++page)
            text += doc->pageText(page) + QLatin1Char('\n');
        EXPECT_TRUE(text.contains(item)) << text.toStdString();
        // The statement by department is excused from the check of the department's full name, but
        // its item names and its layout are still tested.
        if (QLatin1String(name) != QLatin1String("SOA_CompleteDepartmental.rpt")) {
            EXPECT_TRUE(text.contains(department)) << text.toStdString();
        }
        // Finding the words is not enough: a wrapped text could be complete and still lie over the
        // line beneath it, which the layout check reports.
        EXPECT_TRUE(doc->layoutFaults().isEmpty()) << doc->layoutFaults().join(QLatin1Char('\n')).toStdString();
    }
}

// Compares the files byte by byte with those laid out by the build. It goes through the source
// folders and looks for each file beside the program, so additional files in the target folders
// are not noticed.
TEST_F(ReportFilesTest, TheFoldersBesideTheProgramHoldEveryCommonAndProgramReport)
{
    // The build folder is known only through this environment variable. Without it the test is
    // skipped, not failed, so the test program can also be started by hand.
    const QString binary = qEnvironmentVariable("TALMERON_BINARY_DIR");
    if (binary.isEmpty())
        GTEST_SKIP() << "run through ctest, which names the build folder";
    const QDir site(binary + QStringLiteral("/REPORTS_DEMO"));
    ASSERT_TRUE(site.exists()) << site.path().toStdString();
    for (const QString& file : QDir(sourceReportFiles() + QStringLiteral("/common")).entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        QFile shipped(sourceReportFiles() + QStringLiteral("/common/") + file);
        QFile installed(site.filePath(file));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        // A missing file ends the test here with its name, before an unopened file could be read
        // as empty and reported as a mere difference.
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(shipped.readAll(), installed.readAll()) << file.toStdString();
    }
    // The reports every site reads from the program's own folder lie beside the program.
    const QStringList own = QDir(sourceReportFiles() + QStringLiteral("/program")).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Names one file that has to be in the folder. If the folder were empty or had been moved, the
    // loop below would have nothing to compare and the test would pass.
    EXPECT_TRUE(own.contains(QStringLiteral("agingspecification.rpt")));
    for (const QString& file : own) {
        QFile shipped(sourceReportFiles() + QStringLiteral("/program/") + file);
        QFile installed(binary + QLatin1Char('/') + file);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(shipped.readAll(), installed.readAll()) << file.toStdString();
    }
}

// Goes the way the program goes: it calls the function behind the command and looks at the window
// it opens, at what was sent to the server, and at the state left behind after the window has
// closed.
TEST_F(ReportFilesTest, ConsolidatedARPreparesThePatientsAccountsAndShowsThem)
{
    // The patient with the most admissions, so that the report has several lines to get wrong;
    // among equals the lowest number is taken, which keeps the choice the same from run to run.
    const QString patient = db.scalar(QStringLiteral("Select top 1 HospNum From Billing..tbVelkMaster Group By HospNum "
                                                     "Order By count(*) Desc, HospNum")).toString();
    const int accounts = db.count(QStringLiteral("Billing..tbVelkMaster"), QStringLiteral("HospNum = '%1'").arg(patient));
    QString caption, text;
    QStringList shownValues;
    std::size_t lines = 0;
    // Has to be set up before the call below, because that call does not return until the modal
    // window is closed. What the checks need is copied out of the window into the variables above,
    // since the window may be gone afterwards. The cast relies on the window's name, which selects
    // this class.
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        shownValues = values(*v.shownReport());
        text = allText(*v.preview()->document());
        lines = v.shownReport()->detailGrid().rows.size();
        EXPECT_FALSE(v.preview()->isGroupTreeVisible());
    });
    app::ShowConsolidatedPatientsAR(patient);

    const QStringList texts = sent();
    // Ends the test before the first text is read from a list that could be empty.
    ASSERT_FALSE(texts.isEmpty());
    // The preparing procedure must be the first thing sent. A report read before it would show the
    // rows of an earlier call or none.
    EXPECT_EQ(texts.front(), QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '%1'").arg(patient));
    EXPECT_EQ(caption, "Consolidated AR Patients");
    EXPECT_EQ(shownValues, QStringList({"12 rIZAL STREET, quezon-city"}));
    // The report has one detail line for each admission of the patient, so a join that doubled or
    // dropped accounts shows up in this count.
    EXPECT_EQ(lines, std::size_t(accounts));
    EXPECT_TRUE(text.contains("Hospital #: " + patient)) << text.toStdString();
    // Counting the lines would not notice a wrong admission in place of a right one, so the number
    // of each admission is looked for in the text as well.
    db::Recordset ids = db.connection().open(QStringLiteral("Select IDNum From Billing..tbVelkMaster Where HospNum = '%1'").arg(patient));
    for (; !ids.eof(); ids.moveNext())
        EXPECT_TRUE(text.contains(ids["IDNum"].toString())) << ids["IDNum"].toString().toStdString();
    EXPECT_TRUE(text.contains(db::countText(accounts, QStringLiteral("admission"), QStringLiteral("admissions"))));
    // The function has to let go of the report when the window closes, so that a later window does
    // not start with this one.
    EXPECT_FALSE(ModVELK::CurrentReport());
    // The last pointer shape set must be the normal one, whatever was shown while the report was
    // being prepared.
    EXPECT_EQ(desktop.pointer.screenSequence().back(), ui::Pointer::Default);
}

} // namespace

namespace {

// The reports an office manager found misleading, each with the demo rows behind the fault:
// what the page now says, and what it no longer says.
TEST_F(ReportFilesTest, ThePrintedReportsSayWhatTheyMean)
{
    // Uses the text form of the value and trims it, as names and codes may come from columns
    // padded with blanks, and the expected phrases are built from them.
    auto first = [&](const QString& sql) { return db.scalar(sql).text().trimmed(); };
    const QString address = ModVELK::HospitalInfo.Address1;
    // An admission whose hospital bill was paid by salary deduction and whose doctor's fee was
    // deducted from salary too.
    const QString deducted = first(QStringLiteral("Select min(IDNum) From Billing..tbVelkTransactions Where RevenueID = 'SD' and IDNum in "
                                                  "(Select IDNum From Billing..tbVelkTransactions Where RevenueID = 'SF')"));
    // The min of no rows is null and gives an empty text. Without this stop the statement cases
    // would be run for no admission at all and would fail with misleading messages.
    ASSERT_FALSE(deducted.isEmpty());
    // Writes an amount the way the reports print it: 1250.5 becomes 1,250.50, and -1250.5 becomes
    // (1,250.50).
    const auto money = [](const db::Value& v) { return report::formatValue(db::Value(v.toCurrency()), QStringLiteral("#,##0.00;(#,##0.00)")); };
    // Adds up the debit lines alone. The reports must show this as the total bill, while payments
    // and deductions appear further down and lower just the balance.
    const QString charges = money(db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkStatementLines Where IDNum = '%1' "
                                                           "and DrCr = 'D'").arg(deducted)));
    const QString balance = money(db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkStatementLines "
                                                           "Where IDNum = '%1'").arg(deducted)));
    // Leaves out the lines marked 'P', the doctors' fees, so this is the balance of the hospital's
    // part alone. The certification has to show it, while the account view ends on the balance
    // with the fees included.
    const QString hospitalBalance = money(db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkStatementLines "
                                                                   "Where IDNum = '%1' and DrCr <> 'P'").arg(deducted)));
    // A voucher that names a doctor, since the test is about printing the doctor's name. The
    // admission, the name and the code below are looked up for this same voucher.
    const QString voucher = first(QStringLiteral("Select min(VoucherNum) From Billing..vwVelkRefundVoucher Where DoctorCode <> ''"));
    const QString refunded = first(QStringLiteral("Select IDNum From Billing..vwVelkRefundVoucher Where VoucherNum = '%1'").arg(voucher));
    const QString doctor = first(QStringLiteral("Select 'DR. ' + D.FirstName + ' ' + D.LastName From Billing..vwVelkRefundVoucher V, "
                                                "Build_File..tbCoDoctor D Where D.DoctorID = V.DoctorCode and V.VoucherNum = '%1'").arg(voucher));
    // The code is fetched in order to be forbidden: the voucher must show the name and not "DR."
    // or "Doctor:" followed by the code.
    const QString code = first(QStringLiteral("Select DoctorCode From Billing..vwVelkRefundVoucher Where VoucherNum = '%1'").arg(voucher));
    // The sender of the lowest invoice number, written surname first. The inner join skips
    // invoices whose user is not in the password file, as these would have no name to print.
    const QString sender = first(QStringLiteral("Select top 1 U.LastName + ', ' + U.FirstName From Billing..tbVelkInvoiceMaster I, "
                                                "Password..tbPasswordMain U Where U.EmployeeID = I.UserID Order By I.InvoiceNumber"));
    // A stay of more than one day, because for a single day the two dates of the line could
    // rightly be the same.
    const QString stay = first(QStringLiteral("Select min(IDNum) From Billing..vwVelkRoomHistory Where Days > 1"));
    auto statement = [](const QString& idnum) {
        std::vector<db::Value> v(31, db::Value(QString()));
        v[0] = idnum;
        v[26] = 0.0;
        v[30] = QStringLiteral("N");
        return v;
    };
    // One report with its values, the texts that have to be on the pages and the texts that must
    // not be there. The second list is what keeps an old wording from standing beside the new one.
    struct Case {
        const char* file;
        std::vector<db::Value> values;
        QStringList says, never;
    };
    // The tab in the expected texts separates two cells of a line, so "Total Hospital Bill:" and
    // its amount have to be neighbours in the same line. For the invoices, the forbidden "\t:\t"
    // would be a colon standing alone where a name is lacking.
    const Case cases[] = {
        {"AccountViewing.rpt", {db::Value(deducted), db::Value("R")}, {"Totals:"}, {}},
        {"Certification.rpt",
         {db::Value(deducted), db::Value("DELA CRUZ, JUAN"), db::Value(address), db::Value("01/01/2026"), db::Value("01/10/2026"),
          db::Value(""), db::Value("A HEAD"), db::Value("Collection Head"), db::Value("M")},
         {"Total Hospital Bill:\t" + charges, "LESS: PAYMENTS AND DEDUCTIONS", "SALARY DEDUCTION", "Balance of the Hospital Bill:\t" + hospitalBalance},
         {"Total Hospital Bill:\t0.00"}},
        {"SOACompleteDetailed.rpt", statement(deducted), {"SALARY DEDUCTION - DOCTORS FEES", "Total Hospital Bill:\t" + charges},
         {"Account:", "Age:", "Attending:", "Billed:"}},
        {"SOA_CompleteDepartmental.rpt", statement(deducted), {"Total HOSPITAL BILL:\t" + charges, "PAYMENTS AND DEDUCTIONS"},
         {"Total HOSPITAL BILL:\t0.00"}},
        {"RefundVoucher.rpt", {db::Value(voucher), db::Value("D"), db::Value(refunded)}, {"Doctor: " + doctor, "Received by: " + doctor}, {"DR. " + code, "Doctor: " + code}},
        {"TransmittalDetails.rpt", {db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value("")},
         {"Transmitted by: " + sender, "Total transmitted by " + sender + ":"}, {"Transmitted by:  (", "\t:\t"}},
        {"Aging.rpt", {db::Value("01/01/2020"), db::Value("12/31/2030"), db::Value(address), db::Value("KORVANE MEDICAL CENTER"),
                       db::Value(""), db::Value("A CLERK"), db::Value("A HEAD"), db::Value("A SIGNATORY")}, {"Page 1 of "}, {}},
        {"HistoryOfRoomAccomodation.rpt", {db::Value(stay), db::Value("A PATIENT")}, {"Total:"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(c.file);
        ModVELK::LoadReport(file, c.values);
        // The subreports are given a single value, the first one of the main report, which is the
        // key it was run for.
        for (const auto& sub : ModVELK::CurrentReport()->definition().subreports)
            ModVELK::LoadSubreport(sub->name, {c.values.front()});
        const auto doc = ModVELK::CurrentReport()->document();
        const QString text = allText(*doc);
        for (const QString& s : c.says)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.never)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        if (QLatin1String(c.file) == QLatin1String("Aging.rpt")) {
            // Counted on the first page, so that the page number is printed once and not in the
            // header and the footer both.
            EXPECT_EQ(doc->pageText(0).count(QStringLiteral("Page 1 of ")), 1) << doc->pageText(0).toStdString();
        }
        if (QLatin1String(c.file) == QLatin1String("AccountViewing.rpt")) {
            // The totals line ends at the account's balance, as the last line does.
            const QStringList lines = text.split('\n');
            const auto totals = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("Totals:"); });
            // The iterator is dereferenced in the next statement, so a missing totals line has to
            // end the test here.
            ASSERT_NE(totals, lines.end());
            // Looks at the end of the line with the tab in front, so that the whole last cell has
            // to be the balance: 1,250.00 would not be accepted where 250.00 is expected.
            EXPECT_TRUE(totals->endsWith("\t" + balance)) << totals->toStdString();
        }
        if (QLatin1String(c.file) == QLatin1String("HistoryOfRoomAccomodation.rpt")) {
            // A stay of several days runs from one date to a later one.
            const auto& row = *std::find_if(doc->pages[0].rows.begin(), doc->pages[0].rows.end(), [](const auto& r) { return r.detail; });
            // Makes sure that the cells at 2 and 3, the start and the end of the stay, exist
            // before they are read.
            ASSERT_GE(row.cells.size(), 4u);
            EXPECT_NE(row.cells[2].text, row.cells[3].text);
        }
    }
}

} // namespace

// The professional-fees receivable lists, per account, admission and doctor charged in the
// period, the period's charges and the balance the doctors' fees view gives the pair, for the
// pairs still owed: the same lines the views give, whichever way the report reads them, for a
// long and a short period, one doctor (typed with spaces) and one account.
TEST_F(ReportFilesTest, ThePFARReportListsTheViewsOwedPairsWithThePeriodsCharges)
{
    // Builds the expected lines straight from the views, with columns and order as the report
    // prints them. The doctor is trimmed here because the report is handed the code with blanks
    // and must find the same rows.
    auto fromViews = [&](const QString& start, const QString& end, const QString& doctor, const QString& account) {
        // The end date is taken as "before the next day": for 12/31/2030 that is before
        // 01/01/2031, which includes lines with a time on the last day. Positive amounts alone
        // count as charges, so payments within the period do not reduce them, and a pair without a
        // charge in the period is dropped. The balance is the same on each joined row, so max
        // picks it without adding it up several times.
        const QString sql = QStringLiteral(
            "Select L.IDNum, max(L.PatientName), max(L.Description), sum(Case When L.SignedAmount > 0 Then L.SignedAmount Else 0 End), "
            "max(F.Balance) "
            "From Billing..vwVelkReportLines L Join Billing..vwVelkDoctorFees F On F.IDNum = L.IDNum And F.DoctorID = L.ItemID "
            "Where L.DrCr = 'P' And L.TransDate >= '%1' And L.TransDate < dateadd(day, 1, '%2') "
            "And ('%3' = '' Or L.ItemID = '%3') And ('%4' = '' Or L.AccountNum = '%4') "
            "Group By L.AccountNum, L.IDNum, L.ItemID "
            "Having sum(Case When L.SignedAmount > 0 Then L.SignedAmount Else 0 End) > 0 And max(F.Balance) > 0 "
            "Order By max(L.AccountName), L.AccountNum, max(L.PatientName), L.IDNum, max(L.Description)")
                                .arg(start, end, doctor.trimmed(), account);
        QStringList lines;
        // Asks the server object directly and not through a connection. The call may return
        // several results; the last one holds the rows.
        const auto results = db.server().execute(sql);
        for (const auto& row : results.back().rows()) {
            QStringList cells;
            for (const auto& v : row)
                cells << v.text();
            lines << cells.join(u'|');
        }
        return lines;
    };
    // Prints the report with the values as they are given, including blanks around the doctor's
    // code, and joins the cells of a detail line in the same way as above, so the two lists can be
    // compared as text.
    auto printed = [&](const QString& start, const QString& end, const QString& doctor, const QString& account) {
        ModVELK::LoadReport(sourceReportFiles() + QStringLiteral("/common/PFARReport.rpt"),
                            {db::Value(start), db::Value(end), db::Value(doctor), db::Value(account),
                             db::Value("KORVANE MEDICAL CENTER"), db::Value("12 RIZAL STREET")});
        QStringList lines;
        for (const auto& row : ModVELK::CurrentReport()->detailGrid().rows) {
            QStringList cells;
            for (const auto& c : row)
                cells << c.value.text();
            lines << cells.join(u'|');
        }
        return lines;
    };
    // A doctor and an account of the pairs owed, and the month of the latest doctor's charge.
    const QString doctor = db.scalar(QStringLiteral("Select max(DoctorID) From Billing..vwVelkDoctorFees Where Balance > 0")).toString();
    // An account that has an owed pair of its own. Empty account numbers are excluded, because an
    // empty value means no restriction and would turn the case for one account into the case for
    // all.
    const QString account = db.scalar(QStringLiteral("Select max(T.AccountNum) From Billing..tbVelkTransactions T Join "
                                                     "Billing..vwVelkDoctorFees F On F.IDNum = T.IDNum And F.DoctorID = T.ItemID "
                                                     "Where T.DrCr = 'P' And F.Balance > 0 And T.AccountNum <> ''"))
                                .toString();
    // The date of the latest charge decides which month serves as the short period, so that month
    // has at least one charge in it.
    const QDate last = db.scalar(QStringLiteral("Select max(TransDate) From Billing..tbVelkTransactions Where DrCr = 'P' And Amount > 0"))
                           .toDate()
                           .date();
    // An empty doctor or account would pass as no filter, and two of the cases below would then
    // quietly repeat the first.
    ASSERT_FALSE(doctor.isEmpty());
    ASSERT_FALSE(account.isEmpty());
    const QString monthStart = QDate(last.year(), last.month(), 1).toString(u"MM/dd/yyyy");
    const QString monthEnd = QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1).toString(u"MM/dd/yyyy");
    // Four ways of asking: the long period, one month, one doctor with blanks around the code, and
    // one account. The filters are tried singly, so a failure points to the one that caused it.
    const struct {
        QString start, end, doctor, account;
    } cases[] = {
        {"01/01/2000", "12/31/2030", "", ""},
        {monthStart, monthEnd, "", ""},
        {"01/01/2000", "12/31/2030", QStringLiteral(" %1 ").arg(doctor), ""},
        {"01/01/2000", "12/31/2030", "", account},
    };
    for (const auto& c : cases) {
        // The brackets around the doctor and the account make leading and trailing blanks visible
        // in the message.
        SCOPED_TRACE(QStringLiteral("%1 %2 [%3] [%4]").arg(c.start, c.end, c.doctor, c.account).toStdString());
        const QStringList expected = fromViews(c.start, c.end, c.doctor, c.account);
        // Two empty lists would be equal, so the views must first give at least one line.
        EXPECT_FALSE(expected.isEmpty());
        // Compares the lists as a whole, so the order of the lines counts as well as their
        // content, and an extra or repeated line is a failure too.
        EXPECT_EQ(printed(c.start, c.end, c.doctor, c.account), expected);
    }
}
