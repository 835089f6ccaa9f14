/*
 * Charges interest on unpaid bills through two windows. frmUnpaidBill takes an account, a rate and
 * a range of discharge dates, checks the account and the rate, and has the server fill a list
 * under the employee's code. It then hands its choices to frmInterest, which loads that list into
 * a grid where the user marks who is to be charged. From there the marked rows are charged in one
 * transaction, or the list is printed. The filled list is the link between the windows, so
 * frmInterest is opened only after the fill has succeeded.
 */
#include "collections/interest_charging.h"
#include "collections/interest_rules.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace collections {

namespace {

constexpr int kColumns = 7;
// Heading and width of each column, in twips. The widths add up to 11700, the figure frmInterest's
// constructor sizes the grid by, so a change here has to be made there too. LoadInterest and
// fltAssess_Click use these positions as plain numbers, so moving a column means changing both.
const std::pair<const char*, int> kChargesGrid[kColumns] = {{"", 0},          {"Hosp. #", 1500}, {"Adm. #", 1500},
                                                            {"Patient Name", 4500}, {"Balance", 1500}, {"Interest", 1500},
                                                            {"INCLUDE?", 1200}};
constexpr int kInclude = 6;

void reportError(const QString& sentence, const std::exception& e)
{
    app::reportDatabaseError(sentence, e, QString(), u"collections");
}

controls::DatePicker* datePicker(QWidget* parent, const char* name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* flatButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFlat(true);
    // In a dialog, an auto-default button can be pressed by Enter typed in another box; this one
    // waits for its own click or key.
    b->setAutoDefault(false);
    return b;
}

// Filling, loading, charging and printing all take the code from here, which ties the rows one
// window asks for to those the other reads.
QString employeeCode() { return ModVELK::CurrentUser->employeecode(); }

} // namespace

// ---- the selection dialog --------------------------------------------------------------------

frmUnpaidBill::frmUnpaidBill() : ui::Form(QStringLiteral("frmUnpaidBill"))
{
    setWindowTitle(QStringLiteral("Unpaid Bills"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Load Patient's with Unpaid Bills"), this);

    for (int i = 0; i < 2; ++i) {
        txtAccount[size_t(i)] = new QLineEdit(this);
        txtAccount[size_t(i)]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), i));
    }
    txtAccount[0]->setText(QStringLiteral("PERSONAL"));
    txtAccount[1]->setText(QStringLiteral("PERSONAL ACCOUNTS"));
    cmdFind = new QToolButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus where it is, so cmdFind_Click decides when the code box
    // is left and its check runs.
    cmdFind->setFocusPolicy(Qt::NoFocus);
    txtRate = new QLineEdit(QStringLiteral("0"), this);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    dtpStartDate = datePicker(this, "dtpStartDate");
    dtpEndDate = datePicker(this, "dtpEndDate");
    const char* const captions[2] = {"&OK    ", "&Cancel"};
    for (int i = 0; i < 2; ++i)
        optOptions[size_t(i)] = flatButton(this, QLatin1String(captions[i]), ui::controlName(QStringLiteral("optOptions"), i));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Account: "), this), 0, 0);
    auto* account = new QHBoxLayout;
    txtAccount[0]->setMinimumWidth(ui::twipsToPixels(1500));
    account->addWidget(txtAccount[0], 1);
    account->addWidget(cmdFind);
    account->addWidget(txtAccount[1], 3);
    g->addLayout(account, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Interest Rate: "), this), 1, 0);
    g->addWidget(txtRate, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Discharge Date: "), this), 2, 0);
    g->addWidget(dtpStartDate, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("to"), this), 2, 2);
    g->addWidget(dtpEndDate, 2, 3);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(g);
    page->addLayout(bar);

    // Enter in the code box and the find button both move on with focusNextChild, which follows
    // this chain, so the name box has to come straight after the code box.
    setTabOrder(txtAccount[0], txtAccount[1]);
    setTabOrder(txtAccount[1], txtRate);
    setTabOrder(txtRate, dtpStartDate);
    setTabOrder(dtpStartDate, dtpEndDate);
    setTabOrder(dtpEndDate, optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    // Both boxes run the same check, and it looks only at the code. Leaving the name box therefore
    // also puts back the name that belongs to the code, whatever was typed over it.
    for (QLineEdit* box : txtAccount)
        new ui::LeaveCheck(box, [this] { return txtAccount_Validate(); }, {optOptions[1]});
    // A code is typed as the server keeps it, in capitals, and Enter goes on as Tab does (the
    // check runs on leaving).
    new ui::KeyFilter(txtAccount[0], ModAR::UpperCaseKey);
    txtAccount[0]->installEventFilter(this);
    connect(cmdFind, &QToolButton::clicked, this, [this] { cmdFind_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(optOptions[size_t(i)], &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
}

const ui::CatalogEntry frmUnpaidBillEntry(QStringLiteral("frmUnpaidBill"), [] { return std::make_unique<frmUnpaidBill>(); });

void frmUnpaidBill::formLoad()
{
    const QDate today = ui::now().date();
    // Both ends start at today, so a range left untouched covers a single day.
    dtpStartDate->setDate(today);
    dtpEndDate->setDate(today);
}

bool frmUnpaidBill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAccount[0] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true swallows the key
        // once the focus has moved, so neither the box nor the form acts on it again.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Tells whether the code box names an account, and makes both boxes agree with what was found. It
// runs when either box is left and again from OK, so it must give the same result when repeated on
// its own output.
bool frmUnpaidBill::txtAccount_Validate()
{
    // The flag only asks for the search list; whoever reads it clears it.
    ModVELK::BrowseRequested = false;
    const QString code = txtAccount[0]->text();
    // The server compares codes without regard to case: "personal" is the personal accounts.
    if (code.trimmed().compare(QLatin1String("PERSONAL"), Qt::CaseInsensitive) == 0) {
        // " personal " ends up as PERSONAL in both boxes without a search, and the name box's
        // opening text, PERSONAL ACCOUNTS, gives way to it as well.
        txtAccount[0]->setText(QStringLiteral("PERSONAL"));
        txtAccount[1]->setText(QStringLiteral("PERSONAL"));
        return true;
    }
    // A numeric code is looked up like any other: the list and its printout must name the
    // company the code belongs to, never the name left in the box from before.
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchCompany(code.trimmed())) {
        // The box takes the code as the search returns it, not as it was typed, so later steps use
        // the company's own form of it.
        txtAccount[0]->setText(search.CompanyCode);
        txtAccount[1]->setText(search.CompanyName);
        return true;
    }
    // Both boxes are emptied before the message, so the name of an earlier account can't stay
    // beside a code that was refused.
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    txtAccount[0]->setFocus();
    return false;
}

void frmUnpaidBill::cmdFind_Click()
{
    ModVELK::BrowseRequested = true;
    // The look-up runs on leaving the code box. The focus is put there first, so that moving on
    // leaves that box wherever the user was before.
    txtAccount[0]->setFocus();
    focusNextChild();
}

// Index 0 is OK and 1 is Cancel. OK goes through the rate and account check, the look-up and the
// fill before it opens the interest window; a failure at any of these returns with this window
// still open, so the entries can be corrected.
void frmUnpaidBill::optOptions_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    const double rate = interestRateOf(txtRate->text());
    // Runs before the look-up, so a refused rate is reported without a search.
    const UnpaidBillsCheck check = checkUnpaidBills(rate, txtAccount[0]->text());
    if (check.field != UnpaidBillsCheck::Field::None) {
        ui::msgBox(check.message, ui::Information, QStringLiteral("IMPORTANT"));
        (check.field == UnpaidBillsCheck::Field::Rate ? txtRate : txtAccount[0])->setFocus();
        return;
    }
    // The account as the box holds it now: a code typed and confirmed by a shortcut never left
    // its box, so its look-up runs here.
    if (!txtAccount_Validate())
        return;
    // Read only now because the look-up may have rewritten the box. The same text goes to the fill
    // and to the interest window, so the printout names the account the list was made for.
    const QString account = leftTrimmed(txtAccount[0]->text());
    try {
        ui::setMousePointer(ui::Pointer::Hourglass, this);
        ModVELK::CurrentUser->SQLCONNECTION()->execute(
            InterestStatements::fill(account, employeeCode(), dtpStartDate->date(), dtpEndDate->date()));
        // The pointer is put back on both ways out, and before a window or message opens, so the
        // user never faces either with an hourglass.
        ui::setMousePointer(ui::Pointer::Default, this);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default, this);
        reportError(QStringLiteral("The list of unpaid bills could not be made."), e);
        return;
    }
    auto& f = ui::form<frmInterest>();
    // Set before the window is shown, because loading its list needs the rate. The account and the
    // dates are kept for the printout.
    f.Interest = rate;
    f.AccountNum = account;
    f.AccountName = leftTrimmed(txtAccount[1]->text());
    f.StartDate = statementDate(dtpStartDate->date());
    f.EndDate = statementDate(dtpEndDate->date());
    f.showModal();
    // Reached once the modal interest window has closed, so each selection serves one visit to it.
    unload();
}

// ---- the interest window ---------------------------------------------------------------------

frmInterest::frmInterest() : ui::Form(QStringLiteral("frmInterest"))
{
    setWindowTitle(QStringLiteral("Interest Charging"));
    auto* frame = new QGroupBox(QStringLiteral("Patients With Balances"), this);
    frame->setObjectName(QStringLiteral("fraCharges"));
    grdCharges = new ctlGrid(frame);
    grdCharges->setObjectName(QStringLiteral("grdCharges"));
    grdCharges->SetSkipFirstValidate(false);
    // Every column in view, with room for the scroll bar.
    grdCharges->setMinimumSize(ui::twipsToPixels(11700) + 40, 320);
    auto* f = new QVBoxLayout(frame);
    f->addWidget(grdCharges);
    dtpDate = datePicker(this, "dtpDate");
    fltAssess = flatButton(this, QStringLiteral("Charge Interest"), QStringLiteral("fltAssess"));
    cmdPrint = flatButton(this, QStringLiteral("Print List"), QStringLiteral("cmdPrint"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Interest Period"), this));
    bar->addWidget(dtpDate);
    bar->addStretch();
    bar->addWidget(fltAssess);
    bar->addWidget(cmdPrint);
    auto* page = new QVBoxLayout(this);
    page->addWidget(frame, 1);
    page->addLayout(bar);
    connect(fltAssess, &QPushButton::clicked, this, [this] { fltAssess_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

const ui::CatalogEntry frmInterestEntry(QStringLiteral("frmInterest"), [] { return std::make_unique<frmInterest>(); });

// Every call gives the logged-in user's connection. fltAssess_Click relies on that: its
// transaction covers the charges only because both go through the same connection.
db::Connection& frmInterest::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

void frmInterest::formLoad()
{
    dtpDate->setDate(ui::now().date());
    // The grid gets its columns and first row before any patient is written. If the load then
    // fails, the window still opens, with the error reported.
    InitializeGrid();
    try {
        LoadInterest();
    } catch (const db::Error& e) {
        reportError(QStringLiteral("The list of unpaid bills could not be loaded."), e);
    }
}

void frmInterest::InitializeGrid()
{
    grdCharges->SetCols(kColumns);
    // Row 0 holds the headings and row 1 is an empty first line, which LoadInterest fills before
    // it adds more.
    grdCharges->SetRows(2);
    for (int col = 0; col < kColumns; ++col) {
        grdCharges->SetColWidth(col, kChargesGrid[col].second);
        if (col > 0)
            grdCharges->SetText(0, col, QLatin1String(kChargesGrid[col].first));
        // Only INCLUDE? can be edited. The other cells are read back as the patient, admission,
        // balance and interest of a charge, so they must stay as the server gave them.
        grdCharges->SetColumnLock(col, col != kInclude);
    }
    grdCharges->SetColumnFilter(kInclude, 1);
    grdCharges->SetColumnChoices(kInclude, QStringLiteral("YN"));
    grdCharges->SetColumnAlignment(4, Qt::AlignRight);
    grdCharges->SetColumnAlignment(5, Qt::AlignRight);
}

void frmInterest::ClearGridCharges()
{
    grdCharges->SetCols(kColumns);
    // Going down to two rows drops the patients below the first line. That line survives the cut,
    // so its cells are blanked one by one.
    grdCharges->SetRows(2);
    for (int col = 1; col < kColumns; ++col)
        grdCharges->SetText(1, col, QString());
}

void frmInterest::LoadInterest()
{
    // Amounts are written to the grid as text here and read back with the default locale in
    // fltAssess_Click. The two have to agree, or a figure such as 1.234,50 would be misread.
    const QLocale locale;
    db::Recordset rs = connection().open(InterestStatements::load(employeeCode(), Interest));
    // Reads from whichever record the loop stands on, since it holds the recordset by reference. A
    // null amount gives an empty cell, not a zero.
    auto amount = [&](const char* name) {
        const db::Value v = rs.field(QLatin1String(name));
        return v.isNull() ? QString() : gridAmount(v.toCurrency(), locale);
    };
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        // The first patient takes the empty line and each later one adds a row: three patients
        // make four rows with the headings. An empty list leaves the blank line standing.
        if (n >= grdCharges->Rows())
            grdCharges->SetRows(grdCharges->Rows() + 1);
        grdCharges->SetText(n, 1, rs.field(QStringLiteral("HospNum")).text());
        grdCharges->SetText(n, 2, rs.field(QStringLiteral("IDNum")).text());
        grdCharges->SetText(n, 3, rs.field(QStringLiteral("PxName")).text());
        grdCharges->SetText(n, 4, amount("Amount"));
        grdCharges->SetText(n, 5, amount("Interest"));
        grdCharges->SetText(n, kInclude, rs.field(QStringLiteral("Include")).text());
    }
}

// Sorts the rows three ways: not marked, marked but with nothing to charge, and sent to the
// server. The first two only enter the tally, and a line without an admission number doesn't enter
// it when skipped. After an error the window stays open with its list.
void frmInterest::fltAssess_Click()
{
    const QLocale locale;
    const QString employee = employeeCode();
    // Read once ahead of the loop, so every charge of the run carries the same date.
    const QDate interestDate = dtpDate->date();
    const int rows = grdCharges->Rows();
    ChargeRunTally tally;
    try {
        // The whole run or nothing: a charge the server refuses takes back those before it.
        db::Transaction tx(connection());
        for (int r = 1; r < rows; ++r) {
            const QString include = grdCharges->GetText(r, kInclude);
            const QString idnum = grdCharges->GetText(r, 2);
            if (!rowIsMarked(include)) {
                if (!idnum.isEmpty())
                    tally.notMarked();
                continue;
            }
            // An empty or unreadable cell gives no value here, not an error.
            const auto interest = readGridAmount(grdCharges->GetText(r, 5), locale);
            const auto balance = readGridAmount(grdCharges->GetText(r, 4), locale);
            // A missing interest is passed on as zero, and rowIsCharged must refuse zero: that is
            // what ensures a value is there when interest is dereferenced for the charge below.
            if (!rowIsCharged(include, idnum, interest.value_or(db::Currency()))) {
                if (!idnum.isEmpty())
                    tally.add(db::Currency(), QStringLiteral("no interest on the list"));
                continue;
            }
            // The server answers what it charged: it computes the interest again from the
            // balance as it stands and charges an account once a month.
            const db::Recordset answer = connection().open(InterestStatements::charge(
                grdCharges->GetText(r, 1), idnum, *interest, employee, interestDate, Interest, balance.value_or(db::Currency())));
            // With no answer row, the interest on the list is counted as charged, with no reason
            // given. Otherwise the server's figure wins: if the list shows 150.00 and the answer
            // is 0 with a reason, the tally gets 0 and that reason.
            if (answer.eof())
                tally.add(*interest, QString());
            else
                tally.add(answer.field(QStringLiteral("Charged")).toCurrency(), answer.field(QStringLiteral("Reason")).text());
        }
        // An error thrown above skips this line, and tx goes out of scope uncommitted.
        tx.commit();
    } catch (const db::Error& e) {
        reportError(QStringLiteral("The interest could not be charged; nothing was charged."), e);
        return;
    }
    // Shown only after the commit, so the totals the user reads are charges that stand.
    ui::msgBox(tally.message(), ui::Information, QStringLiteral("Information"));
    unload();
}

void frmInterest::cmdPrint_Click()
{
    try {
        ui::setMousePointer(ui::Pointer::Hourglass, this);
        // The values go by position and must keep the order the report expects. The rate is sent
        // twice, as a number in second place and as text at the end.
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("SubjectforInterestCharging.rpt")),
                            {db::Value(employeeCode()), db::Value(Interest), db::Value(ModVELK::HospitalInfo.Company),
                             db::Value(ModVELK::HospitalInfo.Address1), db::Value(AccountNum), db::Value(AccountName),
                             db::Value(StartDate), db::Value(EndDate), db::Value(db::numberText(Interest))});
        // Comes after the report has taken its values from this window's fields, and before the
        // viewer opens. If loading fails, this line isn't reached and the list stays on screen.
        // The pointer is then reset without naming this window, which has just been unloaded.
        unload();
        ui::setMousePointer(ui::Pointer::Default);
        ModVELK::ShowReport(false, QStringLiteral("List of Patients Subject for Interest Charging"), false, true);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        reportError(QStringLiteral("The list could not be printed."), e);
    }
}

} // namespace collections
