// The reports clerk's road through the real windows, on a fresh demo database from the log-in
// on: from each report menu one report is asked for through its own dialog, previewed, written
// to a workbook from the viewer and printed on a PDF printer; the workbook and the PDF are read
// back by programs of their own and must hold the rows and totals the preview shows, which in
// turn are checked against the stored rows.
#include "app/report_viewers.h"
#include "controls/date_picker.h"
#include "platform/report/preview.h"
#include "platform/ui/printer.h"
#include "reports/period/additional_reports.h"
#include "road_fixture.h"
#include "support/settle.h"
#include <QPrinter>
#include <QToolButton>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

using namespace roade2e;

namespace {

// What one report came to: the preview's text and what the two readers read from its files.
struct Exported {
    QString caption, preview, excel, pdf;
    int pages = 0;
};

// Every amount a text shows ("1,234.50", "(1,234.50)", "-5.00"), in ten-thousandths, in order.
std::vector<std::int64_t> amountsIn(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("(?<![\\d:.,])\\(?-?\\d{1,3}(?:,\\d{3})*\\.\\d\\d\\)?(?![\\d])"));
    std::vector<std::int64_t> out;
    for (auto it = amount.globalMatch(text); it.hasNext();)
        out.push_back(shownAmount(it.next().captured()));
    return out;
}

// Every number a workbook's cells hold, as xlsx2csv reads them ("1234.5", "-20").
std::vector<std::int64_t> workbookNumbers(const QString& csv)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    std::vector<std::int64_t> out;
    for (const QString& line : csv.split(QLatin1Char('\n')))
        for (QString cell : line.split(QLatin1Char(','))) {
            cell = cell.trimmed();
            if (number.match(cell).hasMatch())
                out.push_back(db::Value(cell).toCurrency().tenThousandths());
        }
    return out;
}

QString money(std::int64_t tenThousandths)
{
    return db::Currency::fromTenThousandths(tenThousandths).grouped();
}

// An amount as the report files print it: a negative one in parentheses.
QString printed(std::int64_t tenThousandths)
{
    return tenThousandths < 0 ? QLatin1Char('(') + money(-tenThousandths) + QLatin1Char(')') : money(tenThousandths);
}

class ReportsRoad : public RoadTest {
protected:
    ReportsRoad()
    {
        qputenv("USERPROFILE", folder.path().toLocal8Bit());
        QDir(folder.path()).mkpath(QStringLiteral("My Documents"));
    }
    ~ReportsRoad() override { qunsetenv("USERPROFILE"); }

    // The dialog the next command opens, filled as a clerk does: what `type` types first, then
    // the period's first day in the box that starts a period, its last day in the box that ends
    // it (or that names the report date), each typed where the box does not show it already,
    // then OK.
    void fillDialog(const QString& dialog, const QDate& start, const QDate& end,
                    const std::function<void(QWidget&)>& type = {})
    {
        desktop.windows.whileModal(dialog, [this, start, end, type](QWidget& w) {
            QApplication::setActiveWindow(&w);
            if (type)
                type(w);
            for (auto* picker : w.findChildren<QDateEdit*>()) {
                if (!picker->isVisibleTo(&w))
                    continue;
                const QString n = picker->objectName();
                const bool starts = n.endsWith(QLatin1String("_0")) || n.contains(QLatin1String("Beginning"));
                if (picker->date() != (starts ? start : end))
                    typeDate(picker, starts ? start : end);
            }
            for (const char* ok : {"cmdOK", "cmdOptions_0", "optOptions_0"})
                if (auto* b = w.findChild<QPushButton*>(QLatin1String(ok)); b && b->isVisibleTo(&w)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "no OK button in " << w.objectName().toStdString();
        });
    }

    // In the viewer the report opens: the pages as shown once all are read, More > Excel saved
    // under `name`.xlsx, Print on a printer that writes `name`.pdf; both files read back.
    void exportFromViewer(const QString& name, Exported& into)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this, name, &into](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            QApplication::setActiveWindow(&v);
            EXPECT_TRUE(testsupport::settles([&] { return v.shownReport() && !v.shownReport()->isLayingOut(); }))
                << "the report is read to its end";
            into.caption = v.windowTitle();
            into.pages = v.preview()->document()->pageCount();
            into.preview = roadPagesText(*v.preview()->document());

            const QString workbook = QDir(folder.path()).filePath(name + QStringLiteral(".xlsx"));
            desktop.files.answer(workbook);
            QTest::mouseClick(v.control<QPushButton>(QStringLiteral("cmdMore")), Qt::LeftButton);
            QTest::mouseClick(v.control<QToolButton>(QStringLiteral("imgExcel")), Qt::LeftButton);
            EXPECT_EQ(desktop.boxes.last().text, QStringLiteral("Report was successfully exported to ") + workbook);
            into.excel = roadReadBack(QStringLiteral("xlsx2csv"), {workbook});

            const QString pdf = QDir(folder.path()).filePath(name + QStringLiteral(".pdf"));
            ui::QtPrinter pdfPrinter;
            pdfPrinter.qprinter().setOutputFormat(QPrinter::PdfFormat);
            pdfPrinter.qprinter().setOutputFileName(pdf);
            ui::Printer* before = std::exchange(ui::desktop().printer, &pdfPrinter);
            QTest::mouseClick(v.control<QPushButton>(QStringLiteral("cmdPrint")), Qt::LeftButton);
            ui::desktop().printer = before;
            into.pdf = roadReadBack(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        });
    }

    // The report of the menu item, asked for through its dialog and exported from its viewer.
    Exported run(app::frmMain& main, const QStringList& path, const QString& dialog, const QDate& start, const QDate& end,
                 const std::function<void(QWidget&)>& type = {})
    {
        step(QStringLiteral("Reports: ") + path.join(QStringLiteral(" > ")));
        desktop.boxes.shown.clear();
        Exported e;
        fillDialog(dialog, start, end, type);
        exportFromViewer(path.last(), e);
        chooseMenu(main, path);
        expectSameInFiles(e);
        return e;
    }

    // The files hold what the preview shows: every amount of the pages is a number of the
    // workbook, and the PDF shows the very amounts of the pages, as many times each.
    void expectSameInFiles(const Exported& e)
    {
        ASSERT_GT(e.pages, 0) << e.caption.toStdString();
        std::vector<std::int64_t> shown = amountsIn(e.preview), printed = amountsIn(e.pdf);
        const std::vector<std::int64_t> cells = workbookNumbers(e.excel);
        for (std::int64_t a : shown)
            EXPECT_NE(std::find(cells.begin(), cells.end(), a), cells.end())
                << money(a).toStdString() << " of the preview is not in the workbook:\n" << e.excel.toStdString();
        std::sort(shown.begin(), shown.end());
        std::sort(printed.begin(), printed.end());
        EXPECT_EQ(printed, shown) << "the PDF shows the preview's amounts\n" << e.pdf.toStdString();
    }

    static void expectEverywhere(const Exported& e, const QStringList& parts)
    {
        expectHolds(QStringLiteral("the preview"), e.preview, parts);
        expectHolds(QStringLiteral("the PDF"), e.pdf, parts);
    }

    QTemporaryDir folder;
};

// One report of each report menu at the demo site, over the demo's months up to its today.
TEST_F(ReportsRoad, OneReportOfEachMenuIsPreviewedAndItsWorkbookAndPdfHoldItsRowsAndTotals)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QDate from(2025, 6, 1), to = testsupport::DemoDatabase::demoNow().date();
    const QString period = QStringLiteral("TransDate >= '%1' And TransDate < '%2'")
                               .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate));

    {
        // Collections: the receipts of the period not allocated in full, each with what is left
        // of it (its amount less the payment lines that name it and the clinic rentals it paid),
        // cancelled ones left out.
        const Exported e = run(main, {"mnuReports", "mnuCollection", "mnuUnallocatedCollection"}, "frmReportPeriod", from, to);
        EXPECT_EQ(e.caption, "List of Unallocated Payments");
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select R.RefNum, R.Amount - isnull((Select sum(T.Amount) From Billing..tbVelkTransactions T Where T.RefNum = R.RefNum "
            "And T.RevenueID In ('CP', 'FP')), 0) - isnull((Select sum(A.Amount) From Billing..tbCashassessment A Where "
            "A.ORNumber = R.RefNum And A.RecordStatus = '1' And A.RevenueID <> 'WT'), 0) + isnull((Select sum(A.Amount) From "
            "Billing..tbCashassessment A Where A.ORNumber = R.RefNum And A.RecordStatus = '1' And A.RevenueID = 'WT'), 0) "
            "From Billing..tbCashORMaster R Where isnull(R.Status, '') <> 'C' And R.%1")
                                                          .arg(period));
        std::int64_t total = 0;
        int receipts = 0;
        for (const auto& r : rs.rows()) {
            const std::int64_t left = r[1].toCurrency().tenThousandths();
            if (left <= 0)
                continue;
            ++receipts;
            total += left;
            const QString row = r[0].text().trimmed();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1\\t.*\\t%2$").arg(row, QRegularExpression::escape(money(left))),
                                           QRegularExpression::MultilineOption)
                            .match(e.preview)
                            .hasMatch())
                << row.toStdString() << " leaves " << money(left).toStdString() << "\n" << e.preview.toStdString();
            EXPECT_TRUE(e.excel.contains(row + QLatin1Char(','))) << row.toStdString();
        }
        ASSERT_GT(receipts, 1) << "the demo has receipts still to allocate";
        expectEverywhere(e, {QStringLiteral("%1 receipts not allocated in full").arg(receipts)});
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Total:.*\\t%1$").arg(QRegularExpression::escape(money(total))),
                                       QRegularExpression::MultilineOption)
                        .match(e.preview)
                        .hasMatch())
            << money(total).toStdString() << "\n" << e.preview.toStdString();
    }
    {
        // Transmittals: every transmittal of the period that was not cancelled, one line each,
        // and their count.
        const Exported e = run(main, {"mnuReports", "mnuInvoicing", "mnuTrans", "mnuEndorsementSummary"}, "frmStatementOfAccounts",
                               from, to);
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select InvoiceNumber From Billing..tbVelkInvoiceMaster Where isnull(Status, '') <> 'C' And InvoiceDate >= '%1' "
            "And InvoiceDate < '%2' Order By InvoiceNumber").arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)));
        QStringList numbers;
        for (const auto& r : rs.rows())
            numbers << r[0].text().trimmed();
        ASSERT_GT(numbers.size(), 1);
        QStringList listed;
        for (auto it = QRegularExpression(QStringLiteral("^(\\d{8})\\t"), QRegularExpression::MultilineOption).globalMatch(e.preview);
             it.hasNext();)
            listed << it.next().captured(1);
        listed.sort();
        EXPECT_EQ(listed, numbers);
        const QString cancelled = scalarText(QStringLiteral("Select min(InvoiceNumber) From Billing..tbVelkInvoiceMaster Where Status = 'C'"));
        if (!cancelled.isEmpty()) {
            EXPECT_FALSE(e.preview.contains(cancelled + QLatin1Char('\t'))) << "a cancelled transmittal is left out";
        }
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Total:\\t%1\\t").arg(numbers.size()), QRegularExpression::MultilineOption)
                        .match(e.preview).hasMatch()) << e.preview.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Total:\\s+%1\\s").arg(numbers.size())).match(e.pdf).hasMatch()) << e.pdf.toStdString();
    }
    {
        // Aging: the site's export offer comes first and writes its own workbook; the grand
        // total is the hospital side of the balances of the period's discharges and visits that
        // are not settled by their whole balance (an account split among companies moves shares
        // between them, not the sum; a patient still in the house has no discharge and is not
        // aged).
        desktop.boxes.answer(ui::Answer::Yes);
        const Exported e = run(main, {"mnuReports", "mnuAging", "mnuAgingDetailed_2"}, "frmAging", from, to);
        EXPECT_EQ(e.caption, "Aging - Summary Report");
        ASSERT_GE(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
        const QString offered = desktop.boxes.shown[1].text.section(QStringLiteral("exported to "), 1);
        EXPECT_TRUE(offered.endsWith(QLatin1String(".xlsx"))) << offered.toStdString();
        EXPECT_EQ(roadReadBack(QStringLiteral("xlsx2csv"), {offered}), e.excel) << "the offer's workbook is the viewer's";
        const std::int64_t balance = db.scalar(QStringLiteral(
            "Select isnull(sum(X.Hospital), 0) From (Select sum(CASE WHEN L.DrCr <> 'P' THEN L.SignedAmount ELSE 0 END) AS Hospital "
            "From Billing..vwVelkReportLines L Join Billing..tbVelkMaster V On V.IDNum = L.IDNum "
            "Where V.DcrDate >= '%1' And V.DcrDate < '%2' Group By L.IDNum Having sum(L.SignedAmount) <> 0) X")
                                            .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)))
                                        .toCurrency().tenThousandths();
        const auto grand = QRegularExpression(QStringLiteral("^Grand total, (\\d+) accounts:.*\\t([^\\t]+)$"),
                                              QRegularExpression::MultilineOption).match(e.preview);
        ASSERT_TRUE(grand.hasMatch()) << e.preview.toStdString();
        EXPECT_EQ(money(shownAmount(grand.captured(2))), money(balance));
    }
    {
        // Statements, period reports and listings: what the preview shows is in both files.
        const Exported ar = run(main, {"mnuReports", "mnuAccountsReceivable", "mnuAccountsReceivableSummary"}, "frmReportPeriod", from, to);
        EXPECT_EQ(ar.caption, "Summary Report - Accounts Receivable");
        const Exported unpaid = run(main, {"mnuReports", "mnuStatement", "mnuSummaryOfUnpaidBills", "mnuSOAInPatient"},
                                    "frmSummaryOfUnpaidBills", from, to);
        EXPECT_EQ(unpaid.caption, "Summary of Unpaid Bills");
        const Exported discounts = run(main, {"mnuReports", "mnuOtherS", "mnuScheduleofDiscountReport"}, "frmReportPeriod", from, to);
        EXPECT_EQ(discounts.caption, "Schedule of Discounts Report");
    }
    {
        // Doctors: one doctor's charges over the period, a line per admission, against the fee
        // lines charged to the doctor's code.
        const QString doctor = scalarText(QStringLiteral("Select min(ItemID) From Billing..vwVelkDoctorFeeLines Where %1").arg(period));
        ASSERT_FALSE(doctor.isEmpty());
        const Exported e = run(main, {"mnuReports", "mnuDoctorReports", "mnuCharges", "mnuDoctorsCharges"}, "frmMedicalFeeCollection",
                               from, to, [&](QWidget& w) {
                                   typeInto(static_cast<ui::Form&>(w).control<QLineEdit>(QStringLiteral("txtDoctor_0")), doctor, Qt::Key_Tab);
                               });
        EXPECT_EQ(e.caption, "Doctors Report");
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select count(distinct IDNum), isnull(sum(SignedAmount), 0) From Billing..vwVelkReportLines Where DrCr = 'P' And SignedAmount > 0 "
            "And ItemID = '%1' And %2").arg(doctor, period));
        const int lines = rs.rows().front()[0].toInt();
        const QString total = money(rs.rows().front()[1].toCurrency().tenThousandths());
        ASSERT_GT(lines, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Grand total, %1 lines?:\\t%2$").arg(lines).arg(QRegularExpression::escape(total)),
                                       QRegularExpression::MultilineOption).match(e.preview).hasMatch())
            << lines << " lines, " << total.toStdString() << "\n" << e.preview.toStdString();
    }
    {
        // The second report menu: the company payments per receipt, from its own window.
        step(QStringLiteral("Reports > Additional Reports"));
        chooseMenu(main, {"mnuReports", "mnuAdditionalReport"});
        auto* additional = ui::loadedForm<period::frmAdditionalReports>();
        ASSERT_TRUE(additional && additional->isVisible());
        desktop.boxes.shown.clear();
        Exported e;
        fillDialog(QStringLiteral("frmRepPeriod"), from, to);
        exportFromViewer(QStringLiteral("CompanyPaymentPerOR"), e);
        chooseOnBar(additional->findChild<QMenuBar*>(), {additional->item(QStringLiteral("mnu")), additional->item(QStringLiteral("mnuCompanyPayment")),
                                                         additional->item(QStringLiteral("mnuCompanyPaymentPerORSummary"))});
        expectSameInFiles(e);
        EXPECT_EQ(e.caption, "Company Payment Per Or");
        const std::int64_t paid = db.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..vwVelkCompanyReceiptLines Where "
                                                           "ORDate >= '%1' And ORDate < '%2'")
                                                .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)))
                                      .toCurrency().tenThousandths();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Grand total:\\t\\d+\\t%1$").arg(QRegularExpression::escape(money(paid))),
                                       QRegularExpression::MultilineOption).match(e.preview).hasMatch())
            << money(paid).toStdString() << "\n" << e.preview.toStdString();
        additional->unload();
    }
}

// What the stored rows give each paying account up to the end of a day, and on that day alone,
// worked out here line by line: an admission's lines count under its own account, and the stored
// split of an admission among companies moves each company's share (dated on the admission day)
// from the admission's account to that company's. Accounts without a company of their own are
// the personal accounts and are summed as one.
class AccountBook {
public:
    struct Pair {
        QString company, key;
        QDate aging, discharged;
        std::int64_t charges = 0, credits = 0, balance = 0;
        std::int64_t dayCharges = 0, dayCredits = 0; // of the day itself
        bool any = false;
    };
    struct Account {
        int count = 0;
        std::int64_t charges = 0, credits = 0, balance = 0, dayCharges = 0, dayCredits = 0;
        std::int64_t before() const { return balance - dayCharges + dayCredits; }
    };

    AccountBook(testsupport::DemoDatabase& db, const QDate& day)
    {
        std::map<QString, QString> companies;
        const db::Recordset named = db.connection().open(QStringLiteral("Select AccountNum, Company From Build_File..tbCoCompany"));
        for (const auto& r : named.rows())
            companies[r[0].text().trimmed()] = r[1].text().trimmed();
        const auto pair = [&](const QString& idnum, const QString& account, const db::Value& adm, const db::Value& dcr) -> Pair& {
            Pair& p = m_pairs[{idnum, account}];
            const auto company = companies.find(account);
            p.company = company == companies.end() ? QStringLiteral("PERSONAL") : company->second;
            p.key = company == companies.end() ? QString() : account;
            p.discharged = dcr.isNull() ? QDate() : dcr.toDate().date();
            p.aging = dcr.isNull() ? adm.toDate().date() : p.discharged;
            return p;
        };
        // The day's payments are the lines of the paying codes; a discount, a correction or a
        // charge moved to another admission moves the day's charges, with its sign.
        const auto add = [&](Pair& p, const QDate& on, std::int64_t amount, bool paying = false) {
            if (on > day)
                return;
            p.any = true;
            (amount > 0 ? p.charges : p.credits) += std::abs(amount);
            if (on == day)
                (paying ? p.dayCredits : p.dayCharges) += paying ? -amount : amount;
            p.balance += amount;
        };
        const QStringList payingCodes{"PY", "CP", "FP", "DP", "SD", "SF"};
        const db::Recordset lines = db.connection().open(QStringLiteral(
            "Select L.IDNum, V.AccountNum, V.AdmDate, V.DcrDate, L.TransDate, L.SignedAmount, L.RevenueID From Billing..vwVelkReportLines L "
            "Join Billing..tbVelkMaster V On V.IDNum = L.IDNum"));
        for (const auto& r : lines.rows())
            add(pair(r[0].text().trimmed(), r[1].text().trimmed(), r[2], r[3]), r[4].toDate().date(), r[5].toCurrency().tenThousandths(),
                payingCodes.contains(r[6].text().trimmed().toUpper()));
        const db::Recordset splits = db.connection().open(QStringLiteral(
            "Select M.IDNum, V.AccountNum, V.AdmDate, V.DcrDate, M.Account1, M.Account2, M.Account3, M.Account4, M.Account5, "
            "isnull(M.HospBill1, 0) + isnull(M.ProfFee1, 0), isnull(M.HospBill2, 0) + isnull(M.ProfFee2, 0), "
            "isnull(M.HospBill3, 0) + isnull(M.ProfFee3, 0), isnull(M.HospBill4, 0) + isnull(M.ProfFee4, 0), "
            "isnull(M.HospBill5, 0) + isnull(M.ProfFee5, 0) From Billing..tbVelkMultipleCompanyMaster M "
            "Join Billing..tbVelkMaster V On V.IDNum = M.IDNum"));
        for (const auto& r : splits.rows()) {
            const QString idnum = r[0].text().trimmed();
            const QDate admitted = r[2].toDate().date();
            std::int64_t moved = 0;
            for (int slot = 0; slot < 5; ++slot) {
                const QString account = r[4 + slot].isNull() ? QString() : r[4 + slot].text().trimmed();
                if (account.isEmpty())
                    continue;
                const std::int64_t share = r[9 + slot].toCurrency().tenThousandths();
                add(pair(idnum, account, r[2], r[3]), admitted, share);
                moved += share;
            }
            add(pair(idnum, r[1].text().trimmed(), r[2], r[3]), admitted, -moved);
        }
        m_splitRows = int(splits.rows().size());
    }

    // Per account ("Company key"), the pairs `take` keeps; `owing` counts only the pairs that
    // still owe something.
    std::map<QString, Account> accounts(const std::function<bool(const Pair&)>& take, bool owing) const
    {
        std::map<QString, Account> out;
        for (const auto& [k, p] : m_pairs) {
            if (!p.any || !take(p))
                continue;
            Account& a = out[(p.company + QLatin1Char(' ') + p.key).trimmed()];
            a.count += owing ? (p.balance != 0 ? 1 : 0) : 1;
            a.charges += p.charges;
            a.credits += p.credits;
            a.balance += p.balance;
            a.dayCharges += p.dayCharges;
            a.dayCredits += p.dayCredits;
        }
        return out;
    }
    int splitRows() const { return m_splitRows; }

private:
    std::map<std::pair<QString, QString>, Pair> m_pairs;
    int m_splitRows = 0;
};

// The report line of `account` in `text`: its cells after the account's name, tab-separated.
QStringList accountLine(const QString& text, const QString& account)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.section(QLatin1Char('\t'), 0, 0).trimmed() == account)
            return line.section(QLatin1Char('\t'), 1).split(QLatin1Char('\t'));
    return {};
}

// The cells a line of the account reports shows after the account's name.
using AccountCells = std::function<QStringList(const AccountBook::Account&)>;
QStringList countAndSums(const AccountBook::Account& a)
{
    return {QString::number(a.count), printed(a.charges), printed(a.credits), printed(a.balance)};
}

// Each account's line of the preview shows its `cells` (and the workbook and the PDF name the
// account), and the total line, `total` with the number of accounts, the first `totalCells`
// cells of their sum (all when -1); the sum is returned.
AccountBook::Account expectAccountLines(const Exported& e, const std::map<QString, AccountBook::Account>& accounts, const QString& total,
                                        const AccountCells& cells = countAndSums, qsizetype totalCells = -1)
{
    const QString& text = e.preview;
    AccountBook::Account sum;
    for (const auto& [name, a] : accounts) {
        EXPECT_EQ(accountLine(text, name), cells(a)) << name.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(e.excel.contains(name)) << name.toStdString() << " is not in the workbook:\n" << e.excel.toStdString();
        EXPECT_TRUE(e.pdf.contains(name)) << name.toStdString() << " is not in the PDF:\n" << e.pdf.toStdString();
        sum.count += a.count;
        sum.charges += a.charges;
        sum.credits += a.credits;
        sum.balance += a.balance;
        sum.dayCharges += a.dayCharges;
        sum.dayCredits += a.dayCredits;
    }
    EXPECT_EQ(accountLine(text, total.arg(accounts.size())), cells(sum).mid(0, totalCells)) << text.toStdString();
    return sum;
}

// The reports of the two menus only KTV shows, at KTV: "Summary of Accounts" (cut-off "NONE" with
// a remark, then "Payment") and the quality objective's first report, each from its menu through
// its own dialog, with the site's export offer; every account's line and the totals against the
// stored lines and splits.
TEST_F(ReportsRoad, AtKTVTheSummaryOfAccountsAndTheQualityObjectiveHoldEachAccountsLinesAndSplits)
{
    db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo Set ClientName = 'KTV'"));
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ASSERT_EQ(ModVELK::HospitalInfo.ClientName, "KTV");
    // The last month-end, the day a month's summary is made.
    const QDate today = testsupport::DemoDatabase::demoNow().date();
    const QDate monthEnd = QDate(today.year(), today.month(), 1).addDays(-1);
    const AccountBook book(db, monthEnd);
    ASSERT_GT(book.splitRows(), 0) << "the demo splits some admissions among companies";

    {
        // Summary of Accounts: the month-end picked shows its stored remark; the clerk types
        // another, which replaces it and is printed under the report.
        const QString stored = scalarText(QStringLiteral("Select Remarks From Billing..tbVelkSummaryOfAccounts_Remarks Where ReportDate = '%1'")
                                              .arg(monthEnd.toString(Qt::ISODate)));
        ASSERT_FALSE(stored.isEmpty()) << "the demo keeps a remark for each month-end";
        const QString remark = QStringLiteral("ACCOUNTS RECONCILED WITH THE LEDGER");
        QString shown;
        desktop.boxes.answer(ui::Answer::Yes);
        const Exported e = run(main, {"mnuReports", "mnuSummaryofAccts"}, "frmAging", monthEnd, monthEnd, [&](QWidget& w) {
            auto& f = static_cast<ui::Form&>(w);
            typeDate(f.control<QDateEdit>(QStringLiteral("dtpPeriod"), 1), monthEnd);
            auto* box = f.control<QLineEdit>(QStringLiteral("txtRemarks"));
            shown = box->text();
            typeInto(box, remark);
        });
        EXPECT_EQ(shown, stored) << "the report date's remark shows when the date is picked";
        EXPECT_EQ(e.caption, "Summary of Accounts");
        EXPECT_EQ(scalarText(QStringLiteral("Select Remarks From Billing..tbVelkSummaryOfAccounts_Remarks Where ReportDate = '%1'")
                                 .arg(monthEnd.toString(Qt::ISODate))),
                  remark);
        expectEverywhere(e, {QStringLiteral("Remarks: ") + remark, QStringLiteral("As of ") + monthEnd.toString(QStringLiteral("MM/dd/yyyy"))});
        ASSERT_GE(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
        const QString offered = desktop.boxes.shown[1].text.section(QStringLiteral("exported to "), 1);
        EXPECT_EQ(roadReadBack(QStringLiteral("xlsx2csv"), {offered}), e.excel) << "the offer's workbook is the viewer's";

        // Every account that owes at the month-end, from the admissions aged by then.
        std::map<QString, AccountBook::Account> owed;
        for (const auto& [name, a] : book.accounts([&](const AccountBook::Pair& p) { return p.aging <= monthEnd; }, true))
            if (a.balance != 0)
                owed[name] = a;
        ASSERT_GT(owed.size(), 2u);
        const AccountBook::Account total = expectAccountLines(e, owed, QStringLiteral("Grand total, %1 accounts:"));
        // The subreport ages the same balance.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Balance by age\\t.*\\t%1$").arg(QRegularExpression::escape(printed(total.balance))),
                                       QRegularExpression::MultilineOption).match(e.preview).hasMatch())
            << e.preview.toStdString();
    }
    {
        // Summary of Accounts with the cut-off "Payment": each account's balance before the day,
        // the day's charges and payments and its balance at the day's end, from the work table
        // the server fills for the user first. The day: the last month's day with the most lines
        // that both charged and paid, so that the day's own columns are not empty.
        std::map<QDate, std::pair<int, int>> lines; // charging and paying lines per day
        const QStringList payingCodes{"PY", "CP", "FP", "DP", "SD", "SF"};
        const db::Recordset rs =
            db.connection().open(QStringLiteral("Select TransDate, SignedAmount, RevenueID From Billing..vwVelkSignedLines"));
        for (const auto& r : rs.rows()) {
            auto& [charging, paying] = lines[r[0].toDate().date()];
            if (payingCodes.contains(r[2].text().trimmed().toUpper()))
                ++paying;
            else if (r[1].toCurrency().tenThousandths() > 0)
                ++charging;
        }
        QDate day;
        for (const auto& [d, n] : lines)
            if (d > monthEnd.addMonths(-1) && d <= monthEnd && n.first > 0 && n.second > 0
                && (!day.isValid() || n.first + n.second > lines[day].first + lines[day].second))
                day = d;
        ASSERT_TRUE(day.isValid()) << "the demo charged and paid on a day of the last month";
        const AccountBook onDay(db, day);
        desktop.boxes.answer(ui::Answer::No);
        const Exported e = run(main, {"mnuReports", "mnuSummaryofAccts"}, "frmAging", day, day, [&](QWidget& w) {
            QTest::mouseClick(static_cast<ui::Form&>(w).control<QRadioButton>(QStringLiteral("optPayment")), Qt::LeftButton);
        });
        EXPECT_EQ(e.caption, "Summary of Accounts");
        ASSERT_EQ(desktop.boxes.shown.size(), 2u) << boxTexts().toStdString();
        EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?") << "answered No: the next box is the viewer's export";
        expectEverywhere(e, {QStringLiteral("Payments of %1 (cut-off: payment)").arg(day.toString(QStringLiteral("MM/dd/yyyy")))});
        std::map<QString, AccountBook::Account> moved;
        for (const auto& [name, a] : onDay.accounts([&](const AccountBook::Pair& p) { return p.aging <= day; }, true))
            if (a.before() != 0 || a.dayCharges != 0 || a.dayCredits != 0 || a.balance != 0)
                moved[name] = a;
        ASSERT_GT(moved.size(), 2u);
        const auto beforeDayAndAfter = [](const AccountBook::Account& a) {
            return QStringList{QString::number(a.count), printed(a.before()), printed(a.dayCharges), printed(a.dayCredits),
                               printed(a.balance)};
        };
        const AccountBook::Account total =
            expectAccountLines(e, moved, QStringLiteral("Grand total, %1 accounts:"), beforeDayAndAfter);
        EXPECT_GT(total.dayCharges, 0);
        EXPECT_GT(total.dayCredits, 0);
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSummaryOfAccountsBalance"), QStringLiteral("UserID = 'DEMO'")), int(moved.size()))
            << "the work table holds the user's rows of this run alone";
    }
    {
        // Quality Objective > Generate Report > QA Part 1: the month's discharges per account,
        // what was charged and collected on them by the month-end and what they still owe.
        desktop.boxes.answer(ui::Answer::Yes);
        const Exported e = run(main, {"mnuReports", "mnuQO", "mnuGenQA", "mnuQAPart1"}, "frmReportDate", monthEnd, monthEnd);
        EXPECT_EQ(e.caption, "QA PART 1");
        const QDate from = monthEnd.addDays(1).addMonths(-1);
        const auto discharged = book.accounts(
            [&](const AccountBook::Pair& p) { return p.discharged.isValid() && p.discharged >= from && p.discharged <= monthEnd; }, false);
        ASSERT_GT(discharged.size(), 1u) << "the demo discharged patients of several accounts in the month";
        const auto withRate = [](const AccountBook::Account& a) {
            return countAndSums(a) << (a.charges == 0 ? QStringLiteral("0.0%")
                                                      : QString::number(double(a.credits) * 100.0 / double(a.charges), 'f', 1)
                                                            + QLatin1Char('%'));
        };
        expectAccountLines(e, discharged, QStringLiteral("Total, %1 accounts:"), withRate, 4);
        ASSERT_GE(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
    }
}

} // namespace
