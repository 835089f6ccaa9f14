/*
 * Prints one company's ledger, unpaid or fully paid, from a single modeless dialog that two menu
 * commands share. Each command passes an option number, which is applied to the form before it is
 * shown or brought forward. Printing checks the period, copies the inputs and leaves the account
 * look-up to the lambda given to printReport, which completes the choices and builds the request.
 * Cancel is held to the same period check, while Escape sets a flag that skips it.
 */
#include "reports/accounts/subsidiary_ledger.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/accounts/income_reports.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry subsidiaryEntry(QStringLiteral("frmSubsidiary"), [] { return std::make_unique<frmSubsidiary>(); });

void openSubsidiaryLedger(int option)
{
    auto& f = ui::form<frmSubsidiary>();
    // The choice comes before the visibility test, so it holds for a form already on screen as
    // well as for one about to be shown.
    f.chooseLedger(option);
    // Already on screen: the other ledger is chosen and the dialog comes forward.
    if (f.isLoaded() && f.isVisible()) {
        f.raise();
        f.activateWindow();
        return;
    }
    f.showModeless();
}

} // namespace

app::DialogReport subsidiaryLedgerReport(const SubsidiaryChoices& c)
{
    app::DialogReport r;
    // The flag selects only the file; both ledgers take the same seven values in the same order.
    r.file = c.fullyPaid ? QStringLiteral("SubsidiaryledgerFullPaid.rpt") : QStringLiteral("SubsidiaryledgerUnpaid.rpt");
    r.values = {db::Value(ReportDialog::dateText(c.start)), db::Value(ReportDialog::dateText(c.end)), db::Value(c.code),
                db::Value(c.hospitalName), db::Value(c.hospitalAddress), db::Value(c.companyName), db::Value(c.companyAddress)};
    r.caption = QStringLiteral("SUBSIDIARY LEDGER ");
    return r;
}

frmSubsidiary::frmSubsidiary()
    // No key rules but Escape, which keyPressEvent answers; typed letters keep their case.
    : ReportDialog(QStringLiteral("frmSubsidiary"), FrameOptions{.keys = false, .titleFollowsReportType = false, .datesAtLogIn = false})
{
    setWindowTitle(QStringLiteral("Subsidiary Ledger"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(QStringLiteral("Subsidiary Ledger")));
    auto* ledgers = new QHBoxLayout;
    const char* captions[] = {"Unpaid", "Fully Paid"};
    for (int i = 0; i < 2; ++i) {
        m_ledger[i] = new QRadioButton(QLatin1String(captions[i]), this);
        m_ledger[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        ledgers->addWidget(m_ledger[i]);
    }
    m_ledger[0]->setChecked(true);
    top->addLayout(ledgers);

    auto* grid = new QGridLayout;
    // The indices run against the reading order: Label1[1] is "To" and Label1[2] is "From", which
    // is why the grid below places 2 before 1.
    const char* labels[] = {"Enter Company", "To", "From"};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QLatin1String(labels[i]), this);
        Label1[i]->setObjectName(ui::controlName(QStringLiteral("Label1"), i));
    }
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(buildAccountBoxes(this), 0, 1, 1, 3);
    dtStartDate = buildPicker(this, QStringLiteral("dtStartDate"));
    dtEndDate = buildPicker(this, QStringLiteral("dtEndDate"));
    checksPeriod(dtStartDate, dtEndDate);
    // The dates stored with the dialog, on every opening.
    dtStartDate->setDate(QDate(2010, 7, 1));
    dtEndDate->setDate(QDate(2010, 7, 31));
    grid->addWidget(Label1[2], 1, 0);
    grid->addWidget(dtStartDate, 1, 1);
    grid->addWidget(Label1[1], 1, 2);
    grid->addWidget(dtEndDate, 1, 3);
    // Hidden until formLoad decides. Hidden pickers keep their dates, and both the period check
    // and print read them whether or not they can be seen.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[1], Label1[2], dtStartDate, dtEndDate})
        w->setVisible(false);
    top->addLayout(grid);
    auto* hint = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this);
    hint->setObjectName(QStringLiteral("Label3"));
    top->addWidget(hint);
    top->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    okButton->setText(QStringLiteral("&OK"));
    // Cancel closes only on a valid period; Escape closes all the same.
    disconnect(closeButton, &QPushButton::clicked, this, nullptr);
    // The disconnect above removes the clicked handlers this dialog already had on the button, so
    // none of them can close it without the check. m_escaping is tested first, so Escape closes
    // without the message box that periodAccepted may show.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (m_escaping || periodAccepted())
            unload();
    });
}

// Sets visibility only and does not call the base's formLoad; the dates stay as they were.
void frmSubsidiary::formLoad()
{
    // Only that site offers the ledger; the pickers follow its code all the same.
    const bool shown = ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[1], Label1[2], dtStartDate, dtEndDate})
        w->setVisible(shown);
}

void frmSubsidiary::keyPressEvent(QKeyEvent* e)
{
    // Escape presses Cancel as in every window, but closes whatever the period holds.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        // click() runs the button's handler at once, so the flag is true just for that call.
        // Resetting it puts the next ordinary click on Cancel under the period check again.
        m_escaping = true;
        closeButton->click();
        m_escaping = false;
        return;
    }
    ReportDialog::keyPressEvent(e);
}

void frmSubsidiary::chooseLedger(int option)
{
    // The form is loaded first, so the choice is made on a loaded dialog. Option 1 means fully
    // paid and every other number unpaid; the two buttons share a parent, so checking one unchecks
    // the other.
    load();
    m_ledger[option == 1 ? 1 : 0]->setChecked(true);
}

// The workstation's current date goes into the test along with the two pickers. The message is
// shown here, so callers just stop on false.
bool frmSubsidiary::periodAccepted()
{
    if (repPeriodValid(dtStartDate->date(), dtEndDate->date(), ui::now().date()))
        return true;
    ui::msgBox(QStringLiteral("Invalid Report Period..."));
    return false;
}

void frmSubsidiary::print()
{
    if (!periodAccepted())
        return;
    SubsidiaryChoices c;
    c.fullyPaid = !m_ledger[0]->isChecked();
    c.start = dtStartDate->date();
    c.end = dtEndDate->date();
    // Trimmed once here, so the look-up and the report get the same code: " 120 " becomes "120"
    // for both.
    c.code = txtAccount[0]->text().trimmed();
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    // mutable lets the lambda write to its own copy of the choices, whose company name and address
    // are still empty at this point.
    printReport([c]() mutable {
        // Read under the hourglass; the code goes to the server quoted, apostrophes and all.
        const ModVELK::AccountHolder holder = ModVELK::ReadAccountName(c.code);
        c.companyName = holder.company;
        c.companyAddress = holder.address;
        return subsidiaryLedgerReport(c);
    });
}

void registerSubsidiaryLedgerCommands()
{
    // Example: mnuFullyPaid passes 1, which checks m_ledger[1]; print then finds m_ledger[0]
    // unchecked, sets fullyPaid, and the file becomes SubsidiaryledgerFullPaid.rpt.
    app::commands::add(QStringLiteral("mnuUnpaid"), [] { openSubsidiaryLedger(0); });
    app::commands::add(QStringLiteral("mnuFullyPaid"), [] { openSubsidiaryLedger(1); });
}

} // namespace accounts
