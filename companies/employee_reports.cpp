#include "companies/employee_reports.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "companies/transmittals.h"
#include "controls/date_picker.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace companies {

static const ui::CatalogEntry frmEmployeesPaymentsEntry(QStringLiteral("frmEmployeesPayments"),
                                                        [] { return std::make_unique<frmEmployeesPayments>(); });
static const ui::CatalogEntry frmEmployeesMedsEntry(QStringLiteral("frmEmployeesMeds"),
                                                    [] { return std::make_unique<frmEmployeesMeds>(); });

namespace employeereports {

namespace {
QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

ReportCall payments(const PaymentsRequest& r)
{
    if (r.allEmployees)
        return {QStringLiteral("EmployeesPayments_All.rpt"),
                {dateText(r.start), dateText(r.end), r.classDescription, r.address},
                QStringLiteral("Employees Payments")};
    return {QStringLiteral("EmployeesPayments.rpt"),
            {dateText(r.start), dateText(r.end), r.classCode, r.classDescription, r.address},
            QStringLiteral("Employees Payments")};
}

ReportCall medicines(const MedicinesRequest& r)
{
    const QString caption = QStringLiteral("Employees Medicines");
    switch (r.kind) {
    case MedicinesKind::Specific:
        return {QStringLiteral("EmployeesMeds.rpt"),
                {r.account.trimmed(), r.address, r.headName, r.headTitle, r.companyName.toUpper(), r.companyAddress.toUpper(),
                 r.year.toString(QStringLiteral("yyyy"))},
                caption};
    case MedicinesKind::SummaryPerYear:
        return {QStringLiteral("EmployeesMeds_SummaryPerYear.rpt"), {r.address}, caption};
    case MedicinesKind::Summary:
        break;
    }
    return {QStringLiteral("EmployeesMeds_Summary.rpt"), {r.address}, caption};
}

} // namespace employeereports

db::Connection& userConnection()
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

namespace {

// Loads the report; false (with the error shown) when it could not be opened.
bool loadReport(const ReportCall& call)
{
    try {
        ModVELK::LoadReport(ModVELK::ReportFile(call.file), call.values);
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QStringLiteral("Error"), u"companies");
        return false;
    }
}

} // namespace

// ---- payments --------------------------------------------------------------------------------

frmEmployeesPayments::frmEmployeesPayments() : ui::Form(QStringLiteral("frmEmployeesPayments"))
{
    setWindowTitle(QStringLiteral("Employees' Payments"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Employees' Payments"), this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraOptions"));
    auto* grid = new QGridLayout(frame);
    optOptions[1] = new QRadioButton(QStringLiteral("Specific Classification"), frame);
    optOptions[0] = new QRadioButton(QStringLiteral("All Employees"), frame);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        txtClass[i] = patientforms::newBox(frame, ui::controlName(QStringLiteral("txtClass"), i), i == 0 ? 10 : 0);
    }
    txtClass[1]->setReadOnly(true);
    txtClass[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), frame);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(optOptions[1], 0, 0);
    grid->addWidget(optOptions[0], 0, 1);
    grid->addWidget(txtClass[0], 1, 0);
    grid->addWidget(cmdFind, 1, 1);
    grid->addWidget(txtClass[1], 1, 2);
    auto* period = new QGroupBox(QStringLiteral("Report Period"), this);
    period->setObjectName(QStringLiteral("fraPeriod"));
    auto* dates = new QHBoxLayout(period);
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = new controls::DatePicker(period);
        dtpPeriod[i]->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    dates->addWidget(dtpPeriod[0]);
    dates->addWidget(new QLabel(QStringLiteral("to"), period));
    dates->addWidget(dtpPeriod[1]);
    const char* captions[] = {"&OK    ", "&Cancel"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        buttons->addWidget(cmdOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(frame);
    page->addWidget(period);
    page->addLayout(buttons);

    connect(optOptions[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtClass[0]->setEnabled(false);
        cmdFind->setEnabled(false);
    });
    connect(optOptions[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtClass[0]->setEnabled(true);
        cmdFind->setEnabled(true);
        txtClass[0]->setFocus();
    });
    new ui::LeaveCheck(txtClass[0], [this] { return checkClass(); }, {cmdOptions[1], optOptions[0]});
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        ModVELK::BrowseRequested = true;
        txtClass[0]->setFocus();
        if (checkClass())
            focusNextChild();
    });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { print(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { unload(); });
    new ui::KeyPreview(this);
}

void frmEmployeesPayments::formLoad()
{
    const QDate today = patientforms::today();
    for (auto* d : dtpPeriod) {
        d->setMaximumDate(today);
        d->setDate(today);
    }
    optOptions[1]->setChecked(true);
}

bool frmEmployeesPayments::checkClass()
{
    return app::searchAccountCode(app::CodeKind::BusinessClass, txtClass[0], txtClass[1]);
}

void frmEmployeesPayments::print()
{
    employeereports::PaymentsRequest r;
    r.allEmployees = optOptions[0]->isChecked();
    r.start = dtpPeriod[0]->date();
    r.end = dtpPeriod[1]->date();
    r.classCode = txtClass[0]->text();
    r.classDescription = txtClass[1]->text();
    r.address = ModVELK::HospitalInfo.Address1;
    const ReportCall call = employeereports::payments(r);
    {
        ui::BusyPointer busy;
        if (!loadReport(call))
            return;
        unload();
    }
    ModVELK::ShowReport(false, call.caption, false, true);
}

// ---- medicines -------------------------------------------------------------------------------

frmEmployeesMeds::frmEmployeesMeds() : ui::Form(QStringLiteral("frmEmployeesMeds"))
{
    setWindowTitle(QStringLiteral("Employees Medicines"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Employees Medicines"), this);
    auto* frame = new QGroupBox(QStringLiteral("Report Options"), this);
    frame->setObjectName(QStringLiteral("fraOptions"));
    auto* options = new QVBoxLayout(frame);
    const char* captions[] = {"All Accounts (Summary)", "Specific", "All Accounts (Summary Per Year"};
    for (int i = 0; i < 3; ++i) {
        optOption[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        options->addWidget(optOption[i]);
    }
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        txtAccount[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 10 : 0);
        txtCollector[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtCollector"), i), i == 0 ? 10 : 0);
    }
    txtAccount[1]->setReadOnly(true);
    txtAccount[1]->setFocusPolicy(Qt::ClickFocus);
    txtCollector[1]->setReadOnly(true);
    txtCollector[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFocusPolicy(Qt::NoFocus);
    cmdBuild = new QPushButton(QStringLiteral("..."), this);
    cmdBuild->setObjectName(QStringLiteral("cmdBuild"));
    cmdBuild->setFocusPolicy(Qt::NoFocus);
    dtpReportYear = new controls::DatePicker(this);
    dtpReportYear->setObjectName(QStringLiteral("dtpReportYear"));
    dtpReportYear->setDisplayFormat(QStringLiteral("MM/yyyy"));
    grid->addWidget(new QLabel(QStringLiteral("Account"), this), 0, 0);
    grid->addWidget(txtAccount[0], 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(txtAccount[1], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Certified by:"), this), 1, 0);
    grid->addWidget(txtCollector[0], 1, 1);
    grid->addWidget(cmdBuild, 1, 2);
    grid->addWidget(txtCollector[1], 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Discharge Date:"), this), 2, 0);
    grid->addWidget(dtpReportYear, 2, 1);
    grid->setColumnStretch(3, 1);
    auto* hint = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    const char* buttonCaptions[] = {"&OK    ", "&Cancel"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        buttons->addWidget(cmdOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(frame);
    page->addLayout(grid);
    page->addWidget(hint);
    page->addLayout(buttons);

    connect(optOption[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtAccount[0]->setEnabled(false);
        cmdFind->setEnabled(false);
    });
    connect(optOption[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtAccount[0]->setEnabled(true);
        cmdFind->setEnabled(true);
        txtAccount[0]->setFocus();
    });
    new ui::LeaveCheck(txtAccount[0], [this] { return checkAccount(); }, {cmdOptions[1], optOption[0], optOption[2]});
    new ui::LeaveCheck(txtCollector[0], [this] { return checkSectionHead(); }, {cmdOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        ModVELK::BrowseRequested = true;
        txtAccount[0]->setFocus();
        if (checkAccount())
            focusNextChild();
    });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { print(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { unload(); });
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

void frmEmployeesMeds::formLoad()
{
    const QDate today = patientforms::today();
    dtpReportYear->setMaximumDate(today);
    dtpReportYear->setDate(QDate(today.year(), today.month(), 1));
    optOption[0]->setChecked(true);
    txtAccount[0]->setEnabled(false);
    cmdFind->setEnabled(false);
    m_headTitle.clear();
}

bool frmEmployeesMeds::checkAccount()
{
    const QString text = txtAccount[0]->text();
    if (db::isNumeric(text))
        return true;
    if (!app::searchAccountCode(app::CodeKind::Company, txtAccount[0], txtAccount[1]))
        return false;
    if (ModAR::GetCompanyClass(txtAccount[0]->text()) != QLatin1String(employeereports::kMedicinesClass)) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
        ui::msgBox(QStringLiteral("This option is only allowed for Employees Medicines Benefits!"), ui::Information);
        return false;
    }
    return true;
}

bool frmEmployeesMeds::checkSectionHead()
{
    txtCollector[0]->selectAll();
    return app::checkSignatory(txtCollector[0], txtCollector[1], m_headTitle);
}

void frmEmployeesMeds::print()
{
    employeereports::MedicinesRequest r;
    r.kind = optOption[1]->isChecked()   ? employeereports::MedicinesKind::Specific
             : optOption[2]->isChecked() ? employeereports::MedicinesKind::SummaryPerYear
                                         : employeereports::MedicinesKind::Summary;
    r.address = ModVELK::HospitalInfo.Address1;
    ReportCall call;
    {
        ui::BusyPointer busy;
        if (r.kind == employeereports::MedicinesKind::Specific) {
            r.account = txtAccount[0]->text().trimmed();
            r.headName = txtCollector[1]->text();
            r.headTitle = m_headTitle;
            r.year = dtpReportYear->date();
            try {
                const TransmittalGeneration::Account a = readAccount(userConnection(), r.account);
                r.companyName = a.name;
                r.companyAddress = a.address;
            } catch (const db::Error& e) {
                app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QStringLiteral("Error"), u"companies");
                return;
            }
        }
        call = employeereports::medicines(r);
        if (!loadReport(call))
            return;
    }
    ModVELK::ShowReport(false, call.caption, false, true);
}

void OpenEmployeesPayments() { ui::form<frmEmployeesPayments>().showModal(); }
void OpenEmployeesMeds() { ui::form<frmEmployeesMeds>().showModal(); }

} // namespace companies
