/*
 * Asks for one date and prints the report its title names. openReportDate hands the title, the
 * opener's adjustments and the modality to presentDialog; setReportType keeps the title before
 * loading, because formLoad copies it into the banner. OK then takes one of three ways: a batch
 * job title is refused with a message, a rental title sends the date out through the shared
 * app::batchAssessRequest, and other titles go to printDayReport with what choices() gathers.
 */
#include "reports/period/report_date.h"
#include "reports/period/batch_jobs.h"
#include "reports/period/dialog_parts.h"
#include "app/batch_assess_request.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace period {

namespace {

const ui::CatalogEntry dateCatalogEntry(QStringLiteral("frmReportDate"), [] { return std::make_unique<frmReportDate>(); });

// The server's date at log-in: the day the office works on, even past midnight.
QDate logInDay()
{
    // CurDate is text, so it is trimmed and parsed; when the parse fails, the workstation's date
    // stands in.
    bool ok = false;
    const QDateTime d = db::parseDate(ModVELK::HospitalInfo.CurDate.trimmed(), &ok);
    return ok ? d.date() : ui::now().date();
}

} // namespace

frmReportDate::frmReportDate() : ui::Form(QStringLiteral("frmReportDate"))
{
    setWindowTitle(QString());
    auto* banner = titleBanner(*this, QStringLiteral("Label2"), Label2);

    auto* grid = new QGridLayout;
    Label1[0] = new QLabel(QStringLiteral(" Discharge Date"), this);
    Label1[0]->setObjectName(ui::controlName(QStringLiteral("Label1"), 0));
    dtpReportDate = new controls::DatePicker(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    dtpReportDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpReportDate->setCalendarPopup(true);
    Label1[0]->setBuddy(dtpReportDate);
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(dtpReportDate, 0, 1);

    auto* buttons = okCancelButtons(*this, QStringLiteral("cmdOptions"), cmdOptions, [this](int i) { cmdOptions_Click(i); });

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addLayout(buttons);
    // The fixed size follows the layout, so the dialog resizes itself when an opener changes the
    // label's text.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReportDate::formLoad()
{
    dtpReportDate->setDate(logInDay());
    Label2[0]->setText(m_reportType);
    Label2[1]->setText(m_reportType);
}

void frmReportDate::setReportType(const QString& title)
{
    // The title must be stored before load(), since formLoad reads it. The labels are set again
    // afterwards, so they show the new title even if the load does not run formLoad.
    m_reportType = title;
    load();
    Label2[0]->setText(title);
    Label2[1]->setText(title);
}

DateChoices frmReportDate::choices() const
{
    DateChoices c;
    c.reportType = m_reportType;
    c.date = dtpReportDate->date();
    c.collectors = ModVELK::Collectors;
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.address = ModVELK::HospitalInfo.Address1;
    return c;
}

void frmReportDate::cmdOptions_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    // The dialog has one date, so the refusal gets it as both start and end; the dialog stays open
    // for another choice.
    if (titleIsBatchJob(m_reportType)) {
        ui::msgBox(batchJobRefusal(m_reportType, dtpReportDate->date(), dtpReportDate->date()), ui::Exclamation);
        dtpReportDate->setFocus();
        return;
    }
    if (titleAssessesRentals(m_reportType))
        assessRentals();
    else
        print();
}

void frmReportDate::assessRentals()
{
    // The assessment lives with the rentals and asks its own questions and tells its outcome;
    // this dialog closes only when it ran.
    app::BatchAssessRequest& request = app::batchAssessRequest;
    // The false clears the mark of an earlier run, which would otherwise close the dialog. The
    // command has to set executed before run() returns, because it is read straight after.
    request = {dtpReportDate->date(), false};
    app::commands::run(QLatin1String(app::kBatchAssessRentalsCommand));
    if (request.executed)
        unload();
}

void frmReportDate::print()
{
    printDayReport(*this, m_reportType, [this] { return dateReport(choices()); });
}

void openReportDate(const QString& title, const std::function<void(frmReportDate&)>& adjust, bool modal)
{
    presentDialog<frmReportDate>(title, adjust, modal);
}

} // namespace period
