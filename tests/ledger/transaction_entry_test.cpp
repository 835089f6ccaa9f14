// The transaction-entry window driven by key events: the flow of one line per kind of code,
// the limit of 15 lines, the key filters, the arrival rule, prices, duplicates, the total, the
// company box, the company picker, corrections, the rate class of visits and the site table.
#include "entry_fixture.h"
#include "ledger/multiple_company.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTreeWidget>

using namespace ledgertest;
using ledger::frmTransactionEntry;
namespace col = ledger::col;

namespace {

const QString kEntry = QStringLiteral("Transaction Entry");
const QString kCorrection = QStringLiteral("Transaction Correction Entry");

struct FlowRow {
    const char* name;
    QStringList keys;                 // what is typed ("\n" = Enter)
    std::vector<int> visited;         // the current column after each Enter
    std::map<int, QString> line;      // what line 1 holds at the end
};

TEST_F(EntryTest, EachKindOfCodeWalksItsLineAndFillsIt)
{
    const auto a = admission(QStringLiteral("exists (Select * From Patient_Data..tbPatient P, Build_File..tbCoRoom R "
                                            "Where P.IDNum = V.IDNum and R.RoomID = P.RoomID and R.RoomClassID = 'B')"));
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor Where isnull(Status, 'A') = 'A'"));
    const QString doctorName = scalarText(QStringLiteral("Select 'DR. ' + LastName + ', ' + FirstName From Build_File..tbCoDoctor Where DoctorID = '%1'").arg(doctor));
    const QString company = scalarText(QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Status = 'A'"));
    const QString companyName = scalarText(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company));
    const QString labPrice = priceOf(lab, QStringLiteral("B"));
    const QString elPrice = priceOf(QStringLiteral("EL0001"), QStringLiteral("B"));
    const auto twice = [](const QString& p) { return ledger::entry::amountText(db::Value(db::val(p) * 2).toCurrency()); };
    const auto thrice = [](const QString& p) { return ledger::entry::amountText(db::Value(db::val(p) * 3).toCurrency()); };

    const FlowRow rows[] = {
        {"items LB", {"LB", "\n", lab, "\n", "T1001", "\n", "\n", "2", "\n"}, {col::ItemCode, col::DocNum, col::Price, col::Quantity, col::AccountNum},
         {{col::DeptCode, "LB"}, {col::ItemCode, lab}, {col::DocNum, "T1001"}, {col::Price, labPrice}, {col::Quantity, "2"},
          {col::Amount, twice(labPrice)}, {col::OpenPrice, "N"}, {col::WithItems, "Y"}}},
        {"exam section without items", {"EL", "\n", "EL0001", "\n", "D1", "\n", "3", "\n", "\n"},
         {col::ItemCode, col::DocNum, col::Quantity, col::Amount, col::AccountNum},
         {{col::ItemCode, "EL0001"}, {col::Price, elPrice}, {col::Quantity, "3"}, {col::Amount, thrice(elPrice)}, {col::WithItems, "N"}}},
        {"plain code", {"MS", "\n", "R9", "\n", "150", "\n", "2", "\n", "\n"}, {col::DocNum, col::Price, col::Quantity, col::Amount, col::AccountNum},
         {{col::ItemCode, ""}, {col::DocNum, "R9"}, {col::Price, "150.00"}, {col::Amount, "300.00"}}},
        {"doctor MD", {"MD", "\n", doctor, "\n", "D7", "\n", "\n", "5000", "\n"}, {col::ItemCode, col::DocNum, col::Quantity, col::Amount, col::AccountNum},
         {{col::ItemCode, doctor}, {col::Description, doctorName}, {col::DocNum, "D7"}, {col::Amount, "5000.00"}, {col::DrCr, "P"}, {col::LGRP, "F"}}},
        {"company CP", {"CP", "\n", company, "\n", "OR1", "\n", "1000", "\n", "\n", "\n"}, {col::ItemCode, col::DocNum, col::Price, col::Quantity, col::Amount, col::AccountNum},
         {{col::ItemCode, ""}, {col::Description, companyName}, {col::AccountNum, company}, {col::Amount, "1000.00"}, {col::DrCr, "C"}}},
    };
    for (const FlowRow& row : rows) {
        openEntry(a, kEntry, [&](frmTransactionEntry& f) {
            EXPECT_EQ(f.RoomRateClass, "B");
            f.grid()->EnterCell();
            std::vector<int> visited;
            for (const QString& k : row.keys) {
                type(f, {k});
                if (k == QLatin1String("\n"))
                    visited.push_back(f.grid()->Col());
            }
            EXPECT_EQ(visited, row.visited) << row.name;
            for (const auto& [c, expected] : row.line)
                EXPECT_EQ(cell(f, 1, c), expected) << row.name << " column " << c;
            EXPECT_EQ(f.grid()->Row(), 1) << row.name;
        });
        ui::discardForms();
    }
    EXPECT_TRUE(writes().isEmpty()) << writes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(EntryTest, TheLinesAfterOneAnotherShareDocumentNumberAndTotal)
{
    const auto a = admission();
    const QString doctor = scalarText(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor Where isnull(Status, 'A') = 'A'"));
    openEntry(a, kEntry, [&](frmTransactionEntry& f) {
        auto* save = f.control<QPushButton>(QStringLiteral("cmdOptions"), 0);
        EXPECT_FALSE(save->isEnabled());
        f.grid()->EnterCell();
        type(f, {"MS", "\n", "R1", "\n", "100", "\n", "\n", "\n", "\n"});
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(f.grid()->Row(), 2);
        EXPECT_EQ(f.grid()->Col(), col::DeptCode);
        // The next line offers the document number typed last.
        type(f, {"MS", "\n"});
        EXPECT_EQ(f.grid()->editor()->text(), "R1");
        type(f, {"\n", "30", "\n", "\n", "\n", "\n"});
        type(f, {"MD", "\n", doctor, "\n", "\n", "\n", "20", "\n", "\n"});
        EXPECT_EQ(box(f, "txtGross"), "150.00"); // 100 + 30 + a doctor's fee of group F
    });
}

TEST_F(EntryTest, TheLastLineStopsTheCursorAndEnablesSave)
{
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        ctlLineGrid& g = *f.grid();
        g.SetRow(15);
        g.SetCol(col::AccountNum);
        g.EnterCell();
        enter(f);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Data entry is limited to 15 items only.");
        EXPECT_EQ(g.Row(), 15);
        EXPECT_EQ(g.Col(), col::AccountNum);
        EXPECT_TRUE(g.editor()->isVisible());
        EXPECT_TRUE(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->isEnabled());
        EXPECT_EQ(g.lines(), 15);
    });
}

TEST_F(EntryTest, KeyFiltersOfTheCells)
{
    struct Case {
        int col;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {col::DeptCode, "l'b", "LB"},
        {col::Quantity, "a1.5b+-", "1.5+-"},
        // Price and Amount are amount boxes: letters never reach them.
        {col::Price, "1a2b.5c", "12.5"},
        {col::Amount, "12x,0-0", "12,00"},
    };
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        for (const Case& c : cases) {
            f.grid()->SetRow(1);
            f.grid()->SetCol(c.col);
            f.grid()->SetColumnLock(c.col, false);
            f.grid()->EnterCell();
            f.grid()->editor()->clear();
            QTest::keyClicks(f.grid()->editor(), QLatin1String(c.typed));
            EXPECT_EQ(f.grid()->editor()->text(), c.shown) << c.typed;
            EXPECT_EQ(cell(f, 1, c.col), c.shown) << "the cell mirrors the box";
        }
        // Leaving an amount cell, the box takes any text again.
        f.grid()->SetCol(col::DocNum);
        f.grid()->SetColumnLock(col::DocNum, false);
        f.grid()->EnterCell();
        f.grid()->editor()->clear();
        QTest::keyClicks(f.grid()->editor(), QStringLiteral("r-9a"));
        EXPECT_EQ(f.grid()->editor()->text(), "R-9A");
        // Other boxes: no apostrophe, upper case.
        auto* account = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        account->clear();
        QTest::keyClicks(account, QStringLiteral("c'1"));
        EXPECT_EQ(account->text(), "C1");
    });
}

TEST_F(EntryTest, ArrivalPassesPricedCellsOverButDirectMovesOfferThem)
{
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"LB", "\n", lab, "\n", "X1", "\n"});
        EXPECT_EQ(g.Col(), col::Price) << "offered after the document number";
        type(f, {"\n", "\n"});
        EXPECT_EQ(g.Col(), col::AccountNum) << "the amount of a line with items is passed over";
        // A click on the Price cell of the priced line passes it over, to Quantity.
        g.LeaveCell();
        const QRect price = g.table()->visualRect(g.table()->model()->index(0, col::Price));
        QTest::mouseClick(g.table()->viewport(), Qt::LeftButton, {}, price.center());
        EXPECT_EQ(g.Col(), col::Quantity);
        EXPECT_EQ(g.editor()->text(), "1");
        // A click on an empty line begins it in Dept. Code.
        g.LeaveCell();
        const QRect empty = g.table()->visualRect(g.table()->model()->index(4, col::Quantity));
        QTest::mouseClick(g.table()->viewport(), Qt::LeftButton, {}, empty.center());
        EXPECT_EQ(g.Row(), 5);
        EXPECT_EQ(g.Col(), col::DeptCode);
    });
}

TEST_F(EntryTest, PricesFollowTheRateClass)
{
    suite::clsRatedRecord r;
    const char* const classes = "ABCDEFGH";
    for (int i = 0; i < 8; ++i) {
        db::Value* rates[] = {&r.RateA, &r.RateB, &r.RateC, &r.RateD, &r.RateE, &r.RateF, &r.RateG, &r.RateH};
        *rates[i] = db::Value::fromScaledCurrency(10000 * (i + 1));
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ledger::entry::amountText(ledger::entry::classPrice(r.rate(QString(QLatin1Char(classes[i]))))),
                  QStringLiteral("%1.00").arg(i + 1));
    EXPECT_EQ(ledger::entry::amountText(ledger::entry::classPrice(r.rate(QStringLiteral("X")))), "0.00");
    EXPECT_EQ(ledger::entry::amountText(ledger::entry::classPrice(r.rate(QString()))), "0.00");
    EXPECT_THROW(ledger::entry::classPrice(db::Value::null()), db::Error) << "a null rate is an error";

    // Through the window: a zero rate is an open price, 1234.567 is priced 1234.57.
    struct Case {
        const char* item;
        const char* price;
        const char* open;
    };
    const Case cases[] = {{"EL0003", "0.00", "Y"}, {"EL0004", "1234.57", "N"}};
    const auto a = admission(QStringLiteral("exists (Select * From Patient_Data..tbPatient P, Build_File..tbCoRoom R "
                                            "Where P.IDNum = V.IDNum and R.RoomID = P.RoomID and R.RoomClassID = 'A')"));
    for (const Case& c : cases) {
        openEntry(a, kEntry, [&](frmTransactionEntry& f) {
            f.grid()->EnterCell();
            type(f, {"EL", "\n", QLatin1String(c.item), "\n"});
            EXPECT_EQ(cell(f, 1, col::Price), c.price) << c.item;
            EXPECT_EQ(cell(f, 1, col::OpenPrice), c.open) << c.item;
        });
        ui::discardForms();
    }
    // A class none of A to H prices every item at 0.00, open.
    openEntry(a, kEntry, [&](frmTransactionEntry& f) {
        f.RoomRateClass = QStringLiteral("Z");
        f.grid()->EnterCell();
        type(f, {"EL", "\n", "EL0001", "\n"});
        EXPECT_EQ(cell(f, 1, col::Price), "0.00");
        EXPECT_EQ(cell(f, 1, col::OpenPrice), "Y");
    });
}

TEST_F(EntryTest, TheSameItemOfTheSameSectionIsRefused)
{
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        f.grid()->EnterCell();
        type(f, {"EL", "\n", "EL0001", "\n", "\n", "\n", "\n", "\n"});
        ASSERT_EQ(f.grid()->Row(), 2);
        type(f, {"EL", "\n", "EL0001", "\n"});
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Exam already selected.");
        EXPECT_EQ(desktop.boxes.last().title, "Assessment");
        EXPECT_EQ(f.grid()->Col(), col::ItemCode);
        EXPECT_EQ(cell(f, 2, col::ItemCode), "");
        EXPECT_TRUE(f.IsItemSelected(2, QStringLiteral("EL"), QStringLiteral("EL0001")));
        EXPECT_FALSE(f.IsItemSelected(2, QStringLiteral("XR"), QStringLiteral("EL0001"))) << "another code is accepted";
        EXPECT_FALSE(f.IsItemSelected(1, QStringLiteral("EL"), QStringLiteral("EL0001"))) << "its own line does not count";
    });
}

TEST_F(EntryTest, TheTotalCountsEachLineWithItsSign)
{
    using L = std::array<QString, 3>;
    EXPECT_EQ(ledger::entry::amountText(ledger::entry::lineTotal({L{"100.00", "D", "C"}, L{"30.00", "C", "S"}, L{"20.00", "P", "S"}})),
              "50.00");
    EXPECT_EQ(ledger::entry::amountText(ledger::entry::lineTotal({L{"100.00", "D", "C"}, L{"30.00", "C", "S"}, L{"20.00", "P", "F"}})),
              "90.00");
    EXPECT_EQ(ledger::entry::amountText(ledger::entry::lineTotal({L{"", "", ""}, L{"30.00", "C", "S"}})), "-30.00");
}

TEST_F(EntryTest, TheAccountBoxTakesSixDigitsFindsCodesAndRefusesUnknownOnes)
{
    const QString company = scalarText(QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Status = 'A'"));
    struct Case {
        QString typed;
        bool ok;
        QString kept;
    };
    const Case cases[] = {{"123456X", true, "123456X"}, {company, true, company}, {"ZZZZ", false, ""}, {"", true, ""}};
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        auto* account = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        for (const Case& c : cases) {
            account->setText(c.typed);
            EXPECT_EQ(f.txtAccount_Validate(), c.ok) << c.typed.toStdString();
            EXPECT_EQ(account->text(), c.kept) << c.typed.toStdString();
        }
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Account Code does not exist...");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
    });
    EXPECT_TRUE(sent(QStringLiteral("Select CompanyCode")).isEmpty());
}

TEST_F(EntryTest, CompanyPickerOfASplitAdmission)
{
    const QString split = scalarText(QStringLiteral("Select min(M.IDNum) From Billing..tbVelkMultipleCompanyMaster M, Patient_Data..tbPatient P "
                                                    "Where P.IDNum = M.IDNum and P.isMultiple = 1"));
    ASSERT_FALSE(split.isEmpty());
    const auto a = account(QStringLiteral("V.IDNum = '%1'").arg(split));
    struct Case {
        const char* name;
        std::function<void(ledger::frmSearchCompany&)> act;
        bool chosen;
    };
    QString firstCode, firstCompany;
    const Case cases[] = {
        {"Cancel", [](ledger::frmSearchCompany& p) { p.control<QPushButton>(QStringLiteral("cmdCancel"))->click(); }, false},
        {"Escape", [](ledger::frmSearchCompany& p) { QTest::keyClick(p.control<QLineEdit>(QStringLiteral("txtSearchStr")), Qt::Key_Escape); }, false},
        {"Select on the first row", [&](ledger::frmSearchCompany& p) {
             auto* list = p.control<QTreeWidget>(QStringLiteral("lvwDispWindow"));
             ASSERT_GE(list->topLevelItemCount(), 2);
             firstCompany = list->topLevelItem(0)->text(0);
             firstCode = list->topLevelItem(0)->text(1);
             const int listed = list->topLevelItemCount();
             // Typing neither narrows the list nor keeps its letters small.
             QTest::keyClicks(p.control<QLineEdit>(QStringLiteral("txtSearchStr")), QStringLiteral("zz"));
             EXPECT_EQ(p.control<QLineEdit>(QStringLiteral("txtSearchStr"))->text(), "ZZ");
             EXPECT_EQ(list->topLevelItemCount(), listed);
             p.control<QPushButton>(QStringLiteral("cmdSelect"))->click();
         }, true},
    };
    for (const Case& c : cases) {
        openEntry(a, kEntry, [&](frmTransactionEntry& f) {
            auto* account = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
            account->setText(QStringLiteral("BEFORE"));
            desktop.windows.whileModal(QStringLiteral("frmSearchCompany"), [&](QWidget& w) {
                auto& p = static_cast<ledger::frmSearchCompany&>(w);
                EXPECT_EQ(p.windowTitle(), "Companies");
                c.act(p);
            });
            f.cmdSearchAccount_Click();
            if (c.chosen) {
                EXPECT_EQ(account->text(), firstCode) << c.name;
                EXPECT_EQ(box(f, "txtCompanyName"), firstCompany) << c.name;
            } else {
                EXPECT_EQ(account->text(), "BEFORE") << c.name;
            }
        });
        ui::discardForms();
    }
    EXPECT_EQ(sent(QStringLiteral("billing..sp_Velk_SearchMultipleCompany")).value(0),
              QStringLiteral("billing..sp_Velk_SearchMultipleCompany '%1'").arg(split));
}

TEST_F(EntryTest, CompanyPickerWithAnEmptyListOnlyCancels)
{
    auto& p = ui::form<ledger::frmSearchCompany>();
    p.SearchCaption = QStringLiteral("Companies");
    p.Query = ledger::multipleCompanyListStatement(QStringLiteral("NONE"));
    desktop.windows.whileModal(QStringLiteral("frmSearchCompany"), [&](QWidget& w) {
        auto& pick = static_cast<ledger::frmSearchCompany&>(w);
        EXPECT_EQ(pick.control<QTreeWidget>(QStringLiteral("lvwDispWindow"))->topLevelItemCount(), 0);
        pick.cmdSelect_Click();
        EXPECT_TRUE(pick.isLoaded()) << "Select does nothing on an empty list";
        pick.cmdCancel_Click();
    });
    p.showModal();
    EXPECT_FALSE(p.Valid);

    // A chosen code that is not in the company file is taken as it is, for "PERSONAL".
    ledger::clsMultipleCompany choice;
    desktop.windows.whileModal(QStringLiteral("frmSearchCompany"), [&](QWidget& w) {
        auto& pick = static_cast<ledger::frmSearchCompany&>(w);
        pick.ResultCode = QStringLiteral("12345678");
        pick.Valid = true;
        pick.unload();
    });
    EXPECT_TRUE(choice.Validate(QStringLiteral("NONE")));
    EXPECT_EQ(choice.AccountNum, "12345678");
    EXPECT_EQ(choice.Company, "PERSONAL");
}

// A template's "##" takes the typed text escaped, as every search does: an apostrophe is a
// letter of the name, never the end of the statement's text.
TEST_F(EntryTest, CompanyPickerTemplateTakesTheTypedTextEscaped)
{
    auto& p = ui::form<ledger::frmSearchCompany>();
    p.Query = QStringLiteral("Select Company, AccountNum as code from Build_File..tbCoCompany where Company like '##%'");
    p.Criteria = QStringLiteral("O'B");
    EXPECT_NO_THROW(p.LoadList());
    EXPECT_EQ(sent(QStringLiteral("Select Company, AccountNum")).value(0),
              QStringLiteral("Select Company, AccountNum as code from Build_File..tbCoCompany where Company like 'O''B%'"));
    ui::discardForms();
}

TEST_F(EntryTest, CorrectionStartsFromThePostedChargeAndKeepsItsReference)
{
    // An admission with exactly one posted line of a plain code and quantity 1.
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T, Billing..tbVelkMaster V Where V.IDNum = T.IDNum and T.RevenueID = 'MD' "
        "and T.IDNum not like 'P%' and (Select count(*) From Billing..tbVelkTransactions X Where X.IDNum = T.IDNum and X.RevenueID = 'MD') = 1"));
    ASSERT_FALSE(idnum.isEmpty());
    const auto a = account(QStringLiteral("V.IDNum = '%1'").arg(idnum));
    const QString amount = ledger::entry::amountText(db.scalar(QStringLiteral("Select Amount From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'MD'").arg(idnum)).toCurrency());
    const QString ref = scalarText(QStringLiteral("Select isnull(RefNum, '') From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'MD'").arg(idnum));
    openEntry(a, kCorrection, [&](frmTransactionEntry& f) {
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"MD", "\n"});
        EXPECT_EQ(g.Col(), col::Amount);
        EXPECT_EQ(cell(f, 1, col::Amount), amount);
        EXPECT_EQ(cell(f, 1, col::Price), amount);
        EXPECT_EQ(cell(f, 1, col::Quantity), "1");
        EXPECT_EQ(cell(f, 1, col::DocNum), ref);
        EXPECT_TRUE(g.ColumnLock(col::DocNum)) << "the posted reference cannot be changed";
        type(f, {"\n"});
        EXPECT_EQ(g.Col(), col::AccountNum);
        // Quantity, reached by a click, offers the line's quantity; more than posted is refused.
        g.SetRow(1);
        g.SetCol(col::Quantity);
        g.EnterCell(true);
        EXPECT_EQ(g.editor()->text(), "1");
        g.editor()->setText(QStringLiteral("2"));
        enter(f);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Sorry you are not allowed to cancel more than you have posted!");
        EXPECT_EQ(g.Col(), col::Quantity);
        // Doc. Num takes no box.
        g.SetCol(col::DocNum);
        g.EnterCell(true);
        EXPECT_EQ(cell(f, 1, col::DocNum), ref);
    });
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(EntryTest, CorrectionQuantityRecomputesTheAmount)
{
    // The room and board line of a stay of several days: one line, quantity the days.
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T, Billing..tbVelkMaster V Where V.IDNum = T.IDNum "
        "and T.RevenueID = 'RB' and T.Quantity >= 2 and (Select count(*) From Billing..tbVelkTransactions X "
        "Where X.IDNum = T.IDNum and X.RevenueID = 'RB') = 1"));
    ASSERT_FALSE(idnum.isEmpty());
    const double quantity = db.scalar(QStringLiteral("Select Quantity From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'RB'").arg(idnum)).toDouble();
    const db::Currency amount = db.scalar(QStringLiteral("Select Amount From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'RB'").arg(idnum)).toCurrency();
    const QString price = ledger::entry::amountText(amount.dividedBy(db::Value::currency(quantity).toCurrency()));
    openEntry(account(QStringLiteral("V.IDNum = '%1'").arg(idnum)), kCorrection, [&](frmTransactionEntry& f) {
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"RB", "\n"});
        EXPECT_EQ(cell(f, 1, col::Price), price);
        EXPECT_EQ(cell(f, 1, col::Amount), ledger::entry::amountText(amount));
        EXPECT_EQ(f.postedQuantity(1), quantity);
        g.SetCol(col::Quantity);
        g.EnterCell(true);
        EXPECT_EQ(g.editor()->text(), db::numberText(quantity)) << "the line's quantity is offered";
        g.editor()->setText(QStringLiteral("1"));
        enter(f);
        EXPECT_EQ(cell(f, 1, col::Amount), price) << "a smaller quantity cancels less";
        EXPECT_TRUE(desktop.boxes.shown.empty());
    });
}

TEST_F(EntryTest, AnFPCorrectionOfAnARDisbursementTicksTheBox)
{
    const QString idnum = scalarText(QStringLiteral(
        "Select min(T.IDNum) From Billing..tbVelkTransactions T, Billing..tbVelkMaster V Where V.IDNum = T.IDNum and T.RevenueID = 'FP' "
        "and T.DisbursementType = 'AR' and (Select count(*) From Billing..tbVelkTransactions X Where X.IDNum = T.IDNum and X.RevenueID = 'FP') = 1"));
    ASSERT_FALSE(idnum.isEmpty()) << "the demo marks doctors' payments as AR disbursements";
    const QDate date = db.scalar(QStringLiteral("Select ARTransDate From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'FP'").arg(idnum)).toDate().date();
    openEntry(account(QStringLiteral("V.IDNum = '%1'").arg(idnum)), kCorrection, [&](frmTransactionEntry& f) {
        auto* ar = f.control<QCheckBox>(QStringLiteral("chkARDisburse"));
        EXPECT_FALSE(ar->isVisible());
        f.grid()->EnterCell();
        type(f, {"FP", "\n"});
        EXPECT_TRUE(ar->isVisible());
        EXPECT_TRUE(ar->isChecked());
        EXPECT_TRUE(f.control<QWidget>(QStringLiteral("fraManualOR"))->isVisible());
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpManualOR"))->date(), date);
    });
    const QStringList reads = sent(QStringLiteral("Billing..sp_Velk_GetDisbursementType"));
    ASSERT_EQ(reads.size(), 1);
    EXPECT_TRUE(reads[0].startsWith(QStringLiteral("Billing..sp_Velk_GetDisbursementType '%1',").arg(idnum)));
}

TEST_F(EntryTest, OutPatientRateClass)
{
    struct Case {
        bool row;
        const char* isHmo;
        bool jqu;
        const char* klass;
    };
    const Case cases[] = {{true, "Y", false, "C"}, {true, "N", false, "A"}, {true, "", false, "A"}, {false, "", false, "A"}, {true, "Y", true, "A"}};
    for (const Case& c : cases)
        EXPECT_EQ(ledger::entry::outPatientRateClass(c.row, QLatin1String(c.isHmo), c.jqu), c.klass);

    const auto visit = account(QStringLiteral("V.IDNum like 'P%' and exists (Select * From Patient_Data..tbOutPatient O, Build_File..tbCoCompany C "
                                              "Where O.IDNum = V.IDNum and C.AccountNum = O.AccountNum and C.Class = 'HMO')"));
    for (const char* site : {"DEMO", "JQU"}) {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        openEntry(visit, kEntry, [&](frmTransactionEntry& f) {
            EXPECT_EQ(f.RoomRateClass, QLatin1String(site) == QLatin1String("JQU") ? "A" : "C") << site;
            EXPECT_EQ(box(f, "txtRoom"), "OPD");
            EXPECT_EQ(box(f, "txtOriginalRoom"), "OPD");
        });
        ui::discardForms();
    }
    EXPECT_EQ(sent(QStringLiteral("Select Billing.dbo.fn_IsHMO")).value(0),
              QStringLiteral("Select Billing.dbo.fn_IsHMO('%1') as IsHMO").arg(visit.first));
}

TEST_F(EntryTest, SiteTable)
{
    struct Case {
        const char* site;
        bool manualOR, special, deleteDoctor, points, arBox;
    };
    db.server().execute(QStringLiteral("Update Patient_Data..tbHospitalInfo set isAllowManual = 1"));
    const Case cases[] = {
        {"DEMO", false, true, true, false, false},
        {"KTV", true, true, true, false, false},
        {"QELT", false, true, true, false, true},
        {"MERTZA", false, false, false, false, false},
        {"JQU", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        ModVELK::HospitalInfo.ClientName = QLatin1String(c.site);
        ModVELK::HospitalInfo.isLoyaltyCard = QLatin1String(c.site) == QLatin1String("MERTZA");
        openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
            auto visible = [&](const char* name, int i = -1) { return f.control<QWidget>(QLatin1String(name), i)->isVisible(); };
            EXPECT_EQ(visible("chkManualOR"), c.manualOR) << c.site;
            EXPECT_EQ(visible("cmdOptions", 2), c.special) << c.site;
            EXPECT_EQ(visible("cmdOptions", 3), c.deleteDoctor) << c.site;
            EXPECT_EQ(visible("cmdOptions", 5), c.points) << c.site;
            EXPECT_TRUE(visible("cmdOptions", 4)) << c.site;
            EXPECT_EQ(visible("chkARDisburse"), c.arBox) << c.site;
            if (c.arBox) {
                EXPECT_EQ(f.control<QCheckBox>(QStringLiteral("chkARDisburse"))->text(), "Manual Transaction");
            }
            EXPECT_EQ(f.isAllowManual, c.arBox) << c.site;
            // Each tick shows its date frame for as long as it is ticked.
            for (const auto& [box, frame] : {std::pair{"chkManualOR", "Frame3"}, std::pair{"chkARDisburse", "fraManualOR"}}) {
                auto* tick = f.control<QCheckBox>(QLatin1String(box));
                EXPECT_FALSE(visible(frame)) << box;
                tick->setChecked(true);
                EXPECT_TRUE(visible(frame)) << box;
                tick->setChecked(false);
                EXPECT_FALSE(visible(frame)) << box;
            }
        });
        ui::discardForms();
    }
    EXPECT_EQ(sent(QStringLiteral("Select isnull(isAllowManual")).size(), 1);
}

// A code search that raises "no current record", as a broken component may.
class NoCurrentRecord : public suite::clsCodeSearch {
public:
    int raises = 0;
    int calls = 0;
    QStringList texts;
    bool SearchListing(const QString& text, long kind) override
    {
        ++calls;
        texts << text;
        if (raises-- > 0)
            throw db::Error(QStringLiteral("No current record."), 3021);
        return suite::clsCodeSearch::SearchListing(text, kind);
    }
};

TEST_F(EntryTest, NoCurrentRecordRepeatsAStepOnceOnly)
{
    NoCurrentRecord search;
    search.setConnection(conn);
    ModVELK::CodeSearch = &search;
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        f.grid()->EnterCell();
        type(f, {"EL", "\n"});
        // Always raising: each step runs twice, and nothing is found or written.
        search.raises = 100;
        type(f, {"EL0001", "\n"});
        EXPECT_EQ(search.calls, 2) << "the second error of the step counts as not found";
        EXPECT_EQ(search.texts.value(1), "") << "repeated with an empty text";
        EXPECT_EQ(cell(f, 1, col::Description), "ELECTRO-DIAGNOSTICS");
        EXPECT_EQ(f.grid()->Col(), col::ItemCode);
        EXPECT_TRUE(desktop.boxes.shown.empty());
    });
}

} // namespace

namespace {

// With the window active, focus moves for real: the box handing the focus back to the grid
// must not look like the user tabbing into the grid.
TEST_F(EntryTest, TheBoxKeepsToItsCellWhenTheWindowHasTheFocus)
{
    const QString lab = scalarText(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = 'LB' and isExam = 1"));
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        QApplication::setActiveWindow(&f);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.grid()->EnterCell();
        ASSERT_TRUE(f.grid()->editor()->hasFocus());
        type(f, {"LB", "\n", lab, "\n"});
        EXPECT_EQ(f.grid()->Col(), col::DocNum);
        EXPECT_TRUE(f.grid()->editor()->hasFocus());
        type(f, {"T1001", "\n", "\n"});
        EXPECT_EQ(cell(f, 1, col::ItemCode), lab);
        EXPECT_EQ(cell(f, 1, col::DocNum), "T1001");
        EXPECT_EQ(f.grid()->Col(), col::Quantity);
    });
}

} // namespace

namespace {

// The engine carries another entry window by configuration alone: 16 columns, two codes, no
// company parts; every column after Amount is locked, so Amount's move goes to the next line.
class SalaryLikeEntry : public frmTransactionEntry {
public:
    SalaryLikeEntry() : frmTransactionEntry(config()) {}
    static ledger::LineEntryConfig config()
    {
        ledger::LineEntryConfig c;
        c.formName = QStringLiteral("frmSalaryLikeEntry");
        c.caption = QStringLiteral("Salary Deduction");
        c.columns = 16;
        c.correctionFormType = QStringLiteral("Salary Deduction Cancellation");
        c.allowedCodes = {QStringLiteral("SD"), QStringLiteral("SF")};
        c.companyParts = false;
        c.entryButtons = false;
        return c;
    }
};

TEST_F(EntryTest, AnotherEntryWindowIsAConfigurationOfTheEngine)
{
    auto& f = ui::form<SalaryLikeEntry>();
    f.HospNum = admission().second;
    f.AdmissionNumber = admission().first;
    f.FormType = QStringLiteral("Salary Deduction Entry");
    f.load();
    ctlLineGrid& g = *f.grid();
    EXPECT_EQ(g.Cols(), 16);
    g.EnterCell();
    type(f, {"LB", "\n"});
    EXPECT_EQ(g.Col(), col::DeptCode) << "a code the window does not take";
    g.editor()->clear();
    type(f, {"SD", "\n", "P1", "\n", "500", "\n", "\n", "\n"});
    EXPECT_EQ(cell(f, 1, col::Amount), "500.00");
    EXPECT_EQ(g.Row(), 2) << "after Amount, the next line";
    EXPECT_EQ(g.Col(), col::DeptCode);
    EXPECT_TRUE(f.control<QWidget>(QStringLiteral("cmdOptions"), 4)->isHidden());
    EXPECT_TRUE(f.control<QWidget>(QStringLiteral("txtAccount"), 0)->isHidden());
    f.unload();
}

} // namespace

namespace {

TEST_F(EntryTest, BadInputIsToldAndTheFocusStays)
{
    openEntry(admission(), kEntry, [&](frmTransactionEntry& f) {
        QApplication::setActiveWindow(&f);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ctlLineGrid& g = *f.grid();
        g.EnterCell();
        type(f, {"MS", "\n", "R1", "\n", "100", "\n"});
        ASSERT_EQ(g.Col(), col::Quantity);
        g.editor()->clear();
        enter(f);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_EQ(desktop.boxes.last().text, "Input quantity.");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(g.Col(), col::Quantity);
        EXPECT_EQ(g.editor()->text(), "1");
        EXPECT_TRUE(g.editor()->hasFocus());

        // An unknown company code empties the box, and the focus comes back to it.
        auto* account = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        account->setFocus();
        account->setText(QStringLiteral("ZZZZ"));
        f.control<QLineEdit>(QStringLiteral("txtOriginalRoom"))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(desktop.boxes.shown.size(), 2u);
        EXPECT_EQ(desktop.boxes.last().text, "Account Code does not exist...");
        EXPECT_EQ(account->text(), "");
        EXPECT_TRUE(account->hasFocus());

        // Escape and the close box ask Cancel's question: No keeps the typed lines, Yes closes
        // without writing.
        g.EnterCell();
        desktop.boxes.answer(ui::Answer::No);
        QTest::keyClick(g.editor(), Qt::Key_Escape);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(g.Text(1, col::Quantity), "1");
        desktop.boxes.answer(ui::Answer::No);
        f.close();
        EXPECT_TRUE(f.isLoaded());
        desktop.boxes.answer(ui::Answer::Yes);
        QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.isLoaded());
    });
    ASSERT_EQ(desktop.boxes.shown.size(), 5u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(desktop.boxes.shown[i].text, "Are you sure you want to exit w/o saving?");
    EXPECT_TRUE(writes().isEmpty());
}

} // namespace
