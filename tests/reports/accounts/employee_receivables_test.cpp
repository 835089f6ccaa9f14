// The employees' receivables: the scope to the file and its values, and the dialog: the latest
// date, the class code's keys and check, a stale class name under "All Employees", and what
// the reports print on the demo.
#include "accounts_fixture.h"
#include "controls/date_picker.h"
#include "reports/accounts/employee_receivables.h"
#include <QPushButton>

using accounts::frmAccountsReceivable;

namespace {

TEST(EmployeeReceivablesTable, TheScopeGivesTheFileAndItsValues)
{
    accounts::EmployeeReceivableChoices c;
    c.reportDate = QDate(2026, 2, 28);
    c.classCode = QStringLiteral("EMP ");
    c.className = QStringLiteral("HOSPITAL EMPLOYEES");
    c.address = QStringLiteral("Addr");
    struct Case {
        bool all;
        const char* file;
        QStringList values;
    };
    const Case cases[] = {
        {false, "Employees.rpt", {"02/28/2026", "EMP ", "HOSPITAL EMPLOYEES", "Addr"}},
        {true, "Employees_All.rpt", {"02/28/2026", "HOSPITAL EMPLOYEES", "Addr"}},
    };
    for (const Case& k : cases) {
        c.allEmployees = k.all;
        const app::DialogReport r = accounts::employeeReceivablesReport(c);
        EXPECT_EQ(r.file, QLatin1String(k.file));
        QStringList values;
        for (const db::Value& v : r.values)
            values << v.toString();
        EXPECT_EQ(values, k.values);
        EXPECT_EQ(r.caption, QStringLiteral("Employees"));
        EXPECT_TRUE(r.closesDialog);
        EXPECT_FALSE(r.groupTree);
        EXPECT_FALSE(r.offerExport);
    }
}

class EmployeeReceivablesTest : public accountstest::AccountsReportTest {
protected:
    void open(const std::function<void(frmAccountsReceivable&)>& inside)
    {
        whileDialog<frmAccountsReceivable>(QStringLiteral("mnuEmployees"), QStringLiteral("frmAccountsReceivable"), inside);
    }
    static QLineEdit* box(frmAccountsReceivable& d, int i) { return d.control<QLineEdit>(QStringLiteral("txtClass"), i); }
    // An employee who owes at the report date, and what the admissions owe.
    QString owingEmployee() { return scalarText(QStringLiteral("Select min(Employee) From Billing..vwVelkEmployeeReceivableLines Where ClassCode = 'EMP'")); }
};

// The code box: letters upper-cased, the apostrophe dropped, digits searched like any code and
// refused in this dialog's words; a found class fills both boxes; the report of that class
// lists its employees.
TEST_F(EmployeeReceivablesTest, TheClassCodeIsCheckedAndItsReportListsItsEmployees)
{
    Seen seen;
    watchViewer(seen);
    open([&](frmAccountsReceivable& d) {
        auto* date = d.control<controls::DatePicker>(QStringLiteral("dtpPeriod"), 0);
        EXPECT_EQ(date->date(), QDate(2026, 12, 10));
        EXPECT_EQ(date->maximumDate(), QDate(2026, 12, 10));
        EXPECT_TRUE(d.control<QRadioButton>(QStringLiteral("optOptions"), 1)->isChecked());
        typeAndLeave(box(d, 0), QStringLiteral("12345"));
        EXPECT_EQ(desktop.boxes.texts(), QStringList{QStringLiteral("Account Code does not exist...")});
        EXPECT_TRUE(box(d, 0)->hasFocus());
        EXPECT_TRUE(box(d, 0)->text().isEmpty());
        desktop.boxes.shown.clear();
        typeAndLeave(box(d, 0), QStringLiteral("e'mp"));
        EXPECT_TRUE(desktop.boxes.shown.empty());
        EXPECT_EQ(box(d, 0)->text(), QStringLiteral("EMP"));
        EXPECT_EQ(box(d, 1)->text(), QStringLiteral("HOSPITAL EMPLOYEES"));
        click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
        EXPECT_FALSE(d.isLoaded());
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("Employees.rpt"));
    EXPECT_EQ(seen.values, (QStringList{"12/10/2026", "EMP", "HOSPITAL EMPLOYEES", ModVELK::HospitalInfo.Address1}));
    EXPECT_EQ(seen.caption, QStringLiteral("Employees"));
    EXPECT_TRUE(seen.text.contains(owingEmployee()));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Total HOSPITAL EMPLOYEES:")));
}

// "All Employees" after a class was found: the boxes keep code and name, disabled, and the
// name still goes to the report of all employees, which lists every class.
TEST_F(EmployeeReceivablesTest, AllEmployeesKeepsTheFoundClassInItsBoxes)
{
    Seen seen;
    watchViewer(seen);
    open([&](frmAccountsReceivable& d) {
        typeAndLeave(box(d, 0), QStringLiteral("EMP"));
        click(d.control<QRadioButton>(QStringLiteral("optOptions"), 0));
        EXPECT_FALSE(box(d, 0)->isEnabled());
        EXPECT_FALSE(d.control<QWidget>(QStringLiteral("cmdFind"))->isEnabled());
        EXPECT_EQ(box(d, 0)->text(), QStringLiteral("EMP"));
        click(d.control<QPushButton>(QStringLiteral("cmdOptions"), 0));
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("Employees_All.rpt"));
    EXPECT_EQ(seen.values, (QStringList{"12/10/2026", "HOSPITAL EMPLOYEES", ModVELK::HospitalInfo.Address1}));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("ALL EMPLOYEES")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Grand total:")));
    // Balances count only what was charged and deducted up to the report date.
    const db::Currency owed = db.scalar(QStringLiteral(
        "Select sum(B) From (Select sum(SignedAmount) AS B From Billing..vwVelkEmployeeReceivableLines "
        "Where LineDate < '2026-12-11' Group By ClassCode, AccountNum, IDNum Having sum(SignedAmount) > 0) X")).toCurrency();
    EXPECT_TRUE(seen.text.contains(owed.grouped())) << owed.grouped().toStdString();
}

// A keyboard clerk under "All Employees": Tab walks over the read-only name box without
// searching the disabled code box, and Enter, Enter reach OK; an empty class code left with Tab
// under "Specific Classification" opens no pick list and keeps no one in the box.
TEST_F(EmployeeReceivablesTest, AKeyboardClerkIsNeverHeldByAnEmptyOrDisabledClassBox)
{
    Seen seen;
    watchViewer(seen);
    open([&](frmAccountsReceivable& d) {
        activate(&d);
        // Left empty: no list, no message, the focus moves on.
        box(d, 0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(d, 0), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), box(d, 0));
        EXPECT_TRUE(desktop.boxes.shown.empty());
        // "All Employees", then on by Enter through every control to OK.
        click(d.control<QRadioButton>(QStringLiteral("optOptions"), 0));
        for (int i = 0; i < 8 && d.isLoaded(); ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_TRUE(at);
            if (at == d.control<QPushButton>(QStringLiteral("cmdOptions"), 0)) {
                QTest::keyClick(at, Qt::Key_Space);
                break;
            }
            QTest::keyClick(at, Qt::Key_Tab);
            QApplication::processEvents();
        }
        EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join(u'|').toStdString();
        EXPECT_FALSE(d.isLoaded()) << "OK was reached and printed";
    });
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.file, QStringLiteral("Employees_All.rpt"));
}

} // namespace
