// The promissory note window against the small demo hospital: its load, its boxes, its makers,
// its site variants, and Save / Print, Reprint and Cancel with the report viewers they open.
#include "promissory_fixture.h"
#include "../app/report_fixture.h"
#include "collections/promissory_note.h"
#include "collections/register_commands.h"
#include "controls/ctl_grid.h"
#include "platform/suite/billing.h"
#include "platform/suite/pick_list.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace pntest {

using collections::frmPromisory;

class PromissoryWindowTest : public PromissoryTest {
protected:
    PromissoryWindowTest()
    {
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        ModVELK::HospitalInfo.CurDate = QStringLiteral("03/10/2026 08:00:00");
    }
    ~PromissoryWindowTest() override { ModVELK::ReleaseReport(); }

    frmPromisory& open(const char* id, const char* site = "DEMO")
    {
        ModVELK::HospitalInfo.ClientName = QLatin1String(site);
        auto& f = ui::form<frmPromisory>();
        f.AdmissionNumber = QLatin1String(id);
        f.HospNum = hospNum;
        f.PatientName = QStringLiteral("Mr. JUAN CRUZ");
        f.Address = QStringLiteral("3 THIRD ST");
        f.TelNum = QStringLiteral("555-03");
        recorder->clear();
        f.load();
        return f;
    }
    static QLineEdit* box(frmPromisory& f, const char* name) { return f.control<QLineEdit>(QLatin1String(name)); }
    static QString shown(frmPromisory& f, const char* name) { return box(f, name)->text(); }
    static ctlGrid& makers(frmPromisory& f) { return *f.control<ctlGrid>(QStringLiteral("grdMaker")); }
    // What the note's boxes show, in the order of the chain.
    static QStringList figures(frmPromisory& f)
    {
        QStringList out;
        for (const char* name : {"txtARBalance", "txtDeduction", "txtTotal", "txtPF", "txtAmount"})
            out << shown(f, name);
        return out;
    }
    // The viewers the next `count` reports open: their captions and printed texts.
    void watchViewers(int count)
    {
        for (int i = 0; i < count; ++i)
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
                auto& v = static_cast<frmReportViewervbModal&>(w);
                captions << v.windowTitle();
                printed << reporttest::allText(*v.preview()->document());
            });
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }
    // A note stored for the admission as an earlier Save / Print would have left it.
    void storeNote(const char* id, const char* number, const std::function<void(collections::PromissoryNoteValues&)>& change = {},
                   const char* site = "DEMO")
    {
        collections::PromissoryNoteValues v = note(id, number);
        v.total = QStringLiteral("5000");
        if (QLatin1String(id) == QLatin1String("399402"))
            v.amount = QStringLiteral("2500"); // all it owes: a note never demands more
        if (change)
            change(v);
        collections::PromissorySave(v, QLatin1String(site)).save(db.connection());
    }
    QString nextNumber() { return QStringLiteral("%1").arg(largestNumber().toInt() + 1, 8, 10, QLatin1Char('0')); }

    suite::clsBilling billing;
    QStringList captions, printed;
};

TEST_F(PromissoryWindowTest, ANewNoteShowsTheNextNumberTheBillAndTheFees)
{
    const QString next = nextNumber();
    frmPromisory& f = open("399401");
    EXPECT_EQ(shown(f, "txtPN"), next);
    const QDate today = testsupport::DemoDatabase::demoNow().date();
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpDueDate"))->date(), today);
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpNoticeDate"))->date(), today);
    EXPECT_EQ(figures(f), QStringList({" 6000", "", "6000", "1,500.00", "7500"}));
    EXPECT_EQ(shown(f, "txtInterestRate"), QStringLiteral("0"));
    const std::vector<QString> sent = recorder->texts();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], QStringLiteral("Billing..sp_VELK_LoadPromisory '399401'"));
    EXPECT_EQ(sent[1], QStringLiteral("Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbVelkPromisory"));
    EXPECT_NE(std::find(sent.begin(), sent.end(), QStringLiteral("Billing..sp_Suite_AccountTotals '399401'")), sent.end());
    f.unload();
    // No doctors' fees: the confinement bill's fees of 0 show as "00.00".
    frmPromisory& g = open("399402");
    EXPECT_EQ(figures(g), QStringList({" 2500", "", "2500", "00.00", "2500"}));
    g.unload();
}

// The PHIC benefit on the doctors' fees and a payment on them are taken off the fees: Amount Due
// is what the ledger says the account owes, never the fees as charged on top of the bill.
TEST_F(PromissoryWindowTest, AmountDueIsTheBalanceWithThePHICBenefitOnTheFeesTakenOff)
{
    line("399401", "MP", doctor, "P", "400");
    line("399401", "FP", doctor, "P", "100");
    const db::Currency owed =
        db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '399401'")).toCurrency();
    ASSERT_EQ(owed.twoDecimals(), "7000.00");
    frmPromisory& f = open("399401");
    EXPECT_EQ(figures(f), QStringList({" 6000", "", "6000", "1,000.00", "7000"}));
    f.unload();
}

TEST_F(PromissoryWindowTest, AStoredNoteComesBackWithTodaysFiguresAndItsMakers)
{
    storeNote("399401", "00000042", [](collections::PromissoryNoteValues& v) {
        v.makers[2].code = QStringLiteral("ZZ999"); // no longer in the co-maker file
        v.remarks = QStringLiteral("CALL FIRST");
        v.interestRate = QStringLiteral("0.5");
    });
    server(QStringLiteral("Update Billing..tbVelkPromisory Set DueDate = NULL Where IDNum = '399401'"));
    frmPromisory& f = open("399401");
    EXPECT_EQ(shown(f, "txtPN"), QStringLiteral("00000042"));
    // LOA 100 and Credit Card 50 stored; today's bill 6000 and fees 1,500.00.
    EXPECT_EQ(figures(f), QStringList({" 6000", "150", "5850", "1,500.00", "7350"}));
    EXPECT_EQ(shown(f, "txtInterestRate"), QStringLiteral(".5"));
    EXPECT_EQ(f.control<QPlainTextEdit>(QStringLiteral("txtRemarks"))->toPlainText(), QStringLiteral("CALL FIRST"));
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpDueDate"))->date(), QDate(2026, 3, 10)) << "the log-in date";
    EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtpNoticeDate"))->date(), QDate(2024, 6, 1));
    ctlGrid& g = makers(f);
    EXPECT_EQ(g.GetText(1, 2), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(g.GetText(1, 3), QStringLiteral("1 FIRST ST 1100"));
    EXPECT_EQ(g.GetText(1, 4), QStringLiteral("555-01"));
    EXPECT_EQ(g.GetText(1, 9), QStringLiteral("PAYS ON TIME"));
    EXPECT_EQ(g.GetText(2, 2), QStringLiteral("O'BRIEN, ANA")) << "no middle name";
    EXPECT_EQ(g.GetText(2, 3), QStringLiteral("2 SECOND ST")) << "no zip code";
    EXPECT_EQ(g.GetText(3, 1), QStringLiteral("ZZ999"));
    for (int col = 2; col <= 9; ++col)
        EXPECT_EQ(g.GetText(3, col), QString()) << "column " << col << " of a code the file does not hold";
    EXPECT_EQ(g.GetText(0, 1), QStringLiteral("ID"));
    EXPECT_EQ(g.GetText(0, 9), QStringLiteral("REMARKS"));
    f.InfoCount(QStringLiteral("399401"));
    EXPECT_TRUE(f.NoteExists);
    f.InfoCount(QStringLiteral("399402"));
    EXPECT_FALSE(f.NoteExists);
    f.unload();
}

// Amount Due comes back worked out from today's balance and fees; where the note holds another
// amount the window says so, with the stored figure, instead of passing today's off as the
// note's. A note that agrees says nothing.
TEST_F(PromissoryWindowTest, AReopenedNoteSaysWhenItsAmountDueWasRecomputed)
{
    struct Case {
        const char* stored;
        bool told;
    };
    for (const Case& c : {Case{"7000", true}, Case{"7350", false}}) {
        SCOPED_TRACE(c.stored);
        storeNote("399401", "00000042", [&c](collections::PromissoryNoteValues& v) { v.amount = QLatin1String(c.stored); });
        frmPromisory& f = open("399401");
        EXPECT_EQ(shown(f, "txtAmount"), QStringLiteral("7350"));
        auto* told = f.control<QLabel>(QStringLiteral("lblStoredAmount"));
        EXPECT_EQ(told->isVisibleTo(&f), c.told);
        if (c.told) {
            EXPECT_EQ(told->text(), QStringLiteral("Amount Due recomputed from today's balance; the note holds 7,000.00."));
        }
        f.unload();
        ui::discardForms();
    }
}

TEST_F(PromissoryWindowTest, EachSiteShowsLoadsAndLabelsItsOwnParts)
{
    struct SiteCase {
        const char* site;
        const char* admitting;
        const char* receivable;
        const char* billingLabel;
        bool kinds;
        bool additionals;
    };
    const SiteCase cases[] = {
        {"DEMO", "Admitting", "A / R ", "Billing", false, false},
        {"PXF", "P.N. IN CHARGE", "ACCOUNTANT", "ADMIN. ASST.", false, false},
        {"TARQ", "Admitting", "A / R ", "Billing", true, false},
        {"HOLVIT", "Admitting", "Credit and Collection", "Billing", false, false},
        {"DEFAULT", "Admitting", "A / R ", "Billing", false, true},
        {"RWZ", "Admitting", "A / R ", "Billing", false, true},
        {"KTV", "Admitting", "A / R ", "Billing", false, false},
    };
    storeNote(
        "399401", "00000042",
        [](collections::PromissoryNoteValues& v) {
            v.collateralKinds = {true, false, true, false, false};
            v.additional[0] = QStringLiteral("CAR");
            v.additionalValue[0] = QStringLiteral("150000");
        },
        "TARQ");
    server(QStringLiteral("Update Billing..tbVelkPromisory Set AdditionalValue1 = '  150000  ' Where IDNum = '399401'"));
    for (const SiteCase& c : cases) {
        SCOPED_TRACE(c.site);
        frmPromisory& f = open("399401", c.site);
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label19"))->text(), QLatin1String(c.admitting));
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label20"))->text(), QLatin1String(c.receivable));
        EXPECT_EQ(f.control<QLabel>(QStringLiteral("Label21"))->text(), QLatin1String(c.billingLabel));
        EXPECT_EQ(!f.control<QGroupBox>(QStringLiteral("Frame2"))->isHidden(), c.kinds);
        EXPECT_EQ(!f.control<QGroupBox>(QStringLiteral("FrameAdditionals"))->isHidden(), c.additionals);
        EXPECT_EQ(f.control<QCheckBox>(QStringLiteral("chkTCT"))->isChecked(), c.kinds);
        EXPECT_EQ(f.control<QCheckBox>(QStringLiteral("chkCHM"))->isChecked(), c.kinds);
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkRCM"))->isChecked());
        EXPECT_EQ(shown(f, "txtAdd1"), c.additionals ? QStringLiteral("CAR") : QString());
        EXPECT_EQ(shown(f, "txtAddVal1"), c.additionals ? QStringLiteral("150000") : QString());
        f.unload();
    }
}

TEST_F(PromissoryWindowTest, TheKeysAndTheChecksOfTheBoxes)
{
    frmPromisory& f = open("399401");
    f.show();
    QLineEdit* amount = box(f, "txtAmount");
    amount->clear();
    QTest::keyClicks(amount, QStringLiteral("12a-'3.5.1"));
    EXPECT_EQ(amount->text(), QStringLiteral("123.51")) << "no letter, no minus, no apostrophe, one point";
    QTest::keyClicks(box(f, "txtCollateral"), QStringLiteral("o'brien's car"));
    EXPECT_EQ(shown(f, "txtCollateral"), QStringLiteral("OBRIENS CAR"));
    auto* remarks = f.control<QPlainTextEdit>(QStringLiteral("txtRemarks"));
    QTest::keyClicks(remarks, QStringLiteral("it's due"));
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("ITS DUE"));
    // Typing into Total Hosp is undone; LOA typed moves Total Hosp and Amount Due.
    QLineEdit* total = box(f, "txtTotal");
    total->selectAll();
    QTest::keyClicks(total, QStringLiteral("9000"));
    EXPECT_EQ(figures(f), QStringList({" 6000", "", "6000", "1,500.00", "7500"}));
    QTest::keyClicks(box(f, "txtLOA"), QStringLiteral("100"));
    EXPECT_EQ(figures(f), QStringList({" 6000", "100", "5900", "1,500.00", "7400"}));

    // An empty Amount Due keeps Save / Print from saving.
    amount->clear();
    f.cmdOptions_Click(0);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Please a valid enter amount")}));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), 0);
    f.unload();
}

// Escape and the close box (Alt+F4) act as Cancel: a note as it was loaded closes at once; with
// something typed Cancel asks first, and No keeps the window and what was typed.
TEST_F(PromissoryWindowTest, EscapeAndTheCloseBoxAskBeforeTypedWorkIsLost)
{
    frmPromisory& f = open("399401");
    f.show();
    QTest::keyClick(box(f, "txtCollateral"), Qt::Key_Escape);
    EXPECT_EQ(f.state(), ui::Form::State::Unloaded);
    EXPECT_TRUE(messages().isEmpty());

    frmPromisory& g = open("399401");
    g.show();
    QTest::keyClicks(box(g, "txtCollateral"), QStringLiteral("car"));
    desktop.boxes.answer(ui::Answer::No);
    QTest::keyClick(box(g, "txtCollateral"), Qt::Key_Escape);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Are you sure you want to exit w/o saving?")});
    EXPECT_TRUE(g.isLoaded());
    EXPECT_EQ(shown(g, "txtCollateral"), QStringLiteral("CAR"));
    desktop.boxes.answer(ui::Answer::No);
    EXPECT_FALSE(g.close());
    EXPECT_TRUE(g.isLoaded());
    desktop.boxes.answer(ui::Answer::Yes);
    g.close(); // Yes: Cancel unloads the window
    EXPECT_EQ(g.state(), ui::Form::State::Unloaded);
    EXPECT_EQ(messages().size(), 3);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), 0);
}

TEST_F(PromissoryWindowTest, ChoosingAMakerFillsItsRowAndACancelledSearchLeavesTheRow)
{
    frmPromisory& f = open("399401");
    ctlGrid& g = makers(f);
    g.SetRow(2);
    g.SetCol(1);
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget& w) {
        EXPECT_TRUE(static_cast<suite::PickListDialog&>(w).pick(QStringLiteral("TST02")));
    });
    emit g.Browse();
    EXPECT_EQ(g.GetText(2, 1), QStringLiteral("TST02"));
    EXPECT_EQ(g.GetText(2, 2), QStringLiteral("O'BRIEN, ANA")) << "the search's own description";
    EXPECT_EQ(g.GetText(2, 3), QStringLiteral("2 SECOND ST"));
    EXPECT_EQ(g.GetText(2, 4), QStringLiteral("555-02"));
    EXPECT_EQ(g.GetText(2, 5), QStringLiteral("FRIEND"));
    desktop.windows.whileModal(QStringLiteral("frmPickList"), [](QWidget&) {});
    emit g.Browse();
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Co-Maker Code does not exist...")}));
    EXPECT_EQ(g.GetText(2, 1), QStringLiteral("TST02"));
    EXPECT_EQ(g.GetText(2, 2), QStringLiteral("O'BRIEN, ANA"));
    f.unload();
}

TEST_F(PromissoryWindowTest, ACodeTypedOverAnotherLeavesNothingOfThePreviousMaker)
{
    frmPromisory& f = open("399401");
    f.show();
    QApplication::setActiveWindow(&f);
    ctlGrid& g = makers(f);
    const auto typeCode = [&](const char* code) {
        g.SetRow(1);
        g.SetCol(1);
        g.ShowEntry();
        QWidget* entry = QApplication::focusWidget();
        ASSERT_NE(entry, nullptr);
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, QLatin1String(code));
        QTest::keyClick(entry, Qt::Key_Return);
    };
    typeCode("TST01");
    EXPECT_EQ(g.GetText(1, 1), QStringLiteral("TST01"));
    EXPECT_EQ(g.GetText(1, 2), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    typeCode("ZZ999");
    EXPECT_EQ(g.GetText(1, 1), QStringLiteral("ZZ999"));
    for (int col = 2; col <= 9; ++col)
        EXPECT_EQ(g.GetText(1, col), QString()) << "column " << col;
    // The clerk's first code is taken, and a click elsewhere leaves the grid.
    box(f, "txtApprovedBy")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtApprovedBy"));
    f.unload();
}

TEST_F(PromissoryWindowTest, SavePrintStoresTheNoteAndShowsItThenTheDoctorsNote)
{
    const QString next = nextNumber();
    frmPromisory& f = open("399401");
    makers(f).SetText(1, 1, QStringLiteral("TST01"));
    makers(f).SetText(1, 2, QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    box(f, "txtApprovedBy")->setText(QStringLiteral("MGR"));
    box(f, "txtLOA")->setText(QStringLiteral("100"));
    watchViewers(2);
    f.cmdOptions_Click(0);
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Data successfully saved")}));
    EXPECT_EQ(f.state(), ui::Form::State::Unloaded);
    EXPECT_EQ(stored(QStringLiteral("PnNumber")), next);
    EXPECT_EQ(stored(QStringLiteral("Amount")), QStringLiteral("7400"));
    EXPECT_EQ(stored(QStringLiteral("MakerName")), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(captions, QStringList({QStringLiteral("Promissory Note"), QStringLiteral("Doctors Note")}));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("PN No. ") + next));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("P 7,400.00 on or before 03/16/2026")));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Total doctors' fees:")));
    EXPECT_FALSE(printed[0].contains(QStringLiteral("REPRINT")));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("DELA CRUZ, JUAN SANTOS")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("Total still owed:")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("Mr. JUAN CRUZ")));
}

TEST_F(PromissoryWindowTest, SavePrintAndReprintByCase)
{
    struct PrintCase {
        const char* what;
        const char* id;
        const char* site;
        int button;
        bool stored;          // a note stands before the click
        bool fees;            // the printed note lists the doctors' fees
        QStringList captions; // the viewers, in order
    };
    const QStringList both{QStringLiteral("Promissory Note"), QStringLiteral("Doctors Note")};
    const QStringList noteOnly{QStringLiteral("Promissory Note")};
    const PrintCase cases[] = {
        {"Save / Print at KTV leaves the fees out", "399401", "KTV", 0, false, false, both},
        {"Reprint at KTV lists them", "399401", "KTV", 2, true, true, both},
        {"no doctors' fees: no doctors' note", "399402", "DEMO", 0, false, false, noteOnly},
        {"Reprint without doctors' fees", "399402", "DEMO", 2, true, false, noteOnly},
        {"Reprint of an admission without a note", "399401", "DEMO", 2, false, false, {}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        server(QStringLiteral("Delete From Billing..tbVelkPromisory Where IDNum like '3994%'"));
        if (c.stored)
            storeNote(c.id, "00000042");
        captions.clear();
        printed.clear();
        desktop.boxes.shown.clear();
        frmPromisory& f = open(c.id, c.site);
        if (c.button == 2)
            box(f, "txtAmount")->setText(QStringLiteral("1,234.50")); // an edit Reprint prints, unsaved
        watchViewers(int(c.captions.size()));
        f.cmdOptions_Click(c.button);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(f.state() == ui::Form::State::Unloaded, !c.captions.isEmpty());
        if (!printed.isEmpty()) {
            EXPECT_EQ(printed[0].contains(QStringLiteral("Total doctors' fees:")), c.fees);
            EXPECT_EQ(printed[0].contains(QStringLiteral("REPRINT")), c.button == 2);
            if (c.button == 2) {
                EXPECT_TRUE(printed[0].contains(QStringLiteral("P 1,234.50 on or before")));
                EXPECT_EQ(stored(QStringLiteral("Amount"), c.id), QLatin1String(c.id) == QLatin1String("399402") ? "2500" : "7350")
                    << "Reprint saves nothing";
            }
        }
        if (c.captions.isEmpty()) {
            EXPECT_TRUE(desktop.boxes.shown.empty());
            f.unload();
        }
    }
}

TEST_F(PromissoryWindowTest, AFailedSaveTellsWhyPrintsNothingAndKeepsTheWindow)
{
    struct FailCase {
        const char* site;
        const char* refused;
    };
    const FailCase cases[] = {{"DEMO", "Billing..sp_VELK_UpdatePromisory"}, {"TARQ", "Update Billing..tbVelkPromisory set TCT"}};
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.site);
        desktop.boxes.shown.clear();
        conn->refused = {QLatin1String(c.refused)};
        frmPromisory& f = open("399401", c.site);
        f.cmdOptions_Click(0);
        ASSERT_EQ(desktop.boxes.shown.size(), 1u);
        EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("An error occured while saving the data!")));
        EXPECT_EQ(f.state(), ui::Form::State::Loaded);
        EXPECT_TRUE(desktop.windows.shown.empty() || desktop.windows.names().filter(QStringLiteral("Viewer")).isEmpty());
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), 0);
        f.unload();
    }
    conn->refused.clear();
}

TEST_F(PromissoryWindowTest, AFailedLoadOrAMissingReportFileIsToldAndTheWindowStaysUsable)
{
    conn->refused = {QStringLiteral("Billing..sp_VELK_LoadPromisory")};
    frmPromisory& f = open("399401");
    conn->refused.clear();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.startsWith(QStringLiteral("The promissory note could not be loaded.")));
    EXPECT_EQ(f.state(), ui::Form::State::Loaded);
    EXPECT_EQ(makers(f).GetText(0, 1), QStringLiteral("ID")) << "the grid is set up all the same";
    f.unload();

    QTemporaryDir empty;
    ModVELK::ReportPath = QDir::toNativeSeparators(empty.path());
    desktop.boxes.shown.clear();
    frmPromisory& g = open("399401");
    g.cmdOptions_Click(0);
    ASSERT_EQ(desktop.boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.boxes.shown[0].text, QStringLiteral("Data successfully saved"));
    EXPECT_TRUE(desktop.boxes.shown[1].text.startsWith(QStringLiteral("The promissory note could not be printed.")));
    EXPECT_TRUE(desktop.boxes.shown[1].text.contains(QStringLiteral("PromissoryNote.rpt")));
    EXPECT_EQ(g.state(), ui::Form::State::Loaded) << "the clerk can reprint once the file is there";
    g.unload();
}

TEST_F(PromissoryWindowTest, TwoNewNotesOpenedWithOneNumberArePrintedWithTwo)
{
    frmPromisory& f = open("399402");
    const QString shownNumber = shown(f, "txtPN");
    // Another workstation saves its new note with the same number first.
    storeNote("399401", shownNumber.toLatin1().constData());
    watchViewers(1);
    f.cmdOptions_Click(0);
    const QString kept = stored(QStringLiteral("PnNumber"), "399402");
    EXPECT_EQ(kept, QStringLiteral("%1").arg(shownNumber.toInt() + 1, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(stored(QStringLiteral("PnNumber"), "399401"), shownNumber);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("PN No. ") + kept));
}

TEST_F(PromissoryWindowTest, TheLedgersLettersMenuOpensTheNoteOfAReceivableAccountOnly)
{
    collections::registerCommands();
    desktop.windows.whileModal(QStringLiteral("frmPromisory"), [&](QWidget& w) {
        auto& f = static_cast<frmPromisory&>(w);
        EXPECT_EQ(f.AdmissionNumber, QStringLiteral("399401"));
        EXPECT_EQ(f.HospNum, hospNum);
        EXPECT_FALSE(f.PatientName.isEmpty());
        EXPECT_EQ(shown(f, "txtARBalance"), QStringLiteral(" 6000"));
    });
    openLedger({QStringLiteral("399401"), hospNum}, [](ledger::frmPatientsLedger& l) { ledger::commands::run(QStringLiteral("mnuPromisory"), l); });
    EXPECT_TRUE(desktop.windows.names().contains(QStringLiteral("frmPromisory")));
    // A visit that is not a receivable account gets the manual-posting offer instead.
    server(QStringLiteral("Delete From Billing..tbVelkMaster Where IDNum = '399402'"));
    desktop.boxes.answer(ui::Answer::No);
    openLedger({QStringLiteral("399402"), hospNum}, [](ledger::frmPatientsLedger& l) { ledger::commands::run(QStringLiteral("mnuPromisory"), l); });
    ASSERT_FALSE(desktop.boxes.shown.empty());
    EXPECT_TRUE(desktop.boxes.last().text.startsWith(QStringLiteral("Sorry you are not allowed")));
}

} // namespace pntest
