/*
 * Shows the lines of one statement in a read-only grid and prints the same statement through a
 * report. The caller sets AdmissionNumber and SortType before the form loads, because formLoad
 * passes them to the server procedure and cmdPrint_Click later passes them to the report. The grid
 * is never the source of the printout: the two share just those two properties. Database errors
 * are caught in each of the two methods and shown as a message, so the window stays open after a
 * failure.
 */
#include "statements/statement_viewing.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace statements {

// Constructing this static registers the factory under the form's name, so the window can be
// created by name; each request makes a new form.
static const ui::CatalogEntry frmStatementOfAccountViewingEntry(QStringLiteral("frmStatementOfAccountViewing"), [] {
    return std::make_unique<frmStatementOfAccountViewing>();
});

QString frmStatementOfAccountViewing::linesStatement(const QString& admissionNumber, const QString& sortType)
{
    return QStringLiteral("Billing..sp_VELK_RepStatementOfAccountViewing ") + db::quoted(admissionNumber) + QStringLiteral(", ")
           + db::quoted(sortType);
}

frmStatementOfAccountViewing::frmStatementOfAccountViewing() : ui::Form(QStringLiteral("frmStatementOfAccountViewing"))
{
    setWindowTitle(QStringLiteral("Statement of Accounts"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Statement of Accounts"), this);
    auto* hint = new QLabel(QStringLiteral("Press <ESC>/Cancel to exit"), this);
    // The widgets have this form as parent, so Qt deletes them with it and the raw pointers need
    // no cleanup.
    grdLookup = new QTableWidget(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLookup->verticalHeader()->setVisible(false);
    auto* lblRecords = new QLabel(QStringLiteral("Total Records:"), this);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblRecords);
    bottom->addWidget(lblTotal);
    bottom->addStretch();
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(hint);
    page->addWidget(grdLookup, 1);
    page->addLayout(bottom);
    resize(ui::twipsToPixels(12000), ui::twipsToPixels(6500));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmStatementOfAccountViewing::formLoad()
{
    // A leading narrow column, then the procedure's columns.
    static const int widths[10] = {100, 1020, 1020, 1020, 1020, 1020, 3520, 600, 1020, 1020};
    try {
        // Throwing here sends a missing user or connection down the same path as a failed query,
        // so the user sees one kind of message.
        if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
            throw db::Error(QStringLiteral("There is no connection to the database."));
        const db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(linesStatement(AdmissionNumber, SortType));
        // With no rows the grid keeps zero columns and the total stays blank rather than showing
        // 0.
        if (!rs.rows().empty()) {
            const QStringList names = rs.fieldNames();
            // One column more than the procedure returns: column 0 is a blank margin with an empty
            // heading, so field c lands in column c + 1. Four fields make five columns.
            grdLookup->setColumnCount(int(names.size()) + 1);
            grdLookup->setHorizontalHeaderLabels(QStringList{QString()} + names);
            grdLookup->setRowCount(int(rs.rows().size()));
            int row = 0;
            for (const auto& r : rs.rows()) {
                // A database null becomes an empty cell, so text() is not called on it. The grid
                // takes ownership of each item.
                for (int c = 0; c < int(r.size()); ++c)
                    grdLookup->setItem(row, c + 1, new QTableWidgetItem(r[size_t(c)].isNull() ? QString() : r[size_t(c)].text()));
                ++row;
            }
            const int count = int(rs.rows().size());
            // The count is shown with a leading space, so 12 rows read " 12".
            lblTotal->setText((count >= 0 ? QStringLiteral(" ") : QString()) + QString::number(count));
        }
        // Bounded by both the width list and the grid: with five columns the first five widths
        // apply, and columns past the tenth keep Qt's default width.
        for (int c = 0; c < 10 && c < grdLookup->columnCount(); ++c)
            grdLookup->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The statement could not be read."), e, QStringLiteral("Error"), u"statements");
    }
    // Runs after success and after a caught error alike, so the pointer is back to normal either
    // way.
    ui::setMousePointer(ui::Pointer::Default, this);
}

void frmStatementOfAccountViewing::cmdPrint_Click()
{
    try {
        ui::setMousePointer(ui::Pointer::Hourglass, this);
        // The report gets the two properties in the same order as the procedure in linesStatement.
        // If they are changed after loading, the printout follows the new values while the grid
        // still shows the old rows.
        ModVELK::LoadReport(ModVELK::ReportPath + QStringLiteral("\\AccountViewing.rpt"), {AdmissionNumber, SortType});
        // The hourglass covers just the loading; it is taken down before ShowReport, and again in
        // the handler in case LoadReport throws.
        ui::setMousePointer(ui::Pointer::Default, this);
        ModVELK::ShowReport(false, QStringLiteral("Patient's Statement of Account"), true, true);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The statement could not be printed."), e, QStringLiteral("Error"), u"statements");
    }
}

void frmStatementOfAccountViewing::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up here and not passed to the base form; other keys go on to it.
    if (event->key() == Qt::Key_Escape) {
        cancel(); // what the Cancel button does
        return;
    }
    ui::Form::keyPressEvent(event);
}

} // namespace statements
