#include "companies/company_statements.h"
#include "app/database_error.h"
#include "app/code_lookups.h"
#include "companies/transmittals.h"
#include "app/direct_prints.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const ui::CatalogEntry statementEntry(QStringLiteral("frmStatementOfAccounts"),
                                      [] { return std::make_unique<frmStatementOfAccounts>(); });
const ui::CatalogEntry vonkEntry(QStringLiteral("frmStatementOfAccountsVonkFormat"),
                                 [] { return std::make_unique<frmStatementOfAccountsVonkFormat>(); });

const QString kHint = QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit");

db::Connection& reportConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

QString pickerText(const controls::DatePicker* p) { return p->date().toString(QStringLiteral("MM/dd/yyyy")); }

controls::DatePicker* newPicker(QWidget* parent, const char* name)
{
    auto* d = new controls::DatePicker(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* newFlatButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFlat(true);
    return b;
}

// The find buttons: the focus into the code box, then on with a Tab, which runs its check.
void findThrough(QLineEdit* box, ui::LeaveCheck* check, const std::function<void()>& moveOn)
{
    box->setFocus();
    if (check->run())
        moveOn();
}

} // namespace

namespace companies {

bool printCompanyReport(const std::function<CompanyReport()>& prepare, ui::Form* dialog)
{
    try {
        CompanyReport r;
        {
            ui::BusyPointer busy(dialog);
            r = prepare();
            if (r.file.isEmpty())
                return true;
            const QString path = ModVELK::ReportFile(r.file);
            ModVELK::LoadReport(path, r.values);
            if (!r.subreport.isEmpty())
                ModVELK::LoadSubreport(r.subreport, r.values);
        }
        const QString path = ModVELK::ReportFile(r.file);
        if (r.closesDialog && dialog)
            dialog->unload();
        if (r.exportKind == ReportExport::Report)
            app::OfferReportExport(path, app::ExportQuestion::Report);
        else if (r.exportKind == ReportExport::File)
            app::OfferReportExport(path, app::ExportQuestion::File);
        ModVELK::ShowReport(r.groupTree, r.caption, false, true);
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"companies");
    } catch (const std::exception& e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical);
    }
    return false;
}

void startAtServerDate(controls::DatePicker* begin, controls::DatePicker* end)
{
    bool ok = false;
    QDate server = db::parseDate(ModVELK::HospitalInfo.CurDate, &ok).date();
    if (!ok || !server.isValid())
        server = ui::now().date();
    for (controls::DatePicker* p : {begin, end}) {
        p->setMaximumDate(server);
        p->setDate(server);
    }
}

void OpenStatementOfAccounts(const QString& reportType, bool endorsement)
{
    auto& f = ui::form<frmStatementOfAccounts>();
    f.ReportType = reportType;
    if (endorsement) {
        f.control<QGroupBox>(QStringLiteral("Frame3"))->setVisible(true);
        f.control<QGroupBox>(QStringLiteral("Frame2"))->setVisible(false);
    }
    f.showModal();
}

void OpenStatementOfAccountsVonkFormat() { ui::form<frmStatementOfAccountsVonkFormat>().showModal(); }

} // namespace companies

// ---- frmStatementOfAccounts ------------------------------------------------------------------

frmStatementOfAccounts::frmStatementOfAccounts() : ui::Form(QStringLiteral("frmStatementOfAccounts"))
{
    setWindowTitle(QStringLiteral("Statement of Accounts"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Statement of Accounts"), this);
    lblTitle = banner->title();
    lblSTitle = banner->shadow();

    Frame2 = new QGroupBox(QStringLiteral("Report Options"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    const char* scope[2] = {"All", "Specific"};
    for (int i = 0; i < 2; ++i) {
        optOption[i] = new QRadioButton(QLatin1String(scope[i]), Frame2);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        txtAccount[i] = patientforms::newBox(Frame2, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 10 : 0);
        txtCollector[i] = patientforms::newBox(Frame2, ui::controlName(QStringLiteral("txtCollector"), i), i == 0 ? 10 : 0);
    }
    txtAccount[1]->setReadOnly(true);
    txtAccount[1]->setFocusPolicy(Qt::ClickFocus);
    txtCollector[1]->setReadOnly(true);
    txtCollector[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), Frame2);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setFocusPolicy(Qt::NoFocus);
    cmdBuild = new QPushButton(QStringLiteral("..."), Frame2);
    cmdBuild->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), 0));
    cmdBuild->setFocusPolicy(Qt::NoFocus);
    chkTalvere = new QCheckBox(QStringLiteral("Talvere Foundation Format"), Frame2);
    chkTalvere->setObjectName(QStringLiteral("chkTalvere"));
    chkTalvereDetails = new QCheckBox(QStringLiteral("Detailed"), Frame2);
    chkTalvereDetails->setObjectName(QStringLiteral("chkTalvereDetails"));
    g2->addWidget(optOption[0], 0, 0);
    g2->addWidget(optOption[1], 0, 1);
    g2->addWidget(txtAccount[0], 1, 0);
    g2->addWidget(cmdFind, 1, 1);
    g2->addWidget(txtAccount[1], 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Certified by:"), Frame2), 2, 0);
    g2->addWidget(txtCollector[0], 3, 0);
    g2->addWidget(cmdBuild, 3, 1);
    g2->addWidget(txtCollector[1], 3, 2);
    g2->addWidget(chkTalvere, 4, 0, 1, 2);
    g2->addWidget(chkTalvereDetails, 4, 2);

    Frame3 = new QGroupBox(QStringLiteral("User"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QGridLayout(Frame3);
    for (int i = 0; i < 2; ++i) {
        optUserOption[i] = new QRadioButton(QLatin1String(scope[i]), Frame3);
        optUserOption[i]->setObjectName(ui::controlName(QStringLiteral("optUserOption"), i));
        txtUserID[i] = patientforms::newBox(Frame3, ui::controlName(QStringLiteral("txtUserID"), i), i == 0 ? 10 : 0);
        txtUserID[i]->setEnabled(false);
    }
    txtUserID[1]->setReadOnly(true);
    cmdUser = new QPushButton(QStringLiteral("..."), Frame3);
    cmdUser->setObjectName(QStringLiteral("cmdUser"));
    cmdUser->setEnabled(false);
    cmdUser->setFocusPolicy(Qt::NoFocus);
    g3->addWidget(optUserOption[0], 0, 0);
    g3->addWidget(optUserOption[1], 0, 1);
    g3->addWidget(txtUserID[0], 1, 0);
    g3->addWidget(cmdUser, 1, 1);
    g3->addWidget(txtUserID[1], 1, 2);
    Frame3->setVisible(false);

    Frame1 = new QGroupBox(QStringLiteral("Report Date"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    dtpBeginningDate = newPicker(Frame1, "dtpBeginningDate");
    dtpEndingDate = newPicker(Frame1, "dtpEndingDate");
    chkCutOff = new QCheckBox(QStringLiteral("W/ Cut-off Date"), Frame1);
    chkCutOff->setObjectName(QStringLiteral("chkCutOff"));
    chkRWZFormat = new QCheckBox(QStringLiteral("RWZ Format"), Frame1);
    chkRWZFormat->setObjectName(QStringLiteral("chkRWZFormat"));
    chkSDSummary = new QCheckBox(QStringLiteral("Summarized Salary Deductions"), Frame1);
    chkSDSummary->setObjectName(QStringLiteral("chkSDSummary"));
    g1->addWidget(new QLabel(QStringLiteral("Beginning Date: "), Frame1), 0, 0);
    g1->addWidget(dtpBeginningDate, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Ending Date: "), Frame1), 1, 0);
    g1->addWidget(dtpEndingDate, 1, 1);
    g1->addWidget(chkCutOff, 2, 0, 1, 2);
    g1->addWidget(chkRWZFormat, 3, 0, 1, 2);
    g1->addWidget(chkSDSummary, 4, 0, 1, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{chkTalvere, chkTalvereDetails, chkRWZFormat, chkSDSummary})
        w->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = newFlatButton(this, captions[i], ui::controlName(QStringLiteral("optOptions"), i));
        buttons->addWidget(optOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(Frame2);
    page->addWidget(Frame3);
    page->addWidget(Frame1);
    page->addWidget(new QLabel(kHint, this));
    page->addLayout(buttons);

    optOption[1]->setChecked(true);
    optUserOption[0]->setChecked(true);

    connect(optOption[0], &QRadioButton::toggled, this, [this](bool on) {
        txtAccount[0]->setEnabled(!on);
        cmdFind->setEnabled(!on);
    });
    connect(optOption[1], &QRadioButton::clicked, this, [this] { txtAccount[0]->setFocus(); });
    optOption[1]->installEventFilter(this);
    connect(optUserOption[0], &QRadioButton::toggled, this, [this](bool on) {
        txtUserID[0]->setEnabled(!on);
        cmdUser->setEnabled(!on);
        if (!on)
            txtUserID[0]->setFocus();
    });
    connect(chkCutOff, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSDSummary->setChecked(false);
    });
    connect(chkSDSummary, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkCutOff->setChecked(false);
    });
    connect(chkTalvere, &QCheckBox::toggled, chkTalvereDetails, &QWidget::setVisible);
    txtCollector[0]->installEventFilter(this);

    auto* accountCheck = new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, {optOptions[1]});
    auto* collectorCheck = new ui::LeaveCheck(txtCollector[0], [this] { return txtCollector_Validate(); }, {optOptions[1]});
    new ui::LeaveCheck(txtUserID[0], [this] { return txtUserID_Validate(); }, {optOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [=, this] { findThrough(txtAccount[0], accountCheck, [this] { focusNextChild(); }); });
    connect(cmdBuild, &QPushButton::clicked, this, [=, this] { findThrough(txtCollector[0], collectorCheck, [this] { focusNextChild(); }); });
    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int i) { optOptions_Click(i); });
    // Escape has no handler in this dialog.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = true, .escapeCloses = false});
    setKeyboardOrder();
}

// Top to bottom as the dialog reads. Made in creation order, Tab went from the signatory back to
// "Specific", which hands the focus to the company code: the dates and OK were out of reach.
void frmStatementOfAccounts::setKeyboardOrder()
{
    QWidget* const order[] = {optOption[0],      optOption[1],     txtAccount[0],    txtCollector[0], chkTalvere,
                              chkTalvereDetails, optUserOption[0], optUserOption[1], txtUserID[0],    dtpBeginningDate,
                              dtpEndingDate,     chkCutOff,        chkRWZFormat,     chkSDSummary,    optOptions[0],
                              optOptions[1]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmStatementOfAccounts::formLoad()
{
    companies::startAtServerDate(dtpBeginningDate, dtpEndingDate);
    const QString site = ModVELK::HospitalInfo.ClientName;
    if (site == QLatin1String("KTV"))
        chkTalvere->setVisible(true);
    if (site == QLatin1String("RWZ")) {
        chkSDSummary->setVisible(true);
        chkRWZFormat->setVisible(true);
        chkRWZFormat->setChecked(true);
        chkCutOff->setChecked(false);
    }
    const QString upper = ReportType.toUpper();
    if (upper == QLatin1String("ENDORSEMENT") || upper == QLatin1String("ENDORSEMENT DETAILED")) {
        lblTitle->setText(ReportType);
        lblSTitle->setText(ReportType);
        Frame3->setVisible(true);
        chkRWZFormat->setVisible(false);
        chkSDSummary->setVisible(false);
    }
    if (site == QLatin1String("FURAQ"))
        chkTalvere->setVisible(false);
    const bool statement = ReportType == QLatin1String("O") || ReportType == QLatin1String("I") || ReportType == QLatin1String("A");
    chkCutOff->setVisible(statement);
    if (statement)
        chkCutOff->setChecked(true);
    // The keyboard starts in the company code, or in the user frame for the endorsements.
    if (!Frame2->isHidden())
        txtAccount[0]->setFocus();
    else
        optUserOption[0]->setFocus();
}

bool frmStatementOfAccounts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == optOption[1]) {
            optOption[1]->setChecked(true);
            txtAccount[0]->setEnabled(true);
            cmdFind->setEnabled(true);
            QMetaObject::invokeMethod(txtAccount[0], qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        } else if (watched == txtCollector[0]) {
            QMetaObject::invokeMethod(txtCollector[0], &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmStatementOfAccounts::txtAccount_Validate() { return app::checkCompanyCode(txtAccount[0], txtAccount[1]); }

bool frmStatementOfAccounts::txtCollector_Validate() { return app::checkSignatory(txtCollector[0], txtCollector[1], SignatoryTitle); }

bool frmStatementOfAccounts::txtUserID_Validate()
{
    std::optional<QString> name;
    try {
        name = companies::userName(reportConnection(), txtUserID[0]->text());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The user could not be checked."), e, QString(), u"companies");
        return false;
    }
    if (!name) {
        ui::msgBox(QStringLiteral("Invalid User Code entered."), ui::Critical);
        txtUserID[0]->setFocus();
        return false;
    }
    txtUserID[1]->setText(*name);
    return true;
}

void frmStatementOfAccounts::optOptions_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (index == 0)
        print();
}

void frmStatementOfAccounts::print()
{
    companies::printCompanyReport([this] {
        db::Connection& c = reportConnection();
        const QString type = ReportType.toUpper();
        companies::StatementChoices choices{ReportType, ModVELK::HospitalInfo.ClientName, chkCutOff->isChecked(),
                                            chkRWZFormat->isChecked(), chkSDSummary->isChecked(),
                                            chkTalvere->isChecked(), chkTalvereDetails->isChecked()};
        companies::StatementEntries e;
        e.account = txtAccount[0]->text().trimmed();
        e.beginDate = pickerText(dtpBeginningDate);
        e.endDate = pickerText(dtpEndingDate);
        e.signatory = txtCollector[1]->text();
        e.signatoryTitle = SignatoryTitle;
        e.userCode = optUserOption[0]->isChecked() ? QString() : txtUserID[0]->text().trimmed();
        e.userName = ModVELK::CurrentUser->employeename().toUpper();
        e.hospitalName = ModVELK::HospitalInfo.Company;
        e.hospitalAddress = ModVELK::HospitalInfo.Address1;
        if (companies::statementLoadsHead(type))
            ModVELK::LoadHeadInfo(c);
        if (companies::statementRecomputesAging(type))
            companies::recomputeAging(c, e.beginDate, e.endDate, e.account);
        if (companies::statementReadsCompany(type)) {
            const auto account = companies::readAccount(c, e.account);
            e.companyName = account.name;
            e.companyAddress = account.address;
            e.officer = account.officer;
        }
        e.collectionHead = ModVELK::CollectionHead;
        e.headName = ModVELK::HeadName;
        return companies::statementOfAccountsReport(choices, e);
    }, this);
}

// ---- frmStatementOfAccountsVonkFormat --------------------------------------------------------

frmStatementOfAccountsVonkFormat::frmStatementOfAccountsVonkFormat()
    : ui::Form(QStringLiteral("frmStatementOfAccountsVonkFormat"))
{
    setWindowTitle(QStringLiteral("Statement of Accounts (Vonk Format)"));
    auto* banner = new ui::TitleBanner(QStringLiteral("Statement of Accounts (Vonk Format)"), this);
    auto* Frame2 = new QGroupBox(QStringLiteral("Report Options"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    const char* scope[2] = {"All", "Specific"};
    for (int i = 0; i < 2; ++i) {
        optOption[i] = new QRadioButton(QLatin1String(scope[i]), Frame2);
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        txtAccount[i] = patientforms::newBox(Frame2, ui::controlName(QStringLiteral("txtAccount"), i), i == 0 ? 10 : 0);
        txtAccount[i]->setEnabled(false);
        txtCollector[i] = patientforms::newBox(Frame2, ui::controlName(QStringLiteral("txtCollector"), i), i == 0 ? 10 : 0);
    }
    optOption[0]->setEnabled(false);
    txtAccount[1]->setReadOnly(true);
    txtCollector[1]->setReadOnly(true);
    txtCollector[1]->setFocusPolicy(Qt::ClickFocus);
    cmdFind = new QPushButton(QStringLiteral("..."), Frame2);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setEnabled(false);
    cmdFind->setFocusPolicy(Qt::NoFocus);
    cmdBuild = new QPushButton(QStringLiteral("..."), Frame2);
    cmdBuild->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), 0));
    cmdBuild->setFocusPolicy(Qt::NoFocus);
    g2->addWidget(optOption[0], 0, 0);
    g2->addWidget(optOption[1], 0, 1);
    g2->addWidget(txtAccount[0], 1, 0);
    g2->addWidget(cmdFind, 1, 1);
    g2->addWidget(txtAccount[1], 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Certified by:"), Frame2), 2, 0);
    g2->addWidget(txtCollector[0], 3, 0);
    g2->addWidget(cmdBuild, 3, 1);
    g2->addWidget(txtCollector[1], 3, 2);

    auto* Frame1 = new QGroupBox(QStringLiteral("Cut off Date"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    dtpBeginningDate = newPicker(Frame1, "dtpBeginningDate");
    dtpEndingDate = newPicker(Frame1, "dtpEndingDate");
    g1->addWidget(new QLabel(QStringLiteral("Beginning Date: "), Frame1), 0, 0);
    g1->addWidget(dtpBeginningDate, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Ending Date: "), Frame1), 1, 0);
    g1->addWidget(dtpEndingDate, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = newFlatButton(this, captions[i], ui::controlName(QStringLiteral("optOptions"), i));
        buttons->addWidget(optOptions[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(Frame2);
    page->addWidget(Frame1);
    page->addWidget(new QLabel(kHint, this));
    page->addLayout(buttons);
    optOption[1]->setChecked(true);

    optOption[1]->installEventFilter(this);
    txtCollector[0]->installEventFilter(this);
    auto* accountCheck = new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, {optOptions[1]});
    auto* collectorCheck = new ui::LeaveCheck(txtCollector[0], [this] { return txtCollector_Validate(); }, {optOptions[1]});
    connect(cmdFind, &QPushButton::clicked, this, [=, this] { findThrough(txtAccount[0], accountCheck, [this] { focusNextChild(); }); });
    connect(cmdBuild, &QPushButton::clicked, this, [=, this] { findThrough(txtCollector[0], collectorCheck, [this] { focusNextChild(); }); });
    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int i) { optOptions_Click(i); });
    new ui::KeyPreview(this);
}

void frmStatementOfAccountsVonkFormat::formLoad()
{
    companies::startAtServerDate(dtpBeginningDate, dtpEndingDate);
    // The code box is disabled until the focus reaches "Specific": start there.
    optOption[1]->setFocus();
}

bool frmStatementOfAccountsVonkFormat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == optOption[1]) {
            txtAccount[0]->setEnabled(true);
            cmdFind->setEnabled(true);
            QMetaObject::invokeMethod(txtAccount[0], qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        } else if (watched == txtCollector[0]) {
            QMetaObject::invokeMethod(txtCollector[0], &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmStatementOfAccountsVonkFormat::txtAccount_Validate() { return app::checkCompanyCode(txtAccount[0], txtAccount[1]); }

bool frmStatementOfAccountsVonkFormat::txtCollector_Validate()
{
    return app::checkSignatory(txtCollector[0], txtCollector[1], SignatoryTitle);
}

void frmStatementOfAccountsVonkFormat::optOptions_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (index != 0)
        return;
    companies::printCompanyReport([this] {
        const QString account = txtAccount[0]->text().trimmed();
        const auto a = companies::readAccount(reportConnection(), account);
        companies::CompanyReport r;
        r.file = QStringLiteral("StatementOfAccountVonkFormat.rpt");
        r.values = companies::vonkFormatValues(account, pickerText(dtpBeginningDate), pickerText(dtpEndingDate),
                                               ModVELK::HospitalInfo.Address1, txtCollector[1]->text(), SignatoryTitle,
                                               a.name, a.address);
        r.caption = QStringLiteral("Statement of Account(Vonk Format)");
        return r;
    }, this);
}
