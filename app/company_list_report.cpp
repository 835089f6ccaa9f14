/*
 * Shows three radio options and prints the company list for the one chosen. WhatReport has to be
 * set before the form loads, since formLoad takes the caption from it and cmdPrint_Click prints
 * only for the value it knows. The print handler turns the checked option into a code, passes it
 * to the report and then opens the viewer; a database error on the way ends in a message box.
 */
#include "app/company_list_report.h"
#include "app/database_error.h"
#include "platform/ui/window_catalog.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmReports::frmReports() : ui::Form(QStringLiteral("frmReports"))
{
    setWindowTitle(QStringLiteral("Report Viewing"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optAll = new QRadioButton(QStringLiteral("Active and InActive"), Frame1);
    optAll->setObjectName(QStringLiteral("optAll"));
    // The buttons share the parent Frame1, which makes them exclusive. With one checked from the
    // start, the getters below can take "neither active nor inactive" to mean all.
    optAll->setChecked(true);
    optActive = new QRadioButton(QStringLiteral("Active "), Frame1);
    optActive->setObjectName(QStringLiteral("optActive"));
    optInactive = new QRadioButton(QStringLiteral("Inactive Only"), Frame1);
    optInactive->setObjectName(QStringLiteral("optInactive"));
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(optAll);
    options->addWidget(optActive);
    options->addWidget(optInactive);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Created without a parent: page->addLayout below takes ownership of it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    page->addLayout(buttons);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { unload(); });
}

void frmReports::formLoad()
{
    // Trimming serves the test only: a blank name keeps the caption set in the constructor, any
    // other is shown exactly as given.
    if (!WhatReport.trimmed().isEmpty())
        setWindowTitle(WhatReport);
}

QString frmReports::GetReportType() const
{
    // With optInactive checked the first test fails and the second gives "9"; "1" is what remains
    // when neither is checked.
    return optActive->isChecked() ? QStringLiteral("8") : optInactive->isChecked() ? QStringLiteral("9") : QStringLiteral("1");
}

QString frmReports::GetRevenueType() const
{
    return optActive->isChecked() ? QStringLiteral("2") : optInactive->isChecked() ? QStringLiteral("3") : QStringLiteral("1");
}

QString frmReports::GetRoomType() const
{
    return optActive->isChecked() ? QStringLiteral("2") : optInactive->isChecked() ? QStringLiteral("9") : QStringLiteral("1");
}

void frmReports::cmdPrint_Click()
{
    // The comparison is exact, so "Company" or a trailing space prints nothing, and no message
    // says so.
    if (WhatReport != QLatin1String("COMPANY"))
        return;
    try {
        // The values are ordered, and the option's code comes last: with optActive checked the
        // fourth value is "8".
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("listcompany.rpt")),
                            {db::Value(ModVELK::HospitalInfo.Address1), db::Value(QStringLiteral("MERIDALE")),
                             db::Value(QString()), db::Value(GetReportType())});
        ModVELK::ShowReport(false, QStringLiteral("List of Company"), false, true);
    } catch (const db::Error& e) {
        // The command has no handler of its own: the error ends it with its description.
        app::reportDatabaseError(QStringLiteral("The report could not be printed."), e, QString(), u"app");
    }
}

namespace {
// A namespace-scope object, so its constructor runs during static initialisation; the lambda makes
// a new form at each call.
const ui::CatalogEntry frmReportsEntry(QStringLiteral("frmReports"), [] { return std::make_unique<frmReports>(); });
} // namespace
