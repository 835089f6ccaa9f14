/*
 * Asks for the scope, period and contents of a receivable aging and prints it. The scope buttons
 * decide which code box is open for typing, and the help buttons or F1 open a list window to pick
 * from. OK runs print(), which checks the dates, looks up the code for the chosen scope and checks
 * the Debit and Credit boxes, stopping at the first refusal, before it hands the report over. The
 * lookups share one record set, ModVELK::rsSearch(), which has to be closed after each use. The
 * layout, date-key and account-check functions are free functions, so that other option dialogs
 * can use them too.
 */
#include "reports/accounts/aging_options.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modcompany.h"
#include "controls/date_box.h"
#include "dataaccess/list_window.h"
#include "dataaccess/search_procedures.h"
#include "platform/db/error.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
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

const ui::CatalogEntry agingOptionsCatalogEntry(QStringLiteral("frmAgingOptions"), [] { return std::make_unique<frmAgingOptions>(); });

// No frame keys: the dialog's own keys are below, and Escape closes it through Exit.
FrameOptions agingOptionsFrame()
{
    FrameOptions o;
    o.keys = false;
    o.datesAtLogIn = false;
    return o;
}

// Hands back the pointer in its own type, so that a widget can be created, named and assigned in
// one expression.
template <class T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Gives 0 for anything but a key press, which matches none of the keys tested here. Callers can
// therefore compare without first asking for the event's type, and a key release does not act a
// second time.
int keyOf(QEvent* event) { return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0; }

// The search result is closed after every search, whatever it found.
struct ClosesSearch {
    ~ClosesSearch()
    {
        // The test is needed because some paths close the result by hand before they show a
        // refusal. As a destructor this also runs when a search throws.
        if (ModVELK::rsSearch().isOpen())
            ModVELK::rsSearch().close();
    }
};

} // namespace

frmAgingOptions::frmAgingOptions() : ReportDialog(QStringLiteral("frmAgingOptions"), agingOptionsFrame())
{
    setWindowTitle(QStringLiteral("Aging Options"));
    auto* page = new QVBoxLayout(this);
    Label9 = named(new QLabel(QStringLiteral("Specify the receivable aging start and ending dates. You can also fill-out the text boxes "
                                             "or tag the check boxes shown on the screen to narrow down your search/print-out. Click "
                                             "on OK to view the results of the query."),
                              this),
                   QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    page->addWidget(Label9);

    Frame2 = named(new QGroupBox(QStringLiteral("Account Options"), this), QStringLiteral("Frame2"));
    auto* scope = new QGridLayout(Frame2);
    optCompanyRange = named(new QRadioButton(QStringLiteral("Specific Account"), Frame2), QStringLiteral("optCompanyRange"));
    txtFirstCompany = named(new QLineEdit(Frame2), QStringLiteral("txtFirstCompany"));
    cmdHelp1 = named(new QPushButton(QStringLiteral("..."), Frame2), QStringLiteral("cmdHelp1"));
    optSpecific = named(new QRadioButton(QStringLiteral("Specific Classification"), Frame2), QStringLiteral("optSpecific"));
    txtClassification = named(new QLineEdit(Frame2), QStringLiteral("txtClassification"));
    cmdHelp3 = named(new QPushButton(QStringLiteral("..."), Frame2), QStringLiteral("cmdHelp3"));
    optPersonalOnly = named(new QRadioButton(QStringLiteral("Personal Only"), Frame2), QStringLiteral("optPersonalOnly"));
    // Sized from the text plus 24 pixels, which keeps the two pick buttons narrow beside their
    // boxes.
    for (QPushButton* b : {cmdHelp1, cmdHelp3})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    scope->addWidget(optCompanyRange, 0, 0);
    scope->addWidget(txtFirstCompany, 0, 1);
    scope->addWidget(cmdHelp1, 0, 2);
    scope->addWidget(optSpecific, 1, 0);
    scope->addWidget(txtClassification, 1, 1);
    scope->addWidget(cmdHelp3, 1, 2);
    scope->addWidget(optPersonalOnly, 2, 0);
    page->addWidget(Frame2);

    const OptionDialogParts parts = buildOptionDialogParts(
        this, page, {{QStringLiteral("chkDebit"), QStringLiteral("Debit")}, {QStringLiteral("chkCredit"), QStringLiteral("Credit")},
                     {QStringLiteral("chkProfFee"), QStringLiteral("Include PF")}});
    Frame1 = parts.Frame1;
    Frame3 = parts.Frame3;
    Frame4 = parts.Frame4;
    DTPicker1 = parts.DTPicker1;
    DTPicker2 = parts.DTPicker2;
    // The indexes follow the order of the list given to buildOptionDialogParts() above: Debit,
    // Credit, Include PF. A box inserted there shifts the ones after it.
    chkDebit = parts.checks[0];
    chkCredit = parts.checks[1];
    chkProfFee = parts.checks[2];
    optSummary = parts.optSummary;
    optDetailed = parts.optDetailed;
    cmdOk = parts.cmdOk;
    cmdExit = parts.cmdExit;
    page->setSizeConstraint(QLayout::SetFixedSize);
    Frame2->setMinimumWidth(420);

    // As designed: one company, both sides, no doctors' fees, detailed.
    optCompanyRange->setChecked(true);
    // Set by hand to match the scope checked above, because scopeChosen() is not connected until
    // further down.
    txtClassification->setEnabled(false);
    cmdHelp3->setEnabled(false);
    chkDebit->setChecked(true);
    chkCredit->setChecked(true);
    optDetailed->setChecked(true);

    for (QRadioButton* o : {optCompanyRange, optSpecific, optPersonalOnly})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the scope toggles two buttons, one off and one on; only the one switched on
            // calls scopeChosen(), so it runs once per change.
            if (on)
                scopeChosen();
        });
    for (QLineEdit* box : {txtFirstCompany, txtClassification}) {
        new ui::KeyFilter(box, ModAR::UpperCaseKey);
        box->installEventFilter(this);
    }
    // The filter sees Enter and the arrow keys before the date boxes do, which is what lets them
    // move between Start and End.
    for (QWidget* w : {static_cast<QWidget*>(DTPicker1), static_cast<QWidget*>(DTPicker2)})
        w->installEventFilter(this);
    // The account code is what most runs start with.
    txtFirstCompany->setFocus();
    connect(cmdHelp1, &QPushButton::clicked, this, [this] { pickCompany(); });
    connect(cmdHelp3, &QPushButton::clicked, this, [this] { pickClassification(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
    setCancelButton(cmdExit);
}

void frmAgingOptions::formLoad()
{
    // Starting values only: the user may change or empty them, so print() checks the texts again
    // and fills what is missing.
    const AgingPeriod p = agingDefaultPeriod(ui::now().date());
    DTPicker1->setDate(p.start);
    DTPicker2->setDate(p.end);
}

// The record set lives outside this dialog, so its cursor setting is renewed on activation instead
// of being set once in the constructor. The lookups at OK depend on its recordCount().
void frmAgingOptions::formActivate() { ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient; }

void frmAgingOptions::scopeChosen()
{
    // The boxes keep their texts; only the scope chosen may be typed in or picked.
    const bool company = optCompanyRange->isChecked();
    // Under Personal Only both flags are false, so both boxes and both pick buttons are disabled.
    const bool classification = optSpecific->isChecked();
    txtFirstCompany->setEnabled(company);
    cmdHelp1->setEnabled(company);
    txtClassification->setEnabled(classification);
    cmdHelp3->setEnabled(classification);
}

bool frmAgingOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtFirstCompany || watched == txtClassification)) {
        // After the focus has settled, or the click that brought it would undo the selection.
        auto* box = static_cast<QLineEdit*>(watched);
        // The box is also the timer's context object, so the call is dropped if the box is
        // destroyed first. The focus event itself is not consumed and goes on to the box.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    const int key = keyOf(event);
    if (key == Qt::Key_F1 && watched == txtFirstCompany) {
        pickCompany();
        return true;
    }
    if (key == Qt::Key_F1 && watched == txtClassification) {
        pickClassification();
        return true;
    }
    // Tried after the code boxes' F1; whatever it does not take goes to the base dialog.
    if (moveBetweenOptionDates(watched, event, DTPicker1, DTPicker2))
        return true;
    return ReportDialog::eventFilter(watched, event);
}

void frmAgingOptions::pickCompany()
{
    try {
        dataaccess::OpenListWindow(14000);
    } catch (const db::Error& e) {
        // Declared before the message, so the result is closed when the handler ends, after the
        // user has answered.
        ClosesSearch closes;
        app::reportDatabaseError(QStringLiteral("The list of companies could not be read."), e);
    }
}

void frmAgingOptions::pickClassification()
{
    bool shown = false;
    try {
        shown = dataaccess::OpenListWindow(14200);
    } catch (const db::Error& e) {
        ClosesSearch closes;
        app::reportDatabaseError(QStringLiteral("The list of business classes could not be read."), e);
        // Must leave here: shown is still false after an error, and the test below would close the
        // dialog as if there were no business classes.
        return;
    }
    // Without a single business class there is nothing this dialog could print for one.
    if (!shown)
        unload();
}

// The focus is set after the message box has closed, since closing it gives the focus back to the
// widget that had it before.
void frmAgingOptions::refuse(const QString& message, QWidget* focus)
{
    ui::msgBox(message, ui::OKOnly, QStringLiteral("Notification"));
    focus->setFocus(Qt::OtherFocusReason);
}

// Creates the shared frames and buttons and appends them to the page, so the caller must have
// added its own account frame already. Every widget has the dialog or one of its frames as parent
// and is deleted with it; the returned struct only carries pointers. No report type or check box
// is preset, which is left to the caller.
OptionDialogParts buildOptionDialogParts(QWidget* dialog, QVBoxLayout* page, const std::vector<std::pair<QString, QString>>& checks)
{
    OptionDialogParts p;
    auto* middle = new QHBoxLayout;
    p.Frame3 = named(new QGroupBox(QStringLiteral("Cut-Off Date"), dialog), QStringLiteral("Frame3"));
    auto* dates = new QGridLayout(p.Frame3);
    p.DTPicker1 = named(new controls::DateBox(p.Frame3), QStringLiteral("DTPicker1"));
    p.DTPicker2 = named(new controls::DateBox(p.Frame3), QStringLiteral("DTPicker2"));
    dates->addWidget(new QLabel(QStringLiteral("Start"), p.Frame3), 0, 0);
    dates->addWidget(p.DTPicker1, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("End"), p.Frame3), 1, 0);
    dates->addWidget(p.DTPicker2, 1, 1);
    middle->addWidget(p.Frame3);

    p.Frame1 = named(new QGroupBox(QStringLiteral("Print Options"), dialog), QStringLiteral("Frame1"));
    auto* boxes = new QVBoxLayout(p.Frame1);
    for (const auto& [name, caption] : checks) {
        // Kept in the order of the argument, which is how callers find their boxes again by index.
        p.checks.push_back(named(new QCheckBox(caption, p.Frame1), name));
        boxes->addWidget(p.checks.back());
    }
    middle->addWidget(p.Frame1);

    p.Frame4 = named(new QGroupBox(QStringLiteral("Report Type"), dialog), QStringLiteral("Frame4"));
    auto* layouts = new QVBoxLayout(p.Frame4);
    p.optSummary = named(new QRadioButton(QStringLiteral("Summary"), p.Frame4), QStringLiteral("optSummary"));
    p.optDetailed = named(new QRadioButton(QStringLiteral("Detailed"), p.Frame4), QStringLiteral("optDetailed"));
    layouts->addWidget(p.optSummary);
    layouts->addWidget(p.optDetailed);
    layouts->addStretch();
    middle->addWidget(p.Frame4);
    page->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    p.cmdOk = named(new QPushButton(QStringLiteral("&OK"), dialog), QStringLiteral("cmdOk"));
    p.cmdExit = named(new QPushButton(QStringLiteral("E&xit"), dialog), QStringLiteral("cmdExit"));
    buttons->addStretch();
    buttons->addWidget(p.cmdOk);
    buttons->addWidget(p.cmdExit);
    page->addLayout(buttons);
    return p;
}

// Compares the watched object with the two widgets, so the caller must have installed its filter
// on these same objects. Enter goes round between the two dates and does not reach the OK button;
// Up in Start is not taken and stays with the date box.
bool moveBetweenOptionDates(QObject* watched, QEvent* event, QWidget* start, QWidget* end)
{
    const int key = keyOf(event);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == start && (enter || key == Qt::Key_Down)) {
        end->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == end && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
        start->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool checkOptionAccount(QLineEdit* box, QString& code)
{
    // Returns false so that a refusal and the function's result fit in one return statement.
    const auto refuse = [box](const QString& message) {
        ui::msgBox(message, ui::OKOnly, QStringLiteral("Notification"));
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (ModCompany::IsBlank(box->text()))
        return refuse(QStringLiteral("You must specify the account code."));
    auto& search = ModVELK::SearchProcedures();
    auto& rs = ModVELK::rsSearch();
    // Placed after the blank check, which searches nothing. From here on it closes the result on
    // success, on refusal and when a search throws.
    ClosesSearch closes;
    // By its code first, then by the company's name.
    search.Accounts(box->text(), 2);
    if (rs.recordCount() < 1) {
        // Both searches deliver into the same record set, so the empty first result is closed
        // before the second one runs.
        rs.close();
        search.Accounts(box->text(), 1);
    }
    if (rs.recordCount() < 1) {
        rs.close();
        return refuse(QStringLiteral("Account code does not exist."));
    }
    // The code comes from the first record found and not from the typed text, so a company's name
    // in the box still yields its account number. The caller's string is untouched after a
    // refusal.
    code = ModCompany::CleanUpper(rs.field(QStringLiteral("AccountNum")).text());
    return true;
}

bool frmAgingOptions::findAccount(QString& code) { return checkOptionAccount(txtFirstCompany, code); }

bool frmAgingOptions::findClassification(QString& code)
{
    // Trimmed before its length is taken, because the length picks the kind of search below.
    const QString text = txtClassification->text().trimmed();
    if (text.isEmpty()) {
        refuse(QStringLiteral("You must enter a company classification."), txtClassification);
        return false;
    }
    auto& rs = ModVELK::rsSearch();
    ClosesSearch closes;
    // A single character is searched with "2", anything longer with "3": " A " is trimmed to "A"
    // and uses "2", while "AB" uses "3".
    ModVELK::SearchProcedures().Business_Class(text, text.size() == 1 ? QStringLiteral("2") : QStringLiteral("3"));
    if (rs.recordCount() < 1) {
        rs.close();
        refuse(QStringLiteral("Business class does not exist."), txtClassification);
        return false;
    }
    code = ModCompany::CleanUpper(rs.field(QStringLiteral("code")).text());
    return true;
}

// Reads the controls as they stand and checks nothing. Company is what remains when neither of the
// other two scopes is chosen. print() calls it after making sure that Debit or Credit is ticked.
AgingChoice frmAgingOptions::choice() const
{
    AgingChoice c;
    c.scope = optSpecific->isChecked() ? AgingScope::Classification
              : optPersonalOnly->isChecked() ? AgingScope::Personal
                                               : AgingScope::Company;
    c.side = agingSide(chkDebit->isChecked(), chkCredit->isChecked());
    c.summary = optSummary->isChecked();
    c.withPF = chkProfFee->isChecked();
    return c;
}

void frmAgingOptions::print()
{
    const AgingPeriodCheck period = checkAgingPeriod(DTPicker1->text(), DTPicker2->text(), ui::now().date());
    if (!period.passed()) {
        refuse(period.message, period.focus == AgingPeriodCheck::Focus::End ? DTPicker2 : DTPicker1);
        return;
    }
    // A date that was left empty and filled by the check is written back, so the dialog shows the
    // period that is printed.
    if (period.startFilled)
        DTPicker1->setDate(period.start);
    if (period.endFilled)
        DTPicker2->setDate(period.end);

    // Stays empty for the personal accounts, where neither lookup runs.
    QString code;
    try {
        // The lookup runs only under its own scope, and it has already told the user about a
        // refusal, so there is nothing left to do but return.
        if (optCompanyRange->isChecked() && !findAccount(code))
            return;
        if (optSpecific->isChecked() && !findClassification(code))
            return;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The account could not be looked up."), e);
        return;
    }
    if (!chkDebit->isChecked() && !chkCredit->isChecked()) {
        refuse(QStringLiteral("You must toggle at least one of the check boxes on the Print Options frame."), chkDebit);
        return;
    }
    const AgingChoice c = choice();
    // The choice, code and period are captured by value, so the report does not depend on this
    // function's locals or on later changes in the dialog.
    printReport([c, code, period] { return agingOptionsReport(c, code, period.start, period.end); });
}

// The menu command is known only once this has run, so it belongs to the program's start. The
// dialog itself is not opened until the command is called.
void registerAgingOptionsCommands()
{
    app::commands::add(QStringLiteral("mnuPXFReceivableAging"), [] { ui::form<frmAgingOptions>().showModal(); });
}

} // namespace accounts
