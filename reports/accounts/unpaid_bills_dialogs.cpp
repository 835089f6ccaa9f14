/*
 * Builds three receivables dialogs on one base class and gathers what the user set into plain
 * structs. Each dialog hands the base its own frame options, lays out its widgets in the
 * constructor and leaves report files and value order to builder functions that see only the
 * struct. choices() is called inside the lambda given to printReport, so the widgets are read when
 * that lambda runs and the dialog must still exist then. Where there are account options, one
 * helper derives the scope for both the choices and accountPath, which keeps the two in agreement.
 */
#include "reports/accounts/unpaid_bills_dialogs.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/suite/current_user.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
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

// The name given here is the same one the dialog passes to ReportDialog, as with the two entries
// below.
const ui::CatalogEntry summaryCatalogEntry(QStringLiteral("frmSummaryOfUnpaidBills"),
                                           [] { return std::make_unique<frmSummaryOfUnpaidBills>(); });
const ui::CatalogEntry byPeriodCatalogEntry(QStringLiteral("frmUnpaidBills_byPeriod"),
                                            [] { return std::make_unique<frmUnpaidBills_byPeriod>(); });
const ui::CatalogEntry monthlyCatalogEntry(QStringLiteral("frmMonthlySummaryOfAR"),
                                           [] { return std::make_unique<frmMonthlySummaryOfAR>(); });

const char* kUnpaidHint = "Enter Account Number for specific company  or <ESC>/Cancel to exit";

// Starts from the defaults of FrameOptions and names just the departures, so a changed default
// reaches this dialog in every field not set here.
FrameOptions summaryOptions()
{
    FrameOptions o;
    o.keysOnTextBoxesAndButtonsOnly = true;
    o.titleFollowsReportType = false;
    o.numberRuleFirst = true;
    o.allClearsAccount = false;
    o.specificActsOnFocus = false;
    o.codeFocusSelectsSpecific = false;
    o.signatoryButtonChecks = false;
    return o;
}

// Shares three settings with the summary dialog. The account, focus and signatory settings that
// the summary switches off keep their defaults here.
FrameOptions byPeriodOptions()
{
    FrameOptions o;
    o.titleFollowsReportType = false;
    o.numberRuleFirst = true;
    o.codeFocusSelectsSpecific = false;
    return o;
}

FrameOptions monthlyOptions()
{
    FrameOptions o;
    o.keys = false;
    // formLoad of the monthly dialog sets both dates itself.
    o.datesAtLogIn = false;
    return o;
}

// Without a current user the report gets an empty name instead of a null pointer being followed.
QString currentUserName() { return ModVELK::CurrentUser ? ModVELK::CurrentUser->employeename() : QString(); }

// The scope of the three options All, Specific and Business Class.
UnpaidScope threeOptionScope(const std::map<int, QRadioButton*>& options)
{
    // at() is needed because operator[] does not work on a const map. It throws when a key is
    // missing, so options 0, 1 and 2 must exist before this is called.
    if (options.at(0)->isChecked())
        return UnpaidScope::All;
    if (options.at(1)->isChecked())
        return UnpaidScope::Specific;
    if (options.at(2)->isChecked())
        return UnpaidScope::BusinessClass;
    // Reached when no option is checked, which is kept apart from All.
    return UnpaidScope::None;
}

CodePath threeOptionPath(UnpaidScope scope)
{
    switch (scope) {
    case UnpaidScope::Specific:
        return CodePath::Company;
    case UnpaidScope::BusinessClass:
        return CodePath::BusinessClass;
    // All and None both end here, as neither works with a typed code.
    default:
        return CodePath::None;
    }
}

} // namespace

// ---- the summary of unpaid bills ---------------------------------------------------------------

frmSummaryOfUnpaidBills::frmSummaryOfUnpaidBills() : ReportDialog(QStringLiteral("frmSummaryOfUnpaidBills"), summaryOptions())
{
    setWindowTitle(QStringLiteral("Summary of Unpaid Bills"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Summary of Unpaid Bills")));

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("Interest Rate: "), this));
    // An untouched box means no interest: "0" becomes a rate of 0 in unpaidBillsInterest.
    txtRate = new QLineEdit(QStringLiteral("0"), this);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    rateRow->addWidget(txtRate);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), this));
    page->addLayout(rateRow);

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("fraReportOptions"));
    auto* optionsPage = new QVBoxLayout(options);
    // This has to run before the loop below, which reads the buttons from optOption.
    buildAccountOptions(options, {QStringLiteral("All"), QStringLiteral("Specific"), QStringLiteral("Business Class")});
    auto* row = new QHBoxLayout;
    // The map iterates in key order, so the buttons stand as All, Specific, Business Class.
    for (auto [i, o] : optOption)
        row->addWidget(o);
    optionsPage->addLayout(row);
    optionsPage->addWidget(buildAccountBoxes(options));
    page->addWidget(options);

    auto* sorting = new QGroupBox(QStringLiteral("Arranged by"), this);
    sorting->setObjectName(QStringLiteral("fraSorting"));
    auto* sortRow = new QHBoxLayout(sorting);
    const char* captions[2] = {"Discharge Date", "Patient's Name"};
    for (int i = 0; i < 2; ++i) {
        // These buttons have the sorting box as parent, so they exclude each other without
        // unchecking an account option.
        optSorting[i] = new QRadioButton(QLatin1String(captions[i]), sorting);
        optSorting[i]->setObjectName(ui::controlName(QStringLiteral("optSorting"), i));
        sortRow->addWidget(optSorting[i]);
    }
    optSorting[0]->setChecked(true);
    page->addWidget(sorting);

    page->addWidget(buildSignatory(this));
    auto* hint = new QLabel(QLatin1String(kUnpaidHint), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    // The window keeps to the size its contents ask for and cannot be resized by hand.
    page->setSizeConstraint(QLayout::SetFixedSize);
    // The rate comes first, so that it has the focus when the dialog opens.
    setTabOrder(txtRate, optOption[0]);
    txtRate->setFocus();
}

void frmSummaryOfUnpaidBills::formLoad()
{
    ReportDialog::formLoad();
    // Only the caption changes at this site; option 1 still yields UnpaidScope::Specific.
    if (ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO"))
        optOption[1]->setText(QStringLiteral("Company"));
}

// Worked out afresh on each call, so it follows the option checked at that moment.
CodePath frmSummaryOfUnpaidBills::accountPath() const { return threeOptionPath(threeOptionScope(optOption)); }

UnpaidBillsChoices frmSummaryOfUnpaidBills::choices() const
{
    UnpaidBillsChoices c;
    c.reportType = reportType();
    // A public member that this dialog does not set: whoever opens it has to, since the value goes
    // into the statement that prepares the rows.
    c.patientType = PatientType;
    c.site = ModVELK::HospitalInfo.ClientName;
    c.scope = threeOptionScope(optOption);
    // Taken as typed; unpaidBillsCode later trims it, or drops it when the scope is All.
    c.code = txtAccount[0]->text();
    c.byDischarge = optSorting[0]->isChecked();
    c.rate = txtRate->text();
    c.head = txtCollector[1]->text();
    c.headTitle = sectionHeadTitle();
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    c.userName = currentUserName();
    return c;
}

void frmSummaryOfUnpaidBills::print()
{
    // The helper returns true when it refuses the rate, so a negative one stops here before
    // anything is looked up or prepared.
    if (refuseNegativeRate(txtRate, QStringLiteral("The interest rate cannot be negative.")))
        return;
    printReport([this] {
        // One snapshot serves both the look-up and the report, so name, address and rows belong to
        // the same code. Under All that code is empty.
        const UnpaidBillsChoices c = choices();
        return unpaidBillsReport(c, ModVELK::ReadAccountName(unpaidBillsCode(c)));
    });
}

// ---- the unpaid bills of a period -----------------------------------------------------------------

frmUnpaidBills_byPeriod::frmUnpaidBills_byPeriod() : ReportDialog(QStringLiteral("frmUnpaidBills_byPeriod"), byPeriodOptions())
{
    setWindowTitle(QStringLiteral("Statement of Accounts"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Statement of Accounts")));
    page->addWidget(buildPeriod(QStringLiteral("fraCutOff"), QStringLiteral("Cut Off Date")));

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("fraReportOptions"));
    auto* optionsPage = new QVBoxLayout(options);
    buildAccountOptions(options, {QStringLiteral("All"), QStringLiteral("Specific"), QStringLiteral("Business Class")});
    auto* row = new QHBoxLayout;
    for (auto [i, o] : optOption)
        row->addWidget(o);
    optionsPage->addLayout(row);
    optionsPage->addWidget(buildAccountBoxes(options));
    chkConsolidate = new QCheckBox(QStringLiteral("Group In Patient and Out Patient together"), options);
    chkConsolidate->setObjectName(QStringLiteral("chkConsolidate"));
    optionsPage->addWidget(chkConsolidate);
    // Specific is the starting scope, so a run without any click already goes by a single account
    // code.
    optOption[1]->setChecked(true);
    page->addWidget(options);

    page->addWidget(buildSignatory(this));
    auto* hint = new QLabel(QLatin1String(kUnpaidHint), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    page->setSizeConstraint(QLayout::SetFixedSize);
}

CodePath frmUnpaidBills_byPeriod::accountPath() const { return threeOptionPath(threeOptionScope(optOption)); }

UnpaidByPeriodChoices frmUnpaidBills_byPeriod::choices() const
{
    UnpaidByPeriodChoices c;
    c.site = ModVELK::HospitalInfo.ClientName;
    c.scope = threeOptionScope(optOption);
    // The box has no third state here, so this is the same as being checked.
    c.grouped = chkConsolidate->checkState() != Qt::Unchecked;
    c.begin = dtpBeginningDate->date();
    c.end = dtpEndingDate->date();
    c.code = txtAccount[0]->text();
    // The section head is not part of these choices; unpaidByPeriodReport takes it as a separate
    // argument.
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    c.userName = currentUserName();
    return c;
}

void frmUnpaidBills_byPeriod::print()
{
    printReport([this] {
        const UnpaidByPeriodChoices c = choices();
        QString name;
        // Under All or None the name stays empty and the head information is not loaded. That does
        // no harm, because unpaidByPeriodReport uses neither argument for those scopes.
        if (unpaidByPeriodReadsAccount(c.scope)) {
            // Comes before CollectionHead is read in the return below.
            ModVELK::LoadHeadInfo(*ModVELK::CurrentUser->SQLCONNECTION());
            name = ModVELK::ReadAccountName(c.code).company;
        }
        return unpaidByPeriodReport(c, name, ModVELK::CollectionHead);
    });
}

// ---- the monthly summary -------------------------------------------------------------------------

frmMonthlySummaryOfAR::frmMonthlySummaryOfAR() : ReportDialog(QStringLiteral("frmMonthlySummaryOfAR"), monthlyOptions())
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Monthly Summary of A/R")));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Philheatlth"), this), 0, 0);
    txtPhilhealth = new QLineEdit(this);
    txtPhilhealth->setObjectName(QStringLiteral("txtPhilhealth"));
    grid->addWidget(txtPhilhealth, 0, 1);
    const char* labels[2] = {" Start Date", " End Date"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QLatin1String(labels[i]), this);
        Label1[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        dtpPeriod[i] = buildPicker(this, ui::controlName(QStringLiteral("dtpPeriod"), i));
        // Row 0 holds the number box, so the two dates go to rows 1 and 2.
        grid->addWidget(Label1[i], i + 1, 0);
        grid->addWidget(dtpPeriod[i], i + 1, 1);
        // Label and picker are hidden, yet choices() takes the period from these pickers.
        Label1[i]->setVisible(false);
        dtpPeriod[i]->setVisible(false);
    }
    checksPeriod(dtpPeriod[0], dtpPeriod[1]);
    page->addLayout(grid);
    page->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMonthlySummaryOfAR::formLoad()
{
    // Read once, so both pickers get the same day even if midnight passes in between. The base's
    // formLoad is not called.
    const QDate today = ui::now().date();
    for (controls::DatePicker* p : dtpPeriod)
        p->setDate(today);
}

void frmMonthlySummaryOfAR::keyPressEvent(QKeyEvent* e)
{
    // The dialog has no key handling of its own: Escape does not close it.
    if (e->key() == Qt::Key_Escape) {
        // Returning before the base call is what keeps the dialog open:
        // ReportDialog::keyPressEvent does not get to see the key.
        e->ignore();
        return;
    }
    ReportDialog::keyPressEvent(e);
}

MonthlySummaryChoices frmMonthlySummaryOfAR::choices() const
{
    MonthlySummaryChoices c;
    c.start = dtpPeriod[0]->date();
    c.end = dtpPeriod[1]->date();
    // Kept as text here; monthlySummaryReport converts it to a number.
    c.number = txtPhilhealth->text();
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    c.userName = currentUserName();
    return c;
}

void frmMonthlySummaryOfAR::print()
{
    // The widgets are read while the request is being built, hence before its closesDialog flag
    // can take effect.
    printReport([this] { return monthlySummaryReport(choices()); });
}

} // namespace accounts
