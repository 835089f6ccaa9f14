/*
 * Corrects the collector, account and date of one receipt. The receipt number comes first: its
 * leave check loads the stored values into the other boxes, each of which has a leave check of its
 * own. The collector and account checks look the typed code up through the shared billing search
 * object and put its code and name back into the boxes. Save then sends the boxes as they stand in
 * one transaction, so it relies on the checks having run, and the window closes only when it
 * succeeds.
 */
#include "adjustments/or_data_correction.h"
#include "app/database_error.h"
#include "adjustments/corrections.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "patients/form_parts.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "platform/db/transaction.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adjustments {

namespace {

// Looked up on each call, so the user must be logged in before a receipt is read or saved.
db::Connection& orConnection() { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// The picker's "no date": the receipt's date was never set.
const QDate kNoDate(1899, 12, 30);

// A negative index means a control that stands alone and keeps its plain name; from 0 up, the name
// is formed with the index, as for the pairs of boxes below.
QLineEdit* entryBox(QWidget* parent, const QString& name, int index = -1)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(index < 0 ? name : ui::controlName(name, index));
    return box;
}

QPushButton* browseButton(QWidget* parent, int index)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), index));
    b->setMaximumWidth(30);
    // Keeps Enter in a text box from pressing a browse button as the dialog's default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmORDataCorrection::frmORDataCorrection() : ui::Form(QStringLiteral("frmORDataCorrection"))
{
    setWindowTitle(QStringLiteral("OR Data Correction Entry"));
    resize(640, 220);
    txtORNum = entryBox(this, QStringLiteral("txtORNum"));
    txtORNum->setStyleSheet(QStringLiteral("background-color: #ffffe1;"));
    // In both pairs, element 0 is the code the user types and element 1 shows the name that
    // belongs to it.
    txtCollector[0] = entryBox(this, QStringLiteral("txtCollector"), 0);
    cmdBuild[0] = browseButton(this, 0);
    txtCollector[1] = infoBox(this, QStringLiteral("txtCollector"), 1);
    txtAccount[0] = entryBox(this, QStringLiteral("txtAccount"), 0);
    // The browse buttons are numbered 0 and 2, and cmdBuild_Click tells collector from account by
    // these numbers.
    cmdBuild[2] = browseButton(this, 2);
    txtAccount[1] = infoBox(this, QStringLiteral("txtAccount"), 1);
    txtORDate = new controls::DatePicker(this);
    txtORDate->setObjectName(QStringLiteral("txtORDate"));
    txtORDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    txtORDate->setCalendarPopup(true);
    // Qt shows the special text only while the date equals the minimum, so kNoDate has to be the
    // minimum for an unset date to look blank. The text is one space because an empty one would
    // turn the feature off.
    txtORDate->setMinimumDate(kNoDate);
    txtORDate->setSpecialValueText(QStringLiteral(" "));
    optOptions[0] = new QPushButton(QStringLiteral("&Save   "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel  "), this);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral(" OR Number"), this), 0, 0);
    grid->addWidget(txtORNum, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Collector"), this), 1, 0);
    grid->addWidget(txtCollector[0], 1, 1);
    grid->addWidget(cmdBuild[0], 1, 2);
    grid->addWidget(txtCollector[1], 1, 3);
    grid->addWidget(new QLabel(QStringLiteral(" Account #"), this), 2, 0);
    grid->addWidget(txtAccount[0], 2, 1);
    grid->addWidget(cmdBuild[2], 2, 2);
    grid->addWidget(txtAccount[1], 2, 3);
    grid->addWidget(new QLabel(QStringLiteral(" OR Date"), this), 3, 0);
    grid->addWidget(txtORDate, 3, 1);
    grid->setColumnStretch(3, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(optOptions[0]);
    bar->addWidget(optOptions[1]);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(bar);
    // This order also decides where Enter in the date picker and a successful browse move to,
    // since both call focusNextChild().
    setTabOrder(txtORNum, txtCollector[0]);
    setTabOrder(txtCollector[0], cmdBuild[0]);
    setTabOrder(cmdBuild[0], txtAccount[0]);
    setTabOrder(txtAccount[0], cmdBuild[2]);
    setTabOrder(cmdBuild[2], txtORDate);
    setTabOrder(txtORDate, optOptions[0]);
    setTabOrder(optOptions[0], optOptions[1]);

    // Cancel is the one control exempted from the checks, so a wrong entry does not keep the user
    // from leaving the window.
    const QList<QWidget*> skip{optOptions[1]};
    new ui::LeaveCheck(txtORNum, [this] { return txtORNum_Validate(); }, skip);
    new ui::LeaveCheck(txtCollector[0], [this] { return txtCollector_Validate(); }, skip);
    new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, skip);
    new ui::LeaveCheck(txtORDate, [this] { return txtORDate_Validate(); }, skip);
    for (int i : {0, 2})
        connect(cmdBuild[i], &QPushButton::clicked, this, [this, i] { cmdBuild_Click(i); });
    // When Save returns false the window stays open with the entries still in it.
    connect(optOptions[0], &QPushButton::clicked, this, [this] {
        if (Save())
            unload();
    });
    connect(optOptions[1], &QPushButton::clicked, this, [this] {
        if (confirmExitWithoutSaving(QStringLiteral("Verification")))
            unload();
    });
    txtCollector[0]->installEventFilter(this);
    txtAccount[0]->installEventFilter(this);
    // Enter in the date picker moves on as well; the apostrophe and upper-casing stay with
    // the text boxes and buttons.
    new ui::KeyPreview(this, {.onlyTextBoxesAndButtons = true});
    // Needed besides KeyPreview, which is limited here to text boxes and buttons and so leaves the
    // picker's Enter to eventFilter.
    txtORDate->installEventFilter(this);
}

// The date starts as today and is replaced when a receipt is loaded.
void frmORDataCorrection::formLoad() { txtORDate->setDate(patientforms::today()); }

bool frmORDataCorrection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtCollector[0] || watched == txtAccount[0])) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Queued, so the selection is made after the event in hand is finished; done at once, a
        // mouse click that brought the focus would place the cursor and undo it. With the box as
        // context, the call is dropped if the box is destroyed first.
        QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    }
    if (watched == txtORDate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Fills the boxes only when a row is found; otherwise they keep what they show. The result tells
// the number's leave check whether the receipt was loaded.
bool frmORDataCorrection::LoadORData(const QString& orNumber)
{
    try {
        db::Recordset rs = orConnection().open(CorrectionStatements::loadLumpsum(orNumber));
        const bool found = !rs.eof();
        if (found) {
            txtCollector[0]->setText(rs[QStringLiteral("CollectorID")].text());
            txtCollector[1]->setText(rs[QStringLiteral("CollectorName")].text());
            txtAccount[0]->setText(rs[QStringLiteral("AccountNum")].text());
            txtAccount[1]->setText(rs[QStringLiteral("Company")].text());
            const QDate d = patientforms::recordDate(rs[QStringLiteral("TransDate")]);
            // A missing or unreadable date becomes the blank date, which txtORDate_Validate then
            // refuses until one is entered.
            txtORDate->setDate(d.isValid() ? d : kNoDate);
        }
        rs.close();
        return found;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The receipt's data could not be read."), e, QStringLiteral("Error"), u"adjustments");
        return false;
    }
}

// The check does the loading itself: passing it replaces whatever the collector, account and date
// boxes held, so corrections are typed after the number.
bool frmORDataCorrection::txtORNum_Validate()
{
    if (LoadORData(txtORNum->text().trimmed()))
        return true;
    ui::msgBox(QStringLiteral("OR Number does not exist!"), ui::Information, QStringLiteral("Notification"));
    return false;
}

bool frmORDataCorrection::txtAccount_Validate()
{
    const QString typed = txtAccount[0]->text();
    // Such an account is accepted without a search, and the name box is left unchanged.
    if (accountTakenAsTyped(typed))
        return true;
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchCompany(typed.trimmed())) {
        // The search leaves its result in the shared object's fields, so they are copied right
        // after the call, before another search can replace them.
        txtAccount[0]->setText(search.CompanyCode);
        txtAccount[1]->setText(search.CompanyName);
        return true;
    }
    // Both boxes are emptied, so no company name stays beside a code that was not found.
    txtAccount[0]->clear();
    txtAccount[1]->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    return false;
}

// On success the typed text is replaced by the search's own collector ID. On failure both boxes
// keep their texts, so the user can amend the entry.
bool frmORDataCorrection::txtCollector_Validate()
{
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    if (search.SearchCollector(txtCollector[0]->text())) {
        txtCollector[0]->setText(search.CollectorID);
        txtCollector[1]->setText(search.CollectorName);
        return true;
    }
    ui::msgBox(QStringLiteral("Collector does not exist..."), ui::Critical);
    return false;
}

bool frmORDataCorrection::txtORDate_Validate()
{
    const QDate d = txtORDate->date();
    if (d == kNoDate) {
        ui::msgBox(QStringLiteral("Please enter OR Date!"), ui::Critical, QStringLiteral("Warning"));
        return false;
    }
    // By calendar day: the log-in's time of day plays no part.
    const QString format = QStringLiteral("yyyy/MM/dd");
    // Year, month and day with leading zeros sort as text in calendar order: month "09" comes
    // before "10", whereas an unpadded "9" would come after it. Today itself passes, because only
    // a greater text is refused.
    if (d.toString(format) > patientforms::today().toString(format)) {
        ui::msgBox(QStringLiteral("OR Date should not be later than the current date!"), ui::Critical, QStringLiteral("Warning"));
        return false;
    }
    return true;
}

void frmORDataCorrection::cmdBuild_Click(int index)
{
    QLineEdit* box = index == 0 ? txtCollector[0] : index == 2 ? txtAccount[0] : nullptr;
    if (!box)
        return;
    // The code box gets the focus first, so that focusNextChild() below counts from it, and a
    // failed check leaves the user there to retype.
    box->setFocus(Qt::OtherFocusReason);
    // Browsing runs the same routine as leaving the box, so both ways accept and refuse the same
    // codes.
    if (index == 0 ? txtCollector_Validate() : txtAccount_Validate())
        focusNextChild();
}

bool frmORDataCorrection::Save()
{
    db::Connection& c = orConnection();
    ui::setMousePointer(ui::Pointer::Hourglass);
    try {
        // The transaction lives inside the try block: an exception from the statement skips
        // commit() and ends the transaction's scope before the error is reported.
        db::Transaction tx(c);
        c.execute(CorrectionStatements::updateORData(txtORNum->text(), txtAccount[0]->text(), txtCollector[0]->text(),
                                                     txtORDate->date().toString(QStringLiteral("MM/dd/yyyy"))));
        tx.commit();
    } catch (const db::Error& e) {
        // The pointer is restored on both paths before a message opens, or the hourglass would
        // stay up while the user reads it.
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The receipt's data could not be corrected."), e, QStringLiteral("Error in Saving"), u"adjustments");
        return false;
    }
    ui::setMousePointer(ui::Pointer::Default);
    ui::msgBox(QStringLiteral("OR data successfully updated!"), ui::Information, QStringLiteral("Notification"));
    return true;
}

// The factory runs only when the window is asked for; this object merely hands it to the catalog
// during static initialization.
const ui::CatalogEntry frmORDataCorrectionEntry(QStringLiteral("frmORDataCorrection"),
                                                [] { return std::make_unique<frmORDataCorrection>(); });

} // namespace adjustments
