#pragma once
#include "ledger/transaction_entry.h"

class QDateEdit;
class QLabel;

namespace ledger {

// The configuration of "Salary Deduction": the charge-entry engine cut down to the codes "SD"
// and "SF", 16 columns without a company, no date frames and no entry buttons.
LineEntryConfig salaryDeductionConfig();

// Salary deductions entered, or cancelled, on an employee's receivable account. Each line is
// saved by the payroll procedure with the chosen transaction date; no charge slip is drawn and
// the receivable record is not updated.
class frmSalaryDeductionEntry : public frmTransactionEntry {
    Q_OBJECT
public:
    frmSalaryDeductionEntry();

    bool SaveLines() override;
    // The statement of one line (13 values).
    std::array<QString, 13> deductionValues(const posting::EntryLine& line) const;

protected:
    void formLoad() override;
    // Amount is passed over on every line with items, a doctor's too.
    bool passOnArrival(int row, int col) const override;

private:
    QDateEdit* dtpReportDate;
    QLabel* label2[2];
};

} // namespace ledger
