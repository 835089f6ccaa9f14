/*
 * Builds one dialog that serves two commands, the posted-transactions list and the refund-voucher
 * summary. The title given on opening decides which controls are shown. On print, choices() copies
 * the controls into a PostedChoices value, and postedTransactionsReport turns that copy into a
 * report file and its values. The section list depends on the department box: an event filter sees
 * the box lose focus and calls txtRevenueID_Validate, which refills the list from the database.
 */
#include "reports/accounts/posted_transactions.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/suite/billing.h"
#include "platform/suite/current_user.h"
#include "platform/ui/window_catalog.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Constructed during static initialization; the lambda runs later and makes a new dialog on each
// call.
const ui::CatalogEntry postedTransactionsEntry(QStringLiteral("frmListOfPostedTransactions"),
                                               [] { return std::make_unique<frmListOfPostedTransactions>(); });

// Leaving the department box reloads the sections; it never keeps the focus.
class DepartmentLeave : public QObject {
public:
    // Parented to the box, so Qt deletes the filter together with it and nobody has to keep the
    // pointer.
    DepartmentLeave(QLineEdit* box, frmListOfPostedTransactions* dialog) : QObject(box), m_dialog(dialog)
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt also sends FocusOut when the whole window loses activation, so switching to another
        // program with the cursor in this box reloads the sections too. While the dialog is not
        // visible no query is run.
        if (e->type() == QEvent::FocusOut && m_dialog->isVisible())
            m_dialog->txtRevenueID_Validate();
        // False passes the event on to the line edit; true would swallow it and the box would
        // never process its own loss of focus.
        return false;
    }

private:
    frmListOfPostedTransactions* m_dialog;
};

} // namespace

frmListOfPostedTransactions::frmListOfPostedTransactions() : ReportDialog(QStringLiteral("frmListOfPostedTransactions"))
{
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(QStringLiteral("List of Posted Transactions")));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Report Period"), this));
    dtpBeginningDate = buildPicker(this, ui::controlName(QStringLiteral("dtpReportDate"), 0));
    dtpEndingDate = buildPicker(this, ui::controlName(QStringLiteral("dtpReportDate"), 1));
    period->addWidget(dtpBeginningDate);
    period->addWidget(new QLabel(QStringLiteral("to"), this));
    period->addWidget(dtpEndingDate);
    top->addLayout(period);

    auto* user = new QGroupBox(QStringLiteral("User"), this);
    user->setObjectName(QStringLiteral("fraUser"));
    auto* userRow = new QHBoxLayout(user);
    // Radio buttons exclude each other only among children of one parent, so giving each set its
    // own group box keeps the user choice and the patient type independent.
    optOption[0] = new QRadioButton(QStringLiteral("All"), user);
    optOption[1] = new QRadioButton(QStringLiteral("Specific"), user);
    for (int i = 0; i < 2; ++i) {
        optOption[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        userRow->addWidget(optOption[i]);
    }
    // setChecked does not emit clicked, so the handler connected below does not run here; that is
    // why the user box is disabled separately.
    optOption[0]->setChecked(true);
    txtUserID = new QLineEdit(user);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setEnabled(false);
    userRow->addWidget(txtUserID);
    top->addWidget(user);

    auto* patients = new QGroupBox(QStringLiteral("Patient Type"), this);
    patients->setObjectName(QStringLiteral("fraPatientType"));
    auto* patientRow = new QHBoxLayout(patients);
    const char* types[3] = {"In Patient", "Out Patient", "All Patients"};
    for (int i = 0; i < 3; ++i) {
        optPatientType[i] = new QRadioButton(QLatin1String(types[i]), patients);
        optPatientType[i]->setObjectName(ui::controlName(QStringLiteral("optPatientType"), i));
        patientRow->addWidget(optPatientType[i]);
    }
    optPatientType[0]->setChecked(true);
    top->addWidget(patients);

    // The refund-type list takes the place of the department and its sections.
    auto* where = new QGridLayout;
    lblDepartment = new QLabel(QStringLiteral("Department"), this);
    txtRevenueID = new QLineEdit(this);
    txtRevenueID->setObjectName(QStringLiteral("txtRevenueID"));
    lblSection = new QLabel(QStringLiteral("Section"), this);
    cboSection = new QComboBox(this);
    cboSection->setObjectName(QStringLiteral("cboSection"));
    cboSection->setMinimumContentsLength(24);
    cmbRefundType = new QComboBox(this);
    cmbRefundType->setObjectName(QStringLiteral("cmbRefundType"));
    cmbRefundType->addItems(refundTypeEntries());
    cmbRefundType->setVisible(false);
    where->addWidget(lblDepartment, 0, 0);
    where->addWidget(txtRevenueID, 0, 1);
    where->addWidget(lblSection, 1, 0);
    where->addWidget(cboSection, 1, 1);
    where->addWidget(cmbRefundType, 2, 0, 1, 2);
    top->addLayout(where);
    top->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));

    // Clearing the box matters as much as disabling it: choices() reads its text without looking
    // at the option, so an empty text is what stands for all users.
    connect(optOption[0], &QRadioButton::clicked, this, [this] {
        txtUserID->clear();
        txtUserID->setEnabled(false);
    });
    connect(optOption[1], &QRadioButton::clicked, this, [this] {
        txtUserID->setEnabled(true);
        txtUserID->setFocus();
    });
    new DepartmentLeave(txtRevenueID, this);
}

void frmListOfPostedTransactions::applyTitleRules()
{
    // Compared in upper case, so the opener may write the title in any case. Every control in the
    // swap is set for both titles, which keeps exactly one of the two sets in use.
    const bool refund = reportType().toUpper() == QLatin1String("REFUND VOUCHER");
    titleShows(cmbRefundType, refund);
    for (QWidget* w : std::initializer_list<QWidget*>{lblDepartment, txtRevenueID, lblSection, cboSection})
        titleShows(w, !refund);
    if (refund)
        cmbRefundType->setCurrentIndex(0);
}

// Runs on each departure from the department box. A code the billing component accepts is replaced
// by its trimmed RevenueID; otherwise the typed text stays, and the sections are loaded for
// whatever the box then holds.
void frmListOfPostedTransactions::txtRevenueID_Validate()
{
    suite::clsBillingRevenueCode& revenue = ModVELK::Billing->clsRevenueCode;
    if (revenue.ValidateRevenue(txtRevenueID))
        txtRevenueID->setText(revenue.RevenueID.trimmed());
    cboSection->clear();
    // The blank entry becomes the current one, because the first item added to an empty combo box
    // is selected. Until the user picks a section, choices() therefore reports an empty one.
    cboSection->addItem(QString());
    db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(
        QStringLiteral("Billing..sp_VELK_LoadSections ") + db::quoted(txtRevenueID->text()));
    // The end is tested before the first read, so a department without sections leaves just the
    // blank entry.
    for (; !rs.eof(); rs.moveNext())
        cboSection->addItem(rs.field(QStringLiteral("SectionName")).toString());
    rs.close();
}

PostedChoices frmListOfPostedTransactions::choices() const
{
    PostedChoices c;
    c.reportType = reportType();
    c.site = ModVELK::HospitalInfo.ClientName;
    c.start = dtpBeginningDate->date();
    c.end = dtpEndingDate->date();
    c.department = txtRevenueID->text();
    c.user = txtUserID->text();
    // The third button is not tested: whatever is neither In Patient nor Out Patient counts as
    // "A".
    c.patientType = optPatientType[0]->isChecked() ? QStringLiteral("I")
                    : optPatientType[1]->isChecked() ? QStringLiteral("O")
                                                     : QStringLiteral("A");
    c.address = ModVELK::HospitalInfo.Address1;
    c.section = cboSection->currentText();
    c.refundEntry = cmbRefundType->currentText();
    return c;
}

void frmListOfPostedTransactions::print()
{
    // The choices are copied before printReport is called and captured by value, so the report is
    // built from the controls as they stood at this moment.
    const PostedChoices c = choices();
    printReport([c] { return postedTransactionsReport(c); });
}

void registerPostedTransactionCommands()
{
    // QLatin1String does not copy the characters, so the titles must outlive the call; string
    // literals do. The commands capture this lambda by value because it is a local of a function
    // that has returned by the time they run.
    auto open = [](const char* title) { openReportDialog<frmListOfPostedTransactions>(QLatin1String(title)); };
    app::commands::add(QStringLiteral("mnuListOfPostedTransactions"), [open] { open("List of Posted Transactions"); });
    app::commands::add(QStringLiteral("mnuRefundVoucher"), [open] { open("Refund Voucher"); });
}

} // namespace accounts
