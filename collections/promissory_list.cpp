/*
 * Asks for the scope, period and sort order of the promissory note list, loads the report with
 * them and shows it. The choices live in the controls until OK, when cmdOK_Click() checks the
 * period, passes the five values to ModVELK and closes the form. Loading must succeed before the
 * form goes away, so a database failure there leaves the choices on screen for another try. Export
 * and display come after that and work on the report ModVELK has loaded.
 */
#include "collections/promissory_list.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace collections {

// The report takes these five by position. Both dates are sent even when "Y" asks for all notes.
std::vector<db::Value> promissoryListValues(QDate start, QDate end, bool byPatientName, const QString& address, bool all)
{
    const QString form = QStringLiteral("MM/dd/yyyy");
    return {db::Value(start.toString(form)), db::Value(end.toString(form)),
            db::Value(byPatientName ? QStringLiteral("P") : QStringLiteral("D")), db::Value(address),
            db::Value(all ? QStringLiteral("Y") : QStringLiteral("N"))};
}

frmPromisoryNoteReport::frmPromisoryNoteReport() : ui::Form(QStringLiteral("frmPromisoryNoteReport"))
{
    setWindowTitle(QStringLiteral("Promissory Note"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Promissory Note"), this);
    banner->title()->setObjectName(QStringLiteral("label2"));

    const char* const scopes[2] = {"All", "By Period"};
    for (int i = 0; i < 2; ++i) {
        // These two buttons belong to the form and the sort buttons to their group box. Qt makes
        // radio buttons exclusive among those with the same parent, so choosing a scope leaves the
        // sort order alone.
        optReportOption[size_t(i)] = new QRadioButton(QLatin1String(scopes[i]), this);
        optReportOption[size_t(i)]->setObjectName(ui::controlName(QStringLiteral("optReportOption"), i));
        dtpPeriod[size_t(i)] = new controls::DatePicker(this);
        dtpPeriod[size_t(i)]->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[size_t(i)]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpPeriod[size_t(i)]->setCalendarPopup(true);
    }
    // Checking a button from code emits no clicked signal, so optReportOption_Click() does not run
    // here; the pickers are enabled from the start, which already fits "By Period".
    optReportOption[1]->setChecked(true);
    auto* sort = new QGroupBox(QStringLiteral("Sort Option"), this);
    sort->setObjectName(QStringLiteral("fraSort"));
    const char* const sorts[2] = {"Sort by Patient Name", "Sort by Discharge Date"};
    auto* s = new QVBoxLayout(sort);
    for (int i = 0; i < 2; ++i) {
        optSorting[size_t(i)] = new QRadioButton(QLatin1String(sorts[i]), sort);
        optSorting[size_t(i)]->setObjectName(ui::controlName(QStringLiteral("optSorting"), i));
        s->addWidget(optSorting[size_t(i)]);
    }
    optSorting[0]->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // In a Qt dialog, Enter in another field can press an auto-default button; turning this off
    // leaves Enter to the key handling set up below.
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* scope = new QHBoxLayout;
    scope->addWidget(optReportOption[0]);
    scope->addWidget(optReportOption[1]);
    scope->addStretch();
    auto* period = new QHBoxLayout;
    period->addWidget(dtpPeriod[0]);
    period->addWidget(new QLabel(QStringLiteral("to"), this));
    period->addWidget(dtpPeriod[1]);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdOK);
    bar->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(scope);
    page->addLayout(period);
    page->addWidget(sort);
    page->addLayout(bar);

    // Enter in a period picker moves on, as Tab would.
    new ui::KeyPreview(this, {.upperCase = false, .enterMovesNext = true, .escapeCloses = false});
    for (int i = 0; i < 2; ++i)
        connect(optReportOption[size_t(i)], &QRadioButton::clicked, this, [this, i] { optReportOption_Click(i); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// This object is built during static initialisation, under the same name the constructor passes to
// ui::Form. Its function makes a new form at each call.
const ui::CatalogEntry frmPromisoryNoteReportEntry(QStringLiteral("frmPromisoryNoteReport"),
                                                   [] { return std::make_unique<frmPromisoryNoteReport>(); });

void frmPromisoryNoteReport::formLoad()
{
    // The clock is read once, so both pickers start on the same day even if midnight passes in
    // between.
    const QDate today = ui::now().date();
    for (auto* d : dtpPeriod)
        d->setDate(today);
}

// Choosing "All" only greys the pickers out: their dates stay, and are still checked and sent by
// cmdOK_Click().
void frmPromisoryNoteReport::optReportOption_Click(int index)
{
    for (auto* d : dtpPeriod)
        d->setEnabled(index == 1);
}

void frmPromisoryNoteReport::cmdOK_Click()
{
    ui::setMousePointer(ui::Pointer::Hourglass);
    // The period is checked whichever scope is chosen, as the office has always had it.
    const QString format = QStringLiteral("yyyy/MM/dd");
    // With the year first, comparing the texts gives the order of the dates; in the month-first
    // form a December day would sort after a January day of the following year. Equal dates pass,
    // so a period of one day is allowed.
    if (dtpPeriod[0]->date().toString(format) > dtpPeriod[1]->date().toString(format)) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."), ui::OKOnly);
        ui::setMousePointer(ui::Pointer::Default);
        return;
    }
    // Kept in a local because the export needs the same path after the form is unloaded.
    const QString path = ModVELK::ReportFile(QStringLiteral("ListOfPromisory.rpt"));
    try {
        ModVELK::LoadReport(path, promissoryListValues(dtpPeriod[0]->date(), dtpPeriod[1]->date(), optSorting[0]->isChecked(),
                                                       ModVELK::HospitalInfo.Address1, optReportOption[0]->isChecked()));
    } catch (const db::Error& e) {
        // The pointer is restored before the message, so that the clerk does not answer it under
        // an hourglass.
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The list of promissory notes could not be printed."), e, QString(), u"collections");
        return;
    }
    // Nothing below reads the form's controls; the remaining steps use only the local path and
    // ModVELK.
    unload();
    ui::setMousePointer(ui::Pointer::Default);
    try {
        // Only this client is offered the export, and the question comes before the list is shown.
        if (ModVELK::HospitalInfo.ClientName == QLatin1String("KTV"))
            app::OfferReportExport(path, app::ExportQuestion::Report);
    } catch (const std::exception& e) {
        // A failed export still leaves the list to be seen.
        app::reportDatabaseError(QStringLiteral("The list of promissory notes could not be exported."), e, QString(), u"collections");
    }
    try {
        ModVELK::ShowReport(false, QString(), false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The list of promissory notes could not be shown."), e, QString(), u"collections");
    }
}

void frmPromisoryNoteReport::cmdCancel_Click() { unload(); }

} // namespace collections
