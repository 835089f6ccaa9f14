/*
 * Lists employees' unpaid admissions, takes deductions against their hospital bills and doctors'
 * fees, and posts them. Generate has the server prepare rows for the current user and loads them
 * into the grid. Enter in the MD Deduction column opens a second window, which sends its amounts
 * to the server and hands back a total. Saving the run turns the grid into a plan, checks it
 * against the bills shown, and posts it together with the doctors' deductions in one transaction.
 * Both windows read amounts through readAmount and snapshot their entries after loading, so Cancel
 * can ask.
 */
#include "companies/salary_deduction.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "companies/employee_reports.h"
#include "companies/transmittals.h"
#include "app/modvelk.h"
#include "controls/ctl_grid.h"
#include "controls/date_picker.h"
#include "controls/solvig.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "ledger/ledger_statements.h"
#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace companies {

// Both entries are built during static initialisation. Each lambda creates its window only when it
// is run, not when the entry is made.
static const ui::CatalogEntry frmSalaryDeductionEntry(QStringLiteral("frmSalaryDeduction"),
                                                      [] { return std::make_unique<frmSalaryDeduction>(); });
static const ui::CatalogEntry frmSalaryDeductionMDEntry(QStringLiteral("frmSalaryDeductionMD"),
                                                        [] { return std::make_unique<frmSalaryDeductionMD>(); });

namespace payroll {

// Has three outcomes that callers must keep apart: blank is zero, a number is its amount, and
// anything else is no value. The sign is not judged here, so "-5" comes back as a negative amount.
std::optional<db::Currency> readAmount(const QString& text)
{
    // amountOfCell needs at least one digit and would refuse a blank cell, so blanks are settled
    // before it is called.
    if (text.trimmed().isEmpty())
        return db::Currency{};
    db::Currency amount;
    if (!amountOfCell(text, amount))
        return std::nullopt;
    return amount;
}

QString prepareStatement(const QString& period, const QString& classCode, const QString& user)
{
    // One arg call with all three values fills the markers in a single pass, so a "%2" inside a
    // typed class code is not replaced in turn.
    return QStringLiteral("Billing..sp_VELK_ShowEmployeesUnpaidAccount_Ver2 %1, %2, %3")
        .arg(db::quoted(period), db::quoted(classCode), db::quoted(user));
}

// Names only the user, neither period nor class; LoadList runs prepareStatement for the same user
// immediately before it.
QString loadStatement(const QString& user) { return QStringLiteral("Billing..VELK_LoadForSalaryDeduction ") + db::quoted(user); }

// Carries no amounts: the doctors' deductions were sent one by one through updateProfStatement,
// under the same user code, before the run is saved.
QString saveProfStatement(const QString& user) { return QStringLiteral("Billing..VELK_SaveProfSalaryDeduction ") + db::quoted(user); }

QString loadProfStatement(const QString& idNum, const QString& user)
{
    return QStringLiteral("Billing..VELK_LoadProfSalaryDeduction %1, %2").arg(db::quoted(idNum), db::quoted(user));
}

QString updateProfStatement(const QString& idNum, const QString& user, const QString& doctor, db::Currency amount)
{
    // The amount goes in unquoted and therefore through plain() rather than grouped(): a thousands
    // comma would split it into two arguments.
    return QStringLiteral("Billing..VELK_UpdateProfDeduction %1, %2, %3, %4")
        .arg(db::quoted(idNum), db::quoted(user), db::quoted(doctor), amount.plain());
}

// Turns grid rows into credit lines without touching the database. The rows ("A1", "1,500"), ("",
// "200") and ("A3", "0") give one line, 1500 for A1, and badRow stays -1. If the third deduction
// were "x", the result would have no lines and badRow 2.
Plan plan(const std::vector<Row>& rows, const QString& user)
{
    Plan p;
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString idNum = rows[size_t(i)].idNum.trimmed();
        // Rows without an admission are passed over before their amount is read, so stray text
        // beside a blank admission does not refuse the save.
        if (idNum.isEmpty())
            continue;
        const std::optional<db::Currency> amount = readAmount(rows[size_t(i)].deduction);
        if (!amount) {
            // Lines gathered from earlier rows are dropped, so a refused plan carries nothing that
            // could be posted in part.
            p.lines.clear();
            p.badRow = i;
            return p;
        }
        // Zero and negative amounts both make no line and raise no error.
        if (!amount->isPositive())
            continue;
        ModAR::ChargeLine l;
        l.PatientType = ModAR::PatientType(idNum);
        l.IDNum = idNum;
        // Revenue "SD", quantity 1 and the "C" side are the same for every line; only the
        // admission, its patient type and the amount differ from row to row.
        l.RevenueID = QStringLiteral("SD");
        l.Quantity = QStringLiteral("1");
        l.Amount = amount->plain();
        l.UserID = user;
        l.DrCr = QStringLiteral("C");
        p.lines.push_back(l);
    }
    return p;
}

// Returns the message for the first line that does not fit, or nothing when all do. Each line
// costs a fresh read of its admission's totals, so the balances are the server's and not the
// grid's.
std::optional<QString> deductionBeyondOwed(db::Connection& connection, const Plan& plan)
{
    for (const ModAR::ChargeLine& l : plan.lines) {
        const suite::AccountTotals t = suite::accountTotals(connection, l.IDNum);
        // A credit on the doctors' side lowers what may be taken, while a debt there does not
        // raise it, and the result never falls below zero. Hospital 5000 with fees -1000 gives
        // 4000; hospital 5000 with fees 2000 gives 5000; hospital -200 with fees 0 gives 0.
        const db::Currency owed =
            std::max(db::Currency(), std::min(t.hospitalBalance, t.hospitalBalance + t.medicalFeeBalance));
        const db::Currency deduction = db::valAmount(l.Amount);
        if (deduction > owed)
            return QStringLiteral("The hospital bill of %1 now owes %2; a deduction of %3 would take more. Nothing was saved.")
                .arg(l.IDNum.trimmed(), owed.grouped(), deduction.grouped());
    }
    return std::nullopt;
}

// Success is reported only after the commit. A refusal and a database error both return false with
// their text in error, so the caller needs a single failure path.
bool post(db::Connection& connection, const Plan& plan, const QString& user, QString* error)
{
    try {
        db::Transaction tx(connection);
        // This check comes before the first charge is executed, so a refusal returns with nothing
        // written and the transaction uncommitted.
        if (const std::optional<QString> refusal = deductionBeyondOwed(connection, plan)) {
            *error = *refusal;
            return false;
        }
        for (const ModAR::ChargeLine& l : plan.lines)
            connection.execute(ModAR::SaveChargesStatement(l));
        // Runs even when the plan has no lines, which is how a run with doctors' deductions alone
        // is saved. It shares the commit with the charges, so neither is kept without the other.
        connection.execute(saveProfStatement(user));
        tx.commit();
    } catch (const db::Error& e) {
        *error = e.description();
        return false;
    }
    return true;
}

} // namespace payroll

namespace {

// A null column becomes an empty cell, which readAmount later takes as zero. An admission whose HB
// is null therefore counts as a bill of 0, and SaveData refuses a positive deduction on it.
QString fieldText(const db::Recordset& rs, const char* name)
{
    const db::Value v = rs[QLatin1String(name)];
    return v.isNull() ? QString() : v.text();
}

} // namespace

// ---- the run ---------------------------------------------------------------------------------

frmSalaryDeduction::frmSalaryDeduction() : ui::Form(QStringLiteral("frmSalaryDeduction"))
{
    setWindowTitle(QStringLiteral("Salary Deduction"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Salary Deduction"), this);

    auto* options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* top = new QGridLayout(options);
    cboPayrollDate = new QComboBox(options);
    cboPayrollDate->setObjectName(QStringLiteral("cboPayrollDate"));
    cboPayrollDate->addItems({QStringLiteral("15th"), QStringLiteral("30th")});
    for (int i = 0; i < 2; ++i)
        txtClass[i] = patientforms::newBox(options, ui::controlName(QStringLiteral("txtClass"), i), i == 0 ? 10 : 0);
    txtClass[1]->setReadOnly(true);
    // The class name can still be clicked, for example to copy it, but Tab passes over the box.
    txtClass[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), options);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Without focus of its own the button does not pull the focus out of the class box, so a click
    // on it does not count as leaving that box.
    cmdFind->setFocusPolicy(Qt::NoFocus);
    dtpPeriod = new controls::DatePicker(options);
    dtpPeriod->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), 0));
    dtpPeriod->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    top->addWidget(new QLabel(QStringLiteral("Payroll Date"), options), 0, 0);
    top->addWidget(cboPayrollDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Classification"), options), 1, 0);
    top->addWidget(txtClass[0], 1, 1);
    top->addWidget(cmdFind, 1, 2);
    top->addWidget(txtClass[1], 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Report Period"), options), 2, 0);
    top->addWidget(dtpPeriod, 2, 1);
    top->setColumnStretch(3, 1);

    auto* frame = new QGroupBox(QStringLiteral("List of Employees"), this);
    frame->setObjectName(QStringLiteral("fraList"));
    grdList = new Solvig(frame);
    grdList->setObjectName(QStringLiteral("grdList"));
    auto* list = new QVBoxLayout(frame);
    list->addWidget(grdList);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setVisible(false);

    // The order fixes the indexes used below: cmdOptions[0] generates, [1] cancels and [2] saves.
    // Reordering the captions alone would put them on the wrong actions.
    const char* captions[] = {"&Generate", "&Cancel", "&Save"};
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pbProgress, 1);
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        buttons->addWidget(cmdOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(options);
    page->addWidget(frame, 1);
    page->addLayout(buttons);
    resize(ui::twipsToPixels(14500), ui::twipsToPixels(8000));

    // An empty class lists the employees of every class: leaving it empty opens no pick list,
    // which would keep the clerk in the box; "..." still browses.
    new ui::LeaveCheck(txtClass[0], [this] { return app::emptyCodeMeansAll(txtClass[0], txtClass[1]) || checkClass(); },
                       {cmdOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        // The flag is shared state and has to be raised before checkClass starts the look-up.
        // Focus moves on only when that look-up succeeds.
        ModVELK::BrowseRequested = true;
        txtClass[0]->setFocus();
        if (checkClass())
            focusNextChild();
    });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] {
        ui::BusyPointer busy;
        // The period is fixed at the moment of Generate and LoadList reads it from the member, so
        // it must be set first. Changing the date afterwards does not affect the rows already
        // listed.
        m_period = dtpPeriod->date().toString(QStringLiteral("MM/dd/yyyy"));
        // Clearing before the read means that a failing query leaves an empty grid instead of the
        // rows of the previous run.
        InitGrid();
        try {
            LoadList();
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The salary deductions could not be read."), e, QStringLiteral("Error"), u"companies");
        }
        // Taken after a failed read as well, so Cancel compares with what the window now holds and
        // not with an earlier list.
        m_loaded.take(*this);
    });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: typed deductions are not lost without a question.
        if (m_loaded.mayLeave(*this, windowTitle()))
            unload();
    });
    // SaveData has already told the user why it failed, so false simply keeps the window open.
    // After a success the window closes without the question that Cancel asks, since the entries
    // are stored.
    connect(cmdOptions[2], &QPushButton::clicked, this, [this] {
        if (!SaveData())
            return;
        ui::msgBox(QStringLiteral("Data sucessfully save!"), ui::Information);
        unload();
    });
    // Key 13 is Enter. Only column 8, MD Deduction, opens the doctors' window; Enter elsewhere in
    // the grid does nothing here.
    connect(grdList, &Solvig::KeyPressed, this, [this](short key) {
        if (key == 13 && grdList->Col() == 8)
            openProfDeduction();
    });

    auto* keys = new ui::KeyPreview(this, {.escapeCloses = false});
    // Keys pressed in the grid are left to the grid, because its own KeyPressed signal handles
    // Enter.
    keys->exclude(grdList);
}

db::Connection& frmSalaryDeduction::connection() const { return userConnection(); }

void frmSalaryDeduction::formLoad()
{
    const QDate today = patientforms::today();
    // The upper limit is today, so a period in the future cannot be chosen.
    dtpPeriod->setMaximumDate(today);
    dtpPeriod->setDate(today);
    cboPayrollDate->setCurrentIndex(0);
    InitGrid();
    // This first snapshot lets a window in which nothing was entered close without a question.
    m_loaded.take(*this);
}

// Resets the grid to its headings and ten blank numbered rows. LoadList, SaveData and
// openProfDeduction use these column numbers literally (1 admission, 3 patient, 5 bill, 6 its
// deduction, 8 the doctors' deduction), so a column cannot be moved here alone.
void frmSalaryDeduction::InitGrid()
{
    Solvig& g = *grdList;
    g.Clear();
    g.SetCols(9);
    g.SetRows(11);
    const int widths[] = {275, 1000, 1000, 3000, 3000, 1200, 1200, 1200, 1200};
    const char* headings[] = {"", "Adm #", "Hosp #", "Patient Name", "Employee Name", "HB", "HB Deduction", "MD", "MD Deduction"};
    for (int c = 0; c < 9; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetTextMatrix(0, c, QString::fromLatin1(headings[c]));
        g.SetColEditable(c, c == 6 || c == 8);
    }
    for (int r = 1; r <= 10; ++r)
        g.SetTextMatrix(r, 0, QString::number(r));
    for (int c = 5; c <= 8; ++c)
        g.SetColAlignment(c, 2);
    g.SetColType(6, 2);
    g.SetColType(8, 0);
    // "HB Deduction" and "MD Deduction" are wider than their columns: shown whole.
    g.grid()->WidenToHeadings();
}

bool frmSalaryDeduction::checkClass()
{
    return app::searchAccountCode(app::CodeKind::BusinessClass, txtClass[0], txtClass[1]);
}

// Two steps on one connection: the first statement prepares the accounts for period, class and
// user, the second reads them back by user. Database errors are not caught here; the Generate
// handler reports them.
void frmSalaryDeduction::LoadList()
{
    const QString user = ModVELK::EmployeeCode;
    db::Connection& c = connection();
    c.execute(payroll::prepareStatement(m_period, txtClass[0]->text(), user));
    db::Recordset rs = c.open(payroll::loadStatement(user));
    const int n = int(rs.rows().size());
    Solvig& g = *grdList;
    if (n == 0) {
        g.SetRow(1);
        g.SetCol(1);
        g.Clear();
        InitGrid();
        return;
    }
    // One row for the headings and one blank row at the end: 3 admissions give 5 rows, with data
    // in 1 to 3 and row 4 empty. The blank row has no admission, so plan skips it.
    g.SetRows(n + 2);
    pbProgress->setMaximum(n);
    pbProgress->setValue(0);
    pbProgress->setVisible(true);
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        pbProgress->setValue(i);
        g.SetTextMatrix(i, 1, fieldText(rs, "IDNum"));
        g.SetTextMatrix(i, 2, fieldText(rs, "HospNum"));
        g.SetTextMatrix(i, 3, fieldText(rs, "PxName"));
        g.SetTextMatrix(i, 4, fieldText(rs, "Employee"));
        g.SetTextMatrix(i, 5, fieldText(rs, "HB"));
        // Both deductions start at 0, so generating again discards whatever was typed in the grid
        // before.
        g.SetTextMatrix(i, 6, QStringLiteral("0"));
        g.SetTextMatrix(i, 7, fieldText(rs, "MD"));
        g.SetTextMatrix(i, 8, QStringLiteral("0"));
    }
    g.SetRow(n + 1);
    g.SetCol(6);
    pbProgress->setVisible(false);
}

// The doctors' window works on the current grid row. It answers through two members, Saved on
// itself and DeductionMD on this window, which are read once showModal has returned.
void frmSalaryDeduction::openProfDeduction()
{
    const int r = grdList->Row();
    auto& md = ui::form<frmSalaryDeductionMD>();
    // The admission must be set before showModal, because that window's formLoad copies it to its
    // label and queries with it.
    md.IDNum = grdList->TextMatrix(r, 1);
    // Cleared before each showing, so a true left from an earlier admission cannot be taken for a
    // save of this one.
    md.Saved = false;
    md.control<QLabel>(QStringLiteral("lblPxName"))->setText(grdList->TextMatrix(r, 3));
    md.showModal();
    // A window closed by Cancel leaves the row as it was.
    if (!md.Saved)
        return;
    // DeductionMD belongs to this showing only when Saved is true; after a Cancel it may still
    // hold the total of another admission.
    const QString text = DeductionMD.plain();
    grdList->SetText(text);
    grdList->SetTextMatrix(r, 8, text);
}

// Runs its checks from local to remote: readable numbers, something to deduct, amounts within the
// bills shown, and last the server's own balances inside post. Each refusal of the grid's contents
// puts the cursor in the HB Deduction column and keeps what was typed.
bool frmSalaryDeduction::SaveData()
{
    ui::BusyPointer busy;
    std::vector<payroll::Row> rows;
    // Blank rows are copied too, so that index i in rows is always grid row i + 1. The messages
    // and cursor moves below depend on this offset.
    for (int a = 1; a < grdList->Rows(); ++a)
        rows.push_back({grdList->TextMatrix(a, 1), grdList->TextMatrix(a, 6)});
    const QString user = ModVELK::EmployeeCode;
    const payroll::Plan p = payroll::plan(rows, user);
    if (p.badRow >= 0) {
        ui::msgBox(QStringLiteral("The HB Deduction of admission %1 is not a number.").arg(rows[size_t(p.badRow)].idNum.trimmed()),
                   ui::Critical);
        grdList->setFocus();
        // badRow counts from 0 and the grid's data from 1: badRow 2 is grid row 3.
        grdList->SetRow(p.badRow + 1);
        grdList->SetCol(6);
        return false;
    }
    // Nothing typed to deduct, from a bill or a doctor's fee: the save says so and sends nothing.
    bool fees = false;
    // Column 8 only answers whether there is a doctors' deduction to finish. Its amounts are not
    // sent from here, and text there that is no number counts as none.
    for (int a = 1; a < grdList->Rows() && !fees; ++a) {
        const std::optional<db::Currency> md = payroll::readAmount(grdList->TextMatrix(a, 8));
        fees = !grdList->TextMatrix(a, 1).trimmed().isEmpty() && md && !md->isZero();
    }
    if (p.lines.empty() && !fees) {
        ui::msgBox(QStringLiteral("No deduction was entered; nothing was saved."), ui::Information);
        grdList->setFocus();
        grdList->SetRow(1);
        grdList->SetCol(6);
        return false;
    }
    // A deduction beyond the bill the list showed is a typing slip: told before anything is sent.
    for (int i = 0; i < int(rows.size()); ++i) {
        // Equal amounts pass: with a bill of 1,200, typing 1200 is accepted and 1500 is refused. A
        // bill cell that cannot be read is not compared here, which leaves that row to the fresh
        // balance read in post.
        const std::optional<db::Currency> typed = payroll::readAmount(rows[size_t(i)].deduction);
        const std::optional<db::Currency> shown = payroll::readAmount(grdList->TextMatrix(i + 1, 5));
        if (rows[size_t(i)].idNum.trimmed().isEmpty() || !typed || !shown || *typed <= *shown)
            continue;
        ui::msgBox(QStringLiteral("The HB Deduction of admission %1 (%2) is more than its hospital bill of %3.")
                       .arg(rows[size_t(i)].idNum.trimmed(), typed->grouped(), shown->grouped()),
                   ui::Critical);
        grdList->setFocus();
        grdList->SetRow(i + 1);
        grdList->SetCol(6);
        return false;
    }
    QString error;
    // A refusal for an outgrown balance and a database error arrive in the same string, which is
    // wrapped in a db::Error so both are reported alike.
    if (!payroll::post(connection(), p, user, &error)) {
        app::reportDatabaseError(QStringLiteral("The salary deductions could not be saved; none was saved."), db::Error(error),
                                 QStringLiteral("Error!"), u"companies");
        return false;
    }
    return true;
}

// ---- the doctors'-fee deductions of one admission ------------------------------------------

frmSalaryDeductionMD::frmSalaryDeductionMD() : ui::Form(QStringLiteral("frmSalaryDeductionMD"))
{
    setWindowTitle(QStringLiteral("Salary Deduction (Professional Fee)"));
    auto* head = new QGridLayout;
    lblIDNum = new QLabel(this);
    lblIDNum->setObjectName(QStringLiteral("lblIDNum"));
    lblPxName = new QLabel(this);
    lblPxName->setObjectName(QStringLiteral("lblPxName"));
    head->addWidget(new QLabel(QStringLiteral("Admission #:"), this), 0, 0);
    head->addWidget(lblIDNum, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Patient Name:"), this), 1, 0);
    head->addWidget(lblPxName, 1, 1);
    head->setColumnStretch(1, 1);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraProf"));
    grdProf = new Solvig(frame);
    grdProf->setObjectName(QStringLiteral("grdProf"));
    auto* list = new QVBoxLayout(frame);
    list->addWidget(grdProf);
    lblTotalDeduction = new QLabel(QStringLiteral("0"), this);
    lblTotalDeduction->setObjectName(QStringLiteral("lblTotalDeduction"));
    lblTotalDeduction->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    bottom->addWidget(lblTotalDeduction);
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(head);
    page->addWidget(frame, 1);
    page->addLayout(bottom);
    resize(ui::twipsToPixels(7800), ui::twipsToPixels(4800));

    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (m_loaded.mayLeave(*this, windowTitle()))
            unload();
    });
    // The total follows each finished edit. While some cell is unreadable, the label keeps the
    // last total that could be added up.
    connect(grdProf, &Solvig::EditEnded, this, [this] { GetTotalDeduction(); });
}

// Expects the caller to have set IDNum. The snapshot comes after the load, so the rows just read
// do not count as changes.
void frmSalaryDeductionMD::formLoad()
{
    lblIDNum->setText(IDNum);
    InitGrid();
    try {
        LoadList();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctors' deductions could not be read."), e, QStringLiteral("Error"), u"companies");
    }
    m_loaded.take(*this);
}

// Column 0 has no width, which hides the row headings, and only the Deduction column can be
// edited. LoadList, GetTotalDeduction and save rely on these column numbers.
void frmSalaryDeductionMD::InitGrid()
{
    Solvig& g = *grdProf;
    g.Clear();
    g.SetCols(5);
    g.SetRows(5);
    const int widths[] = {0, 1500, 2500, 1500, 1500};
    const char* headings[] = {"", "Doctor ID", "Doctor Name", "Balance", "Deduction"};
    for (int c = 0; c < 5; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetTextMatrix(0, c, QString::fromLatin1(headings[c]));
        g.SetColEditable(c, c == 4);
    }
    g.SetColAlignment(3, 2);
    g.SetColAlignment(4, 2);
    g.SetColType(4, 2);
}

void frmSalaryDeductionMD::LoadList()
{
    db::Recordset rs = userConnection().open(payroll::loadProfStatement(IDNum.trimmed(), ModVELK::EmployeeCode));
    const int n = int(rs.rows().size());
    Solvig& g = *grdProf;
    if (n == 0) {
        g.SetCol(1);
        g.SetRow(1);
        g.Clear();
        InitGrid();
        return;
    }
    // As in the run's grid, a blank row follows the data: 2 doctors give 4 rows. Its empty
    // deduction reads as zero, so it adds nothing to the total and sends no statement.
    g.SetRows(n + 2);
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        g.SetTextMatrix(i, 1, fieldText(rs, "ItemID"));
        g.SetTextMatrix(i, 2, fieldText(rs, "DoctorName"));
        g.SetTextMatrix(i, 3, fieldText(rs, "MD"));
        // Every load starts each doctor at 0, whatever was typed or sent for the admission before.
        g.SetTextMatrix(i, 4, QStringLiteral("0"));
    }
    g.SetCol(4);
    g.SetRow(n + 1);
}

// Adds up column 4 and shows the sum: "100", "" and "1,250.50" make 1350.50. The first unreadable
// cell ends the count before the label is touched.
std::optional<db::Currency> frmSalaryDeductionMD::GetTotalDeduction()
{
    db::Currency total{};
    for (int r = 1; r < grdProf->Rows(); ++r) {
        const std::optional<db::Currency> a = payroll::readAmount(grdProf->TextMatrix(r, 4));
        if (!a)
            return std::nullopt;
        total += *a;
    }
    lblTotalDeduction->setText(total.plain());
    return total;
}

// Checks all rows before it builds any statement, so a refused amount in the last row means that
// nothing was sent for the first. The window closes only after the server has accepted the
// statements.
void frmSalaryDeductionMD::save()
{
    const std::optional<db::Currency> total = GetTotalDeduction();
    if (!total) {
        ui::msgBox(QStringLiteral("A deduction is not a number."), ui::Critical);
        grdProf->setFocus();
        return;
    }
    for (int r = 1; r < grdProf->Rows(); ++r) {
        const std::optional<db::Currency> balance = payroll::readAmount(grdProf->TextMatrix(r, 3));
        // The dereference relies on the total above: GetTotalDeduction returns a value only when
        // each cell of this column could be read. The same holds for the loop that builds the
        // statements.
        const db::Currency typed = *payroll::readAmount(grdProf->TextMatrix(r, 4));
        if (!balance || typed <= *balance)
            continue;
        ui::msgBox(QStringLiteral("The deduction from %1's fee (%2) is more than its balance of %3.")
                       .arg(grdProf->TextMatrix(r, 2).trimmed(), typed.grouped(), balance->grouped()),
                   ui::Critical);
        grdProf->setFocus();
        grdProf->SetRow(r);
        grdProf->SetCol(4);
        return;
    }
    const QString idNum = lblIDNum->text().trimmed();
    QStringList statements;
    for (int r = 1; r < grdProf->Rows(); ++r) {
        const db::Currency a = *payroll::readAmount(grdProf->TextMatrix(r, 4));
        if (!a.isZero())
            statements << payroll::updateProfStatement(idNum, ModVELK::EmployeeCode, grdProf->TextMatrix(r, 1).trimmed(), a);
    }
    QString error;
    {
        // The inner block ends the busy pointer before an error message can appear.
        ui::BusyPointer busy;
        try {
            // A failure can come back as text or as an exception; both end up in error, and an
            // empty string means success.
            error = ledger::sendAll(userConnection(), statements);
        } catch (const db::Error& e) {
            error = e.description();
        }
    }
    if (!error.isEmpty()) {
        app::reportDatabaseError(QStringLiteral("The salary deductions could not be sent; none was sent."), db::Error(error), QStringLiteral("Error!"), u"companies");
        return;
    }
    // The total and Saved must both be set before unload, since openProfDeduction reads them as
    // soon as the window has closed.
    ui::form<frmSalaryDeduction>().DeductionMD = *total;
    Saved = true;
    unload();
}

void OpenSalaryDeduction() { ui::form<frmSalaryDeduction>().showModal(); }

} // namespace companies
