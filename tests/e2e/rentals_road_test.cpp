// The rentals clerk's road through the real windows, on a fresh demo database from the log-in on:
// a clinic renter's month assessed line by line, one line paid with the cashier's receipt, the
// other revoked, each reached from the Rental menu and checked against the stored lines and
// against the detailed rental report, asked for from the same menu after each step.
#include "controls/ctl_grid.h"
#include "app/report_viewers.h"
#include "controls/date_picker.h"
#include "rentals/individual_assess.h"
#include "rentals/payment_window.h"
#include "reports/period/report_period.h"
#include <QDateEdit>
#include "road_fixture.h"
#include "support/settle.h"

using namespace roade2e;

namespace {

class RentalsRoad : public RoadTest {
protected:
    // The assessment's lines as "code amount [receipt]", in line order.
    QStringList rentalLines(const QString& ref)
    {
        const db::Recordset rs = db.server()
                                     .run(QStringLiteral("Select RevenueID, Amount, isnull(ORNumber,'') From Billing..tbCashassessment "
                                                         "Where RefNum = ? Order By LineID"),
                                          {db::Value(ref)})
                                     .front();
        QStringList out;
        for (const auto& r : rs.rows())
            out << QStringLiteral("%1 %2 %3").arg(r[0].text(), r[1].toCurrency().twoDecimals(), r[2].text()).trimmed();
        return out;
    }
    // Rental > Rental Report, detailed, over the assessment's year: the lines of reference `ref`
    // as the report shows them ("<code> <receipt> <status> <assessed> <paid> <revoked> <open>").
    QStringList reportedLines(app::frmMain& main, const QString& ref)
    {
        chooseMenu(main, {QStringLiteral("mnuRental"), QStringLiteral("mnuRentalReport")});
        auto* dialog = ui::loadedForm<period::frmReportPeriod>();
        if (!dialog || !dialog->isVisible())
            throw std::runtime_error("the rental report's dialog did not open");
        QApplication::setActiveWindow(dialog);
        typeDate(dialog->control<QDateEdit>(QStringLiteral("dtpPeriod"), 0), QDate(2026, 1, 1));
        typeDate(dialog->control<QDateEdit>(QStringLiteral("dtpPeriod"), 1), QDate(2026, 12, 31));
        QTest::mouseClick(dialog->control<QRadioButton>(QStringLiteral("optDetailed")), Qt::LeftButton);
        QString text;
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            EXPECT_TRUE(testsupport::settles([&] { return v.shownReport() && !v.shownReport()->isLayingOut(); }))
                << "the rental report was still being laid out";
            text = roadPagesText(*v.preview()->document());
        });
        QTest::mouseClick(dialog->control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
        dialog->unload();
        QStringList out;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('\t') + ref + QLatin1Char('\t')))
                out << line.section(QLatin1Char('\t'), 2);
        return out;
    }
    // The payment window of the menu item, the assessment loaded and the line of `code` chosen.
    void onLine(app::frmMain& main, const char* item, const QString& ref, const char* code,
                const std::function<void(rentals::frmPayment&)>& script)
    {
        bool shown = false;
        desktop.windows.whileModal(QStringLiteral("frmPayment"), [&](QWidget& w) {
            shown = true;
            auto& f = static_cast<rentals::frmPayment&>(w);
            QApplication::setActiveWindow(&f);
            typeInto(f.control<QLineEdit>(QStringLiteral("txtAssessmentNum")), ref, Qt::Key_Return);
            auto* g = f.control<ctlGrid>(QStringLiteral("grdCharges"));
            int row = -1;
            for (int r = 1; r < g->Rows(); ++r)
                if (g->GetText(r, 1) == QLatin1String(code))
                    row = r;
            ASSERT_GT(row, 0) << "the assessment shows its line " << code;
            g->SetRow(row);
            g->SetCol(1);
            g->ShowEntry();
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtRevenueID"))->text(), QLatin1String(code));
            script(f);
            f.unload();
        });
        chooseMenu(main, {QStringLiteral("mnuRental"), QLatin1String(item)});
        EXPECT_TRUE(shown) << item;
    }
};

// A renter's month: two lines typed in the assessment entry, the second paid with the cashier's
// receipt, the first revoked; the paid line can no longer be revoked. The rental report shows
// both lines open, then the paid one with its receipt, then the revoked one as revoked.
TEST_F(RentalsRoad, AMonthAssessedOneLinePaidAndTheOtherRevoked)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor Where RoomId Is Not Null"));
    ASSERT_FALSE(doctor.isEmpty()) << "the demo has clinic renters";
    const QString occupant =
        scalarText(QStringLiteral("Select LastName + ', ' + FirstName From Build_File..tbCoDoctor Where DoctorID = '%1'").arg(doctor));
    // A month after the demo's own assessments: the reference is the doctor's code, the month
    // and the year.
    const QDate period(2026, 4, 20);
    const QString ref = doctor + QStringLiteral("426R");
    ASSERT_TRUE(rentalLines(ref).isEmpty());

    step(QStringLiteral("assess the month"));
    const std::pair<const char*, const char*> entries[] = {{"MC", "1,500"}, {"13", "800.50"}};
    desktop.windows.whileModal(QStringLiteral("frmIndividualAssess"), [&](QWidget& w) {
        auto& f = static_cast<rentals::frmIndividualAssess&>(w);
        QApplication::setActiveWindow(&f);
        for (const auto& [code, amount] : entries) {
            typeInto(f.control<QLineEdit>(QStringLiteral("txtDoctorID")), doctor);
            typeInto(f.control<QLineEdit>(QStringLiteral("txtOccupant")), occupant);
            typeInto(f.control<QLineEdit>(QStringLiteral("txtRevenueID")), QLatin1String(code));
            typeDate(f.control<controls::DatePicker>(QStringLiteral("dtpPeriod")), period);
            typeInto(f.control<QLineEdit>(QStringLiteral("txtAmount")), QLatin1String(amount));
            desktop.boxes.answer(ui::Answer::Yes);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
            EXPECT_EQ(desktop.boxes.texts().value(desktop.boxes.texts().size() - 1), "Data was successfully saved.") << code;
        }
        f.unload();
    });
    chooseMenu(main, {QStringLiteral("mnuRental"), QStringLiteral("mnuIndividualAssess")});
    EXPECT_EQ(rentalLines(ref), QStringList({"MC 1500.00", "13 800.50"}));
    EXPECT_EQ(reportedLines(main, ref), QStringList({"MC OTHER CHARGES\t\tOPEN\t1,500.00\t0.00\t0.00\t1,500.00",
                                                    "13 ELECTRIC BILL\t\tOPEN\t800.50\t0.00\t0.00\t800.50"}));

    step(QStringLiteral("post a partial payment"));
    // The cashier's receipt for the second line.
    db.server().execute(QStringLiteral("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount) Values ('OR-RENT1', '2026-04-21', 800.5)"));
    desktop.boxes.shown.clear();
    onLine(main, "mnuPostPartialPayment", ref, "13", [&](rentals::frmPayment& f) {
        typeInto(f.control<QLineEdit>(QStringLiteral("txtORNumber")), QStringLiteral("OR-RENT1"), Qt::Key_Return);
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtORAmount"))->text(), "800.50");
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    });
    EXPECT_EQ(desktop.boxes.texts().value(desktop.boxes.texts().size() - 1), "Payment has been successfully allocated.") << boxTexts().toStdString();
    EXPECT_EQ(rentalLines(ref), QStringList({"MC 1500.00", "13 800.50 OR-RENT1"}));
    EXPECT_EQ(reportedLines(main, ref), QStringList({"MC OTHER CHARGES\t\tOPEN\t1,500.00\t0.00\t0.00\t1,500.00",
                                                    "13 ELECTRIC BILL\tOR-RENT1\tPAID\t800.50\t800.50\t0.00\t0.00"}));

    step(QStringLiteral("revoke the assessment"));
    desktop.boxes.shown.clear();
    onLine(main, "mnuRevokeAssessment", ref, "13", [&](rentals::frmPayment& f) {
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdRevoke")), Qt::LeftButton);
        EXPECT_EQ(desktop.boxes.texts().value(0), "Can't revoke selected entry. It's already been processed.");
    });
    desktop.boxes.shown.clear();
    onLine(main, "mnuRevokeAssessment", ref, "MC", [&](rentals::frmPayment& f) {
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdRevoke")), Qt::LeftButton);
    });
    EXPECT_EQ(rentalLines(ref), QStringList({"MC 1500.00 REVOKED", "13 800.50 OR-RENT1"})) << boxTexts().toStdString();
    EXPECT_EQ(reportedLines(main, ref), QStringList({"MC OTHER CHARGES\tREVOKED\tREVOKED\t0.00\t0.00\t1,500.00\t0.00",
                                                    "13 ELECTRIC BILL\tOR-RENT1\tPAID\t800.50\t800.50\t0.00\t0.00"}));
}

} // namespace
