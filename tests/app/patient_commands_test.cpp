// The main window's commands on the selected patient (blocklisting, consolidated receivables)
// and the shared look-ups against the demo hospital: splits, invoices, company status, pending
// requests, collectors, head, company class, clerk, zip code, the name check, error texts.
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/patient_commands.h"
#include "app/register_commands.h"
#include "app/selected_patient.h"
#include "report_fixture.h"

namespace {

// These tests run the selected-patient commands and the shared look-ups against the demo database,
// then compare three things: the message boxes shown, the SQL text sent and the rows left behind.
// The fixture connects a patient search and publishes its patient class through the ModVELK
// global. selectPatient replaces the docked-list reader, so a command finds its patient without a
// real grid. Message box answers must be queued before the command that asks. The recorder is
// cleared just before a call whose exact statements are compared.
class PatientCommandsTest : public reporttest::ReportOutputTest {
protected:
    PatientCommandsTest()
    {
        // The connection is set up before the global pointer is published, and the recorder is
        // emptied last so that nothing sent during setup counts as a test's own statement.
        search.InitConnection(user.SQLCONNECTION()->connectionString(), QStringLiteral("DEMOMTS"));
        ModVELK::PatientClass = &search.PatientClass();
        recorder->clear();
    }
    ~PatientCommandsTest() override
    {
        // The reader and the selection are globals that outlive the fixture, so they are reset
        // here; otherwise the next test would start with this test's patient selected.
        ModVELK::ReadDockedList = nullptr;
        ModVELK::ClearSelection();
    }
    // The docked list with one admission row of the patient selected.
    void selectPatient(const QString& hospNum)
    {
        // The number is captured by value because the reader runs later, inside the command, when
        // the parameter reference may no longer be valid.
        ModVELK::ReadDockedList = [hospNum] {
            ModVELK::DockedListRow row;
            row.listEnabled = row.hasSelectedRow = true;
            row.hospNum = hospNum;
            row.admissionNumber = QStringLiteral("300001");
            return row;
        };
    }
    QString status(const QString& hospNum)
    {
        return db.scalar(QStringLiteral("Select PatientStatus From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum))
            .toString();
    }
    suite::clsPatientSearch search;
};

TEST_F(PatientCommandsTest, BlocklistingAsksWhichWayAndTheServerSwitches)
{
    // The isnull lets a patient with a NULL status qualify as well as one with a blank status.
    const QString hospNum = db.scalar("Select top 1 HospNum From Patient_Data..tbMaster Where isnull(PatientStatus, '') = '' "
                                      "Order By HospNum")
                                .toString();
    selectPatient(hospNum);
    // One round of the command. The field after is compared only when done is not empty; a round
    // answered No must leave the stored status as it was.
    struct Step {
        const char* stored; // the status before
        ui::Answer answer;
        const char* question;
        const char* done; // the message after, empty when the user said No
        const char* after;
    };
    const Step kSteps[] = {
        {"", ui::Answer::No, "Are you sure you want to blocklist the patient?", "", ""},
        {"", ui::Answer::Yes, "Are you sure you want to blocklist the patient?",
         "The patient has been successfully blocklisted", "B"},
        {"B", ui::Answer::Yes, "Are you sure you want to revoke blocklisting of the patient?",
         "Revoke blocklisting successfull", ""},
        // A lower-case "b" is no blocklisting: the command offers to blocklist.
        {"b", ui::Answer::Yes, "Are you sure you want to blocklist the patient?",
         "The patient has been successfully blocklisted", "B"},
    };
    for (const Step& s : kSteps) {
        // Each round writes its own starting status, so no round depends on the result of the one
        // before. For example, the third starts from "B" because it is written here, not because
        // the second left it.
        db.server().execute(QStringLiteral("Update Patient_Data..tbMaster Set PatientStatus = '%1' Where HospNum = '%2'")
                                .arg(QLatin1String(s.stored), hospNum));
        // With the old boxes removed, index 0 is this round's question and index 1 its
        // notification.
        desktop.boxes.shown.clear();
        desktop.boxes.answer(s.answer);
        recorder->clear();
        app::BlocklistOrRevoke();
        ASSERT_GE(desktop.boxes.shown.size(), 1u) << s.stored;
        EXPECT_EQ(desktop.boxes.shown[0].text, QLatin1String(s.question)) << s.stored;
        EXPECT_EQ(desktop.boxes.shown[0].title, "Warning");
        // The status is read in every round, since it decides which question is asked. The
        // procedure call is added only for a Yes, so a No that still reached the server would fail
        // the comparison.
        QStringList expected{QStringLiteral("Select PatientStatus from Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)};
        if (*s.done) {
            expected << QStringLiteral("Billing..sp_Velk_BlockListOrRevokeBlocklisting '%1'").arg(hospNum);
            // This stops the test before index 1 is read if the notification is missing.
            ASSERT_EQ(desktop.boxes.shown.size(), 2u);
            EXPECT_EQ(desktop.boxes.shown[1].text, QLatin1String(s.done));
            EXPECT_EQ(desktop.boxes.shown[1].title, "Notification");
        }
        EXPECT_EQ(sent(), expected) << s.stored;
        // The check is on the table itself, not only on the message. Starting from "b" with a Yes,
        // the row must end as a capital "B", because the string comparison is case-sensitive.
        EXPECT_EQ(status(hospNum), *s.done ? QLatin1String(s.after) : QLatin1String(s.stored)) << s.stored;
    }
}

TEST_F(PatientCommandsTest, BlocklistingAPatientWithoutAMasterRowIsNotReportedAsDone)
{
    // No master row has this number, so the question is asked and answered Yes, but the command
    // must end in a database error.
    selectPatient(QStringLiteral("99999999"));
    desktop.boxes.answer(ui::Answer::Yes);
    EXPECT_THROW(app::BlocklistOrRevoke(), db::Error);
    // A single box means the success message did not follow the question.
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.shown[0].text, "Are you sure you want to blocklist the patient?");
    // The failed command must not have created a master row for the number either.
    EXPECT_EQ(db.count("Patient_Data..tbMaster", "HospNum = '99999999'"), 0);
}

TEST_F(PatientCommandsTest, TheCommandsRefuseWithoutASelectionAndAreInTheTable)
{
    // The command table is shared, so it is emptied before registering and again at the end,
    // leaving no entries for other tests.
    app::commands::clear();
    app::registerCommands();
    EXPECT_TRUE(app::commands::has(QStringLiteral("mnuBlocklist")));
    EXPECT_TRUE(app::commands::has(QStringLiteral("mnuConsolidatedPatientsAR")));
    ModVELK::ReadDockedList = [] {
        ModVELK::DockedListRow row; // a list after a search that found nothing
        return row;
    };
    app::commands::run(QStringLiteral("mnuConsolidatedPatientsAR"));
    app::commands::run(QStringLiteral("mnuBlocklist"));
    // Two runs give the same refusal twice, one for each command.
    EXPECT_EQ(desktop.boxes.texts(),
              QStringList(2, QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records")));
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
    // The refusal has to come before any statement is sent.
    EXPECT_TRUE(sent().isEmpty());
    app::commands::clear();
}

TEST_F(PatientCommandsTest, ConsolidatedReceivablesOfTheSelectedPatient)
{
    const QString hospNum = db.scalar("Select top 1 HospNum From Billing..tbVelkMaster Order By IDNum").toString();
    selectPatient(hospNum);
    app::ConsolidatedPatientsAR();
    // value(0) gives an empty string when nothing was sent, so the test then fails by comparison
    // rather than by an index out of range. Statements after the first are not checked.
    EXPECT_EQ(sent().value(0), QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR '%1'").arg(hospNum));
    EXPECT_TRUE(windowNames().back().startsWith("frmReportViewer"));
}

TEST_F(PatientCommandsTest, LookUpsOfAdmissionsAndAccounts)
{
    // Split flags: the admission's or the visit's table by the number, none for an unknown one.
    db.server().execute("Update Patient_Data..tbPatient Set isMultiple = 1 Where IDNum = '300001'");
    EXPECT_TRUE(ModVELK::IsMultipleAccount(QStringLiteral("300001")));
    EXPECT_FALSE(ModVELK::IsMultipleAccount(QStringLiteral("300002")));
    EXPECT_FALSE(ModVELK::IsMultipleAccount(QStringLiteral("P999999")));
    // Taking the lowest number from the table itself guarantees a visit that exists, so the update
    // below has a row to flag.
    const QString visit = db.scalar("Select min(IDNum) From Patient_Data..tbOutPatient").toString();
    db.server().execute(QStringLiteral("Update Patient_Data..tbOutPatient Set isMultiple = 1 Where IDNum = '%1'").arg(visit));
    recorder->clear();
    EXPECT_TRUE(ModVELK::IsMultipleAccount(visit));
    // Exactly one statement is expected: a visit number goes straight to the outpatient table,
    // without trying the admissions first.
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbOutPatient "
                                                  "WHERE IDNum = '%1'").arg(visit)}));

    // Invoices: the demo's invoiced accounts; a cancelled invoice alone does not count.
    const db::Recordset invoiced = db.connection().open(
        "Select D.IDNum, D.AccountNum, count(*) From Billing..tbVelkInvoiceDetail D Group By D.IDNum, D.AccountNum Order By 3 Desc");
    // The fields of the first row are used below, so the query has to return one. The descending
    // count puts the account with the most detail lines first.
    ASSERT_FALSE(invoiced.eof());
    recorder->clear();
    EXPECT_TRUE(ModVELK::HasInvoiceNum(invoiced.field(0).toString(), invoiced.field(1).toString()));
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Select Billing.dbo.fnGetInvoiceNum( '%1','%2') as InvoiceNum")
                                       .arg(invoiced.field(0).toString(), invoiced.field(1).toString())}));
    // The admission is the same and only the account differs, so both have to match for an invoice
    // to be found.
    EXPECT_FALSE(ModVELK::HasInvoiceNum(invoiced.field(0).toString(), QStringLiteral("NOACCT")));
    // This has no Where clause and cancels every invoice, so it must come after the checks that
    // expect one.
    db.server().execute("Update Billing..tbVelkInvoiceMaster Set Status = 'C'");
    EXPECT_FALSE(ModVELK::HasInvoiceNum(invoiced.field(0).toString(), invoiced.field(1).toString()));

    // Company status, class; an unknown account is neither active nor of a class.
    EXPECT_TRUE(ModVELK::IsAccountActive(QStringLiteral("H001")));
    db.server().execute("Update Build_File..tbCoCompany Set Status = 'I' Where AccountNum = 'H001'");
    EXPECT_FALSE(ModVELK::IsAccountActive(QStringLiteral("H001")));
    EXPECT_FALSE(ModVELK::IsAccountActive(QStringLiteral("NOACCT")));
    // The account was made inactive just above and still has its class: the class look-up does not
    // depend on the status.
    EXPECT_EQ(ModAR::GetCompanyClass(QStringLiteral("H001")), "HMO");
    EXPECT_EQ(ModAR::GetCompanyClass(QStringLiteral("NOACCT")), "");

    // A visit with a request still pending.
    const QString pending = db.scalar("Select IDNum From Billing..tbVelkPendingRequest").toString();
    ASSERT_FALSE(pending.isEmpty());
    EXPECT_TRUE(ModVELK::HasPendingRequests(pending));
    EXPECT_FALSE(ModVELK::HasPendingRequests(QStringLiteral("P999999")));
}

TEST_F(PatientCommandsTest, NamesOfPeopleAndPlaces)
{
    ModVELK::LoadCollectors();
    EXPECT_EQ(ModVELK::Collectors.size(), 5);
    EXPECT_FALSE(ModVELK::Collectors[0].isEmpty());
    EXPECT_TRUE(ModVELK::Collectors[4].isEmpty()); // Null reads as empty
    db.server().execute("Delete From Billing..tbVelkCollectors");
    // Loading again from an empty table must overwrite the earlier names yet keep five entries,
    // all empty.
    ModVELK::LoadCollectors();
    EXPECT_EQ(ModVELK::Collectors, QStringList(5, QString()));

    EXPECT_EQ(ModAR::GetClerkName(QStringLiteral("CLERK")), "TELA MARSINO");
    EXPECT_EQ(ModAR::GetClerkName(QStringLiteral("NOBODY")), "");
    const db::Recordset zip = db.connection().open("Select top 1 ZipCode, Town, Province From Build_File..tbcoAddress");
    EXPECT_EQ(ModAR::GetZipCodeDesc(zip.field(0).toString()), zip.field(1).toString() + QStringLiteral(", ") + zip.field(2).toString());
    EXPECT_EQ(ModAR::GetZipCodeDesc(QStringLiteral("0000")), "");
}

TEST_F(PatientCommandsTest, TheNameCheckRefusesLabelsNotNamesThatBeginLikeThem)
{
    // The names that are not labels only begin with or contain the same letters: "IVANA" starts
    // with IV and "JRAMOS" with JR. "JR" alone, with no name before it, still counts as a label.
    struct Case {
        const char* name;
        bool blankResult;
        bool label; // refused with the labels message
    };
    const Case kCases[] = {
        {"SANTARO JR", false, true}, {"SANTARO SR.", false, true}, {"DELMORE III", false, true},
        {"BAROSA IV", false, true},  {"JR", false, true},          {"IVANA", false, false},
        {"IIGO", false, false},      {"DE LA IVERA", false, false}, {"JRAMOS", false, false},
    };
    for (const Case& c : kCases) {
        desktop.boxes.shown.clear();
        desktop.boxes.answer(ui::Answer::Yes); // "may not be spelled correctly": yes, it is
        // The last argument picks the wording: true asks about the last name, false about the
        // middle name, as the final check of this test shows.
        const bool ok = ModAR::ValidatePatientName(QLatin1String(c.name), c.blankResult, true);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u) << c.name;
        if (c.label) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(desktop.boxes.shown[0].text,
                      "Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname...");
        } else {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_EQ(desktop.boxes.shown[0].text,
                      QStringLiteral("The last name ' %1 ' may not be spelled correctly. Select the 'Yes' botton if correct "
                                     "or 'No' botton if not...").arg(QLatin1String(c.name)));
        }
        // Any answer still queued is dropped, so it cannot answer a box in a later round.
        desktop.boxes.queue.clear();
    }

    // A known name passes without a question; a blank one gives the caller's answer unasked.
    desktop.boxes.shown.clear();
    recorder->clear();
    EXPECT_TRUE(ModAR::ValidatePatientName(QStringLiteral("BAROSA "), false, true));
    // The trailing blank of "BAROSA " is gone from the statement, so the name is trimmed before
    // the server checks it.
    EXPECT_EQ(sent(), QStringList({"Patient_Data..sp_Adm_ValidateLastName 'BAROSA'"}));
    EXPECT_TRUE(ModAR::ValidatePatientName(QStringLiteral("  "), true, false));
    EXPECT_FALSE(ModAR::ValidatePatientName(QString(), false, true));
    desktop.boxes.answer(ui::Answer::No);
    // The result is false although the second argument is true: that argument only decides for
    // blank names, while here the user's No does.
    EXPECT_FALSE(ModAR::ValidatePatientName(QStringLiteral("ZZYXQ"), true, false));
    EXPECT_TRUE(desktop.boxes.last().text.startsWith("The middle name ' ZZYXQ ' may not"));
}

TEST(ErrorTexts, EveryNumberGivesTheOneTextAndRaisesOnTheObjectBase)
{
    EXPECT_EQ(modErrorHandling::GetErrorText(9999), "An unknown error has occurred!");
    try {
        modErrorHandling::RaiseError(9999, QStringLiteral("clsDoctorBill:Description Property Let"));
        FAIL();
    } catch (const modErrorHandling::RaisedError& e) {
        // The raised number is the base plus the error number: -2147221504 + 9999 = -2147211505.
        EXPECT_EQ(e.number(), -2147221504 + 9999);
        EXPECT_EQ(e.source(), "clsDoctorBill:Description Property Let");
        EXPECT_EQ(e.description(), "An unknown error has occurred!");
    }
    try {
        // The sum would be -2147521504, which is 37856 below the smallest 32-bit integer,
        // -2147483648. It must be reported as an overflow, not wrapped into some other number.
        modErrorHandling::RaiseError(-300000, QStringLiteral("x"));
        FAIL();
    } catch (const modErrorHandling::RaisedError&) {
        FAIL() << "an overflow, not the raised error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::kOverflow);
    }
}

} // namespace
