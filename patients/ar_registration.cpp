/*
 * Builds the entry form in code, attaches leave checks to its boxes, and gathers the entries into
 * a RegistrationSave, which validates them and does the database work. A patient picked in
 * MasterSearch comes into the boxes through the shared record in ModVELK::Admission. The browse
 * buttons have no lookups of their own: they raise ModVELK::BrowseRequested and move the focus, so
 * that the leave checks do the searching. m_hospNum carries the patient's number from the search
 * into the save and back again, so a repeated attempt keeps it. formLoad has to end with the
 * snapshot that Cancel compares the boxes with.
 */
#include "platform/ui/window_catalog.h"
#include "platform/ui/unsaved_entries.h"
#include "patients/ar_registration.h"
#include "patients/form_parts.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/ctl_grid.h"
#include "controls/solvig.h"
#include "patients/code_checks.h"
#include "patients/manual_posting_save.h"
#include "patients/patient_profile.h"
#include "patients/registration_save.h"
#include "platform/db/dates.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QComboBox>
#include "controls/date_picker.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace {

using namespace patientforms;

// Reads a date as a masked box displays it, where unfilled places are spaces. Taking the spaces
// out first lets a loosely typed date through: "1 /2 /2020" becomes "1/2/2020", which the M/d/yyyy
// format reads as January 2, 2020. The empty mask, or an impossible day such as 02/30/2020, fits
// neither format and gives an invalid QDate.
QDate dateOfText(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

// Tells an untouched date mask from a typed one. The slashes are part of the displayed text, so a
// test for emptiness would not do: "  /  /    " has no digit and counts as blank, while "1 /  /
// " has one.
bool noDigits(const QString& text)
{
    return !text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

// Only builds and connects; the dates, the fee grid and the snapshot wait for formLoad. The
// widgets are held by raw pointers and need no delete, because their Qt parents own them. The
// wiring comes last, since the tab order and the checks use boxes created further up.
frmARRegistration::frmARRegistration() : ui::Form(QStringLiteral("frmARRegistration"))
{
    setWindowTitle(QStringLiteral("Beginning Balance (Account Info)"));
    setMinimumWidth(ui::twipsToPixels(10500));

    auto* banner = new ui::TitleBanner(QStringLiteral("Manual Posting of Receivables"), this);
    // Created ahead of the group boxes because each group places its own: 1 is the patient search,
    // 2 the company, 0 the zip code, 3 the nationality and 4 the religion. Adding a button to a
    // group's layout makes that group its parent.
    for (int i = 0; i < 5; ++i) {
        cmdBuild[i] = new QPushButton(QStringLiteral("..."), this);
        cmdBuild[i]->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), i));
        cmdBuild[i]->setFixedWidth(ui::twipsToPixels(375));
        // A click must not take the focus by itself, because cmdBuild_Click moves it on purpose to
        // set off the right box's check.
        cmdBuild[i]->setFocusPolicy(Qt::NoFocus);
    }

    // Admission information.
    auto* fraAdmission = new QGroupBox(QStringLiteral("Admission Information"), this);
    fraAdmission->setObjectName(QStringLiteral("fraAdmission"));
    auto* admission = new QGridLayout(fraAdmission);
    const QString nameCaptions[3] = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = newBox(fraAdmission, ui::controlName(QStringLiteral("txtPatientName"), i), 30);
        admission->addWidget(new QLabel(nameCaptions[i], fraAdmission), 0, i * 2);
        admission->addWidget(txtPatientName[i], 1, i * 2);
    }
    admission->addWidget(cmdBuild[1], 1, 3);
    txtAccount[0] = newBox(fraAdmission, QStringLiteral("txtAccount_0"), 10);
    txtAccount[1] = newBox(fraAdmission, QStringLiteral("txtAccount_1"));
    // Index 0 is the code as typed and index 1 the name found for it. The name is disabled so that
    // it cannot be edited apart from its code; the nationality and religion pairs work the same
    // way.
    txtAccount[1]->setEnabled(false);
    admission->addWidget(new QLabel(QStringLiteral("Company"), fraAdmission), 2, 0);
    admission->addWidget(txtAccount[0], 3, 0);
    admission->addWidget(cmdBuild[2], 3, 1);
    admission->addWidget(txtAccount[1], 3, 2, 1, 3);
    txtHospNum = newBox(fraAdmission, QStringLiteral("txtHospNum"));
    txtHospNum->setEnabled(false);
    txtHospNum->setStyleSheet(QStringLiteral("QLineEdit { background: palette(tool-tip-base); }"));
    dtpAdmDate = new controls::DatePicker(fraAdmission);
    dtpAdmDate->setObjectName(QStringLiteral("dtpAdmDate"));
    dtpDcrDate = new controls::DatePicker(fraAdmission);
    dtpDcrDate->setObjectName(QStringLiteral("dtpDcrDate"));
    for (QDateEdit* d : {dtpAdmDate, dtpDcrDate}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    admission->addWidget(new QLabel(QStringLiteral("Hosp. #"), fraAdmission), 4, 0);
    admission->addWidget(txtHospNum, 5, 0);
    admission->addWidget(new QLabel(QStringLiteral("Adm. Date"), fraAdmission), 4, 2);
    admission->addWidget(dtpAdmDate, 5, 2);
    admission->addWidget(new QLabel(QStringLiteral("Dcr. Date"), fraAdmission), 4, 4);
    admission->addWidget(dtpDcrDate, 5, 4);

    // Personal information.
    auto* fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), this);
    fraPersonal->setObjectName(QStringLiteral("fraPersonal"));
    auto* personal = new QGridLayout(fraPersonal);
    int row = 0;
    cboPatientType = new QComboBox(fraPersonal);
    cboPatientType->setObjectName(QStringLiteral("cboPatientType"));
    cboPatientType->addItems({QStringLiteral("Out-Patient"), QStringLiteral("In-Patient")});
    personal->addWidget(new QLabel(QStringLiteral("Patient Type"), fraPersonal), row, 0);
    personal->addWidget(cboPatientType, row++, 1);
    txtBirthPlace = newBox(fraPersonal, QStringLiteral("txtBirthPlace"), 60);
    personal->addWidget(new QLabel(QStringLiteral("Birth Place"), fraPersonal), row, 0);
    personal->addWidget(txtBirthPlace, row++, 1, 1, 3);
    for (int i = 0; i < 2; ++i) {
        txtNationality[i] = newBox(fraPersonal, ui::controlName(QStringLiteral("txtNationality"), i));
        txtReligion[i] = newBox(fraPersonal, ui::controlName(QStringLiteral("txtReligion"), i));
    }
    txtNationality[1]->setEnabled(false);
    txtReligion[1]->setEnabled(false);
    personal->addWidget(new QLabel(QStringLiteral("Nationality"), fraPersonal), row, 0);
    personal->addWidget(txtNationality[0], row, 1);
    personal->addWidget(cmdBuild[3], row, 2);
    personal->addWidget(txtNationality[1], row++, 3);
    personal->addWidget(new QLabel(QStringLiteral("Religion"), fraPersonal), row, 0);
    personal->addWidget(txtReligion[0], row, 1);
    personal->addWidget(cmdBuild[4], row, 2);
    personal->addWidget(txtReligion[1], row++, 3);
    for (int i = 0; i < 4; ++i)
        txtAddress[i] = newBox(fraPersonal, ui::controlName(QStringLiteral("txtAddress"), i));
    txtAddress[2]->hide(); // the zip code has its own box
    // Shows the town and province that belong to the zip code, filled by CheckListCode or
    // LoadMasterRecord and not typed.
    txtAddress[3]->setEnabled(false);
    personal->addWidget(new QLabel(QStringLiteral("House/St."), fraPersonal), row, 0);
    personal->addWidget(txtAddress[0], row++, 1, 1, 3);
    personal->addWidget(new QLabel(QStringLiteral("Barangay"), fraPersonal), row, 0);
    personal->addWidget(txtAddress[1], row++, 1, 1, 3);
    txtZipCode = newBox(fraPersonal, QStringLiteral("txtZipCode"), 10);
    personal->addWidget(new QLabel(QStringLiteral("Zip Code"), fraPersonal), row, 0);
    personal->addWidget(txtZipCode, row, 1);
    personal->addWidget(cmdBuild[0], row, 2);
    personal->addWidget(txtAddress[3], row++, 3);
    txtBirthDate = newBox(fraPersonal, QStringLiteral("txtBirthDate"));
    // Each 0 takes an optional digit, and the space after the semicolon is shown for a missing
    // one, so an untouched box displays exactly kEmptyDate. The checks read displayText(), because
    // text() drops those blanks.
    txtBirthDate->setInputMask(QStringLiteral("00/00/0000; "));
    personal->addWidget(new QLabel(QStringLiteral("Date Of Birth"), fraPersonal), row, 0);
    personal->addWidget(txtBirthDate, row++, 1);
    auto* fraSex = new QGroupBox(QStringLiteral("Sex"), fraPersonal);
    fraSex->setObjectName(QStringLiteral("fraSex"));
    auto* sexRow = new QHBoxLayout(fraSex);
    optSex[0] = new QRadioButton(QStringLiteral("Male"), fraSex);
    optSex[1] = new QRadioButton(QStringLiteral("Female"), fraSex);
    for (int i = 0; i < 2; ++i) {
        optSex[i]->setObjectName(ui::controlName(QStringLiteral("optSex"), i));
        sexRow->addWidget(optSex[i]);
    }
    personal->addWidget(fraSex, row++, 0, 1, 4);
    cboCivilStatus = new QComboBox(fraPersonal);
    cboCivilStatus->setObjectName(QStringLiteral("cboCivilStatus"));
    // The bound is the length of kCivilStatuses, so the two have to change together.
    for (int i = 0; i < 6; ++i)
        cboCivilStatus->addItem(QString::fromLatin1(kCivilStatuses[i]), i);
    // Index 1 is "Single". Reordering kCivilStatuses would change this default, while the rest of
    // the class selects and saves the status by its text.
    cboCivilStatus->setCurrentIndex(1);
    personal->addWidget(new QLabel(QStringLiteral("Civil Status"), fraPersonal), row, 0);
    personal->addWidget(cboCivilStatus, row++, 1);
    txtSSSNum = newBox(fraPersonal, QStringLiteral("txtSSSNum"), 20);
    txtSSSNum->setText(QStringLiteral("COMPANY"));
    personal->addWidget(new QLabel(QStringLiteral("SSS #:"), fraPersonal), row, 0);
    personal->addWidget(txtSSSNum, row++, 1);
    txtAge = newBox(fraPersonal, QStringLiteral("txtAge"));
    // Up to three digits, so 999 can still be typed; txtAge_Validate holds the limit.
    txtAge->setInputMask(QStringLiteral("000; "));
    personal->addWidget(new QLabel(QStringLiteral("Age"), fraPersonal), row, 0);
    personal->addWidget(txtAge, row++, 1);

    // Balances.
    auto* balances = new QGridLayout;
    txtAmount = newBox(this, QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    balances->addWidget(new QLabel(QStringLiteral("Hospital Bill"), this), 0, 0);
    balances->addWidget(txtAmount, 0, 1);
    balances->setColumnStretch(2, 1);
    grdProfFee = new Solvig(this);
    grdProfFee->setObjectName(QStringLiteral("grdProfFee"));
    grdProfFee->setMinimumHeight(ui::twipsToPixels(2400));
    balances->addWidget(new QLabel(QStringLiteral("Professional Fee"), this), 1, 0, 1, 3);
    balances->addWidget(grdProfFee, 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[2] = {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(captions[i], this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        buttons->addWidget(cmdOptions[i]);
    }

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(fraAdmission);
    left->addLayout(balances);
    columns->addLayout(left, 3);
    columns->addWidget(fraPersonal, 2);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(columns);
    page->addLayout(buttons);

    // The order the focus follows differs from the order of creation: the patient type is created
    // before the birth place but comes after the fee grid here. The amount stands directly before
    // the grid, which agrees with what Enter does in eventFilter.
    QWidget* order[] = {txtPatientName[0], txtPatientName[1], txtPatientName[2], txtAccount[0], dtpAdmDate, dtpDcrDate,
                        txtBirthPlace,     txtNationality[0], txtReligion[0],    txtAddress[0], txtAddress[1], txtZipCode,
                        txtBirthDate,      optSex[0],         optSex[1],         cboCivilStatus, txtSSSNum,    txtAge,
                        txtAmount,         grdProfFee,        cboPatientType,    cmdOptions[0], cmdOptions[1]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this](int i) { cmdOptions_Click(i); });
    connectArray<QPushButton>(QStringLiteral("cmdBuild"), &QPushButton::clicked, [this](int i) { cmdBuild_Click(i); });

    // Cancel is handed to each check as the exception, so that the window can be given up while a
    // box holds an entry its check would refuse.
    const QList<QWidget*> skip{cmdOptions[1]};
    for (int i : {0, 2})
        new ui::LeaveCheck(txtPatientName[i], [this, i] { return txtPatientName_Validate(i); }, skip);
    new ui::LeaveCheck(txtPatientName[1], [this] { return txtPatientName_Validate(1); }, skip);
    new ui::LeaveCheck(txtAccount[0], [this] { return patients::CheckCompanyCode(txtAccount[0], txtAccount[1]); }, skip);
    new ui::LeaveCheck(txtNationality[0], [this] { return patients::CheckListCode(txtNationality[0], txtNationality[1], 7); }, skip);
    new ui::LeaveCheck(txtReligion[0], [this] { return patients::CheckListCode(txtReligion[0], txtReligion[1], 2); }, skip);
    new ui::LeaveCheck(txtZipCode, [this] { return patients::CheckListCode(txtZipCode, txtAddress[3], 0); }, skip);
    new ui::LeaveCheck(txtBirthDate, [this] { return txtBirthDate_Validate(); }, skip);
    new ui::LeaveCheck(txtAge, [this] { return txtAge_Validate(); }, skip);
    new ui::LeaveCheck(txtAmount, [this] { return txtAmount_Validate(); }, skip);

    // The doctor's code is looked up when its cell is left; an unknown code keeps the cell.
    connect(grdProfFee->grid(), &ctlGrid::ValidateEntry, this, [this](bool* cancel) {
        // Only the code column needs a lookup; leaving an amount cell passes straight through.
        if (grdProfFee->Col() != 2)
            return;
        suite::clsCodeSearch& search = *ModVELK::CodeSearch;
        search.setSearchMode(true);
        if (!search.SearchListing(grdProfFee->Text(), suite::clsCodeSearch::Doctor)) {
            *cancel = true;
            return;
        }
        // Held in members and not yet written to the grid: the EditEnded2 handler below puts them
        // into the row once the edit has ended. A refused code returns before this point and
        // leaves the earlier values. A last name SMITH and first name JOHN give "DR. SMITH, JOHN".
        m_doctorCode = search.DoctorRecord.ResultCode;
        m_doctorName = QStringLiteral("DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") +
                       search.DoctorRecord.FirstName;
    });
    // Completes the row after its code was edited; row 0 is the heading and is left out. Where a
    // code is present, the typed text gives way to the code the search returned, the name is
    // filled in, and the amount is emptied so that a changed doctor does not keep the earlier fee.
    connect(grdProfFee, &Solvig::EditEnded2, this, [this](int r, int c) {
        if (c != 2 || r < 1 || r >= grdProfFee->Rows())
            return;
        grdProfFee->SetTextMatrix(r, 1, QStringLiteral("MD"));
        if (grdProfFee->TextMatrix(r, 2).trimmed().isEmpty())
            return;
        grdProfFee->SetTextMatrix(r, 2, m_doctorCode);
        grdProfFee->SetTextMatrix(r, 3, m_doctorName);
        grdProfFee->SetTextMatrix(r, 4, QString());
    });

    // The grid keeps its keys; the other controls: no apostrophe, upper case, Enter moves on.
    auto* keys = new ui::KeyPreview(this, {.escapeCloses = false});
    keys->exclude(grdProfFee);
    // Lets eventFilter see the amount's keys before the box handles them.
    txtAmount->installEventFilter(this);
}

// Screens the amount box one key at a time; returning true swallows the key. Keys without text,
// such as the arrows, and control characters below 32, such as Backspace, go on to the box. Since
// only single characters are judged, "1.2.3" or a pasted word can still get in, and
// txtAmount_Validate has to judge the whole text.
bool frmARRegistration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAmount && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdProfFee->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Only digits and the point reach the amount.
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).unicode() >= 32 && !QStringLiteral("1234567890.").contains(text.at(0)))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmARRegistration::formLoad()
{
    const QDate yesterday = today().addDays(-1);
    for (QDateEdit* d : {dtpAdmDate, dtpDcrDate}) {
        // Both dates start at yesterday and cannot go past it, counted from today(), which prefers
        // the server's date. If that is 03/01/2024, both boxes open at 02/29/2024.
        d->setMaximumDate(yesterday);
        d->setDate(yesterday);
    }
    m_idNum.clear();
    SetUpFeeGrid();
    // Taken last, so that the defaults set above belong to the snapshot and do not count as the
    // user's changes when Cancel is pressed.
    m_loaded.take(*this);
}

// Row 0 is the heading and rows 1 to 10 take one doctor each, numbered in column 0. Column 1 has
// no width and carries the "MD" mark; the name in column 3 cannot be edited because it comes from
// the search. Save and the constructor's handlers use the same column numbers, so a moved column
// has to be changed there too.
void frmARRegistration::SetUpFeeGrid()
{
    Solvig& g = *grdProfFee;
    g.Clear();
    g.SetCols(5);
    g.SetRows(11);
    const int widths[] = {275, 0, 1000, 4600, 1200};
    const char* headings[] = {"", "", "Code", "Doctor's Name", "Amount"};
    for (int c = 0; c < 5; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetTextMatrix(0, c, QString::fromLatin1(headings[c]));
        g.SetColEditable(c, c == 2 || c == 4);
    }
    for (int r = 1; r <= 10; ++r)
        g.SetTextMatrix(r, 0, QString::number(r));
    g.SetColType(1, 0);
    g.SetColType(2, 0);
    g.SetColType(4, 2);
    g.SetColAlignment(1, 1);
    g.SetColAlignment(2, 1);
    g.SetColAlignment(4, 2);
    g.SetRow(1);
    g.SetCol(2);
}

// Touches the fee grid alone; the patient's boxes and the held numbers stay as they are.
void frmARRegistration::ClearDetails()
{
    SetUpFeeGrid();
}

bool frmARRegistration::ValidateDate(const QString& value, const QString& start, const QString& end, bool allowBlank)
{
    // Blank is settled before any parsing: spaces, the empty mask or text without a digit. A
    // half-typed date such as "05/  /2024" has digits, so it goes on to be parsed and is refused
    // even where a blank is allowed.
    if (value.trimmed().isEmpty() || value == kEmptyDate || noDigits(value))
        return allowBlank;
    const QDate v = dateOfText(value);
    if (!v.isValid())
        return false;
    const QDate s = dateOfText(start), e = dateOfText(end);
    // A missing bound is replaced by the value itself, which makes that comparison hold. With no
    // start and an end of 05/10/2024, the value 05/10/2024 passes and 05/11/2024 fails.
    return (s.isValid() ? s : v) <= v && v <= (e.isValid() ? e : v);
}

void frmARRegistration::LoadMasterRecord()
{
    // A reference to the program's shared admission record, not a copy, so loading here replaces
    // what it held. It is cleared first to keep an earlier patient's details from lingering.
    suite::clsPatientRecord& p = ModVELK::Admission->Patient;
    p.clear();
    if (p.LoadPatient(m_hospNum)) {
        txtHospNum->setText(p.HospitalNumber);
        txtPatientName[0]->setText(p.LastName.trimmed());
        txtPatientName[1]->setText(p.FirstName.trimmed());
        txtPatientName[2]->setText(p.MiddleName.trimmed());
        txtBirthDate->setText(patientforms::dateBoxText(p.BirthDate));
        (p.Sex.trimmed().toUpper() == QLatin1String("F") ? optSex[1] : optSex[0])->setChecked(true);
    }
    txtBirthPlace->setText(p.BirthPlace);
    txtAge->setText(p.Age);
    txtAddress[0]->setText(p.Address.Housestreet.trimmed());
    txtAddress[1]->setText(p.Address.Barangay.trimmed());
    txtAddress[3]->setText(patientforms::townLine(p.Address.Town, p.Address.Province));
    txtZipCode->setText(p.Address.ZipCode);
    // A record without a civil status keeps the present choice. A description that is not in the
    // list does too, because setCurrentText on a combo box that cannot be edited only selects a
    // matching item.
    if (!p.CivilStatus.Description.isEmpty())
        cboCivilStatus->setCurrentText(p.CivilStatus.Description);
    txtNationality[0]->setText(p.Nationality.code);
    txtNationality[1]->setText(p.Nationality.Description);
    txtReligion[0]->setText(p.Religion.code);
    txtReligion[1]->setText(p.Religion.Description);
    txtAccount[0]->setText(p.Account.AccountNumber);
    txtAccount[1]->setText(p.Account.Company);
    txtSSSNum->setText(p.SSSGSIS);
    // The names now belong to the master record, so they are locked. MasterSearch opens them again
    // when a search brings back no patient.
    for (int i = 0; i < 3; ++i)
        txtPatientName[i]->setEnabled(false);
    cmdOptions[0]->setEnabled(true);
}

void frmARRegistration::MasterSearch()
{
    // The search is a callable that may not be set, so it is tested before use. The qualifier
    // matters: inside the class the bare name means this method.
    if (!patients::MasterSearch) {
        ui::msgBox(QStringLiteral("This function is not available yet."), ui::OKOnly, QStringLiteral("Information"));
        return;
    }
    const QString picked =
        patients::MasterSearch(txtPatientName[0]->text(), txtPatientName[1]->text(), txtPatientName[2]->text());
    // A non-empty answer is the patient's hospital number. It is stored before LoadMasterRecord,
    // which reads it from the member, and the search button is then switched off so that another
    // patient cannot be picked over the filled boxes.
    if (!picked.isEmpty()) {
        m_hospNum = picked;
        LoadMasterRecord();
        cmdBuild[1]->setEnabled(false);
        return;
    }
    // An empty answer is handled as a new patient: the held number is dropped and the names are
    // opened for typing. The text put in the number box is for display only, since Save sends
    // m_hospNum and not the box.
    m_hospNum.clear();
    for (int i = 0; i < 3; ++i)
        txtPatientName[i]->setEnabled(true);
    cmdOptions[0]->setEnabled(true);
    txtHospNum->setText(QStringLiteral("TO BE GENERATED"));
    txtPatientName[2]->setFocus();
}

// Trims the box in place, so that the name checked is also the name saved. The first name, index
// 1, is accepted here whatever it holds, even when empty; for the other two the result of
// ModAR::ValidatePatientName decides, with flags that say which box it is.
bool frmARRegistration::txtPatientName_Validate(int index)
{
    txtPatientName[index]->setText(txtPatientName[index]->text().trimmed());
    if (index == 1)
        return true;
    return ModAR::ValidatePatientName(txtPatientName[index]->text(), index == 2, index == 0);
}

// The birth date and the age are alternatives: with a date the age is computed and its box stays
// disabled, and with a blank date the box is opened for typing. The age is counted at the
// admission date, which is also the latest birth date accepted.
bool frmARRegistration::txtBirthDate_Validate()
{
    txtAge->setEnabled(false);
    const QString admitted = dtpAdmDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString text = txtBirthDate->displayText();
    if (!ValidateDate(text, QString(), admitted, true)) {
        ui::msgBox(QStringLiteral("Invalid date..."));
        return false;
    }
    if (noDigits(text)) {
        txtAge->setEnabled(true);
        return true;
    }
    const int age = db::wholeYears(dateOfText(text), dtpAdmDate->date());
    txtAge->setText(QString::number(age));
    cboCivilStatus->setCurrentText(QStringLiteral("Single"));
    // ValidateDate was given no earliest date, so a year such as 1700 gets this far and is stopped
    // by the limit of 140.
    if (age > 140 || age < 0) {
        ui::msgBox(QStringLiteral("Invalid age..."));
        return false;
    }
    return true;
}

// An empty box counts as 0, and 0 selects the civil status "Child"; other ages leave the status
// alone. An age of 140 is accepted and 141 refused.
bool frmARRegistration::txtAge_Validate()
{
    const QString text = txtAge->displayText().trimmed();
    const int age = text.isEmpty() ? 0 : int(std::lround(text.toDouble()));
    if (age == 0)
        cboCivilStatus->setCurrentText(QStringLiteral("Child"));
    if (age < 0 || age > 140) {
        ui::msgBox(QStringLiteral("Invalid Age..."));
        return false;
    }
    return true;
}

bool frmARRegistration::txtAmount_Validate()
{
    // An empty box becomes a written 0 before the test, so the absence of a hospital bill is
    // judged and saved as a figure.
    if (txtAmount->text().trimmed().isEmpty())
        txtAmount->setText(QStringLiteral("0"));
    // A plain number only: what the save sends as the hospital bill.
    if (!postingAmount(txtAmount->text())) {
        ui::msgBox(QStringLiteral("Invalid amount!"), ui::Critical);
        return false;
    }
    return true;
}

// Runs a box's leave check on demand. The flag is raised first, then the focus enters the code box
// and moves on, so the check runs, sees the flag and searches even when the box is empty; the
// check lowers the flag itself. Raised after the focus had moved, the flag would come too late and
// an empty box would simply pass.
void frmARRegistration::cmdBuild_Click(int index)
{
    if (index == 1) {
        MasterSearch();
        return;
    }
    // Index 1 has returned above, so the last choice, religion, stands for index 4.
    QLineEdit* box = index == 0 ? txtZipCode : index == 2 ? txtAccount[0] : index == 3 ? txtNationality[0] : txtReligion[0];
    ModVELK::BrowseRequested = true;
    box->setFocus();
    focusNextChild();
}

void frmARRegistration::cmdOptions_Click(int index)
{
    if (index == 1) {
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
        return;
    }
    Save();
}

// Copies the boxes into a RegistrationSave, has it validate them and only then gives it the
// connection. A refusal or a failed save leaves the window open with its entries.
void frmARRegistration::Save()
{
    RegistrationSave s;
    // Empty for a new patient. The save may put a number here, which is read back below.
    s.heldHospNum = m_hospNum;
    s.lastName = txtPatientName[0]->text();
    s.firstName = txtPatientName[1]->text();
    s.middleName = txtPatientName[2]->text();
    s.houseStreet = txtAddress[0]->text();
    s.barangay = txtAddress[1]->text();
    s.zipCode = txtZipCode->text();
    s.sex = optSex[0]->isChecked() ? QStringLiteral("M") : optSex[1]->isChecked() ? QStringLiteral("F") : QString();
    // Rebuilt from the parsed date, so "1 /2 /2020" is sent as "01/02/2020" and an untouched mask
    // as an empty text, without its slashes.
    const QDate born = dateOfText(txtBirthDate->displayText());
    s.birthDate = born.isValid() ? born.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    s.age = txtAge->displayText().trimmed();
    s.civilStatus = cboCivilStatus->currentText();
    s.sssNum = txtSSSNum->text();
    s.patientType = cboPatientType->currentText();
    s.companyCode = txtAccount[0]->text();
    s.admissionDate = dtpAdmDate->date();
    s.dischargeDate = dtpDcrDate->date();
    s.hospitalBill = txtAmount->text();
    // Starts below the heading and passes the remaining rows, blank ones included, so whatever
    // handles the fees has to expect empty codes and amounts.
    for (int r = 1; r < grdProfFee->Rows(); ++r)
        s.fees.push_back({grdProfFee->TextMatrix(r, 2), grdProfFee->TextMatrix(r, 4)});
    s.user = ModVELK::EmployeeCode;

    const QString refused = s.validate(ui::now().date());
    if (!refused.isEmpty()) {
        // The icon follows the wording of the message: a text beginning with "Please", or exactly
        // "Invalid amount!", is shown as critical and others without an icon. Rewording a message
        // in RegistrationSave::validate can therefore change how it is shown.
        const bool withIcon = refused.startsWith(QLatin1String("Please")) || refused == QLatin1String("Invalid amount!");
        ui::msgBox(refused, withIcon ? ui::Critical : ui::OKOnly);
        return;
    }
    const bool saved = s.save(*ModVELK::CurrentUser->SQLCONNECTION());
    // The numbers drawn stay with the window: a repeated save reuses the hospital number.
    m_hospNum = s.heldHospNum;
    m_idNum = s.idNum;
    // Has to come after the numbers are stored, since a failed attempt may already have drawn
    // them. The next attempt starts from m_hospNum, while m_idNum is kept for reading and is not
    // passed in again.
    if (!saved)
        return;
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information);
    unload();
}

namespace patients {

void OpenARRegistration()
{
    // A window already on screen is only raised, which keeps what was typed; a hidden or unloaded
    // one goes through showModeless.
    auto& f = ui::form<frmARRegistration>();
    if (f.isLoaded() && f.isVisible()) {
        f.raise();
        f.activateWindow();
        return;
    }
    f.showModeless();
}

} // namespace patients

namespace {
// Constructed during static initialization, so no call in this code is needed to enter the window
// in the catalog. The lambda creates the form only when it is invoked.
const ui::CatalogEntry frmARRegistrationEntry(QStringLiteral("frmARRegistration"), [] { return std::make_unique<frmARRegistration>(); });
} // namespace
