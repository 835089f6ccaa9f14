// The subsidiary ledger: the ledger chosen by the menu and in the dialog, the period check on
// both buttons, Escape, the seven values with the company read through the look-up, a code
// with an apostrophe, and the dialog staying open for the next company.
#include "accounts_fixture.h"
#include "controls/date_picker.h"
#include "reports/accounts/subsidiary_ledger.h"
#include <QPushButton>

using accounts::frmSubsidiary;

namespace {

TEST(SubsidiaryLedgerTable, TheLedgerGivesTheFileAndTheValuesKeepTheirPlaces)
{
    accounts::SubsidiaryChoices c;
    c.start = QDate(2025, 12, 1);
    c.end = QDate(2026, 1, 31);
    c.code = QStringLiteral("c001");
    c.hospitalName = QStringLiteral("Hospital");
    c.hospitalAddress = QStringLiteral("Addr");
    c.companyName = QStringLiteral("Korvane corp");
    c.companyAddress = QStringLiteral("Makati");
    for (bool fullyPaid : {false, true}) {
        c.fullyPaid = fullyPaid;
        const app::DialogReport r = accounts::subsidiaryLedgerReport(c);
        EXPECT_EQ(r.file, fullyPaid ? QStringLiteral("SubsidiaryledgerFullPaid.rpt") : QStringLiteral("SubsidiaryledgerUnpaid.rpt"));
        QStringList values;
        for (const db::Value& v : r.values)
            values << v.toString();
        EXPECT_EQ(values, (QStringList{"12/01/2025", "01/31/2026", "c001", "Hospital", "Addr", "Korvane corp", "Makati"}));
        EXPECT_EQ(r.caption, QStringLiteral("SUBSIDIARY LEDGER "));
        EXPECT_FALSE(r.closesDialog);
        EXPECT_FALSE(r.offerExport);
        EXPECT_FALSE(r.groupTree);
        EXPECT_TRUE(r.subreports.empty());
    }
}

class SubsidiaryLedgerTest : public accountstest::AccountsReportTest {
protected:
    SubsidiaryLedgerTest() { ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO"); }
    frmSubsidiary& openLedger(const char* command)
    {
        app::commands::run(QLatin1String(command));
        frmSubsidiary* f = ui::loadedForm<frmSubsidiary>();
        EXPECT_TRUE(f && f->isVisible());
        return *f;
    }
    static controls::DatePicker* picker(frmSubsidiary& d, const char* name) { return d.control<controls::DatePicker>(QLatin1String(name)); }
    static void period(frmSubsidiary& d, QDate start, QDate end)
    {
        picker(d, "dtStartDate")->setDate(start);
        picker(d, "dtEndDate")->setDate(end);
    }
    // The company with both unpaid and fully paid admissions among its discharges.
    QString mixedCompany()
    {
        return scalarText(QStringLiteral(
            "Select top 1 AccountNum From (Select AccountNum, IDNum, sum(SignedAmount) AS B From Billing..vwVelkAccountTransactionLines "
            "Where Personal = 0 And DcrDate Is Not Null And TransDate < '2026-12-11' Group By AccountNum, IDNum Having sum(Debit) > 0) X "
            "Group By AccountNum Having min(B) <= 0 And max(B) > 0 Order By count(*) Desc, AccountNum"));
    }
};

// Cancel and OK both check the period: crossing a year end is fine; an end after today or a
// start after the end is told, and nothing else happens. Escape closes all the same.
TEST_F(SubsidiaryLedgerTest, ThePeriodIsCheckedByBothButtonsButEscapeCloses)
{
    frmSubsidiary& d = openLedger("mnuUnpaid");
    EXPECT_TRUE(picker(d, "dtStartDate")->isVisible());
    EXPECT_EQ(picker(d, "dtStartDate")->date(), QDate(2010, 7, 1));
    EXPECT_EQ(picker(d, "dtEndDate")->date(), QDate(2010, 7, 31));
    struct Case {
        QDate start, end;
    };
    const Case refused[] = {{QDate(2026, 12, 1), QDate(2026, 12, 11)}, {QDate(2026, 1, 5), QDate(2026, 1, 4)}};
    for (const Case& c : refused)
        for (int button : {0, 1}) {
            period(d, c.start, c.end);
            desktop.boxes.shown.clear();
            click(d.control<QPushButton>(QStringLiteral("optOptions"), button));
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Invalid Report Period...")}) << button;
            EXPECT_TRUE(d.isLoaded() && d.isVisible());
        }
    activate(&d);
    d.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->setFocus();
    QTest::keyClick(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0), Qt::Key_Escape);
    EXPECT_FALSE(d.isLoaded());

    // Crossing a year end, both days before today: Cancel closes.
    frmSubsidiary& again = openLedger("mnuUnpaid");
    EXPECT_EQ(picker(again, "dtStartDate")->date(), QDate(2010, 7, 1)); // a new opening starts from the stored dates
    period(again, QDate(2025, 12, 20), QDate(2026, 1, 5));
    desktop.boxes.shown.clear();
    click(again.control<QPushButton>(QStringLiteral("optOptions"), 1));
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_FALSE(again.isLoaded());
}

// "Fully Paid" from the menu prints the fully paid ledger; "Unpaid" from the menu while it is
// open switches it back; the dialog stays open after each print with what it held. The company
// is read through the look-up; the code goes as typed (trimmed), letters in their case.
TEST_F(SubsidiaryLedgerTest, EachLedgerPrintsItsAccountsAndTheDialogStaysForTheNext)
{
    const QString company = mixedCompany();
    ASSERT_FALSE(company.isEmpty());
    frmSubsidiary& d = openLedger("mnuFullyPaid");
    EXPECT_TRUE(d.control<QRadioButton>(QStringLiteral("optOption"), 1)->isChecked());
    period(d, QDate(2020, 1, 1), QDate(2026, 12, 10));
    typeAndLeave(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0), company.toLower());
    EXPECT_EQ(d.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->text(), company);
    EXPECT_EQ(d.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text(), companyName(company));

    Seen paid, unpaid;
    watchViewer(paid);
    recorder->clear();
    click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
    ASSERT_EQ(paid.shown, 1);
    EXPECT_TRUE(sent().contains(QStringLiteral("Billing..sp_Velk_GetAccountName '%1'").arg(company)));
    EXPECT_EQ(paid.file, QStringLiteral("SubsidiaryledgerFullPaid.rpt"));
    EXPECT_EQ(paid.caption, QStringLiteral("SUBSIDIARY LEDGER "));
    EXPECT_EQ(paid.values.mid(0, 6), (QStringList{"01/01/2020", "12/10/2026", company, ModVELK::HospitalInfo.Company,
                                                   ModVELK::HospitalInfo.Address1, companyName(company)}));
    EXPECT_TRUE(paid.text.contains(QStringLiteral("SUBSIDIARY LEDGER - FULLY PAID ACCOUNTS")));
    EXPECT_TRUE(d.isLoaded() && d.isVisible());

    app::commands::run(QStringLiteral("mnuUnpaid"));
    EXPECT_EQ(ui::loadedForm<frmSubsidiary>(), &d);
    EXPECT_TRUE(d.control<QRadioButton>(QStringLiteral("optOption"), 0)->isChecked());
    watchViewer(unpaid);
    click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
    ASSERT_EQ(unpaid.shown, 1);
    EXPECT_EQ(unpaid.file, QStringLiteral("SubsidiaryledgerUnpaid.rpt"));
    EXPECT_TRUE(unpaid.text.contains(QStringLiteral("SUBSIDIARY LEDGER - UNPAID ACCOUNTS")));
    // The two ledgers part the company's discharged admissions by their balance.
    const QString owing = scalarText(QStringLiteral(
        "Select top 1 IDNum From Billing..vwVelkAccountTransactionLines Where AccountNum = '%1' And DcrDate Is Not Null "
        "And TransDate < '2026-12-11' Group By IDNum Having sum(SignedAmount) > 0 Order By IDNum").arg(company));
    const QString settled = scalarText(QStringLiteral(
        "Select top 1 IDNum From Billing..vwVelkAccountTransactionLines Where AccountNum = '%1' And DcrDate Is Not Null "
        "And TransDate < '2026-12-11' Group By IDNum Having sum(SignedAmount) <= 0 And sum(Debit) > 0 Order By IDNum").arg(company));
    ASSERT_FALSE(owing.isEmpty() || settled.isEmpty());
    EXPECT_TRUE(unpaid.text.contains(QStringLiteral("(%1)").arg(owing)));
    EXPECT_FALSE(unpaid.text.contains(QStringLiteral("(%1)").arg(settled)));
    EXPECT_TRUE(paid.text.contains(QStringLiteral("(%1)").arg(settled)));
    EXPECT_FALSE(paid.text.contains(QStringLiteral("(%1)").arg(owing)));
    EXPECT_TRUE(d.isLoaded() && d.isVisible());
}

// A code the look-up does not know, apostrophe and all, reaches the server quoted: the ledger
// prints for it with an empty company name and address instead of failing or altering the
// statement. A code of digits is taken during entry without a search.
TEST_F(SubsidiaryLedgerTest, ACodeWithAnApostropheIsQuotedAndAnUnknownCodePrintsWithoutAName)
{
    frmSubsidiary& d = openLedger("mnuUnpaid");
    period(d, QDate(2020, 1, 1), QDate(2026, 12, 10));
    auto* code = d.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
    typeAndLeave(code, QStringLiteral("90210"));
    EXPECT_TRUE(desktop.boxes.shown.empty());
    EXPECT_EQ(code->text(), QStringLiteral("90210"));
    code->setText(QStringLiteral("O'HARA "));
    Seen seen;
    watchViewer(seen);
    recorder->clear();
    click(d.control<QPushButton>(QStringLiteral("optOptions"), 0));
    ASSERT_EQ(seen.shown, 1);
    EXPECT_TRUE(sent().contains(QStringLiteral("Billing..sp_Velk_GetAccountName 'O''HARA'")));
    EXPECT_EQ(seen.values.mid(2, 5), (QStringList{"O'HARA", ModVELK::HospitalInfo.Company, ModVELK::HospitalInfo.Address1, "", ""}));
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

} // namespace
