// The single entry of an assessment line and the monthly batch assessment as the date dialog's
// OK runs it.
#include "rental_fixture.h"
#include "rentals/batch_assessment.h"
#include "rentals/individual_assess.h"
#include "rentals/register_commands.h"
#include "app/batch_assess_request.h"
#include "app/commands.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "support/qt_print.h"
#include <QLineEdit>

namespace {

using namespace rentaltest;
using rentals::IndividualEntry;

IndividualEntry entry(const char* doctor, const QDate& period, const char* amount = "1500", const char* watts = "")
{
    return IndividualEntry{txt(doctor), txt("  O'NEIL, RITA "), txt("13"), period, txt(amount), txt(watts), txt("DEMO")};
}

TEST(IndividualEntry, TheAccountAndReferenceComeFromTheDoctorAndTheMonth)
{
    const struct {
        const char* doctor;
        QDate period;
        const char *hosp, *id, *ref;
    } cases[] = {
        {" 9901 ", QDate(2031, 5, 17), "09901R", "09901B", "9901531R"},
        {"4", QDate(2025, 11, 3), "04R", "04B", "41125R"},
        {"41", QDate(2025, 1, 31), "041R", "041B", "41125R"}, // the same reference: the server keeps the second apart
        {"7", QDate(2009, 12, 1), "07R", "07B", "71209R"},
    };
    for (const auto& c : cases) {
        const IndividualEntry e = entry(c.doctor, c.period);
        EXPECT_EQ(e.hospNum(), txt(c.hosp)) << c.doctor;
        EXPECT_EQ(e.idNum(), txt(c.id)) << c.doctor;
        EXPECT_EQ(e.refNum(), txt(c.ref)) << c.doctor;
    }
    EXPECT_EQ(entry("9901", QDate(2031, 5, 17), "1,500.50", "123").statement(),
              "Billing..sp_Velk_SaveBill '09901R', '09901B', 'O''NEIL, RITA ', '9901531R', '13', '05/17/2031', 'DEMO', "
              "1500.5, 123");
    EXPECT_EQ(entry("9901", QDate(2031, 5, 17), "250", "").statement().right(9), "', 250, 0");
}

TEST(IndividualEntry, AnEmptyCodeOrAnAmountThatIsNoNumberIsRefused)
{
    const struct {
        const char *doctor, *revenue, *amount, *watts, *box;
    } cases[] = {
        {"", "13", "1500", "", "txtDoctorID"},
        {"9901", " ", "1500", "", "txtRevenueID"},
        {"9901", "13", "", "", "txtAmount"},
        {"9901", "13", "15OO", "", "txtAmount"},
        {"9901", "13", "1500", "1O", "txtQuantity"},
        {"9901", "13", "1,500", "12.5", ""},
        {"9901", "28", "0", "", "txtAmount"},
        {"9901", "28", "0.00", "", "txtAmount"},
        {"9901", "28", "-1500", "", "txtAmount"},
        {"9901", "MC", "1.23456", "", "txtAmount"},
        {"9901", "MC", "1.235", "", "txtAmount"},
        {"9901", "MC", "0.01", "", ""},
    };
    for (const auto& c : cases) {
        IndividualEntry e = entry(c.doctor, QDate(2031, 5, 1), c.amount, c.watts);
        e.revenueID = txt(c.revenue);
        const auto refused = e.refusal();
        EXPECT_EQ(refused ? refused->box : QString(), txt(c.box)) << c.doctor << "/" << c.revenue << "/" << c.amount;
    }
}

TEST_F(RentalFixture, TheSingleEntrySavesAfterTheQuestionAndClearsForTheNextLine)
{
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        desktop.windows.whileModal(QStringLiteral("frmIndividualAssess"), [&](QWidget& w) {
            auto& f = static_cast<rentals::frmIndividualAssess&>(w);
            auto box = [&](const char* name) { return f.control<QLineEdit>(txt(name)); };
            f.cmdSave_Click();
            EXPECT_EQ(desktop.boxes.texts().last(), "Please enter the occupant's doctor code.");
            box("txtDoctorID")->setText(txt("9901"));
            box("txtOccupant")->setText(txt("O'NEIL, RITA"));
            box("txtRevenueID")->setText(txt("MC"));
            f.control<controls::DatePicker>(txt("dtpPeriod"))->setDate(QDate(2031, 5, 20));
            box("txtAmount")->setText(txt("1,500"));
            recorder->clear();
            desktop.boxes.answer(answer);
            f.cmdSave_Click();
            if (answer == ui::Answer::No) {
                EXPECT_TRUE(sent().isEmpty());
                EXPECT_EQ(box("txtAmount")->text(), "1,500");
            } else {
                EXPECT_EQ(sent(), (QStringList{"Billing..sp_Velk_SaveBill '09901R', '09901B', 'O''NEIL, RITA', '9901531R', "
                                               "'MC', '05/20/2031', 'DEMO', 1500, 0"}));
                EXPECT_EQ(desktop.boxes.texts().last(), "Data was successfully saved.");
                EXPECT_EQ(box("txtDoctorID")->text(), "");
                EXPECT_EQ(box("txtAmount")->text(), "0");
            }
            f.unload();
        });
        app::commands::clear();
        rentals::registerCommands();
        app::commands::run(txt("mnuIndividualAssess"));
    }
    EXPECT_EQ(lines(txt("9901531R")), (QStringList{"MC 1500 x0"}));
    // The same line once more: the month already stands so, and the window says so.
    desktop.windows.whileModal(QStringLiteral("frmIndividualAssess"), [&](QWidget& w) {
        auto& f = static_cast<rentals::frmIndividualAssess&>(w);
        auto box = [&](const char* name) { return f.control<QLineEdit>(txt(name)); };
        box("txtDoctorID")->setText(txt("9901"));
        box("txtOccupant")->setText(txt("O'NEIL, RITA"));
        box("txtRevenueID")->setText(txt("MC"));
        f.control<controls::DatePicker>(txt("dtpPeriod"))->setDate(QDate(2031, 5, 20));
        box("txtAmount")->setText(txt("1,500"));
        desktop.boxes.answer(ui::Answer::Yes);
        f.cmdSave_Click();
        EXPECT_EQ(desktop.boxes.texts().last(), "Nothing was changed: the month already stands charged with that amount.");
        EXPECT_EQ(box("txtAmount")->text(), "1,500");
        f.unload();
    });
    app::commands::run(txt("mnuIndividualAssess"));
    EXPECT_EQ(lines(txt("9901531R")), (QStringList{"MC 1500 x0"}));
    app::commands::clear();
}

class BatchAssessTest : public RentalFixture {
protected:
    bool assess(const QDate& date) { return rentals::BatchAssessRentals(*conn, date, txt("DEMO")); }
    void logRow(const char* user, const char* reportDate)
    {
        db.server().execute(QStringLiteral("Insert Into Billing..tbBillRentalAssessLog (UserId, AssessDate, ReportDate) "
                                           "Values ('%1', '2031-02-03 08:30', '%2')")
                                .arg(QLatin1String(user), QLatin1String(reportDate)));
    }
};

TEST_F(BatchAssessTest, AnyDayOfAMonthLooksUpThatMonthAndTheRunGetsTheDayAsPicked)
{
    logRow("ANNE", "2031-02-28");
    for (const QDate& day : {QDate(2031, 3, 1), QDate(2031, 3, 31)}) {
        recorder->clear();
        desktop.boxes.answer(ui::Answer::Yes);
        EXPECT_TRUE(assess(day));
        EXPECT_EQ(sent(), (QStringList{QStringLiteral("Select * from Billing..tbBillRentalAssessLog where convert(varchar(7), "
                                                      "ReportDate, 120) = convert(varchar(7), '%1', 120)")
                                           .arg(day.toString(QStringLiteral("yyyy-MM-dd"))),
                                       QStringLiteral("Billing..sp_Cash_RentalCharging '%1','DEMO'")
                                           .arg(day.toString(QStringLiteral("MM/dd/yyyy")))}));
        // February's row asks no warning for March; the run of the 1st does for the 31st.
        const int shown = int(desktop.boxes.shown.size());
        EXPECT_EQ(desktop.boxes.shown[size_t(shown - 2)].title, day.day() == 1 ? "IMPORTANT" : "WARNING");
        // The first run tells what it charged; the second finds the month assessed and says so.
        EXPECT_EQ(desktop.boxes.texts().last(),
                  day.day() == 1 ? "Assessment successfully executed... \n\n2 doctor(s) charged in 4 line(s), 18,000.00 in all."
                                 : "Nothing was charged: every renting doctor's month is assessed already.");
    }
    EXPECT_EQ(lines(txt("9901331R")), (QStringList{"28 10000", "WT 1000", "MC 1000"}));
    EXPECT_EQ(db.count(txt("Billing..tbBillRentalAssessLog")), 2) << "February's row and the first run of March";
}

TEST_F(BatchAssessTest, TheWarningBeforeASecondRunOffersNoAsItsDefault)
{
    logRow("ANNE", "2031-06-02");
    const struct {
        const char* logged;
        const char* title;
        int defaultButton;
    } cases[] = {{nullptr, "IMPORTANT", 0}, {"2031-05-02", "WARNING", 1}};
    for (const auto& c : cases) {
        if (c.logged)
            logRow("DEMO", c.logged);
        desktop.boxes.answer(ui::Answer::No);
        EXPECT_FALSE(assess(QDate(2031, 5, 15)));
        EXPECT_EQ(desktop.boxes.shown.back().title, c.title);
        EXPECT_EQ(desktop.boxes.shown.back().defaultButton, c.defaultButton) << c.title;
    }
}

TEST_F(BatchAssessTest, TheWarningNamesTheFirstRunAndNoSendsNothing)
{
    logRow("DEMO", "2031-04-10");
    logRow("ANNE", "2031-04-20");
    recorder->clear();
    desktop.boxes.answer(ui::Answer::No);
    EXPECT_FALSE(assess(QDate(2031, 4, 15)));
    EXPECT_EQ(sent().size(), 1);
    const QString warning = desktop.boxes.texts().last();
    EXPECT_TRUE(warning.startsWith(txt("An assessment has been posted by user: DEMO last "))) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith(txt(". Do you still want to continue? "))) << warning.toStdString();
    EXPECT_EQ(db.count(txt("Billing..tbCashassessment"), txt("RefNum Like '99%'")), 0);
}

TEST_F(BatchAssessTest, AFailedRunIsToldAndTheCommandKeepsTheDialogOpen)
{
    app::commands::clear();
    rentals::registerCommands();
    app::batchAssessRequest = {QDate(2031, 8, 5), true};
    conn->sent = 0;
    conn->failAt = 2;
    desktop.boxes.answer(ui::Answer::Yes);
    app::commands::run(txt(app::kBatchAssessRentalsCommand));
    EXPECT_FALSE(app::batchAssessRequest.executed);
    EXPECT_EQ(desktop.boxes.texts().last(), "There was a problem while saving the data... ");
    EXPECT_EQ(desktop.boxes.shown.back().icon, ui::Icon::Information);
    EXPECT_EQ(db.count(txt("Billing..tbBillRentalAssessLog")), 0);

    conn->failAt = 0;
    desktop.boxes.answer(ui::Answer::Yes);
    app::commands::run(txt(app::kBatchAssessRentalsCommand));
    EXPECT_TRUE(app::batchAssessRequest.executed);
    EXPECT_EQ(db.scalar(txt("Select UserId From Billing..tbBillRentalAssessLog")).text(), "DEMO");
    app::commands::clear();
}

} // namespace
