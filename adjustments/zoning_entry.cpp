#include "adjustments/zoning_entry.h"
#include "adjustments/admission_header.h"
#include "adjustments/partition_save.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/db/transaction.h"
#include "app/database_error.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace adjustments {

namespace {
db::Connection& zoningConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }
} // namespace

frmZoningEntry::frmZoningEntry() : ui::Form(QStringLiteral("frmZoningEntry"))
{
    setWindowTitle(QStringLiteral("Zoning Entry"));
    txtBarangay[0] = new QLineEdit(this);
    txtBarangay[0]->setObjectName(ui::controlName(QStringLiteral("txtBarangay"), 0));
    cmdFind = new QToolButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), QIcon(QStringLiteral(":/icons/verification.svg"))));
    cmdFind->setToolTip(QStringLiteral("Find"));
    txtBarangay[1] = infoBox(this, QStringLiteral("txtBarangay"), 1);
    txtIDNum = infoBox(this, QStringLiteral("txtIDNum"));
    txtHospNum = infoBox(this, QStringLiteral("txtHospNum"));
    txtAccountNum = infoBox(this, QStringLiteral("txtAccountNum"));
    txtHospitalBill = infoBox(this, QStringLiteral("txtHospitalBill"));
    txtMedicalFee = infoBox(this, QStringLiteral("txtMedicalFee"));
    for (QLineEdit* b : {txtHospitalBill, txtMedicalFee})
        b->setAlignment(Qt::AlignRight);
    txtAdmDate = maskedDateBox(this, QStringLiteral("txtAdmDate"));
    txtDcrDate = maskedDateBox(this, QStringLiteral("txtDcrDate"));
    patient.build(this);
    optOptions[0] = new QPushButton(QStringLiteral("&Save    "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel  "), this);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
    }
    optOptions[0]->setEnabled(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Barangay"), this), 0, 0);
    top->addWidget(txtBarangay[0], 0, 1);
    top->addWidget(cmdFind, 0, 2);
    top->addWidget(txtBarangay[1], 0, 3, 1, 3);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Admission #", txtIDNum},      {"Hosp. #", txtHospNum},         {"Account #", txtAccountNum},
        {"Hospital Bill", txtHospitalBill}, {"Medical Fee", txtMedicalFee}, {"Adm. Date", txtAdmDate},
        {"Dcr. Date", txtDcrDate}};
    for (int i = 0; i < int(std::size(rows)); ++i) {
        top->addWidget(new QLabel(QString::fromLatin1(rows[i].first), this), 1 + i / 3, 2 * (i % 3));
        top->addWidget(rows[i].second, 1 + i / 3, 2 * (i % 3) + 1);
    }
    auto* frames = new QHBoxLayout;
    frames->addWidget(patient.nameFrame, 1);
    frames->addWidget(patient.addressFrame, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(frames, 1);
    page->addLayout(bar);
    setTabOrder(txtBarangay[0], cmdFind);
    setTabOrder(cmdFind, optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    new ui::LeaveCheck(txtBarangay[0], [this] { return txtBarangay_Validate(); }, {optOptions[1]});
    connect(cmdFind, &QToolButton::clicked, this, [this] { cmdFind_Click(); });
    connect(optOptions[0], &QPushButton::clicked, this, [this] {
        if (Save())
            unload();
    });
    connect(optOptions[1], &QPushButton::clicked, this, [this] {
        if (confirmExitWithoutSaving(QStringLiteral("Vreification")))
            unload();
    });
    new ui::KeyPreview(this);
}

void frmZoningEntry::formLoad()
{
    txtIDNum->setText(AdmissionNumber);
    const AdmissionHeader h = loadAdmissionHeader(zoningConnection(), *ModVELK::PatientSearch, HospNum, AdmissionNumber,
                                                  {.masterFileAlways = true});
    if (h.found()) {
        txtAccountNum->setText(h.accountNumber);
        txtAdmDate->setText(dateText(h.admissionDate, patientforms::today().toString(QStringLiteral("MM/dd/yyyy"))));
        txtDcrDate->setText(dateText(h.dischargeDate, patientforms::kEmptyDate));
    }
    patient.fill(h, txtHospNum);
    txtHospitalBill->setText(ModVELK::Billing->HospitalBill(AdmissionNumber).plain());
    txtMedicalFee->setText(ModVELK::Billing->MedicalFee(AdmissionNumber).plain());
    txtBarangay[0]->setFocus();
}

bool frmZoningEntry::txtBarangay_Validate()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchBarangay(txtBarangay[0]->text().trimmed())) {
        txtBarangay[0]->setText(search.Zone);
        txtBarangay[1]->setText(search.Barangay);
        optOptions[0]->setEnabled(true);
    } else {
        txtBarangay[0]->clear();
        txtBarangay[1]->clear();
    }
    return true;
}

void frmZoningEntry::cmdFind_Click()
{
    txtBarangay[0]->setFocus(Qt::OtherFocusReason);
    txtBarangay_Validate();
    focusNextChild();
}

bool frmZoningEntry::SaveZoning()
{
    db::Connection& c = zoningConnection();
    try {
        db::Transaction tx(c);
        c.execute(CorrectionStatements::saveZoning(AdmissionNumber, txtBarangay[0]->text(), dischargeDateToSend(txtDcrDate),
                                                   txtHospitalBill->text(), txtMedicalFee->text()));
        tx.commit();
        return true;
    } catch (const db::Error& e) {
        m_saveError = e.description();
        return false;
    }
}

bool frmZoningEntry::Save()
{
    if (txtBarangay[0]->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter patient's barangay!"), ui::Information, QStringLiteral("Warning"));
        txtBarangay[0]->setFocus();
        return false;
    }
    if (!SaveZoning()) {
        app::reportDatabaseError(QStringLiteral("There was an error in saving the data!"), db::Error(m_saveError),
                                 QStringLiteral("Error"), u"adjustments");
        return false;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information, QStringLiteral("Notification"));
    return true;
}

const ui::CatalogEntry frmZoningEntryEntry(QStringLiteral("frmZoningEntry"), [] { return std::make_unique<frmZoningEntry>(); });

} // namespace adjustments
