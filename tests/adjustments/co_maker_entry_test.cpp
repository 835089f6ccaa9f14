// The co-maker file: the list that follows the search box, the editor filled from a row with
// the patients of that co-maker, the save's twelve values, the buttons' states, the checks, a
// delete the server refuses, the key filters and texts with apostrophes.
#include "adjustments/co_maker_entry.h"
#include "app/lookups.h"
#include "patient_files_fixture.h"
#include <QTableWidget>

using adjustments::frmCoMakerEntry;
using namespace patientfilestest;

namespace {

class CoMakerTest : public PatientFilesTest {
protected:
    frmCoMakerEntry& window()
    {
        auto& f = ui::form<frmCoMakerEntry>();
        f.load();
        return f;
    }
    static QLineEdit* box(frmCoMakerEntry& f, int i) { return f.control<QLineEdit>(QStringLiteral("txtFileValue"), i); }
    static QPushButton* button(frmCoMakerEntry& f, int i) { return f.control<QPushButton>(QStringLiteral("cmdFileValue"), i); }
    static QTableWidget* list(frmCoMakerEntry& f) { return f.control<QTableWidget>(QStringLiteral("mshFileValue")); }
    static QTableWidget* patients(frmCoMakerEntry& f) { return f.control<QTableWidget>(QStringLiteral("mshFlexPx")); }
    static QStringList column(QTableWidget* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    }
    static void choose(frmCoMakerEntry& f, const QString& code)
    {
        const int row = int(column(list(f), 0).indexOf(code));
        ASSERT_GE(row, 0) << code.toStdString();
        list(f)->setCurrentCell(row, 1);
    }
    // Add New, Delete, Save enabled.
    static std::array<bool, 3> states(frmCoMakerEntry& f)
    {
        return {button(f, 2)->isEnabled(), button(f, 3)->isEnabled(), button(f, 4)->isEnabled()};
    }
    QStringList codes(const QString& where = QStringLiteral("1 = 1"))
    {
        QStringList out;
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select CoMakerCode from Billing..tbVelkCoMaker where %1 order by LastName, FirstName, MiddleName, CoMakerCode").arg(where));
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).text();
        return out;
    }
    // A co-maker who signed the first promissory note, and the note's admission.
    QString signer() { return scalar(QStringLiteral("Select CoMakerCode from Billing..tbVelkPromisory where PnNumber = '00000001'")); }
};

TEST_F(CoMakerTest, ListFollowsEveryChangeOfTheSearchBox)
{
    auto& f = window();
    EXPECT_EQ(column(list(f), 0), codes());
    EXPECT_EQ(list(f)->columnCount(), 11);
    EXPECT_TRUE(list(f)->isColumnHidden(4));
    EXPECT_TRUE(list(f)->isColumnHidden(5));
    EXPECT_EQ(list(f)->horizontalHeaderItem(8)->text(), "EMPLOYER'S NAME");
    const QString code = codes().at(2);
    const QString last = scalar(QStringLiteral("Select LastName from Billing..tbVelkCoMaker where CoMakerCode = '%1'").arg(code));
    struct Case {
        QString typed;
        QStringList shown;
    } cases[] = {
        {last.left(1), codes(QStringLiteral("LastName like '%1%'").arg(last.left(1)))},
        {code, {code}},
        {QStringLiteral("ZZZZ"), {code}}, // nothing found: the rows before stay
        {QString(), codes()},             // cleared: the whole list again
    };
    for (const Case& c : cases) {
        box(f, 0)->setText(c.typed);
        EXPECT_EQ(column(list(f), 0), c.shown) << c.typed.toStdString();
    }
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Load_CoMakers")).last(), "Billing..sp_Velk_Load_CoMakers ''");
}

TEST_F(CoMakerTest, ChoosingARowFillsTheEditorAndListsThePatientsOfTheCoMaker)
{
    auto& f = window();
    EXPECT_EQ(states(f), (std::array<bool, 3>{true, false, false}));
    const QString code = signer();
    choose(f, code);
    db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_Velk_Load_CoMakers '%1'").arg(code));
    const int boxOf[11] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(box(f, boxOf[c])->text(), rs.field(c).text()) << c;
    EXPECT_EQ(box(f, 1)->text(), ModAR::GetZipCodeDesc(box(f, 7)->text()));
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Load_PxProm")), QStringList{QStringLiteral("Billing..sp_Velk_Load_PxProm '%1'").arg(code)});
    const QString idnum = scalar(QStringLiteral("Select IDNum from Billing..tbVelkPromisory where PnNumber = '00000001'"));
    EXPECT_TRUE(column(patients(f), 0).contains(idnum));
    EXPECT_EQ(patients(f)->horizontalHeaderItem(5)->text(), "DISCHARGED DATE");
    EXPECT_TRUE(QDate::fromString(column(patients(f), 4).front(), QStringLiteral("MM/dd/yyyy")).isValid());
    EXPECT_EQ(states(f), (std::array<bool, 3>{true, true, true}));

    // A co-maker on no note: the patients' grid keeps what it showed.
    const QString free = codes().back() == code ? codes().front() : codes().back();
    if (scalar(QStringLiteral("Select count(*) from Billing..tbVelkPromisory where '%1' in (MakerCode, CoMakerCode, CoMaker3)").arg(free)) == "0") {
        choose(f, free);
        EXPECT_TRUE(column(patients(f), 0).contains(idnum));
    }
}

TEST_F(CoMakerTest, AClickFillsTheEditorOnceAndAgainOnTheSameRow)
{
    auto& f = window();
    showActive(f);
    auto click = [&](int row) {
        const QRect cell = list(f)->visualRect(list(f)->model()->index(row, 1));
        QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(1);
    EXPECT_EQ(box(f, 2)->text(), list(f)->item(1, 0)->text());
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Load_PxProm")).size(), 1);
    box(f, 3)->setText(QStringLiteral("CHANGED"));
    click(1);
    EXPECT_EQ(box(f, 3)->text(), list(f)->item(1, 1)->text());
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Load_PxProm")).size(), 2);
    click(0);
    EXPECT_EQ(box(f, 2)->text(), list(f)->item(0, 0)->text());
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Load_PxProm")).size(), 3);
}

TEST_F(CoMakerTest, AddNewSavesTheTwelveValuesWithNewAndReloadsTheList)
{
    auto& f = window();
    button(f, 2)->click();
    EXPECT_EQ(box(f, 2)->text(), "NEW");
    EXPECT_EQ(states(f), (std::array<bool, 3>{false, false, true}));
    const char* const typed[13] = {"", "", "", "DELA CRUZ", "JUAN", "P", "12 RIZAL ST.", "", "555-1234", "HER SON'S FRIEND",
                                   "JOE'S STORE", "1 MARKET RD.", "777"};
    for (int i = 3; i <= 12; ++i)
        box(f, i)->setText(QLatin1String(typed[i]));
    const QString next = QStringLiteral("CM%1").arg(scalar(QStringLiteral("Select max(CoMakerCode) from Billing..tbVelkCoMaker")).mid(2).toInt() + 1, 4, 10, QLatin1Char('0'));
    desktop.boxes.answer(ui::Answer::Yes);
    button(f, 4)->click();
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Save_CoMaker")),
              QStringList{"Billing..sp_Velk_Save_CoMaker 'NEW','DELA CRUZ','JUAN','P','12 RIZAL ST.','','555-1234','DEMO',"
                          "'HER SON''S FRIEND','JOE''S STORE','1 MARKET RD.','777'"});
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Are you sure you want to save this data?", "Data succesfully saved."}));
    EXPECT_EQ(desktop.boxes.shown.front().title, "Warning");
    EXPECT_EQ(desktop.boxes.shown.back().title, "Message");
    EXPECT_TRUE(column(list(f), 0).contains(next));
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(box(f, i)->text(), "") << i;
    EXPECT_EQ(states(f), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(scalar(QStringLiteral("Select Relationship + '|' + EmployerName from Billing..tbVelkCoMaker where CoMakerCode = '%1'").arg(next)),
              "HER SON'S FRIEND|JOE'S STORE");
}

TEST_F(CoMakerTest, SaveChecksAndTheQuestionWriteNothing)
{
    auto& f = window();
    button(f, 2)->click();
    struct Case {
        const char *last, *first, *street;
        ui::Answer answer; // asked only past the checks
        const char* message;
    } cases[] = {
        {"", "ANA", "ST.", ui::Answer::Yes, "Please Enter Last Name and First Name."},
        {"CRUZ", "", "ST.", ui::Answer::Yes, "Please Enter Last Name and First Name."},
        {"CRUZ", "ANA", "", ui::Answer::Yes, "Please Enter Street and Barangay."},
        {"CRUZ", "ANA", "ST.", ui::Answer::No, "Are you sure you want to save this data?"},
    };
    for (const Case& c : cases) {
        desktop.boxes.shown.clear();
        box(f, 3)->setText(QLatin1String(c.last));
        box(f, 4)->setText(QLatin1String(c.first));
        box(f, 6)->setText(QLatin1String(c.street));
        if (c.answer == ui::Answer::No)
            desktop.boxes.answer(c.answer);
        button(f, 4)->click();
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(box(f, 2)->text(), "NEW");
    }
    EXPECT_EQ(desktop.boxes.shown.front().title, "Warning");
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_Velk_Save_CoMaker")).isEmpty());
    // Blanks are not empty: the checks pass them.
    box(f, 3)->setText(QStringLiteral(" "));
    desktop.boxes.answer(ui::Answer::No);
    button(f, 4)->click();
    EXPECT_EQ(desktop.boxes.texts().last(), "Are you sure you want to save this data?");
}

TEST_F(CoMakerTest, DeleteRefusedForASignerAndDoneForAnother)
{
    auto& f = window();
    const QString code = signer();
    choose(f, code);
    desktop.boxes.answer(ui::Answer::Yes);
    button(f, 3)->click();
    EXPECT_EQ(desktop.boxes.texts().size(), 2);
    EXPECT_TRUE(desktop.boxes.texts().last().contains(QLatin1String("00000001")));
    EXPECT_EQ(box(f, 2)->text(), code);
    EXPECT_EQ(states(f), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCoMaker"), QStringLiteral("CoMakerCode = '%1'").arg(code)), 1);

    const QString free = codes(QStringLiteral("CoMakerCode not in (Select MakerCode from Billing..tbVelkPromisory) and "
                                              "CoMakerCode not in (Select CoMakerCode from Billing..tbVelkPromisory) and "
                                              "CoMakerCode not in (Select isnull(CoMaker3, '') from Billing..tbVelkPromisory)"))
                             .front();
    choose(f, free);
    desktop.boxes.shown.clear();
    desktop.boxes.answer(ui::Answer::Yes);
    button(f, 3)->click();
    EXPECT_EQ(desktop.boxes.texts(), (QStringList{"Are you sure you want to delete this Co-Maker?", "Co-Maker was successfully deleted"}));
    EXPECT_FALSE(column(list(f), 0).contains(free));
    EXPECT_EQ(box(f, 2)->text(), "NEW");
    // Delete is off; Save keeps the state the choice gave it.
    EXPECT_EQ(states(f), (std::array<bool, 3>{true, false, true}));
    // No keeps the co-maker.
    choose(f, codes().front());
    desktop.boxes.answer(ui::Answer::No);
    button(f, 3)->click();
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_Velk_Delete_CoMaker")).size(), 2);
}

TEST_F(CoMakerTest, NamesAreTypedInCapitalsAndTheZipCodeIsSearched)
{
    auto& f = window();
    showActive(f);
    button(f, 2)->click();
    QTest::keyClicks(box(f, 3), QStringLiteral("o'hara"));
    EXPECT_EQ(box(f, 3)->text(), "O`HARA");
    QTest::keyClicks(box(f, 9), QStringLiteral("son's friend"));
    EXPECT_EQ(box(f, 9)->text(), "son's friend");

    const QString zip = scalar(QStringLiteral("Select min(ZipCode) from Build_File..tbcoAddress"));
    box(f, 7)->setFocus();
    box(f, 7)->setText(zip);
    QTest::keyClick(box(f, 7), Qt::Key_Return);
    EXPECT_EQ(box(f, 1)->text(), scalar(QStringLiteral("Select ltrim(rtrim(Town)) + ', ' + Province from Build_File..tbcoAddress where ZipCode = '%1'").arg(zip)));
    // A zip code the search does not find empties the town and keeps the focus in the box.
    box(f, 7)->setText(QStringLiteral("NOPE"));
    QTest::keyClick(box(f, 7), Qt::Key_Return);
    EXPECT_EQ(box(f, 1)->text(), "");
    leave(box(f, 7), box(f, 8));
    EXPECT_EQ(QApplication::focusWidget(), box(f, 7));
    box(f, 7)->clear();
    leave(box(f, 7), box(f, 8));
    EXPECT_EQ(QApplication::focusWidget(), box(f, 8));
}

// A zip code typed and saved by the shortcut from its box is searched as a leave searches it.
TEST_F(CoMakerTest, AZipCodeSavedFromItsBoxIsSearchedFirst)
{
    auto& f = window();
    showActive(f);
    button(f, 2)->click();
    box(f, 3)->setText(QStringLiteral("CRUZ"));
    box(f, 4)->setText(QStringLiteral("ANA"));
    box(f, 6)->setText(QStringLiteral("ST."));
    QLineEdit* zip = box(f, 7);
    zip->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(zip, QStringLiteral("NOPE"));
    desktop.boxes.shown.clear();
    button(f, 4)->click();
    EXPECT_TRUE(desktop.boxes.shown.empty()) << "no question for a zip code the search does not find";
    EXPECT_EQ(QApplication::focusWidget(), zip);
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_Velk_Save_CoMaker")).isEmpty());

    const QString code = scalar(QStringLiteral("Select min(ZipCode) from Build_File..tbcoAddress"));
    zip->clear();
    QTest::keyClicks(zip, code);
    desktop.boxes.answer(ui::Answer::No);
    button(f, 4)->click();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Are you sure you want to save this data?"});
    EXPECT_EQ(box(f, 1)->text(),
              scalar(QStringLiteral("Select ltrim(rtrim(Town)) + ', ' + Province from Build_File..tbcoAddress where ZipCode = '%1'").arg(code)));
}

TEST_F(CoMakerTest, FailingSaveKeepsTheEntries)
{
    auto& f = window();
    button(f, 2)->click();
    box(f, 3)->setText(QStringLiteral("CRUZ"));
    box(f, 4)->setText(QStringLiteral("ANA"));
    box(f, 6)->setText(QStringLiteral("ST."));
    conn->refused << QStringLiteral("Billing..sp_Velk_Save_CoMaker");
    desktop.boxes.answer(ui::Answer::Yes);
    button(f, 4)->click();
    EXPECT_EQ(desktop.boxes.texts().last(), "The co-maker could not be saved.\n\nThe statement failed on purpose.");
    EXPECT_EQ(box(f, 3)->text(), "CRUZ");
    EXPECT_EQ(box(f, 2)->text(), "NEW");
    EXPECT_EQ(states(f), (std::array<bool, 3>{false, false, true}));
}

TEST_F(CoMakerTest, MaintenanceMenuOpensTheFileModally)
{
    desktop.windows.whileModal(QStringLiteral("frmCoMakerEntry"), [](QWidget& w) { EXPECT_EQ(w.windowTitle(), "Build File of Co-Maker"); });
    app::commands::run(QStringLiteral("mnuBuildCoMaker"));
    ASSERT_FALSE(desktop.windows.shown.empty());
    EXPECT_TRUE(desktop.windows.shown.back().modal);
}

} // namespace
