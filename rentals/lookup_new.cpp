/*
 * Lets the user pick a code from one of three lists, searching by exact code or by the start of
 * the name. lookUpCode sets the search text and list type, then loads the form, whose first search
 * runs before anything is shown; a single hit is taken at once, and otherwise the dialog opens.
 * The answer travels through modLookup::LookupValue, which is cleared on load and filled by
 * Select, so Cancel leaves it empty.
 */
#include "rentals/lookup_new.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/ui/workstation.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace rentals {

namespace {

// The parts of one list's statement, joined as base, test, value and order. Each test opens a
// quote that searchStatement closes after the value. Every base has to select the name first and
// the code second, under the alias Code, because SearchList fills the columns by position but
// reads a single hit by that alias.
struct LookupList {
    const char* base;
    const char* codeTest;
    const char* nameTest;
    const char* order;
    const char* nameHeading;
};

// The three lists by LookupType (1 to 3). The doctors' name joins first and middle name
// without a blank, as the list has always shown it.
const LookupList kLookupLists[] = {
    {"Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, DoctorID as Code "
     "From Build_File..tbCoDoctor",
     " Where DoctorID = '", " Where LastName Like '", " ORDER by LastName", "DoctorName"},
    {"Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode", " Where RevenueID = '",
     " Where ItemName Like '", " ORDER by ItemName", "ItemName"},
    {"Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory", " Where CategoryID = '",
     " Where Category Like '", " ORDER by Category", "ItemName"},
};

// The types count from 1 and the array from 0, so type 1 is entry 0. Any other type gives null,
// which callers have to test.
const LookupList* lookupListOf(int lookupType)
{
    return lookupType >= 1 && lookupType <= 3 ? &kLookupLists[lookupType - 1] : nullptr;
}

// The name column's width as the list was designed (4199.81 twips).
constexpr int kLookupNameWidth = 4200;

} // namespace

// Numeric text is matched as a whole code, other text as the start of a name: in the doctors' list
// "1024" ends in DoctorID = '1024', and "san" in LastName Like 'SAN%'. An unknown list type gives
// an empty statement.
QString frmLookUpNew::searchStatement(int lookupType, const QString& text)
{
    const LookupList* l = lookupListOf(lookupType);
    if (!l)
        return QString();
    // The apostrophe is doubled so that a name such as O'BRIEN is searched, not a broken statement.
    const QString value = db::escape(text.trimmed().toUpper());
    QString sql = QLatin1String(l->base);
    if (db::isNumeric(text))
        sql += QLatin1String(l->codeTest) + value + QLatin1Char('\'');
    else
        sql += QLatin1String(l->nameTest) + value + QLatin1String("%'");
    return sql + QLatin1String(l->order);
}

frmLookUpNew::frmLookUpNew() : ui::Form(QStringLiteral("frmLookUpNew"))
{
    setMinimumSize(ui::twipsToPixels(QSize(6300, 4400)));

    lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch->setBuddy(txtSearch);
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    // Auto-default is off for all three buttons, because Qt would otherwise make a button the
    // default when it gets the focus, against the choice eventFilter makes.
    cmdSearch->setAutoDefault(false);

    m_rows = new QStandardItemModel(0, 2, this);
    grdLookup = new QTableView(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setModel(m_rows);
    grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLookup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLookup->verticalHeader()->setVisible(false);
    grdLookup->horizontalHeader()->setStretchLastSection(true);
    grdLookup->setMinimumHeight(ui::twipsToPixels(2800));

    const QString captions[2] = {QStringLiteral("&Cancel"), QStringLiteral("&Select")};
    // The index carries meaning: 0 is Cancel and 1 is Select, and cmdOptions_Click decides by it.
    // The layout below shows them the other way round.
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(captions[i], this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setAutoDefault(false);
    }
    setCancelButton(cmdOptions[0]);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOptions[1]);
    buttons->addWidget(cmdOptions[0]);
    auto* page = new QVBoxLayout(this);
    page->addLayout(searchRow);
    page->addWidget(grdLookup, 1);
    page->addLayout(buttons);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked,
                              [this](int index) { cmdOptions_Click(index); });
    connect(grdLookup, &QTableView::doubleClicked, this, [this] { cmdOptions_Click(1); });
    txtSearch->installEventFilter(this);
    grdLookup->installEventFilter(this);

    // Typed characters are capitals; Enter is the default button's (below), Escape is Cancel.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = false, .escapeCloses = true});
}

// The flag and the shared answer are reset before the first search; a value left from an earlier
// look-up would otherwise be returned as this one's. The box is filled before SearchList runs,
// since a single hit replaces SearchString with the found code.
void frmLookUpNew::formLoad()
{
    blnExactMatch = false;
    modLookup::LookupValue.clear();
    setWindowTitle(LookupType == 1 ? QStringLiteral("Rental Account") : QString());
    txtSearch->setText(SearchString);
    SearchList(SearchString);
}

void frmLookUpNew::formActivate() { txtSearch->setFocus(); }

// Answers true when at least one row was found. After a failed query the list and the buttons stay
// as they were, and the user is put back in the search box.
bool frmLookUpNew::SearchList(const QString& text)
{
    db::Recordset rs;
    try {
        // The busy pointer lives only inside the try block, so it is gone before the error message
        // appears.
        ui::BusyPointer busy;
        rs = ModVELK::CurrentUser->SQLCONNECTION()->open(searchStatement(LookupType, text), db::CursorType::Static,
                                                        db::LockType::ReadOnly);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The list could not be searched."), e, QString(), u"rentals");
        txtSearch->setFocus();
        return false;
    }
    const auto& rows = rs.rows();
    const bool found = !rows.empty();
    // One hit is recorded for lookUpCode, which reads the flag right after loading. The text
    // parameter may be SearchString itself, so it must not be used after this assignment.
    if (rows.size() == 1) {
        blnExactMatch = true;
        SearchString = rs.field(QStringLiteral("Code")).text();
    }
    grdLookup->setEnabled(found);
    cmdOptions[1]->setEnabled(found);

    const LookupList* l = lookupListOf(LookupType);
    // Clearing the model drops the headings and the column count as well as the rows, so both are
    // set again, and so is the column width further down.
    m_rows->clear();
    m_rows->setColumnCount(2);
    m_rows->setHorizontalHeaderLabels({l ? QLatin1String(l->nameHeading) : QString(), QStringLiteral("Code")});
    for (const auto& row : rows) {
        QList<QStandardItem*> cells;
        for (size_t c = 0; c < 2; ++c)
            cells << new QStandardItem(c < row.size() ? row[c].text() : QString());
        m_rows->appendRow(cells);
    }
    grdLookup->setColumnWidth(0, ui::twipsToPixels(kLookupNameWidth));
    // The first row is made current so that Enter or Select works without picking a row first.
    if (found)
        grdLookup->setCurrentIndex(m_rows->index(0, 0));
    rs.close();
    return found;
}

// After a hit the focus goes to the list, where the next Enter chooses the row; without one it
// stays with the text to be changed.
void frmLookUpNew::cmdSearch_Click()
{
    if (SearchList(txtSearch->text()))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

// Column 1 holds the code. A row outside the list gives an empty string, the same answer as a
// cancelled look-up.
QString frmLookUpNew::codeAt(int row) const
{
    return row >= 0 && row < m_rows->rowCount() ? m_rows->item(row, 1)->text() : QString();
}

// Cancel leaves the shared answer alone, which formLoad has already emptied. Select stores the
// code before unloading, since lookUpCode reads it as soon as the modal call returns.
void frmLookUpNew::cmdOptions_Click(int index)
{
    if (index == 0) {
        unload();
        return;
    }
    const int row = grdLookup->currentIndex().row();
    if (row < 0 || row >= m_rows->rowCount())
        return; // no row to choose: the list is empty
    grdLookup->setCurrentIndex(m_rows->index(row, 1));
    modLookup::LookupValue = codeAt(row);
    unload();
}

// Handles a key pressed while the list has the focus; true means that it was used up and the table
// must not see it. Letters with Ctrl, Alt or Meta are let through, so shortcuts such as Alt+S
// still work. Digits are not taken over.
bool frmLookUpNew::listKeyDown(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && typed.size() == 1 && typed.at(0).toUpper() >= QLatin1Char('A') && typed.at(0).toUpper() <= QLatin1Char('Z')) {
        // A letter starts a new search text; the user runs the search when it is complete.
        txtSearch->setFocus();
        // The letter replaces the whole former text, and the cursor goes behind it so that further
        // typing continues the word.
        txtSearch->setText(typed.toUpper());
        txtSearch->setCursorPosition(1);
        return true;
    }
    // Backspace shortens the search text while the focus stays in the list, and no search is run.
    // Blanks at the end go along with the last letter: "SAN " has a trimmed length of 3, so its
    // first 2 characters remain, "SA".
    if (e->key() == Qt::Key_Backspace) {
        const QString text = txtSearch->text();
        if (!text.trimmed().isEmpty())
            txtSearch->setText(text.left(text.trimmed().size() - 1));
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        cmdOptions_Click(1);
        return true;
    }
    return false;
}

// Focus changes are only observed and still passed on, while a handled key is stopped here.
bool frmLookUpNew::eventFilter(QObject* watched, QEvent* event)
{
    // The default button follows the focus: Search while the box has it, Select while the list has it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == txtSearch)
            cmdSearch->setDefault(in);
        else if (watched == grdLookup)
            cmdOptions[1]->setDefault(in);
    } else if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == txtSearch) {
            // Enter has to be used up after the search; passed on, it could also press the default
            // button, which is Search at this moment.
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                cmdSearch_Click();
                return true;
            }
            if (e->key() == Qt::Key_Down) {
                grdLookup->setFocus();
                return true;
            }
        } else if (watched == grdLookup && listKeyDown(e)) {
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns the chosen code, or an empty string when the user cancelled. Text and type have to be
// set before load(), because the first search uses them. If that search fails or finds none or
// several, the dialog opens for another try.
QString lookUpCode(int lookupType, const QString& searchText)
{
    auto& f = ui::form<frmLookUpNew>();
    f.SearchString = searchText;
    f.LookupType = qint16(lookupType);
    f.load();
    if (f.blnExactMatch) {
        // SearchString no longer holds the caller's text here: SearchList replaced it with the
        // code of the single row.
        modLookup::LookupValue = f.SearchString;
        f.unload();
    } else {
        f.showModal();
    }
    return modLookup::LookupValue;
}

// Registers a maker for the form under its name, so that the catalog can create it by that name.
const ui::CatalogEntry frmLookUpNewEntry(QStringLiteral("frmLookUpNew"), [] { return std::make_unique<frmLookUpNew>(); });

} // namespace rentals
