// The patient and co-maker files on the server: the master-file record read and written back
// (27 values, what is never touched, what clears), the co-maker searches, saves and the delete a
// promissory note stops, the credit-investigation remark and the emergency-room findings.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>

namespace {

class PatientFilesProcTest : public testsupport::DbTest {
protected:
    db::Recordset open(const QString& sql) { return db.connection().open(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    QString text(const QString& sql) { return db.scalar(sql).text(); }
    QStringList names(const db::Recordset& rs)
    {
        QStringList out;
        for (const auto& row : rs.rows())
            out << row[0].text();
        return out;
    }
};

TEST_F(PatientFilesProcTest, MasterFileIsWrittenAsSentAndReadBackWithoutTouchingTheProfile)
{
    const QString hosp = text(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster where ZipCode is not null"));
    const QString before = text(QStringLiteral("Select Sex + '|' + CivilStatus + '|' + Nationality + '|' + Religion + '|' + "
                                               "LastName from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp));
    const QString zip = text(QStringLiteral("Select min(ZipCode) from Build_File..tbcoAddress"));
    const QString town = text(QStringLiteral("Select ltrim(rtrim(Town)) + ', ' + Province from Build_File..tbcoAddress "
                                             "where ZipCode = '%1'").arg(zip));
    // Every value distinct, apostrophes in some, in the order the procedure takes them.
    QStringList values{hosp, "12 O''HARA ST.", "SAN ROQUE", zip, "555-0101", "1/5/1980", "33-1234567-8", "D''AGENT",
                       "KAP. REYES", "b"};
    const char* const rest[] = {"ANA O''NEIL", "SPOUSE ADDR", "1001", "FATHER", "FATHER ADDR", "1002", "MOTHER",
                                "MOTHER ADDR", "1003", "ACME''S", "EMP ADDR", "1004", "CONTACT", "CONTACT ADDR",
                                "1005", "NEIGHBOUR", "E-77"};
    for (const char* v : rest)
        values << QLatin1String(v);
    ASSERT_EQ(values.size(), 27);
    exec(QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info '%1'").arg(values.join(QStringLiteral("','"))));

    db::Recordset rs = open(QStringLiteral("Billing..sp_Velk_Load_Master_File_Info '%1'").arg(hosp));
    ASSERT_FALSE(rs.eof());
    const char* const fields[] = {"Street", "Barangay", "ZipCode", "TelNo", nullptr, "SSS", "Occupation", "BarangayCaptain",
                                  nullptr, "Spouse", "SpouseAddress", "SpouseTelNo", "Father", "FatherAddress", "FatherTelNo",
                                  "Mother", "MotherAddress", "MotherTelNo", "Employer", "EmployerAddress", "EmployerTelNo",
                                  "Contact", "ContactAddress", "ContactTelNo", "ContactRelation", "EmployeeNo"};
    for (int i = 0; i < 26; ++i)
        if (fields[i]) {
            EXPECT_EQ(rs[QLatin1String(fields[i])].text(), QString(values[i + 1]).replace(QStringLiteral("''"), QStringLiteral("'")))
                << fields[i];
        }
    EXPECT_EQ(rs["Birthdate"].toDate().date(), QDate(1980, 1, 5));
    EXPECT_EQ(rs["PatientStatus"].text(), "B");
    EXPECT_EQ(rs["Town"].text(), town);
    EXPECT_FALSE(rs["CivilStatus"].text().isEmpty());
    EXPECT_EQ(text(QStringLiteral("Select Sex + '|' + CivilStatus + '|' + Nationality + '|' + Religion + '|' + LastName "
                                  "from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)),
              before);

    // Empty values: the birth date, the blocklist mark and the zip code (with its town) go.
    for (int i : {3, 5, 9})
        values[i].clear();
    exec(QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info '%1'").arg(values.join(QStringLiteral("','"))));
    rs = open(QStringLiteral("Billing..sp_Velk_Load_Master_File_Info '%1'").arg(hosp));
    EXPECT_TRUE(rs["Birthdate"].isNull());
    EXPECT_TRUE(rs["PatientStatus"].isNull());
    EXPECT_TRUE(rs["ZipCode"].isNull());
    EXPECT_EQ(rs["Town"].text(), "");
}

TEST_F(PatientFilesProcTest, MasterFileUpdateRefusesWhatItCannotStore)
{
    const QString hosp = text(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster"));
    const QString street = text(QStringLiteral("Select Housestreet from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp));
    auto update = [&](const QString& who, const QString& birth, const QString& status) {
        QStringList v(27, QStringLiteral("X"));
        v[0] = who;
        v[5] = birth;
        v[9] = status;
        exec(QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info '%1'").arg(v.join(QStringLiteral("','"))));
    };
    EXPECT_THROW(update(QStringLiteral("99999999"), QString(), QString()), db::Error); // no such record
    EXPECT_THROW(update(hosp, QStringLiteral("02/30/1980"), QString()), db::Error);
    EXPECT_THROW(update(hosp, QString(), QStringLiteral("X")), db::Error);
    EXPECT_EQ(text(QStringLiteral("Select Housestreet from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)), street);
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_Velk_Load_Master_File_Info '99999999'")).eof());
}

TEST_F(PatientFilesProcTest, CoMakerSearchByCodeLastNamePrefixOrAll)
{
    const int all = db.count(QStringLiteral("Billing..tbVelkCoMaker"));
    ASSERT_GT(all, 3);
    const QString code = text(QStringLiteral("Select min(CoMakerCode) from Billing..tbVelkCoMaker"));
    const QString last = text(QStringLiteral("Select LastName from Billing..tbVelkCoMaker where CoMakerCode = '%1'").arg(code));
    const int sameStart = db.count(QStringLiteral("Billing..tbVelkCoMaker"),
                                   QStringLiteral("LastName like '%1%'").arg(last.left(2)));
    struct Case {
        QString search;
        int rows;
        QString first; // the first row's code, when one is expected
    } cases[] = {
        {QString(), all, {}},
        {code, 1, code},
        {code.toLower() + QLatin1Char(' '), 1, code}, // the code without regard to case and blanks
        {last.left(2).toLower(), sameStart, {}},
        {last, db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("LastName like '%1%'").arg(last)), {}},
        {QStringLiteral("%"), 0, {}}, // pattern characters match only themselves
        {QStringLiteral("_"), 0, {}},
        {QStringLiteral("ZZZZZ"), 0, {}},
    };
    for (const Case& c : cases) {
        db::Recordset rs = open(QStringLiteral("Billing..sp_Velk_Load_CoMakers '%1'").arg(c.search));
        EXPECT_EQ(rs.recordCount(), c.rows) << c.search.toStdString();
        if (!c.first.isEmpty() && !rs.eof()) {
            EXPECT_EQ(rs["code"].text(), c.first);
        }
    }
    // The columns in the order of the co-maker grid, named as the promissory note reads them.
    EXPECT_EQ(open(QStringLiteral("Billing..sp_Velk_Load_CoMakers ''")).fieldNames(),
              (QStringList{"code", "LastName", "FirstName", "MiddleName", "Barangay", "ZipCode", "TelNo", "Relationship",
                           "Employer Name", "Employer Address", "Employer Tel. No.", "Remarks"}));
}

TEST_F(PatientFilesProcTest, CoMakerSaveAddsUnderTheNextCodeAndChangesAnExistingOne)
{
    const QString last = text(QStringLiteral("Select max(CoMakerCode) from Billing..tbVelkCoMaker"));
    const QString next = QStringLiteral("CM%1").arg(last.mid(2).toInt() + 1, 4, 10, QLatin1Char('0'));
    exec(QStringLiteral("Billing..sp_Velk_Save_CoMaker 'NEW','O''BRIEN','ANA','','1 MAIN ST.','4000','555','DEMO',"
                        "'MOTHER''S SISTER','JOE''S','X AVE.','777'"));
    db::Recordset rs = open(QStringLiteral("Billing..sp_Velk_Load_CoMakers '%1'").arg(next));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["LastName"].text(), "O'BRIEN");
    EXPECT_EQ(rs["Relationship"].text(), "MOTHER'S SISTER");
    EXPECT_EQ(rs["Employer Name"].text(), "JOE'S");
    EXPECT_EQ(rs["Barangay"].text(), "1 MAIN ST.");
    EXPECT_EQ(text(QStringLiteral("Select UserID from Billing..tbVelkCoMaker where CoMakerCode = '%1'").arg(next)), "DEMO");

    exec(QStringLiteral("Billing..sp_Velk_Save_CoMaker '%1','O''BRIEN','ANA','B','2 MAIN ST.','4000','555','CLERK',"
                        "'AUNT','','',''").arg(next));
    rs = open(QStringLiteral("Billing..sp_Velk_Load_CoMakers '%1'").arg(next));
    EXPECT_EQ(rs["MiddleName"].text(), "B");
    EXPECT_EQ(rs["Barangay"].text(), "2 MAIN ST.");
    EXPECT_EQ(rs["Relationship"].text(), "AUNT");
    EXPECT_TRUE(rs["Employer Name"].isNull());
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_Velk_Save_CoMaker 'CM9999','A','B','','C','','','DEMO','','','',''")),
                 db::Error);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("CoMakerCode = 'CM9999'")), 0);
}

TEST_F(PatientFilesProcTest, CoMakerOnANoteListsItsPatientsAndCannotBeDeleted)
{
    const QString signer = text(QStringLiteral("Select CoMakerCode from Billing..tbVelkPromisory where PnNumber = '00000001'"));
    const QString maker = text(QStringLiteral("Select MakerCode from Billing..tbVelkPromisory where PnNumber = '00000001'"));
    const QString idnum = text(QStringLiteral("Select IDNum from Billing..tbVelkPromisory where PnNumber = '00000001'"));
    ASSERT_FALSE(signer.isEmpty());
    // As maker or co-maker: the note's patient, six columns in the grid's order.
    for (const QString& who : {signer, maker}) {
        db::Recordset rs = open(QStringLiteral("Billing..sp_Velk_Load_PxProm '%1'").arg(who));
        EXPECT_TRUE(names(rs).contains(idnum)) << who.toStdString();
        EXPECT_EQ(rs.fieldCount(), 6);
    }
    db::Recordset rs = open(QStringLiteral("Billing..sp_Velk_Load_PxProm '%1'").arg(signer));
    while (!rs.eof() && rs["IDNum"].text() != idnum)
        rs.moveNext();
    const QString hosp = text(QStringLiteral("Select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(idnum));
    EXPECT_TRUE(rs["PatientName"].text().startsWith(
        text(QStringLiteral("Select LastName + ', ' from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp))));
    EXPECT_TRUE(rs["AdmissionDate"].isDate());

    try {
        exec(QStringLiteral("Billing..sp_Velk_Delete_CoMaker '%1'").arg(signer));
        ADD_FAILURE() << "a co-maker on a note was deleted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("00000001"))) << e.description().toStdString();
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("CoMakerCode = '%1'").arg(signer)), 1);

    // One on no note goes, with its remark.
    const QString free = text(QStringLiteral(
        "Select max(CoMakerCode) from Billing..tbVelkCoMaker where CoMakerCode not in (Select MakerCode from "
        "Billing..tbVelkPromisory) and CoMakerCode not in (Select isnull(CoMakerCode, '') from Billing..tbVelkPromisory) "
        "and CoMakerCode not in (Select isnull(CoMaker3, '') from Billing..tbVelkPromisory)"));
    exec(QStringLiteral("Delete from Billing..tbVelkCoMakerRemarks where CoMakerCode = '%1'").arg(free));
    exec(QStringLiteral("Insert into Billing..tbVelkCoMakerRemarks (CoMakerCode, Remarks) values ('%1', 'X')").arg(free));
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_Velk_Load_PxProm '%1'").arg(free)).eof());
    exec(QStringLiteral("Billing..sp_Velk_Delete_CoMaker '%1'").arg(free));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("CoMakerCode = '%1'").arg(free)), 0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMakerRemarks"), QStringLiteral("CoMakerCode = '%1'").arg(free)), 0);
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_Velk_Delete_CoMaker '%1'").arg(free)), db::Error);
}

TEST_F(PatientFilesProcTest, RemarkIsStoredOnTheAdmissionAndFindingsPerVisit)
{
    const QString idnum = text(QStringLiteral("Select min(IDNum) from Patient_Data..tbPatient"));
    exec(QStringLiteral("Billing..sp_VELK_UpdateRemarks '%1', 'CO-MAKER''S LETTER ON FILE', 'APR01'").arg(idnum));
    EXPECT_EQ(text(QStringLiteral("Select Remarks + '|' + ApprovedBy from Patient_Data..tbPatient where IDNum = '%1'").arg(idnum)),
              "CO-MAKER'S LETTER ON FILE|APR01");
    exec(QStringLiteral("Billing..sp_VELK_UpdateRemarks '%1', '', ''").arg(idnum));
    EXPECT_TRUE(db.scalar(QStringLiteral("Select ApprovedBy from Patient_Data..tbPatient where IDNum = '%1'").arg(idnum)).isNull());
    EXPECT_THROW(exec(QStringLiteral("Billing..sp_VELK_UpdateRemarks '999999', 'X', ''")), db::Error);

    const QString withFindings = text(QStringLiteral("Select min(IDNum) from Patient_Data..tbERFindings"));
    const QString without = text(QStringLiteral(
        "Select min(IDNum) from Patient_Data..tbOutPatient where IDNum not in (Select IDNum from Patient_Data..tbERFindings)"));
    db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadERFindings '%1'").arg(withFindings));
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs["Findings"].text().contains(QLatin1String("Chief complaint")));
    EXPECT_TRUE(rs["PxName"].text().contains(QLatin1String(", ")));
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadERFindings '%1'").arg(without)).eof());
}

} // namespace
