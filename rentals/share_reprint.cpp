/*
 * Lists the issued share documents of a business class or a document number and prints the chosen
 * one again. Leaving the key box or clicking the find button runs checkSearchKey(), which rebuilds
 * the headings through layOutList() and fills the rows through LoadShare(). OK, a double click or
 * a typed key in the list leads to reprint(), which takes its values from the cells of the current
 * row through chosen(), not from a second query. The order of the columns and the date format of
 * the cells are therefore shared between filling and reading. The ER and OB dialogs differ only in
 * the ShareKind they pass in.
 */
#include "rentals/share_reprint.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/column_headings.h"
#include "platform/db/connection.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace rentals {

namespace {

const ui::CatalogEntry frmERShareReprintingEntry(QStringLiteral("frmERShareReprinting"),
                                                 [] { return std::make_unique<frmERShareReprinting>(); });
const ui::CatalogEntry frmOBShareReprintingEntry(QStringLiteral("frmOBShareReprinting"),
                                                 [] { return std::make_unique<frmOBShareReprinting>(); });

// The list's columns after the hidden first one: heading and width in twips.
struct ReprintColumn {
    const char* heading; // null: the kind's own heading
    int twips;
};
// The positions are a contract with chosen(), which reads column 2 as the document number, 3 as
// the account, 4 and 5 as the dates. Moving a column here means changing the query's order and
// those indexes too.
constexpr ReprintColumn kReprintColumns[] = {{nullptr, 0},        {nullptr, 1500},       {nullptr, 1500}, {"ACCT. #", 1000},
                                             {"REPORT START", 1000}, {"REPORT END", 1000}, {"SENDER", 3000}};

// Turns a database value into the text of a cell: null gives an empty cell, a date gives for
// example "03/31/2024". chosen() parses the dates back with the same format, so the two must
// change together.
QString reprintCellText(const db::Value& v)
{
    if (v.isNull())
        return QString();
    if (v.isDate())
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return v.text();
}

} // namespace

frmShareReprinting::frmShareReprinting(const ShareKind& kind) : ui::Form(kind.reprintDialog), m_kind(kind)
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(kind.reprintTitle, this);
    lblTitle = banner->title();
    lblSTitle = banner->shadow();

    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(kind.keyLabel, this);
    keyLabel->setObjectName(QStringLiteral("lblKey"));
    txtAccount[0] = new QLineEdit(this);
    txtAccount[0]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 0));
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Without a focus policy a click does not take the focus out of the key box, so the button's
    // own handler has to run the key check.
    cmdFind->setFocusPolicy(Qt::NoFocus);
    txtAccount[1] = new QLineEdit(this);
    txtAccount[1]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 1));
    txtAccount[1]->setReadOnly(true);
    txtAccount[1]->setFocusPolicy(Qt::NoFocus);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(txtAccount[0]);
    keyRow->addWidget(cmdFind);
    keyRow->addWidget(txtAccount[1]);

    fraList = new QGroupBox(kind.listFrame, this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* listPage = new QVBoxLayout(fraList);
    grdShare = new QTableView(fraList);
    grdShare->setObjectName(kind.listName);
    m_rows = new QStandardItemModel(0, 7, grdShare);
    grdShare->setModel(m_rows);
    grdShare->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdShare->setSelectionMode(QAbstractItemView::SingleSelection);
    grdShare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdShare->verticalHeader()->setVisible(false);
    grdShare->setMinimumWidth(ui::twipsToPixels(9000));
    // The list stays disabled until LoadShare() has found something; chosen() takes a disabled
    // list to mean that there is nothing to choose.
    grdShare->setEnabled(false);
    grdShare->installEventFilter(this);
    listPage->addWidget(grdShare);
    layOutList();

    const char* captions[2] = {"&OK   ", "&Cancel "};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        fltOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        fltOptions[i]->setObjectName(ui::controlName(QStringLiteral("fltOptions"), i));
        fltOptions[i]->setFlat(true);
        buttons->addWidget(fltOptions[i]);
    }
    setCancelButton(fltOptions[1]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(keyRow);
    page->addWidget(fraList);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtAccount[0], grdShare);
    setTabOrder(grdShare, fltOptions[0]);
    setTabOrder(fltOptions[0], fltOptions[1]);

    auto* keyCheck = new ui::LeaveCheck(txtAccount[0], [this] { return checkSearchKey(); }, {fltOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [this, keyCheck] {
        // Raised for the searches that open their pick list for an empty key as well.
        ModVELK::BrowseRequested = true;
        txtAccount[0]->setFocus();
        if (keyCheck->run() && !grdShare->hasFocus())
            txtAccount[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
    connect(grdShare, &QTableView::doubleClicked, this, [this] { reprint(); });
    connect(fltOptions[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(fltOptions[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    auto* keys = new ui::KeyPreview(this);
    // The list takes its own keys: any key typed there reprints.
    keys->exclude(grdShare);
}

// Rebuilds the empty list before each search. Clearing the model drops the headings and columns
// along with the rows, so the column count comes first and then headings, widths and the hidden
// column are set anew.
void frmShareReprinting::layOutList()
{
    m_rows->clear();
    m_rows->setColumnCount(7);
    for (int c = 0; c < 7; ++c) {
        const char* heading = kReprintColumns[c].heading;
        // Columns 1 and 2 take the kind's own headings; the rest use the table, so c = 3 gives
        // "ACCT. #" and the null of c = 0 becomes an empty text.
        const QString text = c == 1 ? m_kind.dateHeading : c == 2 ? m_kind.numberHeading : QLatin1String(heading ? heading : "");
        m_rows->setHorizontalHeaderItem(c, new QStandardItem(text));
        grdShare->setColumnWidth(c, ui::twipsToPixels(kReprintColumns[c].twips));
    }
    grdShare->setColumnHidden(0, true);
    // Comes after the widths from the table, which it would otherwise lose to: a heading may need
    // more room than its column was given.
    controls::widenToHeadings(grdShare->horizontalHeader());
}

// Searches with the text of the key box exactly as it stands, so a caller that wants another key
// must write it into the box first. A database error is not caught here; checkSearchKey() reports
// it.
bool frmShareReprinting::LoadShare()
{
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(shareListStatement(m_kind, txtAccount[0]->text()));
    m_rows->removeRows(0, m_rows->rowCount());
    if (rs.eof()) {
        grdShare->setEnabled(false);
        return false;
    }
    for (const auto& row : rs.rows()) {
        // The empty first item fills the hidden column and shifts the record by one: row[0] lands
        // in column 1, row[1], the number, in column 2, and row[5] in column 6. A shorter record
        // leaves its last cells without an item, which chosen() reads as empty text.
        QList<QStandardItem*> items{new QStandardItem};
        for (int c = 0; c < 6 && c < int(row.size()); ++c)
            items << new QStandardItem(reprintCellText(row[c]));
        m_rows->appendRow(items);
    }
    grdShare->setEnabled(true);
    // Makes the first document current, so that Enter can reprint it at once. Column 1 is used
    // because column 0 is hidden.
    grdShare->setCurrentIndex(m_rows->index(0, 1));
    return true;
}

// Decides by the form of the key: a numeric one is searched as a document number, anything else as
// a business-class code. The result is false only for an unknown class; an empty key, a number
// without documents and a reported database error all give true.
bool frmShareReprinting::checkSearchKey()
{
    const QString key = txtAccount[0]->text();
    // Reads the request and clears it in one step, before any return, so that one click on the
    // find button counts for a single check and not for the next time the box is left.
    const bool browse = std::exchange(ModVELK::BrowseRequested, false);
    // Nothing typed is nothing to look for, unless the find button asks for the pick list.
    if (key.trimmed().isEmpty() && !browse)
        return true;
    try {
        if (db::isNumeric(key)) {
            layOutList();
            if (LoadShare())
                grdShare->setFocus(Qt::OtherFocusReason);
            else
                ui::msgBox(m_kind.notFound, ui::Critical);
            return true;
        }
        suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
        if (!search.SearchBusinessClass(key.trimmed())) {
            txtAccount[0]->clear();
            txtAccount[1]->clear();
            ui::msgBox(QStringLiteral("Business Class Code does not exist..."), ui::Critical);
            return false;
        }
        // The code found replaces what was typed, and it must do so before LoadShare(), which
        // takes its key from this box.
        txtAccount[0]->setText(search.BusinessClassCode);
        txtAccount[1]->setText(search.BusinessClass);
        layOutList();
        if (LoadShare())
            grdShare->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The documents could not be listed."), e, QString(), u"rentals");
    }
    return true;
}

std::optional<ChosenShare> frmShareReprinting::chosen()
{
    const int row = grdShare->currentIndex().isValid() ? grdShare->currentIndex().row() : -1;
    // Being enabled is not enough: layOutList() empties the list without disabling it, so the
    // current row is checked as well.
    if (grdShare->isEnabled() && row >= 0 && row < m_rows->rowCount()) {
        const auto cell = [&](int c) { return m_rows->item(row, c) ? m_rows->item(row, c)->text() : QString(); };
        ChosenShare c;
        c.number = cell(2);
        c.account = cell(3);
        c.start = QDate::fromString(cell(4), QStringLiteral("MM/dd/yyyy"));
        c.end = QDate::fromString(cell(5), QStringLiteral("MM/dd/yyyy"));
        // A row without a number cannot be printed and ends in the same message as no row at all.
        if (!c.number.isEmpty())
            return c;
    }
    ui::msgBox(m_kind.selectFirst + QStringLiteral("\r\nNote: Be sure you have searched records"), ui::Information);
    return std::nullopt;
}

void frmShareReprinting::reprint()
{
    const std::optional<ChosenShare> c = chosen();
    if (!c)
        return;
    {
        // The inner block ends the busy pointer before the dialog closes and the viewer opens.
        ui::BusyPointer busy(this);
        try {
            // The class of the document's own account: a search by number names no class.
            const QString className = readBusinessClassName(*ModVELK::CurrentUser->SQLCONNECTION(), c->account);
            ModVELK::LoadReport(ModVELK::ReportFile(m_kind.reportFile),
                                shareReportValues(c->number, ModVELK::HospitalInfo.Address1, c->start, c->end, className));
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The document could not be printed again."), e, QString(), u"rentals");
            // After a failure the dialog stays open with its list, so the user can try again.
            return;
        }
    }
    unload();
    ModVELK::ShowReport(false, m_kind.issueTitle, false, false);
}

void frmShareReprinting::cmdOK_Click() { reprint(); }

void frmShareReprinting::cmdCancel_Click() { unload(); }

// Handles the keys of the list, which the form's key preview leaves out. Escape cancels, and the
// apostrophe is swallowed before the test for printable keys, which would otherwise reprint on it.
// Arrow keys carry no text and Tab carries a control character, so both pass on to the normal
// handling.
bool frmShareReprinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdShare && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (key->text() == QLatin1String("'"))
            return true;
        // A typed key (Enter included) reprints; moving about the list does not.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            reprint();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void openERShareReprinting() { ui::form<frmERShareReprinting>().showModal(); }

void openOBShareReprinting() { ui::form<frmOBShareReprinting>().showModal(); }

} // namespace rentals
