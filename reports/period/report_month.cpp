#include "reports/period/report_month.h"
#include "app/database_error.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/suite/current_user.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/period/report_frame.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace period {

namespace {

const ui::CatalogEntry monthCatalogEntry(QStringLiteral("frmReportMonth"), [] { return std::make_unique<frmReportMonth>(); });

} // namespace

frmReportMonth::frmReportMonth() : ui::Form(QStringLiteral("frmReportMonth"))
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QString(), this);
    Label2[0] = banner->title();
    Label2[1] = banner->shadow();
    Label2[0]->setObjectName(ui::controlName(QStringLiteral("Label2"), 0));
    Label2[1]->setObjectName(ui::controlName(QStringLiteral("Label2"), 1));

    auto* grid = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Report Month"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dtpReportDate = new controls::DatePicker(this);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    dtpReportDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dtpReportDate->setCalendarPopup(true);
    Label1->setBuddy(dtpReportDate);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dtpReportDate, 0, 1);
    chkPF = new QCheckBox(QStringLiteral("Exclude PF"), this);
    chkPF->setObjectName(QStringLiteral("chkPF"));
    chkCutOff = new QCheckBox(QStringLiteral("with Cut-off"), this);
    chkCutOff->setObjectName(QStringLiteral("chkCutOff"));
    chkPF->setVisible(false);
    chkCutOff->setVisible(false);
    grid->addWidget(chkPF, 1, 0);
    grid->addWidget(chkCutOff, 1, 1);

    const char* captions[2] = {"&OK    ", "&Cancel"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        buttons->addWidget(cmdOptions[i]);
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    }
    setCancelButton(cmdOptions[1]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReportMonth::formLoad()
{
    dtpReportDate->setDate(ui::now().date());
    Label2[0]->setText(m_reportType);
    Label2[1]->setText(m_reportType);
}

void frmReportMonth::setReportType(const QString& title)
{
    m_reportType = title;
    load();
    Label2[0]->setText(title);
    Label2[1]->setText(title);
}

MonthChoices frmReportMonth::choices() const
{
    MonthChoices c;
    c.reportType = m_reportType;
    c.month = monthOf(dtpReportDate->date());
    c.excludePF = chkPF->isChecked();
    c.cutOff = chkCutOff->isChecked();
    c.collectors = ModVELK::Collectors;
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.address = ModVELK::HospitalInfo.Address1;
    if (ModVELK::CurrentUser)
        c.userCode = ModVELK::CurrentUser->employeecode();
    return c;
}

void frmReportMonth::cmdOptions_Click(int index)
{
    if (index == 1) {
        m_startDate.clear();
        m_endDate.clear();
        unload();
        return;
    }
    // Kept before any report opens: an opener reads them once the dialog has closed.
    const MonthRange month = monthOf(dtpReportDate->date());
    m_startDate = month.first.toString(QStringLiteral("MM/dd/yyyy"));
    m_endDate = month.last.toString(QStringLiteral("MM/dd/yyyy"));
    print();
}

void frmReportMonth::print()
{
    try {
        DayReport report;
        QString path;
        {
            ui::BusyPointer busy(this);
            if (titleNamesCollectors(m_reportType))
                ModVELK::LoadCollectors();
            report = monthReport(choices());
            // A title the dialog holds no report for prints nothing.
            if (report.file.isEmpty())
                return;
            // The breakdown reads what its procedure has just summed for this user and day.
            if (!report.procedure.isEmpty())
                ModVELK::CurrentUser->SQLCONNECTION()->execute(report.procedure);
            path = ModVELK::ReportFile(report.file);
            ModVELK::LoadReport(path, report.values);
            if (!report.subreport.isEmpty())
                ModVELK::LoadSubreport(report.subreport, report.subreportValues);
        }
        unload();
        showLoadedReport(path, report.groupTree, report.caption);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"period");
    }
}

frmReportMonth& openReportMonth(const QString& title, const std::function<void(frmReportMonth&)>& adjust, bool modal)
{
    auto& f = ui::form<frmReportMonth>();
    if (f.isVisible()) {
        // The one instance is open modeless: a new request brings it forward as it is.
        f.raise();
        f.activateWindow();
        return f;
    }
    f.setReportType(title);
    if (adjust)
        adjust(f);
    if (modal)
        f.showModal();
    else
        f.showModeless();
    return f;
}

} // namespace period
