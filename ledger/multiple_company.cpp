#include "ledger/multiple_company.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/window_catalog.h"
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ledger {

namespace {

db::Connection& sharedConnection()
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

QString text(const db::Recordset& rs, const char* name)
{
    const db::Value v = rs.field(QString::fromLatin1(name));
    return v.isNull() || v.isEmpty() ? QString() : v.text();
}

} // namespace

QString multipleCompanyListStatement(const QString& idNum)
{
    return QStringLiteral("billing..sp_Velk_SearchMultipleCompany ") + db::quoted(idNum);
}

QString companyFileStatement(const QString& accountNum)
{
    return QStringLiteral("select * from BUILD_FILE..tbCoCompany where AccountNum = ") + db::quoted(accountNum);
}

frmSearchCompany::frmSearchCompany() : ui::Form(QStringLiteral("frmSearchCompany"))
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSTitle = new QLabel(this);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblHospital = new QLabel(this);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    txtSearchStr = new QLineEdit(this);
    txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
    auto* frame = new QGroupBox(QStringLiteral("Records List"), this);
    frame->setObjectName(QStringLiteral("fraRecords"));
    lvwDispWindow = new QTreeWidget(frame);
    lvwDispWindow->setObjectName(QStringLiteral("lvwDispWindow"));
    lvwDispWindow->setRootIsDecorated(false);
    lvwDispWindow->setAllColumnsShowFocus(true);
    lvwDispWindow->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("Code")});
    lvwDispWindow->setColumnWidth(0, 320);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(lvwDispWindow);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(lblHospital);
    page->addWidget(lblTitle);
    page->addWidget(lblSTitle);
    page->addWidget(txtSearchStr);
    page->addWidget(frame, 1);
    page->addLayout(buttons);
    resize(480, 360);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lvwDispWindow, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(txtSearchStr, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_searchPending)
            return;
        Criteria = t;
        LoadList();
    });
    txtSearchStr->installEventFilter(this);
    lvwDispWindow->installEventFilter(this);
}

void frmSearchCompany::formLoad()
{
    lblHospital->clear();
    setWindowTitle(SearchCaption);
    lblSTitle->setText(SearchCaption);
    lblTitle->setText(SearchCaption);
    LoadList();
}

void frmSearchCompany::formActivate()
{
    txtSearchStr->setFocus();
    txtSearchStr->selectAll();
}

void frmSearchCompany::LoadList()
{
    QString sql = Query;
    sql.replace(QStringLiteral("##"), db::escape(Criteria));
    db::Recordset rs = sharedConnection().open(sql, db::CursorType::Static, db::LockType::ReadOnly);
    lvwDispWindow->clear();
    for (; !rs.eof(); rs.moveNext())
        new QTreeWidgetItem(lvwDispWindow, {text(rs, "Company"), text(rs, "code")});
    if (lvwDispWindow->topLevelItemCount() > 0)
        lvwDispWindow->setCurrentItem(lvwDispWindow->topLevelItem(0));
    m_searchPending = false;
}

void frmSearchCompany::cmdSelect_Click()
{
    QTreeWidgetItem* item = lvwDispWindow->currentItem();
    if (!item)
        return; // an empty list: only Cancel closes the window
    ResultCode = item->text(1);
    Valid = true;
    unload();
}

void frmSearchCompany::cmdCancel_Click()
{
    Valid = false;
    unload();
}

bool frmSearchCompany::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            cancel(); // what the Cancel button does
            return true;
        }
        if (watched == txtSearchStr) {
            if (key->key() == Qt::Key_Down) {
                lvwDispWindow->setFocus();
                return true;
            }
            if (enter) {
                cmdSelect_Click();
                return true;
            }
            const QString typed = key->text();
            m_searchPending = true;
            if (!typed.isEmpty() && typed != typed.toUpper()) {
                txtSearchStr->insert(typed.toUpper());
                return true;
            }
        } else if (watched == lvwDispWindow && enter) {
            cmdSelect_Click();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool clsMultipleCompany::Validate(const QString& IDNum)
{
    auto& picker = ui::form<frmSearchCompany>();
    picker.SearchCaption = QStringLiteral("Companies");
    picker.Criteria = QString();
    picker.Query = multipleCompanyListStatement(IDNum);
    picker.Valid = false;
    picker.showModal();
    if (!picker.Valid)
        return false;
    const QString code = picker.ResultCode;
    const db::Recordset rs = sharedConnection().open(companyFileStatement(code), db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof()) {
        AccountNum = code;
        Company = QStringLiteral("PERSONAL");
    } else {
        AccountNum = text(rs, "AccountNum");
        Company = text(rs, "Company");
    }
    return true;
}

} // namespace ledger

namespace {
const ui::CatalogEntry frmSearchCompanyEntry(QStringLiteral("frmSearchCompany"),
                                             [] { return std::make_unique<ledger::frmSearchCompany>(); });
}
