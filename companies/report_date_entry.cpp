/*
 * Asks for a date range and either prints a report for it or hands the range back to the opener.
 * The opener sets FormType and ReportType first; formLoad turns them into starting dates and
 * visible choices. On OK the entries are gathered into one DateEntryChoices, and dateEntryReport
 * decides the path: a result with a file name is printed and the dialog stays open, one without
 * makes it store the dates and close. The opener must therefore read StartDate, EndDate and
 * HandedBack after the modal show.
 */
#include "companies/report_date_entry.h"
#include "companies/company_reports.h"
#include "companies/company_statements.h"
#include "controls/date_picker.h"
#include "app/modvelk.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace companies {

// The catalogue gets a factory, as widgets cannot be made before the QApplication exists.
static const ui::CatalogEntry frmReportDateEntryEntry(QStringLiteral("frmReportDateEntry"), [] {
    return std::make_unique<frmReportDateEntry>();
});

frmReportDateEntry::frmReportDateEntry() : ui::Form(QStringLiteral("frmReportDateEntry"))
{
    setWindowTitle(QStringLiteral("Enter Report Date"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Enter Report Date"), this);
    // Sets up both pickers alike; the display format matches the text that OK produces from their
    // dates.
    auto picker = [this](const char* name) {
        auto* d = new controls::DatePicker(this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dtStartDate = picker("dtStartDate");
    dtEndDate = picker("dtEndDate");
    auto* lblFrom = new QLabel(QStringLiteral("From"), this);
    auto* lblTo = new QLabel(QStringLiteral("To"), this);
    auto* dates = new QGridLayout;
    dates->addWidget(lblFrom, 0, 0);
    dates->addWidget(dtStartDate, 0, 1);
    dates->addWidget(lblTo, 1, 0);
    dates->addWidget(dtEndDate, 1, 1);

    chkCutOff = new QCheckBox(QStringLiteral("with Cut-Off"), this);
    chkCutOff->setObjectName(QStringLiteral("chkCutOff"));
    // Stays hidden unless the opener shows it, and formLoad does not touch it, so a choice made
    // before the show is kept.
    chkCutOff->setVisible(false);
    chkDepartment = new QCheckBox(QStringLiteral("Department"), this);
    chkDepartment->setObjectName(QStringLiteral("chkDepartment"));
    optPaidPRAV = new QRadioButton(QStringLiteral("Paid PRAV"), this);
    optPaidPRAV->setObjectName(QStringLiteral("optPaidPRAV"));
    optPostedPRAV = new QRadioButton(QStringLiteral("Posted PRAV"), this);
    optPostedPRAV->setObjectName(QStringLiteral("optPostedPRAV"));
    optUnpaidPRAV = new QRadioButton(QStringLiteral("Unpaid PRAV"), this);
    optUnpaidPRAV->setObjectName(QStringLiteral("optUnpaidPRAV"));
    // The three buttons share a parent and so exclude each other; checking one at the start means
    // a choice is always made.
    optPaidPRAV->setChecked(true);

    const QString captions[2] = {QStringLiteral("&OK       "), QStringLiteral("&Cancel")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(captions[i], this);
        // The index in the name ties each button to connectArray below, which passes it to
        // cmdOptions_Click: 0 is OK and 1 is Cancel.
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        buttons->addWidget(cmdOptions[i]);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(dates);
    page->addWidget(chkCutOff);
    page->addWidget(chkDepartment);
    page->addWidget(optPaidPRAV);
    page->addWidget(optPostedPRAV);
    page->addWidget(optUnpaidPRAV);
    page->addLayout(buttons);

    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this](int i) { cmdOptions_Click(i); });
}

// Chooses the starting range from FormType. With today at 15 August 2024, type 2 gives 08/08 to
// 08/15, type 3 gives 07/01 to 12/31, and type 4 gives 08/01 to 08/15.
void frmReportDateEntry::formLoad()
{
    CloseForm = false;
    const QDate today = ui::now().date();
    QDate from, to;
    switch (FormType) {
    case 1: case 5: case 6:
        from = to = today;
        break;
    case 2:
        from = today.addDays(-7);
        to = today;
        break;
    case 3:
        // The half-year that holds today: June still gives January to June, and July starts the
        // second half. The end may lie after today.
        from = today.month() > 6 ? QDate(today.year(), 7, 1) : QDate(today.year(), 1, 1);
        to = today.month() > 6 ? QDate(today.year(), 12, 31) : QDate(today.year(), 6, 30);
        break;
    case 4:
        from = QDate(today.year(), today.month(), 1);
        to = today;
        break;
    // An unlisted type leaves both dates invalid, so the tests below skip them and the pickers
    // keep the dates they had.
    default:
        break;
    }
    if (from.isValid())
        dtStartDate->setDate(from);
    if (to.isValid())
        dtEndDate->setDate(to);
    // The department box and the PRAV choices serve that one report only. Hidden buttons keep
    // their state, so pravKind is still filled for other reports.
    if (ReportType != QLatin1String("PRAV Report"))
        for (QWidget* w : std::initializer_list<QWidget*>{chkDepartment, optPaidPRAV, optPostedPRAV, optUnpaidPRAV})
            w->setVisible(false);
}

// Cancel closes with CloseForm set and stores no dates; an index other than 0 or 1 does nothing.
void frmReportDateEntry::cmdOptions_Click(int index)
{
    if (index == 1) {
        CloseForm = true;
        unload();
        return;
    }
    if (index != 0)
        return;
    DateEntryChoices choices;
    choices.reportType = ReportType;
    choices.site = ModVELK::HospitalInfo.ClientName;
    choices.from = dtStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    choices.to = dtEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    choices.hospitalName = ModVELK::HospitalInfo.Company;
    choices.hospitalAddress = ModVELK::HospitalInfo.Address1;
    // Without a current user the name is left empty.
    choices.userName = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeename() : QString();
    choices.cutOff = chkCutOff->isChecked();
    choices.department = chkDepartment->isChecked();
    // The codes do not follow the order of the buttons: paid is "0", posted is "2" and unpaid is
    // "1".
    choices.pravKind = optPaidPRAV->isChecked() ? QStringLiteral("0") : optPostedPRAV->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    const CompanyReport report = dateEntryReport(choices);
    // A file name means the choices matched a report; an empty one means the range itself is what
    // the opener wants.
    if (!report.file.isEmpty()) {
        // The dialog stays open for another range or report.
        printCompanyReport([&report] { return report; }, this);
        return;
    }
    // Stored before unload(), because the opener reads them as soon as the modal show returns.
    // HandedBack tells it that OK, not Cancel, ended the dialog.
    StartDate = dtStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    EndDate = dtEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    HandedBack = true;
    unload();
}

void frmReportDateEntry::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no keys of its own; Escape, like the close box, leaves without dates.
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    // This override replaces the base form's key handling, so keys other than Escape must be
    // passed on to it.
    ui::Form::keyPressEvent(event);
}

} // namespace companies
