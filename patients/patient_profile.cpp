#include "platform/ui/window_catalog.h"
#include "app/database_error.h"
#include "patients/patient_profile.h"
#include "patients/form_parts.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/number_series.h"
#include "patients/code_checks.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include "platform/db/transaction.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

using namespace patientforms;

void tooltipColoured(QLineEdit* box)
{
    box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(tool-tip-base); }"));
}

QDate birthDateOf(const QLineEdit* box)
{
    QString t = box->displayText();
    t.remove(QLatin1Char(' '));
    return QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
}

db::Connection& connection()
{
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

suite::clsPatientRecord& record()
{
    return ModVELK::Admission->Patient;
}

} // namespace

frmPatientProfile::frmPatientProfile() : ui::Form(QStringLiteral("frmPatientProfile"))
{
    setWindowTitle(QStringLiteral("Patient/Company Profile"));
    setMinimumWidth(ui::twipsToPixels(9000));

    auto* hint = new QLabel(
        QStringLiteral("Type the LastName / Hospital Number / Company Number of the Patient or <ESC>/Close to exit"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setTextFormat(Qt::PlainText);

    for (int i = 0; i < 5; ++i) {
        cmdBuild[i] = new QPushButton(QStringLiteral("..."), this);
        cmdBuild[i]->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), i));
        cmdBuild[i]->setFixedWidth(ui::twipsToPixels(375));
        cmdBuild[i]->setFocusPolicy(Qt::NoFocus);
    }

    auto* numbers = new QGridLayout;
    txtHospNum = newBox(this, QStringLiteral("txtHospNum"), 8);
    txtLinkNum = newBox(this, QStringLiteral("txtLinkNum"), 8);
    tooltipColoured(txtHospNum);
    tooltipColoured(txtLinkNum);
    numbers->addWidget(new QLabel(QStringLiteral("Hosp. #"), this), 0, 0);
    numbers->addWidget(txtHospNum, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Linked PNO:"), this), 0, 2);
    numbers->addWidget(txtLinkNum, 0, 3);
    numbers->setColumnStretch(4, 1);

    auto* fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraPatientName"));
    auto* nameGrid = new QGridLayout(fraName);
    const QString nameCaptions[3] = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = newBox(fraName, ui::controlName(QStringLiteral("txtPatientName"), i), 30);
        nameGrid->addWidget(new QLabel(nameCaptions[i], fraName), 0, i * 2);
        nameGrid->addWidget(txtPatientName[i], 1, i * 2);
    }
    cmdBuild[4]->setParent(fraName);
    nameGrid->addWidget(cmdBuild[4], 1, 3);

    auto* fraAddress = new QGroupBox(QStringLiteral("Patient's Address"), this);
    fraAddress->setObjectName(QStringLiteral("fraAddress"));
    auto* addressGrid = new QGridLayout(fraAddress);
    for (int i = 0; i < 4; ++i)
        txtAddress[i] = newBox(fraAddress, ui::controlName(QStringLiteral("txtAddress"), i));
    txtAddress[2]->hide(); // the zip code has its own box
    txtZipCode = newBox(fraAddress, QStringLiteral("txtZipCode"), 10);
    cmdBuild[0]->setParent(fraAddress);
    addressGrid->addWidget(new QLabel(QStringLiteral("House/St."), fraAddress), 0, 0);
    addressGrid->addWidget(txtAddress[0], 0, 1, 1, 3);
    addressGrid->addWidget(new QLabel(QStringLiteral("Barangay"), fraAddress), 1, 0);
    addressGrid->addWidget(txtAddress[1], 1, 1, 1, 3);
    addressGrid->addWidget(new QLabel(QStringLiteral("Zip Code"), fraAddress), 2, 0);
    addressGrid->addWidget(txtZipCode, 2, 1);
    addressGrid->addWidget(cmdBuild[0], 2, 2);
    addressGrid->addWidget(new QLabel(QStringLiteral("Town/Prov."), fraAddress), 3, 0);
    addressGrid->addWidget(txtAddress[3], 3, 1, 1, 3);
    txtAddress[3]->setEnabled(false);

    auto* personal = new QGridLayout;
    int row = 0;
    txtBirthDate = newBox(this, QStringLiteral("txtBirthDate"));
    txtBirthDate->setInputMask(QStringLiteral("00/00/0000; "));
    txtBirthPlace = newBox(this, QStringLiteral("txtBirthPlace"), 60);
    personal->addWidget(new QLabel(QStringLiteral("Date Of Birth"), this), row, 0);
    personal->addWidget(txtBirthDate, row, 1);
    personal->addWidget(new QLabel(QStringLiteral("Birth Place"), this), row, 2);
    personal->addWidget(txtBirthPlace, row++, 3, 1, 2);
    for (int i = 0; i < 2; ++i) {
        txtNationality[i] = newBox(this, ui::controlName(QStringLiteral("txtNationality"), i));
        txtReligion[i] = newBox(this, ui::controlName(QStringLiteral("txtReligion"), i));
    }
    txtNationality[0]->setMaxLength(5);
    txtReligion[0]->setMaxLength(5);
    txtNationality[1]->setEnabled(false);
    txtReligion[1]->setEnabled(false);
    personal->addWidget(new QLabel(QStringLiteral("Nationality"), this), row, 0);
    personal->addWidget(txtNationality[0], row, 1);
    personal->addWidget(cmdBuild[3], row, 2);
    personal->addWidget(txtNationality[1], row++, 3, 1, 2);
    auto* fraSex = new QGroupBox(QStringLiteral("Sex"), this);
    fraSex->setObjectName(QStringLiteral("fraSex"));
    auto* sexRow = new QHBoxLayout(fraSex);
    optSex[0] = new QRadioButton(QStringLiteral("Male"), fraSex);
    optSex[1] = new QRadioButton(QStringLiteral("Female"), fraSex);
    for (int i = 0; i < 2; ++i) {
        optSex[i]->setObjectName(ui::controlName(QStringLiteral("optSex"), i));
        sexRow->addWidget(optSex[i]);
    }
    optSex[0]->setChecked(true);
    personal->addWidget(fraSex, row++, 0, 1, 5);
    personal->addWidget(new QLabel(QStringLiteral("Religion"), this), row, 0);
    personal->addWidget(txtReligion[0], row, 1);
    personal->addWidget(cmdBuild[1], row, 2);
    personal->addWidget(txtReligion[1], row++, 3, 1, 2);
    cboCivilStatus = new QComboBox(this);
    cboCivilStatus->setObjectName(QStringLiteral("cboCivilStatus"));
    for (int i = 0; i < 6; ++i)
        cboCivilStatus->addItem(QString::fromLatin1(kCivilStatuses[i]), i);
    cboCivilStatus->setCurrentIndex(1);
    txtSSSNum = newBox(this, QStringLiteral("txtSSSNum"), 20);
    personal->addWidget(new QLabel(QStringLiteral("Civil Status"), this), row, 0);
    personal->addWidget(cboCivilStatus, row, 1);
    personal->addWidget(new QLabel(QStringLiteral("SSS #:"), this), row, 2);
    personal->addWidget(txtSSSNum, row++, 3, 1, 2);
    txtAccount[0] = newBox(this, QStringLiteral("txtAccount_0"), 10);
    txtAccount[1] = newBox(this, QStringLiteral("txtAccount_1"));
    txtAccount[1]->setEnabled(false);
    personal->addWidget(new QLabel(QStringLiteral("Acct. #"), this), row, 0);
    personal->addWidget(txtAccount[0], row, 1);
    personal->addWidget(cmdBuild[2], row, 2);
    personal->addWidget(txtAccount[1], row++, 3, 1, 2);
    txtSpouseName = newBox(this, QStringLiteral("txtSpouseName"), 100);
    txtFathersName = newBox(this, QStringLiteral("txtFathersName"), 100);
    txtMothersName = newBox(this, QStringLiteral("txtMothersName"), 100);
    const std::pair<QString, QLineEdit*> family[3] = {{QStringLiteral("Spouse's Name"), txtSpouseName},
                                                      {QStringLiteral("Father's Name"), txtFathersName},
                                                      {QStringLiteral("Mother's Name"), txtMothersName}};
    for (const auto& [caption, box] : family) {
        personal->addWidget(new QLabel(caption, this), row, 0);
        personal->addWidget(box, row++, 1, 1, 4);
    }
    personal->setColumnStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = new QPushButton(captions[i], this);
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        buttons->addWidget(optOptions[i]);
    }

    auto* page = new QVBoxLayout(this);
    page->addWidget(hint);
    page->addLayout(numbers);
    page->addWidget(fraName);
    page->addWidget(fraAddress);
    page->addLayout(personal);
    page->addLayout(buttons);

    QWidget* order[] = {txtHospNum,     txtLinkNum,      txtPatientName[0], txtPatientName[1], txtPatientName[2],
                        txtAddress[0],  txtAddress[1],   txtZipCode,        txtBirthDate,      txtBirthPlace,
                        txtNationality[0], optSex[0],    optSex[1],         txtReligion[0],    cboCivilStatus,
                        txtSSSNum,      txtAccount[0],   txtSpouseName,     txtFathersName,    txtMothersName,
                        optOptions[0],  optOptions[1]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int i) { optOptions_Click(i); });
    connectArray<QPushButton>(QStringLiteral("cmdBuild"), &QPushButton::clicked, [this](int i) { cmdBuild_Click(i); });

    const QList<QWidget*> skip{optOptions[1]};
    new ui::LeaveCheck(txtHospNum, [this] { return txtHospNum_Validate(); }, skip);
    new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, skip);
    new ui::LeaveCheck(txtBirthDate, [this] { return txtBirthDate_Validate(); }, skip);
    new ui::LeaveCheck(txtZipCode, [this] { return codeBox_Validate(0); }, skip);
    new ui::LeaveCheck(txtReligion[0], [this] { return codeBox_Validate(2); }, skip);
    new ui::LeaveCheck(txtNationality[0], [this] { return codeBox_Validate(7); }, skip);

    new ui::KeyPreview(this);
}

void frmPatientProfile::formLoad()
{
    // A new record starts empty: nothing of a record loaded earlier may reach its save.
    record().clear();
    if (!HospNum.isEmpty() && record().LoadPatient(HospNum)) {
        FillFromRecord();
        txtHospNum->setEnabled(false);
    }
    if (HospNum.isEmpty())
        txtHospNum->setEnabled(true);
    ReadLinkedNumber();
    ui::setMousePointer(ui::Pointer::Default);
}

void frmPatientProfile::FillFromRecord()
{
    const suite::clsPatientRecord& p = record();
    txtHospNum->setText(p.HospitalNumber);
    txtPatientName[0]->setText(p.LastName.trimmed());
    txtPatientName[1]->setText(p.FirstName.trimmed());
    txtPatientName[2]->setText(p.MiddleName.trimmed());
    txtBirthDate->setText(patientforms::dateBoxText(p.BirthDate));
    if (p.Sex.trimmed().toUpper() == QLatin1String("F"))
        optSex[1]->setChecked(true);
    txtBirthPlace->setText(p.BirthPlace);
    txtAddress[0]->setText(p.Address.Housestreet.trimmed());
    txtAddress[1]->setText(p.Address.Barangay.trimmed());
    txtAddress[3]->setText(patientforms::townLine(p.Address.Town, p.Address.Province));
    txtZipCode->setText(p.Address.ZipCode);
    if (!p.CivilStatus.Description.isEmpty())
        cboCivilStatus->setCurrentText(p.CivilStatus.Description);
    txtNationality[1]->setText(p.Nationality.Description);
    txtNationality[0]->setText(p.Nationality.code);
    txtReligion[1]->setText(p.Religion.Description);
    txtReligion[0]->setText(p.Religion.code);
    txtSpouseName->setText(p.Spouse.SpouseName.trimmed());
    txtFathersName->setText(p.Father.FatherName.trimmed());
    txtMothersName->setText(p.Mother.MotherName.trimmed());
    txtAccount[0]->setText(p.Account.AccountNumber);
    txtAccount[1]->setText(p.Account.Company);
    txtSSSNum->setText(p.SSSGSIS);
}

void frmPatientProfile::ReadLinkedNumber()
{
    db::Recordset rs = connection().open(
        QStringLiteral("Select isnull(SeqNum,'') as SeqNum from Patient_Data..tbMaster where HospNum = ") + db::quoted(HospNum));
    if (!rs.eof())
        txtLinkNum->setText(rs.field(QStringLiteral("SeqNum")).text());
}

bool frmPatientProfile::txtHospNum_Validate()
{
    if (!txtHospNum->isEnabled())
        return true;
    try {
        db::Recordset rs = connection().open(QStringLiteral("Select hospNum from Patient_Data..tbMaster where HospNum = ") +
                                                 db::quoted(txtHospNum->text().trimmed()),
                                             db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        if (rs.eof())
            return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The hospital number could not be checked."), e, QStringLiteral("Error"), u"patients");
        return true;
    }
    if (ui::msgBox(QStringLiteral("Hospital Number already exist in the masterfile.\nPlease type another Hosp. Number"),
                   ui::OKCancel | ui::Information, kWarning) == ui::Answer::Cancel)
        txtHospNum->clear();
    return false;
}

bool frmPatientProfile::txtAccount_Validate()
{
    return patients::CheckCompanyCode(txtAccount[0], txtAccount[1]);
}

bool frmPatientProfile::codeBox_Validate(int kind)
{
    QLineEdit* code = kind == 0 ? txtZipCode : kind == 2 ? txtReligion[0] : txtNationality[0];
    QLineEdit* description = kind == 0 ? txtAddress[3] : kind == 2 ? txtReligion[1] : txtNationality[1];
    return patients::CheckListCode(code, description, kind);
}

bool frmPatientProfile::txtBirthDate_Validate()
{
    const QDate d = birthDateOf(txtBirthDate);
    if (!d.isValid()) {
        ui::msgBox(QStringLiteral("Invalid Date!"), ui::Critical, kWarning);
        return false;
    }
    if (d > today()) {
        ui::msgBox(QStringLiteral("Please enter a date not later than today!"), ui::Critical, kWarning);
        return false;
    }
    return true;
}

bool frmPatientProfile::ValidateProfile()
{
    QWidget* last = nullptr;
    auto fail = [&](const char* message, QWidget* box) {
        ui::msgBox(QString::fromLatin1(message), ui::Information, kWarning);
        box->setFocus();
        last = box;
    };
    if (!birthDateOf(txtBirthDate).isValid())
        fail("Please enter the patient's birthday!", txtBirthDate);
    if (txtPatientName[0]->text().isEmpty())
        fail("Please enter the patient's last name!", txtPatientName[0]);
    if (txtPatientName[1]->text().isEmpty())
        fail("Please enter the patient's first name!", txtPatientName[1]);
    if (txtAddress[0]->text().isEmpty())
        fail("Please enter the patient's Address!", txtAddress[0]);
    if (last)
        return false;
    // A record is kept under its hospital number: one another patient has cannot be saved (the
    // record object would change that patient's record). A new record left without one draws
    // the next of the series at its save, as registration does.
    if (txtHospNum->text().trimmed().isEmpty() && !txtHospNum->isEnabled()) {
        fail("Please enter the patient's hospital number!", txtHospNum);
        return false;
    }
    if (txtHospNum->isEnabled() && !txtHospNum_Validate()) {
        txtHospNum->setFocus();
        return false;
    }
    return true;
}

bool frmPatientProfile::SaveProfile()
{
    ui::BusyPointer busy;
    txtHospNum->setText(txtHospNum->text().trimmed());
    // The record, its drawn number and its linked number are one save: a failed statement
    // takes the others back with it (the number too), so the clerk's "not saved" is true.
    m_saveError.clear();
    m_numberRefused = false;
    try {
        db::Transaction tx(connection());
        if (txtHospNum->text().isEmpty()) {
            const QString drawn = ModAR::GetNewHospNum(connection());
            if (drawn.trimmed().isEmpty()) {
                m_numberRefused = true; // the draw has said so
                return false;
            }
            txtHospNum->setText(drawn.trimmed());
        }
        if (!StoreProfile())
            return false;
        tx.commit();
    } catch (const db::Error& e) {
        m_saveError = e.description();
        return false;
    }
    return true;
}

bool frmPatientProfile::StoreProfile()
{
    suite::clsPatientRecord& p = record();
    const QString hospNum = txtHospNum->text();
    p.HospitalNumber = hospNum;
    p.LastName = txtPatientName[0]->text();
    p.FirstName = txtPatientName[1]->text();
    p.MiddleName = txtPatientName[2]->text();
    p.Account.AccountNumber = txtAccount[0]->text().trimmed().isEmpty() ? hospNum : txtAccount[0]->text();
    p.Address.Housestreet = txtAddress[0]->text();
    p.Address.Barangay = txtAddress[1]->text();
    p.Address.ZipCode = txtZipCode->text();
    p.Sex = optSex[0]->isChecked() ? QStringLiteral("M") : optSex[1]->isChecked() ? QStringLiteral("F") : QString();
    const QDate born = birthDateOf(txtBirthDate);
    p.BirthDate = born.isValid() ? db::Value(born.toString(QStringLiteral("MM/dd/yyyy"))) : db::Value(0);
    for (int i = 0; i < 6; ++i)
        if (cboCivilStatus->currentText() == QLatin1String(kCivilStatuses[i]))
            p.CivilStatus.code = QString::number(i);
    p.SSSGSIS = txtSSSNum->text();
    p.BirthPlace = txtBirthPlace->text();
    p.Nationality.code = txtNationality[0]->text();
    p.Religion.code = txtReligion[0]->text();
    p.Spouse.SpouseName = txtSpouseName->text();
    p.Mother.MotherName = txtMothersName->text();
    p.Father.FatherName = txtFathersName->text();
    if (!p.Update()) {
        m_saveError = p.lastError();
        return false;
    }
    connection().execute(QStringLiteral("Update Patient_Data..tbMaster Set SeqNum = ") +
                         db::quoted(txtLinkNum->text().trimmed()) + QStringLiteral(" where HospNum = ") + db::quoted(hospNum));
    return true;
}

void frmPatientProfile::optOptions_Click(int index)
{
    if (index == 1) {
        if (ui::confirmExitWithoutSaving(QStringLiteral("Vreification")))
            unload();
        return;
    }
    if (!ValidateProfile())
        return;
    const bool drawsNumber = txtHospNum->text().trimmed().isEmpty();
    if (SaveProfile()) {
        ui::msgBox(QStringLiteral("Patient/Company profile was successfully saved!"), ui::Information,
                   QStringLiteral("Notification"));
        unload();
        return;
    }
    if (drawsNumber)
        txtHospNum->clear(); // the number went back with the failed save
    if (m_numberRefused)
        return;
    const QString message =
        QStringLiteral("An Error occured while saving the data!\nPlease check the data entered and try saving it again");
    if (m_saveError.isEmpty())
        ui::msgBox(message, ui::Critical, QStringLiteral("Notification"));
    else
        app::reportDatabaseError(message, db::Error(m_saveError), QStringLiteral("Notification"), u"patients");
}

void frmPatientProfile::cmdBuild_Click(int index)
{
    if (index == 4) {
        MasterSearch();
        return;
    }
    QLineEdit* box = index == 0 ? txtZipCode : index == 1 ? txtReligion[0] : index == 2 ? txtAccount[0] : txtNationality[0];
    ModVELK::BrowseRequested = true;
    box->setFocus();
    focusNextChild();
}

void frmPatientProfile::MasterSearch()
{
    if (!patients::MasterSearch) {
        ui::msgBox(QString::fromLatin1(app::commands::notAvailableText), ui::OKOnly,
                   QString::fromLatin1(app::commands::notAvailableTitle));
        return;
    }
    const QString picked =
        patients::MasterSearch(txtPatientName[0]->text(), txtPatientName[1]->text(), txtPatientName[2]->text());
    if (!picked.isEmpty()) {
        HospNum = picked;
        record().clear();
        if (record().LoadPatient(HospNum))
            FillFromRecord();
        ReadLinkedNumber();
        for (int i = 0; i < 3; ++i)
            txtPatientName[i]->setEnabled(false);
        txtHospNum->setEnabled(false);
        optOptions[0]->setEnabled(true);
        cmdBuild[4]->setEnabled(false);
        return;
    }
    HospNum.clear();
    for (int i = 0; i < 3; ++i)
        txtPatientName[i]->setEnabled(true);
    optOptions[0]->setEnabled(true);
    txtHospNum->clear();
    txtHospNum->setEnabled(true);
    txtPatientName[2]->setFocus();
}

namespace patients {

void OpenPatientProfile(const QString& hospNum)
{
    auto& f = ui::form<frmPatientProfile>();
    f.HospNum = hospNum;
    f.showModal();
}

} // namespace patients

namespace {
const ui::CatalogEntry frmPatientProfileEntry(QStringLiteral("frmPatientProfile"), [] { return std::make_unique<frmPatientProfile>(); });
} // namespace
