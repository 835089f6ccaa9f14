#include "reports/accounts/employee_receivables.h"
#include "app/code_lookups.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry employeeReceivablesEntry(QStringLiteral("frmAccountsReceivable"),
                                                [] { return std::make_unique<frmAccountsReceivable>(); });

} // namespace

app::DialogReport employeeReceivablesReport(const EmployeeReceivableChoices& c)
{
    const db::Value date(ReportDialog::dateText(c.reportDate));
    app::DialogReport r;
    if (c.allEmployees) {
        r.file = QStringLiteral("Employees_All.rpt");
        r.values = {date, db::Value(c.className), db::Value(c.address)};
    } else {
        r.file = QStringLiteral("Employees.rpt");
        r.values = {date, db::Value(c.classCode), db::Value(c.className), db::Value(c.address)};
    }
    r.caption = QStringLiteral("Employees");
    r.closesDialog = true;
    return r;
}

frmAccountsReceivable::frmAccountsReceivable()
    : ReportDialog(QStringLiteral("frmAccountsReceivable"), FrameOptions{.titleFollowsReportType = false})
{
    const QString title = QStringLiteral("Accounts Receivable Report");
    setWindowTitle(title);
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(title));
    lblTitle->setObjectName(ui::controlName(QStringLiteral("label2"), 0));
    lblSTitle->setObjectName(ui::controlName(QStringLiteral("label2"), 1));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto* label = new QLabel(QStringLiteral("Report Period"), frame);
    label->setObjectName(ui::controlName(QStringLiteral("Label1"), 0));
    // The frame's first picker: the log-in date, and no later one.
    dtpBeginningDate = buildPicker(frame, ui::controlName(QStringLiteral("dtpPeriod"), 0));
    grid->addWidget(label, 0, 0);
    grid->addWidget(dtpBeginningDate, 0, 1, 1, 2);
    const char* captions[] = {"All Employees", "Specific Classification"};
    for (int i = 0; i < 2; ++i) {
        m_scope[i] = new QRadioButton(QLatin1String(captions[i]), frame);
        m_scope[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        grid->addWidget(m_scope[i], 1 + i, 0);
    }
    for (int i = 0; i < 2; ++i) {
        txtClass[i] = new QLineEdit(frame);
        txtClass[i]->setObjectName(ui::controlName(QStringLiteral("txtClass"), i));
    }
    txtClass[1]->setReadOnly(true);
    m_find = new QPushButton(QStringLiteral("..."), frame);
    m_find->setObjectName(QStringLiteral("cmdFind"));
    m_find->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(txtClass[0], 2, 1);
    grid->addWidget(m_find, 2, 2);
    grid->addWidget(txtClass[1], 3, 1, 1, 2);
    top->addWidget(frame);
    top->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    okButton->setText(QStringLiteral("&OK"));
    m_scope[1]->setChecked(true);

    // Both class boxes check the code box; Cancel closes without the check, and so does the
    // choice of all employees, which takes no class.
    m_classCheck = new ui::LeaveCheck(txtClass[0], [this] { return txtClass_Validate(); }, {closeButton, m_scope[0]});
    new ui::LeaveCheck(txtClass[1], [this] { return txtClass_Validate(); }, {closeButton, m_scope[0]});
    connect(m_scope[0], &QRadioButton::clicked, this, [this] {
        // The boxes keep what they hold: the name still goes to the report of all employees.
        txtClass[0]->setEnabled(false);
        m_find->setEnabled(false);
    });
    connect(m_scope[1], &QRadioButton::clicked, this, [this] {
        txtClass[0]->setEnabled(true);
        m_find->setEnabled(true);
        txtClass[0]->setFocus(Qt::OtherFocusReason);
    });
    connect(m_find, &QPushButton::clicked, this, [this] {
        txtClass[0]->setFocus();
        if (m_classCheck->run())
            txtClass[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
}

bool frmAccountsReceivable::txtClass_Validate()
{
    // Under "All Employees" the disabled code box is not the clerk's to fill: its name box, still
    // a Tab stop, must not search it. An empty code is a report of no one class, not a search of
    // every class that keeps the clerk in the box. Every other text is searched, digits too; the
    // wording is this dialog's.
    if (!txtClass[0]->isEnabled() || app::emptyCodeMeansAll(txtClass[0], txtClass[1]))
        return true;
    return app::checkBusinessClassCode(txtClass[0], txtClass[1], QStringLiteral("Account Code does not exist..."));
}

void frmAccountsReceivable::print()
{
    // A shortcut may press OK with the focus still in the code box: its check runs first.
    if (focusWidget() == txtClass[0] && !m_classCheck->run())
        return;
    EmployeeReceivableChoices c;
    c.reportDate = dtpBeginningDate->date();
    c.allEmployees = m_scope[0]->isChecked();
    c.classCode = txtClass[0]->text();
    c.className = txtClass[1]->text();
    c.address = ModVELK::HospitalInfo.Address1;
    printReport([c] { return employeeReceivablesReport(c); });
}

void registerEmployeeReceivableCommands()
{
    app::commands::add(QStringLiteral("mnuEmployees"), [] { ui::form<frmAccountsReceivable>().showModal(); });
}

} // namespace accounts
