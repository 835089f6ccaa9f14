/*
 * Runs a payment summary dialog whose controls depend on the report title. applyTitleRules first
 * resets the dialog, then shows and enables what the title needs and, for the over-all collection
 * titles, sets a period kind with matching dates. That kind stays in m_periodKind, and print tests
 * the dates against it before making the report. Titles outside that group skip the period test
 * and have the account holder's name and address read instead.
 */
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/msgbox.h"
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

const ui::CatalogEntry paymentSummaryCatalogEntry(QStringLiteral("frmPaymentSummary"), [] { return std::make_unique<frmPaymentSummary>(); });

FrameOptions paymentSummaryOptions()
{
    FrameOptions o;
    // "All" empties the code only; the name box keeps its text.
    o.allClearsAccount = false;
    o.codeFocusSelectsSpecific = false;
    return o;
}

const char* const kPaymentSummaryHint = "Enter Account Number for specific company  or <ESC>/Cancel to exit";

} // namespace

frmPaymentSummary::frmPaymentSummary() : ReportDialog(QStringLiteral("frmPaymentSummary"), paymentSummaryOptions())
{
    setWindowTitle(QStringLiteral("Payment Summary"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QStringLiteral("Payment Summary")));

    QGroupBox* dates = buildPeriod(QStringLiteral("fraDate"), QStringLiteral("Report Date"));
    // The cast is unchecked: it relies on buildPeriod giving its group box a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(dates->layout());
    const char* kinds[] = {"Yearly", "Monthly", "Weekly", "Daily"};
    auto* kindRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        optDate[i] = new QRadioButton(QLatin1String(kinds[i]), dates);
        optDate[i]->setObjectName(ui::controlName(QStringLiteral("optDate"), i));
        kindRow->addWidget(optDate[i]);
        // Button i stands for kind i + 1, so Monthly, at index 1, sets kind "2". Kind "5" has no
        // button and comes from a title in applyTitleRules.
        connect(optDate[i], &QRadioButton::clicked, this, [this, i] { SetPeriodDefaults(QString::number(i + 1)); });
    }
    grid->addLayout(kindRow, 2, 0, 1, 2);
    // setChecked emits no clicked, so this tick sets neither the dates nor m_periodKind.
    optDate[1]->setChecked(true);
    page->addWidget(dates);

    QGroupBox* options = buildReportOptions(this);
    chkPF = new QCheckBox(QStringLiteral("With Professional Fee"), options);
    chkPF->setObjectName(QStringLiteral("chkPF"));
    options->layout()->addWidget(chkPF);
    page->addWidget(options);
    // "All" empties the code box only; the frame's own click disables it.
    connect(optOption[0], &QRadioButton::clicked, this, [this] { txtAccount[0]->clear(); });

    chkCurrent = new QCheckBox(QStringLiteral("Currently Confined"), this);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    page->addWidget(chkCurrent);
    auto* hint = new QLabel(QLatin1String(kPaymentSummaryHint), this);
    hint->setObjectName(QStringLiteral("Label3"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    optOption[1]->setChecked(true);
}

// Dates and kind are set together. The user may edit the dates afterwards; the kind stays, and
// print judges the edited dates by it.
void frmPaymentSummary::SetPeriodDefaults(const QString& kind)
{
    const CollectionPeriod::Dates d = CollectionPeriod::defaults(kind, ui::now().date(), logInDate());
    dtpBeginningDate->setDate(d.start);
    dtpEndingDate->setDate(d.end);
    m_periodKind = kind;
}

void frmPaymentSummary::applyTitleRules()
{
    // A dialog open for another title starts again as a new opening would.
    const QDate logIn = logInDate();
    dtpBeginningDate->setDate(logIn);
    dtpEndingDate->setDate(logIn);
    // An empty kind means none has been chosen. Ticking Monthly below does not fill it, since the
    // buttons react to clicked.
    m_periodKind.clear();
    optDate[1]->setChecked(true);
    optOption[1]->setChecked(true);
    txtAccount[0]->setEnabled(true);
    cmdFind->setEnabled(true);

    const QString t = reportType().toUpper();
    // The year buttons and their neighbours are offered for these two titles only; the other
    // over-all titles have a fixed kind.
    const bool periodic = t == QLatin1String("OVER ALL COLLECTION REPORT") || t == QLatin1String("OVER ALL COLLECTION SUMMARY REPORT");
    // The remaining titles keep the reset state: a specific account, its box and button enabled,
    // and no period kind.
    if (!isOverAllCollection(reportType())) {
        titleShows(chkPF, false);
        for (QRadioButton* o : optDate)
            titleShows(o, false);
        return;
    }
    titleShows(chkPF, true);
    for (QRadioButton* o : optDate)
        titleShows(o, periodic);
    // The over-all titles cover every account, so the specific choice is closed to the user.
    titleEnables(optOption[0], true);
    titleEnables(optOption[1], false);
    // Selecting "All" by code runs no click handler, so the box is emptied and disabled by hand
    // below.
    optOption[0]->setChecked(true);
    txtAccount[0]->clear();
    txtAccount[0]->setEnabled(false);
    cmdFind->setEnabled(false);
    // Kind "2" agrees with the Monthly button ticked above. The title by year gets "5" and any
    // other over-all title "1", with no button shown for either.
    if (periodic)
        SetPeriodDefaults(QStringLiteral("2"));
    else
        SetPeriodDefaults(t == QLatin1String("OVER ALL COLLECTION BY YEAR") ? QStringLiteral("5") : QStringLiteral("1"));
}

void frmPaymentSummary::print()
{
    if (isOverAllCollection(reportType())) {
        // An empty text means the period passes; otherwise the text is the message itself, and
        // nothing is printed.
        const QString fault = CollectionPeriod::fault(m_periodKind, dtpBeginningDate->date(), dtpEndingDate->date(), ui::now().date());
        if (!fault.isEmpty()) {
            ui::msgBox(fault, ui::Critical, QStringLiteral("Warning!!!"));
            return;
        }
    }
    printReport([this] {
        PaymentSummaryChoices c;
        c.title = reportType();
        c.start = dtpBeginningDate->date();
        c.end = dtpEndingDate->date();
        c.all = optOption[0]->isChecked();
        c.code = txtAccount[0]->text();
        c.withPF = chkPF->isChecked();
        c.currentlyConfined = chkCurrent->isChecked();
        c.periodKind = m_periodKind;
        c.hospitalName = ModVELK::HospitalInfo.Company;
        c.address = ModVELK::HospitalInfo.Address1;
        c.ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
        // The over-all titles name no account, so the lookup is left out for them and the company
        // fields keep their initial state.
        if (!isOverAllCollection(c.title)) {
            const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(c.code);
            c.companyName = holder.company;
            c.companyAddress = holder.address;
        }
        return paymentSummaryReport(c);
    });
}

void openPaymentSummary(const QString& title, bool modal)
{
    frmPaymentSummary& dialog = ui::form<frmPaymentSummary>();
    // The title is set before the dialog is shown, in both the modal and the modeless case.
    dialog.setReportType(title);
    if (modal)
        dialog.showModal();
    else
        dialog.showModeless();
}

} // namespace accounts
