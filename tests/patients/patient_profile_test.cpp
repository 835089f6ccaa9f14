// The patient and company profile: load, the unique hospital number, checks, the save.
#include "patients/patient_profile.h"
#include "patients_fixture.h"
#include <QComboBox>
#include <QRadioButton>

namespace {

class PatientProfileTest : public patientstest::WindowTest {
protected:
    frmPatientProfile& open(const QString& hospNum)
    {
        auto& f = ui::form<frmPatientProfile>();
        f.HospNum = hospNum;
        f.load();
        showActive(f);
        return f;
    }
    static QLineEdit* box(frmPatientProfile& f, const QString& name, int index = -1)
    {
        return f.control<QLineEdit>(name, index);
    }
    static void save(frmPatientProfile& f) { f.control<QPushButton>("optOptions", 0)->click(); }
    QString stored(const QString& column, const QString& hospNum)
    {
        return db.scalar(QStringLiteral("Select %1 from Patient_Data..tbMaster where HospNum = '%2'").arg(column, hospNum)).text();
    }
};

TEST_F(PatientProfileTest, AnExistingRecordIsShownAndSavedWithItsLinkedNumber)
{
    const QString hosp = db.scalar("Select min(HospNum) from Patient_Data..tbMaster where Father <> ''").text();
    db.server().execute("Update Patient_Data..tbMaster set SeqNum = 'L0001' where HospNum = '" + hosp + "'");
    frmPatientProfile& f = open(hosp);
    EXPECT_EQ(box(f, "txtHospNum")->text(), hosp);
    EXPECT_FALSE(box(f, "txtHospNum")->isEnabled());
    EXPECT_EQ(box(f, "txtLinkNum")->text(), "L0001");
    EXPECT_EQ(box(f, "txtPatientName", 0)->text(), stored("LastName", hosp).trimmed());
    EXPECT_EQ(box(f, "txtFathersName")->text(), stored("Father", hosp).trimmed());
    EXPECT_EQ(f.control<QRadioButton>("optSex", 1)->isChecked(), stored("Sex", hosp) == "F");

    box(f, "txtAddress", 0)->setText("7 RIZAL AVE");
    box(f, "txtLinkNum")->setText(" L0002 ");
    recorder->clear();
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Patient/Company profile was successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(stored("Housestreet", hosp), "7 RIZAL AVE");
    EXPECT_EQ(stored("SeqNum", hosp), "L0002");
    EXPECT_EQ(sent("Update Patient_Data..tbMaster Set SeqNum"),
              QStringList{"Update Patient_Data..tbMaster Set SeqNum = 'L0002' where HospNum = '" + hosp + "'"});
}

TEST_F(PatientProfileTest, ANewRecordNeedsAnUnusedNumberAndPaysForItselfWithoutACompany)
{
    const QString taken = db.scalar("Select min(HospNum) from Patient_Data..tbMaster").text();
    // A record loaded before must not lend its values to the new one.
    open(taken);
    ui::discardForms();
    frmPatientProfile& f = open(QString());
    EXPECT_TRUE(box(f, "txtHospNum")->isEnabled());
    EXPECT_EQ(box(f, "txtFathersName")->text(), "");

    desktop.boxes.answer(ui::Answer::OK);
    box(f, "txtHospNum")->setText(taken);
    leave(box(f, "txtHospNum"), box(f, "txtPatientName", 0));
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Hospital Number already exist in the masterfile.\nPlease type another Hosp. Number"});
    EXPECT_EQ(desktop.boxes.last().buttons, ui::Buttons::OKCancel);
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtHospNum"));
    EXPECT_EQ(box(f, "txtHospNum")->text(), taken);
    desktop.boxes.answer(ui::Answer::Cancel);
    leave(box(f, "txtHospNum"), box(f, "txtPatientName", 0));
    EXPECT_EQ(box(f, "txtHospNum")->text(), "");

    box(f, "txtHospNum")->setText("00900001");
    box(f, "txtPatientName", 0)->setText("REYES");
    box(f, "txtPatientName", 1)->setText("JOSE");
    box(f, "txtAddress", 0)->setText("1 LUNA ST");
    box(f, "txtBirthDate")->setText("05/06/1970");
    f.control<QComboBox>("cboCivilStatus")->setCurrentText("Widow");
    desktop.boxes.shown.clear();
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Patient/Company profile was successfully saved!"});
    EXPECT_EQ(stored("AccountNum", "00900001"), "00900001");
    EXPECT_EQ(stored("CivilStatus", "00900001"), "3");
    EXPECT_EQ(stored("Father", "00900001"), "");
    EXPECT_EQ(db.scalar("Select BirthDate from Patient_Data..tbMaster where HospNum = '00900001'").toDate().date(),
              QDate(1970, 5, 6));
}

TEST_F(PatientProfileTest, SaveChecksShowEachMessageAndLeaveTheFocusInTheLastBox)
{
    const int before = db.count("Patient_Data..tbMaster");
    frmPatientProfile& f = open(QString());
    box(f, "txtHospNum")->setText("00900002");
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Please enter the patient's birthday!", "Please enter the patient's last name!",
                                                  "Please enter the patient's first name!", "Please enter the patient's Address!"}));
    EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtAddress", 0));

    // A blank is not empty; an impossible birth date is no date.
    desktop.boxes.shown.clear();
    box(f, "txtPatientName", 0)->setText(" ");
    box(f, "txtPatientName", 1)->setText("X");
    box(f, "txtAddress", 0)->setText("Y");
    box(f, "txtBirthDate")->setText("02/30/1990");
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Please enter the patient's birthday!"});
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtBirthDate"));
    EXPECT_EQ(db.count("Patient_Data..tbMaster"), before);
    EXPECT_TRUE(f.isLoaded());
}

// Masterfile > New with the number box left empty: the save draws the next hospital number of
// the series, in the save's own transaction, so that a failed draw or save leaves no record
// and no number used up.
TEST_F(PatientProfileTest, ANewRecordWithoutANumberDrawsTheNextOfTheSeries)
{
    const auto fill = [](frmPatientProfile& f, const char* last) {
        box(f, "txtPatientName", 0)->setText(QLatin1String(last));
        box(f, "txtPatientName", 1)->setText("ANA");
        box(f, "txtAddress", 0)->setText("2 MABINI ST");
        box(f, "txtBirthDate")->setText("03/15/1950");
    };
    QStringList drawn;
    for (const char* last : {"NEWPROFILEA", "NEWPROFILEB"}) {
        SCOPED_TRACE(last);
        const int before = db.count("Patient_Data..tbMaster");
        const QString largest = db.scalar("Select max(HospNum) from Patient_Data..tbMaster").text();
        frmPatientProfile& f = open(QString());
        fill(f, last);
        desktop.boxes.shown.clear();
        save(f);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Patient/Company profile was successfully saved!"});
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(db.count("Patient_Data..tbMaster"), before + 1);
        const QString number =
            db.scalar(QStringLiteral("Select HospNum from Patient_Data..tbMaster where LastName = '%1'").arg(QLatin1String(last))).text();
        ASSERT_EQ(number.size(), 8);
        EXPECT_GT(number, largest) << "the next of the series, never a number in use";
        EXPECT_EQ(stored("AccountNum", number), number);
        drawn << number;
        ui::discardForms();
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_EQ(sent("Patient_Data..sp_adm_GetNewHospNum").size(), 2);

    // No number can be drawn: said once, nothing written, the window stays with its entries.
    const int before = db.count("Patient_Data..tbMaster");
    db.server().execute("Drop Table Patient_Data..tbLastNumbers");
    frmPatientProfile& f = open(QString());
    fill(f, "REYES");
    desktop.boxes.shown.clear();
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Unable to assign a new hospnum"});
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(box(f, "txtHospNum")->text(), "");
    EXPECT_EQ(box(f, "txtPatientName", 0)->text(), "REYES");
    EXPECT_EQ(db.count("Patient_Data..tbMaster"), before);
}

TEST_F(PatientProfileTest, BirthDateIsCheckedWhenLeft)
{
    frmPatientProfile& f = open(QString());
    QWidget* next = box(f, "txtBirthPlace");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"", "Invalid Date!"}, {"13/13/1990", "Invalid Date!"}, {"03/17/2026", "Please enter a date not later than today!"},
                 {"03/16/2026", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        desktop.boxes.shown.clear();
        box(f, "txtBirthDate")->setText(QString::fromLatin1(c.text));
        leave(box(f, "txtBirthDate"), next);
        if (c.message) {
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(QApplication::focusWidget(), box(f, "txtBirthDate"));
        } else {
            EXPECT_TRUE(desktop.boxes.shown.empty());
        }
    }
}

TEST_F(PatientProfileTest, APickFromTheMasterSearchShowsThatRecordLocked)
{
    const QString hosp = db.scalar("Select max(HospNum) from Patient_Data..tbMaster").text();
    db.server().execute("Update Patient_Data..tbMaster set SeqNum = 'L0009' where HospNum = '" + hosp + "'");
    QStringList asked;
    patients::MasterSearch = [&](const QString& last, const QString& first, const QString& middle) {
        asked << last << first << middle;
        return hosp;
    };
    frmPatientProfile& f = open(QString());
    box(f, "txtPatientName", 0)->setText("SAN");
    f.control<QPushButton>("cmdBuild", 4)->click();
    patients::MasterSearch = nullptr;
    EXPECT_EQ(asked, (QStringList{"SAN", "", ""}));
    EXPECT_EQ(box(f, "txtHospNum")->text(), hosp);
    EXPECT_FALSE(box(f, "txtHospNum")->isEnabled());
    EXPECT_FALSE(box(f, "txtPatientName", 0)->isEnabled());
    EXPECT_EQ(box(f, "txtLinkNum")->text(), "L0009");
    EXPECT_EQ(box(f, "txtSpouseName")->text(), stored("Spouse", hosp).trimmed());
}

TEST_F(PatientProfileTest, ASaveNeverOverwritesAnotherPatientNorHalfStoresAFailedOne)
{
    // A new record saved straight away under a number in use: refused, that patient untouched.
    const QString taken = db.scalar("Select min(HospNum) from Patient_Data..tbMaster").text();
    const QString lastName = stored("LastName", taken);
    frmPatientProfile& f = open(QString());
    box(f, "txtHospNum")->setText(taken);
    box(f, "txtPatientName", 0)->setText("OTHER");
    box(f, "txtPatientName", 1)->setText("X");
    box(f, "txtAddress", 0)->setText("Y");
    box(f, "txtBirthDate")->setText("01/01/1990");
    desktop.boxes.answer(ui::Answer::OK);
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Hospital Number already exist in the masterfile.\nPlease type another Hosp. Number"});
    EXPECT_EQ(stored("LastName", taken), lastName);
    EXPECT_TRUE(f.isLoaded());

    // The record's own write fails: the linked number is not stored either.
    ui::discardForms();
    desktop.boxes.shown.clear();
    frmPatientProfile& g = open(taken);
    box(g, "txtLinkNum")->setText("L7777");
    const QString message = QStringLiteral("An Error occured while saving the data!\nPlease check the data entered and try saving it again");
    failing->failAt = failing->sent + 2; // the record's look-up, then its update
    save(g);
    EXPECT_EQ(desktop.boxes.texts(),
              QStringList{message + QStringLiteral("\n\nThe statement failed on purpose (statement %1).").arg(failing->failAt)});
    EXPECT_NE(stored("SeqNum", taken), "L7777");
    EXPECT_TRUE(g.isLoaded());

    // The linked number's write fails after the record's: the record goes back with it, and the
    // clerk's "not saved" is the truth.
    ui::discardForms();
    desktop.boxes.shown.clear();
    frmPatientProfile& h = open(taken);
    box(h, "txtPatientName", 0)->setText("CHANGED");
    box(h, "txtLinkNum")->setText("L8888");
    failing->failAt = failing->sent + 3; // the look-up, the record's update, then the linked number
    save(h);
    ASSERT_EQ(desktop.boxes.texts().size(), 1);
    EXPECT_TRUE(desktop.boxes.texts()[0].startsWith(message + QStringLiteral("\n\nThe statement failed on purpose")));
    EXPECT_EQ(stored("LastName", taken), lastName);
    EXPECT_NE(stored("SeqNum", taken), "L8888");
    EXPECT_TRUE(h.isLoaded());
}

} // namespace
