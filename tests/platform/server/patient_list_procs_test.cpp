// The procedures of the patient lists: the searches and their columns, blocklisting, the
// remarks of the open log-in, the invoice number of an admission; and the demo rows that give
// every search something to find.
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "support/db_fixture.h"
#include "platform/server/engine/server.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// These tests send procedure calls to the demo database and compare the returned columns, row
// counts and stored state with fixed expectations. A statement goes through run to the client
// connection and comes back as a record set, which columnValues reduces to one column where only
// that matters. Several tests first rewrite demo rows straight on the server, so the search that
// follows has a known row to find or to miss. The refusals are checked as db::Error coming back
// through the same connection. The last test works without the fixture and checks how the demo
// lays out its hospital numbers.
class PatientListProcs : public testsupport::DbTest {
protected:
    db::Recordset run(const QString& statement) { return db.connection().execute(statement); }
    // Keeps the order of the rows and any repeated values, so callers can check sorting as well as
    // content. The field must name a column of the set, since its index goes straight into the
    // row.
    QStringList columnValues(const db::Recordset& rs, const char* field)
    {
        QStringList out;
        for (const auto& row : rs.rows())
            out << row[rs.fieldIndex(QLatin1String(field))].toString();
        return out;
    }
};

TEST_F(PatientListProcs, TheListsReturnTheirColumnsInOrder)
{
    struct Case {
        const char* statement;
        QStringList columns;
    };
    // Three of the lists share this layout. The comparison of names is case-sensitive, so dcrDate
    // here and DcrDate in the consultations list are two separate expectations.
    const QStringList admissions = {"PatientType", "HospNum", "IDNum", "LastName", "FirstName", "MiddleName",
                                    "AdmDate", "dcrDate", "BillingDate", "AccountNum"};
    const Case kCases[] = {
        {"Billing..sp_VELK_LoadMasterFile 'BAROSA','',''", {"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "AccountNum"}},
        {"Billing..sp_VELK_LoadInPatients 'BAROSA','',''", admissions},
        {"Billing..sp_VELK_LoadOutPatients 'BAROSA','',''", admissions},
        {"Billing..sp_VELK_LoadAllAdmissions 'BAROSA','',''", admissions},
        // The list of patients reads columns 0, 7 and 8 by position.
        {"Billing..sp_VELK_Load_AllConsultationsInAndOut 'BAROSA'",
         {"HospNum", "LastName", "FirstName", "MiddleName", "AdmDate", "DcrDate", "PatientType", "AccountNum", "IDNum"}},
        {"Patient_Data..sp_Adm_MasterPatientSearch 'BAROSA','','','','','',0,0",
         {"LastName", "FirstName", "MiddleName", "HospNum", "Sex", "BirthDate", "Age", "Address"}},
    };
    for (const Case& c : kCases) {
        const db::Recordset rs = run(QLatin1String(c.statement));
        // Compares names and positions together: a column moved or inserted fails here even though
        // all the names are still present.
        EXPECT_EQ(rs.fieldNames(), c.columns) << c.statement;
        // Column names alone would also match on an empty result, so the search must return at
        // least one row.
        EXPECT_GT(rs.recordCount(), 0) << c.statement;
    }
}

TEST_F(PatientListProcs, NamesArePrefixesAndNumbersWholeKeys)
{
    // Counted from the data rather than written as a number, so the test follows the size of the
    // demo. It equals the result for 'bar' only while no other last name in the master file starts
    // with those letters.
    const int barosa = db.count("Patient_Data..tbMaster", "LastName = 'BAROSA'");
    struct Case {
        const char* statement;
        int rows; // -1: compare with `barosa`
    };
    const Case kCases[] = {
        {"Billing..sp_VELK_LoadMasterFile 'bar','',''", -1},
        {"Billing..sp_VELK_LoadMasterFile '  BAROSA ','',''", -1},
        {"Billing..sp_VELK_LoadMasterFile 'BAR%','',''", 0},     // a percent sign is a character
        {"Billing..sp_VELK_LoadMasterFile '_AROSA','',''", 0},   // and so is an underscore
        {"Billing..sp_VELK_LoadMasterFile 'O''BAROSA','',''", 0}, // an apostrophe is no end
        {"Billing..sp_VELK_LoadMasterFile '','',''", 0},          // nothing asked: nothing listed
        {"Billing..sp_VELK_LoadMasterFile '','00100001',''", 1},
        {"Billing..sp_VELK_LoadMasterFile '','100001',''", 1},    // without the leading zeros
        {"Billing..sp_VELK_LoadMasterFile '','1000',''", 0},
        {"Billing..sp_VELK_LoadAllAdmissions '','','300001'", 1},
        {"Billing..sp_VELK_LoadOutPatients '','','300001'", 0},
        {"Billing..sp_VELK_LoadAllAdmissions '   ','  ',''", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(run(QLatin1String(c.statement)).recordCount(), c.rows < 0 ? barosa : c.rows) << c.statement;

    // "Last, First": both prefixes.
    const db::Recordset one = run("Select top 1 LastName, FirstName From Patient_Data..tbMaster Where LastName = 'DELMORE'");
    // Takes the first three letters of a first name that is really stored, so at least that
    // patient must match. The lower-case last name shows that case does not matter on this path
    // either.
    const db::Recordset found = run(QStringLiteral("Billing..sp_VELK_LoadMasterFile 'delmore, %1','',''")
                                        .arg(one.field(1).toString().left(3)));
    // Stops the test on an empty result, because the loop below would then check nothing and pass.
    ASSERT_GT(found.recordCount(), 0);
    for (const QString& first : columnValues(found, "FirstName"))
        EXPECT_TRUE(first.startsWith(one.field(1).toString().left(3))) << first.toStdString();
    // The master file by an admission number: that admission's patient.
    const QString hospNum = db.scalar("Select HospNum From Patient_Data..tbPatient Where IDNum = '300001'").toString();
    // Comparing with a one-element list also proves that the patient is listed once.
    EXPECT_EQ(columnValues(run("Billing..sp_VELK_LoadMasterFile '','','300001'"), "HospNum"), QStringList({hospNum}));
}

// A clerk types a name as it sounds: a last name with Ñ is found by "ñ" in either case (and not
// by "n"), and lists sort it beside N, before O, as the hospital's server does; the search
// stays a search of the name index.
TEST_F(PatientListProcs, MarkedLettersAreFoundInEitherCaseAndSortBesideTheirLetter)
{
    // Taken from the admissions, not the master file, so each of the four patients has an
    // admission for the admission searches to list. Grouping makes the four numbers distinct, one
    // for each name below.
    const db::Recordset patients =
        run("Select top 4 HospNum From Patient_Data..tbPatient Group By HospNum Order By HospNum");
    ASSERT_EQ(patients.recordCount(), 4);
    // The names tell three sort orders apart. With Ñ as a letter of its own after N, YBANZA comes
    // before YBAÑEZ; with Ñ equal to N, YBAÑEZ would fall between YBANEZ and YBANZA; by character
    // code it would come last, after YBAOA.
    const char* const kNames[] = {"YBAÑEZ", "YBANEZ", "YBAOA", "YBANZA"};
    for (int i = 0; i < 4; ++i)
        db.server().execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = '%1' Where HospNum = '%2'")
                                .arg(QString::fromUtf8(kNames[i]), patients.rows()[size_t(i)][0].toString()));
    // The names in the order listed, each once.
    auto names = [&](const char* statement) {
        QStringList out;
        // A patient with several admissions gives several rows, and only neighbouring repeats are
        // folded. A name that turned up again further down the list would stay in the result twice
        // and fail the comparison.
        for (const QString& n : columnValues(run(QString::fromUtf8(statement)), "LastName"))
            if (out.isEmpty() || out.back() != n)
                out << n;
        return out;
    };
    struct Case {
        const char* statement;
        QStringList names;
    };
    const Case kCases[] = {
        {"Billing..sp_VELK_LoadMasterFile 'ybañez','',''", {"YBAÑEZ"}},
        {"Billing..sp_VELK_LoadMasterFile 'Ybañ','',''", {"YBAÑEZ"}},
        {"Billing..sp_VELK_LoadMasterFile 'YBAN','',''", {"YBANEZ", "YBANZA"}},
        {"Billing..sp_VELK_LoadMasterFile 'yba','',''", {"YBANEZ", "YBANZA", "YBAÑEZ", "YBAOA"}},
        {"Billing..sp_VELK_LoadAllAdmissions 'YBAÑ','',''", {"YBAÑEZ"}},
        {"Billing..sp_VELK_LoadAllAdmissions 'yba','',''", {"YBANEZ", "YBANZA", "YBAÑEZ", "YBAOA"}},
        {"Billing..sp_VELK_Load_AllConsultationsInAndOut 'ybañ'", {"YBAÑEZ"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(names(c.statement), c.names) << c.statement;

    QString plan;
    sqlite3_stmt* st = nullptr;
    // The prefix search is written out as a half-open range on the last name and translated to
    // SQLite's dialect. EXPLAIN QUERY PLAN reports how the query would be run without running it.
    const QByteArray sql = ("EXPLAIN QUERY PLAN " +
                            db.server().translate("Select HospNum From Patient_Data..tbMaster M Where M.LastName >= 'ybañ' "
                                                  "and M.LastName < 'ybaño' Order By M.LastName"))
                               .toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(db.server().handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
    // Column 3 of each plan row is the readable detail; the columns before it are only node
    // numbers.
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
    sqlite3_finalize(st);
    // Both bounds must appear as index constraints; SQLite prints >= as ">?" here. It uses an
    // index for a comparison only when their collations agree, so a mismatch between the column
    // and its index would show up as a scan.
    EXPECT_TRUE(plan.contains(QLatin1String("SEARCH M USING INDEX Patient_Data__ixMaster_LastName (LastName>? AND LastName<?)")))
        << plan.toStdString();
}

TEST_F(PatientListProcs, BlocklistingSwitchesAndRefusesAnUnknownPatient)
{
    // Reads the column again on each call, so every check sees what the last procedure call
    // stored.
    auto status = [&] { return db.scalar("Select PatientStatus From Patient_Data..tbMaster Where HospNum = '00100002'").toString(); };
    // Starts from a cleared status, since the expected sequence below depends on the first call
    // being the one that blocklists.
    db.server().execute("Update Patient_Data..tbMaster Set PatientStatus = '' Where HospNum = '00100002'");
    // The same call alternates: empty becomes B, B becomes empty, and empty becomes B again.
    const char* const kAfter[] = {"B", "", "B"};
    for (const char* expected : kAfter) {
        run("Billing..sp_Velk_BlockListOrRevokeBlocklisting '00100002'");
        EXPECT_EQ(status(), QLatin1String(expected));
    }
    // Lower-case "b" is no blocklisting: the switch blocklists.
    db.server().execute("Update Patient_Data..tbMaster Set PatientStatus = 'b' Where HospNum = '00100002'");
    // A comparison that ignored case would take 'b' for blocklisted and clear it, leaving an empty
    // status instead of B.
    run("Billing..sp_Velk_BlockListOrRevokeBlocklisting '00100002'");
    EXPECT_EQ(status(), "B");
    // An unknown number must raise an error; an update that merely touched no rows would look like
    // success to the caller.
    EXPECT_THROW(run("Billing..sp_Velk_BlockListOrRevokeBlocklisting '99999999'"), db::Error);
}

TEST_F(PatientListProcs, RemarksGoToTheOpenLogInsOfTheEmployee)
{
    run("Billing..SP_Billing_UserLogin '','DEMO', 'LogIn (VELK):', '03/16/2026 8:00:00 AM', 'OLD;'");
    // Ends the first DEMO log-in before the second begins, so the employee has one closed and one
    // open row when the remark is written.
    run("Billing..SP_Billing_UserLogin_Update 'DEMO'");
    run("Billing..SP_Billing_UserLogin '','DEMO', 'LogIn (VELK):', '03/16/2026 9:00:00 AM', ''");
    run("Billing..SP_Billing_UserLogin '','CLERK', 'LogIn (VELK):', '03/16/2026 9:00:00 AM', ''");
    run("Billing..sp_Billing_UpdateLogRemarks 'DEMO', 'Exit program;'");
    // In log-in order: the closed DEMO row keeps its own remark, the open one takes the new text,
    // and CLERK's open row stays empty. The whole table is compared, so the test relies on it
    // holding no other log-ins.
    EXPECT_EQ(columnValues(run("Select Remarks From Billing..tbBilling_UserLogin Order By logsequence"), "Remarks"),
              QStringList({"OLD;", "Exit program;", ""}));
}

TEST_F(PatientListProcs, TheInvoiceNumberSkipsCancelledInvoices)
{
    // The cancelled invoice has the higher number and the later date, so a lookup that simply took
    // the latest would return 00000102 instead of 00000101.
    db.server().execute("Insert Into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, Status) "
                        "Values ('00000101', 'I', 'H001', '01/05/2026', ''), ('00000102', 'I', 'H001', '02/05/2026', 'C')");
    db.server().execute("Insert Into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) "
                        "Values ('00000101', 'I', '399999', 'H001'), ('00000102', 'I', '399999', 'H001')");
    auto number = [&](const char* account) {
        return db.scalar(QStringLiteral("Select Billing.dbo.fnGetInvoiceNum('399999', '%1')").arg(QLatin1String(account)));
    };
    EXPECT_EQ(number("H001").toString(), "00000101");
    EXPECT_EQ(number("H002").toString(), "");
    // No invoice under that account gives an empty string, not null. It is checked separately
    // because the text alone may not tell the two apart.
    EXPECT_FALSE(number("H002").isNull());
}

TEST_F(PatientListProcs, TheMasterPatientSearchMatchesTheBirthDatePartsGiven)
{
    // The distinct last name limits the search to this one patient, so each count below is 1 or 0
    // depending on the birth date alone.
    db.server().execute("Update Patient_Data..tbMaster Set BirthDate = '05/07/1985', LastName = 'BIRTHOLA', Sex = 'F' "
                        "Where HospNum = '00100005'");
    struct Case {
        const char* birth;
        int rows;
    };
    // The criterion is written year, month, day, while the stored date has the month first. Parts
    // left out match anything: "1985.05" ignores the day, and ".05" has an empty year and matches
    // on the month. A part that is given must agree, so day 08 misses a birth on the 7th.
    const Case kCases[] = {{"1985.05.07", 1}, {"1985.05", 1}, {"1985", 1}, {".05", 1}, {"1985.05.08", 0}, {"1986", 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(run(QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch 'BIRTHOLA','','','F','','%1',0,0")
                          .arg(QLatin1String(c.birth)))
                      .recordCount(),
                  c.rows)
            << c.birth;
    // The name matches but the stored sex is F, so the criteria narrow each other rather than
    // adding rows.
    EXPECT_EQ(run("Patient_Data..sp_Adm_MasterPatientSearch 'BIRTHOLA','','','M','','',0,0").recordCount(), 0);
    // Criteria that ask nothing find nothing, rather than the whole master file.
    EXPECT_EQ(run("Patient_Data..sp_Adm_MasterPatientSearch '','','','','','',0,0").recordCount(), 0);
}

// An age is whole years, 0 to 200: anything else is refused, never read as some other age
// (the smallest 64-bit number once became the smallest int, and its absolute value undefined).
TEST_F(PatientListProcs, TheMasterPatientSearchRefusesAnAgeOutsideItsRange)
{
    // Each pair is the lower and the upper age. Between them they put a bad value on either side:
    // below 0, one past 200, text, and numbers at or beyond the limits of a 64-bit integer.
    for (const char* ages : {"-9223372036854775808,30", "0,9223372036854775807", "-1,30", "20,201", "'x',30", "1e300,0"}) {
        const QString statement = QStringLiteral("Patient_Data..sp_Adm_MasterPatientSearch 'SANTARO','','','F','00100001','',%1").arg(QLatin1String(ages));
        try {
            run(statement);
            ADD_FAILURE() << "no error from: " << statement.toStdString();
        } catch (const db::Error& e) {
            // Checks the wording too, so an unrelated failure, such as a syntax error in the
            // statement, does not count as the refusal.
            EXPECT_TRUE(e.description().contains(QLatin1String("is not 0 to 200"))) << e.description().toStdString();
        }
    }
    // Both limits themselves are accepted. The check is on the eight columns, so it proves that
    // the search ran without depending on how many patients match.
    EXPECT_EQ(run("Patient_Data..sp_Adm_MasterPatientSearch 'SANTARO','','','','','',0,200").fieldNames().size(), 8);
}

TEST_F(PatientListProcs, TheDemoGivesEverySearchSomethingToFind)
{
    const int families = server::demoFamilyPatients(testsupport::DemoDatabase::kPatients);
    ASSERT_GE(families, 12);
    for (const char* name : {"BAROSA", "DELMORE", "SANTARO"}) {
        const QString where = QStringLiteral("M.LastName = '%1'").arg(QLatin1String(name));
        const QString in = QStringLiteral("Patient_Data..tbPatient E Join Patient_Data..tbMaster M On M.HospNum = E.HospNum");
        const QString out = QStringLiteral("Patient_Data..tbOutPatient E Join Patient_Data..tbMaster M On M.HospNum = E.HospNum");
        EXPECT_GT(db.count(in, where + QStringLiteral(" and E.DcrDate is null")), 0) << name << " still admitted";
        EXPECT_GT(db.count(in, where + QStringLiteral(" and E.DcrDate is not null")), 0) << name << " discharged";
        EXPECT_GT(db.count(QStringLiteral("Patient_Data..tbMaster M"), where + QStringLiteral(" and M.PatientStatus = 'B'")), 0)
            << name << " blocklisted";
        EXPECT_GT(db.count(QStringLiteral("Patient_Data..tbMaster M"),
                           where + QStringLiteral(" and (Select count(*) From Patient_Data..tbPatient P Where P.HospNum = M.HospNum) > 1")),
                  0)
            << name << " several admissions";
        (void)out;
    }
    // Outpatient visits are required of the three names taken together, not of each one.
    EXPECT_GT(db.count("Patient_Data..tbOutPatient O Join Patient_Data..tbMaster M On M.HospNum = O.HospNum",
                       "M.LastName in ('BAROSA', 'DELMORE', 'SANTARO')"),
              0);
    EXPECT_GT(db.count("Billing..tbVelkInvoiceMaster", "Status = 'C'"), 0);
    // A null status counts as not cancelled. Without isnull, SQL would drop such rows, because
    // null <> 'C' is not true.
    EXPECT_GT(db.count("Billing..tbVelkInvoiceMaster", "isnull(Status, '') <> 'C'"), 0);
    EXPECT_EQ(db.count("Billing..tbVelkCollectors"), 1);
    // One of the patient list's, one of a visit the package demo leaves to be consolidated.
    EXPECT_EQ(db.count("Billing..tbVelkPendingRequest", "Status = 'P'"), 2);
}

// Builds a demo database of its own and only reads it, so the numbers are those the demo wrote,
// untouched by the updates of the tests above.
TEST(PatientListDemo, TheFamiliesComeAfterTheEarlierRows)
{
    // The rows before the families are those of the demo without them; the ledger's own
    // patients come after the families.
    testsupport::DemoDatabase db;
    const int families = server::demoFamilyPatients(testsupport::DemoDatabase::kPatients);
    // The first hospital number after the families, padded to eight digits. With 40 patients and
    // 12 family patients, for example, it would be 00100053. The equal width lets the text
    // comparisons below order the numbers as numbers.
    const QString ledger = QStringLiteral("%1").arg(100001 + testsupport::DemoDatabase::kPatients + families, 8, 10, QLatin1Char('0'));
    const QString last = db.scalar(QStringLiteral("Select max(HospNum) From Patient_Data..tbMaster Where LastName not in "
                                                  "('BAROSA', 'DELMORE', 'SANTARO') And HospNum < '%1'").arg(ledger))
                             .toString();
    // The earlier patients run from 00100001 without shifting, so in the same example the last one
    // is 00100040.
    EXPECT_EQ(last, QStringLiteral("%1").arg(100000 + testsupport::DemoDatabase::kPatients, 8, 10, QLatin1Char('0')));
    // Both ends are excluded, which leaves exactly the families' block: 00100041 to 00100052 in
    // the example, 12 rows. A gap or an extra patient there changes the count.
    EXPECT_EQ(db.count("Patient_Data..tbMaster", QStringLiteral("HospNum > '%1' And HospNum < '%2'").arg(last, ledger)), families);
    EXPECT_EQ(db.count("Patient_Data..tbMaster", QStringLiteral("HospNum >= '%1'").arg(ledger)),
              server::demoLedgerPatients(testsupport::DemoDatabase::kPatients));
}

} // namespace
