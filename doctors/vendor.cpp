/*
 * Looks up, picks and stores vendor rows for the doctors' disbursements, over the current user's
 * SQL connection. Validate tries the typed text as a search first and opens the frmSearchVend list
 * when that does not give exactly one row; the code picked there is searched again before the
 * clsVendor fields are filled. The list fills itself from a query template its opener sets
 * together with the criteria and caption before showing it, and hands back Valid and ResultCode.
 * Search and UpdateTable bypass the list: they read or write the VEND row directly by its id.
 */
#include "doctors/vendor.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QHBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace doctors {
namespace {

// Built during static initialisation, so the factory is handed over without any call from this
// file's functions. The name is the same one the form's constructor passes to ui::Form.
const ui::CatalogEntry vendorListingEntry(QStringLiteral("frmSearchVend"), [] { return std::make_unique<frmSearchVend>(); });

// Precondition: CurrentUser is set and has a connection, since both pointers are dereferenced
// here.
db::Connection& vendorConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// Turns a NULL column into an empty QString, so the vendor's text fields need no null checks of
// their own.
QString vendorText(const db::Recordset& rs, const char* column)
{
    const db::Value v = rs.field(QLatin1String(column));
    return v.isNull() ? QString() : v.text();
}

// The row's columns into the vendor; `withActive` for the look-up, whose rows carry the flag.
void loadVendor(clsVendor& v, const db::Recordset& rs, bool withActive)
{
    v.VendorID = vendorText(rs, "VendorID");
    v.Company = vendorText(rs, "Company");
    v.Address1 = vendorText(rs, "Addr1");
    v.Address2 = vendorText(rs, "Addr2");
    v.Phone = vendorText(rs, "Phone");
    v.VAT = vendorText(rs, "VAT");
    v.City = vendorText(rs, "City");
    v.Province = vendorText(rs, "PROV");
    v.ZipCode = vendorText(rs, "ZIP");
    v.TIN = vendorText(rs, "TIN");
    v.Contact = vendorText(rs, "Contact");
    v.AccountCode = vendorText(rs, "Acct");
    v.Fax = vendorText(rs, "Fax");
    v.ClassificationID = vendorText(rs, "Class");
    v.WithholdingTax = vendorText(rs, "WTax");
    v.LastName = vendorText(rs, "LastName");
    v.FirstName = vendorText(rs, "FirstName");
    v.MiddleName = vendorText(rs, "MiddleName");
    // With withActive false, Active keeps whatever value the object had before the load; Search
    // calls it that way.
    if (withActive)
        v.Active = rs.field(QStringLiteral("Active")).toBool();
    v.APType = qint16(rs.field(QStringLiteral("APType")).toLong());
    v.APTerm = qint16(rs.field(QStringLiteral("APTerm")).toLong());
    v.WTXRate = rs.field(QStringLiteral("WTXRate")).toDouble();
    v.VATRate = rs.field(QStringLiteral("VATRate")).toDouble();
    v.INRate = rs.field(QStringLiteral("INRate")).toDouble();
}

// A value of the vendor row as the accounting system keeps it: apostrophes as backticks, cut to
// the column's width.
QString vendorValue(const QString& text, int width)
{
    // One character replaces one character, so the swap does not alter the length that is then
    // cut: "D'AB" at width 3 gives "D`A". The replacement also matters to updateStatement, which
    // puts these values between plain apostrophes without further quoting.
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1Char('`'));
    return t.left(width);
}

} // namespace

QString clsVendor::searchQuery(int mode, const QString& criterion, const QString& vendClass)
{
    // Validate uses mode 1 for the matching rows and mode 2 for a row holding RecCount. The
    // three-argument arg() fills all the places in one pass, so a "%1" typed in the criterion is
    // not itself replaced.
    return QStringLiteral("ACCOUNTING..sp_Search_Vend '%1',%2,%3")
        .arg(QString::number(mode), db::quoted(criterion), db::quoted(vendClass));
}

QString clsVendor::rowStatement(const QString& vendorID)
{
    // The id is cut to 8 characters, the same width updateStatement stores, so "ABCDEFGHIJ" finds
    // the row kept as "ABCDEFGH".
    return QStringLiteral("select * from VEND where VENDORID = ") + db::quoted(vendorID.left(8));
}

// Returns true with the fields loaded from the search. On false, after the "not exists" message or
// a cancelled list, the vendor's fields are left as they were. VendClass goes into every search
// here, while its value "C" also changes the list's caption.
bool clsVendor::Validate(const QString& Criteria, const QString& VendClass)
{
    const QString title = VendClass == QLatin1String("C") ? QStringLiteral("Disbursing Officers") : QStringLiteral("Vendors");
    db::Connection& connection = vendorConnection();
    db::Recordset rs = connection.open(searchQuery(1, Criteria, VendClass), db::CursorType::Static);
    // Exactly one match is taken without asking. None or several go on to the count, which
    // separates "nothing to show" from "let the user choose"; for example, 0 rows here but a
    // RecCount of 5 still opens the list.
    if (rs.recordCount() != 1) {
        rs.close();
        db::Recordset count = connection.open(searchQuery(2, Criteria, VendClass), db::CursorType::Static);
        const bool any = !count.eof() && count.field(QStringLiteral("RecCount")).toLong() > 0;
        count.close();
        if (!any) {
            ui::msgBox(QStringLiteral("Item does not exists."), ui::Exclamation);
            return false;
        }
        auto& listing = ui::form<frmSearchVend>();
        listing.SearchCaption = title;
        listing.Criteria = Criteria;
        // The ## stays in the text for LoadListing to fill, because the criteria change as the
        // user types while the class stays fixed.
        listing.Query = QStringLiteral("ACCOUNTING..sp_Search_Vend '0','##',%1").arg(db::quoted(VendClass));
        listing.showModal();
        if (!listing.Valid)
            return false;
        // The list returns just a code, so the full row is fetched again. The row may have gone
        // since it was listed, and that raises an error instead of loading from an empty
        // recordset.
        rs = connection.open(searchQuery(1, listing.ResultCode, VendClass), db::CursorType::Static);
        if (rs.eof())
            throw db::Error(QStringLiteral("The vendor '%1' chosen in the list is no longer there.").arg(listing.ResultCode));
    }
    loadVendor(*this, rs, true);
    rs.close();
    return true;
}

// Found tells the outcome; when no row matches, the other fields keep their earlier values, so
// callers must test Found before using them.
void clsVendor::Search(const QString& vendorID)
{
    db::Recordset rs = vendorConnection().open(rowStatement(vendorID));
    Found = !rs.eof();
    if (Found)
        loadVendor(*this, rs, false);
    rs.close();
}

// Asks the same question as Search but changes none of the vendor's fields.
bool clsVendor::VendorExists(const QString& vendorID)
{
    db::Recordset rs = vendorConnection().open(rowStatement(vendorID));
    const bool exists = !rs.eof();
    rs.close();
    return exists;
}

// Builds the text without running it. PROV, ZIP and WTAX have no parameter here: an UPDATE leaves
// those columns alone, and an INSERT writes them as empty text.
QString clsVendor::updateStatement(bool exists, const QString& VendorID, const QString& Company, const QString& LastName,
                                   const QString& FirstName, const QString& MiddleName, const QString& Contact,
                                   const QString& Phone, const QString& TIN, const QString& VAT, const QString& Address1,
                                   const QString& Address2, const QString& City, const QString& Fax,
                                   const QString& AccountCode, const QString& ClassificationID)
{
    const QString code = vendorValue(VendorID, 8);
    // The order here is shared by position with pieces below and by index with ordered, so a new
    // or moved column must be changed in all three and in the INSERT column list.
    const QString values[] = {vendorValue(Company, 50),   vendorValue(Address1, 70), vendorValue(Address2, 70),
                              vendorValue(Phone, 25),     vendorValue(VAT, 30),      vendorValue(City, 40),
                              vendorValue(TIN, 30),       vendorValue(Contact, 50),  vendorValue(AccountCode, 12),
                              vendorValue(Fax, 25),       vendorValue(ClassificationID, 1), vendorValue(LastName, 50),
                              vendorValue(FirstName, 50), vendorValue(MiddleName, 50)};
    if (exists) {
        // Each piece ends with the opening apostrophe and the loop adds the closing one: a Company
        // of "ABC" gives COMPANY = 'ABC', and the last column closes without a comma.
        static const char* const pieces[] = {"COMPANY = '", "ADDR1 = '", "ADDR2 = '", "PHONE = '", "VAT = '",
                                             "CITY = '",    "TIN = '",   "CONTACT = '", "ACCT = '", "FAX = '",
                                             "CLASS = '",   "LASTNAME = '", "FIRSTNAME = '", "MIDDLENAME = '"};
        QString text = QStringLiteral("UPDATE VEND SET ");
        for (size_t i = 0; i < std::size(values); ++i)
            text += QLatin1String(pieces[i]) + values[i] + (i + 1 < std::size(values) ? QStringLiteral("', ") : QStringLiteral("' "));
        return text + QStringLiteral("WHERE VENDORID = '") + code + QStringLiteral("' ");
    }
    // Must follow the INSERT column list one for one, 18 entries against 18 columns; the empty
    // ones stand at PROV, ZIP and WTAX.
    const QString ordered[] = {code,      values[0], values[1],  values[2],  values[3],  values[4],
                               values[5], QString(), QString(),  values[6],  values[7],  values[8],
                               values[9], values[10], QString(), values[11], values[12], values[13]};
    QString text = QStringLiteral("INSERT INTO VEND (VENDORID, COMPANY, ADDR1, ADDR2, PHONE, VAT, CITY, PROV, ZIP, TIN, "
                                  "CONTACT, ACCT, FAX, class, WTAX, LASTNAME, FIRSTNAME, MIDDLENAME) VALUES (");
    for (size_t i = 0; i < std::size(ordered); ++i)
        text += QLatin1Char('\'') + ordered[i] + (i + 1 < std::size(ordered) ? QStringLiteral("',") : QStringLiteral("' )"));
    return text;
}

void clsVendor::UpdateTable(const QString& VendorID, const QString& Company, const QString& LastName, const QString& FirstName,
                            const QString& MiddleName, const QString& Contact, const QString& Phone, const QString& TIN,
                            const QString& VAT, const QString& Address1, const QString& Address2, const QString& City,
                            const QString& Fax, const QString& AccountCode, const QString& ClassificationID)
{
    // Decided before the write because it selects between UPDATE and INSERT.
    const bool exists = VendorExists(VendorID);
    vendorConnection().execute(updateStatement(exists, VendorID, Company, LastName, FirstName, MiddleName, Contact, Phone, TIN,
                                               VAT, Address1, Address2, City, Fax, AccountCode, ClassificationID));
}

frmSearchVend::frmSearchVend() : ui::Form(QStringLiteral("frmSearchVend"))
{
    setWindowTitle(QStringLiteral("Listing"));
    lblSTitle = new QLabel(QStringLiteral("Batch"), this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblHospital = new QLabel(QStringLiteral("#Hospital#"), this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    auto* frame = new QGroupBox(QStringLiteral("Records List"), this);
    frame->setObjectName(QStringLiteral("fraDispWinFrame"));
    grdDispWindow = new QTableWidget(frame);
    grdDispWindow->setObjectName(QStringLiteral("grdDispWindow"));
    grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDispWindow->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDispWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDispWindow->verticalHeader()->setVisible(false);
    (new QVBoxLayout(frame))->addWidget(grdDispWindow);
    lblTotal = new QLabel(QStringLiteral("0"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setCancelButton(cmdCancel);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total Records:"), this));
    bottom->addWidget(lblTotal);
    bottom->addStretch();
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(lblSTitle);
    page->addWidget(lblHospital);
    page->addWidget(txtSearchStr);
    page->addWidget(frame, 1);
    page->addLayout(bottom);
    resize(900, 480);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Only text changed by the user's keys runs the query again. Text put in the box when a list
    // row becomes current arrives with m_typed false, otherwise moving through the list would
    // narrow it to the current row.
    connect(txtSearchStr, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_typed)
            return;
        Criteria = text;
        LoadListing();
        m_typed = false;
    });
    // Row -1 means no current cell. Column 1 is the query's first field, since column 0 is a blank
    // one.
    connect(grdDispWindow, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0)
            return;
        const QTableWidgetItem* item = grdDispWindow->item(row, 1);
        txtSearchStr->setText(item ? item->text() : QString());
        m_typed = false;
    });
    connect(grdDispWindow, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    txtSearchStr->installEventFilter(this);
    grdDispWindow->installEventFilter(this);
}

// Counts from 1, so 0 means no current row; callers subtract 1 before reading the grid.
int frmSearchVend::currentRow() const { return grdDispWindow->currentRow() + 1; }

// Reads the number back from the label, which LoadListing sets on both its paths.
int frmSearchVend::recordCount() const { return lblTotal->text().toInt(); }

void frmSearchVend::formLoad()
{
    // Cleared before anything is listed, so a window closed without Select reports no choice.
    Valid = false;
    ResultCode.clear();
    lblHospital->setText(ModAR::ProperCase(ModVELK::HospitalInfo.Company));
    setWindowTitle(SearchCaption);
    lblSTitle->setText(SearchCaption);
    LoadListing();
    // Widths are scaled by 96/1440, so 5500 becomes 366 pixels and 200 becomes 13. This follows
    // LoadListing because the columns do not exist until it has run.
    const int widths[5] = {200, 5500, 800, 3000, 2500};
    for (int c = 0; c < 5 && c < grdDispWindow->columnCount(); ++c)
        grdDispWindow->setColumnWidth(c, widths[c] * 96 / 1440);
}

void frmSearchVend::formActivate()
{
    txtSearchStr->setFocus();
    txtSearchStr->selectAll();
}

void frmSearchVend::LoadListing()
{
    // Works on a copy, keeping ## in Query for the next keystroke. The template already has
    // apostrophes around ##, so the criteria are escaped and not quoted: "AB" turns '##' into
    // 'AB'.
    QString statement = Query;
    statement.replace(QStringLiteral("##"), db::escape(Criteria));
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(statement, db::CursorType::Static);
    // Holds back currentCellChanged until the function returns, so selecting the first row below
    // does not overwrite what the user is typing.
    const QSignalBlocker quiet(grdDispWindow);
    grdDispWindow->clear();
    if (rs.eof()) {
        // clear() drops the items and headers but keeps the dimensions, so the rows are removed
        // separately. Select is disabled too, which blocks the button, double-click and Enter in
        // the grid.
        grdDispWindow->setColumnCount(std::max(grdDispWindow->columnCount(), 2));
        grdDispWindow->setRowCount(0);
        cmdSelect->setEnabled(false);
        lblTotal->setText(QStringLiteral("0"));
        rs.close();
        return;
    }
    // The blank first header shifts the fields by one: field 0 lands in column 1, shown in the
    // search box, and field 1 in column 2, returned as ResultCode.
    QStringList headers{QString()};
    for (int c = 0; c < rs.fieldCount(); ++c)
        headers << rs.fieldName(c);
    grdDispWindow->setColumnCount(int(headers.size()));
    grdDispWindow->setHorizontalHeaderLabels(headers);
    const auto& rows = rs.rows();
    grdDispWindow->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const db::Value& v = rows[size_t(r)][size_t(c)];
            grdDispWindow->setItem(r, c + 1, new QTableWidgetItem(v.isNull() ? QString() : v.text()));
        }
    const int listed = int(rows.size());
    rs.close();
    cmdSelect->setEnabled(true);
    lblTotal->setText(QString::number(listed));
    // Makes the first row current, so Enter in the search box can take it at once.
    grdDispWindow->setCurrentCell(0, 1);
    grdDispWindow->selectRow(0);
}

void frmSearchVend::cmdSelect_Click()
{
    if (currentRow() <= 0 || !cmdSelect->isEnabled())
        return;
    // Column 2 holds the query's second field, the code Validate searches for; changing the
    // procedure's column order would change what is returned.
    const QTableWidgetItem* item = grdDispWindow->item(currentRow() - 1, 2);
    ResultCode = item ? item->text() : QString();
    Valid = true;
    unload();
}

void frmSearchVend::cmdCancel_Click()
{
    Valid = false;
    unload();
}

bool frmSearchVend::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == txtSearchStr) {
            // Down moves into the list, where the FocusIn branch below then shows the current
            // row's text in the box.
            if (k->key() == Qt::Key_Down) {
                grdDispWindow->setFocus();
                return true;
            }
            // The key is consumed even when the list is empty, so Enter then does nothing.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (recordCount() > 0)
                    cmdSelect_Click();
                return true;
            }
            const QString typed = k->text();
            if (typed.size() == 1 && typed.at(0).isPrint()) {
                // The flag must be set before insert(), which fires textChanged at once and so
                // reloads the list. Typing "a" inserts "A" in place of any selected text;
                // returning true stops the box from adding the "a" as well.
                m_typed = true;
                txtSearchStr->insert(typed.toUpper());
                return true;
            }
            // The key is not consumed here: the flag is set and the box does the deleting itself,
            // after which textChanged reloads the list.
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
                m_typed = true;
        } else if (watched == grdDispWindow && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (cmdSelect->isEnabled())
                cmdSelect_Click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtSearchStr) {
        // Queued because the filter sees the event before the box handles it; the selection is
        // made after the box's own focus handling.
        QMetaObject::invokeMethod(txtSearchStr, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusIn && watched == grdDispWindow && cmdSelect->isEnabled() && currentRow() > 0) {
        // Going down into the list shows the row the Select would take, as moving in it does.
        const QTableWidgetItem* item = grdDispWindow->item(currentRow() - 1, 1);
        txtSearchStr->setText(item ? item->text() : QString());
        m_typed = false;
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace doctors
