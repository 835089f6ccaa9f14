// The activity log: remarks appended to the user's open log-in row, and the log-out's remark.
#include "fixture.h"
#include "patients/patient_list.h"

namespace {

// Checks the read-then-rewrite cycle behind the activity log: the remarks of the employee's row
// without a LogOutDate are selected, the new text is joined to their end, and the whole is sent
// back through one procedure. Tests seed rows with logIn, drive the log or the log-out, then
// compare the recorded statements and the stored rows. Rows are numbered from 1 in the order of
// the logIn calls, so that order decides which row a check reads.
class ActivityLogTest : public patienttest::PatientsTest {
protected:
    // Both texts are put into quoted SQL literals as they are, so a caller must double an
    // apostrophe. The closing call names just the employee, so seed closed rows before that
    // employee's open one.
    void logIn(const QString& employee, const QString& remarks, bool closed = false)
    {
        db.server().execute(QStringLiteral("Billing..SP_Billing_UserLogin '','%1', 'LogIn (VELK):', '03/16/2026 9:00:00 AM', '%2'")
                                .arg(employee, remarks));
        if (closed)
            db.server().execute(QStringLiteral("Billing..SP_Billing_UserLogin_Update '%1'").arg(employee));
    }
    db::Value remarks(int sequence)
    {
        return db.scalar(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin Where logsequence = %1").arg(sequence));
    }
    patients::clsPatientList log;
};

TEST_F(ActivityLogTest, RemarksFollowOneAnotherOnTheOpenRowOnly)
{
    logIn(QStringLiteral("DEMO"), QStringLiteral("Open Doctor;"), true); // 1: an earlier log-in, closed
    logIn(QStringLiteral("CLERK"), QString());                         // 2: another user's open row
    logIn(QStringLiteral("DEMO"), QString());                          // 3: this log-in
    // A null QString reaches the log-in as '', so a real Null has to be set by hand.
    db.server().execute("Update Billing..tbBilling_UserLogin Set Remarks = NULL Where logsequence = 3");
    recorder->clear();

    log.Update_LogFile(QStringLiteral("DEMO"), QStringLiteral("Open Doctor;"));
    EXPECT_EQ(sent(), QStringList({"Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'DEMO' and LogOutDate is null;",
                                   "Billing..sp_Billing_UpdateLogRemarks 'DEMO', 'Open Doctor;'"}));
    EXPECT_EQ(remarks(3).toString(), "Open Doctor;"); // a Null counts as empty

    // The log adds no separator and trims nothing: the blank after "Click add;" stays, while
    // "Click Edit;" runs straight into "Click Save;".
    for (const char* r : {"Click add; ", "Click Edit;", "Click Save; Sign Doctor Code : 1041;"})
        log.Update_LogFile(QStringLiteral("DEMO"), QLatin1String(r));
    EXPECT_EQ(remarks(3).toString(), "Open Doctor;Click add; Click Edit;Click Save; Sign Doctor Code : 1041;");
    EXPECT_EQ(remarks(1).toString(), "Open Doctor;");
    EXPECT_EQ(remarks(2).toString(), "");
}

TEST_F(ActivityLogTest, WithoutAnOpenRowNothingIsRecorded)
{
    logIn(QStringLiteral("DEMO"), QStringLiteral("Open Partition Account;"), true);
    recorder->clear();
    log.Update_LogFile(QStringLiteral("DEMO"), QStringLiteral("Click Add;"));
    // The update is still sent, but with '' in place of "Click Add;", and the closed row keeps its
    // text.
    EXPECT_EQ(sent().value(1), "Billing..sp_Billing_UpdateLogRemarks 'DEMO', ''");
    EXPECT_EQ(remarks(1).toString(), "Open Partition Account;");
}

TEST_F(ActivityLogTest, AnApostropheInTheTextKeepsTheStatementWhole)
{
    // Stored with one apostrophe; the log must double it again when it sends the joined text back.
    logIn(QStringLiteral("DEMO"), QStringLiteral("Note O''Brien;"));
    log.Update_LogFile(QStringLiteral("DEMO"), QStringLiteral("Click OK 300001;"));
    EXPECT_EQ(remarks(1).toString(), "Note O'Brien;Click OK 300001;");
}

TEST_F(ActivityLogTest, LogOutWritesTheExitRemarkBeforeClosingTheRow)
{
    logIn(QStringLiteral("DEMO"), QStringLiteral("Open Patient Info 300001;"));
    recorder->clear();
    ModVELK::LogOut();
    // The remark has to go first: once LogOutDate is set, the select finds no open row to add to.
    EXPECT_EQ(sent(), QStringList({"Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'DEMO' and LogOutDate is null;",
                                   "Billing..sp_Billing_UpdateLogRemarks 'DEMO', 'Open Patient Info 300001;Exit program;'",
                                   "Billing..SP_Billing_UserLogin_Update 'DEMO'"}));
    EXPECT_EQ(remarks(1).toString(), "Open Patient Info 300001;Exit program;");
    EXPECT_FALSE(db.scalar("Select LogOutDate From Billing..tbBilling_UserLogin Where logsequence = 1").isNull());
}

} // namespace
