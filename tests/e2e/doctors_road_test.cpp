// The doctors' roads through the real windows, on a fresh demo database from the log-in on: at the
// site that pays its doctors through the bank, a month of doctors' fees paid by cash patients is
// listed, posted, written to the bank's file and taken back; at the imaging site, the month's
// commission run. Each step is reached from the menu and checked against what the next window,
// the file and the stored rows show.
#include "app/report_viewers.h"
#include "doctors/disbursement_window.h"
#include "platform/db/currency.h"
#include "platform/report/preview.h"
#include "road_fixture.h"
#include "support/settle.h"
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>

using namespace roade2e;
using doctors::frmPerDoctorPerOR;

namespace {

class DoctorsRoad : public RoadTest {
protected:
    DoctorsRoad()
    {
        drive.setAutoRemove(true);
        diskette = drive.path() + QStringLiteral("/A");
        qputenv("TALMERON_DRIVE_A", diskette.toLocal8Bit());
        qputenv("USERPROFILE", drive.path().toLocal8Bit());
        QDir(drive.path()).mkpath(QStringLiteral("My Documents"));
        // The bank's desk is the site's that pays through the bank.
        db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo Set ClientName = 'KTV'"));
    }
    ~DoctorsRoad() override
    {
        qunsetenv("TALMERON_DRIVE_A");
        qunsetenv("USERPROFILE");
    }

    // The disbursement window the menu item opens, set to the cash patients' fees of the month.
    frmPerDoctorPerOR& openFor(app::frmMain& main, const QStringList& path, const QDate& start, const QDate& end)
    {
        chooseMenu(main, path);
        auto* f = ui::loadedForm<frmPerDoctorPerOR>();
        if (!f || !f->isVisible())
            throw std::runtime_error("the disbursement window did not open from " + path.join(QLatin1Char('>')).toStdString());
        QApplication::setActiveWindow(f);
        QTest::mouseClick(f->control<QRadioButton>(QStringLiteral("optCash")), Qt::LeftButton);
        typeDate(f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 0), start);
        typeDate(f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 1), end);
        return *f;
    }
    void press(frmPerDoctorPerOR& f, const char* button)
    {
        QTest::mouseClick(f.control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    // The text of the viewer the next report opens.
    void watchViewer(QString& into)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&into](QWidget& w) {
            into = roadPagesText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
        });
    }
    int postedLines(const QString& where)
    {
        return db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"), where + QStringLiteral(" And LocalPosted is not null"));
    }

    QTemporaryDir drive;
    QString diskette;
};

// The summary lists the month's fees by doctor; "Post" posts both copies under the month's
// document; the bank file holds one record per doctor with a bank account: the account and the
// fees net of the doctor's withholding tax; unposting takes the month back, and the summary lists
// the fees again while the document is gone.
TEST_F(DoctorsRoad, AMonthOfFeesIsListedPostedWrittenToTheBankFileAndUnposted)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ASSERT_EQ(ModVELK::HospitalInfo.ClientName, "KTV");
    // The first month of cash patients' fees still to be posted, with a doctor paid by the bank.
    const QString first = scalarText(QStringLiteral(
        "Select min(TransDate) From Billing..vwVelkDoctorFeeLines Where PatientType = 'C' And Tender = 'CA' And LocalPosted is null "
        "And isnull(BankAccount, '') <> '' And TransDate < '2026-03-01'"));
    ASSERT_FALSE(first.isEmpty()) << "the demo has a cash patient's fee to pay";
    const QDate day = db::Value(first).toDate().date();
    const QDate start(day.year(), day.month(), 1), end = start.addMonths(1).addDays(-1);
    const QString month = QStringLiteral("PatientType = 'C' And Tender = 'CA' And TransDate >= '%1' And TransDate < '%2'")
                              .arg(start.toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate));
    const int lines = db.count(QStringLiteral("Billing..vwVelkDoctorFeeLines"), month);
    ASSERT_EQ(postedLines(month), 0);
    // Each bank doctor's record as the bank reads it: the account, the net in centavos, the name.
    QStringList records;
    {
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select BankAccount, DoctorName, sum(Amount) as Fees, max(WithholdingRate) as Rate From Billing..vwVelkDoctorFeeLines "
            "Where %1 And isnull(BankAccount, '') <> '' Group By BankAccount, DoctorName Order By BankAccount").arg(month));
        for (const auto& r : rs.rows()) {
            const std::int64_t fees = r[2].toCurrency().tenThousandths();
            const std::int64_t net = (fees - (fees * std::int64_t(std::llround(r[3].toDouble() * 10000)) + 5000) / 10000 + 50) / 100;
            records << r[0].text().trimmed().leftJustified(16) + QStringLiteral("%1").arg(net, 13, 10, QLatin1Char('0'))
                           + r[1].text().trimmed().leftJustified(40);
        }
    }
    ASSERT_FALSE(records.isEmpty());
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorName) From Billing..vwVelkDoctorFeeLines Where %1").arg(month));
    const QStringList desk{QStringLiteral("mnuReports"), QStringLiteral("mnuDoctorReports"), QStringLiteral("mnuDisbursement")};

    step(QStringLiteral("the summary lists the month's fees"));
    QString listed;
    {
        frmPerDoctorPerOR& f = openFor(main, desk + QStringList{QStringLiteral("mnuSummary")}, start, end);
        desktop.boxes.answer(ui::Answer::No); // the site offers the export first
        watchViewer(listed);
        press(f, "cmdView");
        EXPECT_TRUE(listed.contains(doctor)) << doctor.toStdString() << "\n" << listed.toStdString();

        step(QStringLiteral("post the month"));
        desktop.boxes.shown.clear();
        press(f, "cmdPost");
        EXPECT_EQ(boxTexts(), "Disbursement successfully posted!");
        EXPECT_EQ(postedLines(month), lines) << "every fee of the month is posted";
        press(f, "cmdCancel");
    }
    const QString document = QStringLiteral("C") + end.toString(QStringLiteral("yyMMdd")) + QStringLiteral("CA");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = '%1'").arg(document)), 1);

    step(QStringLiteral("the bank file"));
    ASSERT_TRUE(QDir().mkpath(diskette));
    {
        frmPerDoctorPerOR& f = openFor(main, desk + QStringList{QStringLiteral("mnuBank"), QStringLiteral("mnuATM")}, start, end);
        desktop.boxes.shown.clear();
        desktop.boxes.answer(ui::Answer::Yes);
        QString shown;
        watchViewer(shown);
        press(f, "cmdView");
        // The total the message tells is what the file's records pay (their centavos summed).
        qint64 centavos = 0;
        for (const QString& record : records)
            centavos += record.mid(16, 13).toLongLong();
        EXPECT_EQ(boxTexts(), QStringLiteral("Do you want to export the file?|Report was successfully exported to ")
                                  + QDir::toNativeSeparators(diskette + QStringLiteral("/PAYROLL.dat"))
                                  + QStringLiteral("\n%1 %2, total %3.")
                                        .arg(records.size())
                                        .arg(records.size() == 1 ? QStringLiteral("record") : QStringLiteral("records"),
                                             db::Currency::fromCents(centavos).grouped()));
        QFile file(diskette + QStringLiteral("/PAYROLL.dat"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList read = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(read, records);
        press(f, "cmdCancel");
    }

    step(QStringLiteral("unpost the month"));
    {
        frmPerDoctorPerOR& f = openFor(main, {QStringLiteral("mnuVelkMaintenanceMenu"), QStringLiteral("mnuUnpost")}, start, end);
        desktop.boxes.shown.clear();
        press(f, "cmdView");
        EXPECT_EQ(boxTexts(), "Transaction successfully unposted!");
        press(f, "cmdCancel");
    }
    EXPECT_EQ(postedLines(month), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbbillPostedDisbHeader"), QStringLiteral("DocNumber = '%1'").arg(document)), 0);

    step(QStringLiteral("the summary lists the fees again"));
    {
        frmPerDoctorPerOR& f = openFor(main, desk + QStringList{QStringLiteral("mnuSummary")}, start, end);
        desktop.boxes.answer(ui::Answer::No);
        QString again;
        watchViewer(again);
        press(f, "cmdView");
        EXPECT_TRUE(again.contains(doctor)) << again.toStdString();
        desktop.boxes.shown.clear();
        press(f, "cmdPost");
        EXPECT_EQ(boxTexts(), "Disbursement successfully posted!") << "an unposted month can be posted again";
        press(f, "cmdCancel");
    }
}

// At the imaging site: the month's commission run from its wizard, unlocked with its access code;
// the run takes the next number of its series, tags the month's exams of the accounts paid in
// full and prints each attending doctor's commission at the centre's rate.
TEST_F(DoctorsRoad, TheMonthsCommissionRunIsNumberedFromItsSeriesAndGivesEachDoctorsCommission)
{
    db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo Set ClientName = 'PXF'"));
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    ASSERT_EQ(ModVELK::HospitalInfo.ClientName, "PXF");
    const int last = int(db.scalar(QStringLiteral("Select max(LastCommissionNum) From Billing..tbVelkLastCommissionNum")).toLong());
    const QString number = QStringLiteral("%1").arg(last + 1, 10, 10, QLatin1Char('0'));
    const QDate today = testsupport::DemoDatabase::demoNow().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1), end = first.addMonths(1).addDays(-1);
    const QString month = QStringLiteral("T.TransDate >= '%1' And T.TransDate < '%2'")
                              .arg(first.toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate));
    // The month's CT exams of admissions that owe nothing any more, each doctor's commission at
    // the centre's rate, worked out from the lines and the rate table.
    const QString paidExams = QStringLiteral(
        "From Billing..tbVelkTransactions T Where T.RevenueID = 'CT' And T.DrCr = 'D' And T.Amount > 0 And %1 "
        "And (Select isnull(sum(L.SignedAmount), 0) From Billing..vwVelkReportLines L Where L.IDNum = T.IDNum) <= 0").arg(month);
    const int exams = db.count(QStringLiteral("Billing..tbVelkTransactions T"), paidExams.section(QStringLiteral(" Where "), 1));
    ASSERT_GT(exams, 0) << "the demo has a paid CT exam last month";
    const std::int64_t commission = db.scalar(QStringLiteral(
        "Select sum(round(T.Amount * (Select R.Rate From Build_File..tbCoCommissionRate R Where R.RevenueID = 'CT' And R.ItemID = ''), 2)) ")
                                              + paidExams).toCurrency().tenThousandths();
    ASSERT_GT(commission, 0) << "the centre has a commission rate";

    step(QStringLiteral("PXF Reports > Commission Report: the CT run of last month"));
    QString printed, caption;
    bool ran = false;
    desktop.windows.whileModal(QStringLiteral("frmCommission"), [&](QWidget& w) {
        auto& f = static_cast<ui::Form&>(w);
        QApplication::setActiveWindow(&f);
        auto* next = f.control<QPushButton>(QStringLiteral("cmdNext"));
        EXPECT_FALSE(next->isEnabled()) << "locked until the code is typed";
        QLineEdit* code = f.control<QLineEdit>(QStringLiteral("txtPassword"));
        code->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(code, QStringLiteral("belmut.qox"));
        ASSERT_TRUE(next->isEnabled());
        auto* centre = f.control<QComboBox>(QStringLiteral("Combo1"));
        centre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(centre, Qt::Key_Home);
        for (int i = 0; i < centre->count() && !centre->currentText().contains(QLatin1String("(CT)")); ++i)
            QTest::keyClick(centre, Qt::Key_Down);
        ASSERT_EQ(centre->currentText(), "CT-Scan (CT)");
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& v) {
            auto& viewer = static_cast<frmReportViewervbModal&>(v);
            caption = viewer.windowTitle();
            printed = roadPagesText(*viewer.preview()->document());
        });
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        ran = testsupport::settles([&] { return next->isEnabled(); });
    });
    chooseMenu(main, {QStringLiteral("mnuPXF"), QStringLiteral("mnuCommission")});
    ASSERT_TRUE(ran) << "the run came back to idle";
    EXPECT_EQ(boxTexts(), QString());
    EXPECT_EQ(caption, "Commission Report");
    EXPECT_EQ(db.scalar(QStringLiteral("Select max(LastCommissionNum) From Billing..tbVelkLastCommissionNum")).toLong(), last + 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRevenueCommission"),
                       QStringLiteral("CommissionNum = '%1' And RevenueID = 'CT'").arg(number)), 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCommissionTag"), QStringLiteral("CommissionNum = '%1'").arg(number)), exams);
    EXPECT_TRUE(printed.contains(QStringLiteral("Control No. ") + number)) << printed.toStdString();
    const auto total = QRegularExpression(QStringLiteral("^Total, (\\d+) exams?:.*\\t([^\\t]+)$"), QRegularExpression::MultilineOption)
                           .match(printed);
    ASSERT_TRUE(total.hasMatch()) << printed.toStdString();
    EXPECT_EQ(total.captured(1).toInt(), exams);
    EXPECT_EQ(shownAmount(total.captured(2)), commission) << printed.toStdString();
}

} // namespace
