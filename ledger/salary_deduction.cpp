/*
 * Adapts the charge-entry form to salary deductions through a configuration and a few overrides.
 * The constructor passes salaryDeductionConfig to the base form and adds a row with the title and
 * the transaction date, which formLoad then fills. On saving, SaveLines gathers the rows worth
 * sending, deductionValues turns each into thirteen values, and posting::sendEachInOwnTransaction
 * sends them one at a time. A row is cleared as soon as it is committed, so after a failure the
 * grid still holds the failed line and those after it.
 */
#include "ledger/salary_deduction.h"
#include "app/hospital_info.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QBoxLayout>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace ledger {

LineEntryConfig salaryDeductionConfig()
{
    LineEntryConfig c;
    c.formName = QStringLiteral("frmSalaryDeductionEntry");
    c.caption = QString(); // the mode shows in the two title labels
    c.columns = 16;
    c.correctionFormType = QStringLiteral("Salary Deduction Cancellation");
    c.entryFormType = QStringLiteral("Salary Deduction Entry");
    c.allowedCodes = {QStringLiteral("SD"), QStringLiteral("SF")};
    c.refusedCodeMessage = QStringLiteral("Sorry you are only allowed to use salary deduction revenue in this option");
    c.companyParts = false;
    c.entryButtons = false;
    c.examSections = {"LB", "HS", "XR", "US", "CT", "AU", "PT", "NU", "PA"};
    c.doctorDocNumRule = false;
    c.docNumClearsPriceLock = false;
    return c;
}

frmSalaryDeductionEntry::frmSalaryDeductionEntry() : frmTransactionEntry(salaryDeductionConfig())
{
    dtpReportDate = new controls::DatePicker(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    dtpReportDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        label2[i] = new QLabel(QStringLiteral("Salary Deduction Cancellation"), this);
        label2[i]->setObjectName(ui::controlName(QStringLiteral("label2"), i));
        QFont f = label2[i]->font();
        f.setBold(true);
        label2[i]->setFont(f);
    }
    row->addWidget(label2[0]);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Transaction Date"), this));
    row->addWidget(dtpReportDate);
    row->addWidget(label2[1]);
    label2[1]->hide(); // the second label is the first one's shadow
    // The base constructor has already built the page, so the row is inserted at position 0, above
    // what is there.
    if (auto* page = qobject_cast<QBoxLayout*>(layout()))
        page->insertLayout(0, row);
    // At the limit the focus goes to "&Save " and stays there: the Amount cell of line 15 is
    // not entered again, so a cell passed over on arrival cannot repeat the message.
    grid()->enterAfterLimit = false;
}

void frmSalaryDeductionEntry::formLoad()
{
    frmTransactionEntry::formLoad();
    for (QLabel* l : label2)
        l->setText(FormType);
    // The transaction date starts at the log-in date and cannot go past it.
    const db::Value curDate(ModVELK::HospitalInfo.CurDate);
    // When the log-in date is not a valid date, the date part of ui::now() takes its place.
    const QDate logIn = db::isDate(ModVELK::HospitalInfo.CurDate) ? curDate.toDate().date() : ui::now().date();
    // The limit is set before the date because a date edit keeps its value within its limits: an
    // older maximum could hold back a newer date.
    dtpReportDate->setMaximumDate(logIn);
    dtpReportDate->setDate(logIn);
}

// True means the cell is skipped. Price is skipped only when OpenPrice is exactly "N", so a blank
// flag leaves it open; Amount is skipped only when WithItems is exactly "Y".
bool frmSalaryDeductionEntry::passOnArrival(int row, int c) const
{
    const ctlLineGrid& g = *grid();
    if (c == col::Price)
        return g.Text(row, col::OpenPrice) == QLatin1String("N");
    if (c == col::Amount)
        return g.Text(row, col::WithItems) == QLatin1String("Y");
    return false;
}

// The order of the values is fixed: the date is at index 0 and the amount at index 8, where
// SaveLines looks for it. A cancellation sends the amount with its sign reversed, so 250 goes out
// as -250, and uses arAdjustCode in place of arCode.
std::array<QString, 13> frmSalaryDeductionEntry::deductionValues(const posting::EntryLine& l) const
{
    const bool entry = entryMode();
    return {dtpReportDate->date().toString(QStringLiteral("MM/dd/yyyy")),
            ModAR::PatientType(AdmissionNumber),
            AdmissionNumber,
            HospNum,
            l.docNum.trimmed(),
            l.deptCode,
            l.itemCode,
            l.quantity,
            entry ? l.amount : (-db::valAmount(l.amount)).plain(),
            ModVELK::EmployeeCode,
            originalRoom(),
            l.drCr,
            entry ? l.arCode : l.arAdjustCode};
}

bool frmSalaryDeductionEntry::SaveLines()
{
    ui::BusyPointer busy(this);
    std::vector<int> rows;
    for (int r = 1; r <= grid()->lines(); ++r) {
        const posting::EntryLine line = gridLine(r);
        if (!deductionValues(line)[8].trimmed().isEmpty() && !line.deptCode.trimmed().isEmpty())
            rows.push_back(r);
    }
    grid()->LeaveCell();
    try {
        // Clearing each line on commit keeps a second save from posting it again. The row numbers
        // were gathered beforehand, so clearLine must not move the remaining lines up.
        posting::sendEachInOwnTransaction(
            connection(), rows.size(),
            [&](size_t i) { return posting::salaryDeductionStatement(deductionValues(gridLine(rows[i]))); },
            [&](size_t i) { clearLine(rows[i]); });
    } catch (const db::Error& e) {
        saveFailed(QStringLiteral("The salary deductions could not be saved."), e);
        return false;
    }
    return true;
}

} // namespace ledger

namespace {
// The catalog name is the same as formName in salaryDeductionConfig.
const ui::CatalogEntry frmSalaryDeductionEntryEntry(QStringLiteral("frmSalaryDeductionEntry"),
                                                    [] { return std::make_unique<ledger::frmSalaryDeductionEntry>(); });
}
