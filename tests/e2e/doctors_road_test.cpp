// The disbursement clerk's road through the real windows at the site that pays its doctors through
// the bank, on a fresh demo database from the log-in on: a month of doctors' fees paid by cash
// patients is listed, posted, written to the bank's file and taken back, each step reached from
// the menu and checked against what the next window, the file and the stored rows show.
#include "app/report_viewers.h"
#include "doctors/disbursement_window.h"
#include "platform/report/preview.h"
#include "road_fixture.h"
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
        f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 0)->setDate(start);
        f->control<QDateEdit>(QStringLiteral("dtpReportDate"), 1)->setDate(end);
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
        EXPECT_EQ(boxTexts(), QStringLiteral("Do you want to export the file?|Report was successfully exported to ")
                                  + QDir::toNativeSeparators(diskette + QStringLiteral("/PAYROLL.dat")));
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

} // namespace
