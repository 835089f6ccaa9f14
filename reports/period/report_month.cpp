/*
 * Lets the user pick a month and prints the report whose title the opener supplied. That title
 * drives everything that follows: it heads the window, goes into the choices and selects the
 * report handed to printDayReport. OK keeps the month's first and last day before printing and
 * Cancel empties both, so the caller of openReportMonth can still read the outcome from the
 * returned instance.
 */
#include "reports/period/report_month.h"
#include "reports/period/dialog_parts.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/suite/current_user.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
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
    // The window bar stays blank because the two banner labels carry the report title.
    setWindowTitle(QString());
    auto* banner = titleBanner(*this, QStringLiteral("Label2"), Label2);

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
    // Hiding a box does not take it out of the choices: choices() reads both ticks whether or not
    // they can be seen, so a box left alone passes false.
    chkPF->setVisible(false);
    chkCutOff->setVisible(false);
    grid->addWidget(chkPF, 1, 0);
    grid->addWidget(chkCutOff, 1, 1);

    auto* buttons = okCancelButtons(*this, QStringLiteral("cmdOptions"), cmdOptions, [this](int i) { cmdOptions_Click(i); });

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addLayout(buttons);
    // The window follows its layout's size hint and cannot be resized by hand, so it grows when a
    // hidden box is shown.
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
    // Stored before load(), since formLoad copies m_reportType into the labels. They are set again
    // below so that they are right even when load() does not run formLoad.
    m_reportType = title;
    load();
    Label2[0]->setText(title);
    Label2[1]->setText(title);
}

MonthChoices frmReportMonth::choices() const
{
    MonthChoices c;
    c.reportType = m_reportType;
    // The day within the picked date has no effect; monthOf widens it to the whole month.
    c.month = monthOf(dtpReportDate->date());
    c.excludePF = chkPF->isChecked();
    c.cutOff = chkCutOff->isChecked();
    c.collectors = ModVELK::Collectors;
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.address = ModVELK::HospitalInfo.Address1;
    // With nobody logged on the user code keeps its default value.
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
    // Picking 02/2024 stores "02/01/2024" and "02/29/2024".
    m_startDate = month.first.toString(QStringLiteral("MM/dd/yyyy"));
    m_endDate = month.last.toString(QStringLiteral("MM/dd/yyyy"));
    print();
}

void frmReportMonth::print()
{
    // The report is passed as a function, so the boxes are read when printDayReport calls it and
    // not here.
    printDayReport(*this, m_reportType, [this] { return monthReport(choices()); });
}

frmReportMonth& openReportMonth(const QString& title, const std::function<void(frmReportMonth&)>& adjust, bool modal)
{
    return presentDialog<frmReportMonth>(title, adjust, modal);
}

} // namespace period
