// The master-file window: what the load shows (sex, blocklist mark, dates and zip codes that
// are missing), the 27 values of a save in order and as typed, the birth-date check, the
// blocklist question, the held zip code, a failing save, and the ledger's button with the
// blocklist mark refreshed after it.
#include "adjustments/patient_master_file.h"
#include "patient_files_fixture.h"
#include <QRadioButton>

using adjustments::frmPatientMasterFileInfo;
using namespace patientfilestest;

namespace {

const QStringList kLoadColumns{
    "Street",        "Barangay",      "Town",          "ZipCode",       "TelNo",           "Birthdate",  "SSS",
    "Sex",           "CivilStatus",   "Nationality",   "Religion",      "Occupation",      "BarangayCaptain",
    "PatientStatus", "Spouse",        "SpouseAddress", "SpouseTelNo",   "Father",          "FatherAddress",
    "FatherTelNo",   "Mother",        "MotherAddress", "MotherTelNo",   "Employer",        "EmployerAddress",
    "EmployerTelNo", "Contact",       "ContactAddress", "ContactTelNo", "ContactRelation", "EmployeeNo"};

// The text boxes the save sends, in the order of its values 2 to 27 (0: a value of the window).
const char* const kSentBoxes[] = {"txtStreet", "txtBarangay", nullptr, "txtTelNo", nullptr, "txtSSS", "txtOccupation",
                                  "txtBarangayCaptain", nullptr, "txtSpouse", "txtSpouseAddress", "txtSpouseTelNo",
                                  "txtFather", "txtFatherAddress", "txtFatherTelNo", "txtMother", "txtMotherAddress",
                                  "txtMotherTelNo", "txtEmployer", "txtEmployerAddress", "txtEmployerTelNo", "txtContact",
                                  "txtContactAddress", "txtContactTelNo", "txtContactRelation", "txtEmployeeNo"};

class MasterFileTest : public PatientFilesTest {
protected:
    // A demo patient with a zip code.
    QString patient() { return scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster where ZipCode is not null")); }

    frmPatientMasterFileInfo& loaded(const QString& hospNum)
    {
        auto& f = ui::form<frmPatientMasterFileInfo>();
        f.InitializeParms(hospNum);
        EXPECT_TRUE(f.LoadMasterFileInfo());
        return f;
    }
    static QLineEdit* box(frmPatientMasterFileInfo& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
    static QCheckBox* blocklisted(frmPatientMasterFileInfo& f) { return f.control<QCheckBox>(QStringLiteral("chkBlockListed")); }
    static void save(frmPatientMasterFileInfo& f) { f.control<QPushButton>(QStringLiteral("cmdSave"))->click(); }
    QStringList updates() const { return sent(QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info")); }
    // The values of the one update sent (quotes removed; no value here holds a comma).
    QStringList updateValues() const
    {
        const QStringList u = updates();
        EXPECT_EQ(u.size(), 1);
        if (u.size() != 1)
            return {};
        QString args = u.front().mid(u.front().indexOf(QLatin1Char(' ')) + 1);
        QStringList values = args.split(QStringLiteral("','"));
        values.front().remove(0, 1);
        values.back().chop(1);
        return values;
    }
};

TEST_F(MasterFileTest, LoadShowsSexAndBlocklistByTheirRulesAndMissingValuesEmpty)
{
    struct Case {
        const char* sex;
        const char* status;
        db::Value birth;
        db::Value zip;
        bool male, marked;
        const char* birthText;
    } cases[] = {
        {"M", "B", db::Value(QDateTime(QDate(1980, 1, 5), QTime())), db::Value(QStringLiteral("4000")), true, true, "01/05/1980"},
        {"m", "b", db::Value::null(), db::Value::null(), true, true, ""},
        {"", "", db::Value(QStringLiteral("   ")), db::Value(QStringLiteral("4001")), false, false, ""},
        {"F", "X", db::Value::null(), db::Value::null(), false, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<db::Value> row(size_t(kLoadColumns.size()), db::Value(QStringLiteral("x")));
        row[3] = c.zip;
        row[5] = c.birth;
        row[7] = QLatin1String(c.sex);
        row[13] = QLatin1String(c.status);
        row[14] = db::Value::null(); // a missing spouse reads as empty
        conn->canned[QStringLiteral("Billing..sp_Velk_Load_Master_File_Info")] = db::Recordset(kLoadColumns, {row});
        auto& f = loaded(QStringLiteral("00100001"));
        const std::string what = std::string(c.sex) + "/" + c.status;
        EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optMale"))->isChecked(), c.male) << what;
        EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optFemale"))->isChecked(), !c.male) << what;
        EXPECT_EQ(blocklisted(f)->isChecked(), c.marked) << what;
        EXPECT_EQ(box(f, "txtBirthDate")->text(), QLatin1String(c.birthText)) << what;
        EXPECT_EQ(f.zipCode(), c.zip.text()) << what;
        EXPECT_EQ(box(f, "txtSpouse")->text(), "") << what;
        EXPECT_EQ(box(f, "txtFather")->text(), "x") << what;
        ui::discardForms();
    }
    // No record: every box stays empty.
    conn->canned[QStringLiteral("Billing..sp_Velk_Load_Master_File_Info")] = db::Recordset(kLoadColumns, {});
    auto& f = loaded(QStringLiteral("00100001"));
    for (const char* name : kSentBoxes)
        if (name) {
            EXPECT_EQ(box(f, name)->text(), "") << name;
        }
}

TEST_F(MasterFileTest, SaveSendsTheTwentySevenValuesInOrderAsTyped)
{
    const QString hosp = patient();
    const QString zip = scalar(QStringLiteral("Select ZipCode from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp));
    const QString profile = scalar(QStringLiteral("Select Sex + CivilStatus + Nationality + Religion from Patient_Data..tbMaster "
                                                  "where HospNum = '%1'").arg(hosp));
    auto& f = loaded(hosp);
    EXPECT_EQ(f.zipCode(), zip);
    EXPECT_FALSE(box(f, "txtTown")->text().isEmpty());
    // Each box a text of its own; apostrophes, blanks and small letters kept.
    QStringList expected{hosp};
    for (int i = 0; i < 26; ++i) {
        if (i == 2) {
            expected << zip;
        } else if (i == 4) {
            box(f, "txtBirthDate")->setText(QStringLiteral("7/4/1975"));
            expected << QStringLiteral("07/04/1975");
        } else if (i == 8) {
            blocklisted(f)->setChecked(true);
            expected << QStringLiteral("B");
        } else {
            const QString typed = QStringLiteral(" o'v %1").arg(i);
            QLineEdit* b = box(f, kSentBoxes[i]);
            b->setText(typed.left(b->maxLength()));
            expected << b->text().replace(QStringLiteral("'"), QStringLiteral("''"));
        }
    }
    desktop.boxes.answer(ui::Answer::Yes);
    save(f);
    EXPECT_EQ(updateValues(), expected);
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"This patient was marked as BLOCKLISTED.\nIs this correct?", "Record was updated."}));
    EXPECT_EQ(desktop.boxes.shown.front().title, "Verification");
    EXPECT_EQ(desktop.boxes.shown.back().title, "Notification");
    EXPECT_FALSE(f.isLoaded());
    // Stored as typed, apostrophes and all; what the window does not send is untouched.
    EXPECT_EQ(scalar(QStringLiteral("Select Spouse from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)), " o'v 9");
    EXPECT_EQ(scalar(QStringLiteral("Select Sex + CivilStatus + Nationality + Religion from Patient_Data..tbMaster "
                                    "where HospNum = '%1'").arg(hosp)),
              profile);
}

TEST_F(MasterFileTest, BirthDateIsSentAsMonthDayYearOrRefused)
{
    const QString hosp = patient();
    struct Case {
        const char* typed;
        const char* sent; // null: refused
    } cases[] = {{"", ""},       {"  ", ""},          {"1/5/1980", "01/05/1980"}, {"12/31/1999", "12/31/1999"},
                 {"02/30/1980", nullptr}, {"ABC", nullptr}, {"13/01/2000", nullptr}};
    for (const Case& c : cases) {
        recorder->clear();
        desktop.boxes.shown.clear();
        auto& f = loaded(hosp);
        blocklisted(f)->setChecked(false);
        box(f, "txtBirthDate")->setText(QLatin1String(c.typed));
        save(f);
        if (c.sent) {
            ASSERT_EQ(updateValues().size(), 27) << c.typed;
            EXPECT_EQ(updateValues()[5], QLatin1String(c.sent)) << c.typed;
            EXPECT_FALSE(f.isLoaded()) << c.typed;
        } else {
            EXPECT_TRUE(updates().isEmpty()) << c.typed;
            EXPECT_EQ(desktop.boxes.texts(), QStringList{"Birth date is invalid."}) << c.typed;
            EXPECT_EQ(desktop.boxes.last().title, "Input validation");
            EXPECT_TRUE(f.isLoaded()) << c.typed;
            EXPECT_EQ(box(f, "txtBirthDate")->text(), QLatin1String(c.typed));
        }
        ui::discardForms();
    }
}

TEST_F(MasterFileTest, BlocklistIsAskedWhenTickedAndTakenAwayWhenNot)
{
    const QString hosp = patient();
    db.server().execute(QStringLiteral("Update Patient_Data..tbMaster set PatientStatus = 'B' where HospNum = '%1'").arg(hosp));
    struct Case {
        bool ticked;
        ui::Answer answer; // only asked when ticked
        const char* sent;  // null: nothing written
    } cases[] = {{true, ui::Answer::No, nullptr}, {true, ui::Answer::Yes, "B"}, {false, ui::Answer::Yes, ""}};
    for (const Case& c : cases) {
        recorder->clear();
        desktop.boxes.shown.clear();
        auto& f = loaded(hosp);
        EXPECT_TRUE(blocklisted(f)->isChecked());
        blocklisted(f)->setChecked(c.ticked);
        if (c.ticked)
            desktop.boxes.answer(c.answer);
        save(f);
        if (c.sent) {
            EXPECT_EQ(updateValues().value(9), QLatin1String(c.sent));
            EXPECT_EQ(desktop.boxes.texts().size(), c.ticked ? 2 : 1);
        } else {
            EXPECT_TRUE(updates().isEmpty());
            EXPECT_TRUE(f.isLoaded());
            EXPECT_TRUE(blocklisted(f)->isChecked());
        }
        EXPECT_EQ(desktop.boxes.shown.front().buttons, c.ticked ? ui::Buttons::YesNo : ui::Buttons::OKOnly);
        if (c.ticked) {
            EXPECT_EQ(desktop.boxes.shown.front().defaultButton, 1);
        }
        ui::discardForms();
        db.server().execute(QStringLiteral("Update Patient_Data..tbMaster set PatientStatus = 'B' where HospNum = '%1'").arg(hosp));
    }
}

TEST_F(MasterFileTest, ZipCodeIsHeldForOnePatientOnlyAndChangedByTheSearch)
{
    const QString hosp = patient();
    auto& f = loaded(hosp);
    ASSERT_FALSE(f.zipCode().isEmpty());
    // The same window made ready for a patient without a record keeps no zip code of the first.
    f.InitializeParms(QStringLiteral("99999999"));
    EXPECT_TRUE(f.LoadMasterFileInfo());
    EXPECT_EQ(f.zipCode(), "");

    f.InitializeParms(hosp);
    f.LoadMasterFileInfo();
    const QString town = box(f, "txtTown")->text();
    const QString other = scalar(QStringLiteral("Select max(ZipCode) from Build_File..tbcoAddress where ZipCode <> '%1'").arg(f.zipCode()));
    pick(QString()); // cancelled: both stay
    f.control<QPushButton>(QStringLiteral("cmdSearchZipCode"))->click();
    EXPECT_EQ(box(f, "txtTown")->text(), town);
    pick(other);
    f.control<QPushButton>(QStringLiteral("cmdSearchZipCode"))->click();
    EXPECT_EQ(f.zipCode(), other);
    EXPECT_EQ(box(f, "txtTown")->text(),
              scalar(QStringLiteral("Select ltrim(rtrim(Town)) + ', ' + Province from Build_File..tbcoAddress where ZipCode = '%1'").arg(other)));
    blocklisted(f)->setChecked(false);
    save(f);
    EXPECT_EQ(updateValues().value(3), other);
    EXPECT_EQ(scalar(QStringLiteral("Select ZipCode from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)), other);
}

TEST_F(MasterFileTest, FailingSaveShowsTheErrorAndKeepsTheEntries)
{
    const QString hosp = patient();
    auto& f = loaded(hosp);
    blocklisted(f)->setChecked(false);
    box(f, "txtSpouse")->setText(QStringLiteral("NEW SPOUSE"));
    conn->refused << QStringLiteral("Patient_Data..sp_Velk_Update_Master_File_Info");
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"The patient's master file could not be saved.\n\nThe statement failed on purpose."});
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(box(f, "txtSpouse")->text(), "NEW SPOUSE");
    EXPECT_NE(scalar(QStringLiteral("Select isnull(Spouse, '') from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)),
              "NEW SPOUSE");
}

TEST_F(MasterFileTest, ARecordThatCannotBeReadIsNotShown)
{
    conn->refused << QStringLiteral("Billing..sp_Velk_Load_Master_File_Info");
    auto& f = ui::form<frmPatientMasterFileInfo>();
    f.InitializeParms(patient());
    f.LoadForm();
    EXPECT_TRUE(desktop.windows.shown.empty());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"The patient's master file could not be read.\n\nThe statement failed on purpose."});
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(updates().isEmpty());
}

TEST_F(MasterFileTest, LedgersPatientInformationRefreshesTheBlocklistMark)
{
    const auto a = account(QStringLiteral("V.DcrDate is not null and V.IDNum not like 'P%'"));
    db.server().execute(QStringLiteral("Update Patient_Data..tbMaster set PatientStatus = NULL where HospNum = '%1'").arg(a.second));
    desktop.windows.whileModal(QStringLiteral("frmPatientMasterFileInfo"), [&](QWidget& w) {
        auto& f = static_cast<frmPatientMasterFileInfo&>(w);
        EXPECT_EQ(f.hospNum(), a.second);
        box(f, "txtSpouse")->setText(QStringLiteral("MARIA D'SOUZA"));
        blocklisted(f)->setChecked(true);
        desktop.boxes.answer(ui::Answer::Yes);
        save(f);
    });
    openLedger(a, [&](ledger::frmPatientsLedger& l) {
        EXPECT_FALSE(l.control<QLabel>(QStringLiteral("lblBlockListed"))->isVisibleTo(&l));
        button(l, 12)->click();
        EXPECT_TRUE(l.control<QLabel>(QStringLiteral("lblBlockListed"))->isVisibleTo(&l));
    });
    EXPECT_EQ(desktop.boxes.texts().last(), "Record was updated.");
    EXPECT_EQ(scalar(QStringLiteral("Select Spouse + '|' + PatientStatus from Patient_Data..tbMaster where HospNum = '%1'").arg(a.second)),
              "MARIA D'SOUZA|B");
}

} // namespace
