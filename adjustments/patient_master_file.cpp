/*
 * Shows one patient's master-file record in a modal window and writes the corrected values back.
 * InitializeParms sets the hospital number, LoadForm reads the record into the boxes, takes a
 * snapshot of them and shows the window, and Save checks the entries, sends one update and closes.
 * The hospital number and the zip code live in members rather than in boxes, and the town box only
 * displays what belongs to the zip code. Cancel compares the boxes with the snapshot before it
 * lets typed work go.
 */
#include "adjustments/patient_master_file.h"
#include "app/database_error.h"
#include "adjustments/patient_files_statements.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace adjustments {
namespace {

// Both the read and the save go through the signed-in user's connection. CurrentUser is
// dereferenced without a test, so a user must be signed in before this window is used.
db::Connection& masterFileConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// A field of the record as text: Null reads as the empty text.
QString masterFileField(const db::Recordset& rs, const char* name) { return rs.field(QLatin1String(name)).text(); }

} // namespace

// Builds the controls and their connections but reads no data; the patient is not known until
// InitializeParms. The object names repeat the member names, so a control can be found by name.
frmPatientMasterFileInfo::frmPatientMasterFileInfo() : ui::Form(QStringLiteral("frmPatientMasterFileInfo"))
{
    setWindowTitle(QStringLiteral("Patient Master File Information"));
    setMinimumWidth(ui::twipsToPixels(10500));

    // Personal information: the address with the town of the zip code, numbers and status.
    auto* fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), this);
    fraPersonal->setObjectName(QStringLiteral("fraPersonal"));
    auto* personal = new QGridLayout(fraPersonal);
    txtStreet = box(fraPersonal, "txtStreet", 50);
    txtBarangay = box(fraPersonal, "txtBarangay", 50);
    // Read-only because the town follows from the zip code in m_zipCode. Typing here would change
    // the text and leave the stored code as it was, so both are changed together by the search
    // button.
    txtTown = box(fraPersonal, "txtTown", 500, true);
    cmdSearchZipCode = new QPushButton(QStringLiteral("..."), fraPersonal);
    cmdSearchZipCode->setObjectName(QStringLiteral("cmdSearchZipCode"));
    cmdSearchZipCode->setFixedWidth(ui::twipsToPixels(375));
    txtTelNo = box(fraPersonal, "txtTelNo", 15);
    txtBirthDate = box(fraPersonal, "txtBirthDate", 10);
    txtSSS = box(fraPersonal, "txtSSS", 15);
    // These three are shown from the record but have no place in MasterFileValues, so a save
    // doesn't send them. Read-only boxes keep the user from typing something that would be
    // dropped.
    txtCivilStatus = box(fraPersonal, "txtCivilStatus", 0, true);
    txtNationalilty = box(fraPersonal, "txtNationalilty", 0, true);
    txtReligion = box(fraPersonal, "txtReligion", 0, true);
    txtOccupation = box(fraPersonal, "txtOccupation", 30);
    txtBarangayCaptain = box(fraPersonal, "txtBarangayCaptain");
    txtEmployeeNo = box(fraPersonal, "txtEmployeeNo");
    auto* fraSex = new QGroupBox(QStringLiteral("Sex"), fraPersonal);
    fraSex->setObjectName(QStringLiteral("fraSex"));
    auto* sexRow = new QHBoxLayout(fraSex);
    optMale = new QRadioButton(QStringLiteral("Male"), fraSex);
    optMale->setObjectName(QStringLiteral("optMale"));
    optFemale = new QRadioButton(QStringLiteral("Female"), fraSex);
    optFemale->setObjectName(QStringLiteral("optFemale"));
    sexRow->addWidget(optMale);
    sexRow->addWidget(optFemale);
    fraSex->setEnabled(false); // shown only: the sex is kept in the patient's profile
    chkBlockListed = new QCheckBox(QStringLiteral("Blocklisted"), fraPersonal);
    chkBlockListed->setObjectName(QStringLiteral("chkBlockListed"));
    chkSeniorCitizen = new QCheckBox(QStringLiteral("Senior Citizen"), fraPersonal);
    chkSeniorCitizen->setObjectName(QStringLiteral("chkSeniorCitizen"));

    int row = 0;
    // Puts a caption in column c and its box in column c + 1, `span` columns wide. Street with
    // span 4 fills columns 1 to 4; the town with span 3 fills columns 1 to 3 and leaves column 4
    // free for the search button.
    auto labelled = [](QGridLayout* grid, QWidget* parent, int r, int c, const char* caption, QWidget* w, int span = 1) {
        grid->addWidget(new QLabel(QLatin1String(caption), parent), r, c);
        grid->addWidget(w, r, c + 1, 1, span);
    };
    labelled(personal, fraPersonal, row, 0, "Street", txtStreet, 4);
    ++row;
    labelled(personal, fraPersonal, row, 0, "Barangay", txtBarangay, 4);
    ++row;
    labelled(personal, fraPersonal, row, 0, "Town / Prov.", txtTown, 3);
    // The row counter moves on with the last control of a line, so a control added to a line must
    // come before the call that holds row++.
    personal->addWidget(cmdSearchZipCode, row++, 4);
    labelled(personal, fraPersonal, row, 0, "Tel. No.", txtTelNo);
    labelled(personal, fraPersonal, row++, 2, "Birth date", txtBirthDate);
    labelled(personal, fraPersonal, row, 0, "SSS / GSIS", txtSSS);
    personal->addWidget(fraSex, row++, 2, 1, 3);
    labelled(personal, fraPersonal, row, 0, "Civil Status", txtCivilStatus);
    labelled(personal, fraPersonal, row++, 2, "Nationality", txtNationalilty);
    labelled(personal, fraPersonal, row, 0, "Religion", txtReligion);
    labelled(personal, fraPersonal, row++, 2, "Occupation", txtOccupation);
    labelled(personal, fraPersonal, row, 0, "B. Captain", txtBarangayCaptain);
    labelled(personal, fraPersonal, row++, 2, "Emp. No.", txtEmployeeNo);
    personal->addWidget(chkBlockListed, row, 1);
    personal->addWidget(chkSeniorCitizen, row++, 3);

    // Family: spouse, father and mother, each with an address and a telephone.
    auto* fraFamily = new QGroupBox(QStringLiteral("Family Information"), this);
    fraFamily->setObjectName(QStringLiteral("fraFamily"));
    auto* family = new QGridLayout(fraFamily);
    // The table holds the addresses of the member pointers, not their values: the boxes don't
    // exist yet, and the loop below creates each one and stores it in its member through these
    // addresses. A plain QLineEdit* here would leave the members unset.
    struct Relative {
        const char* caption;
        QLineEdit** name;
        QLineEdit** address;
        QLineEdit** tel;
        const char* names[3];
    } relatives[] = {
        {"Spouse", &txtSpouse, &txtSpouseAddress, &txtSpouseTelNo, {"txtSpouse", "txtSpouseAddress", "txtSpouseTelNo"}},
        {"Father", &txtFather, &txtFatherAddress, &txtFatherTelNo, {"txtFather", "txtFatherAddress", "txtFatherTelNo"}},
        {"Mother", &txtMother, &txtMotherAddress, &txtMotherTelNo, {"txtMother", "txtMotherAddress", "txtMotherTelNo"}},
    };
    // The family grid is a separate layout, so its rows count from zero again.
    row = 0;
    for (const Relative& r : relatives) {
        *r.name = box(fraFamily, r.names[0]);
        *r.address = box(fraFamily, r.names[1]);
        *r.tel = box(fraFamily, r.names[2]);
        labelled(family, fraFamily, row, 0, r.caption, *r.name);
        labelled(family, fraFamily, row, 2, "Address", *r.address);
        labelled(family, fraFamily, row++, 4, "Tel. No.", *r.tel);
    }
    family->setColumnStretch(1, 2);
    family->setColumnStretch(3, 3);
    family->setColumnStretch(5, 1);

    auto* fraEmployer = new QGroupBox(QStringLiteral("Employer Information"), this);
    fraEmployer->setObjectName(QStringLiteral("fraEmployer"));
    auto* employer = new QGridLayout(fraEmployer);
    txtEmployer = box(fraEmployer, "txtEmployer");
    txtEmployerAddress = box(fraEmployer, "txtEmployerAddress");
    txtEmployerTelNo = box(fraEmployer, "txtEmployerTelNo", 15);
    labelled(employer, fraEmployer, 0, 0, "Name", txtEmployer);
    labelled(employer, fraEmployer, 0, 2, "Address", txtEmployerAddress);
    labelled(employer, fraEmployer, 0, 4, "Tel. No.", txtEmployerTelNo);
    employer->setColumnStretch(1, 2);
    employer->setColumnStretch(3, 3);
    employer->setColumnStretch(5, 1);

    auto* fraContact = new QGroupBox(QStringLiteral("Other Contact Information"), this);
    fraContact->setObjectName(QStringLiteral("fraContact"));
    auto* contact = new QGridLayout(fraContact);
    txtContact = box(fraContact, "txtContact");
    txtContactAddress = box(fraContact, "txtContactAddress");
    txtContactTelNo = box(fraContact, "txtContactTelNo", 15);
    txtContactRelation = box(fraContact, "txtContactRelation");
    labelled(contact, fraContact, 0, 0, "Name", txtContact);
    labelled(contact, fraContact, 0, 2, "Address", txtContactAddress);
    labelled(contact, fraContact, 1, 0, "Tel. No.", txtContactTelNo);
    labelled(contact, fraContact, 1, 2, "Relation", txtContactRelation);
    contact->setColumnStretch(1, 2);
    contact->setColumnStretch(3, 3);

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(fraPersonal);
    page->addWidget(fraFamily);
    page->addWidget(fraEmployer);
    page->addWidget(fraContact);
    page->addLayout(buttons);

    // The handlers are connected through lambdas with `this` as context, so Qt drops the
    // connections when the window is destroyed.
    connect(cmdSearchZipCode, &QPushButton::clicked, this, [this] { cmdSearchZipCode_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    // The values are kept as typed (no upper-casing, apostrophes allowed), so the window takes
    // only Escape before its controls.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cancel(); });
}

QLineEdit* frmPatientMasterFileInfo::box(QWidget* parent, const char* name, int maxLength, bool readOnly)
{
    QLineEdit* b = patientforms::newBox(parent, QLatin1String(name), maxLength);
    // A read-only box also refuses the focus, so Tab goes from one editable box to the next and
    // passes over the fields that are only shown.
    b->setReadOnly(readOnly);
    if (readOnly)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Must run before LoadForm: the read and the save both take the patient from m_hospNum, not from a
// box on the window.
void frmPatientMasterFileInfo::InitializeParms(const QString& pstrHospNum)
{
    m_hospNum = pstrHospNum;
    // A zip code held for the patient shown before must never reach this patient's record.
    m_zipCode.clear();
}

void frmPatientMasterFileInfo::LoadForm()
{
    // A record that could not be read is not shown: its empty boxes, saved, would blank it.
    const bool loaded = LoadMasterFileInfo();
    ui::setMousePointer(ui::Pointer::Default);
    if (!loaded) {
        unload();
        return;
    }
    // The snapshot is taken after the boxes are filled and before the user can type. Taken
    // earlier, it would make the loaded values themselves look like unsaved entries when Cancel
    // compares them.
    m_loaded.take(*this);
    showModal();
}

// Reads with a forward-only, read-only cursor, since one pass over one row is enough and the save
// is a separate statement. The return value tells LoadForm whether to show the window at all.
bool frmPatientMasterFileInfo::LoadMasterFileInfo()
{
    ui::BusyPointer busy;
    db::Recordset rs;
    try {
        rs = masterFileConnection().open(patientfiles::masterFileLoad(m_hospNum), db::CursorType::ForwardOnly,
                                         db::LockType::ReadOnly);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patient's master file could not be read."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
    // An answer without a row is not a failed read: the boxes stay as they are, and LoadForm still
    // opens the window.
    if (rs.eof())
        return true;
    txtStreet->setText(masterFileField(rs, "Street"));
    txtBarangay->setText(masterFileField(rs, "Barangay"));
    txtTown->setText(masterFileField(rs, "Town"));
    // Kept out of sight until the save, which sends this code and not the town text. It must be
    // read together with the town so that the two describe the same place.
    m_zipCode = masterFileField(rs, "ZipCode");
    txtTelNo->setText(masterFileField(rs, "TelNo"));
    // A blank value becomes an invalid date and so an empty box. A valid one is written month
    // first, 5 March 1980 as 03/05/1980, the same form SaveMasterFileInfo sends, so a date left
    // alone goes back in the same form.
    const db::Value birth = rs.field(QStringLiteral("Birthdate"));
    const QDate born = birth.text().trimmed().isEmpty() ? QDate() : patientforms::recordDate(birth);
    txtBirthDate->setText(born.isValid() ? born.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    txtSSS->setText(masterFileField(rs, "SSS"));
    const bool male = masterFileField(rs, "Sex").trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    optMale->setChecked(male);
    optFemale->setChecked(!male);
    txtCivilStatus->setText(masterFileField(rs, "CivilStatus"));
    txtNationalilty->setText(masterFileField(rs, "Nationality"));
    txtReligion->setText(masterFileField(rs, "Religion"));
    txtOccupation->setText(masterFileField(rs, "Occupation"));
    txtBarangayCaptain->setText(masterFileField(rs, "BarangayCaptain"));
    // Trimming and ignoring case make "b " count as "B", the mark SaveMasterFileInfo writes when
    // the box is ticked.
    chkBlockListed->setChecked(masterFileField(rs, "PatientStatus").trimmed().compare(QLatin1String("B"), Qt::CaseInsensitive) == 0);
    // Pairs each column name of the record with its box, for the fields that need no conversion.
    // The loop below fills them as text, with Null shown as an empty box.
    const std::pair<const char*, QLineEdit*> rest[] = {
        {"Spouse", txtSpouse},           {"SpouseAddress", txtSpouseAddress},     {"SpouseTelNo", txtSpouseTelNo},
        {"Father", txtFather},           {"FatherAddress", txtFatherAddress},     {"FatherTelNo", txtFatherTelNo},
        {"Mother", txtMother},           {"MotherAddress", txtMotherAddress},     {"MotherTelNo", txtMotherTelNo},
        {"Employer", txtEmployer},       {"EmployerAddress", txtEmployerAddress}, {"EmployerTelNo", txtEmployerTelNo},
        {"Contact", txtContact},         {"ContactAddress", txtContactAddress},   {"ContactTelNo", txtContactTelNo},
        {"ContactRelation", txtContactRelation}, {"EmployeeNo", txtEmployeeNo}};
    for (const auto& [field, b] : rest)
        b->setText(masterFileField(rs, field));
    return true;
}

// The search starts with no text. Nothing changes until it reports a hit, so a failed or abandoned
// search leaves the old zip code and its town standing. On a hit both are replaced together, the
// code for the save and the town line for the eye.
void frmPatientMasterFileInfo::cmdSearchZipCode_Click()
{
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    bool found = false;
    try {
        found = search.SearchListing(QString(), suite::clsCodeSearch::Address);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The zip code could not be looked up."), e, QStringLiteral("Error"), u"adjustments");
        return;
    }
    if (!found)
        return;
    m_zipCode = search.AddressRecord.ResultCode;
    txtTown->setText(patientforms::townLine(search.AddressRecord.Town, search.AddressRecord.Province));
}

// Checks first, then collects the boxes, then writes. A false return means nothing was written by
// this call, and cmdSave_Click keeps the window open with the entries in it.
bool frmPatientMasterFileInfo::SaveMasterFileInfo()
{
    QString birthDate = txtBirthDate->text().trimmed();
    if (!birthDate.isEmpty()) {
        bool ok = false;
        // parseDate runs only on text that isDate accepts. Otherwise `ok` stays false, so
        // unreadable text and a failed parse end in the same message, with the focus put back on
        // the box. An empty box skips this check and is sent as empty text.
        const QDateTime d = db::isDate(birthDate) ? db::parseDate(birthDate, &ok) : QDateTime();
        if (!ok || !d.isValid()) {
            ui::msgBox(QStringLiteral("Birth date is invalid."), ui::OKOnly, QStringLiteral("Input validation"));
            txtBirthDate->setFocus();
            return false;
        }
        // Whatever accepted form the user typed, the procedure gets the date with two-digit month
        // and day and a four-digit year.
        birthDate = d.date().toString(QStringLiteral("MM/dd/yyyy"));
    }
    // Stays empty unless the box is ticked and the user confirms. The second button, No, is the
    // default, so a hasty Enter doesn't blocklist anyone; No gives up the whole save, not just the
    // mark.
    QString status;
    if (chkBlockListed->isChecked()) {
        if (ui::msgBox(QStringLiteral("This patient was marked as BLOCKLISTED.\nIs this correct?"),
                       ui::YesNo | ui::Critical | ui::DefaultButton2, QStringLiteral("Verification")) != ui::Answer::Yes)
            return false;
        status = QStringLiteral("B");
    }
    patientfiles::MasterFileValues v;
    // The record to update is named by the number given to InitializeParms. It is not editable
    // here, so a save can't be turned to another patient by typing.
    v.hospNum = m_hospNum;
    v.street = txtStreet->text();
    v.barangay = txtBarangay->text();
    v.zipCode = m_zipCode;
    v.telNo = txtTelNo->text();
    v.birthDate = birthDate;
    v.sss = txtSSS->text();
    v.occupation = txtOccupation->text();
    v.barangayCaptain = txtBarangayCaptain->text();
    v.patientStatus = status;
    v.spouse = txtSpouse->text();
    v.spouseAddress = txtSpouseAddress->text();
    v.spouseTelNo = txtSpouseTelNo->text();
    v.father = txtFather->text();
    v.fatherAddress = txtFatherAddress->text();
    v.fatherTelNo = txtFatherTelNo->text();
    v.mother = txtMother->text();
    v.motherAddress = txtMotherAddress->text();
    v.motherTelNo = txtMotherTelNo->text();
    v.employer = txtEmployer->text();
    v.employerAddress = txtEmployerAddress->text();
    v.employerTelNo = txtEmployerTelNo->text();
    v.contact = txtContact->text();
    v.contactAddress = txtContactAddress->text();
    v.contactTelNo = txtContactTelNo->text();
    v.contactRelation = txtContactRelation->text();
    v.employeeNo = txtEmployeeNo->text();
    // Created after the questions above, so that the busy pointer does not stand over a message
    // box waiting for an answer.
    ui::BusyPointer busy;
    try {
        masterFileConnection().execute(patientfiles::masterFileUpdate(v));
    } catch (const db::Error& e) {
        // The window stays open with everything as typed, so the clerk can try again.
        app::reportDatabaseError(QStringLiteral("The patient's master file could not be saved."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
    return true;
}

// The confirmation appears only after the update has run without an error. unload() is called
// directly, without the unsaved-entries question that Cancel asks, because the entries have just
// been stored.
void frmPatientMasterFileInfo::cmdSave_Click()
{
    if (!SaveMasterFileInfo())
        return;
    ui::msgBox(QStringLiteral("Record was updated."), ui::OKOnly, QStringLiteral("Notification"));
    unload();
}

namespace {
// Pairs the window's name with a function that makes a new one. As a namespace-level constant it
// is constructed during program start-up, without a call from elsewhere in this file.
const ui::CatalogEntry frmPatientMasterFileInfoEntry(QStringLiteral("frmPatientMasterFileInfo"),
                                                     [] { return std::make_unique<frmPatientMasterFileInfo>(); });
} // namespace

} // namespace adjustments
