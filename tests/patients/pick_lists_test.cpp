// The pick lists: the patient name pick list, the list of patients' consultations and the
// master patient search, each returning what the user picked.
#include "fixture.h"
#include "patients/lookup.h"
#include "patients/manual_posting.h"
#include "patients/master_search.h"
#include "patients/patient_list.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

namespace {

using patients::frmLookUp;
using patients::frmMasterSearch;
using patients::frmPatientList;

class PickListTest : public patienttest::PatientsTest {
protected:
    QString patientWithSeveralEncounters()
    {
        return db.scalar("Select top 1 HospNum From Patient_Data..tbPatient Group By HospNum Having count(*) > 2 "
                         "Order By HospNum")
            .toString();
    }
    int encounters(const QString& hospNum)
    {
        return db.count(QStringLiteral("Patient_Data..tbPatient"), QStringLiteral("HospNum = '%1'").arg(hospNum)) +
               db.count(QStringLiteral("Patient_Data..tbOutPatient"), QStringLiteral("HospNum = '%1'").arg(hospNum));
    }
};

// ---- the patient name pick list ----------------------------------------------------------------

TEST_F(PickListTest, SearchPatientReturnsThePickedPatient)
{
    patients::clsPatientList list;
    QStringList shown;
    desktop.windows.whileModal(QStringLiteral("frmPatientList"), [&](QWidget& w) {
        auto& f = static_cast<frmPatientList&>(w);
        auto* tree = f.control<QTreeWidget>(QStringLiteral("lvwLookUp"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            shown << tree->topLevelItem(i)->text(1) + QLatin1Char('/') + tree->topLevelItem(i)->text(0);
        tree->setCurrentItem(tree->topLevelItem(1));
        f.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    });
    // Leading blanks go as typed; the server finds the name all the same.
    ASSERT_TRUE(list.SearchPatient(QStringLiteral("  santaro")));
    EXPECT_EQ(sent(), QStringList({"Billing..sp_VELK_LoadMasterFile '  santaro', '', ''"}));
    ASSERT_EQ(shown.size(), db.count("Patient_Data..tbMaster", "LastName = 'SANTARO'"));
    const QString picked = shown.value(1).section(QLatin1Char('/'), 1);
    const db::Recordset row = db.connection().open(
        QStringLiteral("Select LastName, FirstName, MiddleName From Patient_Data..tbMaster Where HospNum = '%1'").arg(picked));
    EXPECT_EQ(list.HospNum, picked);
    EXPECT_EQ(list.LastName, row.field(0).toString());
    EXPECT_EQ(list.FirstName, row.field(1).toString());
    EXPECT_EQ(list.MiddleName, row.field(2).toString());
}

TEST_F(PickListTest, NoMatchCancelAndEscapeReturnNothing)
{
    patients::clsPatientList list;
    // A search that finds nothing disables the list: "&Select" picks nothing.
    desktop.windows.whileModal(QStringLiteral("frmPatientList"), [](QWidget& w) {
        auto& f = static_cast<frmPatientList&>(w);
        EXPECT_FALSE(f.control<QTreeWidget>(QStringLiteral("lvwLookUp"))->isEnabled());
        f.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    });
    EXPECT_FALSE(list.SearchPatient(QStringLiteral("NOSUCHNAME")));
    EXPECT_TRUE(list.HospNum.isEmpty());

    desktop.windows.whileModal(QStringLiteral("frmPatientList"), [](QWidget& w) {
        static_cast<frmPatientList&>(w).control<QPushButton>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_FALSE(list.SearchPatient(QStringLiteral("BAROSA")));

    desktop.windows.whileModal(QStringLiteral("frmPatientList"), [](QWidget& w) {
        QTest::keyClick(static_cast<frmPatientList&>(w).control<QLineEdit>(QStringLiteral("txtSearch")), Qt::Key_Escape);
    });
    EXPECT_FALSE(list.SearchPatient(QStringLiteral("BAROSA")));
    EXPECT_TRUE(list.LastName.isEmpty());
    EXPECT_TRUE(list.FirstName.isEmpty());
}

// ---- the list of patients' consultations ---------------------------------------------------------

TEST_F(PickListTest, TheLedgersNextPatientListsTheConsultationsAndReopensTheChosenOne)
{
    QList<patients::LookUpChoice> chosen;
    app::commands::add(QStringLiteral("LookUpPatientsLedger"), [&chosen] { chosen << patients::lookUpChoice(); });
    const QString hospNum = patientWithSeveralEncounters();
    ASSERT_FALSE(hospNum.isEmpty());

    auto& f = ui::form<frmLookUp>();
    f.FormType = QStringLiteral("Patient's Ledger");
    f.SearchCriteria = hospNum;
    f.load();
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Billing..sp_VELK_Load_AllConsultationsInAndOut '%1'").arg(hospNum)}));
    auto* grid = f.control<QTableWidget>(QStringLiteral("grdLookup"));
    ASSERT_EQ(grid->rowCount(), encounters(hospNum));
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), QString::number(grid->rowCount()));
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "HospNum");
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), "AccountNum");
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "IDNum");
    EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdNew"))->isVisible());

    grid->setCurrentCell(1, 2);
    f.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].hospNum, hospNum);
    EXPECT_EQ(chosen[0].admissionNumber, grid->item(1, 9)->text());
    EXPECT_EQ(chosen[0].accountNum, grid->item(1, 8)->text());
    EXPECT_EQ(f.state(), ui::Form::State::Unloaded);
    EXPECT_TRUE(f.SearchCriteria.isEmpty());
}

TEST_F(PickListTest, ANameListsPatientsFirstAndTheirConsultationsNext)
{
    QList<patients::LookUpChoice> chosen;
    app::commands::add(QStringLiteral("LookUpZoningEntry"), [&chosen] { chosen << patients::lookUpChoice(); });
    auto& f = ui::form<frmLookUp>();
    f.FormType = QStringLiteral("zoning entry");
    f.SearchCriteria = QStringLiteral("DELMORE");
    f.load();
    auto* grid = f.control<QTableWidget>(QStringLiteral("grdLookup"));
    ASSERT_GT(grid->rowCount(), 0);
    const QString hospNum = grid->item(0, 1)->text();
    f.Choose();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtSearch"))->text(), hospNum);
    EXPECT_EQ(grid->rowCount(), encounters(hospNum));
    f.Choose();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].hospNum, hospNum);
}

TEST_F(PickListTest, EntryFormTypesRefuseConsultationsThatAreNoReceivables)
{
    bool opened = false;
    app::commands::add(QStringLiteral("LookUpTransactionEntry"), [&opened] { opened = true; });
    const QString visit = db.scalar("Select top 1 O.IDNum From Patient_Data..tbOutPatient O Where O.IDNum not in "
                                    "(Select IDNum From Billing..tbVelkMaster) Order By O.IDNum")
                              .toString();
    const QString hospNum = db.scalar(QStringLiteral("Select HospNum From Patient_Data..tbOutPatient Where IDNum = '%1'").arg(visit)).toString();
    auto& f = ui::form<frmLookUp>();
    f.FormType = QStringLiteral("Transaction Entry");
    f.SearchCriteria = hospNum;
    f.load();
    auto* grid = f.control<QTableWidget>(QStringLiteral("grdLookup"));
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 9)->text() == visit)
            grid->setCurrentCell(r, 1);
    recorder->clear();
    f.Choose();
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = '%1'").arg(visit)}));
    EXPECT_EQ(desktop.boxes.last().text, "Sorry you can't post charges to non-AR patients!");
    EXPECT_EQ(desktop.boxes.last().title, "Notification");
    EXPECT_FALSE(opened);
    EXPECT_TRUE(f.isLoaded());

    // A form type without a window: choosing does nothing.
    f.FormType = QStringLiteral("Something Else");
    f.Choose();
    EXPECT_TRUE(f.isLoaded());
}

TEST_F(PickListTest, AddNewOpensManualPostingForAKnownHospitalNumber)
{
    // The choice opens manual posting for the typed hospital number and a new visit.
    QStringList chosen;
    auto record = [&chosen](QWidget& w) {
        auto& posting = static_cast<frmManualPosting&>(w);
        chosen << posting.HospNum + QLatin1Char('/') + posting.AdmissionNumber;
        posting.unload();
    };
    auto& f = ui::form<frmLookUp>();
    f.FormType = QStringLiteral("MANUAL POSTING");
    f.showModeless();
    auto* add = f.control<QPushButton>(QStringLiteral("cmdNew"));
    auto* box = f.control<QLineEdit>(QStringLiteral("txtSearch"));
    EXPECT_TRUE(add->isVisible());
    box->setText(QStringLiteral("BAROSA"));
    EXPECT_FALSE(add->isEnabled());
    box->setText(QStringLiteral("99999999"));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(desktop.boxes.last().text, "Hospital Number doesn't exist in the masterfile.\nPlease type another Hosp. Number");
    EXPECT_TRUE(chosen.isEmpty());
    box->setText(QStringLiteral("00100003"));
    desktop.windows.whileModal(QStringLiteral("frmManualPosting"), record);
    add->click();
    EXPECT_EQ(chosen, QStringList({"00100003/NEW"}));
}

// ---- master patient search -----------------------------------------------------------------------

TEST(MasterSearchCriteria, BirthDateAndStatement)
{
    struct Case {
        const char *year, *month, *day, *expected;
    };
    const Case kCases[] = {
        {"1985", "5", "7", "1985.05.07"}, {"1985", "12", "1", "1985.12.01"}, {"1985", "12", "0", "1985.12"},
        {"1985", "", "", "1985"},         {"", "5", "", ".05"},              {"1985", "13", "7", "1985"},
        {" 1985 ", "", "9", "1985"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(patients::ConvertToDate(QLatin1String(c.year), QLatin1String(c.month), QLatin1String(c.day)),
                  QLatin1String(c.expected))
            << c.year << "/" << c.month << "/" << c.day;
    patients::MasterSearchCriteria c{QStringLiteral(" SANTARO "), QStringLiteral("ANA"), {}, QStringLiteral("F"), {},
                                     QStringLiteral("1985"), 20, 30};
    EXPECT_EQ(c.statement(), "Patient_Data..sp_Adm_MasterPatientSearch 'SANTARO','ANA','','F','','1985',20,30");
}

class MasterSearchTest : public PickListTest {
protected:
    frmMasterSearch& open(const QString& lastName)
    {
        auto& f = ui::form<frmMasterSearch>();
        f.LastName = lastName;
        f.ReturnColumn = 3;
        f.showModeless();
        return f;
    }
};

TEST_F(MasterSearchTest, OpeningWithALastNameSearchesAndAPickReturnsTheHospitalNumber)
{
    frmMasterSearch& f = open(QStringLiteral("DELMORE"));
    EXPECT_EQ(sent(), QStringList({"Patient_Data..sp_Adm_MasterPatientSearch 'DELMORE','','','','','',0,0"}));
    auto* grid = f.control<QTableWidget>(QStringLiteral("grdPatient"));
    ASSERT_EQ(grid->rowCount(), db.count("Patient_Data..tbMaster", "LastName = 'DELMORE'"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "HospNum");
    grid->setCurrentCell(1, 0);
    const QString expected = grid->item(1, 3)->text();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(f.HospNumber, expected);
    EXPECT_EQ(f.state(), ui::Form::State::Unloaded);

    // Opening without a name waits; closing without a pick returns nothing.
    recorder->clear();
    frmMasterSearch& g = open(QString());
    EXPECT_TRUE(sent().isEmpty());
    g.control<QPushButton>(QStringLiteral("Command1"), 2)->click();
    EXPECT_TRUE(g.HospNumber.isEmpty());
}

TEST_F(MasterSearchTest, TheCriteriaFollowTheTabsAndTheAgeOptions)
{
    frmMasterSearch& f = open(QString());
    f.control<QLineEdit>(QStringLiteral("txtName"), 0)->setText(QStringLiteral("SANTARO"));
    f.control<QLineEdit>(QStringLiteral("txtHospNum"))->setText(QStringLiteral("00100001"));
    f.control<QRadioButton>(QStringLiteral("Option1"), 1)->click();
    f.control<QRadioButton>(QStringLiteral("optAge"), 1)->click();
    EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtAge"), 0)->isEnabled());
    f.control<QLineEdit>(QStringLiteral("txtAge"), 1)->setText(QStringLiteral("20"));
    f.control<QLineEdit>(QStringLiteral("txtAge"), 2)->setText(QStringLiteral("30"));
    // The first tab sends no hospital number, whatever its box holds.
    EXPECT_EQ(f.criteria().statement(), "Patient_Data..sp_Adm_MasterPatientSearch 'SANTARO','','','F','','',20,30");
    f.control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(1);
    EXPECT_EQ(f.criteria().statement(), "Patient_Data..sp_Adm_MasterPatientSearch 'SANTARO','','','F','00100001','',20,30");
    f.control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(2);
    f.control<QRadioButton>(QStringLiteral("optAge"), 0)->click();
    f.control<QLineEdit>(QStringLiteral("txtAge"), 0)->setText(QStringLiteral("-25"));
    EXPECT_EQ(f.criteria().ageFrom, 25);
    EXPECT_EQ(f.criteria().ageTo, 25);

    f.control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(0);
    f.control<QPushButton>(QStringLiteral("Command1"), 1)->click(); // "&New Search"
    const patients::MasterSearchCriteria c = f.criteria();
    EXPECT_TRUE(c.sex.isEmpty());
    EXPECT_TRUE(c.lastName.isEmpty());
    EXPECT_EQ(c.ageFrom, 0);
    EXPECT_EQ(c.ageTo, 0);
    EXPECT_TRUE(c.birthDate.isEmpty());
}

TEST_F(MasterSearchTest, TheAgeCountsWholeYearsToTheBirthday)
{
    // Born on 03/17/1996: 29 on the demo's day (03/16/2026), one day before the birthday; the
    // days divided by 365 would already make 30.
    db.server().execute("Update Patient_Data..tbMaster Set BirthDate = '03/17/1996', LastName = 'AGEOLA' "
                        "Where HospNum = '00100001'");
    frmMasterSearch& f = open(QStringLiteral("AGEOLA"));
    ASSERT_EQ(f.control<QTableWidget>(QStringLiteral("grdPatient"))->rowCount(), 1);
    EXPECT_EQ(f.control<QTableWidget>(QStringLiteral("grdPatient"))->item(0, 6)->text(), "29");
    const patients::MasterSearchCriteria thirty{QStringLiteral("AGEOLA"), {}, {}, {}, {}, {}, 30, 30};
    EXPECT_TRUE(ModVELK::PatientClass->ExecuteCommand(thirty.statement()).eof());
    const patients::MasterSearchCriteria twentyNine{QStringLiteral("AGEOLA"), {}, {}, {}, {}, {}, 29, 29};
    EXPECT_FALSE(ModVELK::PatientClass->ExecuteCommand(twentyNine.statement()).eof());
}

} // namespace

// ---- Tab from each patient search ------------------------------------------------------------------

// A clerk types a name into a patient search, runs it and presses Tab to go on to what it found:
// in every patient search the result list lies in the Tab walk from the search box, in reading
// order (the master search's Search button stays off until the criteria change).
TEST_F(MasterSearchTest, TabFromEachPatientSearchBoxReachesItsResultList)
{
    struct Case {
        const char* window;
        std::function<QWidget&()> open; // shown beside the test, searched for a common name
        const char* box;
        const char* list;
        QStringList before; // what Tab passes on the way from the box to the list
    };
    const Case cases[] = {
        {"frmPatientList",
         [] () -> QWidget& {
             auto& f = ui::form<frmPatientList>();
             f.LastName = QStringLiteral("DELMORE");
             f.showModeless();
             return f;
         },
         "txtSearch", "lvwLookUp", {"cmdFind"}},
        {"frmLookUp",
         [] () -> QWidget& {
             auto& f = ui::form<frmLookUp>();
             f.FormType = QStringLiteral("Patient's Ledger");
             f.SearchCriteria = QStringLiteral("DELMORE");
             f.showModeless();
             return f;
         },
         "txtSearch", "grdLookup", {"cmdFind"}},
        {"frmMasterSearch", [this] () -> QWidget& { return open(QStringLiteral("DELMORE")); }, "txtName_0", "grdPatient",
         {"txtName_1", "txtName_2", "Option1_0", "Option1_1", "Command1_1", "Command1_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget& w = c.open();
        QApplication::setActiveWindow(&w);
        auto* box = w.findChild<QLineEdit*>(QLatin1String(c.box));
        auto* list = w.findChild<QAbstractItemView*>(QLatin1String(c.list));
        ASSERT_TRUE(box && list);
        ASSERT_TRUE(list->isEnabled()) << "the search found the name";
        box->setFocus(Qt::OtherFocusReason);
        QStringList walked;
        for (int i = 0; i < 12 && QApplication::focusWidget() != list; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() != list)
                walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)"));
        }
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(walked, c.before);
        static_cast<ui::Form&>(w).unload();
    }
}
