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
#include <QPrinter>
#include <QToolButton>
#include <QTemporaryDir>
#include <algorithm>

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

class ReportsRoad : public RoadTest {
protected:
    ReportsRoad()
    {
        qputenv("USERPROFILE", folder.path().toLocal8Bit());
        QDir(folder.path()).mkpath(QStringLiteral("My Documents"));
    }
    ~ReportsRoad() override { qunsetenv("USERPROFILE"); }

    // The dialog the next command opens, filled as a clerk does: the period's first day in the
    // box that starts a period, its last day in the box that ends it (or that names the report
    // date), then OK.
    void fillDialog(const QString& dialog, const QDate& start, const QDate& end,
                    const std::function<void(QWidget&)>& type = {})
    {
        desktop.windows.whileModal(dialog, [this, start, end, type](QWidget& w) {
            QApplication::setActiveWindow(&w);
            for (auto* picker : w.findChildren<QDateEdit*>()) {
                if (!picker->isVisibleTo(&w))
                    continue;
                const QString n = picker->objectName();
                const bool starts = n.endsWith(QLatin1String("_0")) || n.contains(QLatin1String("Beginning"));
                picker->setDate(starts ? start : end);
            }
            if (type)
                type(w);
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
            EXPECT_TRUE(QTest::qWaitFor([&] { return v.shownReport() && !v.shownReport()->isLayingOut(); }, 20000))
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

    // `text` holds each of `parts`.
    static void expectHolds(const QString& where, const QString& text, const QStringList& parts)
    {
        for (const QString& p : parts)
            EXPECT_TRUE(text.contains(p)) << where.toStdString() << " lacks \"" << p.toStdString() << "\":\n" << text.toStdString();
    }
    static void expectEverywhere(const Exported& e, const QStringList& parts)
    {
        expectHolds(QStringLiteral("the preview"), e.preview, parts);
        expectHolds(QStringLiteral("the PDF"), e.pdf, parts);
    }

    QTemporaryDir folder;
};

// A text typed into a dialog's box as a clerk types it, then Tab to leave it.
void typeInto(QWidget& w, const char* box, const QString& text)
{
    auto* b = static_cast<ui::Form&>(w).control<QLineEdit>(QLatin1String(box));
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Tab);
}

// One report of each report menu at the demo site, over the demo's months up to its today.
TEST_F(ReportsRoad, OneReportOfEachMenuIsPreviewedAndItsWorkbookAndPdfHoldItsRowsAndTotals)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QDate from(2025, 6, 1), to = testsupport::DemoDatabase::demoNow().date();
    const QString period = QStringLiteral("TransDate >= '%1' And TransDate < '%2'")
                               .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate));

    {
        // Collections: the receipts of the period not allocated in full, each with what is left
        // of it (its amount less the payment lines that name it), cancelled ones left out.
        const Exported e = run(main, {"mnuReports", "mnuCollection", "mnuUnallocatedCollection"}, "frmReportPeriod", from, to);
        EXPECT_EQ(e.caption, "List of Unallocated Payments");
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select R.RefNum, R.Amount - isnull((Select sum(T.Amount) From Billing..tbVelkTransactions T Where T.RefNum = R.RefNum "
            "And T.RevenueID In ('CP', 'FP')), 0) From Billing..tbCashORMaster R Where isnull(R.Status, '') <> 'C' And R.%1")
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
        // total is the hospital side of the balances of the period's discharges and visits (an
        // account split among companies moves shares between them, not the sum).
        desktop.boxes.answer(ui::Answer::Yes);
        const Exported e = run(main, {"mnuReports", "mnuAging", "mnuAgingDetailed_2"}, "frmAging", from, to);
        EXPECT_EQ(e.caption, "Aging - Summary Report");
        ASSERT_GE(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.shown[0].text, "Do you wish to export the report?");
        const QString offered = desktop.boxes.shown[1].text.section(QStringLiteral("exported to "), 1);
        EXPECT_TRUE(offered.endsWith(QLatin1String(".xlsx"))) << offered.toStdString();
        EXPECT_EQ(roadReadBack(QStringLiteral("xlsx2csv"), {offered}), e.excel) << "the offer's workbook is the viewer's";
        const std::int64_t balance = db.scalar(QStringLiteral(
            "Select isnull(sum(L.SignedAmount), 0) From Billing..vwVelkReportLines L Join Billing..tbVelkMaster V On V.IDNum = L.IDNum "
            "Where L.DrCr <> 'P' And isnull(V.DcrDate, V.AdmDate) >= '%1' And isnull(V.DcrDate, V.AdmDate) < '%2'").arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)))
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
                               from, to, [&](QWidget& w) { typeInto(w, "txtDoctor_0", doctor); });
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
        additional->item(QStringLiteral("mnuCompanyPaymentPerORSummary"))->trigger();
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

} // namespace
