/*
 * Lists billing invoices in a grid and lets the user cancel one, reprint its statement, record its
 * receipt details or pick it for an unpaid bills report. In the first two windows, leaving the
 * company/invoice box runs the search, and later steps read the chosen row by fixed column number.
 * The grid's enabled state is shared as the sign that rows are loaded. For a reprint, the row
 * decides the report file, and the file's name then decides the order of its values. The unpaid
 * bills window opens the reprint window as a picker by setting its ReportType, and reads the
 * choice from its public fields.
 */
#include "companies/invoice_windows.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "companies/invoicing.h"
#include "companies/transmittals.h"
#include "app/direct_prints.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

db::Connection& invoiceConnection()
{
    // Needs a logged-in user with a connection, as both pointers are followed without a test. The
    // caller gets a reference to the user's own connection and doesn't own it.
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

// Shared by both grid windows: shown when OK, a double click or a key finds no usable row.
const QString kSelectFirst = QStringLiteral("Please select invoice number from the grid!\nNote: Be sure you have searched records");

// Builds the grid disabled. loadInvoiceGrid enables it once rows arrive, and cancelSelected,
// showEditor and takeRow refuse to work while it is disabled.
QTableWidget* newInvoiceGrid(QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QStringLiteral("grdInvoices"));
    // Single cells rather than whole rows are selected because showEditor needs to know which
    // column the user is on.
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own editing stays off; the reprint window lays txtEntry over a cell instead, so
    // that each change goes through saveEntry.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setMinimumSize(ui::twipsToPixels(9000), ui::twipsToPixels(2500));
    g->setEnabled(false);
    return g;
}

// The empty list: its headings and widths before a load.
void prepareInvoiceGrid(QTableWidget* g, bool withDateReceived)
{
    // clear() removes the headings along with the cells, so they are set again below. The grid's
    // enabled state is left as it was; loadInvoiceGrid settles that.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(6);
    const char* headings[] = {"", "INVOICE DATE", "INVOICE #", "SENDER", "RECEIVER", withDateReceived ? "DATE RECEIVED" : "ACCT. #"};
    const int widths[] = {0, 1500, 1500, 3000, 3000, withDateReceived ? 1500 : 1000};
    for (int c = 0; c < 6; ++c) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(headings[c])));
        g->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    }
    // Column 0 is hidden rather than dropped, so the column numbers used elsewhere still hold: the
    // invoice number is at 2, for example.
    g->setColumnHidden(0, true);
}

// Sends the list statement and fills the grid; true when rows came back.
bool loadInvoiceGrid(QTableWidget* g, const QString& text)
{
    // The typed text goes to the procedure as it stands, whether it is a company code or an
    // invoice number; nothing here tells the two apart.
    db::Recordset rs = invoiceConnection().open(QStringLiteral("Billing..sp_VELK_LoadInvoices ") + db::quoted(text));
    if (rs.eof()) {
        // With no rows the grid is emptied and disabled, which makes the later row actions show
        // kSelectFirst or do nothing instead of reading an earlier list.
        g->setRowCount(0);
        g->setEnabled(false);
        return false;
    }
    g->setEnabled(true);
    companies::bindGrid(g, rs);
    // Column 9 exists only if the result brought at least ten columns, hence the test. It holds
    // the free text that receiptStatement sends last.
    if (g->columnCount() > 9)
        g->setColumnWidth(9, ui::twipsToPixels(5000));
    return true;
}

// Tells a business class from a company account by looking the trimmed code up in the class table;
// one matching row is enough.
bool isBusinessClass(const QString& code)
{
    db::Recordset rs = invoiceConnection().open(QStringLiteral("Select * from Build_File..tbCoBusinessClass where Code = ")
                                                + db::quoted(code.trimmed()));
    return !rs.eof();
}

} // namespace

namespace companies {

// The order of the tests is the rule. A business class wins over the other choices, so an endorsed
// class gives the _ClassReprint file even with hmoFormat set. Next comes the HMO format, then Form
// 3 for patient type "O", and both of these ignore the endorsement. Only the plain statement and
// the class statement have a separate file for endorsed invoices.
QString reprintFile(const ReprintChoice& c)
{
    if (c.businessClass)
        return c.endorsed ? QStringLiteral("OriginalBillingStatement_ClassReprint.rpt") : QStringLiteral("OriginalBillingStatement_Class.rpt");
    if (c.hmoFormat)
        return QStringLiteral("Transmittal_HMO.rpt");
    // The type comes from a grid cell and may carry padding: "O " counts as "O" once trimmed.
    if (c.form3Site && c.patientType.trimmed() == QLatin1String("O"))
        return QStringLiteral("OriginalBillingStatement_Form3.rpt");
    return c.endorsed ? QStringLiteral("OriginalBillingStatementReprint.rpt") : QStringLiteral("OriginalBillingStatement.rpt");
}

// Values are matched to the report by position, so each list must keep its order and length. The
// invoice number, for instance, is ninth for the Reprint and Form3 files, seventh for
// Transmittal_HMO and eighth for the others. A file name not tested here gets the plain
// statement's ten values, so a new report with another order needs its own branch.
std::vector<db::Value> reprintValues(const QString& file, const ReprintValues& v)
{
    auto t = [](const QString& s) { return db::Value(s); };
    if (file == QLatin1String("OriginalBillingStatementReprint.rpt"))
        return {t(v.hospitalAddress), t(v.name), t(v.address), t(v.officer), t(v.position), t(v.userName), t(v.head),
                t(v.patientType), t(v.invoice), t(v.accountCode), t(v.firstDate)};
    if (file == QLatin1String("OriginalBillingStatement_Form3.rpt"))
        return {t(v.hospitalAddress), t(v.name), t(v.address), t(v.officer), t(v.position), t(v.userName), t(v.head),
                t(v.accountCode), t(v.invoice), t(v.patientType)};
    if (file == QLatin1String("Transmittal_HMO.rpt"))
        return {t(v.accountCode), t(v.hospitalAddress), t(v.name), t(v.address), t(v.officer), t(v.position), t(v.invoice),
                t(v.patientType)};
    // The prefix catches both the _Class and the _ClassReprint file. Four empty strings hold the
    // places of name, address, officer and position, and the sender stands where the other
    // statements put the user's name.
    if (file.startsWith(QLatin1String("OriginalBillingStatement_Class")))
        return {t(v.hospitalAddress), t(QString()), t(QString()), t(QString()), t(QString()), t(v.sender), t(v.head),
                t(v.invoice), t(v.patientType), t(v.accountCode)};
    return {t(v.hospitalAddress), t(v.name), t(v.address), t(v.officer), t(v.position), t(v.userName), t(v.head),
            t(v.invoice), t(v.patientType), t(v.accountCode)};
}

// Builds one call that sends all four receipt fields, with the typed text in place of the one
// being edited. For column 7 and typed "01/05/2020", the call carries the invoice, text4,
// '01/05/2020', date8 and text9. The other three must therefore be the grid's current values, or
// saving one field would overwrite them with something else.
QString receiptStatement(int column, const QString& typed, const QString& invoice, const QString& text4,
                         const QString& date7, const QString& date8, const QString& text9)
{
    QString a2 = text4, a3 = date7, a4 = date8, a5 = text9;
    switch (column) {
    case 4: a2 = typed; break;
    case 7: a3 = typed; break;
    case 8: a4 = typed; break;
    // Stands for column 9, the one other column showEditor lets the user edit.
    default: a5 = typed; break;
    }
    QString s = QStringLiteral("Billing..spVelk_SaveReceivedInvoice ") + db::quoted(invoice.trimmed()) + QStringLiteral(", ")
        + db::quoted(a2) + QStringLiteral(",") + db::quoted(a3) + QStringLiteral(", ") + db::quoted(a4) + QStringLiteral(", ")
        + db::quoted(a5);
    return s;
}

// Tries the text as typed first, then as a company to be looked up. True means the text is
// accepted, which doesn't promise that the grid has rows; false comes only from a lookup that did
// not succeed.
bool searchInvoices(QLineEdit* code, QLineEdit* name, QTableWidget* grid)
{
    if (loadInvoiceGrid(grid, code->text())) {
        grid->setFocus();
        return true;
    }
    const QString text = code->text();
    // Only the part before the last character is tested, so a number with a closing letter still
    // counts as one. "12345A" leaves "12345", which is numeric, and the search ends with an empty
    // grid and no company lookup. A single character such as "7" leaves nothing and goes on to the
    // lookup.
    const QString rest = text.left(text.size() - 1);
    if (!rest.isEmpty() && db::isNumeric(rest))
        return true;
    if (!app::searchAccountCode(app::CodeKind::Company, code, name))
        return false;
    // The lookup was handed the code box, so its text is read again here rather than taken from
    // the copy made above.
    if (loadInvoiceGrid(grid, code->text()))
        grid->setFocus();
    return true;
}

} // namespace companies

// ---- cancellation --------------------------------------------------------------------------

frmInvoiceCancellation::frmInvoiceCancellation() : ui::Form(QStringLiteral("frmInvoiceCancellation"))
{
    setWindowTitle(QStringLiteral("Invoice Cancellation"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Invoice Cancellation"), this);
    for (int i = 0; i < 2; ++i)
        txtAccount[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 20 : 0);
    txtAccount[1]->setReadOnly(true);
    // The name is filled by the search. Click focus keeps the box out of the Tab order while its
    // text can still be selected and copied.
    txtAccount[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // Without focus of its own, the button doesn't pull the focus out of the code box when
    // clicked; its handler decides when the box is left.
    cmdFind->setFocusPolicy(Qt::NoFocus);
    auto* frame = new QGroupBox(QStringLiteral("List Of Invoices"), this);
    frame->setObjectName(QStringLiteral("fraInvoices"));
    grdInvoices = newInvoiceGrid(frame);
    (new QVBoxLayout(frame))->addWidget(grdInvoices);
    prepareInvoiceGrid(grdInvoices, false);
    fltOptions[0] = new QPushButton(QStringLiteral("&OK    "), this);
    fltOptions[1] = new QPushButton(QStringLiteral("&Cancel "), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        fltOptions[i]->setObjectName(ui::controlName(QStringLiteral("fltOptions"), i));
        buttons->addWidget(fltOptions[i]);
    }
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Company/Invoice #"), this));
    codeRow->addWidget(txtAccount[0]);
    codeRow->addWidget(cmdFind);
    codeRow->addWidget(txtAccount[1], 1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(codeRow);
    page->addWidget(frame, 1);
    page->addLayout(buttons);

    new ui::LeaveCheck(txtAccount[0], [this] {
        if (txtAccount[0]->text().isEmpty())
            return true;
        // The old rows go before the search starts, so that a lookup that fails can't leave
        // another company's invoices on show beside the new text.
        prepareInvoiceGrid(grdInvoices, false);
        return companies::searchInvoices(txtAccount[0], txtAccount[1], grdInvoices);
    }, {fltOptions[1]});
    // Searches by way of the code box: the flag is raised first, then the focus is put in the box
    // and moved on, so that leaving the box runs the same check as the Tab key does.
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        ModVELK::BrowseRequested = true;
        txtAccount[0]->setFocus();
        focusNextChild();
    });
    connect(fltOptions[0], &QPushButton::clicked, this, [this] { cancelSelected(); });
    connect(fltOptions[1], &QPushButton::clicked, this, [this] { unload(); });
    connect(grdInvoices, &QTableWidget::cellDoubleClicked, this, [this] { cancelSelected(); });
    // The filter sees keys before the table does, which would otherwise use letters to jump
    // between cells.
    grdInvoices->installEventFilter(this);
    new ui::KeyPreview(this);
}

// Loads by the text as typed only, without the company lookup that searchInvoices falls back on.
bool frmInvoiceCancellation::LoadInvoices()
{
    return loadInvoiceGrid(grdInvoices, txtAccount[0]->text());
}

bool frmInvoiceCancellation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdInvoices && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key that produces text, such as Enter or a letter, acts on the current row. Arrow keys
        // carry no text and still move through the grid, and the apostrophe and Escape are passed
        // on as well.
        if (!key->text().isEmpty() && key->text() != QLatin1String("'") && key->key() != Qt::Key_Escape) {
            cancelSelected();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmInvoiceCancellation::cancelSelected()
{
    // Reached from OK, a double click and the keyboard, so the row is checked here and not by the
    // callers. currentRow() is -1 when no cell is current; that and a blank number both end in the
    // same message.
    const int row = grdInvoices->currentRow();
    const QString number = row < 0 ? QString() : companies::gridText(grdInvoices, row, 2).trimmed();
    if (!grdInvoices->isEnabled() || number.isEmpty()) {
        ui::msgBox(kSelectFirst, ui::Information);
        return;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to cancel invoice #: ") + number + QStringLiteral("?"),
                   ui::YesNo | ui::Question)
        != ui::Answer::Yes)
        return;
    // The number is all the hospital's own procedure takes: which transmittal it names, and who
    // cancels it, is the server's to know.
    try {
        // The busy pointer lives only inside the try block, so it is gone before either message
        // box opens.
        ui::BusyPointer busy(this);
        invoiceConnection().execute(QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster ") + db::quoted(number));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The invoice could not be cancelled."), e, QString(), u"companies");
        // The window stays open after a failure, so the same invoice can be tried again. After a
        // success it closes, as the list would still show the cancelled invoice.
        return;
    }
    ui::msgBox(QStringLiteral("Invoice # ") + number + QStringLiteral(" was successfully cancelled"), ui::Information);
    unload();
}

// ---- reprint and receipt -------------------------------------------------------------------

frmInvoiceReprinting::frmInvoiceReprinting() : ui::Form(QStringLiteral("frmInvoiceReprinting"))
{
    auto* banner = new ui::TitleBanner(QStringLiteral("Invoicing - Reprinting"), this);
    for (int i = 0; i < 2; ++i)
        txtAccount[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 60 : 0);
    txtAccount[1]->setReadOnly(true);
    txtAccount[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFocusPolicy(Qt::NoFocus);
    auto* frame = new QGroupBox(QStringLiteral("List Of Invoices"), this);
    frame->setObjectName(QStringLiteral("fraInvoices"));
    grdInvoices = newInvoiceGrid(frame);
    (new QVBoxLayout(frame))->addWidget(grdInvoices);
    prepareInvoiceGrid(grdInvoices, true);
    // The editor is a child of the viewport because visualItemRect, which showEditor uses to place
    // it, gives its result in viewport coordinates.
    txtEntry = patientforms::newBox(grdInvoices->viewport(), QStringLiteral("txtEntry"), 60);
    txtEntry->hide();
    chkHMOFormat = new QCheckBox(QStringLiteral("Out-Patient Format"), this);
    chkHMOFormat->setObjectName(QStringLiteral("chkHMOFormat"));
    chkHMOFormat->hide();
    fraReportOptions = new QGroupBox(QStringLiteral("Report Options"), this);
    fraReportOptions->setObjectName(QStringLiteral("fraReportOptions"));
    auto* optRow = new QHBoxLayout(fraReportOptions);
    optPrintStat[1] = new QRadioButton(QStringLiteral("Updated"), fraReportOptions);
    optPrintStat[0] = new QRadioButton(QStringLiteral("Original"), fraReportOptions);
    // Index 1 is added first so that "Updated" stands to the left; the indexes themselves keep
    // their meaning, 1 for updated and 0 for original.
    for (int i : {1, 0}) {
        optPrintStat[i]->setObjectName(ui::controlName(QStringLiteral("optPrintStat"), i));
        optRow->addWidget(optPrintStat[i]);
    }
    // Preselected even where the frame stays hidden. That does no harm to a plain reprint, because
    // reprint() also asks whether the frame is visible.
    optPrintStat[1]->setChecked(true);
    fraReportOptions->hide();
    fltOptions[0] = new QPushButton(QStringLiteral("&OK"), this);
    fltOptions[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkHMOFormat);
    buttons->addWidget(fraReportOptions);
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        fltOptions[i]->setObjectName(ui::controlName(QStringLiteral("fltOptions"), i));
        buttons->addWidget(fltOptions[i]);
    }
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Company/Invoice #"), this));
    codeRow->addWidget(txtAccount[0]);
    codeRow->addWidget(cmdFind);
    codeRow->addWidget(txtAccount[1], 1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(codeRow);
    page->addWidget(frame, 1);
    page->addLayout(buttons);

    new ui::LeaveCheck(txtAccount[0], [this] {
        if (txtAccount[0]->text().isEmpty())
            return true;
        prepareInvoiceGrid(grdInvoices, true);
        return companies::searchInvoices(txtAccount[0], txtAccount[1], grdInvoices);
    }, {fltOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        // An empty box has to be refused here, since the leave check accepts it without searching
        // and the click would seem to do nothing.
        if (txtAccount[0]->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Enter Invoice Number / Company Name to search!"), ui::Information);
            return;
        }
        ModVELK::BrowseRequested = true;
        txtAccount[0]->setFocus();
        focusNextChild();
    });
    // Both signals are needed: currentCellChanged follows the arrow keys, while a click on the
    // cell that is already current raises only cellClicked, and that click must bring back a
    // hidden editor.
    connect(grdInvoices, &QTableWidget::currentCellChanged, this, [this] { showEditor(); });
    connect(grdInvoices, &QTableWidget::cellClicked, this, [this] { showEditor(); });
    connect(grdInvoices, &QTableWidget::cellDoubleClicked, this, [this] { reprint(false); });
    // The event filter takes Enter in txtEntry before the line edit handles it, so one key press
    // does not save twice.
    connect(txtEntry, &QLineEdit::returnPressed, this, [this] { saveEntry(); });
    // Only the OK button passes true and can print the updated statement; a double click or a key
    // in the grid prints the original.
    connect(fltOptions[0], &QPushButton::clicked, this, [this] { reprint(true); });
    connect(fltOptions[1], &QPushButton::clicked, this, [this] { unload(); });
    grdInvoices->installEventFilter(this);
    txtEntry->installEventFilter(this);
    new ui::KeyPreview(this);
}

// The hospital's site settings decide which options show. Visibility matters beyond looks:
// reprint() takes the "Updated" choice into account only while its frame is visible.
void frmInvoiceReprinting::formLoad()
{
    const companies::TransmittalSite& site = companies::transmittalSite(ModVELK::HospitalInfo.ClientName);
    chkHMOFormat->setVisible(site.hmoFormat);
    fraReportOptions->setVisible(site.reportOptions);
}

bool frmInvoiceReprinting::LoadInvoices()
{
    return loadInvoiceGrid(grdInvoices, txtAccount[0]->text());
}

// Leaves the sender in m_sender, emptied when the invoice has no master row so that the sender of
// an earlier invoice can't print. Only the business class statements use it.
void frmInvoiceReprinting::GetSender(const QString& invoiceNumber)
{
    db::Recordset rs = invoiceConnection().open(QStringLiteral("Select * from  Billing..tbVelkInvoiceMaster where InvoiceNumber = ")
                                                + db::quoted(invoiceNumber));
    m_sender = rs.eof() ? QString() : rs.field(QStringLiteral("Sender")).text();
}

bool frmInvoiceReprinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdInvoices && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text() != QLatin1String("'") && key->key() != Qt::Key_Escape) {
            reprint(false);
            return true;
        }
    }
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            saveEntry();
            return true;
        }
    }
    // A receipt field the clerk typed in and left (Tab, a click elsewhere) is recorded as Enter
    // records it, rather than lost when the editor moves on.
    if (watched == txtEntry && event->type() == QEvent::FocusOut && txtEntry->isVisible()
        && txtEntry->text() != m_shownText) {
        // Only a deliberate move saves. When the focus goes for another reason, such as a switch
        // to another program's window, the text stays in the editor unsaved.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            saveEntry();
    }
    return ui::Form::eventFilter(watched, event);
}

// Places the editor over the current cell if it is one of the receipt columns 4, 7, 8 or 9, and
// hides it for the rest. It runs on every cell change and click, so it has to cope with a grid
// that has no current cell.
void frmInvoiceReprinting::showEditor()
{
    const int col = grdInvoices->currentColumn();
    const int row = grdInvoices->currentRow();
    if (!grdInvoices->isEnabled() || row < 0 || (col != 4 && col != 7 && col != 8 && col != 9)) {
        txtEntry->hide();
        return;
    }
    // saveEntry writes to this remembered cell and not to the grid's current one, which may have
    // moved on by the time the text is saved.
    m_editRow = row;
    m_editCol = col;
    const QRect r = grdInvoices->visualItemRect(grdInvoices->item(row, col));
    txtEntry->setGeometry(r.adjusted(0, 0, -1, -1));
    txtEntry->setText(companies::gridText(grdInvoices, row, col));
    // Read back from the box rather than the grid, so that a change the box itself makes to the
    // text, such as a length limit, isn't taken for typing when the focus leaves.
    m_shownText = txtEntry->text();
    txtEntry->selectAll();
    txtEntry->show();
    txtEntry->setFocus();
}

// Checks the typed text, sends it with the row's other receipt fields, and only then shows it in
// the grid. Enter and leaving the box both end here.
void frmInvoiceReprinting::saveEntry()
{
    // No cell was opened yet, or the list has since been reloaded with fewer rows; either way
    // there is nothing to write to.
    if (m_editRow < 0 || m_editRow >= grdInvoices->rowCount())
        return;
    const QString typed = txtEntry->text().trimmed();
    // Only columns 7 and 8 hold dates; 4 and 9 take whatever was typed. A refused date clears the
    // editor, while the cell under it keeps its old value.
    if ((m_editCol == 7 || m_editCol == 8) && !db::isDate(typed)) {
        ui::msgBox(QStringLiteral("Invalid Date!"), ui::Critical);
        txtEntry->clear();
        txtEntry->setFocus();
        return;
    }
    const int row = m_editRow;
    auto cellText = [&](int c) { return companies::gridText(grdInvoices, row, c); };
    const QString statement =
        companies::receiptStatement(m_editCol, typed, cellText(2), cellText(4), cellText(7), cellText(8), cellText(9));
    try {
        invoiceConnection().execute(statement);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The invoice could not be read."), e, QString(), u"companies");
        txtEntry->setFocus();
        return;
    }
    // Set only once the server has taken the value, so the grid shows what was saved. The next
    // save on this row reads the cell again and sends the new text along. The table owns the item
    // and deletes the one it replaces.
    grdInvoices->setItem(row, m_editCol, new QTableWidgetItem(typed));
    txtEntry->hide();
    grdInvoices->setFocus();
}

bool frmInvoiceReprinting::takeRow()
{
    // Emptied before the checks, so that a refused row leaves no earlier invoice behind.
    // pickInvoice relies on this, as a blank InvoiceNum means to it that nothing was picked.
    InvoiceNum.clear();
    AccountNum.clear();
    m_patientType.clear();
    m_firstDate.clear();
    const int row = grdInvoices->currentRow();
    // The last column read below is 7, so at least eight are required.
    if (!grdInvoices->isEnabled() || row < 0 || grdInvoices->columnCount() < 8) {
        ui::msgBox(kSelectFirst, ui::Information);
        return false;
    }
    InvoiceNum = companies::gridText(grdInvoices, row, 2);
    AccountNum = companies::gridText(grdInvoices, row, 5);
    m_patientType = companies::gridText(grdInvoices, row, 6);
    m_firstDate = companies::gridText(grdInvoices, row, 7);
    return true;
}

// Serves two purposes from one selection: as a picker it fills the public fields and closes,
// otherwise it works out the report, loads it and shows it. An updated statement skips the class,
// sender and endorsement lookups and uses the plain file.
void frmInvoiceReprinting::reprint(bool fromButton)
{
    // A picker always picks, whatever the report options say.
    const bool picker = ReportType == QLatin1String("UNPAID BILLS");
    const bool updated = !picker && fromButton && fraReportOptions->isVisible() && optPrintStat[1]->isChecked();
    if (!takeRow())
        return;
    QString file;
    try {
        ui::BusyPointer busy(this);
        // For an updated statement the class table isn't asked, so the code is read as a company
        // account. A business class has no account to read, and its account stays as constructed.
        const bool businessClass = !updated && isBusinessClass(AccountNum);
        companies::TransmittalGeneration::Account account;
        if (!businessClass)
            account = companies::readAccount(invoiceConnection(), AccountNum);
        if (picker) {
            // The picker returns the transmittal; it prints nothing.
            AccountName = account.name;
            unload();
            return;
        }
        // Must come before the values are gathered, since CollectionHead is read into them on the
        // next line.
        ModVELK::LoadHeadInfo(invoiceConnection());
        companies::ReprintValues v{ModVELK::HospitalInfo.Address1, account.name, account.address, account.officer,
                                   account.position, ModVELK::CurrentUser->employeename(), ModVELK::CollectionHead,
                                   QString(), InvoiceNum, m_patientType, AccountNum, m_firstDate};
        if (updated) {
            file = QStringLiteral("OriginalBillingStatement.rpt");
        } else {
            GetSender(InvoiceNum);
            v.sender = m_sender;
            db::Recordset marks = invoiceConnection().open(
                QStringLiteral("select * from billing..tbEndorsementReprint where InvoiceNumber = ") + db::quoted(InvoiceNum.trimmed()));
            // One row in the endorsement table is enough to mark the invoice as endorsed and
            // select a Reprint file where there is one.
            m_endorsed = !marks.eof();
            file = companies::reprintFile({businessClass, m_endorsed, chkHMOFormat->isChecked(),
                                           companies::transmittalSite(ModVELK::HospitalInfo.ClientName).form3, m_patientType});
        }
        // The same file name selects both the report and the order of its values; passing
        // different names to the two calls would put values in the wrong places.
        ModVELK::LoadReport(ModVELK::ReportFile(file), companies::reprintValues(file, v));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The invoice could not be reprinted."), e, QString(), u"companies");
        return;
    }
    // Kept outside the first block so that the busy pointer has ended before the viewer opens.
    try {
        ModVELK::ShowReport(false, updated ? QStringLiteral("Billing Statement") : QStringLiteral("Original Billing Statement"),
                            false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The invoice could not be reprinted."), e, QString(), u"companies");
    }
}

// ---- unpaid bills by invoice ---------------------------------------------------------------

frmUnpaidbyInvoice::frmUnpaidbyInvoice() : ui::Form(QStringLiteral("frmUnpaidbyInvoice"))
{
    setWindowTitle(QStringLiteral("Unpaid Bills "));
    optAll = new QRadioButton(QStringLiteral("All"), this);
    optAll->setObjectName(QStringLiteral("optAll"));
    optByInvoice = new QRadioButton(QStringLiteral("by Invoice"), this);
    optByInvoice->setObjectName(QStringLiteral("optByInvoice"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraAccount"));
    auto* grid = new QGridLayout(frame);
    txtAccountNum = patientforms::newBox(frame, QStringLiteral("txtAccountNum"), 10);
    cmdFind = new QPushButton(QStringLiteral("..."), frame);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFocusPolicy(Qt::NoFocus);
    txtAccountName = patientforms::newBox(frame, QStringLiteral("txtAccountName"));
    txtAccountName->setReadOnly(true);
    txtAccountName->setFocusPolicy(Qt::ClickFocus);
    txtInvoice = patientforms::newBox(frame, QStringLiteral("txtInvoice"));
    txtInvoice->setReadOnly(true);
    txtInvoice->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Company"), frame), 0, 0);
    grid->addWidget(txtAccountNum, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(txtAccountName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Invoice Number"), frame), 1, 0);
    grid->addWidget(txtInvoice, 1, 1);
    cmdAccountOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdAccountOK->setObjectName(QStringLiteral("cmdAccountOK"));
    cmdAccountCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdAccountCancel->setObjectName(QStringLiteral("cmdAccountCancel"));
    auto* options = new QHBoxLayout;
    options->addWidget(optAll);
    options->addWidget(optByInvoice);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccountOK);
    buttons->addWidget(cmdAccountCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(options);
    page->addWidget(frame);
    page->addLayout(buttons);
    // Checked before the handlers are connected, so neither runs during construction. The invoice
    // box was already disabled above to match.
    optAll->setChecked(true);

    connect(optAll, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtInvoice->setEnabled(false);
        cmdFind->setEnabled(true);
    });
    // toggled also fires for the button being switched off, hence the test. Switching to this
    // option opens the picker at once, and Find is disabled because the company comes with the
    // picked invoice.
    connect(optByInvoice, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        txtInvoice->setEnabled(true);
        cmdFind->setEnabled(false);
        pickInvoice();
    });
    new ui::LeaveCheck(txtAccountNum, [this] { return checkAccount(); }, {cmdAccountCancel});
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        txtAccountNum->setFocus();
        if (checkAccount())
            focusNextChild();
    });
    connect(cmdAccountOK, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdAccountCancel, &QPushButton::clicked, this, [this] { unload(); });
    new ui::KeyPreview(this);
}

void frmUnpaidbyInvoice::ClearAll()
{
    txtAccountNum->clear();
    txtAccountName->clear();
    txtInvoice->clear();
}

// A numeric code is accepted without checking that the company exists; other text goes to the
// lookup, which is handed both boxes. True means the user may move on.
bool frmUnpaidbyInvoice::checkAccount()
{
    const QString text = txtAccountNum->text();
    if (db::isNumeric(text)) {
        // Taken as typed, with its own name so that no earlier company's name prints.
        txtAccountName->setText(companies::nameOfCode(invoiceConnection(), text, false));
        return true;
    }
    return app::searchAccountCode(app::CodeKind::Company, txtAccountNum, txtAccountName);
}

// Borrows the reprint window as a modal picker. ReportType switches it to that role, and the three
// results are read from its fields after it closes.
void frmUnpaidbyInvoice::pickInvoice()
{
    auto& picker = ui::form<frmInvoiceReprinting>();
    picker.ReportType = QStringLiteral("UNPAID BILLS");
    // Cleared first because a number left from an earlier use would look like a new pick if the
    // user simply closes the window.
    picker.InvoiceNum.clear();
    picker.showModal();
    // Closed without a pick: the boxes keep what they held.
    if (picker.InvoiceNum.trimmed().isEmpty())
        return;
    txtAccountNum->setText(picker.AccountNum);
    txtAccountName->setText(picker.AccountName);
    txtInvoice->setText(picker.InvoiceNum);
}

void frmUnpaidbyInvoice::print()
{
    const QString path = ModVELK::ReportFile(QStringLiteral("UnpaidBillsInvoice.rpt"));
    try {
        // Five values in the report's order: account, invoice, hospital name, hospital address,
        // company name. If loading fails, the window is still open with its entries.
        ModVELK::LoadReport(path, {db::Value(txtAccountNum->text().trimmed()), db::Value(txtInvoice->text().trimmed()),
                                   db::Value(ModVELK::HospitalInfo.Company), db::Value(ModVELK::HospitalInfo.Address1),
                                   db::Value(txtAccountName->text())});
        app::OfferReportExport(path, app::ExportQuestion::File);
        // The window closes before the viewer opens. The boxes were read for LoadReport above, and
        // nothing after this point uses them.
        unload();
        ModVELK::ShowReport(false, QStringLiteral("Summary of Unpaid Bills"), false, true);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"companies");
    }
}

namespace companies {

void OpenInvoiceCancellation()
{
    ui::form<frmInvoiceCancellation>().showModal();
}

void OpenInvoiceReprinting()
{
    auto& f = ui::form<frmInvoiceReprinting>();
    // Clears the picker role that pickInvoice may have set; otherwise choosing an invoice would
    // close the window instead of printing.
    f.ReportType.clear();
    f.showModal();
}

void OpenUnpaidByInvoice()
{
    // Unlike the other two windows this one opens modeless, so the caller carries on while it is
    // on screen.
    ui::form<frmUnpaidbyInvoice>().showModeless();
}

} // namespace companies

namespace {
// These entries are constructed at program start. Each ties a window's name to a function that
// creates it, and the name must match the one the window's constructor hands to ui::Form.
const ui::CatalogEntry frmInvoiceCancellationEntry(QStringLiteral("frmInvoiceCancellation"),
                                                   [] { return std::make_unique<frmInvoiceCancellation>(); });
const ui::CatalogEntry frmInvoiceReprintingEntry(QStringLiteral("frmInvoiceReprinting"),
                                                 [] { return std::make_unique<frmInvoiceReprinting>(); });
const ui::CatalogEntry frmUnpaidbyInvoiceEntry(QStringLiteral("frmUnpaidbyInvoice"),
                                               [] { return std::make_unique<frmUnpaidbyInvoice>(); });
} // namespace
