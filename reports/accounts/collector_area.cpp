/*
 * Runs the dialog that prints the collectors' schedule for one barangay, a period and a balance
 * limit. The boxes are checked as the clerk leaves them, and print() repeats the checks that a
 * shortcut key could skip. Printing then copies the entries and hands over a function that builds
 * the report from the copies. The limit is parsed by one function for both checking and printing,
 * so the two cannot disagree on what counts as an amount.
 */
#include "reports/accounts/collector_area.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/amount_box.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "reports/accounts/income_reports.h"
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Built during static initialisation, this enters the form in the window catalog under the same
// name its constructor gives to ReportDialog; keep the two alike.
const ui::CatalogEntry collectorAreaEntry(QStringLiteral("frmReportCollectorArea"),
                                          [] { return std::make_unique<frmReportCollectorArea>(); });

} // namespace

// Callers must test whether a result is there, not whether it is zero: zero is a valid answer, no
// result means the text was refused. " 1,000 " is read as 1000, and a lone "," counts as empty
// because separators go before the test.
std::optional<db::Currency> collectorAreaBalanceLimit(const QString& text)
{
    // The amount box's text as the clerk sees it: blanks around and the thousands separators it
    // shows ("1,000" is a thousand); empty is no limit. Anything else is no amount.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return db::Currency{};
    return db::Currency::parse(t);
}

// The limit is passed on as a currency value, while the dates become month-first text.
app::DialogReport collectorAreaReport(const QDate& start, const QDate& end, const QString& zone, db::Currency limit,
                                      const QString& address)
{
    app::DialogReport r;
    r.file = QStringLiteral("CollectorsAssignedArea.rpt");
    r.values = {db::Value(start.toString(QStringLiteral("MM/dd/yyyy"))), db::Value(end.toString(QStringLiteral("MM/dd/yyyy"))),
                db::Value(zone.trimmed()), db::Value(limit), db::Value(address)};
    r.caption = QStringLiteral("Schedule of Collection");
    r.closesDialog = true;
    return r;
}

// The window has a fixed title, so the frame is told not to take one from the report type.
frmReportCollectorArea::frmReportCollectorArea()
    : ReportDialog(QStringLiteral("frmReportCollectorArea"), FrameOptions{.titleFollowsReportType = false, .datesAtLogIn = false})
{
    const QString title = QStringLiteral("Collector's Assigned Area");
    setWindowTitle(title);
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(title));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral(" Barangay"), this), 0, 0);
    for (int i = 0; i < 2; ++i) {
        txtBarangay[i] = new QLineEdit(this);
        txtBarangay[i]->setObjectName(ui::controlName(QStringLiteral("txtBarangay"), i));
    }
    auto* find = new QPushButton(QStringLiteral("..."), this);
    find->setObjectName(QStringLiteral("cmdFind"));
    // In a dialog, an auto-default button can answer the Enter key; without this, Enter in a box
    // could start the barangay lookup.
    find->setAutoDefault(false);
    grid->addWidget(txtBarangay[0], 0, 1);
    grid->addWidget(find, 0, 2);
    grid->addWidget(txtBarangay[1], 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(" Report Period"), this), 2, 0);
    for (int i = 0; i < 2; ++i)
        dtpPeriod[i] = buildPicker(this, ui::controlName(QStringLiteral("dtpPeriod"), i));
    // Both sets of pointers name the same two pickers, so code that uses either sees the same
    // dates.
    dtpBeginningDate = dtpPeriod[0];
    dtpEndingDate = dtpPeriod[1];
    grid->addWidget(dtpPeriod[0], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(" To"), this), 3, 0);
    grid->addWidget(dtpPeriod[1], 3, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Balance Limit"), this), 4, 0);
    txtBalanceLimit = new QLineEdit(this);
    txtBalanceLimit->setObjectName(QStringLiteral("txtBalanceLimit"));
    controls::installAmountBox(txtBalanceLimit);
    grid->addWidget(txtBalanceLimit, 4, 1);
    top->addLayout(grid);
    top->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setText(QStringLiteral("&OK"));
    closeButton->setObjectName(QStringLiteral("cmdCancel"));

    // Both barangay boxes check the code box; Cancel closes without either check.
    m_barangayCheck = new ui::LeaveCheck(txtBarangay[0], [this] { return txtBarangay_Validate(); }, {closeButton});
    new ui::LeaveCheck(txtBarangay[1], [this] { return txtBarangay_Validate(); }, {closeButton});
    m_limitCheck = new ui::LeaveCheck(txtBalanceLimit, [this] { return txtBalanceLimit_Validate(); }, {closeButton});
    txtBalanceLimit->installEventFilter(this);
    connect(find, &QPushButton::clicked, this, [this] {
        // The focus goes to the code box first, so a failed lookup leaves the clerk there to
        // correct it; a successful one moves on as Tab would.
        txtBarangay[0]->setFocus();
        if (m_barangayCheck->run())
            txtBarangay[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
}

bool frmReportCollectorArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtBalanceLimit && event->type() == QEvent::FocusIn) {
        // Each visit starts again from nought, selected so that typing replaces it.
        txtBalanceLimit->setText(QStringLiteral("0"));
        // The selection waits for the event loop because the line edit handles the focus event,
        // and a mouse click that caused it, after this filter and could undo it. Naming the box as
        // context drops the call if the box is destroyed first.
        QTimer::singleShot(0, txtBalanceLimit, [box = txtBalanceLimit] { box->selectAll(); });
    }
    return ReportDialog::eventFilter(watched, event);
}

// Only the code is looked up. A match rewrites both boxes from the search, so a name typed by hand
// in the second box is replaced.
bool frmReportCollectorArea::txtBarangay_Validate()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchBarangay(txtBarangay[0]->text().trimmed())) {
        txtBarangay[0]->setText(search.Zone);
        txtBarangay[1]->setText(search.Barangay);
        return true;
    }
    // Held without a word, the clerk would not know why the focus does not move on.
    ui::msgBox(QStringLiteral("Barangay Code does not exist..."), ui::Critical);
    return false;
}

bool frmReportCollectorArea::txtBalanceLimit_Validate()
{
    if (collectorAreaBalanceLimit(txtBalanceLimit->text()))
        return true;
    ui::msgBox(QStringLiteral("Please enter a numeric value!"), ui::Critical, QStringLiteral("Warning"));
    txtBalanceLimit->setFocus();
    return false;
}

// Checks go from the focused box to the period to the limit, and the first failure stops printing
// with the focus on the box concerned.
void frmReportCollectorArea::print()
{
    // Alt+O leaves a box without a leave of its own: its check runs first.
    QWidget* focus = focusWidget();
    if (focus == txtBalanceLimit && !m_limitCheck->run())
        return;
    if (focus == txtBarangay[0] && !m_barangayCheck->run())
        return;
    if (!repPeriodValid(dtpPeriod[0]->date(), dtpPeriod[1]->date(), ui::now().date())) {
        ui::msgBox(QStringLiteral("Invalid Report Period..."), ui::OKOnly);
        dtpPeriod[0]->setFocus();
        return;
    }
    const QDate start = dtpPeriod[0]->date(), end = dtpPeriod[1]->date();
    // Read after the barangay check, which may have replaced the typed code with the one found.
    const QString zone = txtBarangay[0]->text();
    const std::optional<db::Currency> limit = collectorAreaBalanceLimit(txtBalanceLimit->text());
    if (!limit) {
        // Called for its message and for returning the focus; its result is already known to be
        // false.
        txtBalanceLimit_Validate();
        return;
    }
    // The entries are captured by value, so the report does not depend on the boxes still holding
    // them. Reading *limit is valid because the missing case returned above.
    printReport([=] { return collectorAreaReport(start, end, zone, *limit, ModVELK::HospitalInfo.Address1); });
}

void registerCollectorAreaCommands()
{
    app::commands::add(QStringLiteral("mnuCollectorsArea"), [] { ui::form<frmReportCollectorArea>().showModal(); });
}

} // namespace accounts
