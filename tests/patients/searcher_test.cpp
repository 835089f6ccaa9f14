// The docked patient list: its search values and statements, each mode against the demo
// hospital, the list and its sorting, the empty and bad searches, the selection that the main
// window's commands take from it, and the main-window commands it switches.
#include "fixture.h"
#include "patients/ar_info.h"
#include "patients/ar_registration.h"
#include "patients/patient_profile.h"
#include "patients/list_icons.h"
#include "patients/manual_posting.h"
#include "patients/register_commands.h"
#include "patients/searcher.h"
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using patients::frmSearcher;
using patients::SearchValues;

TEST(SearchValues, TheKindAndTheTextGiveTheThreeValues)
{
    struct Case {
        const char* kind;
        const char* text;
        const char* last;
        const char* hosp;
        const char* admission;
    };
    const Case kCases[] = {
        {"Advanced", "12345", "", "", "12345"},
        {"Advanced", " h12345 ", "", "12345", ""},
        {"Advanced", "12345b", "", "", "12345B"},
        {"Advanced", "H12A", "H12A", "", ""},
        {"Advanced", "H", "H", "", ""},
        {"Advanced", "santos, maria", "SANTOS, MARIA", "", ""},
        {"Advanced", "1E5", "", "", "1E5"},
        {"Advanced", "BOB", "BOB", "", ""}, // ends in B, but BO is no number
        {"Hospital #", "abc 1", "", "abc 1", ""},
        {"Last Name", " dela Cruz", " dela Cruz", "", ""},
        {"Admission #", "P500001", "", "", "P500001"},
    };
    for (const Case& c : kCases) {
        const SearchValues v = patients::searchValues(QLatin1String(c.kind), QLatin1String(c.text));
        EXPECT_EQ(v.lastName, QLatin1String(c.last)) << c.kind << " " << c.text;
        EXPECT_EQ(v.hospNum, QLatin1String(c.hosp)) << c.kind << " " << c.text;
        EXPECT_EQ(v.admissionNumber, QLatin1String(c.admission)) << c.kind << " " << c.text;
    }
    // Each value trimmed and quoted, no blank after the commas; an apostrophe cannot end a value.
    EXPECT_EQ(patients::searchStatement(patients::InPatient, {QStringLiteral(" O'BRIEN "), {}, {}}),
              "Billing..sp_VELK_LoadInPatients 'O''BRIEN','',''");
    EXPECT_EQ(patients::searchStatement(patients::MasterFile, {{}, QStringLiteral("00100001"), {}}),
              "Billing..sp_VELK_LoadMasterFile '','00100001',''");
    EXPECT_EQ(patients::searchStatement(patients::OutPatient, {{}, {}, QStringLiteral("P500001")}),
              "Billing..sp_VELK_LoadOutPatients '','','P500001'");
    EXPECT_EQ(patients::searchStatement(patients::Both, {QStringLiteral("A"), {}, {}}),
              "Billing..sp_VELK_LoadAllAdmissions 'A','',''");
}

class SearcherTest : public patienttest::PatientsTest {
protected:
    frmSearcher& pane()
    {
        mainWindow();
        return ui::form<frmSearcher>();
    }
    QTreeWidget* list() { return pane().control<QTreeWidget>(QStringLiteral("lvwLookUp")); }
    void search(const QString& kind, const QString& text)
    {
        frmSearcher& p = pane();
        p.control<QComboBox>(QStringLiteral("cboSearch"))->setCurrentText(kind);
        p.control<QLineEdit>(QStringLiteral("txtSearch"))->setText(text);
        recorder->clear();
        p.control<QPushButton>(QStringLiteral("cmdFind"))->click();
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    void select(int row)
    {
        list()->setCurrentItem(list()->topLevelItem(row));
    }
    int encounters(const QString& where)
    {
        return db.count(QStringLiteral("Patient_Data..tbPatient E Join Patient_Data..tbMaster M On M.HospNum = E.HospNum"), where) +
               db.count(QStringLiteral("Patient_Data..tbOutPatient E Join Patient_Data..tbMaster M On M.HospNum = E.HospNum"), where);
    }
};

TEST_F(SearcherTest, LivesInTheMainWindowsDockAndStartsDisabledInBoth)
{
    app::frmMain& w = mainWindow();
    frmSearcher& p = ui::form<frmSearcher>();
    EXPECT_EQ(w.patientListDock()->widget(), &p);
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_TRUE(p.control<QRadioButton>(QStringLiteral("optPatientType"), 3)->isChecked());
    EXPECT_FALSE(p.control<QRadioButton>(QStringLiteral("optPatientType"), 0)->isVisible());
    EXPECT_EQ(p.control<QComboBox>(QStringLiteral("cboSearch"))->currentText(), "Advanced");
    EXPECT_EQ(p.control<QLineEdit>(QStringLiteral("txtSearch"))->text(),
              "Enter the Name (Last, First, Middle), Admission No. OR Hospital No. (prefixed by an H)");
    QStringList captions;
    for (int c = 0; c < list()->columnCount(); ++c)
        captions << list()->headerItem()->text(c);
    EXPECT_EQ(captions, QStringList({"Hosp #", "Adm #", "Last Name", "First Name", "Middle Name", "Adm Date", "Disc. Date",
                                     "Billing Date", "Acct #"}));
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(SearcherTest, EachModeListsItsEncountersOfACommonName)
{
    const QString name = QStringLiteral("M.LastName = 'BAROSA'");
    search(QStringLiteral("Last Name"), QStringLiteral("barosa"));
    EXPECT_EQ(sent(), QStringList({"Billing..sp_VELK_LoadAllAdmissions 'barosa','',''"}));
    EXPECT_EQ(list()->topLevelItemCount(), encounters(name));
    EXPECT_GT(list()->topLevelItemCount(), 4);
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_FALSE(pane().control<QProgressBar>(QStringLiteral("pbProgress"))->isVisible());
    EXPECT_EQ(pane().control<QProgressBar>(QStringLiteral("pbProgress"))->maximum(), list()->topLevelItemCount());
    for (const QString& last : column(2))
        EXPECT_EQ(last, "BAROSA");

    // The icon tells an admission from a visit.
    const qint64 in = patients::listIcon(QStringLiteral("In")).cacheKey();
    const qint64 out = patients::listIcon(QStringLiteral("Out")).cacheKey();
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list()->topLevelItem(i);
        EXPECT_EQ(item->icon(0).cacheKey(), item->text(1).startsWith(QLatin1Char('P')) ? out : in) << item->text(1).toStdString();
    }

    // A mode change searches again with the box's text.
    const std::pair<int, const char*> kModes[] = {{1, "Billing..sp_VELK_LoadInPatients 'barosa','',''"},
                                                  {2, "Billing..sp_VELK_LoadOutPatients 'barosa','',''"}};
    for (const auto& [mode, statement] : kModes) {
        recorder->clear();
        pane().control<QRadioButton>(QStringLiteral("optPatientType"), mode)->click();
        EXPECT_EQ(sent(), QStringList({QLatin1String(statement)}));
        const QString table = mode == 1 ? QStringLiteral("Patient_Data..tbPatient") : QStringLiteral("Patient_Data..tbOutPatient");
        EXPECT_EQ(list()->topLevelItemCount(),
                  db.count(table + QStringLiteral(" E Join Patient_Data..tbMaster M On M.HospNum = E.HospNum"), name))
            << mode;
    }
}

TEST_F(SearcherTest, HospitalAndAdmissionNumbersFindTheirRows)
{
    const QString hospNum = db.scalar("Select top 1 HospNum From Patient_Data..tbPatient Where HospNum in "
                                      "(Select HospNum From Patient_Data..tbPatient Group By HospNum Having count(*) > 1)")
                                .toString();
    ASSERT_FALSE(hospNum.isEmpty()) << "the demo has a patient with several admissions";
    search(QStringLiteral("Advanced"), QLatin1Char('h') + hospNum);
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Billing..sp_VELK_LoadAllAdmissions '','%1',''").arg(hospNum)}));
    EXPECT_EQ(list()->topLevelItemCount(), encounters(QStringLiteral("E.HospNum = '%1'").arg(hospNum)));
    EXPECT_GT(list()->topLevelItemCount(), 1);
    for (const QString& h : column(0))
        EXPECT_EQ(h, hospNum);
    // Sorted ascending by the admission number after the search.
    QStringList sorted = column(1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(column(1), sorted);

    // The number typed without its leading zeros finds the patient too.
    search(QStringLiteral("Hospital #"), QString::number(hospNum.toInt()));
    EXPECT_EQ(list()->topLevelItemCount(), encounters(QStringLiteral("E.HospNum = '%1'").arg(hospNum)));

    // One visit by its number: one row, selected.
    const QString visit = db.scalar("Select top 1 IDNum From Patient_Data..tbOutPatient Order By IDNum").toString();
    search(QStringLiteral("Admission #"), visit);
    EXPECT_EQ(sent(), QStringList({QStringLiteral("Billing..sp_VELK_LoadAllAdmissions '','','%1'").arg(visit)}));
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(list()->topLevelItem(0)->text(1), visit);
    EXPECT_TRUE(list()->topLevelItem(0)->isSelected());
    EXPECT_TRUE(desktop.boxes.shown.empty()) << "no ledger to open yet, and no message about it";
}

TEST_F(SearcherTest, ASingleHitOpensTheLedgerOnceThereIsOne)
{
    QStringList opened;
    app::commands::add(QStringLiteral("OpenSelectedLedger"), [&opened] {
        if (ModVELK::GetSelectedPatient())
            opened << ModVELK::SelectedHospNum + QLatin1Char('/') + ModVELK::SelectedAdmissionNumber + QLatin1Char('/') +
                          ModVELK::SelectedAccountNum;
    });
    const db::Recordset rs = db.connection().open(
        "Select top 1 P.IDNum, P.HospNum, isnull(V.AccountNum, P.AccountNum) From Patient_Data..tbPatient P "
        "Left Join Billing..tbVelkMaster V On V.IDNum = P.IDNum Order By P.IDNum");
    search(QStringLiteral("Advanced"), rs.field(0).toString());
    EXPECT_EQ(opened, QStringList({rs.field(1).toString() + QLatin1Char('/') + rs.field(0).toString() + QLatin1Char('/') +
                                   rs.field(2).toString()}));

    // Several rows open nothing by themselves; Enter in the list opens the selected one.
    opened.clear();
    search(QStringLiteral("Last Name"), QStringLiteral("DELMORE"));
    EXPECT_TRUE(opened.isEmpty());
    select(1);
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().contains(list()->topLevelItem(1)->text(1)));
}

TEST_F(SearcherTest, NoHitLeavesTheListDisabledAndTheCommandsRefuse)
{
    search(QStringLiteral("Last Name"), QStringLiteral("BAROSA"));
    ASSERT_TRUE(list()->isEnabled());
    search(QStringLiteral("Last Name"), QStringLiteral("NOSUCHNAME"));
    EXPECT_EQ(desktop.boxes.last().text, "No patient match was found.");
    EXPECT_EQ(desktop.boxes.last().title, "Patient Search");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(list()->isEnabled());

    recorder->clear();
    const size_t boxes = desktop.boxes.shown.size();
    mainWindow().runCommand(QStringLiteral("mnuBlocklist"));
    ASSERT_EQ(desktop.boxes.shown.size(), boxes + 1);
    EXPECT_EQ(desktop.boxes.last().text, "Please select patient's record from the grid!\nNote: Be sure you have searched records");
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SearcherTest, BlanksApostrophesAndPercentSigns)
{
    // Only blanks: the button says what to enter, Enter does nothing, nothing is sent.
    search(QStringLiteral("Last Name"), QStringLiteral("   "));
    EXPECT_EQ(desktop.boxes.last().text, "Please enter Patient's Last Name, Admission Number or Hospital Number!");
    const size_t boxes = desktop.boxes.shown.size();
    QTest::keyClick(pane().control<QLineEdit>(QStringLiteral("txtSearch")), Qt::Key_Return);
    EXPECT_EQ(desktop.boxes.shown.size(), boxes);
    EXPECT_TRUE(sent().isEmpty());

    // A typed apostrophe never reaches the box; typed letters arrive upper-cased.
    QLineEdit* box = pane().control<QLineEdit>(QStringLiteral("txtSearch"));
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("o'bar"));
    EXPECT_EQ(box->text(), "OBAR");
    // A pasted one is quoted and finds what the name says.
    search(QStringLiteral("Last Name"), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(sent(), QStringList({"Billing..sp_VELK_LoadAllAdmissions 'O''BRIEN','',''"}));
    EXPECT_EQ(desktop.boxes.last().text, "No patient match was found.");

    // A percent sign is a character, not "anything".
    search(QStringLiteral("Last Name"), QStringLiteral("B%"));
    EXPECT_EQ(desktop.boxes.last().text, "No patient match was found.");
    db.server().execute("Update Patient_Data..tbMaster Set LastName = 'B%ROSA' Where HospNum = '00100001'");
    search(QStringLiteral("Last Name"), QStringLiteral("B%"));
    ASSERT_GT(list()->topLevelItemCount(), 0);
    for (const QString& last : column(2))
        EXPECT_EQ(last, "B%ROSA");
}

// A name with Ñ is found however the clerk writes it, and not by the plain N.
TEST_F(SearcherTest, ANameWithAMarkedLetterIsFoundInEitherCase)
{
    QStringList patients;
    const auto found = db.server().execute("Select top 3 HospNum From Patient_Data..tbPatient Group By HospNum Order By HospNum");
    for (const auto& row : found.front().rows())
        patients << row[0].toString();
    ASSERT_EQ(patients.size(), 3);
    const char* const kNames[] = {"PEÑAFLOR", "PENAFLOR", "PEOFLOR"};
    for (int i = 0; i < 3; ++i)
        db.server().execute(QString::fromUtf8("Update Patient_Data..tbMaster Set LastName = '%1' Where HospNum = '%2'")
                                .arg(QString::fromUtf8(kNames[i]), patients[i]));
    const int marked = encounters(QString::fromUtf8("M.LastName = 'PEÑAFLOR'"));
    ASSERT_GT(marked, 0);
    struct Case {
        const char* kind;
        const char* text;
        const char* found; // every row's last name
    };
    const Case kCases[] = {
        {"Last Name", "peñaflor", "PEÑAFLOR"}, {"Last Name", "Peñ", "PEÑAFLOR"}, {"Advanced", "peñaf", "PEÑAFLOR"},
        {"Last Name", "penaf", "PENAFLOR"},
    };
    for (const Case& c : kCases) {
        search(QLatin1String(c.kind), QString::fromUtf8(c.text));
        ASSERT_GT(list()->topLevelItemCount(), 0) << c.text;
        for (const QString& last : column(2))
            EXPECT_EQ(last, QString::fromUtf8(c.found)) << c.text;
        if (qstrcmp(c.found, "PENAFLOR") != 0) {
            EXPECT_EQ(list()->topLevelItemCount(), marked) << c.text;
        }
    }
    // Sorted by the last name (a header click, then another for ascending): Ñ between N and O.
    search(QStringLiteral("Last Name"), QStringLiteral("pe"));
    pane().HeaderClick(3);
    pane().HeaderClick(3);
    QStringList names;
    for (const QString& last : column(2))
        if (last.endsWith(QLatin1String("FLOR")) && (names.isEmpty() || names.back() != last))
            names << last;
    EXPECT_EQ(names, QStringList({"PENAFLOR", QString::fromUtf8("PEÑAFLOR"), "PEOFLOR"}));
}

TEST_F(SearcherTest, ModeChangeWithTheHintSearchesTheHintAsAName)
{
    pane();
    recorder->clear();
    pane().control<QRadioButton>(QStringLiteral("optPatientType"), 1)->click();
    EXPECT_EQ(sent(), QStringList({"Billing..sp_VELK_LoadInPatients 'ENTER THE NAME (LAST, FIRST, MIDDLE), ADMISSION NO. "
                                   "OR HOSPITAL NO. (PREFIXED BY AN H)','',''"}));
    EXPECT_EQ(desktop.boxes.last().text, "No patient match was found.");
    // An empty box searches nothing and the list keeps its rows.
    search(QStringLiteral("Last Name"), QStringLiteral("SANTARO"));
    const int rows = list()->topLevelItemCount();
    pane().control<QLineEdit>(QStringLiteral("txtSearch"))->clear();
    recorder->clear();
    pane().control<QRadioButton>(QStringLiteral("optPatientType"), 3)->click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(list()->topLevelItemCount(), rows);
}

TEST_F(SearcherTest, HeaderClicksSortDescendingFirstThenAscending)
{
    search(QStringLiteral("Last Name"), QStringLiteral("SANTARO"));
    ASSERT_GT(list()->topLevelItemCount(), 2);
    const qint64 up = patients::listIcon(QStringLiteral("ArrowUp")).cacheKey();
    const qint64 down = patients::listIcon(QStringLiteral("ArrowDown")).cacheKey();
    const qint64 blank = patients::listIcon(QStringLiteral("Blank")).cacheKey();
    auto sortedBy = [&](int c, bool ascending) {
        QStringList s = column(c);
        std::sort(s.begin(), s.end());
        if (!ascending)
            std::reverse(s.begin(), s.end());
        return s;
    };
    auto icons = [&] {
        std::vector<qint64> out;
        for (int c = 0; c < list()->columnCount(); ++c)
            out.push_back(list()->headerItem()->icon(c).cacheKey());
        return out;
    };

    // The first click on "First Name" (position 4): descending, with the down arrow.
    pane().HeaderClick(4);
    EXPECT_EQ(column(3), sortedBy(3, false));
    std::vector<qint64> expected(9, blank);
    expected[3] = down;
    EXPECT_EQ(icons(), expected);
    // The next: ascending, with the up arrow.
    emit list()->header()->sectionClicked(3);
    EXPECT_EQ(column(3), sortedBy(3, true));
    expected[3] = up;
    EXPECT_EQ(icons(), expected);
    // Another column starts descending again.
    pane().HeaderClick(1);
    EXPECT_EQ(column(0), sortedBy(0, false));

    // A new search: ascending by "Adm #", no arrows; the toggles are kept, but that of
    // position 1 is cleared.
    search(QStringLiteral("Last Name"), QStringLiteral("SANTARO"));
    EXPECT_EQ(column(1), sortedBy(1, true));
    for (int c = 0; c < list()->columnCount(); ++c)
        EXPECT_TRUE(list()->headerItem()->icon(c).isNull()) << c;
    EXPECT_FALSE(pane().sorting().toggle(1));
    EXPECT_FALSE(pane().sorting().toggle(4));
    pane().HeaderClick(4);
    EXPECT_EQ(column(3), sortedBy(3, false));
    pane().HeaderClick(4);
    EXPECT_EQ(column(3), sortedBy(3, true));
}

TEST_F(SearcherTest, TheSelectionTakesTheSelectedRow)
{
    // No list at all, and a list before any search: refused with the message.
    EXPECT_FALSE(ModVELK::GetSelectedPatient());
    EXPECT_EQ(desktop.boxes.last().text, "Please select patient's record from the grid!\nNote: Be sure you have searched records");
    pane();
    EXPECT_FALSE(ModVELK::GetSelectedPatient());

    search(QStringLiteral("Last Name"), QStringLiteral("BAROSA"));
    // A row still admitted and a discharged one.
    int admitted = -1, discharged = -1;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        (list()->topLevelItem(i)->text(6).isEmpty() ? admitted : discharged) = i;
    ASSERT_GE(admitted, 0);
    ASSERT_GE(discharged, 0);
    const size_t boxes = desktop.boxes.shown.size();
    for (int row : {admitted, discharged}) {
        select(row);
        QTreeWidgetItem* item = list()->topLevelItem(row);
        ASSERT_TRUE(ModVELK::GetSelectedPatient());
        EXPECT_EQ(ModVELK::SelectedHospNum, item->text(0));
        EXPECT_EQ(ModVELK::SelectedAdmissionNumber, item->text(1));
        EXPECT_EQ(ModVELK::SelectedAccountNum, item->text(8));
        EXPECT_EQ(ModVELK::SelectedIsDischarged, row == discharged);
        EXPECT_EQ(pane().HospNum(), item->text(0));
        EXPECT_EQ(pane().AdmissionNumber(), item->text(1));
    }
    EXPECT_EQ(desktop.boxes.shown.size(), boxes);
    // The account column is the receivable account's.
    select(discharged);
    ModVELK::GetSelectedPatient();
    const db::Value account = db.scalar(QStringLiteral("Select isnull(V.AccountNum, P.AccountNum) From Patient_Data..tbPatient P "
                                                       "Left Join Billing..tbVelkMaster V On V.IDNum = P.IDNum Where P.IDNum = '%1' "
                                                       "Union All Select isnull(V.AccountNum, O.AccountNum) From Patient_Data..tbOutPatient O "
                                                       "Left Join Billing..tbVelkMaster V On V.IDNum = O.IDNum Where O.IDNum = '%1'")
                                            .arg(ModVELK::SelectedAdmissionNumber));
    EXPECT_EQ(ModVELK::SelectedAccountNum, account.toString());

    // An enabled list without a selected row refuses, and the earlier selection is gone.
    list()->clearSelection();
    EXPECT_FALSE(ModVELK::GetSelectedPatient());
    EXPECT_TRUE(ModVELK::SelectedHospNum.isEmpty());
    EXPECT_TRUE(ModVELK::SelectedAdmissionNumber.isEmpty());
    EXPECT_TRUE(ModVELK::SelectedAccountNum.isEmpty());

    // The master-file mode takes the hospital number only.
    pane().control<QLineEdit>(QStringLiteral("txtSearch"))->setText(QStringLiteral("BAROSA"));
    recorder->clear();
    pane().setMode(patients::MasterFile);
    EXPECT_EQ(sent(), QStringList({"Billing..sp_VELK_LoadMasterFile 'BAROSA','',''"}));
    EXPECT_EQ(list()->topLevelItemCount(), db.count("Patient_Data..tbMaster", "LastName = 'BAROSA'"));
    EXPECT_EQ(list()->columnCount(), 6);
    select(0);
    ASSERT_TRUE(ModVELK::GetSelectedPatient());
    EXPECT_EQ(ModVELK::SelectedHospNum, list()->topLevelItem(0)->text(0));
    EXPECT_TRUE(ModVELK::SelectedAdmissionNumber.isEmpty());
    EXPECT_FALSE(ModVELK::SelectedIsDischarged);
}

TEST_F(SearcherTest, TheModeSwitchesTheMainWindowsCommandsAndContextMenu)
{
    app::frmMain& w = mainWindow();
    frmSearcher& p = ui::form<frmSearcher>();
    auto state = [&] {
        return QList<bool>{w.toolbarButton(10)->isEnabled(),
                           w.toolbarButton(11)->isEnabled(),
                           w.toolbarButton(12)->isEnabled(),
                           w.toolbarMenuItem(QStringLiteral("PatientProfileSelect"))->isEnabled(),
                           w.toolbarMenuItem(QStringLiteral("ManualPostingSelect"))->isEnabled(),
                           w.toolbarButton(5)->isEnabled(),
                           w.toolbarButton(13)->isEnabled(),
                           w.menuItem(QStringLiteral("mnuUpdateOfAccountNumber"))->isEnabled(),
                           w.menuItem(QStringLiteral("mnuPatientsLedger"))->isEnabled(),
                           w.menuItem(QStringLiteral("mnuCompanyProfileSelect"))->isEnabled(),
                           w.menuItem(QStringLiteral("mnuManualPostingSelect"))->isEnabled(),
                           w.menuItem(QStringLiteral("mnuConsolidatedPatientsAR"))->isEnabled()};
    };
    const QList<bool> admissions = {true, true, true, false, true, false, true, true, true, false, true, false};
    QList<bool> master;
    for (bool b : admissions)
        master << !b;
    p.control<QLineEdit>(QStringLiteral("txtSearch"))->clear();
    p.ActivateMenus();
    EXPECT_EQ(p.mode(), patients::Both);
    EXPECT_EQ(state(), admissions);
    EXPECT_EQ(p.contextMenu(), w.menuItem(QStringLiteral("mnuConfinement"))->menu());
    p.setMode(patients::MasterFile);
    EXPECT_EQ(state(), master);
    EXPECT_EQ(p.contextMenu(), w.menuItem(QStringLiteral("mnuMasterFile"))->menu());
    p.setMode(patients::OutPatient);
    EXPECT_EQ(state(), admissions);
}

TEST_F(SearcherTest, SizeControlsClampsThePosition)
{
    frmSearcher& p = pane();
    p.resize(800, 600); // 12000 twips wide
    float x = 100;
    p.SizeControls(x);
    EXPECT_EQ(x, 750);
    x = 20000;
    p.SizeControls(x);
    EXPECT_EQ(x, 12000 - 750);
    x = 3000;
    p.SizeControls(x);
    EXPECT_EQ(x, 3000);
    EXPECT_EQ(p.control<QWidget>(QStringLiteral("picCategory"))->maximumWidth(), 200);

    // The hidden splitter: a press shows the bar, a release far left lays the pane out for the
    // nearest allowed place.
    QWidget* splitter = p.control<QWidget>(QStringLiteral("picSplitter"));
    const QPointF at(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, splitter->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(splitter, &press);
    QWidget* bar = p.findChild<QWidget*>(QStringLiteral("picSplitBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    const QPointF left(-500, 1);
    QMouseEvent move(QEvent::MouseMove, left, p.mapToGlobal(QPoint(5, 1)).toPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(splitter, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, left, p.mapToGlobal(QPoint(5, 1)).toPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(splitter, &release);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(p.control<QWidget>(QStringLiteral("picCategory"))->maximumWidth(), 50); // 750 twips
}

} // namespace

namespace {

class SelectedOpenersTest : public SearcherTest {};

TEST_F(SelectedOpenersTest, ManualPostingOpensForTheSelectionOrANewVisit)
{
    QStringList opened;
    auto record = [&opened](QWidget& w) {
        auto& f = static_cast<frmManualPosting&>(w);
        opened << f.HospNum + QLatin1Char('/') + f.AdmissionNumber;
        f.unload();
    };
    search(QStringLiteral("Last Name"), QStringLiteral("DELMORE"));
    select(2);
    const QString hosp = list()->topLevelItem(2)->text(0), admission = list()->topLevelItem(2)->text(1);
    desktop.windows.whileModal(QStringLiteral("frmManualPosting"), record);
    app::commands::run(QStringLiteral("OpenSelectedManualPosting"));
    desktop.windows.whileModal(QStringLiteral("frmManualPosting"), record);
    patients::OpenSelectedManualPosting(QStringLiteral("NEW"));
    EXPECT_EQ(opened, QStringList({hosp + QLatin1Char('/') + admission, hosp + QStringLiteral("/NEW")}));

    // No selection: the message, and nothing opens.
    list()->clearSelection();
    app::commands::run(QStringLiteral("OpenSelectedManualPosting"));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(desktop.boxes.last().text, "Please select patient's record from the grid!\nNote: Be sure you have searched records");
}

} // namespace

namespace {

class PatientMenuCommandsTest : public SearcherTest {};

// The main window's patient-file items open their windows with the Part's properties: the
// items that need a selected patient take it from the docked list and refuse without one.
TEST_F(PatientMenuCommandsTest, EachItemOpensItsWindowWithTheSelection)
{
    search(QStringLiteral("Last Name"), QStringLiteral("DELMORE"));
    select(1);
    const QString hosp = list()->topLevelItem(1)->text(0), admission = list()->topLevelItem(1)->text(1);

    struct Case {
        const char* command;
        const char* window;
        QString expected; // the opened window's HospNum/AdmissionNumber, where it has them
    };
    const std::vector<Case> cases = {
        {"mnuCompanyProfileNew", "frmPatientProfile", QString()},
        {"mnuCompanyProfileSelect", "frmPatientProfile", hosp},
        {"mnuManualPostingSelect", "frmManualPosting", hosp + QLatin1Char('/') + admission},
        {"mnuARInfo", "frmARInfo", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString seen = QStringLiteral("(not opened)");
        desktop.windows.whileModal(QString::fromLatin1(c.window), [&seen](QWidget& w) {
            if (auto* f = qobject_cast<frmPatientProfile*>(&w))
                seen = f->HospNum;
            else if (auto* f = qobject_cast<frmManualPosting*>(&w))
                seen = f->HospNum + QLatin1Char('/') + f->AdmissionNumber;
            else
                seen.clear();
            static_cast<ui::Form&>(w).unload();
        });
        mainWindow().runCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(seen, c.expected);
    }

    // Registration is modeless: it opens and stays.
    mainWindow().runCommand(QStringLiteral("mnuManualPostingNew"));
    ASSERT_NE(ui::loadedForm<frmARRegistration>(), nullptr);
    EXPECT_TRUE(ui::loadedForm<frmARRegistration>()->isVisible());
    ui::loadedForm<frmARRegistration>()->unload();

    // Without a selection the profile's Edit says so and opens nothing.
    list()->clearSelection();
    auto& main = mainWindow();
    const size_t windows = desktop.windows.shown.size();
    main.runCommand(QStringLiteral("mnuCompanyProfileSelect"));
    EXPECT_EQ(desktop.windows.shown.size(), windows);
    EXPECT_EQ(desktop.boxes.last().text, "Please select patient's record from the grid!\nNote: Be sure you have searched records");
}

} // namespace
