/*
 * Builds a dialog of print options, checks what was entered and hands printReport a function that
 * makes the report. On OK the period is checked and its missing dates filled, then the account is
 * looked up, then the ticked items are tested; the first failure ends the run. The holder's name
 * and address are read last, while the report is being made. Signal handlers keep the four check
 * boxes consistent by setting one another. The holder searches share one recordset, which has to
 * be closed between them.
 */
#include "reports/accounts/movement_options.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modcompany.h"
#include "app/modvelk.h"
#include "controls/date_box.h"
#include "dataaccess/list_window.h"
#include "dataaccess/search_procedures.h"
#include "platform/db/error.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/accounts/aging_options.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Constructed during static initialisation; the factory makes a dialog only when it is called.
const ui::CatalogEntry frmMovementOptionsEntry(QStringLiteral("frmMovementOptions"), [] { return std::make_unique<frmMovementOptions>(); });

// No frame keys: the dialog's own keys are below, and Escape closes it through Exit.
FrameOptions movementOptionsFrame()
{
    FrameOptions o;
    o.keys = false;
    // formLoad puts the default aging period in both date boxes instead.
    o.datesAtLogIn = false;
    return o;
}

// Returns the widget with its own type, so that a control can be created, named and stored in one
// expression.
template <class T> T* movementControl(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The search result is closed after every search, whatever it found or if it failed.
struct MovementSearchCloser {
    // As a destructor it also runs while an exception unwinds. A search that failed before opening
    // leaves nothing to close, hence the test.
    ~MovementSearchCloser()
    {
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
    }
};

// Reads the current record of the shared recordset, so the caller has to know that one exists;
// holderOf tests recordCount() first.
QString movementField(const char* name) { return ModCompany::CleanUpper(ModVELK::rsSearch().field(QString::fromLatin1(name)).text()); }

} // namespace

frmMovementOptions::frmMovementOptions() : ReportDialog(QStringLiteral("frmMovementOptions"), movementOptionsFrame())
{
    setWindowTitle(QStringLiteral("Receivable Movement Options"));
    auto* page = new QVBoxLayout(this);
    Label9 = movementControl(new QLabel(QStringLiteral("Specify the beginning and ending discharge dates. You can also fill-out the text "
                                                       "boxes or tag the check boxes shown on the screen to narrow down your "
                                                       "search/print-out. Click on OK to view the results of the query."),
                                        this),
                             QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    page->addWidget(Label9);

    Frame2 = movementControl(new QGroupBox(QStringLiteral("Account"), this), QStringLiteral("Frame2"));
    auto* account = new QHBoxLayout(Frame2);
    txtFirstCompany = movementControl(new QLineEdit(Frame2), QStringLiteral("txtFirstCompany"));
    cmdHelp1 = movementControl(new QPushButton(QStringLiteral("..."), Frame2), QStringLiteral("cmdHelp1"));
    cmdHelp1->setFixedWidth(cmdHelp1->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    account->addWidget(txtFirstCompany, 1);
    account->addWidget(cmdHelp1);
    page->addWidget(Frame2);

    // The boxes come back in the order listed here, and the indexes 0 to 3 below rely on it. A box
    // inserted in the middle shifts the ones after it.
    const OptionDialogParts parts = buildOptionDialogParts(
        this, page, {{QStringLiteral("chkDebit"), QStringLiteral("Debit")}, {QStringLiteral("chkCredit"), QStringLiteral("Credit")},
                     {QStringLiteral("chkProfFee"), QStringLiteral("Include PF")},
                     {QStringLiteral("chkUnderPayment"), QStringLiteral("PHIC Under Payment")}});
    Frame1 = parts.Frame1;
    Frame3 = parts.Frame3;
    Frame4 = parts.Frame4;
    DTPicker1 = parts.DTPicker1;
    DTPicker2 = parts.DTPicker2;
    chkDebit = parts.checks[0];
    chkCredit = parts.checks[1];
    chkProfFee = parts.checks[2];
    chkUnderPayment = parts.checks[3];
    optSummary = parts.optSummary;
    optDetailed = parts.optDetailed;
    cmdOk = parts.cmdOk;
    cmdExit = parts.cmdExit;
    // The window keeps to the size its layout asks for and cannot be resized by hand, so the
    // minimum width of Frame2 also sets a lower limit for the window.
    page->setSizeConstraint(QLayout::SetFixedSize);
    Frame2->setMinimumWidth(420);

    // As designed: the summary of both sides with the doctors' fees, PHIC's share not asked.
    optSummary->setChecked(true);
    // Ticked before the handlers below are connected, so these first settings start no chain.
    for (QCheckBox* b : {chkDebit, chkCredit, chkProfFee})
        b->setChecked(true);

    // The rules follow a box's value however it changes (a click, a layout, another rule), so
    // they chain; a rule only ever sets a box to the state that stops the chain.
    for (QCheckBox* b : {chkDebit, chkCredit, chkProfFee})
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            // Ticking PHIC Under Payment clears the three boxes, and their toggled(false) is
            // ignored here. Ticking Debit afterwards clears PHIC Under Payment, whose
            // toggled(false) is ignored in turn, so Credit and Include PF stay off.
            if (on)
                chkUnderPayment->setChecked(false);
        });
    connect(chkUnderPayment, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            for (QCheckBox* b : {chkDebit, chkCredit, chkProfFee})
                b->setChecked(false);
    });
    // Cleared by the user, PHIC's share gives the three boxes back. Cleared because another box
    // was ticked, it leaves them: the user asked for that one box alone.
    connect(chkUnderPayment, &QCheckBox::clicked, this, [this](bool on) {
        // clicked is emitted for the user's action and not for setChecked, which is what tells the
        // two cases apart. By then the box is already off, so the three handlers that run from
        // here find nothing left to clear.
        if (!on)
            for (QCheckBox* b : {chkDebit, chkCredit, chkProfFee})
                b->setChecked(true);
    });
    // The detailed reports always hold the doctors' fees.
    connect(optSummary, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            // If Include PF was off because PHIC Under Payment was ticked, ticking it here runs
            // the chain above and clears PHIC Under Payment.
            chkProfFee->setChecked(true);
            chkProfFee->setEnabled(true);
        }
    });
    connect(optDetailed, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            chkProfFee->setChecked(true);
            // Disabling stops the user alone; the handlers above can still change the tick.
            chkProfFee->setEnabled(false);
        }
    });

    new ui::KeyFilter(txtFirstCompany, ModAR::UpperCaseKey);
    // eventFilter needs the events of these three boxes: the account for its selection on focus,
    // the dates for the moves between them.
    for (QWidget* w : {static_cast<QWidget*>(txtFirstCompany), static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(DTPicker2)})
        w->installEventFilter(this);
    // The account is what every run starts with.
    txtFirstCompany->setFocus();
    connect(cmdHelp1, &QPushButton::clicked, this, [this] { pickAccount(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    setCancelButton(cmdExit);
}

void frmMovementOptions::formLoad()
{
    const AgingPeriod p = agingDefaultPeriod(ui::now().date());
    DTPicker1->setDate(p.start);
    DTPicker2->setDate(p.end);
}

// The recordset is shared, so the client-side cursor is asked for again at every activation, not
// once at construction.
void frmMovementOptions::formActivate() { ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient; }

bool frmMovementOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed here, so the box still handles its focus normally. The box is also
    // the timer's context, which drops the pending call if the box is destroyed first.
    if (event->type() == QEvent::FocusIn && watched == txtFirstCompany)
        // After the focus has settled, or the click that brought it would undo the selection.
        QTimer::singleShot(0, txtFirstCompany, [box = txtFirstCompany] { box->selectAll(); });
    if (moveBetweenOptionDates(watched, event, DTPicker1, DTPicker2))
        return true;
    return ReportDialog::eventFilter(watched, event);
}

void frmMovementOptions::pickAccount()
{
    try {
        dataaccess::OpenListWindow(20005, txtFirstCompany->text());
    } catch (const db::Error& e) {
        // Declared before the message, so the search is closed when the catch block ends, even if
        // reporting throws. After a successful call the result is left as OpenListWindow left it.
        MovementSearchCloser closes;
        app::reportDatabaseError(QStringLiteral("The list of accounts could not be read."), e);
    }
}

void frmMovementOptions::refuse(const QString& message, QWidget* focus)
{
    ui::msgBox(message, ui::OKOnly, QStringLiteral("Notification"));
    // Set after the message box returns, so that the focus ends on the field to correct.
    focus->setFocus(Qt::OtherFocusReason);
}

// Makes up to two searches on the same recordset, the second with the zip code found by the first.
// Each has its own block, so its closer runs before the next search opens; zip is declared outside
// because it must outlive the first block. A database error passes through to the caller after the
// closer has run.
MovementHolder frmMovementOptions::holderOf(const QString& account)
{
    MovementHolder h;
    auto& search = ModVELK::SearchProcedures();
    auto& rs = ModVELK::rsSearch();
    QString zip;
    {
        MovementSearchCloser closes;
        // Only the characters 0 to 9 count, not the digits of other scripts: "10234" is searched
        // as a patient, "A102" as a company. The test for empty text must come first, since at(0)
        // needs a character.
        const bool patient = !account.isEmpty() && account.at(0) >= QLatin1Char('0') && account.at(0) <= QLatin1Char('9');
        if (patient)
            search.HospitalNumber(account, QString(), QString(), QStringLiteral("99"));
        else
            search.Accounts(account, 1);
        // Joined only when a record was found, so an unknown account gives an empty address and
        // not a lone comma.
        if (rs.recordCount() > 0) {
            h.name = movementField(patient ? "PatientName" : "Company");
            h.address = movementField("Housestreet") + QStringLiteral(", ") + movementField("Barangay");
            zip = movementField("ZipCode");
        }
    }
    // Without a zip code the second search is skipped and the town stays empty.
    if (!zip.isEmpty()) {
        MovementSearchCloser closes;
        search.ZipCode(zip, QString(), 3);
        h.town = rs.recordCount() > 0 ? movementField("Town") + QStringLiteral(", ") + movementField("Province") : zip;
    }
    return h;
}

MovementChoice frmMovementOptions::choice() const
{
    MovementChoice c;
    c.summary = optSummary->isChecked();
    c.includePF = chkProfFee->isChecked();
    c.debit = chkDebit->isChecked();
    c.credit = chkCredit->isChecked();
    c.underPayment = chkUnderPayment->isChecked();
    return c;
}

void frmMovementOptions::print()
{
    // The texts are passed, not the dates, so that an empty box can be told from a filled one.
    const AgingPeriodCheck period = checkAgingPeriod(DTPicker1->text(), DTPicker2->text(), ui::now().date());
    if (!period.passed()) {
        refuse(period.message, period.focus == AgingPeriodCheck::Focus::End ? DTPicker2 : DTPicker1);
        return;
    }
    // This only shows the filled date to the user; the report takes its dates from period, not
    // from the boxes.
    if (period.startFilled)
        DTPicker1->setDate(period.start);
    if (period.endFilled)
        DTPicker2->setDate(period.end);

    QString code;
    try {
        // On success the report uses code as filled in here, not the text of the box.
        if (!checkOptionAccount(txtFirstCompany, code))
            return;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The account could not be looked up."), e);
        return;
    }
    // Include PF does not count: on its own it names no item, and movementFile would return an
    // empty file.
    if (!chkDebit->isChecked() && !chkCredit->isChecked() && !chkUnderPayment->isChecked()) {
        refuse(QStringLiteral("You must toggle at least one of the check boxes on the Print Options frame."), chkDebit);
        return;
    }
    // The choices are copied before printing, so the function below reads no widget; holderOf is
    // static and needs no dialog either.
    const MovementChoice c = choice();
    const QDate today = ui::now().date();
    // The holder is read inside, so that the hourglass covers it and a failure is told as the
    // report's.
    printReport([c, code, period, today] { return movementReport(c, code, period.start, period.end, holderOf(code), today); });
}

void registerMovementOptionsCommands()
{
    // The dialog is asked for when the command runs, not when it is registered.
    app::commands::add(QStringLiteral("mnuReceivableMovement"), [] { ui::form<frmMovementOptions>().showModal(); });
}

} // namespace accounts
