/*
 * Checks the grid's lines and posts them. ValidateLines finds the first line that may not be saved
 * and takes the clerk to it; SaveLines turns the remaining rows into statements and sends each in
 * a transaction of its own. A row is cleared once its line is saved, so after a failure the grid
 * still holds what was not posted, and another save goes on from there.
 */
#include "ledger/transaction_entry.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/number_series.h"
#include "app/modvelk.h"
#include "ledger/account_status.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QLineEdit>
#include "controls/date_picker.h"

namespace ledger {

// Stops at the first faulty line, shows its message and returns false with the cursor in that row.
// Rows without a revenue code are skipped. An amount of zero is accepted on P lines, a negative
// one on none.
bool frmTransactionEntry::ValidateLines()
{
    ctlLineGrid& g = *grdRevenueEntry;
    for (int r = 1; r <= g.lines(); ++r) {
        if (g.Text(r, col::DeptCode).isEmpty())
            continue;
        const db::Currency amount = db::valAmount(g.Text(r, col::Amount));
        QString message;
        // A line with its quantity and no price is told as such: asking for the quantity of a
        // line that has one sends the clerk to the wrong cell.
        bool zeroPrice = false;
        if (amount.isZero() && g.Text(r, col::DrCr) != QLatin1String("P")) {
            zeroPrice = db::val(g.Text(r, col::Quantity)) != 0;
            message = zeroPrice ? QStringLiteral("The price of %1 is zero. Enter its price.")
                                      .arg(g.Text(r, col::Description).trimmed().isEmpty() ? g.Text(r, col::ItemCode)
                                                                                           : g.Text(r, col::Description).trimmed())
                                : QStringLiteral("Enter the quantity for the exam ") + g.Text(r, col::ItemCode) + QLatin1Char('.');
        } else if (amount.isNegative())
            message = QStringLiteral("You are not allowed to enter a negative amount for the exam.") +
                      g.Text(r, col::ItemCode) + QLatin1Char('.');
        if (message.isEmpty())
            continue;
        ui::msgBox(message);
        g.LeaveCell();
        // The row has to be set before enterDirect, which changes only the column. A locked price
        // cannot be typed, so in that case the cursor goes to the revenue code, from where the
        // line can be entered anew.
        g.SetRow(r);
        enterDirect(zeroPrice && !g.ColumnLock(col::Price) ? col::Price : col::DeptCode);
        return false;
    }
    return true;
}

// The values fill EntryLine by position, so their order must match its fields. Without the company
// parts the account stays empty.
posting::EntryLine frmTransactionEntry::gridLine(int r) const
{
    const ctlLineGrid& g = *grdRevenueEntry;
    return {g.Text(r, col::DeptCode), g.Text(r, col::ItemCode), g.Text(r, col::DocNum),
            g.Text(r, col::Quantity), g.Text(r, col::Amount),   g.Text(r, col::DrCr),
            g.Text(r, col::ARCode),   g.Text(r, col::ARAdjustCode),
            m_config.companyParts ? g.Text(r, col::AccountNum) : QString()};
}

// Empties all cells except column 0 and resets both quantity arrays with them; otherwise the next
// line in this row would be measured against the posted and settled quantities of the old one.
void frmTransactionEntry::clearLine(int r)
{
    for (int c = 1; c < grdRevenueEntry->Cols(); ++c)
        grdRevenueEntry->SetText(r, c, QString());
    if (size_t(r) < m_postedQuantity.size())
        m_postedQuantity[size_t(r)] = 0;
    if (size_t(r) < m_settledQuantity.size())
        m_settledQuantity[size_t(r)].clear();
}

QString frmTransactionEntry::originalRoom() const { return txtOriginalRoom->text().trimmed(); }

void frmTransactionEntry::saveFailed(const QString& sentence, const db::Error& error)
{
    ui::setMousePointer(ui::Pointer::Default, this);
    // Lines saved before the failure are already cleared from the grid, so the total is brought
    // down to those that remain.
    ComputeTotalAmount();
    app::reportDatabaseError(sentence, error, QStringLiteral("Error!"), u"ledger");
}

// Returns true when all selected lines went through, which includes having none to send, and false
// after a reported database error.
bool frmTransactionEntry::SaveLines()
{
    ui::BusyPointer busy(this);
    db::Connection& c = connection();
    // The values common to all lines are read from the window once, so each statement of this save
    // carries the same patient, account and dates.
    posting::EntryContext context;
    context.patientType = ModAR::PatientType(AdmissionNumber);
    context.idNum = AdmissionNumber;
    context.hospNum = HospNum;
    context.user = ModVELK::EmployeeCode;
    context.room = originalRoom();
    context.account = txtAccount0->text().trimmed();
    context.entryMode = entryMode();
    context.arDisburse = chkARDisburse->isChecked();
    context.allowManual = isAllowManual;
    context.manualOR = chkManualOR->isChecked();
    context.postingDate = dtpManualOR->date().toString(QStringLiteral("MM/dd/yyyy"));
    context.orDate = dtpORDate->date().toString(QStringLiteral("MM/dd/yyyy"));

    // The rows are chosen before sending starts, because clearLine empties them one by one while
    // the lines go out.
    std::vector<int> rows;
    for (int r = 1; r <= grdRevenueEntry->lines(); ++r)
        if (posting::lineToSave(gridLine(r), context))
            rows.push_back(r);
    grdRevenueEntry->LeaveCell();
    // One charge slip per save, drawn (atomically, outside the lines' transactions) by the
    // first line without a reference of its own. A correction keeps the reference of the line
    // it takes back, none included: under a new slip the reversal would stand apart from its
    // line, and the line would be offered, and taken back, again.
    const bool drawsSlip = entryMode();
    QString slip;
    int saved = 0;
    try {
        posting::sendEachInOwnTransaction(
            c, rows.size(),
            [&](size_t i) {
                const posting::EntryLine line = gridLine(rows[i]);
                QString ref = line.docNum.trimmed();
                if (ref.isEmpty() && drawsSlip) {
                    if (slip.isEmpty())
                        slip = ModAR::GetNewChargeSlipNum(c, false);
                    ref = slip;
                }
                return posting::saveChargesStatement(line, context, ref);
            },
            [&](size_t i) {
                // Counting and clearing belong to the callback for a finished line, so a line that
                // fails keeps its cells.
                ++saved;
                clearLine(rows[i]);
            });
        // Runs once after the last line, since the account status concerns the patient and not a
        // single charge. With nothing saved there is nothing to update.
        if (saved > 0)
            c.execute(ModAR::UpdateReceivableInfoStatement(AdmissionNumber, CurrentAccountStatusFor(AdmissionNumber),
                                                           ModVELK::EmployeeCode));
    } catch (const db::Error& e) {
        saveFailed(QStringLiteral("The charges could not be saved."), e);
        return false;
    }
    return true;
}

} // namespace ledger
