// The correction windows: a receipt's account, collector and date; an admission's account
// number; an admission's zone. Their statements' texts, the rules of their boxes, the header
// loading of each, and each save with its rollback when the server refuses it.
#include "adjustments/corrections.h"
#include "adjustments/or_data_correction.h"
#include "adjustments/register_commands.h"
#include "adjustments/update_account_num.h"
#include "adjustments/zoning_entry.h"
#include "app/selected_patient.h"
#include "controls/date_picker.h"
#include "partition_fixture.h"

using namespace partitiontest;
using adjustments::CorrectionStatements;
using adjustments::frmORDataCorrection;
using adjustments::frmUpDateAccountNum;
using adjustments::frmZoningEntry;

namespace {

// Shares a fixed log-in date and a few helpers among the three correction windows. The helpers are
// templates because the windows are separate types whose boxes are reached by name in the same
// way.
class CorrectionsTest : public PartitionTest {
protected:
    // A global, set again for each test because the fixture is built anew each time. It reads
    // month first, so this is 10 March 2026, the day the date checks are measured against.
    CorrectionsTest() { ModVELK::HospitalInfo.CurDate = QStringLiteral("03/10/2026 9:15:00 AM"); }

    // displayText gives a masked box as the user sees it, so an empty date comes back as "  /  /
    // " with its slashes and blanks.
    template <class F> static QString text(F& f, const char* name, int index = -1)
    {
        return f.template control<QLineEdit>(QLatin1String(name), index)->displayText();
    }
    // Setting the text does not count as leaving the box, so the tests call the Validate methods
    // themselves.
    template <class F> static void put(F& f, const char* name, int index, const QString& t)
    {
        f.template control<QLineEdit>(QLatin1String(name), index)->setText(t);
    }
    // The lowest number is taken so that the same receipt comes back each time. A null status
    // counts as not cancelled out by 'C', and a receipt without a collector is passed over, since
    // the tests compare the collector's code and name.
    QString receipt()
    {
        return db.scalar(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where isnull(Status, '') <> 'C' "
                                        "And isnull(CollectorID, '') <> ''"))
            .text();
    }
    // Copies the recorded statements into one list, so that a test can compare the whole sequence,
    // transaction statements included, and not just look for one of them.
    QStringList texts() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    QString field(const QString& sql) { return db.scalar(sql).text(); }
    // Any window of this type still loaded is unloaded first, so that load() reads the server's
    // present state. The two numbers must be set before load(), which looks the patient up by
    // them.
    template <class F> F& fresh(const QString& hosp, const QString& id)
    {
        if (F* old = ui::loadedForm<F>())
            old->unload();
        auto& f = ui::form<F>();
        f.HospNum = hosp;
        f.AdmissionNumber = id;
        f.load();
        return f;
    }
};

TEST_F(CorrectionsTest, StatementTexts)
{
    // A quote inside a value is doubled: 70'1 goes out as 70''1.
    EXPECT_EQ(CorrectionStatements::loadLumpsum("70'1"), "Billing..sp_VELK_LoadLumpsum '70''1'");
    // The builders keep blanks as given, the trailing one here and the leading one below, so any
    // trimming is up to the caller.
    EXPECT_EQ(CorrectionStatements::updateORData("700001 ", "H001", "COL'01", "03/10/2026"),
              "Billing..sp_VELK_UpdateORData  '700001 ',  'H001',  'COL''01',  '03/10/2026'");
    EXPECT_EQ(CorrectionStatements::updateAccountNum("399101", " H'01", "DEMO"),
              "Billing..sp_VELK_UpdateAccountNum '399101',  ' H''01', 'DEMO'");
    // NULL stands unquoted as the second argument; in quotes it would be a four-letter text.
    EXPECT_EQ(CorrectionStatements::updateReceivableInfo("399101", "DEMO"), "Billing..spVelk_UpdateReceivableInfo '399101', NULL ,'DEMO'");
    EXPECT_EQ(CorrectionStatements::saveZoning("399101", "Z1-02", "", "9000", "3700"),
              "Billing..sp_VELK_SaveZoning '399101',  'Z1-02', '',   '9000', '3700'");
}

// Five digits at the start are enough, whatever follows: 123456AB passes, while 1234AB fails on
// its fifth character and 1234 is too short. A code such as H001 has to be searched for.
TEST_F(CorrectionsTest, TheReceiptAccountRule)
{
    const struct {
        const char* typed;
        bool asTyped;
    } cases[] = {
        {"12345", true},     {"123456AB", true}, {"1234567", true}, {"1234", false},
        {"ABCDE", false},    {"1234AB", false},  {"H001", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adjustments::accountTakenAsTyped(QString::fromLatin1(c.typed)), c.asTyped) << c.typed;
}

// Leaving the number box is what loads the receipt. The recorder is emptied just before, so the
// single statement expected is the one this step sent.
TEST_F(CorrectionsTest, TheReceiptLoadsOnLeavingItsNumberAndAgainOverCorrections)
{
    const QString r = receipt();
    auto& f = ui::form<frmORDataCorrection>();
    EXPECT_EQ(f.control<controls::DatePicker>(QStringLiteral("txtORDate"))->date(), QDate(2026, 3, 10)) << "the log-in date";
    // The blank in front is dropped before the number is sent.
    put(f, "txtORNum", -1, QStringLiteral(" ") + r);
    recorder->clear();
    ASSERT_TRUE(f.txtORNum_Validate());
    EXPECT_EQ(sent("Billing..sp_VELK_LoadLumpsum"), QStringList{"Billing..sp_VELK_LoadLumpsum '" + r + "'"});
    const QString collector = field("Select CollectorID From Billing..tbCashORMaster Where RefNum = '" + r + "'");
    EXPECT_EQ(text(f, "txtCollector", 0), collector);
    EXPECT_EQ(text(f, "txtCollector", 1), field("Select CollectorName From Billing..tbCashCollector Where CollectorID = '" + collector + "'"));
    EXPECT_EQ(text(f, "txtAccount", 0), field("Select AccountNum From Billing..tbCashORMaster Where RefNum = '" + r + "'"));
    EXPECT_FALSE(text(f, "txtAccount", 1).isEmpty());
    // The stored value may carry a time; the picker holds a day, so the day alone is compared.
    const QDate stored = db.scalar("Select TransDate From Billing..tbCashORMaster Where RefNum = '" + r + "'").toDate().date();
    EXPECT_EQ(f.control<controls::DatePicker>(QStringLiteral("txtORDate"))->date(), stored);

    // Validating the same number again reads the receipt again, so corrections typed but not saved
    // are lost.
    put(f, "txtCollector", 0, QStringLiteral("X"));
    ASSERT_TRUE(f.txtORNum_Validate());
    EXPECT_EQ(text(f, "txtCollector", 0), collector) << "the stored data come back";

    // An empty number is treated like an unknown one and gets the same message.
    for (const char* unknown : {"NOSUCH", ""}) {
        desktop.boxes.shown.clear();
        put(f, "txtORNum", -1, QString::fromLatin1(unknown));
        EXPECT_FALSE(f.txtORNum_Validate()) << unknown;
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"OR Number does not exist!"});
        EXPECT_EQ(desktop.boxes.last().title, "Notification");
    }
}

// The two boxes differ when a code is refused: a wrong account empties its code and name, while a
// wrong collector leaves both as they were.
TEST_F(CorrectionsTest, TheReceiptsAccountAndCollectorChecks)
{
    auto& f = ui::form<frmORDataCorrection>();
    // 12345 and 123456AB pass on their digits without needing a company, H001 passes because it is
    // found, and the two refused codes leave the box empty.
    const struct {
        const char* typed;
        bool accepted;
        const char* account;
    } accounts[] = {{"12345", true, "12345"}, {"123456AB", true, "123456AB"}, {"H001", true, "H001"}, {"1234", false, ""}, {"ZZQX", false, ""}};
    for (const auto& c : accounts) {
        desktop.boxes.shown.clear();
        put(f, "txtAccount", 0, QString::fromLatin1(c.typed));
        // Filled again on every pass, so that the empty name after the loop must come from the
        // last refusal.
        put(f, "txtAccount", 1, QStringLiteral("(old)"));
        EXPECT_EQ(f.txtAccount_Validate(), c.accepted) << c.typed;
        EXPECT_EQ(text(f, "txtAccount", 0), c.account) << c.typed;
        EXPECT_EQ(desktop.boxes.texts(), c.accepted ? QStringList() : QStringList{"Account Code does not exist..."}) << c.typed;
    }
    EXPECT_EQ(text(f, "txtAccount", 1), "") << "a refused account empties both boxes";

    put(f, "txtCollector", 0, QStringLiteral("COL02"));
    ASSERT_TRUE(f.txtCollector_Validate());
    const QString name = text(f, "txtCollector", 1);
    EXPECT_FALSE(name.isEmpty());
    desktop.boxes.shown.clear();
    put(f, "txtCollector", 0, QStringLiteral("NOBODY"));
    EXPECT_FALSE(f.txtCollector_Validate());
    EXPECT_EQ(text(f, "txtCollector", 0), "NOBODY");
    // The name shown still belongs to COL02, while the code beside it is the refused one.
    EXPECT_EQ(text(f, "txtCollector", 1), name) << "the typed code and the old name stay";
    EXPECT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().title, ui::programTitle);
}

// Days are compared and the time of the log-in is ignored. One second after midnight the 10th
// still passes, and one second before the next midnight the 11th is still refused. Earlier days
// pass, across the year's end too.
TEST_F(CorrectionsTest, TheReceiptDateByCalendarDayAgainstTheLogInDate)
{
    const struct {
        const char* curDate;
        QDate picked;
        bool passes;
    } cases[] = {
        {"03/10/2026 9:15:00 AM", QDate(2026, 3, 10), true},
        {"03/10/2026 9:15:00 AM", QDate(2026, 3, 9), true},
        {"03/10/2026 9:15:00 AM", QDate(2025, 12, 31), true},
        {"03/10/2026 9:15:00 AM", QDate(2026, 3, 11), false},
        {"03/10/2026 12:00:01 AM", QDate(2026, 3, 10), true},
        {"03/10/2026 11:59:59 PM", QDate(2026, 3, 11), false},
    };
    for (const auto& c : cases) {
        // Set before the window is opened; the unload at the end of the pass makes sure the next
        // case starts with a newly loaded one.
        ModVELK::HospitalInfo.CurDate = QString::fromLatin1(c.curDate);
        auto& f = ui::form<frmORDataCorrection>();
        f.control<controls::DatePicker>(QStringLiteral("txtORDate"))->setDate(c.picked);
        desktop.boxes.shown.clear();
        EXPECT_EQ(f.txtORDate_Validate(), c.passes) << c.curDate << " " << c.picked.toString().toStdString();
        EXPECT_EQ(desktop.boxes.shown.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(desktop.boxes.last().title, "Warning");
        }
        f.unload();
    }
}

// Follows two receipts: one whose allocations stand and is refused by the server's own rule, then
// a free one that is first refused on purpose and afterwards saved with the same values.
TEST_F(CorrectionsTest, TheReceiptsSaveAndItsRollback)
{
    // A receipt whose allocations stand keeps its company: the server's reason is told and
    // nothing changes.
    {
        const QString allocated = receipt();
        auto& f = ui::form<frmORDataCorrection>();
        put(f, "txtORNum", -1, allocated);
        ASSERT_TRUE(f.txtORNum_Validate());
        const QString before = text(f, "txtAccount", 0);
        // Were the receipt already on H002, the save below would ask for no change of account and
        // the refusal could not be tested, so the test stops here.
        ASSERT_NE(before, QStringLiteral("H002"));
        put(f, "txtAccount", 0, QStringLiteral("H002"));
        desktop.boxes.shown.clear();
        EXPECT_FALSE(f.Save());
        ASSERT_EQ(desktop.boxes.texts().size(), 1);
        EXPECT_TRUE(desktop.boxes.texts()[0].startsWith(QStringLiteral("The receipt's data could not be corrected.\n\n")));
        EXPECT_TRUE(desktop.boxes.texts()[0].contains(QStringLiteral("take its allocations back"))) << desktop.boxes.texts()[0].toStdString();
        EXPECT_EQ(field("Select AccountNum From Billing..tbCashORMaster Where RefNum = '" + allocated + "'"), before);
        f.unload();
    }
    // One with nothing allocated from it moves.
    const QString r = field("Select min(R.RefNum) From Billing..tbCashORMaster R Join Billing..vwVelkReceiptRemainder V "
                            "On V.RefNum = R.RefNum Where isnull(R.Status, '') <> 'C' And isnull(R.CollectorID, '') <> '' "
                            "And V.Allocated = 0 And R.AccountNum <> 'H002'");
    // The search wants a receipt with nothing allocated and an account other than H002. If the
    // data hold none, min returns null and the test ends here.
    ASSERT_FALSE(r.isEmpty());
    auto& f = ui::form<frmORDataCorrection>();
    put(f, "txtORNum", -1, r);
    ASSERT_TRUE(f.txtORNum_Validate());
    // A collector other than the present one, so that finding the old code after the refusal shows
    // that nothing was kept.
    const QString other = field("Select min(CollectorID) From Billing..tbCashCollector Where CollectorID <> "
                                "(Select CollectorID From Billing..tbCashORMaster Where RefNum = '" + r + "')");
    put(f, "txtAccount", 0, QStringLiteral("H002"));
    put(f, "txtCollector", 0, other);
    // A day before the log-in date, so it is not the date that stops the save.
    f.control<controls::DatePicker>(QStringLiteral("txtORDate"))->setDate(QDate(2026, 3, 2));

    // Refused: nothing of it stays, the error's text under "Error in Saving", the window open.
    conn->refused << QStringLiteral("Billing..sp_VELK_UpdateORData");
    // The connection fails a statement named in its refused list until the list is cleared. The
    // error must leave no transaction open, or the second save would start inside the first.
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(desktop.boxes.last().title, "Error in Saving");
    EXPECT_NE(field("Select CollectorID From Billing..tbCashORMaster Where RefNum = '" + r + "'"), other);
    EXPECT_FALSE(conn->inTransaction());
    conn->refused.clear();

    recorder->clear();
    desktop.boxes.shown.clear();
    // The same window and values as before: a refused save leaves the boxes ready for another try.
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(sent("Billing..sp_VELK_UpdateORData"),
              QStringList{"Billing..sp_VELK_UpdateORData  '" + r + "',  'H002',  '" + other + "',  '03/02/2026'"});
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"OR data successfully updated!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    db::Recordset rs = db.connection().open("Select AccountNum, CompanyID, CollectorID, TransDate From Billing..tbCashORMaster Where RefNum = '" + r + "'");
    EXPECT_EQ(rs["AccountNum"].text(), "H002");
    // The statement carries no company number; the server sets it from the account, so the two
    // stay in step.
    EXPECT_EQ(rs["CompanyID"].text(), field("Select CompanyID From Build_File..tbCoCompany Where AccountNum = 'H002'"));
    EXPECT_EQ(rs["CollectorID"].text(), other);
    EXPECT_EQ(rs["TransDate"].toDate().date(), QDate(2026, 3, 2));
}

// Goes through the header for an admission, an admission without dates, an out-patient visit and
// numbers that open nothing.
TEST_F(CorrectionsTest, TheAccountNumbersHeaderByKindOfAdmission)
{
    const QString company = field("Select Company from Build_File..tbCoCompany where AccountNum = 'H003'");
    auto& in = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    EXPECT_EQ(text(in, "txtHospNum"), hospNum);
    EXPECT_EQ(text(in, "txtIDNum"), "399101");
    EXPECT_EQ(text(in, "txtPatientName", 0), field("Select rtrim(LastName) from Patient_Data..tbMaster where HospNum = '" + hospNum + "'"));
    EXPECT_EQ(text(in, "txtAccountNum"), "H003");
    EXPECT_EQ(text(in, "txtCompany"), company);
    EXPECT_EQ(text(in, "txtAdmDate"), "02/01/2026");
    EXPECT_EQ(text(in, "txtDcrDate"), "02/05/2026");
    in.unload();

    // Neither date: the log-in date, and the empty mask.
    server("Update Patient_Data..tbPatient set AdmDate = NULL, DcrDate = NULL where IDNum = '399101'");
    auto& undated = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    // A missing admission date falls back on the log-in date, 03/10/2026, but a missing discharge
    // date stays blank, since the patient may not have left.
    EXPECT_EQ(text(undated, "txtAdmDate"), "03/10/2026");
    EXPECT_EQ(text(undated, "txtDcrDate"), "  /  /    ");
    undated.unload();

    // An out-patient visit: its guarantor, account and company from the procedure, no room.
    const auto visit = account(QStringLiteral("V.IDNum Like 'P%' And isnull(V.GuarantorName, '') <> ''"));
    // The lookup gives the visit's number first and the hospital number second. It asks for a
    // visit with a guarantor, since an empty one would prove nothing below.
    ASSERT_FALSE(visit.first.isEmpty());
    recorder->clear();
    auto& out = fresh<frmUpDateAccountNum>(visit.second, visit.first);
    EXPECT_EQ(sent("Billing..sp_VELK_LoadOutPatientGuarantor"), QStringList{"Billing..sp_VELK_LoadOutPatientGuarantor '" + visit.first + "'"});
    EXPECT_EQ(text(out, "txtGuarantor", 0), field("Select rtrim(GuarantorName) From Billing..tbVelkMaster Where IDNum = '" + visit.first + "'"));
    EXPECT_EQ(text(out, "txtAccountNum"), field("Select AccountNum From Billing..tbVelkMaster Where IDNum = '" + visit.first + "'"));
    EXPECT_EQ(text(out, "txtRoom"), "");
    EXPECT_FALSE(text(out, "txtPatientName", 0).isEmpty()) << "the master file's names";
    out.unload();

    // "NEW" and an admission that does not open: only the two numbers.
    for (const char* id : {"NEW", "999999", "PNOSUCH"}) {
        // Emptied on each pass, so that for NEW the recorder shows that load() sent no statement
        // at all.
        recorder->clear();
        auto& f = fresh<frmUpDateAccountNum>(hospNum, QString::fromLatin1(id));
        EXPECT_EQ(text(f, "txtHospNum"), hospNum) << id;
        EXPECT_EQ(text(f, "txtIDNum"), id);
        EXPECT_EQ(text(f, "txtAccountNum"), "") << id;
        EXPECT_EQ(text(f, "txtPatientName", 0), "") << id;
        if (QLatin1String(id) == QLatin1String("NEW")) {
            EXPECT_TRUE(recorder->texts().empty()) << "nothing is read";
        }
        f.unload();
    }
}

// The patient's own hospital number stands for a personal account and is named PERSONAL without
// being a company code. The match is exact: the same number with a blank in front is refused.
TEST_F(CorrectionsTest, TheNewAccountAndPersonal)
{
    auto& f = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    const struct {
        QString typed;
        bool accepted;
        QString account, name;
    } cases[] = {
        {hospNum, true, hospNum, "PERSONAL"},
        {QStringLiteral(" ") + hospNum, false, "", ""},
        {QStringLiteral("H001"), true, "H001", field("Select Company from Build_File..tbCoCompany where AccountNum = 'H001'")},
        {QStringLiteral("ZZQX"), false, "", ""},
    };
    for (const auto& c : cases) {
        desktop.boxes.shown.clear();
        put(f, "txtAccount", 0, c.typed);
        // An old name is put in first, so that each case shows whether it was replaced or emptied.
        put(f, "txtAccount", 1, QStringLiteral("(old)"));
        EXPECT_EQ(f.txtAccount_Validate(), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(text(f, "txtAccount", 0), c.account);
        EXPECT_EQ(text(f, "txtAccount", 1), c.name);
        EXPECT_EQ(desktop.boxes.texts(), c.accepted ? QStringList() : QStringList{"Account Code does not exist..."});
    }
}

// Three saves: one refused inside the transaction, one that goes through, and one whose refresh
// fails after the commit.
TEST_F(CorrectionsTest, TheAccountNumbersSaveRollbackAndRefresh)
{
    const auto history = [&] {
        return db.count(QStringLiteral("Billing..tbVelkAccountNumHistory"), QStringLiteral("IDNum = '399101'"));
    };
    auto& f = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    put(f, "txtAccount", 0, QStringLiteral("H001"));

    conn->refused << QStringLiteral("Billing..sp_VELK_UpdateAccountNum");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"There was an error in saving the data!\n\nThe statement failed on purpose."});
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(field("Select AccountNum From Patient_Data..tbPatient Where IDNum = '399101'"), "H003");
    // The refresh follows a successful change, so a refused one must not send it.
    EXPECT_TRUE(sent("Billing..spVelk_UpdateReceivableInfo").isEmpty());
    conn->refused.clear();

    recorder->clear();
    desktop.boxes.shown.clear();
    const int before = history();
    EXPECT_TRUE(f.Save());
    // The whole order matters. The split is read inside the transaction, before the update, and
    // the refresh is sent after the commit, so its failure cannot take the new account back.
    EXPECT_EQ(texts(), (QStringList{"BEGIN TRANSACTION",
                                    "Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbPatient WHERE IDNum = '399101'",
                                    "Billing..sp_VELK_UpdateAccountNum '399101',  'H001', 'DEMO'",
                                    "COMMIT TRANSACTION", "Billing..spVelk_UpdateReceivableInfo '399101', NULL ,'DEMO'"}));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    EXPECT_EQ(field("Select AccountNum From Patient_Data..tbPatient Where IDNum = '399101'"), "H001");
    EXPECT_EQ(field("Select AccountNum From Billing..tbVelkMaster Where IDNum = '399101'"), "H001");
    EXPECT_EQ(field("Select AccountStatus From Billing..tbVelkMaster Where IDNum = '399101'"), "2") << "the status is kept";
    // One save adds one history row. The newest is then read by the highest HistoryID and holds
    // H003 as the old account and H001 as the new.
    ASSERT_EQ(history(), before + 1);
    db::Recordset h = db.connection().open("Select top 1 OldAccountNum, NewAccountNum, UserID From Billing..tbVelkAccountNumHistory "
                                           "Where IDNum = '399101' Order By HistoryID desc");
    EXPECT_EQ((QStringList{h["OldAccountNum"].text(), h["NewAccountNum"].text(), h["UserID"].text()}), (QStringList{"H003", "H001", "DEMO"}));

    // The refresh fails after the commit: the account stays changed, and the user is told.
    auto& g = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    put(g, "txtAccount", 0, hospNum);
    conn->refused << QStringLiteral("Billing..spVelk_UpdateReceivableInfo");
    desktop.boxes.shown.clear();
    // Save still returns true, because the change itself is committed. The warning about the
    // refresh comes first and the success message second.
    EXPECT_TRUE(g.Save());
    EXPECT_EQ(field("Select AccountNum From Patient_Data..tbPatient Where IDNum = '399101'"), hospNum);
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.contains("could not be refreshed"));
    EXPECT_EQ(desktop.boxes.shown[1].text, "Data successfully saved!");
}

// A split admission keeps its account: the server refuses the change with the companies and
// what to do first, and so does the window, which reads the split again inside its save (the
// split may come after the window opened). Payments by share of a partition since removed stop
// it too until they are reversed; then the admission and its stored split move together, and
// the ledger's reading of the split and the company lines agree on the new account.
TEST_F(CorrectionsTest, ASplitAdmissionsAccountStaysWhileTheSplitOrItsPaymentsStand)
{
    // Hides the fixture's own account lookup, which other tests use to find a visit, for the
    // length of this test.
    const auto account = [&] { return field("Select AccountNum From Billing..tbVelkMaster Where IDNum = '399101'"); };
    const auto history = [&] { return db.count(QStringLiteral("Billing..tbVelkAccountNumHistory"), QStringLiteral("IDNum = '399101'")); };
    const auto change = [&](const char* to) {
        db.connection().execute(QStringLiteral("Billing..sp_VELK_UpdateAccountNum '399101', '%1', 'DEMO'").arg(QLatin1String(to)));
    };
    // Returns the server's error text, or an empty string when the call went through. It is not a
    // dry run: without an error the account has been changed.
    const auto refusal = [&](const char* to) {
        try {
            change(to);
        } catch (const db::Error& e) {
            return e.description();
        }
        return QString();
    };
    auto& f = fresh<frmUpDateAccountNum>(hospNum, QStringLiteral("399101"));
    // Typed while the admission is still whole; the split made next is unknown to the open window
    // until its save reads it.
    put(f, "txtAccount", 0, QStringLiteral("C002"));
    server("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 0, 2000, 0, 0, 0, 0, 'DEMO', "
           "0, 2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    const int before = history();
    // The server names the companies by code, while the window's message below gives their names
    // as well.
    EXPECT_EQ(refusal("C002"), "sp_VELK_UpdateAccountNum: '399101' is split among H003, H001; its account cannot be changed while "
                               "it is split. Remove the partition first.");
    recorder->clear();
    desktop.boxes.shown.clear();
    EXPECT_FALSE(f.Save());
    // Split since the window opened: the clerk is told among whom, in a sentence of the window's
    // own; the command, opened on a split admission, keeps the office's fixed sentence.
    const QString among = QStringLiteral("H003 (%1) and H001 (%2)")
                              .arg(field("Select Company From Build_File..tbCoCompany Where AccountNum = 'H003'"),
                                   field("Select Company From Build_File..tbCoCompany Where AccountNum = 'H001'"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("You cannot update the account number of 399101 because it is split "
                                                                "among %1. Remove the partition first; nothing was saved.")
                                                     .arg(among)});
    EXPECT_EQ(desktop.boxes.last().title, "Warning!");
    // The window stops before the update is sent, and the transaction it had begun to read the
    // split is closed again.
    EXPECT_TRUE(sent("Billing..sp_VELK_UpdateAccountNum").isEmpty());
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(account(), "H003");
    f.unload();
    app::commands::clear();
    adjustments::registerCommands();
    // Stands in for the list of patients from which the command takes its row. The hook is global
    // and holds references to this test, so it must be set back to nullptr before the test ends.
    ModVELK::ReadDockedList = [&] {
        ModVELK::DockedListRow r;
        r.listEnabled = r.hasSelectedRow = true;
        r.hospNum = hospNum;
        r.admissionNumber = QStringLiteral("399101");
        r.accountNum = QStringLiteral("H003");
        return r;
    };
    desktop.boxes.shown.clear();
    app::commands::run(QStringLiteral("mnuUpdateOfAccountNumber"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("You cannot update primary account number because this patient has "
                                                                "multiple accounts.")});
    // The command was refused before the window was loaded.
    EXPECT_FALSE(ui::form<frmUpDateAccountNum>().isLoaded());
    ModVELK::ReadDockedList = nullptr;
    app::commands::clear();

    // H001 pays 500 of its share; the partition is then removed while the payment stands.
    server("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID) "
           "values ('R-H1', '2026-03-01', 500, 'H001', 'H001')");
    // One payment takes two calls: CP carries the admission's number and AI an empty one, with the
    // same amount. A negative amount reverses the payment, so 500 followed by -500 leaves nothing
    // standing.
    const auto pay = [&](const char* amount) {
        for (const char* code : {"CP", "AI"})
            db.connection().execute(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '%2', '%3', '%4', 'DEMO', 'C', "
                                                   "'HM801', 'H', '', 'AR', 'H001', 'R-H1', ' 0', 'H001', '', 0, 0, 0, ''")
                                        .arg(QLatin1String(code[0] == 'C' ? "399101" : ""), hospNum, QLatin1String(code),
                                             QLatin1String(amount)));
    };
    pay("500");
    // The same procedure with the second company blank and the amounts at zero takes the partition
    // away, while the payment of 500 stays.
    server("Billing..sp_VELK_MultipleCompany '399101', 'H003', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 'DEMO', "
           "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    // The split is gone, so this refusal rests on the payment alone, and the text gives its
    // company and amount.
    EXPECT_EQ(refusal("C002"), "sp_VELK_UpdateAccountNum: '399101' has payments by share of 'H001' (500.00) standing; its account "
                               "cannot be changed until they are reversed.");
    EXPECT_EQ(history(), before);
    EXPECT_EQ(account(), "H003");

    // Reversed: the change goes through, and the stored split follows the admission.
    pay("-500");
    // This call makes the change; the empty text means that the server raised no error.
    EXPECT_EQ(refusal("C002"), QString());
    EXPECT_EQ(account(), "C002");
    EXPECT_EQ(history(), before + 1);
    EXPECT_EQ(field("Select PrimaryAccount From Billing..tbVelkMultipleCompanyMaster Where IDNum = '399101'"), "C002");
    // The sum of the admission's signed lines is the figure that both readings below must reach.
    const QString balance =
        db.scalar("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '399101'").toCurrency().twoDecimals();
    const db::Recordset shares = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399101'"));
    // With the partition removed a single share is left, and it must hold the new account and the
    // whole balance.
    ASSERT_EQ(shares.rows().size(), 1u);
    EXPECT_EQ(shares.rows()[0][1].text(), "C002");
    EXPECT_EQ(shares.rows()[0][3].toCurrency().twoDecimals(), balance);
    const db::Recordset lines = db.connection().open(QStringLiteral(
        "Select AccountNum, sum(SignedAmount) From Billing..vwVelkCompanyStatementLines Where IDNum = '399101' Group By AccountNum"));
    // The company lines are added up by account. One row means that no line was left behind under
    // H003 or H001.
    ASSERT_EQ(lines.rows().size(), 1u);
    EXPECT_EQ(lines.rows()[0][0].text(), "C002");
    EXPECT_EQ(lines.rows()[0][1].toCurrency().twoDecimals(), balance);
}

// Six calls the server must refuse: an admission that does not exist, NEW, a blank account, a zone
// for an unknown admission, an empty zone, and a discharge date of 31 February.
TEST_F(CorrectionsTest, TheAccountNumberProcedureRefusals)
{
    for (const QString& sql : {QStringLiteral("Billing..sp_VELK_UpdateAccountNum '999999', 'H001', 'DEMO'"),
                               QStringLiteral("Billing..sp_VELK_UpdateAccountNum 'NEW', 'H001', 'DEMO'"),
                               QStringLiteral("Billing..sp_VELK_UpdateAccountNum '399101', '  ', 'DEMO'"),
                               QStringLiteral("Billing..sp_VELK_SaveZoning '999999', 'Z1-01', '', '1', '2'"),
                               QStringLiteral("Billing..sp_VELK_SaveZoning '399101', '', '', '1', '2'"),
                               QStringLiteral("Billing..sp_VELK_SaveZoning '399101', 'Z1-01', '02/31/2026', '1', '2'")})
        EXPECT_THROW(db.connection().execute(sql), db::Error) << sql.toStdString();
}

TEST_F(CorrectionsTest, ZoningLoadsTheMasterFileAndTheBill)
{
    // A value that the test itself puts in the master file, so that finding it in the address box
    // shows where the box was read from.
    server("Update Patient_Data..tbMaster set Barangay = 'MASTER BRGY' where HospNum = '" + hospNum + "'");
    auto& f = fresh<frmZoningEntry>(hospNum, QStringLiteral("399101"));
    EXPECT_EQ(text(f, "txtIDNum"), "399101");
    EXPECT_EQ(text(f, "txtHospNum"), hospNum);
    EXPECT_EQ(text(f, "txtAccountNum"), "H003");
    EXPECT_EQ(text(f, "txtAddress", 1), "MASTER BRGY");
    EXPECT_EQ(text(f, "txtDcrDate"), "02/05/2026");
    EXPECT_EQ(text(f, "txtHospitalBill"), "10000") << "what was charged";
    EXPECT_EQ(text(f, "txtMedicalFee"), "4200");
    f.unload();

    // A visit that does not open: no account or dates, the master file and the amounts still.
    auto& none = fresh<frmZoningEntry>(hospNum, QStringLiteral("PNOSUCH"));
    // The address is found by hospital number and so survives an unknown visit. The account and
    // dates hang on the visit and stay empty, and the bill comes to 0.
    EXPECT_EQ(text(none, "txtAccountNum"), "");
    EXPECT_EQ(text(none, "txtDcrDate"), "  /  /    ");
    EXPECT_EQ(text(none, "txtAddress", 1), "MASTER BRGY");
    EXPECT_EQ(text(none, "txtHospitalBill"), "0");
}

// The button starts disabled and the first barangay found enables it. Later failures do not
// disable it again, so Save has to check the box itself.
TEST_F(CorrectionsTest, ZoningsSaveIsEnabledByAFoundBarangay)
{
    const QString barangay = field("Select min(Barangay) From Billing..tbVelkBarangay");
    const QString zone = field("Select Zone From Billing..tbVelkBarangay Where Barangay = '" + barangay + "'");
    auto& f = fresh<frmZoningEntry>(hospNum, QStringLiteral("399101"));
    QPushButton* save = f.control<QPushButton>(QStringLiteral("optOptions"), 0);
    EXPECT_FALSE(save->isEnabled());
    put(f, "txtBarangay", 0, QStringLiteral("NO SUCH PLACE"));
    EXPECT_TRUE(f.txtBarangay_Validate()) << "the focus always moves on";
    EXPECT_FALSE(save->isEnabled());
    put(f, "txtBarangay", 0, barangay);
    f.txtBarangay_Validate();
    // The name typed in the first box is replaced by its zone and moves to the second box.
    EXPECT_EQ(text(f, "txtBarangay", 0), zone);
    EXPECT_EQ(text(f, "txtBarangay", 1), barangay);
    EXPECT_TRUE(save->isEnabled());
    put(f, "txtBarangay", 0, QStringLiteral("NO SUCH PLACE"));
    f.txtBarangay_Validate();
    EXPECT_EQ(text(f, "txtBarangay", 0), "");
    EXPECT_EQ(text(f, "txtBarangay", 1), "");
    EXPECT_TRUE(save->isEnabled()) << "a failed search leaves Save as it was";
    desktop.boxes.shown.clear();
    // Three blanks count as no barangay, although the button is still enabled from the earlier
    // search.
    put(f, "txtBarangay", 0, QStringLiteral("   "));
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Please enter patient's barangay!"});
    EXPECT_EQ(desktop.boxes.last().title, "Warning");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkZoning"), QStringLiteral("IDNum = '399101'")), 0);
}

TEST_F(CorrectionsTest, ZoningsSaveTextRollbackAndReplacement)
{
    // The bare box carries the date mask, so an untouched date is slashes and blanks. That must go
    // out as an empty string, and a filled date as it stands.
    QLineEdit box;
    box.setInputMask(QStringLiteral("00/00/0000; "));
    box.setText(QStringLiteral("  /  /    "));
    EXPECT_EQ(adjustments::dischargeDateToSend(&box), "");
    box.setText(QStringLiteral("02/05/2026"));
    EXPECT_EQ(adjustments::dischargeDateToSend(&box), "02/05/2026");

    auto& f = fresh<frmZoningEntry>(hospNum, QStringLiteral("399101"));
    // Save sends the text of this box; the zone is put in directly, without the search.
    put(f, "txtBarangay", 0, QStringLiteral("Z1-02"));
    conn->refused << QStringLiteral("Billing..sp_VELK_SaveZoning");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"There was an error in saving the data!\n\nThe statement failed on purpose."});
    EXPECT_FALSE(conn->inTransaction());
    conn->refused.clear();
    recorder->clear();
    desktop.boxes.shown.clear();
    EXPECT_TRUE(f.Save());
    // Unlike the account number's save, this one sends its single statement between BEGIN and
    // COMMIT and nothing afterwards.
    EXPECT_EQ(texts(), (QStringList{"BEGIN TRANSACTION", "Billing..sp_VELK_SaveZoning '399101',  'Z1-02', '02/05/2026',   '10000', '4200'",
                                    "COMMIT TRANSACTION"}));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");

    // A later save replaces the row; an empty discharge date is stored as none.
    server("Update Patient_Data..tbPatient set DcrDate = NULL where IDNum = '399101'");
    // Opened anew so that the header reads the discharge date just removed; the window from before
    // would still show 02/05/2026.
    auto& g = fresh<frmZoningEntry>(hospNum, QStringLiteral("399101"));
    put(g, "txtBarangay", 0, QStringLiteral("Z2-01"));
    recorder->clear();
    EXPECT_TRUE(g.Save());
    EXPECT_EQ(sent("Billing..sp_VELK_SaveZoning"), QStringList{"Billing..sp_VELK_SaveZoning '399101',  'Z2-01', '',   '10000', '4200'"});
    db::Recordset rs = db.connection().open("Select Zone, DcrDate, HospitalBill, MedicalFee, UserID From Billing..tbVelkZoning Where IDNum = '399101'");
    // One row after two saves: the second took the place of the first. The empty date sent is
    // stored as null.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["Zone"].text(), "Z2-01");
    EXPECT_TRUE(rs["DcrDate"].isNull());
    EXPECT_EQ(rs["HospitalBill"].text(), "10000");
    EXPECT_EQ(rs["UserID"].text(), "DEMO") << "the user of the open log-in";
}

// Takes the account command through its guards in order, the invoice question and then the split,
// and ends with the zoning command on the same patient.
TEST_F(CorrectionsTest, TheGuardedUpdateAndTheZoningCommand)
{
    app::commands::clear();
    adjustments::registerCommands();
    // The commands take the patient from this hook, not from a window. It is global, so it is
    // cleared at the end together with the command table.
    ModVELK::ReadDockedList = [&] {
        ModVELK::DockedListRow r;
        r.listEnabled = r.hasSelectedRow = true;
        r.hospNum = hospNum;
        r.admissionNumber = QStringLiteral("399101");
        r.accountNum = QStringLiteral("H003");
        return r;
    };
    app::commands::run(QStringLiteral("mnuUpdateOfAccountNumber"));
    ASSERT_EQ(desktop.windows.names(), QStringList{"frmUpDateAccountNum"});
    // The window is not modal, so the command returns with it open, and the test unloads it before
    // running the command again.
    EXPECT_FALSE(desktop.windows.shown.back().modal);
    EXPECT_EQ(ui::form<frmUpDateAccountNum>().AdmissionNumber, "399101");
    ui::form<frmUpDateAccountNum>().unload();

    // Invoiced: a question first; No ends it. A split account is refused after the question.
    server("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate) values ('00009001', 'I', 'H003', '2026-02-10')");
    // This detail line for admission 399101 is what brings on the invoice question.
    server("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum, HospitalBill, ProfessionalFee) "
           "values ('00009001', 'I', '399101', 'H003', 9000, 3700)");
    desktop.boxes.answer(ui::Answer::No);
    app::commands::run(QStringLiteral("mnuUpdateOfAccountNumber"));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Patient's account has already been invoiced. Do you wish to proceed?"});
    // The count stays at the one opening from before, so answering No opened nothing.
    EXPECT_EQ(desktop.windows.shown.size(), 1u);
    // Marks the admission as split directly in its row. After a Yes to the invoice question the
    // split still stops the command, so the two guards apply one after the other.
    server("Update Patient_Data..tbPatient set isMultiple = 1 where IDNum = '399101'");
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::Yes);
    app::commands::run(QStringLiteral("mnuUpdateOfAccountNumber"));
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Patient's account has already been invoiced. Do you wish to proceed?",
                                                  "You cannot update primary account number because this patient has multiple accounts."}));
    EXPECT_EQ(desktop.boxes.last().title, "Warning!");
    EXPECT_EQ(desktop.windows.shown.size(), 1u);

    // Zoning opens for the same admission although it is invoiced and marked as split.
    app::commands::run(QStringLiteral("Zoning"));
    EXPECT_EQ(desktop.windows.names(), (QStringList{"frmUpDateAccountNum", "frmZoningEntry"}));
    EXPECT_FALSE(desktop.windows.shown.back().modal);
    ModVELK::ReadDockedList = nullptr;
    app::commands::clear();
}

} // namespace
