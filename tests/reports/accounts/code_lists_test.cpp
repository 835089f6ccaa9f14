// The collectors' and section heads' lists, both windows from one table of cases: the list by
// position, a new record saved and listed, the duplicate code refused on Enter and on Save but
// not on "&Add" or "&Cancel/Close", an edit sending the listed code, the upper-casing, the flag,
// an empty code or name refused before anything is sent, and the procedures behind them.
#include "accounts_fixture.h"
#include "reports/accounts/code_lists.h"
#include <QPushButton>
#include <QTableWidget>

using accounts::CodeListKind;
using accounts::CodeListRecord;
using accounts::CodeListStatements;

namespace {

struct Twin {
    const CodeListKind& kind;
    const char* command;
    const char* table;
    const char* codeColumn;
    const char* nameColumn;
    const char* thirdColumn;
};

const Twin kTwins[] = {
    {accounts::collectorsKind(), "mnuCollectors", "Billing..tbCashCollector", "CollectorID", "CollectorName", "ShortName"},
    {accounts::sectionHeadsKind(), "mnuSectionHeads", "Build_File..tbCoSectionHead", "Code", "SectionHead", "Title"},
};

TEST(CodeListStatementsTest, TheExactTextsOfBothWindows)
{
    const CodeListRecord r{QStringLiteral("C7"), QStringLiteral("DELA CRUZ'S"), QStringLiteral("JDC"), true};
    EXPECT_EQ(CodeListStatements::load(accounts::collectorsKind()), QStringLiteral("Billing..sp_Velk_LoadCollectors"));
    EXPECT_EQ(CodeListStatements::load(accounts::sectionHeadsKind()), QStringLiteral("Billing..sp_Velk_LoadSectionHeads"));
    EXPECT_EQ(CodeListStatements::save(accounts::collectorsKind(), r),
              QStringLiteral("Billing..sp_VELK_UpdateCollectors 'C7', 'DELA CRUZ''S', 'JDC', 'Y'"));
    EXPECT_EQ(CodeListStatements::save(accounts::sectionHeadsKind(), {QStringLiteral("S1"), QStringLiteral("N"), {}, false}),
              QStringLiteral("Billing..sp_VELK_UpdateSectionHeads 'S1', 'N', '', 'N'"));
    EXPECT_EQ(CodeListStatements::codeCheck(accounts::collectorsKind(), QStringLiteral(" C7")),
              QStringLiteral("Select * from Billing..tbCashCollector where CollectorID = ' C7'"));
    EXPECT_EQ(CodeListStatements::codeCheck(accounts::sectionHeadsKind(), QStringLiteral("S'1")),
              QStringLiteral("Select * from Build_File..tbCoSectionHead where code = 'S''1'"));
}

class CodeListsTest : public accountstest::AccountsReportTest {
protected:
    struct Window {
        QTableWidget* grid;
        QLineEdit *code, *name, *third;
        QCheckBox* active;
        QPushButton *add, *save, *cancel;
    };
    static Window parts(ui::Form& f)
    {
        return {f.control<QTableWidget>(QStringLiteral("grdSection")), f.control<QLineEdit>(QStringLiteral("txtCode")),
                f.control<QLineEdit>(QStringLiteral("txtName")),       f.control<QLineEdit>(QStringLiteral("txtTitle")),
                f.control<QCheckBox>(QStringLiteral("chkStatus")),     f.control<QPushButton>(QStringLiteral("cmdAdd")),
                f.control<QPushButton>(QStringLiteral("cmdSave")),     f.control<QPushButton>(QStringLiteral("cmdCancel"))};
    }
    static void type(QLineEdit* box, const QString& text)
    {
        activate(box->window());
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static int rowOf(QTableWidget* grid, const QString& code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && grid->item(r, 1)->text() == code)
                return r;
        return -1;
    }
    QString rowText(const Twin& t, const QString& code)
    {
        return scalarText(QStringLiteral("Select %1 + '|' + isnull(%2, '') + '|' + Status From %3 Where %4 = '%5'")
                              .arg(QLatin1String(t.nameColumn), QLatin1String(t.thirdColumn), QLatin1String(t.table),
                                   QLatin1String(t.codeColumn), code));
    }
};

TEST_F(CodeListsTest, ANewRecordIsSavedListedAndItsCodeRefusedAgainButAnEditKeepsItsCode)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.command);
        desktop.boxes.shown.clear();
        whileDialog<ui::Form>(QLatin1String(t.command), t.kind.windowName, [&](ui::Form& f) {
            Window w = parts(f);
            EXPECT_EQ(f.windowTitle(), t.kind.title);
            const int listed = w.grid->rowCount();
            EXPECT_EQ(listed, db.scalar(QStringLiteral("Select count(*) From %1").arg(QLatin1String(t.table))).toInt());

            // Nothing is sent for an empty code or name.
            click(w.add);
            recorder->clear();
            type(w.name, QStringLiteral("x"));
            click(w.save);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Please enter the code.")});
            type(w.code, QStringLiteral("zq9"));
            w.name->clear();
            desktop.boxes.shown.clear();
            click(w.save);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Please enter the name.")});
            for (const QString& s : sent())
                EXPECT_FALSE(s.contains(QLatin1String("sp_VELK_Update"))) << s.toStdString();

            // Typed in lower case with an apostrophe: stored upper-cased without it, flag from the box.
            type(w.name, QStringLiteral("ana o'neil"));
            type(w.third, QStringLiteral("chief"));
            w.active->setChecked(true);
            desktop.boxes.shown.clear();
            recorder->clear();
            click(w.save);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Data successfully saved!")});
            EXPECT_TRUE(sent().contains(t.kind.saveProcedure + QStringLiteral("'ZQ9', 'ANA ONEIL', 'CHIEF', 'Y'")))
                << sent().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(rowText(t, QStringLiteral("ZQ9")), QStringLiteral("ANA ONEIL|CHIEF|Y"));
            EXPECT_EQ(w.grid->rowCount(), listed + 1);
            EXPECT_TRUE(w.code->text().isEmpty());
            EXPECT_TRUE(w.active->isChecked()) << "the flag stays for the next record";

            // The same code again: refused on Enter and on Save, not on Add or Cancel.
            type(w.code, QStringLiteral("ZQ9"));
            desktop.boxes.shown.clear();
            QTest::keyClick(w.code, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Code already exists!\nPlease use another code")});
            EXPECT_TRUE(w.code->text().isEmpty());
            EXPECT_TRUE(w.code->hasFocus());
            type(w.name, QStringLiteral("OTHER"));
            type(w.code, QStringLiteral("ZQ9"));
            desktop.boxes.shown.clear();
            click(w.save);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Code already exists!\nPlease use another code")});
            EXPECT_EQ(rowText(t, QStringLiteral("ZQ9")), QStringLiteral("ANA ONEIL|CHIEF|Y"));
            // A blank before the code does not make it another code: " ZQ9" is ZQ9, refused on Save,
            // and no second record stands beside it.
            for (const char* typed : {" ZQ9", "ZQ9  "}) {
                type(w.name, QStringLiteral("OTHER"));
                type(w.code, QLatin1String(typed));
                desktop.boxes.shown.clear();
                click(w.save);
                EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Code already exists!\nPlease use another code")}) << typed;
            }
            EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From %1 Where %2 Like '%ZQ9%'")
                                    .arg(QLatin1String(t.table), QLatin1String(t.codeColumn)))
                          .toInt(),
                      1);
            type(w.code, QStringLiteral("ZQ9"));
            desktop.boxes.shown.clear();
            click(w.add);
            EXPECT_TRUE(desktop.boxes.shown.empty());

            // An edit: the listed code is sent unchanged and its record updated.
            const int row = rowOf(w.grid, QStringLiteral("ZQ9"));
            ASSERT_GE(row, 0);
            w.grid->setCurrentCell(row, 1);
            emit w.grid->cellDoubleClicked(row, 1);
            EXPECT_FALSE(w.code->isEnabled());
            EXPECT_EQ(w.name->text(), QStringLiteral("ANA ONEIL"));
            EXPECT_TRUE(w.active->isChecked());
            type(w.third, QStringLiteral("HEAD"));
            w.active->setChecked(false);
            desktop.boxes.shown.clear();
            click(w.save);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Data successfully saved!")});
            EXPECT_EQ(rowText(t, QStringLiteral("ZQ9")), QStringLiteral("ANA ONEIL|HEAD|N"));
            EXPECT_EQ(w.grid->rowCount(), listed + 1);
            EXPECT_TRUE(w.code->isEnabled());

            // Cancel with a used code in the box closes without the check: it asks only whether
            // the typed code may go.
            type(w.code, QStringLiteral("ZQ9"));
            desktop.boxes.shown.clear();
            desktop.boxes.answer(ui::Answer::Yes);
            click(w.cancel);
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Are you sure you want to exit w/o saving?")});
            EXPECT_FALSE(f.isLoaded());
        });
    }
}

TEST_F(CodeListsTest, TheProceduresListByCodeAndKeepOneRowPerCode)
{
    for (const Twin& t : kTwins) {
        SCOPED_TRACE(t.command);
        auto& c = *user.SQLCONNECTION();
        c.execute(t.kind.saveProcedure + QStringLiteral("'ZZ2', 'B', 'T', 'Y'"));
        c.execute(t.kind.saveProcedure + QStringLiteral("'ZZ1', 'A', 'T', 'x'"));
        c.execute(t.kind.saveProcedure + QStringLiteral("'ZZ1', 'A2', 'T2', 'Y'"));
        EXPECT_EQ(rowText(t, QStringLiteral("ZZ1")), QStringLiteral("A2|T2|Y"));
        EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From %1 Where %2 = 'ZZ1'").arg(QLatin1String(t.table), QLatin1String(t.codeColumn)))
                      .toInt(),
                  1);
        EXPECT_THROW(c.execute(t.kind.saveProcedure + QStringLiteral("'  ', 'A', 'T', 'Y'")), db::Error);
        // A code sent with blanks around it is the listed code, never a second row beside it.
        for (const char* padded : {" ZZ1", "ZZ1  ", "  ZZ1 "}) {
            c.execute(t.kind.saveProcedure + QStringLiteral("'%1', 'A3', 'T3', 'Y'").arg(QLatin1String(padded)));
            EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) From %1 Where %2 Like '%ZZ1%'").arg(QLatin1String(t.table), QLatin1String(t.codeColumn)))
                          .toInt(),
                      1)
                << padded;
            EXPECT_EQ(rowText(t, QStringLiteral("ZZ1")), QStringLiteral("A3|T3|Y")) << padded;
        }
        c.execute(t.kind.saveProcedure + QStringLiteral("' ZZ3 ', 'C', 'T', 'Y'"));
        EXPECT_EQ(rowText(t, QStringLiteral("ZZ3")), QStringLiteral("C|T|Y")) << "a new code is stored trimmed";
        db::Recordset rs = c.execute(CodeListStatements::load(t.kind));
        ASSERT_GE(rs.fieldCount(), 4);
        QStringList codes;
        for (const auto& row : rs.rows())
            codes << row[0].toString();
        QStringList sorted = codes;
        sorted.sort();
        EXPECT_EQ(codes, sorted);
        const int at = codes.indexOf(QStringLiteral("ZZ1"));
        ASSERT_GE(at, 0);
        EXPECT_EQ(rs.rows()[size_t(at)][3].toString(), QStringLiteral("Y"));
    }
}

} // namespace
