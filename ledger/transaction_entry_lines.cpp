/*
 * Reacts to Enter in the line grid: the current column picks a handler, which checks the entry,
 * fills other cells of the row or recomputes the amount, and then moves the cursor. Where a column
 * can be browsed, finalStep opens a doctor, company or item search instead, and the search writes
 * its result into the same row. In correction mode a revenue code loads the charge already posted,
 * and its quantity becomes the limit for what may be cancelled. Two arrays indexed by grid row
 * carry state between the steps: m_postedQuantity holds that limit, m_settledQuantity the quantity
 * text for which the amount now stands.
 */
#include "ledger/transaction_entry.h"
#include "app/database_error.h"
#include "platform/db/error.h"
#include "ledger/transaction_entry_detail.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/number_series.h"
#include "ledger/account_status.h"
#include "ledger/multiple_company.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace ledger {

using namespace entry_detail;

namespace {

// The item listings by section: kind, record (code, name, rates).
struct Found {
    QString code, name;
    // Kept as the raw database value, since entry::classPrice treats an empty rate and a Null one
    // differently.
    db::Value rate;
};

// A template because each listing has a record type of its own. The name is passed in separately,
// as it sits in a differently named member of each record.
template <class R> Found found(const R& record, const QString& name, const QString& rateClass)
{
    return {record.ResultCode, name, record.rate(rateClass)};
}

// Picks the listing by section code and copies the chosen record into out, which stays untouched
// when the result is false. The comparison is case-sensitive, so the caller passes the section in
// upper case. A section without a branch here, such as EL, gives false, and its item can then come
// only from the other-revenue search in LookupItem.
bool searchSection(suite::clsCodeSearch& cs, const QString& section, QString& text, const QString& rateClass, Found& out)
{
    using K = suite::clsCodeSearch;
    if (section == QLatin1String("HS")) {
        if (!cs.SearchListing(text, K::HSExam)) return false;
        out = found(cs.HSExamRecord, cs.HSExamRecord.HSExam, rateClass);
    } else if (section == QLatin1String("LB")) {
        if (!cs.SearchListing(text, K::LABExam)) return false;
        out = found(cs.LABExamRecord, cs.LABExamRecord.LABEXAM, rateClass);
    } else if (section == QLatin1String("PT")) {
        if (!cs.SearchListing(text, K::PTExam)) return false;
        out = found(cs.PTExamRecord, cs.PTExamRecord.PTExam, rateClass);
    } else if (section == QLatin1String("US")) {
        if (!cs.SearchListing(text, K::UltraSound)) return false;
        out = found(cs.UltraSoundRecord, cs.UltraSoundRecord.ultraExam, rateClass);
    } else if (section == QLatin1String("XR")) {
        if (!cs.SearchListing(text, K::XRayExam)) return false;
        out = found(cs.XRayExamRecord, cs.XRayExamRecord.XRayExam, rateClass);
    } else if (section == QLatin1String("CT")) {
        if (!cs.SearchListing(text, K::CTExam)) return false;
        out = found(cs.CTExamRecord, cs.CTExamRecord.CTExam, rateClass);
    } else if (section == QLatin1String("NU")) {
        if (!cs.SearchListing(text, K::NuclearExam)) return false;
        out = found(cs.NuclearExamRecord, cs.NuclearExamRecord.NuclearExam, rateClass);
    } else if (section == QLatin1String("PA")) {
        if (!cs.SearchListing(text, K::RTSExam)) return false;
        out = found(cs.RTSExamRecord, cs.RTSExamRecord.RTSExam, rateClass);
    } else if (section == QLatin1String("AU")) {
        if (!cs.SearchListing(text, K::AudioExam)) return false;
        out = found(cs.AudioExamRecord, cs.AudioExamRecord.AudioExam, rateClass);
    } else {
        return false;
    }
    return true;
}

constexpr int kNoCurrentRecord = 3021;

// Runs one step of the item look-up. "No current record" empties the search text and runs the
// step once more; a second one in the same step counts as nothing found.
bool lookupStep(QString& text, const std::function<bool(QString&)>& step)
{
    // No end condition is needed: the first pass returns, throws or clears the text, and the
    // second returns or throws, so the step runs at most twice.
    for (int attempt = 0;; ++attempt) {
        try {
            return step(text);
        } catch (const db::Error& e) {
            // Other database errors pass through to the catch in LookupItem, which reports them.
            if (e.number() != kNoCurrentRecord)
                throw;
            if (attempt > 0)
                return false;
            // This is the caller's own string, so a later step that is given the same text starts
            // with it empty as well.
            text.clear();
        }
    }
}

} // namespace

// ---- line entry -------------------------------------------------------------------------------

void frmTransactionEntry::enterDirect(int c)
{
    // Stays in the current row. A caller that wants another row has to call SetRow first, as
    // ValidateLines does.
    grdRevenueEntry->SetCol(c);
    grdRevenueEntry->EnterCell(false);
}

// Sends Enter to the handler of the current column. Each path ends by placing the cursor itself or
// by calling finalStep, so a new case must do one of the two or the cursor stays where it is.
void frmTransactionEntry::enterPressed()
{
    ctlLineGrid& g = *grdRevenueEntry;
    switch (g.Col()) {
    case col::DeptCode:
        enterDeptCode();
        return;
    case col::DocNum:
        enterDocNum();
        return;
    case col::Price:
        // Rewrites the typed price with two decimals. The line's amount is not recomputed in this
        // case; that happens when the quantity is taken.
        txtRevenueEntry->setText(entry::amountText(db::Value(db::val(txtRevenueEntry->text())).toCurrency()));
        finalStep();
        return;
    case col::Quantity:
        enterQuantity();
        return;
    case col::Amount:
        txtRevenueEntry->setText(entry::amountText(db::Value(db::val(txtRevenueEntry->text())).toCurrency()));
        // Marking the quantity as settled keeps quantityLeft and SettleQuantities from replacing
        // the typed amount with price times quantity.
        settled(g.Row()); // the clerk's own amount stands beside the quantity as it is
        ComputeTotalAmount();
        finalStep();
        return;
    default:
        finalStep();
    }
}

// Validates the typed code, copies the revenue code's settings into the row's cells, and then
// splits: a new entry sets the column locks and moves on, while a correction fetches the posted
// charge and fills the row from it. A refused code puts the cursor back into the same cell before
// anything is copied.
void frmTransactionEntry::enterDeptCode()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const QString typed = g.Text(row, col::DeptCode);
    suite::clsBillingRevenueCode& rc = billing().clsRevenueCode;
    // An empty list of allowed codes means no restriction.
    const bool allowed = m_config.allowedCodes.isEmpty() || m_config.allowedCodes.contains(typed);
    if (!allowed && !m_config.refusedCodeMessage.isEmpty())
        ui::msgBox(m_config.refusedCodeMessage, ui::Critical);
    // A code outside the allowed list is not sent to ValidateVELKRevenue at all, because the first
    // test already decides.
    if (!allowed || !rc.ValidateVELKRevenue(typed)) {
        enterDirect(col::DeptCode);
        return;
    }
    const QString code = rc.RevenueID.trimmed();
    g.SetText(row, col::DeptCode, code);
    g.SetText(row, col::Description, rc.Revenue);
    g.SetText(row, col::WithItems, rc.WithItems);
    // Starts as N; LookupItem turns it to Y when the item found has a price of zero.
    g.SetText(row, col::OpenPrice, QStringLiteral("N"));
    g.SetText(row, col::SearchInventory, rc.SearchInventory ? QStringLiteral("Y") : QStringLiteral("N"));
    g.SetText(row, col::LocationID, rc.LocationID);
    g.SetText(row, col::DrCr, rc.DrCr);
    g.SetText(row, col::LGRP, rc.LGRP);
    g.SetText(row, col::ARCode, rc.ARCode);
    g.SetText(row, col::ARAdjustCode, rc.ARAdjustCode);
    if (code == QLatin1String("FP") && m_config.companyParts)
        chkARDisburse->show();

    if (!correctionMode()) {
        // Three cases follow. A code with items, a P line or the company code CP leaves both
        // columns open and goes to the item. An exam section also goes to the item but locks the
        // price, so that it comes from the look-up. Any other code has no item to pick, so that
        // column is locked and the cursor goes to the document number.
        bool lockPrice = false, lockItem = false;
        int next = col::ItemCode;
        if (rc.WithItems == QLatin1String("Y") || rc.DrCr == QLatin1String("P")
            || (m_config.companyParts && code == QLatin1String("CP"))) {
        } else if (isExamSection(code)) {
            lockPrice = true;
        } else {
            lockItem = true;
            next = col::DocNum;
        }
        // Locks belong to the whole column and not to a row, so both are set again for each code,
        // including back to false.
        g.SetColumnLock(col::Price, lockPrice);
        g.SetColumnLock(col::ItemCode, lockItem);
        enterDirect(next);
        return;
    }

    // From here on the line is a correction: the charge to take back is chosen from what is posted
    // for this patient and code.
    const QString type = ModAR::PatientType(AdmissionNumber);
    if (!rc.ValidatePostedTransactions(type, g.Text(row, col::DeptCode), AdmissionNumber)) {
        enterDirect(col::DeptCode);
        return;
    }
    const double quantity = rc.Quantity;
    // enterQuantity, quantityLeft and SettleQuantities compare against this value, so it has to be
    // stored before the clerk can change the quantity.
    m_postedQuantity[size_t(row)] = quantity;
    g.SetText(row, col::ItemCode, rc.ItemID);
    g.SetText(row, col::Quantity, db::numberText(quantity));
    // The posted record gives a total, so the unit price is derived: 150.00 for 3 gives 50.00. A
    // quantity of 0 divides by 1 instead, and the price then equals the amount.
    const db::Currency divisor = quantity == 0 ? db::Currency::fromWhole(1) : db::Value::currency(quantity).toCurrency();
    g.SetText(row, col::Price, entry::amountText(rc.Amount.dividedBy(divisor)));
    g.SetText(row, col::Amount, entry::amountText(rc.Amount));
    // Must follow the writing of the quantity. The amount stays as posted and is not multiplied
    // back from the rounded price: 100.00 for 3 shows 33.33, and 3 times that would be 99.99.
    settled(row);
    g.SetText(row, col::DocNum, rc.RefNum);
    if (m_config.companyParts)
        g.SetText(row, col::AccountNum, rc.AccountNum);
    if (code == QLatin1String("FP") && m_config.companyParts) {
        const db::Recordset rs = connection().open(
            entry::disbursementTypeStatement(AdmissionNumber, g.Text(row, col::ItemCode), g.Text(row, col::DocNum)),
            db::CursorType::Static, db::LockType::ReadOnly);
        // The box and the date are set from the posted charge only while the box is still
        // unticked, so a date that goes with an earlier tick is kept.
        if (!rs.eof() && fieldText(rs, "DisbursementType").trimmed() == QLatin1String("AR") && !chkARDisburse->isChecked()) {
            chkARDisburse->setChecked(true);
            const db::Value when = rs.field(QStringLiteral("ARTransDate"));
            if (!when.isNull() && !when.isEmpty())
                dtpManualOR->setDate(when.toDate().date());
        }
    }
    enterDirect(col::Amount);
}

// Decides where the cursor goes after the document number and whether the price can be typed. It
// reads the revenue code object as enterDeptCode left it, not the row's cells, so the code last
// validated has to be the one of this row.
void frmTransactionEntry::enterDocNum()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const suite::clsBillingRevenueCode& rc = billing().clsRevenueCode;
    // On an MD line under this rule the number is not remembered in LastDocNum, and the move is
    // left to finalStep.
    const bool md = m_config.doctorDocNumRule && g.Text(row, col::DeptCode) == QLatin1String("MD");
    // An exam's price is not typed, so the cursor skips the price column and goes straight to the
    // quantity.
    if (rc.WithItems != QLatin1String("Y") && isExamSection(rc.RevenueID.trimmed())) {
        g.SetColumnLock(col::Price, true);
        g.SetCol(col::Quantity);
    } else if (rc.WithItems != QLatin1String("Y") && md) {
    } else {
        // For a code with items the price lock is left as it was, unless the configuration asks
        // for it to be cleared here.
        if (rc.WithItems != QLatin1String("Y") || m_config.docNumClearsPriceLock)
            g.SetColumnLock(col::Price, false);
        g.SetCol(col::Price);
    }
    if (!md) {
        LastDocNum = g.Text(row, col::DocNum);
        g.EnterCell(false);
        return;
    }
    finalStep();
}

// Takes the typed quantity: an empty one, or in correction mode one above the posted quantity, is
// refused and the cell is entered again; otherwise the amount and total are recomputed before
// moving on. A quantity of 0 passes here and shows up later in ValidateLines, through the amount
// of zero it produces.
void frmTransactionEntry::enterQuantity()
{
    ctlLineGrid& g = *grdRevenueEntry;
    auto backToQuantity = [&] {
        g.LeaveCell();
        enterDirect(col::Quantity);
    };
    if (txtRevenueEntry->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Input quantity."), ui::Exclamation);
        backToQuantity();
        return;
    }
    // With 3 posted, a typed 3 is accepted and 4 is refused.
    if (correctionMode() && db::val(txtRevenueEntry->text()) > m_postedQuantity[size_t(g.Row())]) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        backToQuantity();
        // The refused quantity must not stay where a Save would send it: the cell starts again
        // at 1 and the line's amount and the total follow it.
        txtRevenueEntry->setText(QStringLiteral("1"));
        // Selecting the text lets the clerk type straight over the 1.
        txtRevenueEntry->selectAll();
        ComputeLineAmount();
        ComputeTotalAmount();
        return;
    }
    ComputeLineAmount();
    ComputeTotalAmount();
    finalStep();
}

// Common end of the Enter handlers. In a browsable column the move depends on the search:
// BrowseCell moves on by itself after a find and leaves the cursor in place otherwise.
void frmTransactionEntry::finalStep()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    if (g.ColumnBrowse(g.Col())) {
        BrowseCell(g.Text(row, g.Col()), g.Text(row, col::DrCr) == QLatin1String("P"), g.Text(row, col::DeptCode));
        return;
    }
    g.OrdinaryMove();
}

void frmTransactionEntry::ComputeLineAmount() { amountOfLine(grdRevenueEntry->Row()); }

// Sets the amount to price times quantity, for example 12.50 times 3 gives 37.50, and records the
// quantity as settled. The total is not touched, so callers follow it with ComputeTotalAmount.
void frmTransactionEntry::amountOfLine(int row)
{
    ctlLineGrid& g = *grdRevenueEntry;
    const db::Currency price = db::Value(db::val(g.Text(row, col::Price))).toCurrency();
    const db::Currency quantity = db::Value::currency(db::val(g.Text(row, col::Quantity))).toCurrency();
    g.SetText(row, col::Amount, entry::amountText(price.times(quantity)));
    settled(row);
}

// Remembers the quantity text that the line's amount now belongs to. Call it after the quantity
// cell has its final text, since it copies the cell. Row 0 and rows beyond the array are ignored.
void frmTransactionEntry::settled(int row)
{
    if (row >= 1 && size_t(row) < m_settledQuantity.size())
        m_settledQuantity[size_t(row)] = grdRevenueEntry->Text(row, col::Quantity);
}

// Silent counterpart of enterQuantity: it recomputes the amount for a changed quantity but shows
// no message and moves no cursor.
void frmTransactionEntry::quantityLeft(int row)
{
    const ctlLineGrid& g = *grdRevenueEntry;
    const QString quantity = g.Text(row, col::Quantity);
    // The comparison is on text, so 2 changed to 2.0 counts as a new quantity and the amount is
    // computed again.
    if (size_t(row) >= m_settledQuantity.size() || quantity == m_settledQuantity[size_t(row)] || quantity.isEmpty())
        return;
    // What Enter would refuse waits for the save, which tells it.
    if (correctionMode() && db::val(quantity) > m_postedQuantity[size_t(row)])
        return;
    amountOfLine(row);
    ComputeTotalAmount();
}

// Gives true when no quantity is pending or the pending one has been taken into the amount. It
// gives false after a message, with the cursor back in the quantity cell, so that the clerk can
// correct it before saving.
bool frmTransactionEntry::SettleQuantities()
{
    // Only the box Save was pressed from can hold a quantity no one has taken: a leave by Tab
    // or a click has taken it already.
    ctlLineGrid& g = *grdRevenueEntry;
    const int r = g.Row();
    if (!g.editor()->isVisible() || g.Col() != col::Quantity || size_t(r) >= m_settledQuantity.size())
        return true;
    const QString quantity = g.Text(r, col::Quantity);
    // A row without a revenue code is passed over, just as ValidateLines skips it.
    if (g.Text(r, col::DeptCode).isEmpty() || quantity == m_settledQuantity[size_t(r)])
        return true;
    // Here an emptied quantity is refused aloud, whereas quantityLeft ignores it; otherwise the
    // old amount would stand beside a blank quantity.
    if (quantity.isEmpty()) {
        ui::msgBox(QStringLiteral("Input quantity."), ui::Exclamation);
        g.LeaveCell();
        enterDirect(col::Quantity);
        return false;
    }
    if (correctionMode() && db::val(quantity) > m_postedQuantity[size_t(r)]) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        g.LeaveCell();
        enterDirect(col::Quantity);
        txtRevenueEntry->setText(QStringLiteral("1"));
        txtRevenueEntry->selectAll();
        ComputeLineAmount();
        ComputeTotalAmount();
        return false;
    }
    amountOfLine(r);
    ComputeTotalAmount();
    return true;
}

// Adds up the whole grid afresh instead of keeping a running sum, so it has to be called after any
// change to an amount. The side and group go along because entry::lineTotal takes the sign from
// them.
void frmTransactionEntry::ComputeTotalAmount()
{
    const ctlLineGrid& g = *grdRevenueEntry;
    std::vector<std::array<QString, 3>> lines;
    for (int r = 1; r <= g.lines(); ++r)
        lines.push_back({g.Text(r, col::Amount), g.Text(r, col::DrCr), g.Text(r, col::LGRP)});
    txtGross->setText(entry::amountText(entry::lineTotal(lines)));
}

// A duplicate is the same item under the same revenue code; the same item code under another
// revenue code is allowed. The given row is left out, or looking up a line's own item again would
// count as a duplicate.
bool frmTransactionEntry::IsItemSelected(int row, const QString& revenueCode, const QString& itemCode) const
{
    const ctlLineGrid& g = *grdRevenueEntry;
    for (int r = 1; r <= g.lines(); ++r)
        if (r != row && g.Text(r, col::ItemCode) == itemCode && g.Text(r, col::DeptCode) == revenueCode)
            return true;
    return false;
}

// ---- look-ups ---------------------------------------------------------------------------------

void frmTransactionEntry::BrowseCell(QString text, bool doctorLine, const QString& revenueCode)
{
    // The text is a copy, so a search may alter or empty it without changing the cell.
    ctlLineGrid& g = *grdRevenueEntry;
    // Tested first, so a P line is searched among the doctors whatever its revenue code is.
    if (doctorLine) {
        if (LookupDoctor(text)) {
            g.OrdinaryMove();
        } else {
            ui::msgBox(QStringLiteral("Invalid Code"));
            if (m_config.entryButtons)
                cmdOptions[3]->setEnabled(false);
        }
        return;
    }
    if (revenueCode == QLatin1String("CP")) {
        if (LookupCompany(text))
            g.OrdinaryMove();
        return;
    }
    if (LookupItem(text))
        g.OrdinaryMove();
}

bool frmTransactionEntry::LookupDoctor(QString& text)
{
    suite::clsCodeSearch& cs = codeSearch();
    cs.setSearchMode(true);
    if (!cs.SearchListing(text, suite::clsCodeSearch::Doctor))
        return false;
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    g.SetText(row, col::ItemCode, cs.DoctorRecord.ResultCode);
    g.SetText(row, col::Description, QStringLiteral("DR. ") + cs.DoctorRecord.LastName + QStringLiteral(", ") + cs.DoctorRecord.FirstName);
    // A doctor line starts without price or quantity, and ValidateLines lets a P line have an
    // amount of zero.
    g.SetText(row, col::Price, QString());
    g.SetText(row, col::Quantity, QString());
    // Records the blank quantity as settled; without this SettleQuantities could ask for a
    // quantity on a line that has none.
    settled(row);
    if (m_config.entryButtons)
        cmdOptions[3]->setEnabled(true);
    return true;
}

// Puts the company's name into the description and blanks the item code. The company's code goes
// into the account column, and only where the configuration has the company parts.
bool frmTransactionEntry::LookupCompany(QString& text)
{
    suite::clsBillingSearch& search = billing().clsSearch;
    if (!search.SearchCompany(text))
        return false;
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    g.SetText(row, col::ItemCode, QString());
    g.SetText(row, col::Description, search.CompanyName);
    if (m_config.companyParts)
        g.SetText(row, col::AccountNum, search.CompanyCode);
    return true;
}

// Searches the section's own listing and then the other-revenue listing, prices the result by the
// room's rate class and fills the row. False means that nothing was written as an item: nothing
// found, a duplicate, or a database error already reported here.
bool frmTransactionEntry::LookupItem(QString& text)
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const QString section = g.Text(row, col::DeptCode);
    Found item;
    bool any = false;
    try {
        // Fetched inside the try block, so an unavailable code search is reported like any other
        // database error.
        suite::clsCodeSearch& cs = codeSearch();
        cs.setSearchMode(true);
        any = lookupStep(text, [&](QString& t) { return searchSection(cs, section.toUpper(), t, RoomRateClass, item); });
        // Runs even when the first search has found an item, and a find here replaces that item.
        const bool other = lookupStep(text, [&](QString& t) {
            // Set within the step, so it is set again when lookupStep repeats the search.
            cs.setOtherSectionID(section);
            if (!cs.SearchListing(t, suite::clsCodeSearch::OtherRevenue))
                return false;
            item = found(cs.OtherRevenueRecord, cs.OtherRevenueRecord.OtherRevenue, RoomRateClass);
            return true;
        });
        any = any || other;
        if (!any)
            return false;
        const db::Currency price = entry::classPrice(item.rate);
        if (IsItemSelected(row, section, item.code)) {
            ui::msgBox(QStringLiteral("Exam already selected."), ui::Exclamation, QStringLiteral("Assessment"));
            // The cell is left before it is emptied and then entered again. Returning false keeps
            // BrowseCell from moving on, so the clerk can type another item at once.
            g.LeaveCell();
            g.SetText(row, g.Col(), QString());
            g.EnterCell(false);
            return false;
        }
        g.SetText(row, col::ItemCode, item.code);
        g.SetText(row, col::Description, item.name);
        g.SetText(row, col::Price, entry::amountText(price));
        // A listing price of zero marks the line as open-priced.
        g.SetText(row, col::OpenPrice, price.isZero() ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("Error %1").arg(e.number()), e, QString(), u"ledger");
        return false;
    }
}

} // namespace ledger
