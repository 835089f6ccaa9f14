#include "reports/accounts/code_lists.h"
#include "app/commands.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry collectorsEntry(QStringLiteral("frmCollectors"), [] { return std::make_unique<frmCollectors>(); });
const ui::CatalogEntry sectionHeadsEntry(QStringLiteral("frmSectionHeads"), [] { return std::make_unique<frmSectionHeads>(); });

db::Connection& codeListConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

QLineEdit* codeListBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

frmCodeList::frmCodeList(const CodeListKind& kind) : ui::Form(kind.windowName), m_kind(kind)
{
    setWindowTitle(kind.title);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new ui::TitleBanner(kind.title, this));

    auto* frame = new QGroupBox(kind.frameCaption, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    grdSection = new QTableWidget(0, 5, frame);
    grdSection->setObjectName(QStringLiteral("grdSection"));
    // The captions are padded as the list has always shown them: the name column widest.
    grdSection->setHorizontalHeaderLabels({QString(), QStringLiteral("Code      "),
                                           QStringLiteral("Name                                        "),
                                           kind.thirdHeader + QStringLiteral("              "), QStringLiteral("Status ")});
    grdSection->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdSection->verticalHeader()->hide();
    grdSection->setColumnWidth(0, 12);
    grdSection->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSection->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSection->setSelectionMode(QAbstractItemView::SingleSelection);
    frameLayout->addWidget(grdSection);
    top->addWidget(frame);

    auto* boxes = new QGridLayout;
    txtCode = codeListBox(this, "txtCode");
    txtName = codeListBox(this, "txtName");
    txtTitle = codeListBox(this, "txtTitle");
    chkStatus = new QCheckBox(QStringLiteral("Active"), this);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    const QString captions[3] = {QStringLiteral(" Code"), QStringLiteral(" Name"), kind.thirdLabel};
    QLineEdit* fields[3] = {txtCode, txtName, txtTitle};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        boxes->addWidget(label, i, 0);
        boxes->addWidget(fields[i], i, 1);
    }
    boxes->addWidget(chkStatus, 0, 2);
    top->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel/Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    for (QPushButton* b : {cmdAdd, cmdSave, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    // Escape and the close box press it (its caption is neither Cancel nor Close alone).
    setCancelButton(cmdCancel);

    // Every control: Enter moves on, letters go in upper case, the apostrophe never; no key closes.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = true, .escapeCloses = false});
    // "&Add" and "&Cancel/Close" take the focus without the duplicate check.
    m_codeCheck = new ui::LeaveCheck(txtCode, [this] { return txtCode_Validate(); }, {cmdAdd, cmdCancel});

    connect(cmdAdd, &QPushButton::clicked, this, &frmCodeList::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCodeList::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCodeList::cmdCancel_Click);
    connect(grdSection, &QTableWidget::cellDoubleClicked, this, [this] { grdSection_DblClick(); });
}

void frmCodeList::formLoad()
{
    LoadSectionHeads();
    m_loaded.take(*this);
}

void frmCodeList::LoadSectionHeads()
{
    db::Recordset rs = codeListConnection().open(CodeListStatements::load(m_kind));
    // The list shows the procedure's first four columns by position, whatever their names.
    const int columns = std::min(rs.fieldCount(), 4);
    grdSection->setRowCount(0);
    for (const auto& row : rs.rows()) {
        const int r = grdSection->rowCount();
        grdSection->insertRow(r);
        grdSection->setItem(r, 0, new QTableWidgetItem);
        for (int c = 0; c < columns; ++c)
            grdSection->setItem(r, c + 1, new QTableWidgetItem(row[size_t(c)].toString()));
    }
    rs.close();
}

void frmCodeList::ClearText()
{
    txtCode->clear();
    txtName->clear();
    txtTitle->clear();
    txtCode->setEnabled(true);
    txtCode->setFocus();
}

void frmCodeList::cmdAdd_Click() { ClearText(); }

CodeListRecord frmCodeList::record() const
{
    // A code is looked up and stored without the blanks around it: " COL03" is COL03, which the
    // check must find, not a second collector beside it.
    return {txtCode->text().trimmed(), txtName->text(), txtTitle->text(), chkStatus->checkState() != Qt::Unchecked};
}

void frmCodeList::cmdSave_Click()
{
    const CodeListRecord r = record();
    if (const QString fault = codeListRecordFault(r); !fault.isEmpty()) {
        ui::msgBox(fault, ui::Exclamation);
        (r.code.trimmed().isEmpty() && txtCode->isEnabled() ? txtCode : txtName)->setFocus();
        return;
    }
    // The check of a new code runs again from the box as it stands: a click on Save with the
    // focus still in the code box is one path, a code typed back after a refusal another.
    if (txtCode->isEnabled() && !txtCode_Validate())
        return;
    {
        ui::BusyPointer busy;
        try {
            codeListConnection().execute(CodeListStatements::save(m_kind, r));
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The record could not be saved."), e);
            return;
        }
        LoadSectionHeads();
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information);
    ClearText();
    m_loaded.take(*this);
}

void frmCodeList::cmdCancel_Click()
{
    // The close box presses Cancel too: a record being typed is not lost without a question.
    if (!m_loaded.mayLeave(*this, windowTitle()))
        return;
    unload();
}

void frmCodeList::grdSection_DblClick()
{
    const int row = grdSection->currentRow();
    if (row < 0)
        return;
    auto cell = [this, row](int c) {
        QTableWidgetItem* i = grdSection->item(row, c);
        return i ? i->text() : QString();
    };
    txtCode->setText(cell(1));
    txtName->setText(cell(2));
    txtTitle->setText(cell(3));
    txtCode->setEnabled(false);
    chkStatus->setChecked(cell(4) == QLatin1String("Y"));
    m_loaded.take(*this);
}

bool frmCodeList::txtCode_Validate()
{
    if (!txtCode->isEnabled())
        return true;
    db::Recordset rs = codeListConnection().open(CodeListStatements::codeCheck(m_kind, record().code));
    const bool used = !rs.eof();
    rs.close();
    if (!used)
        return true;
    ui::msgBox(QStringLiteral("Code already exists!\nPlease use another code"), ui::Information);
    txtCode->clear();
    txtCode->setFocus();
    return false;
}

void OpenCollectors() { ui::form<frmCollectors>().showModal(); }
void OpenSectionHeads() { ui::form<frmSectionHeads>().showModal(); }

void registerCodeListCommands()
{
    app::commands::add(QStringLiteral("mnuCollectors"), OpenCollectors);
    app::commands::add(QStringLiteral("mnuSectionHeads"), OpenSectionHeads);
}

} // namespace accounts
