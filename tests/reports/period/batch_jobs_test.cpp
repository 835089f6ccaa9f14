// The access prompt's four batch jobs: with the code each opens its date or period dialog
// under its own title; OK tells in plain words that the job was not run, sends no statement
// and leaves the dialog open for another choice or Cancel.
#include "../../app/report_fixture.h"
#include "app/access_prompts.h"
#include "app/commands.h"
#include "reports/period/register_commands.h"
#include "reports/period/report_date.h"
#include "reports/period/report_period.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Takes four batch jobs from the access prompt to their dialogs and checks that each one ends in a
// refusal. The fixture registers the commands and fixes the clock. For each case the test installs
// a handler for the expected dialog, shows the prompt, types the code and clicks its first button;
// the handler works the dialog before that click returns. The shown boxes and the statement
// recorder are shared by the cases, so both are cleared before each one.
class BatchJobTest : public reporttest::ReportOutputTest {
protected:
    BatchJobTest()
    {
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        period::registerCommands();
        desktop.clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 0, 0)));
    }
    ~BatchJobTest() override { app::commands::clear(); }
};

TEST_F(BatchJobTest, EachJobOpensItsDialogUnderItsTitleAndOKRefusesWithoutSendingAnything)
{
    struct Case {
        const char* job;
        const char* dialog;
        const char* refusal;
    };
    const Case cases[] = {
        {"Purging", "frmReportDate",
         "Purging as of 11/30/2026 was not run: this program's server has no purging procedure, so no account was purged."},
        {"Recompute AR - In Patient", "frmReportDate",
         "AR In Patient as of 11/30/2026 was not recomputed: this program's server has no procedure for the closing "
         "receivables, so nothing was changed."},
        {"Recompute AR - Out Patient", "frmReportDate",
         "AR Out Patient as of 11/30/2026 was not recomputed: this program's server has no procedure for the closing "
         "receivables, so nothing was changed."},
        {"Transfer Old Transactions", "frmReportPeriod",
         "The transactions from 01/01/2025 to 11/30/2026 were not transferred: this program's server has no procedure for "
         "moving old transactions, so nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        desktop.boxes.shown.clear();
        recorder->clear();
        bool opened = false;
        desktop.windows.whileModal(QLatin1String(c.dialog), [&](QWidget& w) {
            opened = true;
            auto& f = static_cast<ui::Form&>(w);
            EXPECT_TRUE(f.control<QLabel>(QStringLiteral("Label2"), 0)->text().contains(QLatin1String(c.job)));
            // A picker whose name ends in _0 is a period's start and gets 01/01/2025. Any other
            // gets 11/30/2026, the date all four refusals quote, so the expected texts do not hang
            // on the clock's 12/10/2026.
            for (auto* picker : f.findChildren<QDateEdit*>())
                picker->setDate(picker->objectName().endsWith(QLatin1String("_0")) ? QDate(2025, 1, 1) : QDate(2026, 11, 30));
            // Twice: a refused OK leaves the dialog as it was.
            for (int i = 0; i < 2; ++i) {
                const char* ok = qstrcmp(c.dialog, "frmReportDate") == 0 ? "cmdOptions_0" : "cmdOK";
                QTest::mouseClick(f.control<QPushButton>(QLatin1String(ok)), Qt::LeftButton);
                EXPECT_TRUE(f.isVisible());
            }
        });
        auto& guard = ui::form<frmTransferPassword>();
        guard.FormType = QLatin1String(c.job);
        // Shown modeless so that control comes back here to type the code and click; a modal show
        // would block the test.
        guard.showModeless();
        QTest::keyClicks(guard.control<QLineEdit>(QStringLiteral("txtPassword")), QLatin1String(frmTransferPassword::kCode));
        QTest::mouseClick(guard.control<QPushButton>(QStringLiteral("cmdOption"), 0), Qt::LeftButton);
        EXPECT_TRUE(opened);
        // OK was clicked twice, so the same refusal must be there twice.
        EXPECT_EQ(desktop.boxes.texts(), QStringList({QLatin1String(c.refusal), QLatin1String(c.refusal)}));
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
        // The streamed text is evaluated when the expectation fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(recorder->texts().empty()) << recorder->texts().front().toStdString();
        ui::discardForms();
    }
}

} // namespace
