#include "adjustments/update_account_num.h"
#include "adjustments/admission_header.h"
#include "adjustments/corrections.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "app/database_error.h"
#include "platform/db/transaction.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adjustments {

namespace {
db::Connection& accountConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }
} // namespace

frmUpDateAccountNum::frmUpDateAccountNum() : ui::Form(QStringLiteral("frmUpDateAccountNum"))
{
    setWindowTitle(QStringLiteral("Account Number Update"));
    txtHospNum = infoBox(this, QStringLiteral("txtHospNum"));
    txtAccount[0] = new QLineEdit(this);
    txtAccount[0]->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 0));
    txtAccount[0]->setStyleSheet(QStringLiteral("background-color: #ffffe1;"));
    txtAccount[0]->setMaxLength(10);
    cmdBuild2 = new QPushButton(QStringLiteral("..."), this);
    cmdBuild2->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), 2));
    cmdBuild2->setMaximumWidth(30);
    cmdBuild2->setAutoDefault(false);
    txtAccount[1] = infoBox(this, QStringLiteral("txtAccount"), 1);
    txtAccountNum = infoBox(this, QStringLiteral("txtAccountNum"));
    patient.build(this);

    auto* guarantorFrame = new QGroupBox(QStringLiteral("Responsible for the Patient's Account "), this);
    guarantorFrame->setObjectName(QStringLiteral("fraGuarantor"));
    auto* guarantor = new QGridLayout(guarantorFrame);
    const char* const guarantorLabels[] = {"Name", "Address", "Tel. #", "Employer", "Emp. Add."};
    for (int i = 0; i < 5; ++i) {
        txtGuarantor[size_t(i)] = infoBox(guarantorFrame, QStringLiteral("txtGuarantor"), i);
        guarantor->addWidget(new QLabel(QString::fromLatin1(guarantorLabels[i]), guarantorFrame), i, 0);
        guarantor->addWidget(txtGuarantor[size_t(i)], i, 1);
    }

    auto* otherFrame = new QGroupBox(QStringLiteral("Other Info"), this);
    otherFrame->setObjectName(QStringLiteral("fraOtherInfo"));
    auto* other = new QGridLayout(otherFrame);
    txtRoom = infoBox(otherFrame, QStringLiteral("txtRoom"));
    txtIDNum = infoBox(otherFrame, QStringLiteral("txtIDNum"));
    txtCompany = infoBox(otherFrame, QStringLiteral("txtCompany"));
    txtAdmDate = maskedDateBox(otherFrame, QStringLiteral("txtAdmDate"));
    txtDcrDate = maskedDateBox(otherFrame, QStringLiteral("txtDcrDate"));
    const std::pair<const char*, QLineEdit*> others[] = {
        {"Room #", txtRoom}, {"Adm #", txtIDNum}, {"Company", txtCompany}, {"Adm. Date", txtAdmDate}, {"Dcr. Date", txtDcrDate}};
    for (int i = 0; i < 5; ++i) {
        other->addWidget(new QLabel(QString::fromLatin1(others[i].first), otherFrame), i, 0);
        other->addWidget(others[i].second, i, 1);
    }

    optOptions[0] = new QPushButton(QStringLiteral("&Save "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
    }

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Hosp. #"), this), 0, 0);
    top->addWidget(txtHospNum, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Account #"), this), 0, 2);
    top->addWidget(txtAccountNum, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("New Acct. #"), this), 1, 0);
    top->addWidget(txtAccount[0], 1, 1);
    top->addWidget(cmdBuild2, 1, 2);
    top->addWidget(txtAccount[1], 1, 3);
    top->setColumnStretch(3, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(patient.nameFrame);
    left->addWidget(patient.addressFrame);
    auto* right = new QVBoxLayout;
    right->addWidget(guarantorFrame);
    right->addWidget(otherFrame);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(middle, 1);
    page->addLayout(bar);
    setTabOrder(txtAccount[0], cmdBuild2);
    setTabOrder(cmdBuild2, optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, {optOptions[1]});
    connect(cmdBuild2, &QPushButton::clicked, this, [this] { cmdBuild_Click(); });
    connect(optOptions[0], &QPushButton::clicked, this, [this] {
        if (Save())
            unload();
    });
    connect(optOptions[1], &QPushButton::clicked, this, [this] {
        if (confirmExitWithoutSaving(QStringLiteral("Vreification")))
            unload();
    });
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

void frmUpDateAccountNum::formLoad()
{
    ui::setMousePointer(ui::Pointer::Hourglass, this);
    txtHospNum->setText(HospNum);
    txtIDNum->setText(AdmissionNumber);
    if (AdmissionNumber != QLatin1String("NEW")) {
        const AdmissionHeader h = loadAdmissionHeader(accountConnection(), *ModVELK::PatientSearch, HospNum, AdmissionNumber,
                                                      {.accountFromProcedures = true});
        if (h.found()) {
            for (size_t i = 0; i < 5; ++i) {
                const QString* values[] = {&h.guarantorName, &h.guarantorAddress, &h.guarantorTelNumber, &h.guarantorEmployer,
                                           &h.employerAddress};
                txtGuarantor[i]->setText(*values[i]);
            }
            txtAdmDate->setText(dateText(h.admissionDate, patientforms::today().toString(QStringLiteral("MM/dd/yyyy"))));
            txtDcrDate->setText(dateText(h.dischargeDate, patientforms::kEmptyDate));
            txtRoom->setText(h.room);
            patient.fill(h, txtHospNum);
            txtAccountNum->setText(h.accountNumber);
            txtCompany->setText(h.company);
        }
    }
    ui::setMousePointer(ui::Pointer::Default, this);
    txtAccount[0]->setFocus();
}

bool frmUpDateAccountNum::txtAccount_Validate()
{
    // The patient's own hospital number, exactly as shown, is a personal account.
    if (txtAccount[0]->text() == txtHospNum->text()) {
        txtAccount[1]->setText(QStringLiteral("PERSONAL"));
        return true;
    }
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchCompany(txtAccount[0]->text().trimmed())) {
        txtAccount[0]->setText(search.CompanyCode);
        txtAccount[1]->setText(search.CompanyName);
        return true;
    }
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    return false;
}

void frmUpDateAccountNum::cmdBuild_Click()
{
    txtAccount[0]->setFocus(Qt::OtherFocusReason);
    if (txtAccount_Validate())
        focusNextChild();
}

bool frmUpDateAccountNum::SaveAccountNumber()
{
    db::Connection& c = accountConnection();
    m_refusal.clear();
    try {
        db::Transaction tx(c);
        // Split since the window opened (or by another workstation): the split keeps its account.
        if (ModVELK::IsMultipleAccount(c, AdmissionNumber)) {
            const QString accounts = splitAccountsText(c, AdmissionNumber.trimmed());
            m_refusal = QStringLiteral("You cannot update the account number of %1 because it is split among %2. "
                                       "Remove the partition first; nothing was saved.")
                            .arg(AdmissionNumber.trimmed(),
                                 accounts.isEmpty() ? QStringLiteral("several companies") : accounts);
            return false;
        }
        c.execute(CorrectionStatements::updateAccountNum(AdmissionNumber, txtAccount[0]->text(), ModVELK::EmployeeCode));
        tx.commit();
        return true;
    } catch (const db::Error& e) {
        m_saveError = e.description();
        return false;
    }
}

bool frmUpDateAccountNum::Save()
{
    if (!SaveAccountNumber()) {
        if (!m_refusal.isEmpty()) {
            ui::msgBox(m_refusal, ui::Critical, QStringLiteral("Warning!"));
            txtAccount[0]->setFocus();
            return false;
        }
        app::reportDatabaseError(QStringLiteral("There was an error in saving the data!"), db::Error(m_saveError),
                                 QStringLiteral("Error"), u"adjustments");
        return false;
    }
    // The account is changed whatever the refresh does; a refresh that fails is told, not
    // passed over.
    try {
        accountConnection().execute(CorrectionStatements::updateReceivableInfo(AdmissionNumber, ModVELK::EmployeeCode));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The account number was changed, but the receivable information could not be refreshed."),
                                 e, QStringLiteral("Warning"), u"adjustments");
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information, QStringLiteral("Notification"));
    return true;
}

const ui::CatalogEntry frmUpDateAccountNumEntry(QStringLiteral("frmUpDateAccountNum"),
                                                [] { return std::make_unique<frmUpDateAccountNum>(); });

} // namespace adjustments
