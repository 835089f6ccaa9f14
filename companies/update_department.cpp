#include "companies/update_department.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "app/modvelk.h"
#include "companies/employee_reports.h"
#include "companies/search_department.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace companies {

static const ui::CatalogEntry frmUpdateDepartmentEntry(QStringLiteral("frmUpdateDepartment"),
                                                       [] { return std::make_unique<frmUpdateDepartment>(); });

frmUpdateDepartment::frmUpdateDepartment() : ui::Form(QStringLiteral("frmUpdateDepartment"))
{
    setWindowTitle(QStringLiteral("Update Employees' Department"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto* banner = new ui::TitleBanner(QStringLiteral("Update Employees' Department"), this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        txtAccount[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 10 : 0);
        txtDepartment[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtDepartment"), i), i == 0 ? 10 : 0);
    }
    for (QLineEdit* name : {txtAccount[1], txtDepartment[1]}) {
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
    }
    cmdAccount = new QPushButton(QStringLiteral("..."), this);
    cmdAccount->setObjectName(QStringLiteral("cmdAccount"));
    cmdDepartment = new QPushButton(QStringLiteral("..."), this);
    cmdDepartment->setObjectName(QStringLiteral("cmdDepartment"));
    for (QPushButton* b : {cmdAccount, cmdDepartment})
        b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(QStringLiteral("Account #"), this), 0, 0);
    grid->addWidget(txtAccount[0], 0, 1);
    grid->addWidget(cmdAccount, 0, 2);
    grid->addWidget(txtAccount[1], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Department"), this), 1, 0);
    grid->addWidget(txtDepartment[0], 1, 1);
    grid->addWidget(cmdDepartment, 1, 2);
    grid->addWidget(txtDepartment[1], 1, 3);
    grid->setColumnStretch(3, 1);
    const char* captions[] = {"&Save   ", "&Cancel  "};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        buttons->addWidget(optOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addLayout(buttons);
    grid->setColumnMinimumWidth(3, ui::twipsToPixels(3600));
    setTabOrder(txtAccount[0], txtDepartment[0]);
    setTabOrder(txtDepartment[0], optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    new ui::LeaveCheck(txtAccount[0], [this] { return checkAccount(); }, {optOptions[1]});
    new ui::LeaveCheck(txtDepartment[0], [this] { return checkDepartment(); }, {optOptions[1]});
    connect(optOptions[0], &QPushButton::clicked, this, [this] { save(); });
    connect(optOptions[1], &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: typed codes are not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    new ui::KeyPreview(this, {.escapeCloses = false});
    txtAccount[0]->setFocus();
    // Nothing is read: the window starts from its empty boxes.
    m_loaded.take(*this);
}

frmUpdateDepartment::~frmUpdateDepartment() = default;

QString frmUpdateDepartment::updateStatement(const QString& account, const QString& department)
{
    return QStringLiteral("Billing..sp_VELK_UpdateEmployeesDepartment %1, %2").arg(db::quoted(account), db::quoted(department));
}

bool frmUpdateDepartment::checkAccount()
{
    const QString text = txtAccount[0]->text();
    if (db::isNumeric(text))
        return true;
    return app::searchAccountCode(app::CodeKind::Company, txtAccount[0], txtAccount[1]);
}

bool frmUpdateDepartment::checkDepartment()
{
    if (!m_search)
        m_search = std::make_unique<clsSearchDepartment>();
    QString code = txtDepartment[0]->text().trimmed();
    bool found = false;
    try {
        found = m_search->SearchDepartment(userConnection(), code);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The department could not be checked."), e, QStringLiteral("Error"), u"companies");
        return false;
    }
    if (found) {
        txtDepartment[0]->setText(m_search->code());
        txtDepartment[1]->setText(m_search->Description());
        return true;
    }
    txtDepartment[0]->clear();
    txtDepartment[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    return false;
}

void frmUpdateDepartment::save()
{
    try {
        userConnection().execute(updateStatement(txtAccount[0]->text(), txtDepartment[0]->text()));
    } catch (const db::Error& e) {
        // Refused: nothing was written; the window stays for a correction.
        app::reportDatabaseError(QStringLiteral("The department could not be saved."), e, QStringLiteral("Error"), u"companies");
        return;
    }
    ui::msgBox(QStringLiteral("Department was successfully updated."), ui::Information);
    unload();
}

void OpenUpdateDepartment() { ui::form<frmUpdateDepartment>().showModal(); }

} // namespace companies
