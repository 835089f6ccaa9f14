#include "reports/period/aging.h"
#include "reports/period/dialog_parts.h"
#include "app/code_lookups.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "platform/db/transaction.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace period {

namespace {

const ui::CatalogEntry agingCatalogEntry(QStringLiteral("frmAging"), [] { return std::make_unique<frmAging>(); });

const QString kNotFound = QStringLiteral("Account Code does not exist...");

QLineEdit* agingBox(QWidget* parent, const char* array, int index, bool nameBox)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(ui::controlName(QLatin1String(array), index));
    box->setEnabled(false);
    if (nameBox) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        // Room for a company's or a class's name of thirty capitals.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('N'))));
    }
    return box;
}

QPushButton* agingFindButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    b->setEnabled(false);
    // A find button is a button beside its code, not a column as wide as the name.
    b->setMaximumWidth(ui::twipsToPixels(495));
    return b;
}

} // namespace

frmAging::frmAging() : ui::Form(QStringLiteral("frmAging"))
{
    setWindowTitle(QString());
    auto* banner = new ui::TitleBanner(QString(), this);
    lblTitle = banner->title();
    lblSTitle = banner->shadow();
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));

    Frame2 = new QGroupBox(QStringLiteral("Report Period"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* period = new QGridLayout(Frame2);
    const char* labels[2] = {"Start Date ", "End Date "};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QLatin1String(labels[i]), Frame2);
        Label1[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
        dtpPeriod[i] = new controls::DatePicker(Frame2);
        dtpPeriod[i]->setObjectName(ui::controlName(QStringLiteral("dtpPeriod"), i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpPeriod[i]->setCalendarPopup(true);
        period->addWidget(Label1[i], i, 0);
        period->addWidget(dtpPeriod[i], i, 1);
    }
    auto newCheck = [this](const char* caption, const char* name, bool ticked) {
        auto* c = new QCheckBox(QLatin1String(caption), Frame2);
        c->setObjectName(QLatin1String(name));
        c->setChecked(ticked);
        return c;
    };
    chkNewFormat = newCheck("New Format", "chkNewFormat", true);
    chkWithPF = newCheck("With Prof. Fee", "chkWithPF", false);
    chkWithCutoff = newCheck("With Cut-Off", "chkWithCutoff", false);
    chkWAdd = newCheck("With Address", "chkWAdd", false);
    period->addWidget(chkNewFormat, 2, 0);
    period->addWidget(chkWithPF, 2, 1);
    period->addWidget(chkWithCutoff, 3, 0);
    period->addWidget(chkWAdd, 3, 1);

    Frame1 = new QGroupBox(QStringLiteral("Report Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QGridLayout(Frame1);
    const char* optionCaptions[3] = {"All", "Company", "Class"};
    for (int i = 0; i < 3; ++i) {
        optOption[i] = new QRadioButton(QLatin1String(optionCaptions[i]), Frame1);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        options->addWidget(optOption[i], 0, i);
        connect(optOption[i], &QRadioButton::clicked, this, [this, i] { optOption_Click(i); });
    }
    optOption[0]->setChecked(true);
    txtAccount[0] = agingBox(Frame1, "txtAccount", 0, false);
    txtAccount[1] = agingBox(Frame1, "txtAccount", 1, true);
    cmdFind = agingFindButton(Frame1, "cmdFind");
    txtClass[0] = agingBox(Frame1, "txtClass", 0, false);
    txtClass[1] = agingBox(Frame1, "txtClass", 1, true);
    cmdClass = agingFindButton(Frame1, "cmdClass");
    options->addWidget(txtAccount[0], 1, 0);
    options->addWidget(cmdFind, 1, 1);
    options->addWidget(txtAccount[1], 1, 2);
    options->addWidget(txtClass[0], 2, 0);
    options->addWidget(cmdClass, 2, 1);
    options->addWidget(txtClass[1], 2, 2);
    options->setColumnStretch(2, 1);
    lblBalance = new QLabel(QStringLiteral("Balance >=  "), Frame1);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    txtBalance = new QLineEdit(QStringLiteral("0.00"), Frame1);
    txtBalance->setObjectName(QStringLiteral("txtBalance"));
    lblBalance->setVisible(false);
    txtBalance->setVisible(false);
    options->addWidget(lblBalance, 3, 0);
    options->addWidget(txtBalance, 3, 1, 1, 2);

    // The Summary of Accounts layout shows these in place of the period and the scope.
    fraCutOffType = new QGroupBox(QStringLiteral("Cut-Off Type"), this);
    fraCutOffType->setObjectName(QStringLiteral("fraCutOffType"));
    auto* cutOff = new QHBoxLayout(fraCutOffType);
    optPayment = new QRadioButton(QStringLiteral("Payment"), fraCutOffType);
    optPayment->setObjectName(QStringLiteral("optPayment"));
    optNone = new QRadioButton(QStringLiteral("NONE"), fraCutOffType);
    optNone->setObjectName(QStringLiteral("optNone"));
    optTrans = new QRadioButton(QStringLiteral("Transaction"), fraCutOffType);
    optTrans->setObjectName(QStringLiteral("optTrans"));
    optNone->setChecked(true);
    cutOff->addWidget(optPayment);
    cutOff->addWidget(optNone);
    cutOff->addWidget(optTrans);
    // The options keep their own width when the name boxes widen the dialog.
    cutOff->addStretch();
    fraCutOffType->setVisible(false);
    fraRemarks = new QGroupBox(QStringLiteral("Remarks"), this);
    fraRemarks->setObjectName(QStringLiteral("fraRemarks"));
    auto* remarks = new QHBoxLayout(fraRemarks);
    txtRemarks = new QLineEdit(fraRemarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    remarks->addWidget(txtRemarks);
    fraRemarks->setVisible(false);

    auto* buttons = okCancelButtons(*this, QStringLiteral("optOptions"), optOptions, [this](int i) { optOptions_Click(i); });

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(Frame2);
    page->addWidget(Frame1);
    page->addWidget(fraCutOffType);
    page->addWidget(fraRemarks);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Leaving either box of a pair checks its code box; the Cancel button and the choice of
    // another scope (which empties the box) do not.
    auto* companyCheck =
        new ui::LeaveCheck(txtAccount[0], [this] { return checkCompany(); }, {optOptions[1], optOption[0], optOption[2]});
    auto* classCheck =
        new ui::LeaveCheck(txtClass[0], [this] { return checkClass(); }, {optOptions[1], optOption[0], optOption[1]});
    connect(cmdFind, &QPushButton::clicked, this, [=, this] { find(txtAccount[0], companyCheck); });
    connect(cmdClass, &QPushButton::clicked, this, [=, this] { find(txtClass[0], classCheck); });
    new ui::LeaveCheck(txtBalance, [this] { return checkBalance(); }, {optOptions[1]});
    txtBalance->installEventFilter(this);

    // The remark of the report date follows the end-date picker, in every layout.
    connect(dtpPeriod[1], &QDateEdit::dateChanged, this, [this] { dtpPeriod_Change(); });

    // Escape is answered in keyPressEvent, so that it closes without the period check.
    new ui::KeyPreview(this, {.escapeCloses = false, .onlyTextBoxesAndButtons = true});
}

void frmAging::formLoad()
{
    const QDate today = ui::now().date();
    for (controls::DatePicker* p : dtpPeriod)
        p->setDate(today);
    lblTitle->setText(m_reportType);
    lblSTitle->setText(m_reportType);
}

void frmAging::setReportType(const QString& title)
{
    m_reportType = title;
    load();
    lblTitle->setText(title);
    lblSTitle->setText(title);
}

void frmAging::formActivate()
{
    if (m_reportType.toUpper() != QLatin1String("SUMMARY OF PATIENTS WITH DIAGNOSIS"))
        return;
    optOption[0]->setEnabled(false);
    optOption[1]->setEnabled(false);
    chkWithPF->setVisible(false);
    chkWithCutoff->setVisible(false);
    optOption[2]->setChecked(true);
    optOption_Click(2);
    lblBalance->setVisible(true);
    txtBalance->setVisible(true);
    dtpPeriod[0]->setFocus();
}

void frmAging::initializeSummaryOfAccounts()
{
    load();
    for (QWidget* w : std::initializer_list<QWidget*>{chkNewFormat, chkWithPF, chkWithCutoff, chkWAdd, optOption[2], cmdClass,
                                                      txtClass[0], txtClass[1], dtpPeriod[0], Label1[0]})
        w->setVisible(false);
    Label1[1]->setText(QStringLiteral("REPORT DATE"));
    // The designed sizes, in twips, as minimums: the layout grows them to what the font needs.
    Label1[1]->setMinimumWidth(ui::twipsToPixels(1485));
    Frame2->setMinimumHeight(ui::twipsToPixels(900));
    Frame1->setMinimumHeight(ui::twipsToPixels(1200));
    setMinimumHeight(ui::twipsToPixels(4500));
    fraRemarks->setVisible(true);
    fraCutOffType->setVisible(true);
    // The remark of the date the dialog opens on (today) is shown at once.
    dtpPeriod_Change();
}

void frmAging::dtpPeriod_Change()
{
    if (!isLoaded() || !ModVELK::CurrentUser)
        return;
    try {
        db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(summaryRemarksRead(dtpPeriod[1]->date()));
        // A date without a remark empties the box: a remark is never carried to another date.
        txtRemarks->setText(rs.eof() ? QString() : rs.field(QStringLiteral("Remarks")).text());
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The remark of the report date could not be read."), e, QString(), u"period");
    }
}

void frmAging::optOption_Click(int index)
{
    const bool company = index == 1;
    const bool businessClass = index == 2;
    if (!company)
        for (QLineEdit* b : txtAccount)
            b->clear();
    if (!businessClass)
        for (QLineEdit* b : txtClass)
            b->clear();
    txtAccount[0]->setEnabled(company);
    txtAccount[1]->setEnabled(company);
    cmdFind->setEnabled(company);
    txtClass[0]->setEnabled(businessClass);
    txtClass[1]->setEnabled(businessClass);
    cmdClass->setEnabled(businessClass);
    if (company)
        txtAccount[0]->setFocus();
    else if (businessClass)
        txtClass[0]->setFocus();
}

bool frmAging::checkCompany()
{
    if (!txtAccount[0]->isEnabled() || app::emptyCodeMeansAll(txtAccount[0], txtAccount[1]))
        return true;
    return app::checkCompanyCode(txtAccount[0], txtAccount[1]);
}

bool frmAging::checkClass()
{
    if (!optOption[2]->isChecked() || app::emptyCodeMeansAll(txtClass[0], txtClass[1]))
        return true;
    return app::checkBusinessClassCode(txtClass[0], txtClass[1]);
}

void frmAging::find(QLineEdit* box, ui::LeaveCheck* check)
{
    // The search opens its pick list when the flag is up; the box's own leave then runs it.
    ModVELK::BrowseRequested = true;
    box->setFocus();
    if (check->run())
        focusNextChild();
}

bool frmAging::checkBalance()
{
    if (const std::optional<db::Currency> amount = agingAmount(txtBalance->text())) {
        txtBalance->setText(agingAmountText(*amount));
        return true;
    }
    ui::msgBox(QStringLiteral("Invalid number!"), ui::Critical);
    txtBalance->setText(QStringLiteral("0.00"));
    txtBalance->setFocus();
    txtBalance->selectAll();
    return false;
}

AgingChoices frmAging::choices() const
{
    AgingChoices c;
    c.reportType = m_reportType;
    c.site = ModVELK::HospitalInfo.ClientName;
    c.start = dtpPeriod[0]->date();
    c.end = dtpPeriod[1]->date();
    c.companyCode = txtAccount[0]->text();
    c.classCode = txtClass[0]->text();
    c.className = txtClass[1]->text();
    c.newFormat = chkNewFormat->isChecked();
    c.withPF = chkWithPF->isChecked();
    c.withCutOff = chkWithCutoff->isChecked();
    c.withAddress = chkWAdd->isChecked();
    c.balanceFrom = agingAmount(txtBalance->text()).value_or(db::Currency());
    c.address = ModVELK::HospitalInfo.Address1;
    if (ModVELK::CurrentUser) {
        c.userCode = ModVELK::CurrentUser->employeecode();
        c.userName = ModVELK::CurrentUser->employeename();
    }
    return c;
}

SummaryOfAccountsChoices frmAging::summaryChoices() const
{
    SummaryOfAccountsChoices c;
    c.reportDate = dtpPeriod[1]->date();
    c.cutOff = optPayment->isChecked() ? SummaryCutOff::Payment
             : optTrans->isChecked()   ? SummaryCutOff::Transaction
                                       : SummaryCutOff::None;
    c.company = optOption[1]->isChecked();
    c.companyCode = txtAccount[0]->text();
    c.remarks = txtRemarks->text();
    c.site = ModVELK::HospitalInfo.ClientName;
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.address = ModVELK::HospitalInfo.Address1;
    if (ModVELK::CurrentUser) {
        c.userCode = ModVELK::CurrentUser->employeecode();
        c.userName = ModVELK::CurrentUser->employeename();
    }
    return c;
}

void frmAging::optOptions_Click(int index)
{
    // The period is checked before the buttons are told apart: an invalid one refuses Cancel too.
    if (!m_closingAtOnce && dtpPeriod[0]->isVisibleTo(this)
        && !agingPeriodValid(dtpPeriod[0]->date(), dtpPeriod[1]->date(), ui::now().date())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."));
        dtpPeriod[0]->setFocus();
        return;
    }
    if (index == 1) {
        unload();
        return;
    }
    // A company or class scope left without its code: leaving the empty box was allowed (the
    // clerk may still go back to "All"), but OK looks the code up, pick list and all, here where
    // Escape out of the list leaves the clerk free in the dialog.
    const auto scopeHasItsCode = [this] {
        if (txtAccount[0]->isEnabled() && txtAccount[0]->text().trimmed().isEmpty())
            return app::checkCompanyCode(txtAccount[0], txtAccount[1]);
        if (optOption[2]->isChecked() && txtClass[0]->text().trimmed().isEmpty())
            return app::checkBusinessClassCode(txtClass[0], txtClass[1]);
        return true;
    };
    if (m_reportType.toUpper() == QLatin1String("SUMMARY OF ACCOUNTS")) {
        // The company code is checked again as it stands (Alt+O with the focus in the box).
        if (!checkCompany() || !scopeHasItsCode())
            return;
        printSummaryOfAccounts();
        return;
    }
    // The shown amount may not have been checked yet (Alt+O with the focus in the box).
    if (txtBalance->isVisibleTo(this) && !checkBalance())
        return;
    if (!scopeHasItsCode())
        return;
    print();
}

void frmAging::print()
{
    const AgingChoices c = choices();
    try {
        AgingReport report;
        QString path;
        {
            ui::BusyPointer busy(this);
            report = agingReport(c);
            // A title the dialog holds no report for prints nothing.
            if (report.file.isEmpty())
                return;
            path = ModVELK::ReportFile(report.file);
            ModVELK::LoadReport(path, report.values);
        }
        unload();
        if (report.asksExport)
            app::OfferReportExport(path, app::ExportQuestion::Report);
        ModVELK::ShowReport(report.groupTree, report.caption, false, true);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"period");
    }
}

void frmAging::printSummaryOfAccounts()
{
    const SummaryOfAccountsRun run = summaryOfAccountsRun(summaryChoices());
    try {
        const QString path = ModVELK::ReportFile(run.file);
        {
            ui::BusyPointer busy(this);
            // The remark and the work rows go together: a failing fill keeps no remark behind.
            db::Connection& connection = *ModVELK::CurrentUser->SQLCONNECTION();
            db::inTransaction(connection, [&] {
                for (const QString& statement : run.statements)
                    connection.execute(statement);
            });
            ModVELK::LoadReport(path, run.values);
            ModVELK::LoadSubreport(QStringLiteral("Balance"), run.balanceValues);
        }
        unload();
        if (run.asksExport)
            app::OfferReportExport(path, app::ExportQuestion::Report);
        ModVELK::ShowReport(false, run.caption, false, true);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The Summary of Accounts could not be prepared."), e, QString(), u"period");
    }
}

void frmAging::keyPressEvent(QKeyEvent* e)
{
    // Escape closes at once, whatever the period: it presses Cancel past the period check.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        QScopedValueRollback<bool> atOnce(m_closingAtOnce, true);
        cancel();
        return;
    }
    ui::Form::keyPressEvent(e);
}

void frmAging::closeEvent(QCloseEvent* e)
{
    QScopedValueRollback<bool> atOnce(m_closingAtOnce, true);
    ui::Form::closeEvent(e);
}

bool frmAging::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtBalance && event->type() == QEvent::FocusIn) {
        // Queued: a click would otherwise place the cursor over the selection just made.
        QTimer::singleShot(0, txtBalance, [box = txtBalance] {
            const QString text = box->text();
            const QString trimmed = text.trimmed();
            box->setSelection(trimmed.isEmpty() ? 0 : int(text.indexOf(trimmed)), int(trimmed.size()));
        });
    }
    return ui::Form::eventFilter(watched, event);
}

void openAging(const QString& title, const std::function<void(frmAging&)>& adjust, bool modal)
{
    presentDialog<frmAging>(title, adjust, modal);
}

} // namespace period
