/*
 * Shows one admission's patient and account, and lets the credit-investigation remark and its
 * approver be edited. The opener sets HospNum and AdmissionNumber before formLoad runs, which
 * reads the header through loadAdmissionHeader, fills the boxes and takes the snapshot Cancel
 * compares with. The approver's code is looked up in the billing search whenever an approver box
 * is left. Save writes the remark and the code under AdmissionNumber and lets the window close
 * only when the database accepted them.
 */
#include "adjustments/ci_file.h"
#include "app/database_error.h"
#include "adjustments/admission_header.h"
#include "adjustments/patient_files_statements.h"
#include "app/modvelk.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace adjustments {
namespace {

// Needs ModVELK::CurrentUser to be set, as the pointer is followed without a check.
db::Connection& ciConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// Read-only alone would still let Tab and the mouse enter the box; without a focus policy the
// clerk moves only among the fields that can be filled in.
QLineEdit* ciShownBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = patientforms::newBox(parent, name);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---- frmCIFile --------------------------------------------------------------------------------

frmCIFile::frmCIFile() : ui::Form(QStringLiteral("frmCIFile"))
{
    setWindowTitle(QStringLiteral("Credit Investigation File"));
    setMinimumWidth(ui::twipsToPixels(8000));

    lblTitle = new QLabel(QStringLiteral("Credit Investigation File"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    // The title is scaled from the label's own font, so it follows the workstation's setting: 10
    // points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);

    txtHospNum = ciShownBox(this, QStringLiteral("txtHospNum"));
    txtIDNum = ciShownBox(this, QStringLiteral("txtIDNum"));
    txtAccount[0] = ciShownBox(this, QStringLiteral("txtAccount_0"));
    auto* numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Hosp. #"), this), 0, 0);
    numbers->addWidget(txtHospNum, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Adm. #"), this), 0, 2);
    numbers->addWidget(txtIDNum, 0, 3);
    numbers->addWidget(new QLabel(QStringLiteral("Account #"), this), 1, 0);
    numbers->addWidget(txtAccount[0], 1, 1);

    auto* fraPatient = new QGroupBox(QStringLiteral(" Patient Information "), this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    auto* names = new QGridLayout(fraPatient);
    const char* const captions[3] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = ciShownBox(fraPatient, ui::controlName(QStringLiteral("txtPatientName"), i));
        names->addWidget(new QLabel(QLatin1String(captions[i]), fraPatient), 0, i);
        names->addWidget(txtPatientName[i], 1, i);
    }

    txtRemark = new QPlainTextEdit(this);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    txtRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A plain text editor normally inserts a tab character; here Tab has to move on to the
    // approver.
    txtRemark->setTabChangesFocus(true);
    txtRemark->installEventFilter(this);
    for (int i = 0; i < 2; ++i)
        txtApproved[i] = patientforms::newBox(this, ui::controlName(QStringLiteral("txtApproved"), i));
    // The first box takes the approver's code, at most 10 characters; the second only displays the
    // name that belongs to it.
    txtApproved[0]->setMaxLength(10);
    txtApproved[1]->setReadOnly(true);
    cmdFind = new QToolButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    cmdFind->setText(QStringLiteral("..."));
    // A click leaves the focus where it was, so cmdFind_Click alone decides where it goes.
    cmdFind->setFocusPolicy(Qt::NoFocus);
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Remark"), this), 0, 0, Qt::AlignTop);
    entry->addWidget(txtRemark, 0, 1, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Approved By"), this), 1, 0);
    entry->addWidget(txtApproved[0], 1, 1);
    entry->addWidget(cmdFind, 1, 2);
    entry->addWidget(txtApproved[1], 1, 3);
    entry->setColumnStretch(3, 1);

    cmdSave = new QPushButton(QStringLiteral("Sa&ve"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(lblTitle);
    page->addLayout(numbers);
    page->addWidget(fraPatient);
    page->addLayout(entry);
    page->addLayout(buttons);

    setTabOrder(txtRemark, txtApproved[0]);
    setTabOrder(txtApproved[0], txtApproved[1]);
    setTabOrder(txtApproved[1], cmdSave);
    setTabOrder(cmdSave, cmdCancel);

    for (QLineEdit* box : txtApproved)
        new ui::LeaveCheck(box, [this] { return txtApproved_Validate(); }, {cmdCancel});
    connect(cmdFind, &QToolButton::clicked, this, [this] { cmdFind_Click(); });
    // After a successful save the window closes without Cancel's question, as the typed work has
    // just been stored. A failed save leaves it open.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (Save())
            unload();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Cancel too: typed work is not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
}

void frmCIFile::formLoad()
{
    ui::BusyPointer busy;
    // The numbers asked for are shown before the read, so they stand in the window even when no
    // record is found.
    txtHospNum->setText(HospNum);
    txtIDNum->setText(AdmissionNumber);
    AdmissionHeader h;
    try {
        // With the default options the account comes from the record itself, and the master file
        // is read only for an out-patient visit that opened.
        h = loadAdmissionHeader(ciConnection(), *ModVELK::PatientSearch, HospNum, AdmissionNumber);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patient's CI file could not be read."), e, QStringLiteral("Error"), u"adjustments");
        LoadFailed = true;
        return;
    }
    if (!h.found()) {
        // The snapshot already holds the two numbers set above, so closing this otherwise empty
        // window does not count as losing work.
        m_loaded.take(*this);
        return;
    }
    txtAccount[0]->setText(h.accountNumber);
    txtIDNum->setText(AdmissionNumber);
    // The stored remark has to be in its box before the snapshot at the end, or it would be taken
    // for something the clerk typed.
    txtRemark->setPlainText(h.remarks);
    // When no identity was read, the name boxes stay empty and the hospital number keeps the value
    // the opener passed.
    if (!HospNum.isEmpty() && h.identityLoaded) {
        txtHospNum->setText(h.hospitalNumber);
        txtPatientName[0]->setText(h.lastName);
        txtPatientName[1]->setText(h.firstName);
        txtPatientName[2]->setText(h.middleName);
    }
    m_loaded.take(*this);
}

bool frmCIFile::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the remark moves on like Tab (the key preview does the move): the remark takes
    // no line breaks.
    if (watched == txtRemark && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
        // Answering true keeps the editor from inserting a line.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmCIFile::txtApproved_Validate()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    // Starting from false, a database error is reported and then handled like an unknown code:
    // both boxes are emptied, so no unchecked code stays behind.
    bool found = false;
    try {
        found = search.SearchApprovedBy(txtApproved[0]->text().trimmed());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The approving officer could not be checked."), e, QStringLiteral("Error"), u"adjustments");
    }
    if (found) {
        // The search object's own spelling of the code replaces the typed one, and the name is
        // read from the same result before another search can change it.
        txtApproved[0]->setText(search.ApprovedBy);
        txtApproved[1]->setText(search.ApproveByName);
    } else {
        txtApproved[0]->clear();
        txtApproved[1]->clear();
    }
    return true;
}

void frmCIFile::cmdFind_Click()
{
    // No search is made here: putting the focus in the code box and moving it on sets off that
    // box's leave check, so the button and the Tab key give the same result.
    txtApproved[0]->setFocus();
    focusNextChild();
}

bool frmCIFile::Save()
{
    ui::BusyPointer busy;
    try {
        // The statement is keyed by the AdmissionNumber the opener set, not by the text of a box.
        // Of the approver only the code is passed, since the name is there for display.
        ciConnection().execute(
            patientfiles::remarksUpdate(AdmissionNumber, txtRemark->toPlainText(), txtApproved[0]->text()));
    } catch (const db::Error&) {
        // Everything stays as typed.
        ui::msgBox(QStringLiteral("There was an error in saving!"), ui::Critical, QStringLiteral("Error"));
        return false;
    }
    ui::msgBox(QStringLiteral("Data was successfully saved!"), ui::Information, QStringLiteral("Notifiction"));
    return true;
}

namespace {
// Registers the window by name at program start, with a factory that builds it when asked.
const ui::CatalogEntry frmCIFileEntry(QStringLiteral("frmCIFile"), [] { return std::make_unique<frmCIFile>(); });
} // namespace

} // namespace adjustments
