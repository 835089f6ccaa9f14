#include "patients/lookup.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "patients/list_icons.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace patients {

namespace {

LookUpChoice& currentChoice()
{
    static LookUpChoice c;
    return c;
}


bool lookUpStartsWithDigit(const QString& text) { return !text.isEmpty() && db::isNumeric(text.left(1)); }

} // namespace

const LookUpChoice& lookUpChoice() { return currentChoice(); }

QString frmLookUp::commandFor(const QString& upperFormType)
{
    static const QHash<QString, QString> kCommands = {
        {QStringLiteral("PATIENT'S LEDGER"), QStringLiteral("LookUpPatientsLedger")},
        {QStringLiteral("MANUAL POSTING"), QStringLiteral("LookUpManualPosting")},
        {QStringLiteral("TRANSACTION ENTRY"), QStringLiteral("LookUpTransactionEntry")},
        {QStringLiteral("TRANSACTION CORRECTION ENTRY"), QStringLiteral("LookUpTransactionEntry")},
        {QStringLiteral("LIST OF AR ENTRIES"), QStringLiteral("LookUpListOfAREntries")},
        {QStringLiteral("ZONING ENTRY"), QStringLiteral("LookUpZoningEntry")},
        {QStringLiteral("UPDATE ACCOUNT NUMBER"), QStringLiteral("LookUpUpdateAccountNumber")},
    };
    return kCommands.value(upperFormType);
}

QString frmLookUp::loadStatement(const QString& text)
{
    return QStringLiteral("Billing..sp_VELK_Load_AllConsultationsInAndOut ") + db::quoted(text);
}

frmLookUp::frmLookUp() : ui::Form(QStringLiteral("frmLookUp"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("List Of Patients"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    ui::setHeadingFont(title);
    title->setStyleSheet(QStringLiteral("color: #000080;"));
    layout->addWidget(title);
    auto* instruction =
        new QLabel(QStringLiteral("Type the Last Name / Hospital Number of the Patient or <ESC>/Close to exit"), this);
    instruction->setObjectName(QStringLiteral("lblInstruction"));
    instruction->setTextFormat(Qt::PlainText);
    layout->addWidget(instruction);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Hosp. Num / Last Name:"), this);
    label->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    cmdFind = new QPushButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdFind->setToolTip(QStringLiteral("Search"));
    row->addWidget(label);
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdFind);
    layout->addLayout(row);

    grdLookup = new QTableWidget(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLookup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLookup->verticalHeader()->setVisible(false);
    grdLookup->setColumnCount(2);
    grdLookup->setMinimumSize(ui::twipsToPixels(QSize(10500, 3600)));
    grdLookup->installEventFilter(this);
    layout->addWidget(grdLookup, 1);

    auto* bottom = new QHBoxLayout;
    auto* total = new QLabel(QStringLiteral("Total Records:"), this);
    total->setObjectName(QStringLiteral("lblTotalCaption"));
    lblTotal = new QLabel(QStringLiteral("0"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    bottom->addWidget(total);
    bottom->addWidget(lblTotal);
    bottom->addStretch();
    cmdNew = new QPushButton(QStringLiteral("Add/New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdNew->setVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    bottom->addWidget(cmdNew);
    bottom->addWidget(cancel);
    bottom->addWidget(cmdSelect);
    layout->addLayout(bottom);

    // Every key passes the window first: no apostrophe, upper-cased; Escape closes.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = false, .escapeCloses = true});

    connect(cmdFind, &QPushButton::clicked, this, [this] { LoadConsultations(txtSearch->text().trimmed()); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { offerAddNew(); });
    connect(grdLookup, &QTableWidget::cellDoubleClicked, this, [this] { Choose(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { Choose(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { AddNew(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmLookUp::formLoad()
{
    txtSearch->setText(SearchCriteria);
    if (!SearchCriteria.isEmpty())
        LoadConsultations(SearchCriteria);
    setWidths();
    if (FormType.toUpper() == QLatin1String("MANUAL POSTING"))
        cmdNew->setVisible(true);
}

void frmLookUp::formUnload() { SearchCriteria.clear(); }

void frmLookUp::setWidths()
{
    const int widths[] = {0, 1000, 1800, 1800, 1800, 1000, 1000, 1000};
    for (int c = 0; c < int(std::size(widths)) && c < grdLookup->columnCount(); ++c)
        grdLookup->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    if (grdLookup->columnCount() > 0)
        grdLookup->setColumnHidden(0, true);
}

void frmLookUp::offerAddNew() { cmdNew->setEnabled(lookUpStartsWithDigit(txtSearch->text().trimmed())); }

bool frmLookUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == txtSearch) {
        txtSearch->selectAll();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            const QString text = txtSearch->text().trimmed();
            if (!text.isEmpty()) {
                offerAddNew();
                LoadConsultations(text);
            }
            return true;
        }
        if (watched == txtSearch && key == Qt::Key_Down) {
            if (grdLookup->rowCount() > 0)
                grdLookup->setCurrentCell(0, 1);
            grdLookup->setFocus();
            return true;
        }
        if (watched == grdLookup && enter) {
            Choose();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmLookUp::LoadConsultations(const QString& text)
{
    ui::BusyPointer busy;
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(loadStatement(text), db::CursorType::Dynamic,
                                                                   db::LockType::ReadOnly);
    // The grid shows the result as the procedure returns it, behind a hidden first column.
    grdLookup->clear();
    grdLookup->setColumnCount(rs.fieldCount() + 1);
    QStringList headers{QString()};
    headers << rs.fieldNames();
    grdLookup->setHorizontalHeaderLabels(headers);
    grdLookup->setRowCount(int(rs.rows().size()));
    int r = 0;
    for (const auto& row : rs.rows()) {
        for (int c = 0; c < int(row.size()); ++c)
            grdLookup->setItem(r, c + 1, new QTableWidgetItem(listText(row[c])));
        ++r;
    }
    setWidths();
    if (r > 0)
        grdLookup->setCurrentCell(0, 1);
    lblTotal->setText(QString::number(r));
    cmdSelect->setEnabled(r > 0);
    rs.close();
}

void frmLookUp::Choose()
{
    const int row = grdLookup->currentRow();
    auto cell = [&](int column) {
        QTableWidgetItem* item = row >= 0 && column < grdLookup->columnCount() ? grdLookup->item(row, column) : nullptr;
        return item ? item->text() : QString();
    };
    if (row < 0 || grdLookup->rowCount() == 0)
        return;
    if (!lookUpStartsWithDigit(txtSearch->text().trimmed())) {
        // The list shows what a name found: the patient's consultations come next.
        txtSearch->setText(cell(1));
        LoadConsultations(cell(1));
        return;
    }
    LookUpChoice c{FormType, cell(1), cell(9), cell(8)};
    const QString type = FormType.toUpper();
    if (type == QLatin1String("TRANSACTION ENTRY") || type == QLatin1String("TRANSACTION CORRECTION ENTRY")) {
        bool receivable = false;
        {
            ui::BusyPointer busy;
            db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
                QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = ") + db::quoted(c.admissionNumber));
            receivable = !rs.eof();
        }
        if (!receivable) {
            ui::msgBox(QStringLiteral("Sorry you can't post charges to non-AR patients!"), ui::Information,
                       QStringLiteral("Notification"));
            return;
        }
    }
    open(c);
}

void frmLookUp::AddNew()
{
    const QString hospNum = txtSearch->text().trimmed();
    bool exists = false;
    {
        ui::BusyPointer busy;
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
            QStringLiteral("Select hospNum from Patient_Data..tbMaster where HospNum = ") + db::quoted(hospNum),
            db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        exists = !rs.eof();
    }
    if (!exists) {
        ui::msgBox(QStringLiteral("Hospital Number doesn't exist in the masterfile.\nPlease type another Hosp. Number"),
                   ui::Information, QStringLiteral("Warning"));
        return;
    }
    open({FormType, hospNum, QStringLiteral("NEW"), QString()});
}

void frmLookUp::open(const LookUpChoice& c)
{
    const QString command = commandFor(c.formType.toUpper());
    if (command.isEmpty())
        return; // a form type without a window: nothing happens
    currentChoice() = c;
    // The list closes before the window it opens is shown.
    unload();
    app::commands::run(command);
}

} // namespace patients

namespace {
const ui::CatalogEntry frmLookUpEntry(QStringLiteral("frmLookUp"), [] { return std::make_unique<patients::frmLookUp>(); });
} // namespace
