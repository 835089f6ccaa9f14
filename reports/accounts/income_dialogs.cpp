/*
 * Runs two report dialogs: one prints whichever period report the code in ModVELK::RepPeriodCode
 * selects, the other prints revenue charges between two dates. openRepPeriod stores the code and
 * adjusts the account choices before it shows the period dialog, and print reads the code back
 * from that shared variable. Both dialogs pass printReport a builder that reads the controls when
 * it is called and leaves the report itself to repPeriodReport or revenueReport. Menu commands
 * registered at the end are the way in.
 */
#include "reports/accounts/income_dialogs.h"
#include "app/code_lookups.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry repPeriodCatalogEntry(QStringLiteral("frmRepPeriod"), [] { return std::make_unique<frmRepPeriod>(); });
const ui::CatalogEntry incomeDateCatalogEntry(QStringLiteral("frmIncomeReportDate"),
                                              [] { return std::make_unique<frmIncomeReportDate>(); });

// Neither dialog has the frame's keys; their pickers start at today's date with no limit.
FrameOptions incomeOptions()
{
    FrameOptions o;
    o.keys = false;
    o.datesAtLogIn = false;
    return o;
}

// Qt reports the main Return key and the keypad Enter as different keys; both count here.
bool isEnter(QEvent* event)
{
    // The type is tested first because the cast below is valid only for a key event.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The parent matters beyond ownership: radio buttons with the same parent exclude one another, so
// it decides which options form a group.
QRadioButton* incomeOption(QWidget* parent, const QString& caption, const QString& name)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLineEdit* incomeBox(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// ---- income, rebates and company payments by period -------------------------------------------

frmRepPeriod::frmRepPeriod() : ReportDialog(QStringLiteral("frmRepPeriod"), incomeOptions())
{
    setWindowTitle(QStringLiteral("Report Period"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QString()));

    auto* dates = new QGridLayout;
    const char* labels[2] = {" Start Date", " End Date"};
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = buildPicker(this, ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        // The filter lets eventFilter turn Enter in a date into a move to the next control.
        dtpPeriod[i]->installEventFilter(this);
        dates->addWidget(new QLabel(QLatin1String(labels[i]), this), i, 0);
        dates->addWidget(dtpPeriod[i], i, 1);
        // The period check needs both pickers, so it is set up only once the second exists.
        if (i == 1)
            checksPeriod(dtpPeriod[0], dtpPeriod[1]);
    }
    page->addLayout(dates);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* scopeRow = new QHBoxLayout(Frame1);
    // All four options are children of Frame1 and so form one exclusive group. None is checked
    // here, so the dialog can be used with no scope chosen.
    optAll0 = incomeOption(Frame1, QStringLiteral("ALL"), QStringLiteral("optAll_0"));
    optCompanyScope = incomeOption(Frame1, QStringLiteral("BUSINESS CLASS"), QStringLiteral("optCompany"));
    scopeRow->addWidget(optAll0);
    scopeRow->addWidget(optCompanyScope);
    optOption1 = incomeOption(Frame1, QStringLiteral("Company"), QStringLiteral("optOption_1"));
    optOption2 = incomeOption(Frame1, QStringLiteral("Business Class"), QStringLiteral("optOption_2"));
    scopeRow->addWidget(optOption1);
    scopeRow->addWidget(optOption2);
    // "BUSINESS CLASS" has no action of its own and stood beside "Business Class", which chooses
    // the kind of code: one choice is offered, not two.
    optCompanyScope->setVisible(false);
    // The frame stays hidden until openRepPeriod is called with showScope.
    Frame1->setVisible(false);
    page->addWidget(Frame1);

    fraBC = new QGroupBox(QStringLiteral("Select Business Class/Company"), this);
    fraBC->setObjectName(QStringLiteral("fraBC"));
    auto* bcRow = new QHBoxLayout(fraBC);
    // This is the code box and txtAccount2 the name box, in the order checkCode hands them to the
    // search; the numbers do not follow their places on screen.
    txtAccount3 = incomeBox(fraBC, QStringLiteral("txtAccount_3"));
    cmdBC = new QPushButton(QStringLiteral("..."), fraBC);
    cmdBC->setObjectName(QStringLiteral("cmdBC"));
    txtAccount2 = incomeBox(fraBC, QStringLiteral("txtAccount_2"));
    bcRow->addWidget(txtAccount3);
    bcRow->addWidget(cmdBC);
    bcRow->addWidget(txtAccount2, 1);
    // Shown only when "Company" or "Business Class" is clicked, as "ALL" needs no code.
    fraBC->setVisible(false);
    page->addWidget(fraBC);

    page->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    okButton->setObjectName(QStringLiteral("cmdOK"));
    closeButton->setObjectName(QStringLiteral("cmdCancel"));
    // The window keeps to the layout's size hint, so it grows and shrinks as the frames are shown
    // and hidden, and the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    // The window manager shortens a caption that does not fit beside its buttons ("Repor...eriod"
    // on the narrow dialog): the dialog is at least as wide as its caption in a bold title font
    // and the title bar's icon and three buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    // In a vertical layout a strut sets the least width. A caption 90 pixels wide gives 250, the
    // 160 being room for the icon and buttons.
    page->addStrut(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 160);

    // clicked comes from the user and not from setChecked, so code that checks an option itself
    // must also set the visibility of fraBC, as offerScopeFor does.
    connect(optAll0, &QRadioButton::clicked, this, [this] { fraBC->setVisible(false); });
    for (QRadioButton* o : {optOption1, optOption2})
        connect(o, &QRadioButton::clicked, this, [this] { fraBC->setVisible(true); });
    // The check runs on leaving either box, and always on the code box.
    for (QLineEdit* box : {txtAccount2, txtAccount3}) {
        auto* check = new ui::LeaveCheck(box, [this] { return checkCode(); });
        // Leaving for the close button skips the check, so the dialog can be cancelled with a
        // wrong code in the box.
        check->addSkip(closeButton);
    }
}

void frmRepPeriod::formLoad()
{
    // The frame's load comes first, so today's date replaces whatever that load put in the
    // pickers.
    ReportDialog::formLoad();
    for (controls::DatePicker* p : dtpPeriod)
        p->setDate(ui::now().date());
}

bool frmRepPeriod::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key press here: neither the picker nor the dialog's default button
    // gets to act on it.
    if ((watched == dtpPeriod[0] || watched == dtpPeriod[1]) && isEnter(event)) {
        focusNextChild();
        return true;
    }
    return ReportDialog::eventFilter(watched, event);
}

// True means the focus may leave the box. The chosen option decides which kind of code is
// searched, and the search's own result is passed on.
bool frmRepPeriod::checkCode()
{
    // A number is an account number as typed: nothing to look up.
    if (db::isNumeric(txtAccount3->text()))
        return true;
    if (optOption1->isChecked())
        return app::searchAccountCode(app::CodeKind::Company, txtAccount3, txtAccount2);
    if (optOption2->isChecked())
        return app::searchAccountCode(app::CodeKind::BusinessClass, txtAccount3, txtAccount2,
                                      QStringLiteral("Business Code does not exist..."));
    // With "ALL" or no option chosen there is no kind of code to search for, so the text is not
    // held against the clerk.
    return true;
}

void frmRepPeriod::print()
{
    // Today's date goes into the test along with the two ends. A refused period returns before
    // printReport, leaving the dialog open for correction.
    if (!repPeriodValid(dtpPeriod[0]->date(), dtpPeriod[1]->date(), ui::now().date())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."));
        return;
    }
    // The builder holds only the dialog pointer and reads code, dates and account when it runs, so
    // the dialog must still exist at that moment.
    printReport([this] {
        return repPeriodReport(ModVELK::RepPeriodCode, dtpPeriod[0]->date(), dtpPeriod[1]->date(), txtAccount3->text(),
                               ModVELK::HospitalInfo.Address1);
    });
}

void frmRepPeriod::offerScopeFor(const QString& code)
{
    // The company rebate prints every company whatever is chosen: a company or business class
    // offered there would be ignored without a word.
    const bool account = repPeriodTakesAccount(code);
    optOption1->setVisible(account);
    optOption2->setVisible(account);
    if (!account) {
        // Checking "ALL" also clears a company or business class chosen for an earlier code, which
        // would otherwise stay checked though hidden. It sends no click, so the code frame is
        // hidden by hand below.
        optAll0->setChecked(true);
        fraBC->setVisible(false);
    }
}

void openRepPeriod(const QString& code, bool showScope, bool modal)
{
    auto& f = ui::form<frmRepPeriod>();
    // The code is stored even when the dialog is already on screen: if it was opened for "1" and
    // is now asked for "2", the next OK prints "2".
    ModVELK::RepPeriodCode = code;
    // The frame is private to the dialog and is found by its object name, so that name must stay
    // as the constructor sets it.
    if (showScope)
        f.control<QWidget>(QStringLiteral("Frame1"))->setVisible(true);
    // This has to come before the early return, so that a window already open also gets the
    // choices that suit the new code.
    f.offerScopeFor(code);
    // Open modeless already: a window on screen cannot become modal, so the open one serves
    // the new caller.
    if (f.isLoaded() && f.isVisible()) {
        f.raise();
        f.activateWindow();
        return;
    }
    if (modal)
        f.showModal();
    else
        f.showModeless();
}

// ---- daily revenue charges ----------------------------------------------------------------------

frmIncomeReportDate::frmIncomeReportDate() : ReportDialog(QStringLiteral("frmIncomeReportDate"), incomeOptions())
{
    setWindowTitle(QStringLiteral("Report Date"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Income Report Date")));

    auto* grid = new QGridLayout;
    dtpReportDate = buildPicker(this, QStringLiteral("dtpReportDate"));
    dtpEndDate = buildPicker(this, QStringLiteral("dtpEndDate"));
    for (controls::DatePicker* p : {dtpReportDate, dtpEndDate})
        p->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    grid->addWidget(new QLabel(QStringLiteral("Report Date"), this), 0, 0);
    grid->addWidget(dtpReportDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ending Date:"), this), 1, 0);
    grid->addWidget(dtpEndDate, 1, 1);
    CmbPatientType = new QComboBox(this);
    CmbPatientType->setObjectName(QStringLiteral("CmbPatientType"));
    // The combo also accepts typed text, so its content need not be one of the three entries;
    // revenuePatientType interprets it.
    CmbPatientType->setEditable(true);
    CmbPatientType->addItems({QStringLiteral("In Patient"), QStringLiteral("Out Patient"), QStringLiteral("All")});
    CmbPatientType->setCurrentText(QStringLiteral("In Patient"));
    grid->addWidget(new QLabel(QStringLiteral("Patient Type"), this), 2, 0);
    grid->addWidget(CmbPatientType, 2, 1);
    page->addLayout(grid);

    const char* frameCaptions[3] = {" Revenue Code ", " Report Type ", ""};
    for (int i = 0; i < 3; ++i) {
        fmeDepartment[i] = new QGroupBox(QLatin1String(frameCaptions[i]), this);
        fmeDepartment[i]->setObjectName(ui::controlName(QStringLiteral("fmeDepartment"), i));
    }
    const char* optionCaptions[4] = {"All", "Specific", "Summary", "Detailed"};
    // Options 0 and 1 go into the first frame, 2 and 3 into the second. As the parents differ,
    // "All" or "Specific" is chosen independently of "Summary" or "Detailed".
    for (int i = 0; i < 4; ++i)
        optButton[i] = incomeOption(fmeDepartment[i < 2 ? 0 : 1], QLatin1String(optionCaptions[i]),
                                    ui::controlName(QStringLiteral("optButton"), i));

    auto* codeFrame = new QVBoxLayout(fmeDepartment[0]);
    auto* codeOptions = new QHBoxLayout;
    codeOptions->addWidget(optButton[0]);
    codeOptions->addWidget(optButton[1]);
    codeFrame->addLayout(codeOptions);
    auto* codeRow = new QHBoxLayout;
    txtRevenue[0] = incomeBox(fmeDepartment[0], QStringLiteral("txtRevenue_0"));
    cmdHelp0 = new QPushButton(QStringLiteral("..."), fmeDepartment[0]);
    cmdHelp0->setObjectName(QStringLiteral("cmdHelp_0"));
    txtRevenue[1] = incomeBox(fmeDepartment[0], QStringLiteral("txtRevenue_1"));
    // Lets eventFilter catch Enter in the code box and look the code up.
    txtRevenue[0]->installEventFilter(this);
    codeRow->addWidget(txtRevenue[0]);
    codeRow->addWidget(cmdHelp0);
    codeRow->addWidget(txtRevenue[1], 1);
    codeFrame->addLayout(codeRow);
    page->addWidget(fmeDepartment[0]);

    auto* typeRow = new QHBoxLayout(fmeDepartment[1]);
    // "Detailed" stands first on screen although its index is 3; code that uses the indexes must
    // not go by the visible order.
    typeRow->addWidget(optButton[3]);
    typeRow->addWidget(optButton[2]);
    page->addWidget(fmeDepartment[1]);

    auto* netRow = new QHBoxLayout(fmeDepartment[2]);
    optNet = incomeOption(fmeDepartment[2], QStringLiteral("Net"), QStringLiteral("optNet"));
    optGross = incomeOption(fmeDepartment[2], QStringLiteral("Gross"), QStringLiteral("optGross"));
    // Gross must be checked here because formLoad hides this frame for every client name but one;
    // where it is hidden, choices then reports net as false.
    optGross->setChecked(true);
    netRow->addWidget(optNet);
    netRow->addWidget(optGross);
    page->addWidget(fmeDepartment[2]);

    chkWTax = new QCheckBox(QStringLiteral("Include W/Tax"), this);
    chkWTax->setObjectName(QStringLiteral("chkWTax"));
    // Stays hidden until validateCode accepts revenue code 28 for the client name it tests.
    chkWTax->setVisible(false);
    page->addWidget(chkWTax);

    page->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    okButton->setText(QStringLiteral("&OK       "));
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Code box, name box and lookup button are switched together: on for "Specific", off for
    // "All".
    auto codeEnabled = [this](bool on) {
        txtRevenue[0]->setEnabled(on);
        txtRevenue[1]->setEnabled(on);
        cmdHelp0->setEnabled(on);
    };
    connect(optButton[0], &QRadioButton::clicked, this, [codeEnabled] { codeEnabled(false); });
    connect(optButton[1], &QRadioButton::clicked, this, [codeEnabled] { codeEnabled(true); });
    connect(cmdHelp0, &QPushButton::clicked, this, [this] { validateCode(); });
    // pressed comes before clicked, so the patient type is read before the button's click closes
    // the dialog.
    connect(closeButton, &QPushButton::pressed, this, [this] { readPatientType(); });
}

void frmIncomeReportDate::formLoad()
{
    ReportDialog::formLoad();
    dtpReportDate->setDate(ui::now().date());
    dtpEndDate->setDate(ui::now().date());
    optButton[0]->setChecked(true);
    optButton[3]->setChecked(true);
    // setChecked above sends no click, so the code controls are disabled here directly to match
    // the "All" option.
    for (QWidget* w : {static_cast<QWidget*>(txtRevenue[0]), static_cast<QWidget*>(txtRevenue[1]), static_cast<QWidget*>(cmdHelp0)})
        w->setEnabled(false);
    if (ModVELK::HospitalInfo.ClientName != QLatin1String("KTV"))
        fmeDepartment[2]->setVisible(false);
}

bool frmIncomeReportDate::eventFilter(QObject* watched, QEvent* event)
{
    // Enter starts the same lookup as the "..." button and goes no further, so it cannot also
    // press a default button.
    if (watched == txtRevenue[0] && isEnter(event)) {
        validateCode();
        return true;
    }
    return ReportDialog::eventFilter(watched, event);
}

void frmIncomeReportDate::validateCode()
{
    // The lookup object is shared through ModVELK::Billing. Its RevenueID and Revenue are read
    // straight after a successful call, before another lookup can change them.
    suite::clsBillingRevenueCode& revenue = ModVELK::Billing->clsRevenueCode;
    if (revenue.ValidateBillingRevenue(txtRevenue[0]->text())) {
        // Trimming matters for the comparison below, which reads the box again: an identifier
        // padded to "28  " would not equal "28".
        txtRevenue[0]->setText(revenue.RevenueID.trimmed());
        txtRevenue[1]->setText(revenue.Revenue);
        if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV") && txtRevenue[0]->text() == QLatin1String("28"))
            chkWTax->setVisible(true);
        return;
    }
    ui::msgBox(QStringLiteral("Revenue Code entered is invalid!"), ui::Critical, QStringLiteral("Warning!"));
    // A refused code is removed and the focus returned, so the clerk can type another at once.
    txtRevenue[0]->clear();
    txtRevenue[0]->setFocus();
}

// The present value goes in with the combo's text, so the new type can depend on both.
void frmIncomeReportDate::readPatientType() { PatientType = revenuePatientType(CmbPatientType->currentText(), PatientType); }

RevenueChoices frmIncomeReportDate::choices() const
{
    RevenueChoices c;
    c.site = ModVELK::HospitalInfo.ClientName;
    c.net = optNet->isChecked();
    // Detailed is whatever is not "Summary", so it is also the result if neither option is
    // checked.
    c.detailed = !optButton[2]->isChecked();
    c.allCodes = optButton[0]->isChecked();
    // The code is copied even when all codes are wanted, since a disabled box keeps its text;
    // allCodes tells the two cases apart.
    c.code = txtRevenue[0]->text();
    c.patientType = PatientType;
    c.reportDate = dtpReportDate->date();
    c.endDate = dtpEndDate->date();
    c.withholdingTax = chkWTax->isChecked();
    return c;
}

void frmIncomeReportDate::print()
{
    // This must run before choices(), which copies the PatientType member and does not look at the
    // combo.
    readPatientType();
    printReport([this] { return revenueReport(choices()); });
}

// ---- the openers ---------------------------------------------------------------------------------

void registerIncomeCommands()
{
    using app::commands::add;
    // The first three codes open modeless and without the scope frame, so the main window stays
    // usable beside the dialog.
    add(QStringLiteral("mnuIncomeInDetailed"), [] { openRepPeriod(QStringLiteral("1"), false, false); });
    add(QStringLiteral("mnuIncomeInSummary"), [] { openRepPeriod(QStringLiteral("2"), false, false); });
    add(QStringLiteral("mnuIncomeOutSummary"), [] { openRepPeriod(QStringLiteral("3"), false, false); });
    // The second report menu's codes: modal, with the account scope shown.
    for (int code = 4; code <= 9; ++code)
        add(QStringLiteral("OpenRepPeriod%1").arg(code), [code] { openRepPeriod(QString::number(code), true, true); });
    add(QStringLiteral("RevTrans"), [] {
        auto& f = ui::form<frmIncomeReportDate>();
        // Set before showModal, so that it is in place while the dialog is open.
        f.ReportType = QStringLiteral("Revenue Transactions");
        f.showModal();
    });
}

} // namespace accounts
