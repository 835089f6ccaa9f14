/*
 * Runs one dialog for the whole family of doctors' reports, with two faces: the medical fee
 * collection, which asks for a control number, user and category, and the other reports, which ask
 * for a doctor and an account. The openers set ReportType and show the form; formLoad then picks
 * the face from it. Each code box has a leave check that looks the code up and fills the display
 * box beside it. OK repeats the checks still needed, tests the period, saves the run when it is a
 * collection, loads the report, closes the dialog and shows the result. A failure before the
 * dialog closes leaves it open with its boxes as they are.
 */
#include "doctors/medical_fee_window.h"
#include "app/code_lookups.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/head_info.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "controls/date_picker.h"
#include "doctors/doc_category.h"
#include "doctors/medical_fee_run.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/current_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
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
#include <QVBoxLayout>

namespace doctors {

namespace {

// Asks the current user for the connection at each call, so a user must be signed in before
// anything here reaches the database.
db::Connection& feeConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// In upper case because isCollection raises ReportType before comparing; OpenMedicalFeeCollection
// passes it in mixed case.
const QString kCollectionType = QStringLiteral("MEDICAL FEE COLLECTION");

} // namespace

// Builds the controls of both faces, since ReportType is still unset here: the openers assign it
// once the form exists. What depends on the report type belongs in formLoad.
frmMedicalFeeCollection::frmMedicalFeeCollection() : ui::Form(QStringLiteral("frmMedicalFeeCollection"))
{
    banner = new ui::TitleBanner(QString(), this);
    auto label = [this](const QString& name, const char* caption) {
        auto* l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(name);
        return l;
    };
    // Display boxes show what a look-up found; they never take typed text.
    auto display = [this](const QString& name) {
        QLineEdit* b = patientforms::newBox(this, name);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Without focus of its own, a look-up button is skipped by Tab, and clicking it does not take
    // the focus from the box and set off that box's leave check. With autoDefault off, Enter is
    // not taken as a press of it.
    auto small = [this](const QString& name) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    const auto named = [](const char* array, int index) { return ui::controlName(QLatin1String(array), index); };

    // Created in the order Tab visits them.
    lblControlNo = label(QStringLiteral("lblControlNo"), "Control No. ");
    txtControlNo = patientforms::newBox(this, QStringLiteral("txtControlNo"));
    Label1[2] = label(named("Label1", 2), "Doctors' Code ");
    txtDoctor[0] = patientforms::newBox(this, named("txtDoctor", 0), 30);
    txtDoctor[1] = display(named("txtDoctor", 1));
    cmdBuild[1] = small(named("cmdBuild", 1));
    Label1[0] = label(named("Label1", 0), "Report Period ");
    Label1[1] = label(named("Label1", 1), " To");
    for (int i = 0; i < 2; ++i) {
        dtpPeriod[i] = new controls::DatePicker(this);
        dtpPeriod[i]->setObjectName(named("dtpPeriod", i));
        dtpPeriod[i]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        // Lets eventFilter see the Enter key before the picker handles it.
        dtpPeriod[i]->installEventFilter(this);
    }
    lblUser = label(QStringLiteral("lblUser"), "User Code ");
    txtUser[0] = patientforms::newBox(this, named("txtUser", 0));
    txtUser[1] = display(named("txtUser", 1));
    cmdUser = small(QStringLiteral("cmdUser"));
    Label1[3] = label(named("Label1", 3), "Account No. ");
    txtAccount[0] = patientforms::newBox(this, named("txtAccount", 0));
    txtAccount[1] = display(named("txtAccount", 1));
    cmdFind = small(QStringLiteral("cmdFind"));
    Lable1 = label(QStringLiteral("Lable1"), "Certified by ");
    txtCollector[0] = patientforms::newBox(this, named("txtCollector", 0), 30);
    txtCollector[0]->installEventFilter(this);
    txtCollector[1] = display(named("txtCollector", 1));
    cmdBuild[0] = small(named("cmdBuild", 0));

    // These controls belong to the group box rather than the form, so showing or hiding
    // fraCategory takes the whole category entry with it.
    fraCategory = new QGroupBox(QStringLiteral("Category"), this);
    fraCategory->setObjectName(QStringLiteral("fraCategory"));
    Label2 = new QLabel(QStringLiteral("Category"), fraCategory);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtDocCategoryID = patientforms::newBox(fraCategory, QStringLiteral("txtDocCategoryID"));
    cmdCategory = new QPushButton(QStringLiteral("..."), fraCategory);
    cmdCategory->setObjectName(QStringLiteral("cmdCategory"));
    cmdCategory->setFocusPolicy(Qt::NoFocus);
    cmdCategory->setAutoDefault(false);
    txtDocCategory = patientforms::newBox(fraCategory, QStringLiteral("txtDocCategory"));
    txtDocCategory->setReadOnly(true);
    txtDocCategory->setFocusPolicy(Qt::NoFocus);
    auto* categoryRow = new QHBoxLayout(fraCategory);
    categoryRow->addWidget(Label2);
    categoryRow->addWidget(txtDocCategoryID);
    categoryRow->addWidget(cmdCategory);
    categoryRow->addWidget(txtDocCategory, 1);
    fraCategory->setVisible(false);

    chkWBalances = new QCheckBox(QStringLiteral("With Balances"), this);
    chkWBalances->setObjectName(QStringLiteral("chkWBalances"));
    // Stays hidden unless OpenDoctorsReport is asked for balances. cmdOK_Click relies on this: a
    // hidden box never counts as ticked.
    chkWBalances->setVisible(false);

    cmdOK = new QPushButton(QStringLiteral("&OK    "), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter on OK or Cancel presses it; elsewhere Enter moves on.
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);
    setCancelButton(cmdCancel);

    // The control number shares the doctor's row and the user the account's: a report shows one
    // of each pair, and the hidden one gives its room back.
    auto* grid = new QGridLayout;
    grid->addWidget(lblControlNo, 0, 0);
    grid->addWidget(txtControlNo, 0, 1);
    grid->addWidget(Label1[2], 0, 0);
    grid->addWidget(txtDoctor[0], 0, 1);
    grid->addWidget(cmdBuild[1], 0, 2);
    grid->addWidget(txtDoctor[1], 0, 3, 1, 3);
    grid->addWidget(Label1[0], 1, 0);
    grid->addWidget(dtpPeriod[0], 1, 1);
    grid->addWidget(Label1[1], 1, 2, 1, 2);
    grid->addWidget(dtpPeriod[1], 1, 4);
    grid->addWidget(lblUser, 2, 0);
    grid->addWidget(txtUser[0], 2, 1);
    grid->addWidget(cmdUser, 2, 2);
    grid->addWidget(txtUser[1], 2, 3, 1, 3);
    grid->addWidget(Label1[3], 2, 0);
    grid->addWidget(txtAccount[0], 2, 1);
    grid->addWidget(cmdFind, 2, 2);
    grid->addWidget(txtAccount[1], 2, 3, 1, 3);
    grid->addWidget(Lable1, 3, 0);
    grid->addWidget(txtCollector[0], 3, 1);
    grid->addWidget(cmdBuild[0], 3, 2);
    grid->addWidget(txtCollector[1], 3, 3, 1, 3);
    grid->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkWBalances);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addLayout(grid);
    page->addWidget(fraCategory);
    page->addLayout(buttons);

    // Shared by all five checks, so that going to Cancel is treated alike from whichever box the
    // clerk leaves.
    const QList<QWidget*> skip{cmdCancel};
    // A check returning true lets the focus go; false keeps the clerk in the box. The objects are
    // kept in members because recheck runs them again from OK.
    m_doctorCheck = new ui::LeaveCheck(txtDoctor[0], [this] { return checkDoctor(); }, skip);
    m_accountCheck = new ui::LeaveCheck(txtAccount[0], [this] { return checkAccount(); }, skip);
    m_certifierCheck = new ui::LeaveCheck(txtCollector[0], [this] { return checkCertifier(); }, skip);
    // A locked box holds what a reprint loaded or the "NEW" of a new run: nothing to check.
    m_userCheck = new ui::LeaveCheck(txtUser[0], [this] { return txtUser[0]->isReadOnly() || checkUser(); }, skip);
    m_controlCheck =
        new ui::LeaveCheck(txtControlNo, [this] { return txtControlNo->isReadOnly() || checkControlNo(); }, skip);
    connect(cmdCategory, &QPushButton::clicked, this, [this] { cmdCategory_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });

    auto* keys = new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
    // OK and Cancel stay out of the key preview so that Enter on them remains a press and does not
    // become a move to the next control.
    keys->exclude(cmdOK);
    keys->exclude(cmdCancel);
}

bool frmMedicalFeeCollection::isCollection() const { return ReportType.toUpper() == kCollectionType; }

// Must run after the opener has set ReportType and ReportForm, as the caption, the locked boxes
// and the visible half of the form come from them.
void frmMedicalFeeCollection::formLoad()
{
    const QDate today = ui::now().date();
    // Both ends start at today, a one-day period that already passes the period check.
    for (auto* d : dtpPeriod)
        d->setDate(today);
    setWindowTitle(ReportType);
    banner->title()->setText(ReportType);
    banner->shadow()->setText(ReportType);
    const bool collection = isCollection();
    if (collection) {
        txtControlNo->setText(ReportForm);
        // An opener that passes "NEW" or a number fixes it and the box is locked. With an empty
        // ReportForm the clerk types the number, and the leave check loads that run.
        txtControlNo->setReadOnly(!ReportForm.isEmpty());
        txtAccount[0]->setEnabled(false);
        cmdFind->setEnabled(false);
    }
    // The two lists must stay complements: their controls share grid cells, and a control left out
    // of its list would be drawn over its counterpart.
    for (QWidget* w : std::initializer_list<QWidget*>{lblControlNo, txtControlNo, lblUser, txtUser[0], txtUser[1], cmdUser})
        w->setVisible(collection);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[2], txtDoctor[0], txtDoctor[1], cmdBuild[1], Label1[3],
                                                      txtAccount[0], txtAccount[1], cmdFind})
        w->setVisible(!collection);
}

bool frmMedicalFeeCollection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == dtpPeriod[0] || watched == dtpPeriod[1])) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's key. Returning true ends the event here, so the picker does
        // not also act on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtCollector[0]) {
        // The old code is selected on entry, so typing replaces it.
        txtCollector[0]->selectAll();
    }
    return ui::Form::eventFilter(watched, event);
}

// On success the box holds the code the search found, and m_doctorAccepted remembers it so that
// recheck can tell an unchanged box from an edited one.
bool frmMedicalFeeCollection::checkDoctor()
{
    suite::clsCodeSearch& search = *ModVELK::CodeSearch;
    search.setSearchMode(true);
    // This report alone may run without a doctor. The text is remembered untrimmed because recheck
    // compares it with the box as it stands.
    if (ReportType.toUpper() == QLatin1String("PF AR REPORT") && txtDoctor[0]->text().trimmed().isEmpty()) {
        m_doctorAccepted = txtDoctor[0]->text();
        return true;
    }
    bool found = false;
    try {
        found = search.SearchListing(txtDoctor[0], suite::clsCodeSearch::Doctor);
    } catch (const db::Error& e) {
        // After a database error the typed code stays in the box, so the clerk can try again; a
        // code that was not found is cleared further down.
        app::reportDatabaseError(QStringLiteral("The doctor could not be looked up."), e, QString(), u"doctors");
        return false;
    }
    if (!found) {
        txtDoctor[0]->clear();
        txtDoctor[1]->clear();
        m_doctorAccepted.clear();
        return false;
    }
    txtDoctor[0]->setText(search.DoctorRecord.ResultCode);
    txtDoctor[1]->setText(QStringLiteral("DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") +
                          search.DoctorRecord.FirstName);
    // Read back after the search's code has been written, so a short or differently typed entry
    // does not look changed when OK is pressed.
    m_doctorAccepted = txtDoctor[0]->text();
    return true;
}

bool frmMedicalFeeCollection::checkAccount()
{
    // No account: the report covers every account. Looking the empty text up would open the
    // whole company list and refuse to let the clerk leave the box without picking one.
    if (txtAccount[0]->text().trimmed().isEmpty()) {
        m_accountAccepted = txtAccount[0]->text();
        return true;
    }
    bool ok = false;
    try {
        ok = app::checkCompanyCode(txtAccount[0], txtAccount[1]);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The account could not be looked up."), e, QString(), u"doctors");
        return false;
    }
    // A refused code leaves the accepted text empty. If the code is still in the box, it differs
    // from that and recheck looks it up again.
    m_accountAccepted = ok ? txtAccount[0]->text() : QString();
    return ok;
}

bool frmMedicalFeeCollection::checkCertifier()
{
    // No certifier, as for no account: the empty box is not looked up (the whole list would
    // open and refuse the leave), and nothing is certified.
    if (txtCollector[0]->text().trimmed().isEmpty()) {
        txtCollector[1]->clear();
        // The title has no box on the form, so it must be cleared together with the name;
        // otherwise the report would print the previous certifier's title.
        m_certifierTitle.clear();
        m_certifierAccepted = txtCollector[0]->text();
        return true;
    }
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    bool found = false;
    try {
        found = search.SearchSectionHead(txtCollector[0]->text().trimmed());
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The certifier could not be looked up."), e, QString(), u"doctors");
        return false;
    }
    if (!found) {
        txtCollector[0]->clear();
        txtCollector[1]->clear();
        m_certifierTitle.clear();
        m_certifierAccepted.clear();
        return false;
    }
    // The search object is shared with other code, so its results are copied out at once. The
    // title goes to a member for cmdOK_Click to hand to the report.
    txtCollector[0]->setText(search.ResultCode);
    txtCollector[1]->setText(search.SectionHead);
    m_certifierTitle = search.SectionHeadTitle;
    m_certifierAccepted = txtCollector[0]->text();
    return true;
}

// Unlike the doctor and certifier checks, a wrong code is left in the box for correction, and a
// message says what is wrong.
bool frmMedicalFeeCollection::checkUser()
{
    const QString code = txtUser[0]->text().trimmed();
    if (code.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter User Code to search."), ui::OKOnly);
        return false;
    }
    // ALL stands for no single user, so it is accepted in either case of letters without a
    // look-up.
    if (code.toUpper() == QLatin1String("ALL"))
        return true;
    std::optional<QString> name;
    try {
        name = medicalfee::userName(feeConnection(), code);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The user could not be looked up."), e, QString(), u"doctors");
        return false;
    }
    if (!name) {
        ui::msgBox(QStringLiteral("Invalid User Code entered."), ui::Critical);
        return false;
    }
    txtUser[1]->setText(*name);
    return true;
}

// For a typed number this does more than check: it loads the stored run into the form and locks
// the form on it, turning the dialog into a reprint.
bool frmMedicalFeeCollection::checkControlNo()
{
    const QString number = txtControlNo->text().trimmed();
    // The same exact comparison as in medicalfee::save, so what passes here unread is what gets
    // saved there as a new run.
    if (number == QLatin1String("NEW"))
        return true;
    if (number.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter Control Number to search."), ui::Information);
        return false;
    }
    std::optional<medicalfee::StoredRun> run;
    try {
        run = medicalfee::loadRun(feeConnection(), number);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The run could not be read."), e, QString(), u"doctors");
        return false;
    }
    // Covers both a number with no stored run and a text that is no number: "12a" gets the same
    // message.
    if (!run) {
        ui::msgBox(QStringLiteral("Control Number not found!"), ui::OKOnly);
        return false;
    }
    txtControlNo->setText(run->controlNo);
    txtUser[0]->setText(run->userId);
    // Reads the code from the box, so it must follow the line that fills it. Its answer is not
    // used: a stored user who can no longer be looked up does not stop the reprint.
    checkUser();
    dtpPeriod[0]->setDate(run->start);
    dtpPeriod[1]->setDate(run->end);
    // From here on the number, user and period are those of the stored run and cannot be edited.
    // recheck sees the locked boxes and leaves them alone.
    txtControlNo->setReadOnly(true);
    txtUser[0]->setReadOnly(true);
    for (auto* d : dtpPeriod)
        d->setEnabled(false);
    txtDocCategoryID->setText(run->category);
    txtDocCategory->clear();
    // A run of every category stores none: there is nothing to describe, and a pick list
    // offering to change it would only print another category than the one stored.
    if (!run->category.trimmed().isEmpty())
        cmdCategory_Click();
    // Queued because this runs while the focus is still moving out of the control number box: set
    // directly, the focus would be overridden by the move in progress. Naming cmdOK as the context
    // drops the call if the button is gone by then.
    QMetaObject::invokeMethod(cmdOK, [this] { cmdOK->setFocus(); }, Qt::QueuedConnection);
    return true;
}

void frmMedicalFeeCollection::cmdCategory_Click()
{
    clsDocCategory category;
    // When the search gives nothing, both boxes keep what they hold, so a reprint still carries
    // its stored category code.
    if (category.SearchDoctorCategory(txtDocCategoryID->text().trimmed())) {
        txtDocCategoryID->setText(category.code);
        txtDocCategory->setText(category.Description);
    }
}

// Pressing OK does not prove that the last edit was checked, so the boxes are gone through again.
// A doctor accepted as "D001" and then changed to "D002" is looked up anew; left at "D001", it is
// not.
bool frmMedicalFeeCollection::recheck()
{
    if (isCollection()) {
        // The control number has to come first: loading a stored run fills and locks the user box,
        // and the next test then skips it. These two boxes keep no accepted text, so they are
        // checked each time unless locked.
        if (!txtControlNo->isReadOnly() && !m_controlCheck->run())
            return false;
        if (!txtUser[0]->isReadOnly() && !m_userCheck->run())
            return false;
    } else {
        if (txtDoctor[0]->text() != m_doctorAccepted && !m_doctorCheck->run())
            return false;
        if (txtAccount[0]->isEnabled() && txtAccount[0]->text() != m_accountAccepted && !m_accountCheck->run())
            return false;
    }
    // The certifier appears on both faces of the form, so it is compared whatever the report type.
    return txtCollector[0]->text() == m_certifierAccepted || m_certifierCheck->run();
}

void frmMedicalFeeCollection::cmdOK_Click()
{
    if (!recheck())
        return;
    // Read after recheck and not before, because checking a control number can replace both dates
    // with those of the stored run.
    const QDate start = dtpPeriod[0]->date(), end = dtpPeriod[1]->date();
    if (!medicalfee::validPeriod(start, end, ui::now().date())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."), ui::OKOnly);
        return;
    }
    const bool ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
    medicalfee::Boxes boxes;
    boxes.reportType = ReportType;
    boxes.doctor = txtDoctor[0]->text();
    boxes.account = txtAccount[0]->text();
    boxes.accountName = txtAccount[1]->text();
    boxes.start = start;
    boxes.end = end;
    // isHidden asks whether the box itself was hidden. isVisible would also depend on whether the
    // form around it is on screen.
    boxes.withBalances = !chkWBalances->isHidden() && chkWBalances->isChecked();
    boxes.hospitalName = ModVELK::HospitalInfo.Company;
    boxes.hospitalAddress = ModVELK::HospitalInfo.Address1;
    medicalfee::RunValues run;
    if (isCollection()) {
        medicalfee::Saved saved;
        try {
            ui::BusyPointer busy;
            // Comes before the save, so that a failure to read the head's details stops OK while
            // no run has been stored yet. The details are used further down for the report.
            ModVELK::LoadHeadInfo(feeConnection());
            saved = medicalfee::save(feeConnection(), txtControlNo->text(), txtUser[0]->text(), start, end,
                                     txtDocCategoryID->text());
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The medical fee collection could not be saved."), e, QString(),
                                     u"doctors");
            return;
        }
        // The dialog stays open, so the clerk can change the period or the category and press OK
        // again.
        if (saved.repeated) {
            ui::msgBox(medicalfee::refusal(*saved.repeated), ui::Critical);
            return;
        }
        // Replaces "NEW" with the number drawn. If the report then fails to open and the clerk
        // presses OK again, save sees a stored number and does not record a second run.
        txtControlNo->setText(saved.controlNo);
        run.certifierName = txtCollector[1]->text();
        run.certifierTitle = m_certifierTitle;
        run.headName = ModVELK::CollectionHead;
        run.headTitle = ModVELK::HeadTitle;
        run.userCode = txtUser[0]->text();
        run.userName = txtUser[1]->text();
        run.controlNo = txtControlNo->text();
        run.category = txtDocCategoryID->text();
    }
    // For the other reports `run` is still empty here, and reportFor does not read it for them.
    const std::optional<medicalfee::ReportCall> call = medicalfee::reportFor(boxes, run);
    if (!call)
        return; // a report type of no report: nothing to show or export
    const QString path = ModVELK::ReportFile(call->file);
    try {
        // Lives inside the try block, so it is gone before the catch shows its message.
        ui::BusyPointer busy;
        ModVELK::LoadReport(path, call->values);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be opened."), e, QString(), u"doctors");
        return;
    }
    // Closes the dialog once the report has loaded, so a failed load leaves the entries in place.
    // What follows uses locals and ModVELK, not the boxes.
    unload();
    // The export is an extra step for this client: the report is still shown after it, unless the
    // export throws.
    if (ktv) {
        try {
            app::OfferReportExport(path);
        } catch (const std::exception& e) {
            app::reportDatabaseError(QStringLiteral("The report could not be exported."), e, QString(), u"doctors");
            return;
        }
    }
    ModVELK::ShowReport(call->groupTree, call->caption, false, true);
}

void OpenDoctorsReport(const QString& reportType, bool withBalances)
{
    auto& f = ui::form<frmMedicalFeeCollection>();
    f.ReportType = reportType;
    // Clears the hidden flag the constructor set, which both shows the box and makes its tick
    // count in cmdOK_Click. The flag must be settled before showModal, which holds this function
    // until the dialog ends.
    if (withBalances)
        f.control<QCheckBox>(QStringLiteral("chkWBalances"))->setVisible(true);
    f.showModal();
}

// reportForm is "NEW" for a new run, the number of a stored one, or empty to let the clerk type
// it. This opener is also the one that brings up the category group.
void OpenMedicalFeeCollection(const QString& reportForm)
{
    auto& f = ui::form<frmMedicalFeeCollection>();
    f.ReportType = QStringLiteral("Medical Fee Collection");
    f.ReportForm = reportForm;
    f.control<QGroupBox>(QStringLiteral("fraCategory"))->setVisible(true);
    f.showModal();
}

// Registers the window under its name with a factory that builds a fresh form at each call.
const ui::CatalogEntry frmMedicalFeeCollectionEntry(QStringLiteral("frmMedicalFeeCollection"),
                                                    [] { return std::make_unique<frmMedicalFeeCollection>(); });

} // namespace doctors
