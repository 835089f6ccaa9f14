// The shared account writes (charge lines, receivable accounts, master records, the receivable
// status) and the number series, against the demo hospital.
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/number_series.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using testsupport::DemoDatabase;

namespace {

// Fixture for the tests that go through the demo database. The desktop stands in for the screen,
// so message boxes and pointer changes can be read back. HospitalInfo outlives a single test,
// which is why it is put back here and not left to each test.
class AccountWritesTest : public testsupport::DbTest {
protected:
    // The base fixture is built first, so anything it traced is dropped and the exact trace lists
    // below start at the test's own first statement.
    AccountWritesTest() { db.trace().clear(); }
    // Some tests set ClientName, which changes the form of the numbers. The destructor also runs
    // after a failed ASSERT, so a site's format can't leak into the next test.
    ~AccountWritesTest() override { ModVELK::HospitalInfo = {}; }
    ui::ScriptedDesktop desktop;
};

// The patient type is derived from idnum: "300001" gives "I", "P900001" gives "O". The hospital
// number is fixed, so a test for another patient must overwrite HospNum. The values are positional
// and all text, so two swapped slots would still compile.
ModAR::ChargeLine bill(const QString& idnum, const QString& amount)
{
    return {ModAR::PatientType(idnum), idnum, "00100001", "", "BF", "", "1", amount, "DEMO", "OPD", "D", ""};
}

TEST(AccountWriteTexts, EachWriterSendsItsSlotsExactly)
{
    const ModAR::ChargeLine doctor{"O", "P500002", "00100002", "", "MD", "1005", "1", "2500.00", "DEMO", "OPD", "P", ""};
    const ModAR::ManualPostingRecord posting{" 00100002 ", "P500002", "03/10/2026", "03/10/2026", " C001 ", "04/09/2026",
                                             "", "", "", "", "", "DEMO", "03/09/2026", "41"};
    const ModAR::MasterRecord master{"00100002", "CRUZ", "ANA", "", "1 MAIN", "POBLACION", "1100", "F", "", "41", "1",
                                     "COMPANY"};
    // The comparison is character for character, including doubled spaces and the blanks around
    // commas, so tidying a statement's layout fails here. An empty status is sent as a bare NULL,
    // while empty values in the other writers go out as ''.
    const struct {
        QString built, expected;
    } cases[] = {
        {ModAR::SaveChargesStatement(bill("300001", "15000.50")),
         "BILLING..sp_VELK_SaveCharges 'I', '300001', '00100001', '', 'BF', '', '1', '15000.50', 'DEMO', 'OPD', 'D', ''"},
        {ModAR::SaveChargesStatement(doctor),
         "BILLING..sp_VELK_SaveCharges 'O', 'P500002', '00100002', '', 'MD', '1005', '1', '2500.00', 'DEMO', 'OPD', 'P', ''"},
        // Slots 1 and 5 trimmed; five empty guarantor values still sent.
        {ModAR::SaveManualPostingStatement(posting),
         "Billing..sp_Velk_ManualPosting  '00100002' , 'P500002', '03/10/2026', '03/10/2026', 'C001',  '04/09/2026', "
         "'', '', '', '', '', 'DEMO', '03/09/2026', '41'"},
        {ModAR::UpdateMasterFileStatement(master),
         "Billing..sp_VELK_UpdateMasterFile '00100002', 'CRUZ', 'ANA', '', '1 MAIN', 'POBLACION', '1100', 'F', '', "
         "'41', '1', 'COMPANY'"},
        {ModAR::UpdateReceivableInfoStatement("300001", "2", "DEMO"),
         "Billing..spVelk_UpdateReceivableInfo '300001','2','DEMO'"},
        {ModAR::UpdateReceivableInfoStatement("300001", "", "DEMO"),
         "Billing..spVelk_UpdateReceivableInfo '300001', NULL ,'DEMO'"},
        // An apostrophe can never end a value early.
        {ModAR::UpdateMasterFileStatement({"1", "O'HARA", "", "", "", "", "", "", "", "", "", ""}),
         "Billing..sp_VELK_UpdateMasterFile '1', 'O''HARA', '', '', '', '', '', '', '', '', '', ''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// Only a number made wholly of digits, once outer blanks are trimmed, counts as an inpatient's. A
// sign, a letter or an empty text gives "O", so "-5" is not read as a number.
TEST(AccountWriteTexts, PatientTypeFollowsTheAdmissionNumber)
{
    const struct {
        const char* idnum;
        const char* type;
    } cases[] = {{"300001", "I"}, {" 300001 ", "I"}, {"P500001", "O"}, {"NEW", "O"}, {"", "O"}, {"12A", "O"}, {"-5", "O"}};
    for (const auto& c : cases)
        EXPECT_EQ(ModAR::PatientType(c.idnum), c.type) << c.idnum;
}

// The three writes share hospital number 00300001 and build on each other: first the master
// record, then the receivable account for P900001, then a charge line on that account.
TEST_F(AccountWritesTest, WritersStoreTheirRowsAndReportAFailureWithItsText)
{
    EXPECT_TRUE(ModAR::UpdateMasterFile(db.connection(), {"00300001", "CRUZ", "ANA", "", "1 MAIN", "", "1100", "F",
                                                          "02/28/1980", "46", "1", "COMPANY"}));
    EXPECT_TRUE(ModAR::SaveManualPosting(db.connection(), {"00300001", "P900001", "03/10/2026", "03/10/2026", "",
                                                           "04/09/2026", "", "", "", "", "", "DEMO", "03/10/2026", "46"}));
    ModAR::ChargeLine line = bill("P900001", "1500.00");
    // bill() fills in 00100001; the line has to carry the patient created above instead.
    line.HospNum = "00300001";
    EXPECT_TRUE(ModAR::SaveCharges(db.connection(), line));
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum = 'P900001' and RevenueID = 'BF' and DrCr = 'D'"), 1);
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "IDNum = 'P900001'"), 1);
    EXPECT_TRUE(desktop.boxes.shown.empty());
    // Three writes have run, yet exactly two pointer entries are expected, both Default. A writer
    // that begins or ceases to touch the pointer changes this list.
    EXPECT_EQ(desktop.pointer.screenSequence(), (std::vector<ui::Pointer>{ui::Pointer::Default, ui::Pointer::Default}));

    // The last two characters are letters O, not zeros, so the amount is no number. The message
    // must quote the text, which lets the user see what was refused.
    line.Amount = "15OO";
    EXPECT_FALSE(ModAR::SaveCharges(db.connection(), line));
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_EQ(desktop.boxes.last().title, "Error!");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(desktop.boxes.last().text.contains("15OO"));
    // Still the one row from the good write: the refused charge left nothing behind.
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum = 'P900001'"), 1);
    // Fields left out of the braces are empty strings. Each of these two refusals adds one box to
    // the one already shown, which makes the three counted below.
    EXPECT_FALSE(ModAR::SaveManualPosting(db.connection(), {"09999999", "P900002"}));
    EXPECT_FALSE(ModAR::UpdateMasterFile(db.connection(), {"", "X"}));
    EXPECT_EQ(desktop.boxes.shown.size(), 3u);
}

// The series lives in a single row. With no row the draw inserts 1, and afterwards it reads the
// row and writes the value plus one. Site and flag change only the letters around the number, not
// the counter.
TEST_F(AccountWritesTest, ChargeSlipStartsTheSeriesAndCountsOnPerSite)
{
    // Sent straight to the server and not through the connection, so this statement does not
    // appear in the trace compared below.
    db.server().execute("Delete from BILLING..tbBillChargeSlip");
    EXPECT_EQ(ModAR::GetNewChargeSlipNum(db.connection(), false), "C1AR");
    EXPECT_EQ(ModAR::GetNewChargeSlipNum(db.connection(), false), "C2AR");
    // Two draws of four statements each. The read and the write sit in one transaction, and the
    // result of the read decides between INSERT and UPDATE.
    EXPECT_EQ(db.trace().texts(),
              (std::vector<QString>{"BEGIN TRANSACTION", "select * from BILLING..tbBillChargeSlip",
                                    "INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 1 )",
                                    "COMMIT TRANSACTION", "BEGIN TRANSACTION", "select * from BILLING..tbBillChargeSlip",
                                    "UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 2 ", "COMMIT TRANSACTION"}));
    // A NULL counter counts as zero, so the next draw is 1. The row exists, so it is updated and
    // the table still holds one row after both draws.
    db.server().execute("Update BILLING..tbBillChargeSlip set LastChargeSlipNumber = NULL");
    ModVELK::HospitalInfo.ClientName = "WENFIK";
    EXPECT_EQ(ModAR::GetNewChargeSlipNum(db.connection(), false), "B1");
    // The flag changes the prefix but draws from the same counter, hence 2 directly after B1.
    EXPECT_EQ(ModAR::GetNewChargeSlipNum(db.connection(), true), "PK2");
    EXPECT_EQ(db.count("BILLING..tbBillChargeSlip"), 1);

    // Inside the caller's transaction the draw is part of it: no second begin.
    db.trace().clear();
    db.connection().beginTrans();
    EXPECT_EQ(ModAR::GetNewChargeSlipNum(db.connection(), false), "B3");
    db.connection().commitTrans();
    // Begin, select, update and commit. A draw that opened and closed a transaction of its own
    // would make it six.
    EXPECT_EQ(db.trace().texts().size(), 4u);
}

// For these series a procedure on the server raises the counter and a second statement reads it
// back. Both run in one transaction, as otherwise another workstation's draw could slip in between
// and its number be read.
TEST_F(AccountWritesTest, ServerCountersAreReadBackWithEachSitesDigits)
{
    // The counters from the start: no invoice of the demo's to lift them past.
    db.server().execute("Delete from Billing..tbVelkInvoiceMaster");
    db.server().execute("Update Billing..tbVelkBSNum set BSNum = 0, BSIPDNum = 0, BSOPDNum = 0");
    db.trace().clear();
    EXPECT_EQ(ModVELK::GetNewBSNum(db.connection()), "00000001");
    EXPECT_EQ(db.trace().texts(),
              (std::vector<QString>{"BEGIN TRANSACTION", "Billing..sp_VELK_GetNewBSNum",
                                    "Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbVelkBSNum",
                                    "COMMIT TRANSACTION"}));
    // This site pads to six digits where the default is eight, so counter 2 becomes "000002".
    ModVELK::HospitalInfo.ClientName = "TARQ";
    EXPECT_EQ(ModVELK::GetNewBSNum(db.connection()), "000002");
    // The width is a minimum: 123456788 plus one has nine digits and comes back whole, not cut to
    // six.
    db.server().execute("Update Billing..tbVelkBSNum set BSNum = 123456788");
    EXPECT_EQ(ModVELK::GetNewBSNum(db.connection()), "123456789");

    // IPD and OPD count apart, so OPD starts at 1 after two IPD draws. ClientName is still TARQ
    // here, which shows that the numbers by type keep eight digits at that site.
    EXPECT_EQ(ModVELK::GetNewBSNumByType(db.connection(), "IPD"), "00000001");
    EXPECT_EQ(ModVELK::GetNewBSNumByType(db.connection(), "IPD"), "00000002");
    EXPECT_EQ(ModVELK::GetNewBSNumByType(db.connection(), "OPD"), "00000001");
    // Past the demo's own share documents.
    const qint64 obShare = db.scalar(QStringLiteral("Select OBShareNum from Billing..tbVelkLastNumber")).toLong();
    EXPECT_EQ(ModVELK::GetNewOBShareNum(db.connection()), QStringLiteral("%1").arg(obShare + 1, 8, 10, QLatin1Char('0')));
    db.server().execute("Update Billing..tbVelkLastNumber set ERShareNum = 122");
    EXPECT_EQ(ModVELK::GetNewERShareNum(db.connection()), "00000123");
    // The ER draw in between has not moved the OB series: it goes on from obShare + 1 to obShare +
    // 2.
    EXPECT_EQ(ModVELK::GetNewOBShareNum(db.connection()), QStringLiteral("%1").arg(obShare + 2, 8, 10, QLatin1Char('0')));
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(AccountWritesTest, NewPatientNumbersComeThroughTheOutputParameter)
{
    const QString hosp = ModAR::GetNewHospNum(db.connection());
    // The expected number is the first one after all patients the demo creates, computed from the
    // demo's own counts so that it follows a change in their size. A sum of 100250 would read
    // "00100250".
    EXPECT_EQ(hosp, QStringLiteral("%1").arg(100001 + DemoDatabase::kPatients + server::demoFamilyPatients(DemoDatabase::kPatients)
                                           + server::demoLedgerPatients(DemoDatabase::kPatients),
                                       8, 10,
                                       QLatin1Char('0')));
    const QString visit = ModAR::GetNewOPDNum(db.connection());
    EXPECT_TRUE(visit.startsWith('P') && visit.size() == 7) << visit.toStdString();
    const QString admission = ModAR::GetNewAdmissionNum(db.connection());
    EXPECT_EQ(ModAR::PatientType(admission), "I");
    // One call per number, with no transaction and no read-back, since the value returns with the
    // call itself.
    EXPECT_EQ(db.trace().texts(),
              (std::vector<QString>{"Patient_Data..sp_adm_GetNewHospNum", "Patient_Data..sp_aopd_GetNewOPDID",
                                    "Patient_Data..sp_adm_GetTempIDNum"}));
    EXPECT_NE(ModAR::GetNewOPDNum(db.connection()), visit);
    EXPECT_TRUE(desktop.boxes.shown.empty());

    // Each draw sends one statement, so failAt moves on by one before every further draw. A failed
    // draw gives an empty text and a message, and callers must check for the empty text before
    // using it.
    testsupport::FailingConnection failing(db.serverPtr(), 1);
    EXPECT_EQ(ModAR::GetNewHospNum(failing), "");
    failing.failAt = 2;
    EXPECT_EQ(ModAR::GetNewOPDNum(failing), "");
    failing.failAt = 3;
    EXPECT_EQ(ModAR::GetNewAdmissionNum(failing), "");
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Unable to assign a new hospnum", "Unable to assign a new OPD Number",
                                                  "Unable to assign a new Admission Number"}));
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
}

// Two workstations drawing at the same moment, each on its own connection to one database file:
// every draw takes the write lock for its read and its update, so no number is given twice.
TEST(NumberSeriesAcrossWorkstations, NoNumberIsDrawnTwice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.db");
    // Done before the threads start, so neither workstation has to create the tables while the
    // other is already drawing.
    server::openOffice(file); // the schema, once
    constexpr int kDraws = 40;
    // One list per thread, so collecting the numbers needs no lock.
    std::vector<QString> drawn[2];
    auto workstation = [&](int w) {
        auto s = std::shared_ptr<server::Server>(server::openOffice(file));
        server::EmbeddedConnection c(s);
        for (int i = 0; i < kDraws; ++i) {
            drawn[w].push_back(ModAR::GetNewChargeSlipNum(c, false));
            drawn[w].push_back(ModVELK::GetNewBSNum(c));
            drawn[w].push_back(ModVELK::GetNewOBShareNum(c));
        }
    };
    std::thread first(workstation, 0), second(workstation, 1);
    first.join();
    second.join();
    // Each series apart (the invoice and share series share their digits).
    QSet<QString> slips, invoices, shares;
    // The position in the list tells the series: 0 slip, 1 invoice, 2 share, repeating. This
    // relies on the order of the three draws in the loop above.
    for (const auto& list : drawn)
        for (size_t i = 0; i < list.size(); ++i)
            (i % 3 == 0 ? slips : i % 3 == 1 ? invoices : shares).insert(list[i]);
    // A set drops repeats, so a size of 80 from two times 40 draws proves that all numbers differ.
    EXPECT_EQ(slips.size(), 2 * kDraws);
    EXPECT_EQ(invoices.size(), 2 * kDraws);
    EXPECT_EQ(shares.size(), 2 * kDraws);
    // Both series start at 1, so 80 draws must reach C80AR and 00000080. These forms need the
    // default ClientName, which the fixture above restores.
    EXPECT_TRUE(slips.contains(QStringLiteral("C%1AR").arg(2 * kDraws)));
    EXPECT_TRUE(invoices.contains(QStringLiteral("%1").arg(2 * kDraws, 8, 10, QLatin1Char('0'))));
}

} // namespace
