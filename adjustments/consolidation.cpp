/*
 * Merges the charges of one out-patient visit into an in-patient admission. formLoad fills the
 * patient and in-patient panels from AdmissionNumber and HospNum, so both must be set before the
 * window is shown. cmdSearch_Click then picks a visit, fills the out-patient panel and the charge
 * list, and enables the consolidate button; cmdConsolidate_Click checks, asks, runs the server
 * procedure and closes the window. The read-only boxes double as the window's state: the visit
 * number and the totals are read back from their text.
 */
#include "adjustments/consolidation.h"
#include "adjustments/admission_header.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/report/format.h"
#include "platform/suite/billing.h"
#include "platform/suite/patient_search.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace adjustments {

namespace {

// The text made here is parsed again by shownNumber when totals are added, so any change of format
// must stay acceptable to db::isNumeric, or the amounts would count as zero.
QString consolidationAmount(db::Currency amount) { return amount.twoDecimals(); }

// A negative index means a single control that keeps its plain name; zero and up marks a member of
// a control array, named through ui::controlName. The box is read-only because its content comes
// from the code alone.
QLineEdit* shownBox(QWidget* parent, const QString& name, int index = -1)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(index < 0 ? name : ui::controlName(name, index));
    b->setReadOnly(true);
    return b;
}

// Empty or non-numeric text gives zero instead of failing. An out-patient total that was never
// filled is therefore refused by the zero check in cmdConsolidate_Click.
db::Currency shownNumber(const QLineEdit* box) { return db::isNumeric(box->text()) ? db::Value(box->text()).toCurrency() : db::Currency{}; }

} // namespace

QString ConsolidationStatements::loadOPDCharges(const QString& visit)
{
    return QStringLiteral("BILLING..sp_BILLING_LoadOPDCharges ") + db::quoted(visit);
}

// The arguments are passed by position, without parameter names, so their order is part of the
// contract with the procedure. The amount goes as quoted text from plain(), not in the two-decimal
// form used for display.
QString ConsolidationStatements::consolidate(const QString& admission, const QString& visit, const QString& hospNum,
                                             db::Currency amount, const QString& employeeCode)
{
    return QStringLiteral("Billing..sp_BILLING_Consolidate ") + db::quoted(admission) + QStringLiteral(", ") + db::quoted(visit) +
           QLatin1Char(',') + db::quoted(hospNum) + QStringLiteral(", ") + db::quoted(amount.plain()) +
           QStringLiteral(", ") + db::quoted(employeeCode);
}

frmConsolidation::frmConsolidation() : ui::Form(QStringLiteral("frmConsolidation"))
{
    setWindowTitle(QStringLiteral("  Consolidation of In patient and OPD Charges"));
    setMinimumWidth(ui::twipsToPixels(12000));
    auto* patientFrame = new QGroupBox(QStringLiteral("Patient's Info"), this);
    auto* patient = new QGridLayout(patientFrame);
    txtHospNum = shownBox(patientFrame, QStringLiteral("txtHospNum"));
    txtAge = shownBox(patientFrame, QStringLiteral("txtAge"));
    patient->addWidget(new QLabel(QStringLiteral("Hospital #"), patientFrame), 0, 0);
    patient->addWidget(txtHospNum, 0, 1);
    const char* names[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPxName[size_t(i)] = shownBox(patientFrame, QStringLiteral("txtPxName"), i);
        patient->addWidget(new QLabel(QString::fromLatin1(names[i]), patientFrame), i + 1, 0);
        patient->addWidget(txtPxName[size_t(i)], i + 1, 1);
    }
    patient->addWidget(new QLabel(QStringLiteral("Age"), patientFrame), 4, 0);
    patient->addWidget(txtAge, 4, 1);
    auto* sex = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optSex[i] = new QRadioButton(i == 0 ? QStringLiteral("M") : QStringLiteral("F"), patientFrame);
        optSex[i]->setObjectName(ui::controlName(QStringLiteral("optSex"), i));
        sex->addWidget(optSex[i]);
    }
    patient->addWidget(new QLabel(QStringLiteral("Sex"), patientFrame), 5, 0);
    patient->addLayout(sex, 5, 1);

    // Builds one of the two matching panels. Captions, boxNames and the caller's boxes array run
    // in parallel and must each hold eight entries in the same order, since the row number indexes
    // all three.
    auto side = [this](const QString& title, const QString& prefix, QLineEdit** boxes, const char* const* boxNames,
                       QPushButton* search) {
        auto* frame = new QGroupBox(title, this);
        auto* grid = new QGridLayout(frame);
        const char* captions[] = {"Adm #", "Adm. Date", "Dcr. Date", "Billing. Date", "Company", "Hosp Bill", "Med Fee", "Total Bill"};
        for (int i = 0; i < 8; ++i) {
            boxes[i] = shownBox(frame, QString::fromLatin1(boxNames[i]));
            grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), frame), i, 0);
            grid->addWidget(boxes[i], i, 1);
        }
        // Only the out-patient panel gets a search button; it is moved into that frame and placed
        // in row 0, next to the "Adm #" box that the search fills.
        if (search) {
            search->setParent(frame);
            grid->addWidget(search, 0, 2);
        }
        Q_UNUSED(prefix);
        return frame;
    };
    // Temporary arrays let both panels share one builder; the pointers are copied to the named
    // members below. The position decides the meaning: 5 is the hospital bill, 6 the medical fee
    // and 7 the total, so a reordered name list needs the same change in the captions and the
    // assignments.
    QLineEdit* in[8];
    const char* inNames[] = {"txtIDNum", "txtAdmDate", "txtDcrDate", "txtBillingDate", "txtCompany", "txtHospitalBill", "txtMedicalFee",
                             "txtTotalBill"};
    QLineEdit* out[8];
    const char* outNames[] = {"txtOPDID",      "txtOPDAdmDate", "txtOPDDcrDate", "txtOPDBillingDate",
                              "txtOPDCompany", "txtOPDHospBill", "txtOPDMedFee", "txtOPDTotalBill"};
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setMaximumWidth(30);
    cmdSearch->setAutoDefault(false);
    auto* inFrame = side(QStringLiteral("In Patient"), QString(), in, inNames, nullptr);
    auto* outFrame = side(QStringLiteral("Out Patient"), QString(), out, outNames, cmdSearch);
    txtIDNum = in[0], txtAdmDate = in[1], txtDcrDate = in[2], txtBillingDate = in[3], txtCompany = in[4], txtHospitalBill = in[5],
    txtMedicalFee = in[6], txtTotalBill = in[7];
    txtOPDID = out[0], txtOPDAdmDate = out[1], txtOPDDcrDate = out[2], txtOPDBillingDate = out[3], txtOPDCompany = out[4],
    txtOPDHospBill = out[5], txtOPDMedFee = out[6], txtOPDTotalBill = out[7];

    auto* listFrame = new QGroupBox(QStringLiteral("List of OPD Charges"), this);
    grdList = new QTableWidget(listFrame);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->verticalHeader()->hide();
    (new QVBoxLayout(listFrame))->addWidget(grdList);

    const char* options[] = {"&Consolidate", "&Close"};
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(options[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setAutoDefault(false);
        bar->addWidget(cmdOptions[i]);
    }
    // Stays disabled until cmdSearch_Click has loaded a visit, because there is nothing to
    // consolidate before that.
    cmdOptions[0]->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(patientFrame);
    top->addWidget(inFrame);
    top->addWidget(outFrame);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(listFrame, 1);
    page->addLayout(bar);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { cmdConsolidate_Click(); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { unload(); });
}

// Joins number and name with a dash, and drops the dash when the number is blank: "A100" and
// "Acme" give "A100 - Acme", while an empty number gives just "Acme".
QString frmConsolidation::company(const QString& accountNumber, const QString& name)
{
    return accountNumber + (accountNumber.trimmed().isEmpty() ? QString() : QStringLiteral(" - ")) + name;
}

// Reads through the patient record shared by ModVELK, so the values are copied to the boxes right
// after LoadPatient. With an empty HospNum it stops after the number box and leaves the name, age
// and sex as they were. It runs at load and again after each successful search.
void frmConsolidation::loadPatient()
{
    suite::clsPatientRecord& p = ModVELK::PatientSearch->Patientmaster();
    p.LoadPatient(HospNum);
    txtHospNum->setText(HospNum);
    if (HospNum.isEmpty())
        return;
    txtHospNum->setText(p.HospitalNumber);
    txtPxName[0]->setText(p.LastName.trimmed());
    txtPxName[1]->setText(p.FirstName.trimmed());
    txtPxName[2]->setText(p.MiddleName.trimmed());
    txtAge->setText(p.Age);
    if (p.Sex == QLatin1String("F"))
        optSex[1]->setChecked(true);
}

void frmConsolidation::formLoad()
{
    ui::setMousePointer(ui::Pointer::Hourglass, this);
    suite::clsAdmission& a = ModVELK::PatientSearch->Admission();
    // When the admission can't be opened, the whole block is skipped, and the patient's boxes stay
    // blank along with the admission's.
    if (a.OpenAdmission(AdmissionNumber, HospNum)) {
        txtHospNum->setText(HospNum);
        txtIDNum->setText(AdmissionNumber);
        txtAdmDate->setText(dateText(a.AdmissionDate));
        txtDcrDate->setText(dateText(a.DischargeDate));
        txtBillingDate->setText(dateText(a.BillingDate));
        txtCompany->setText(company(a.Account.AccountNumber, a.Account.Company));
        loadPatient();
        const db::Currency fee = ModVELK::Billing->MedicalFee(AdmissionNumber);
        const db::Currency bill = ModVELK::Billing->HospitalBill(AdmissionNumber);
        txtMedicalFee->setText(consolidationAmount(fee));
        txtHospitalBill->setText(consolidationAmount(bill));
        // The total is added from the displayed texts, so it agrees with the two figures above it.
        // If 100.004 and 50.004 are shown as 100.00 and 50.00, the total reads 150.00, where
        // adding the unrounded values would show 150.01.
        txtTotalBill->setText(consolidationAmount(shownNumber(txtHospitalBill) + shownNumber(txtMedicalFee)));
    }
    ui::setMousePointer(ui::Pointer::Default, this);
}

// Refills the grid from whatever fields the procedure returns, so a changed result set needs no
// change here except in the widths. Column 0 is an extra one without heading or items, which is
// why field c lands in column c + 1.
void frmConsolidation::loadCharges(const QString& visit)
{
    grdList->clear();
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(ConsolidationStatements::loadOPDCharges(visit));
    const int fields = rs.fieldCount();
    // Both counts must be set before the items, since setItem needs an existing cell. The grid
    // owns the items handed to it and frees them at the next clear.
    grdList->setColumnCount(fields + 1);
    grdList->setRowCount(int(rs.rows().size()));
    QStringList headings{QString()};
    headings << rs.fieldNames();
    grdList->setHorizontalHeaderLabels(headings);
    const int widths[] = {1, 1000, 2000, 1000, 1000, 1000, 4200, 1000};
    // Two limits apply: the grid has fields + 1 columns, and only eight widths exist. With ten
    // fields, columns 0 to 7 are sized and 8 to 10 keep the default; with three fields, the loop
    // ends at column 3.
    for (int c = 0; c <= fields && c < 8; ++c)
        grdList->setColumnWidth(c, ui::twipsToPixels(widths[c]));
    int r = 0;
    for (const auto& row : rs.rows()) {
        for (int c = 0; c < fields; ++c) {
            const db::Value& v = row[size_t(c)];
            // The AP marker makes the hour run on a twelve-hour clock: 2 March 2024 at 14:05 is
            // shown as "03/02/2024 02:05 PM". Other values are shown as their plain text.
            grdList->setItem(r, c + 1, new QTableWidgetItem(v.isDate() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))
                                                                       : v.text()));
        }
        ++r;
    }
}

void frmConsolidation::cmdSearch_Click()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    // The search is limited to this patient by HospNum. When it returns false, consolidation is
    // switched off, even if an earlier search had enabled it.
    if (!search.SearchOPDForConsolidation(HospNum)) {
        cmdOptions[0]->setEnabled(false);
        return;
    }
    const QString visit = search.IDNum;
    txtOPDID->setText(visit);
    suite::clsOutPatient& o = ModVELK::PatientSearch->PatientClass().clsoutpatient;
    // A database error while opening the visit counts as not opened. Only the dates and the
    // company depend on the opened record; the charges and amounts below are fetched by visit
    // number.
    bool opened = false;
    try {
        opened = o.OpenOutPatient(visit);
    } catch (const db::Error&) {
        opened = false;
    }
    if (opened) {
        txtOPDAdmDate->setText(dateText(o.AdmissionDate));
        txtOPDDcrDate->setText(dateText(o.DischargeDate));
        txtOPDBillingDate->setText(dateText(o.BillingDate));
        txtOPDCompany->setText(company(o.Account.AccountNumber, o.Account.Company));
    }
    loadPatient();
    loadCharges(visit);
    txtOPDMedFee->setText(consolidationAmount(ModVELK::Billing->MedicalFee(visit)));
    txtOPDHospBill->setText(consolidationAmount(ModVELK::Billing->HospitalBill(visit)));
    txtOPDTotalBill->setText(consolidationAmount(shownNumber(txtOPDHospBill) + shownNumber(txtOPDMedFee)));
    // Enabled last, once the visit number and the total that cmdConsolidate_Click reads are in
    // their boxes.
    cmdOptions[0]->setEnabled(true);
}

// The refusals come before the question, so the user is not asked to confirm something that would
// then be turned down. Each early return leaves the window open with its data, and nothing has
// been sent to the server by then.
bool frmConsolidation::cmdConsolidate_Click()
{
    const QString visit = txtOPDID->text();
    if (shownNumber(txtOPDTotalBill).isZero()) {
        ui::msgBox(QStringLiteral("Sorry! You can't consolidate zero amount"), ui::Critical);
        return false;
    }
    // Asks by the visit number, not the admission: it is the out-patient bill that must have no
    // open requests.
    if (ModVELK::HasPendingRequests(visit)) {
        ui::msgBox(QStringLiteral("Out Patient Bill has pending requests.\nPlease call the concerned DEPARTMENTS to CHARGE/CANCEL any "
                                  "pending requests\nbefore proceeding with the consolidation."),
                   ui::Information, QStringLiteral("Important!"));
        return false;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to consolidate these records?"), ui::YesNo | ui::Question) != ui::Answer::Yes)
        return false;
    bool done = false;
    {
        // The inner block ends the busy pointer before a message box appears; that is why the
        // outcome is carried out in done instead of being reported from the catch.
        ui::BusyPointer busy;
        // The amount is fetched anew instead of taken from the total box, so charges posted since
        // the search are included in what is sent.
        const db::Currency amount = ModVELK::Billing->MedicalFee(visit) + ModVELK::Billing->HospitalBill(visit);
        try {
            ModVELK::CurrentUser->SQLCONNECTION()->execute(
                ConsolidationStatements::consolidate(txtIDNum->text(), visit, HospNum, amount, ModVELK::EmployeeCode));
            done = true;
        } catch (const db::Error&) {
            done = false;
        }
    }
    if (!done) {
        ui::msgBox(QStringLiteral("An error occurred while consolidating the patients"), ui::Critical);
        return false;
    }
    ui::msgBox(QStringLiteral("The patients In patient and out patient charges were successfully consolidated"), ui::Information);
    // Closes only after success; a failed call keeps the window open for another try.
    unload();
    return true;
}

// Registers the window under its name when the program starts; the function makes a new instance
// at each call.
const ui::CatalogEntry frmConsolidationEntry(QStringLiteral("frmConsolidation"), [] { return std::make_unique<frmConsolidation>(); });

} // namespace adjustments
