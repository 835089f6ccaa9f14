/*
 * Holds two dialogs, one for refunds and one that serves both open items and confinement balances.
 * Each passes its own FrameOptions to the ReportDialog base, builds its controls in the
 * constructor, and on print collects them into a choices structure for refundReport or
 * openItemsReport. Both look up the company by the typed account code just before the report is
 * built; confinement balances skip that lookup. The second dialog changes its titles, options and
 * visible controls in applyTitleRules.
 */
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/accounts/collection_dialogs.h"
#include "reports/accounts/collection_reports.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry refundCatalogEntry(QStringLiteral("frmRefund"), [] { return std::make_unique<frmRefund>(); });
const ui::CatalogEntry openItemsCatalogEntry(QStringLiteral("frmOpenItemsReport"), [] { return std::make_unique<frmOpenItemsReport>(); });

const char* const kRefundHint = "Enter Account Number for specific company  or <ESC>/Cancel to exit";

// The frame is told not to follow the report type for its title, so the constructor sets the
// window title and banner itself.
FrameOptions refundOptions()
{
    FrameOptions o;
    o.keysOnTextBoxesAndButtonsOnly = true;
    o.titleFollowsReportType = false;
    o.datesAtLogIn = false;
    return o;
}

FrameOptions openItemsOptions()
{
    FrameOptions o;
    o.keysOnTextBoxesAndButtonsOnly = true;
    o.titleFollowsReportType = false;
    // "All" only disables the code box: a code typed under "Specific" still reaches the report.
    o.allClearsAccount = false;
    o.codeFocusSelectsSpecific = false;
    return o;
}

QLabel* openItemsLabel(QWidget* parent, const QString& text, int index)
{
    // The index goes into the object name as well, so it should match the label's place in Label1.
    auto* l = new QLabel(text, parent);
    l->setObjectName(ui::controlName(QStringLiteral("Label1"), index));
    return l;
}

} // namespace

// ---- refunds ------------------------------------------------------------------------------------

frmRefund::frmRefund() : ReportDialog(QStringLiteral("frmRefund"), refundOptions())
{
    setWindowTitle(QStringLiteral("Refunds"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Refunds")));

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Company"), options), 0, 0);
    grid->addWidget(buildAccountBoxes(options), 0, 1);
    chkSort = new QCheckBox(QStringLiteral("Sort By Discharge Date"), options);
    chkSort->setObjectName(QStringLiteral("chkSort"));
    grid->addWidget(chkSort, 1, 1);
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = buildPicker(options, ui::controlName(QStringLiteral("dtpPeriod"), i));
        // Rows follow the index: the start date lands in row 2 and the end date in row 3, which
        // leaves row 4 for the signatory.
        grid->addWidget(new QLabel(i == 0 ? QStringLiteral(" Start Date") : QStringLiteral(" End Date"), options), 2 + i, 0);
        grid->addWidget(dtpPeriod[i], 2 + i, 1);
    }
    // Needs both pickers, so it can only come after the loop that creates them.
    checksPeriod(dtpPeriod[0], dtpPeriod[1]);
    grid->addWidget(buildSignatory(options), 4, 0, 1, 2);
    chkDateRange = new QCheckBox(QStringLiteral("With Date Range"), this);
    chkDateRange->setObjectName(QStringLiteral("chkDateRange"));
    // clicked fires for the user's action and not for setChecked, so code that sets this box must
    // also enable or disable the pickers itself.
    connect(chkDateRange, &QCheckBox::clicked, this, [this](bool on) {
        for (controls::DatePicker* p : dtpPeriod)
            p->setEnabled(on);
    });
    page->addWidget(chkDateRange);
    page->addWidget(options);
    auto* hint = new QLabel(QLatin1String(kRefundHint), this);
    hint->setObjectName(QStringLiteral("Label3"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
}

void frmRefund::formLoad()
{
    // The base loads first, so the dates and the disabled state set below are the ones that
    // remain.
    ReportDialog::formLoad();
    for (controls::DatePicker* p : dtpPeriod) {
        p->setDate(ui::now().date());
        // Matches the date-range box, which starts unchecked; ticking it enables both pickers.
        p->setEnabled(false);
    }
}

void frmRefund::print()
{
    // The controls are read and the company is looked up when printReport calls this. Both dates
    // are passed even without a date range, so dateRange is what tells whether the user asked for
    // them.
    printReport([this] {
        RefundChoices c;
        c.code = txtAccount[0]->text();
        c.dateRange = chkDateRange->isChecked();
        c.sortByDischarge = chkSort->isChecked();
        c.start = dtpPeriod[0]->date();
        c.end = dtpPeriod[1]->date();
        c.address = ModVELK::HospitalInfo.Address1;
        const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(c.code);
        c.companyName = holder.company;
        c.companyAddress = holder.address;
        return refundReport(c);
    });
}

// ---- open items and confinement balances --------------------------------------------------------

frmOpenItemsReport::frmOpenItemsReport() : ReportDialog(QStringLiteral("frmOpenItemsReport"), openItemsOptions())
{
    setWindowTitle(QStringLiteral("Open Items"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Open Items")));

    auto* rates = new QGridLayout;
    // Index 2 of Label1 gets no label here, so code that handles these labels must name the
    // indexes, as applyTitleRules does, and not loop over the array.
    Label1[0] = openItemsLabel(this, QStringLiteral("Interest Rate: "), 0);
    Label1[1] = openItemsLabel(this, QStringLiteral("%"), 1);
    Label1[3] = openItemsLabel(this, QStringLiteral("Attorney's Fee:"), 3);
    Label1[4] = openItemsLabel(this, QStringLiteral("%"), 4);
    txtRate = new QLineEdit(QStringLiteral("0"), this);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtAttyFee = new QLineEdit(QStringLiteral("0"), this);
    txtAttyFee->setObjectName(QStringLiteral("txtAttyFee"));
    rates->addWidget(Label1[0], 0, 0);
    rates->addWidget(txtRate, 0, 1);
    rates->addWidget(Label1[1], 0, 2);
    rates->addWidget(Label1[3], 1, 0);
    rates->addWidget(txtAttyFee, 1, 1);
    rates->addWidget(Label1[4], 1, 2);
    page->addLayout(rates);

    QGroupBox* options = buildReportOptions(this);
    chkExclude = new QCheckBox(QStringLiteral("Exclude Zero (0)"), options);
    chkExclude->setObjectName(QStringLiteral("chkExclude"));
    chkExclude->setVisible(false);
    // insertWidget belongs to the box layout and not to QLayout, hence the cast. It is unchecked
    // and relies on buildReportOptions giving the group a QVBoxLayout.
    static_cast<QVBoxLayout*>(options->layout())->insertWidget(0, chkExclude);
    page->addWidget(options);
    auto* hint = new QLabel(QLatin1String(kRefundHint), this);
    hint->setObjectName(QStringLiteral("Label3"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    // The dialog starts in its open-items state, where a specific account is required;
    // applyTitleRules opens "All" for confinement balances.
    optOption[0]->setEnabled(false);
    optOption[1]->setChecked(true);
}

void frmOpenItemsReport::applyTitleRules()
{
    // Any title that is not a confinement one is treated as open items, and its own wording is
    // replaced by "Open Items" in both banner labels and the window title.
    const bool confinement = isConfinementBalances(reportType());
    const QString title = confinement ? reportType() : QStringLiteral("Open Items");
    lblTitle->setText(title);
    lblSTitle->setText(title);
    setWindowTitle(title);
    // Open items need one account, so "Specific" is checked and the code box and find button are
    // made usable. The return keeps the confinement changes below from applying.
    if (!confinement) {
        optOption[1]->setChecked(true);
        txtAccount[0]->setEnabled(true);
        cmdFind->setEnabled(true);
        return;
    }
    // The casts give all the elements one type; without them the braced list mixes label and
    // line-edit pointers and the loop does not compile. Interest and attorney's fee have no place
    // in confinement balances, so both rows go.
    for (QWidget* w : {static_cast<QWidget*>(Label1[0]), static_cast<QWidget*>(Label1[1]), static_cast<QWidget*>(Label1[3]),
                       static_cast<QWidget*>(Label1[4]), static_cast<QWidget*>(txtRate), static_cast<QWidget*>(txtAttyFee)})
        titleShows(w, false);
    titleEnables(optOption[0], true);
    titleShows(chkExclude, true);
    optOption[0]->setChecked(true);
    // Goes with "All" being checked just above: no code can be typed or searched for until
    // "Specific" is chosen.
    txtAccount[0]->setEnabled(false);
    cmdFind->setEnabled(false);
}

void frmOpenItemsReport::print()
{
    // The tests run in order and stop at the first refusal, so two negative rates bring up only
    // the interest message. Nothing is printed until both pass.
    if (refuseNegativeRate(txtRate, QStringLiteral("The interest rate cannot be negative."))
        || refuseNegativeRate(txtAttyFee, QStringLiteral("The attorney's fee cannot be negative.")))
        return;
    printReport([this] {
        OpenItemsChoices c;
        c.reportType = reportType();
        c.hospNum = HospNum;
        c.patientName = PatientName;
        c.patientAddress = PatientAddress;
        c.code = txtAccount[0]->text();
        // Under "All" the confinement balances are every account's, whatever code was typed
        // under "Specific" before.
        if (isConfinementBalances(c.reportType) && optOption[0]->isChecked())
            c.code.clear();
        c.excludeZero = chkExclude->isChecked();
        // Both rates travel as the text of their boxes, with no conversion to a number here.
        c.rate = txtRate->text();
        c.fee = txtAttyFee->text();
        c.headName = txtCollector[1]->text();
        c.headTitle = sectionHeadTitle();
        c.address = ModVELK::HospitalInfo.Address1;
        c.ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
        // Only open items name a company. For confinement balances the lookup is skipped and both
        // company fields stay empty, even when a specific code was given.
        if (!isConfinementBalances(c.reportType)) {
            const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(c.code);
            c.companyName = holder.company;
            c.companyAddress = holder.address;
        }
        return openItemsReport(c);
    });
}

} // namespace accounts
