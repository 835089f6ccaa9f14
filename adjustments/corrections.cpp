/*
 * Common ground for the windows that correct admissions and receipts: the procedure calls as text,
 * tests on typed input, the read-only patient frames, and the commands that open the windows. A
 * menu command first has the user select a patient through ModVELK, then copies the hospital and
 * admission numbers into the window before showing it. The commands of the patient list take both
 * numbers from the list's choice and open the same windows modally.
 */
#include "adjustments/corrections.h"
#include "adjustments/admission_header.h"
#include "adjustments/or_data_correction.h"
#include "adjustments/update_account_num.h"
#include "adjustments/zoning_entry.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "ledger/ledger_statements.h"
#include "app/selected_patient.h"
#include "patients/lookup.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/msgbox.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace adjustments {

// Names the accounts of a split admission as a phrase, with the company in brackets where there is
// one. Accounts 100 (Acme), 200 without a name and 300 (Beta) give "100 (Acme), 200 and 300
// (Beta)".
QString splitAccountsText(db::Connection& connection, const QString& idNum)
{
    QStringList accounts;
    db::Recordset rs = connection.open(ledger::multipleCompaniesStatement(idNum));
    for (; !rs.eof(); rs.moveNext()) {
        const QString account = rs[QStringLiteral("AccountNum")].text().trimmed();
        const QString name = rs[QStringLiteral("Company")].text().trimmed();
        accounts << (name.isEmpty() ? account : QStringLiteral("%1 (%2)").arg(account, name));
    }
    rs.close();
    // One account is returned alone and none gives an empty text. The early return also protects
    // takeLast, which must not be called on an empty list.
    if (accounts.size() < 2)
        return accounts.join(QString());
    const QString last = accounts.takeLast();
    return accounts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString CorrectionStatements::loadLumpsum(const QString& orNumber)
{
    return QStringLiteral("Billing..sp_VELK_LoadLumpsum ") + db::quoted(orNumber);
}

// Arguments go by position and all as quoted text, the date included, so the caller decides the
// date's format.
QString CorrectionStatements::updateORData(const QString& orNumber, const QString& account, const QString& collector,
                                           const QString& orDate)
{
    return QStringLiteral("Billing..sp_VELK_UpdateORData  ") + db::quoted(orNumber) + QStringLiteral(",  ") + db::quoted(account) +
           QStringLiteral(",  ") + db::quoted(collector) + QStringLiteral(",  ") + db::quoted(orDate);
}

QString CorrectionStatements::updateAccountNum(const QString& idNum, const QString& account, const QString& employeeCode)
{
    return QStringLiteral("Billing..sp_VELK_UpdateAccountNum ") + db::quoted(idNum) + QStringLiteral(",  ") + db::quoted(account) +
           QStringLiteral(", ") + db::quoted(employeeCode);
}

// The second argument is the bare SQL keyword NULL. Passing it through db::quoted would send the
// four-letter text instead.
QString CorrectionStatements::updateReceivableInfo(const QString& idNum, const QString& employeeCode)
{
    return QStringLiteral("Billing..spVelk_UpdateReceivableInfo ") + db::quoted(idNum) + QStringLiteral(", NULL ,") +
           db::quoted(employeeCode);
}

QString CorrectionStatements::saveZoning(const QString& idNum, const QString& zone, const QString& dischargeDate,
                                         const QString& hospitalBill, const QString& medicalFee)
{
    return QStringLiteral("Billing..sp_VELK_SaveZoning ") + db::quoted(idNum) + QStringLiteral(",  ") + db::quoted(zone) +
           QStringLiteral(", ") + db::quoted(dischargeDate) + QStringLiteral(",   ") + db::quoted(hospitalBill) +
           QStringLiteral(", ") + db::quoted(medicalFee);
}

// True for text of five or more characters whose first six are numeric; left(6) takes the whole
// text when it is shorter. "12345" and "123456AB" pass, "1234" is too short and "AB1234" is not
// numeric.
bool accountTakenAsTyped(const QString& text) { return text.size() > 4 && db::isNumeric(text.left(6)); }

// Turns an untouched masked date into an empty text. displayText keeps the mask's blanks, so an
// empty box reads as two spaces, a slash, two spaces, a slash and four spaces, which trims to the
// pattern compared here; text() would drop the blanks and not match.
QString dischargeDateToSend(const QLineEdit* box)
{
    const QString shown = box->displayText();
    return shown.trimmed() == QLatin1String("/  /") ? QString() : shown;
}

// A negative index gives the plain name, any other a control-array name. NoFocus also takes the
// box out of the tab order, so the keyboard moves only between the fields that can be edited.
QLineEdit* infoBox(QWidget* parent, const QString& name, int index)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(index < 0 ? name : ui::controlName(name, index));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* maskedDateBox(QWidget* parent, const QString& name)
{
    QLineEdit* box = infoBox(parent, name);
    // Each 0 allows a digit without requiring one, and the space after the semicolon is the blank
    // character. dischargeDateToSend recognises an empty date by exactly this layout, so the two
    // must change together.
    box->setInputMask(QStringLiteral("00/00/0000; "));
    return box;
}

// Must run before fill, which writes to the boxes created here. The two frames are not placed in
// any layout of the parent; that is left to the caller.
void PatientFrames::build(QWidget* parent)
{
    nameFrame = new QGroupBox(QStringLiteral("Patient's Name"), parent);
    nameFrame->setObjectName(QStringLiteral("fraPatientName"));
    auto* names = new QGridLayout(nameFrame);
    const char* const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[size_t(i)] = infoBox(nameFrame, QStringLiteral("txtPatientName"), i);
        names->addWidget(new QLabel(QString::fromLatin1(nameLabels[i]), nameFrame), 0, i);
        names->addWidget(txtPatientName[size_t(i)], 1, i);
    }
    // The empty row below takes the spare height, keeping the labels directly above their boxes
    // when the frame is stretched.
    names->setRowStretch(2, 1);
    addressFrame = new QGroupBox(QStringLiteral("Patient's Address"), parent);
    addressFrame->setObjectName(QStringLiteral("fraPatientAddress"));
    auto* address = new QGridLayout(addressFrame);
    // Only slots 0, 1 and 3 are created here, and fill writes to the same three. Code that loops
    // over the whole array must allow for slot 2.
    txtAddress[0] = infoBox(addressFrame, QStringLiteral("txtAddress"), 0);
    txtAddress[1] = infoBox(addressFrame, QStringLiteral("txtAddress"), 1);
    txtAddress[3] = infoBox(addressFrame, QStringLiteral("txtAddress"), 3);
    txtZipCode = infoBox(addressFrame, QStringLiteral("txtZipCode"));
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"House/St.", txtAddress[0]}, {"Barangay", txtAddress[1]}, {"Zip Code", txtZipCode}, {"Town/Prov.", txtAddress[3]}};
    for (int i = 0; i < 4; ++i) {
        address->addWidget(new QLabel(QString::fromLatin1(rows[i].first), addressFrame), i, 0);
        address->addWidget(rows[i].second, i, 1);
    }
}

void PatientFrames::fill(const AdmissionHeader& h, QLineEdit* hospNum) const
{
    // Without a loaded identity, the hospital number and names keep what they show, while the
    // address and zip code are overwritten in either case.
    if (h.identityLoaded) {
        hospNum->setText(h.hospitalNumber);
        txtPatientName[0]->setText(h.lastName);
        txtPatientName[1]->setText(h.firstName);
        txtPatientName[2]->setText(h.middleName);
    }
    txtAddress[0]->setText(h.houseStreet);
    txtAddress[1]->setText(h.barangay);
    txtAddress[3]->setText(h.townProvince());
    txtZipCode->setText(h.zipCode);
}

bool confirmExitWithoutSaving(const QString& title)
{
    return ui::confirmExitWithoutSaving(title);
}

namespace {

// The numbers are assigned before the window is shown, since a modal show returns only after the
// window has closed.
void openAccountNumberUpdate(const QString& hospNum, const QString& admissionNumber, bool modal)
{
    auto& f = ui::form<frmUpDateAccountNum>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    modal ? f.showModal() : f.showModeless();
}

void openZoning(const QString& hospNum, const QString& admissionNumber, bool modal)
{
    auto& f = ui::form<frmZoningEntry>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    modal ? f.showModal() : f.showModeless();
}

} // namespace

void registerCorrectionCommands()
{
    // The guarded update: an invoiced account only after a question, a split account never.
    app::commands::add(QStringLiteral("mnuUpdateOfAccountNumber"), [] {
        // Cleared first, so that a cancelled selection can't leave the previous patient's numbers
        // behind for this command.
        ModVELK::ClearSelection();
        if (!ModVELK::GetSelectedPatient())
            return;
        // The question appears only for an invoiced account, and any answer but Yes ends the
        // command. The split check comes afterwards and can't be overridden by that answer.
        if (ModVELK::HasInvoiceNum(ModVELK::SelectedAdmissionNumber, ModVELK::SelectedAccountNum)
            && ui::msgBox(QStringLiteral("Patient's account has already been invoiced. Do you wish to proceed?"),
                          ui::YesNo | ui::Critical, QStringLiteral("Warning"))
                   != ui::Answer::Yes)
            return;
        if (ModVELK::IsMultipleAccount(ModVELK::SelectedAdmissionNumber)) {
            // The command's refusal keeps the office's fixed sentence; the window's own refusal at
            // its save names the companies of the split.
            ui::msgBox(QStringLiteral("You cannot update primary account number because this patient has multiple accounts."),
                       ui::Critical, QStringLiteral("Warning!"));
            return;
        }
        openAccountNumberUpdate(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber, false);
    });
    // Needs a selected patient but asks nothing about invoices or split accounts.
    app::commands::add(QStringLiteral("Zoning"), [] {
        ModVELK::ClearSelection();
        if (ModVELK::GetSelectedPatient())
            openZoning(ModVELK::SelectedHospNum, ModVELK::SelectedAdmissionNumber, false);
    });
    app::commands::add(QStringLiteral("mnuORCollectionEntry"), [] { ui::form<frmORDataCorrection>().showModal(); });
    // The list of patients' own form types open the windows modally.
    app::commands::add(QStringLiteral("LookUpUpdateAccountNumber"), [] {
        // The row chosen in the list supplies the patient, so there is no selection prompt and the
        // ModVELK selection isn't read.
        const patients::LookUpChoice c = patients::lookUpChoice();
        openAccountNumberUpdate(c.hospNum, c.admissionNumber, true);
    });
    app::commands::add(QStringLiteral("LookUpZoningEntry"), [] {
        const patients::LookUpChoice c = patients::lookUpChoice();
        openZoning(c.hospNum, c.admissionNumber, true);
    });
}

} // namespace adjustments
