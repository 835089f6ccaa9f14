/*
 * Collects a remittance date, a report period and a layout, then loads the matching report, offers
 * it for export and shows it. The click handler turns the choices into a file name and a list of
 * values through two static helpers that read nothing from the form. The three stages run in a
 * fixed order on the same report, and a failure while loading or exporting ends the click with a
 * message, leaving the choices as they were.
 */
#include "doctors/acct_conso.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace doctors {

namespace {
QString consoDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

// The two flags add independent suffixes, with "_Details" before "_WTax". Both set gives
// "rptDoctorsReport_Acctng_Consolidated_Details_WTax.rpt"; neither gives
// "rptDoctorsReport_Acctng_Consolidated.rpt".
QString frmAcctConso::reportFile(bool detailed, bool groupByTax)
{
    return QStringLiteral("rptDoctorsReport_Acctng_Consolidated") + (detailed ? QStringLiteral("_Details") : QString()) +
           (groupByTax ? QStringLiteral("_WTax") : QString()) + QStringLiteral(".rpt");
}

// Values reach the report by position, so the order here must not change. Dates go as text such as
// "03/05/2024", and an invalid QDate becomes an empty string.
std::vector<db::Value> frmAcctConso::reportValues(const QDate& remittance, const QString& hospital, const QDate& start,
                                                  const QDate& end)
{
    return {db::Value(consoDate(remittance)), db::Value(hospital), db::Value(QStringLiteral(" - BANK COPY")),
            db::Value(consoDate(start)), db::Value(consoDate(end))};
}

frmAcctConso::frmAcctConso() : ui::Form(QStringLiteral("frmAcctConso"))
{
    setWindowTitle(QStringLiteral("Disbursement - Accounting Report (Consolidated)"));
    // The index does not follow the screen: picker 1 is the remittance date, while 0 and 2 are the
    // start and end of the period. The click handler reads them by these numbers.
    for (int i = 0; i < 3; ++i) {
        dtpReportDate[i] = new controls::DatePicker(this);
        dtpReportDate[i]->setObjectName(ui::controlName(QStringLiteral("dtpReportDate"), i));
        dtpReportDate[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    auto* remittance = new QLabel(QStringLiteral("Remittance Date"), this);
    remittance->setObjectName(ui::controlName(QStringLiteral("Label1"), 0));
    auto* period = new QLabel(QStringLiteral("Report Date:"), this);
    period->setObjectName(ui::controlName(QStringLiteral("Label1"), 1));
    auto* to = new QLabel(QStringLiteral("to"), this);
    to->setObjectName(QStringLiteral("Label2"));

    auto* fraReportType = new QGroupBox(QStringLiteral("Report Type"), this);
    fraReportType->setObjectName(QStringLiteral("fraReportType"));
    optDetailed = new QRadioButton(QStringLiteral("Detailed"), fraReportType);
    optDetailed->setObjectName(QStringLiteral("optDetailed"));
    optSummary = new QRadioButton(QStringLiteral("Summary"), fraReportType);
    optSummary->setObjectName(QStringLiteral("optSummary"));
    auto* types = new QHBoxLayout(fraReportType);
    types->addWidget(optDetailed);
    types->addWidget(optSummary);
    chkGroupbyTax = new QCheckBox(QStringLiteral("Group by WTax"), this);
    chkGroupbyTax->setObjectName(QStringLiteral("chkGroupbyTax"));

    cmdSave = new QPushButton(QStringLiteral("&OK"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(remittance, 0, 0);
    grid->addWidget(dtpReportDate[1], 0, 1);
    grid->addWidget(period, 1, 0);
    grid->addWidget(dtpReportDate[0], 1, 1);
    grid->addWidget(to, 1, 2);
    grid->addWidget(dtpReportDate[2], 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addWidget(fraReportType);
    page->addWidget(chkGroupbyTax);
    page->addLayout(buttons);
    // Without these calls the focus would follow creation order, 0 then 1, although picker 1 sits
    // in the row above.
    setTabOrder(dtpReportDate[1], dtpReportDate[0]);
    setTabOrder(dtpReportDate[0], dtpReportDate[2]);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmAcctConso::formLoad()
{
    const QDate today = ui::now().date();
    for (auto* d : dtpReportDate)
        d->setDate(today);
    // Radio buttons with the same parent exclude each other, so checking Summary also clears
    // Detailed.
    optSummary->setChecked(true);
}

void frmAcctConso::cmdSave_Click()
{
    // The path is kept because loading and the export offer must name the same file.
    const QString path = ModVELK::ReportFile(reportFile(optDetailed->isChecked(), chkGroupbyTax->isChecked()));
    try {
        // The pointer object dies with the try block, before the catch body runs, so it is already
        // gone when the error is reported.
        ui::BusyPointer busy;
        ModVELK::LoadReport(path, reportValues(dtpReportDate[1]->date(), ModVELK::HospitalInfo.Company,
                                               dtpReportDate[0]->date(), dtpReportDate[2]->date()));
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The consolidated report could not be opened."), e, QString(), u"doctors");
        return;
    }
    // A second try block lets the message say that the export failed rather than the opening.
    try {
        app::OfferReportExport(path, app::ExportQuestion::File);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The consolidated report could not be exported."), e, QString(), u"doctors");
        return;
    }
    ModVELK::ShowReport(false, QStringLiteral("P. S. Disbursements"), false, true);
}

void OpenAcctConso() { ui::form<frmAcctConso>().showModeless(); }

// Built during static initialisation; it ties the window's name to a function that creates the
// form.
const ui::CatalogEntry frmAcctConsoEntry(QStringLiteral("frmAcctConso"), [] { return std::make_unique<frmAcctConso>(); });

} // namespace doctors
