#include "patients/patient_list.h"
#include "app/database_error.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "app/modvelk.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace patients {

clsPatientList& patientList()
{
    static clsPatientList shared;
    return shared;
}

QString logReadStatement(const QString& employeeCode)
{
    return QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = ") + db::quoted(employeeCode) +
           QStringLiteral(" and LogOutDate is null;");
}

QString logWriteStatement(const QString& employeeCode, const QString& remarks)
{
    return QStringLiteral("Billing..sp_Billing_UpdateLogRemarks ") + db::quoted(employeeCode) + QStringLiteral(", ") +
           db::quoted(remarks);
}

void clsPatientList::Update_LogFile(const QString& employeeCode, const QString& remarks)
{
    db::Connection& connection = *ModVELK::CurrentUser->SQLCONNECTION();
    QString combined;
    {
        db::Recordset rs = connection.open(logReadStatement(employeeCode), db::CursorType::Dynamic, db::LockType::Optimistic);
        if (!rs.eof()) {
            const db::Value old = rs.field(QStringLiteral("Remarks"));
            combined = (old.isNull() || old.isEmpty() ? QString() : old.toString()) + remarks;
        }
        rs.close();
    }
    connection.execute(logWriteStatement(employeeCode, combined));
}

bool clsPatientList::SearchPatient(const QString& lastName)
{
    auto& f = ui::form<frmPatientList>();
    f.LastName = lastName;
    f.showModal();
    HospNum = f.HospNum;
    LastName = f.LastName;
    FirstName = f.FirstName;
    MiddleName = f.MiddleName;
    return !HospNum.isEmpty();
}

namespace {

// A title drawn as a label over a shadow label of the same text.
QWidget* patientListTitle(const QString& text, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* stack = new QStackedLayout(holder);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* title = new QLabel(text, holder);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto* shadow = new QLabel(text, holder);
    shadow->setObjectName(QStringLiteral("lblShadow"));
    ui::setHeadingFont(title);
    shadow->setFont(title->font());
    title->setStyleSheet(QStringLiteral("color: #000080;"));
    shadow->setStyleSheet(QStringLiteral("color: #a0a0a0; padding-left: 2px; padding-top: 2px;"));
    stack->addWidget(title);
    stack->addWidget(shadow);
    title->raise();
    return holder;
}


} // namespace

QString frmPatientList::searchStatement(const QString& text)
{
    return QStringLiteral("Billing..sp_VELK_LoadMasterFile ") + db::quoted(text) + QStringLiteral(", '', ''");
}

frmPatientList::frmPatientList() : ui::Form(QStringLiteral("frmPatientList"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(patientListTitle(QStringLiteral("List of Patients"), this));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraList"));
    auto* inFrame = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Last Name"), frame);
    label->setObjectName(QStringLiteral("lblLastName"));
    txtSearch = new QLineEdit(frame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    cmdFind = new QPushButton(QStringLiteral("Search"), frame);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    row->addWidget(label);
    row->addWidget(txtSearch, 1);
    row->addWidget(cmdFind);
    inFrame->addLayout(row);
    lvwLookUp = new QTreeWidget(frame);
    lvwLookUp->setObjectName(QStringLiteral("lvwLookUp"));
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setAllColumnsShowFocus(true);
    lvwLookUp->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLookUp->header()->setSectionsClickable(true);
    lvwLookUp->installEventFilter(this);
    lvwLookUp->setMinimumSize(ui::twipsToPixels(QSize(8700, 3600)));
    inFrame->addWidget(lvwLookUp, 1);
    layout->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* select = new QPushButton(QStringLiteral("&Select"), this);
    select->setObjectName(QStringLiteral("cmdSelect"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    installEventFilter(this);

    connect(cmdFind, &QPushButton::clicked, this, [this] {
        if (!txtSearch->text().trimmed().isEmpty())
            SearchByLastName(txtSearch->text());
        else
            txtSearch->setFocus();
    });
    connect(lvwLookUp, &QTreeWidget::itemDoubleClicked, this, [this] { Pick(); });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, [this](int section) { HeaderClick(section + 1); });
    connect(select, &QPushButton::clicked, this, [this] { Pick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        HospNum.clear();
        unload();
    });
}

void frmPatientList::formLoad()
{
    ui::BusyPointer busy;
    QStringList captions;
    for (const char* c : {"Hosp #", "Last Name", "First Name", "Middle Name", "Birth Date", "Acct #"})
        captions << QLatin1String(c);
    lvwLookUp->setHeaderLabels(captions);
    if (!LastName.isEmpty()) {
        txtSearch->setText(LastName);
        SearchByLastName(LastName);
    }
    txtSearch->setFocus();
}

bool frmPatientList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched)))) {
            LastName.clear();
            FirstName.clear();
            MiddleName.clear();
            cancel(); // what the Cancel button does: no patient chosen
            return true;
        }
        if (watched == txtSearch && key == Qt::Key_Down) {
            lvwLookUp->setFocus();
            return true;
        }
        if (watched == txtSearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (!txtSearch->text().trimmed().isEmpty())
                SearchByLastName(txtSearch->text());
            return true;
        }
        if (watched == lvwLookUp && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Pick();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPatientList::SearchByLastName(const QString& text)
{
    ui::BusyPointer busy;
    try {
        lvwLookUp->setEnabled(true);
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(searchStatement(text), db::CursorType::Dynamic,
                                                                       db::LockType::Optimistic);
        QStringList captions;
        for (const char* c : {"Hosp #", "Last Name", "First Name", "Middle Name", "Birth Date", "Acct #"})
            captions << QLatin1String(c);
        lvwLookUp->setHeaderItem(new QTreeWidgetItem(captions));
        const int widths[] = {1000, 1800, 1800, 1800, 1200, 1000};
        for (int c = 0; c < 6; ++c)
            lvwLookUp->setColumnWidth(c, ui::twipsToPixels(widths[c]));
        if (rs.eof()) {
            // The earlier rows stay, but a disabled list gives no pick.
            lvwLookUp->setEnabled(false);
        } else {
            lvwLookUp->setEnabled(true);
            lvwLookUp->clear();
            const char* const kFields[] = {"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "AccountNum"};
            QList<QTreeWidgetItem*> items;
            for (; !rs.eof(); rs.moveNext()) {
                auto* item = new ListItem;
                for (int c = 0; c < 6; ++c)
                    item->setText(c, listText(rs.field(QLatin1String(kFields[c]))));
                items << item;
            }
            lvwLookUp->addTopLevelItems(items);
            m_sort.sortAfterSearch(*lvwLookUp, 1);
            lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
            lvwLookUp->setFocus();
        }
        rs.close();
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The patients could not be searched."), e, QString(), u"patients");
    }
}

void frmPatientList::Pick()
{
    const QList<QTreeWidgetItem*> selected = lvwLookUp->selectedItems();
    if (lvwLookUp->isEnabled() && !selected.isEmpty()) {
        QTreeWidgetItem* item = selected.front();
        HospNum = item->text(0);
        LastName = item->text(1);
        FirstName = item->text(2);
        MiddleName = item->text(3);
    } else {
        HospNum.clear();
    }
    unload();
}

} // namespace patients

namespace {
const ui::CatalogEntry frmPatientListEntry(QStringLiteral("frmPatientList"), [] { return std::make_unique<patients::frmPatientList>(); });
} // namespace
