/*
 * Builds the "Statement of Accounts" window and runs the printing of whichever statement the user
 * picks. The constructor creates the controls in a neutral state, then the load reads the database
 * once and adapts them to the account and the site. Clicks, function keys and buttons all meet in
 * `cmdOptions_Click`, which rereads the patient's facts, saves the footer lines, packs the
 * window's state into an `OptionRun` and hands it to the load that `statementOptions()` holds for
 * the selected option. The option number ties everything together: it indexes the buttons and
 * captions, is what a function key maps to, and is the key of that table. `runSummary` takes the
 * same path for a summary supplied by its caller.
 */
#include "statements/statement_of_account.h"
#include "app/database_error.h"
#include "app/commands.h"
#include "app/head_info.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "ledger/patients_ledger.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include "statements/print_reads.h"
#include "statements/summaries.h"
#include "statements/ruv_panel.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace statements {

// Pairs the form's name with a factory. The entry is a namespace-scope static, so it is
// constructed without a call from here, and each call of the lambda makes a fresh window.
static const ui::CatalogEntry frmStatementOfAccountOptionsEntry(QStringLiteral("frmStatementOfAccountOptions"), [] {
    return std::make_unique<frmStatementOfAccountOptions>();
});

namespace {

const char* const kCaption = "Statement of Accounts";
const char* const kViewerCaption = "Statement Of Account Patients Ledger";

// Indexed by option number, not by place on the screen, so the order must not be changed to
// rearrange the window. An ampersand marks the Alt shortcut of the button: "F&1" answers to Alt+1,
// while the F1 key itself goes through `optionOfKey`.
const char* const kOptionCaptions[frmStatementOfAccountOptions::kOptions] = {
    "Sorted by Date                           F&1",
    "&Executive Plan                          F11",
    "Sorted by Department               F&2",
    "Sorted by Encoder                     F&3",
    "Summary                                   F&4",
    "Summary                                   F&9",
    "With Running Balance                F&6",
    "Executive Plan                          F&5",
    "Sorted by Encoder                     F&8",
    "Sorted by Department               F&7",
    "&Multiple Company Summary      F12",
    "Sorted by &Date                         F10",
    "Sorted by &Chargeslip",
    "Sorted by &Chargeslip                ",
    "Multiple Company (by Departmental)",
    "Multiple Company Summary (Tabular)",
    "PHIC Summary ",
    "HMO - Detailed",
    "PHIC Package",
};

// The order the options stand in their blocks.
const int kConfinementOrder[] = {0, 2, 3, 4, 7, 13};
// Together with the confinement list, this names each option from 0 to 18 exactly once. A new
// option needs a caption, a larger `kOptions` and a place in one of the two lists, because a
// button in neither would be created but never laid out.
const int kCompleteOrder[] = {6, 9, 8, 5, 11, 1, 10, 12, 14, 15, 16, 17, 18};

// The option of each function key F1 to F12.
int optionOfKey(int key)
{
    // Position in the table is the key number less one: F5 is position 4 and gives option 7, F9 is
    // position 8 and gives option 5. Options 12 to 18 have no key.
    static const int options[12] = {0, 2, 3, 4, 7, 6, 9, 8, 5, 11, 1, 10};
    // Relies on Qt numbering F1 to F12 consecutively. The -1 for other keys is what lets the key
    // filter pass them on.
    return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? options[key - Qt::Key_F1] : -1;
}

// Options whose letter head the frame never asks about at site RWZ.
bool asksLetterHead(int option)
{
    // True means the question is asked. Option 6 gets it, for example, while option 4 does not and
    // runs with the `letterHead` its `OptionRun` started with. The site's own rule is tested
    // separately by the caller.
    return option != 1 && option != 4 && option != 5 && option != 7 && option != 16;
}

QString site() { return ModVELK::HospitalInfo.ClientName; }

// "mm/dd/yyyy" and "hh:mm AM/PM" of a date of the patient search.
QString dayText(const db::Value& d) { return ledger::dateText(d, QStringLiteral("MM/dd/yyyy")); }
QString timeText(const db::Value& d) { return ledger::dateText(d, QStringLiteral("hh:mm AP")); }

} // namespace

// The window sees every key before its controls: the function keys print their options, and
// Escape closes the window even from a footer line (whose other keys stay as typed, so the
// typing rules leave those boxes alone).
class frmStatementOfAccountOptions::KeyHandler : public QObject {
public:
    // The window is the QObject parent, so the handler is deleted with it and `m_window` needs no
    // separate ownership.
    explicit KeyHandler(frmStatementOfAccountOptions* window) : QObject(window), m_window(window)
    {
        // Installed on the application because a key press is delivered to the focused control,
        // where a filter on the window alone would not see it first. The price is that events of
        // the whole program come through here, hence the early exits in `eventFilter`.
        qApp->installEventFilter(this);
    }
    ~KeyHandler() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt hands a key press to the native window object before the widget, so accepting widgets
        // only keeps one press from counting twice. It also makes the cast below valid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(watched);
        // Leaves the keys of other windows alone, such as the ledger or a message box opened over
        // this one: `isAncestorOf` is true only for widgets within the same window.
        if (target != m_window && !m_window->isAncestorOf(target))
            return false;
        // A key press that a control ignores travels up through its parents, and each stop passes
        // this filter again. Only the stop at the focused control counts, so the copies arriving
        // at its ancestors are let through unhandled.
        if (QWidget* focus = m_window->focusWidget(); focus && target != focus && target->isAncestorOf(focus))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so the focused control never acts on it: F4 in the
        // company list prints option 4 and does not open the list.
        if (optionOfKey(key->key()) >= 0) {
            m_window->functionKey(key->key());
            return true;
        }
        // Escape is taken here only when a footer box has the focus, since those boxes are
        // excluded from the key preview in the constructor. From any other control it passes on
        // unchanged.
        if (key->key() == Qt::Key_Escape) {
            for (QLineEdit* box : m_window->txtFooter)
                if (box == target) {
                    // Closing is the last thing done with the window here; the filter returns at
                    // once and does not go on with the loop over its boxes.
                    m_window->cancel(); // what the Cancel button does
                    return true;
                }
        }
        return false;
    }

private:
    frmStatementOfAccountOptions* m_window;
};

// Creates the controls without touching the database, so it cannot fail for want of a connection;
// what depends on the patient or the site waits for `formLoad`. The raw pointers are not deleted
// by hand, because each control has a Qt parent that owns it.
frmStatementOfAccountOptions::frmStatementOfAccountOptions() : ui::Form(QStringLiteral("frmStatementOfAccountOptions"))
{
    setWindowTitle(QLatin1String(kCaption));
    auto* top = new QVBoxLayout(this);

    // The menu bar; its items' clicks belong to the summary formats and the bill breakdown.
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    top->setMenuBar(menuBar);
    // Adds a menu item whose click runs the command named after it, for example
    // "frmStatementOfAccountOptions.mnuFormat1". The connection keeps the bare `name` pointer
    // until the click, so callers must pass string literals and not a temporary buffer.
    auto action = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [name] {
            app::commands::run(QStringLiteral("frmStatementOfAccountOptions.") + QLatin1String(name));
        });
        return a;
    };
    QMenu* mnuFormat = menuBar->addMenu(QStringLiteral("SOA Summary Format"));
    mnuFormat->setObjectName(QStringLiteral("mnuFormat"));
    mnuFormat1 = action(mnuFormat, "mnuFormat1", "Tabular Format");
    mnuFormat2 = action(mnuFormat, "mnuFormat2", "Block Format");
    mnuFormat3 = action(mnuFormat, "mnuFormat3", "Original Format");
    // The ticks carry state: `optionRun` reads the one on `mnuFormat1` as `tabularFormat`. The
    // three items share no action group, so Qt does not clear one when another is ticked.
    for (QAction* a : {mnuFormat1, mnuFormat2, mnuFormat3})
        a->setCheckable(true);
    QMenu* hmo = menuBar->addMenu(QStringLiteral("HMO Allocation"));
    hmo->setObjectName(QStringLiteral("mnuHMOMenu"));
    // This is the action that stands for the whole menu on the bar. The load hides it to remove
    // the menu together with its items.
    mnuHMO = hmo->menuAction();
    mnuHMO->setObjectName(QStringLiteral("mnuHMO"));
    mnuItemized = action(hmo, "mnuItemized", "Itemized");
    mnuDepartmental = action(hmo, "mnuDepartmental", "Departmental");
    // Not on the menu bar: the pop-up of the button "Sorted by Department ... F7".
    mnuSOAByDept = new QMenu(QStringLiteral("SOA By Dept"), this);
    mnuSOAByDept->setObjectName(QStringLiteral("mnuSOAByDept"));
    action(mnuSOAByDept, "mnuQuillon", "Quillon Format");
    action(mnuSOAByDept, "mnuSOAByDeptSpecific", "Specific Dept");
    action(mnuSOAByDept, "mnuORDate", "By OR Date");
    action(mnuSOAByDept, "mnuSOAByDeptPackage", "Executive Plan");

    // The options, in their two blocks.
    auto* fraOptions = new QGroupBox(this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* options = new QHBoxLayout(fraOptions);
    auto* confinement = new QVBoxLayout;
    auto* complete = new QVBoxLayout;
    auto* lblConfinement = new QLabel(QStringLiteral("Confinement/Consultation Period Only"), this);
    lblConfinement->setObjectName(QStringLiteral("lblGroup_0"));
    auto* lblComplete = new QLabel(QStringLiteral("Complete (From Confinement/Consultation to AR)"), this);
    lblComplete->setObjectName(QStringLiteral("lblGroup_1"));
    for (QLabel* l : {lblConfinement, lblComplete})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    confinement->addWidget(lblConfinement);
    complete->addWidget(lblComplete);
    // The buttons are created in option order, so that `optOptions[i]` matches caption `i`, and
    // only then placed in the order of the two lists.
    for (int i = 0; i < kOptions; ++i) {
        optOptions[i] = new QRadioButton(QLatin1String(kOptionCaptions[i]), this);
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
    }
    for (int i : kConfinementOrder)
        confinement->addWidget(optOptions[i]);
    chkWIthPersonalPayment = new QCheckBox(QStringLiteral("With Personal Payment"), this);
    chkWIthPersonalPayment->setObjectName(QStringLiteral("chkWIthPersonalPayment"));
    confinement->addWidget(chkWIthPersonalPayment);
    confinement->addStretch();
    for (int i : kCompleteOrder) {
        // Option 9 alone shares its place with a push button, so it needs a grid cell where two
        // things can overlap.
        if (i != 9) {
            complete->addWidget(optOptions[i]);
            continue;
        }
        // The flat button lies over option 9's caption; the option's mark stays visible.
        auto* cell = new QGridLayout;
        // The option goes into the cell before the button does. Qt paints later siblings over
        // earlier ones, so with the order reversed the option's caption would lie over the button.
        cell->addWidget(optOptions[9], 0, 0);
        cmdSpecificDept = new QPushButton(QStringLiteral("Sorted by Department               F7"), this);
        cmdSpecificDept->setObjectName(QStringLiteral("cmdSpecificDept"));
        cmdSpecificDept->setFlat(true);
        // Opaque, so that it covers the option's caption and leaves its mark visible.
        cmdSpecificDept->setAutoFillBackground(true);
        cmdSpecificDept->setStyleSheet(QStringLiteral("text-align: left;"));
        cell->setContentsMargins(0, 0, 0, 0);
        auto* shift = new QHBoxLayout;
        // The shift keeps the button clear of the round mark: 300 twips, at 1440 to the inch, is
        // about a fifth of an inch. Clicking the mark therefore still selects option 9, while
        // clicking the text runs the button's own command.
        shift->addSpacing(ui::twipsToPixels(300));
        shift->addWidget(cmdSpecificDept);
        cell->addLayout(shift, 0, 0);
        complete->addLayout(cell);
    }
    complete->addStretch();
    // Joining the group box's layout moves the buttons of both blocks under `fraOptions`. Radio
    // buttons exclude each other among siblings, so the two columns act as one group with a single
    // selection.
    options->addLayout(confinement);
    options->addLayout(complete);
    // The options on the left, the footer, the company and the RUV beside them: stacked, the
    // window was taller than a laptop's screen and lost its buttons below it.
    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    body->addWidget(fraOptions, 3);
    body->addLayout(side, 2);
    top->addLayout(body);

    // The footer lines.
    auto* fraFooter = new QGroupBox(QStringLiteral("Footer"), this);
    fraFooter->setObjectName(QStringLiteral("fraFooter"));
    auto* footer = new QGridLayout(fraFooter);
    // One grid row for each footer line: its number, the text to edit and the name of its writer.
    // Row `i` shows number `i + 1` and matches index `i` of the arrays in `m_footer`.
    for (int i = 0; i < kFooterLines; ++i) {
        lblFooterNum[i] = new QLabel(QStringLiteral("%1.").arg(i + 1), this);
        lblFooterNum[i]->setObjectName(ui::controlName(QStringLiteral("lblFooterNum"), i));
        txtFooter[i] = new QLineEdit(this);
        txtFooter[i]->setObjectName(ui::controlName(QStringLiteral("txtFooter"), i));
        // A footer line is a sentence printed under the statement: the writer's name beside it
        // left it 45 pixels, a few letters.
        txtFooter[i]->setMinimumWidth(ui::twipsToPixels(3600));
        lblUser[i] = new QLabel(this);
        lblUser[i]->setObjectName(ui::controlName(QStringLiteral("lblUser"), i));
        lblUser[i]->setMinimumWidth(ui::twipsToPixels(2400));
        footer->addWidget(lblFooterNum[i], i, 0);
        footer->addWidget(txtFooter[i], i, 1);
        footer->addWidget(lblUser[i], i, 2);
    }
    footer->setColumnStretch(1, 1);
    side->addWidget(fraFooter);

    // The company the statement is printed for.
    fraCompany = new QGroupBox(this);
    fraCompany->setObjectName(QStringLiteral("fraCompany"));
    auto* company = new QHBoxLayout(fraCompany);
    auto* lblAccount = new QLabel(QStringLiteral("Account Name(Company)"), this);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    cboAccount = new QComboBox(this);
    cboAccount->setObjectName(QStringLiteral("cboAccount"));
    lblAccount->setBuddy(cboAccount);
    company->addWidget(lblAccount);
    company->addWidget(cboAccount, 1);
    side->addWidget(fraCompany);

    // The RUV computations, filled by the RUV panel.
    fraRUV = new QGroupBox(QStringLiteral("RUV Computation"), this);
    fraRUV->setObjectName(QStringLiteral("fraRUV"));
    auto* ruv = new QHBoxLayout(fraRUV);
    txtRUV = new QLineEdit(this);
    txtRUV->setObjectName(QStringLiteral("txtRUV"));
    mshRUV = new QTableWidget(this);
    mshRUV->setObjectName(QStringLiteral("mshRUV"));
    mshRUV->setMaximumHeight(ui::twipsToPixels(900));
    ruv->addWidget(txtRUV);
    ruv->addWidget(mshRUV, 1);
    side->addWidget(fraRUV);
    side->addStretch();
    // A click in any column copies the computation of that row, since the column is ignored.
    connect(mshRUV, &QTableWidget::cellClicked, this, [this](int row, int) { txtRUV->setText(ruvComputation(mshRUV, row)); });

    // The commands.
    auto* fraCommands = new QGroupBox(this);
    fraCommands->setObjectName(QStringLiteral("fraCommands"));
    auto* commands = new QVBoxLayout(fraCommands);
    auto* buttons = new QHBoxLayout;
    // The positions are the codes `cmdOptions_Click` expects: 0 prints, 1 cancels, 2 previews.
    // Reordering the captions would change what the buttons do.
    const char* captions[3] = {"&Print", "&Cancel", "&View"};
    for (int i = 0; i < 3; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        buttons->addWidget(cmdOptions[i]);
    }
    cmdSelect = new QPushButton(QStringLiteral("&Next Patient"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setFlat(true);
    buttons->addWidget(cmdSelect);
    commands->addLayout(buttons);
    auto* lblInstruction = new QLabel(QStringLiteral("Click one from the options above  or <ESC>/Cancel to exit. Press Function "
                                                     "Key assigned for Direct Printing."),
                                      this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    commands->addWidget(lblInstruction);
    top->addWidget(fraCommands);

    // As designed, before the load: option 6 selected, 10, 14 and 15 disabled, 17 hidden, the
    // personal-payment box ticked and hidden, the combo empty.
    optOptions[6]->setChecked(true);
    // These three make sense only for an account with several companies; `loadCompanies` enables
    // them when it finds one and otherwise leaves them as they are here.
    for (int i : {10, 14, 15})
        optOptions[i]->setEnabled(false);
    optOptions[17]->setVisible(false);
    // The tick matters even while the box is hidden: sites that never show it cannot clear it, so
    // their statements run with `withPersonalPayment` true.
    chkWIthPersonalPayment->setChecked(true);
    chkWIthPersonalPayment->setVisible(false);

    // A click on an option (the mouse, Space, or the arrow keys that move the selection)
    // previews it at once, also when it was selected already.
    for (int i = 0; i < kOptions; ++i)
        connect(optOptions[i], &QRadioButton::clicked, this, [this] {
            if (isLoaded())
                cmdOptions_Click(2);
        });
    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this](int index) { cmdOptions_Click(index); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSpecificDept, &QPushButton::clicked, this,
            [] { app::commands::run(QStringLiteral("frmStatementOfAccountOptions.cmdSpecificDept")); });

    auto* keys = new ui::KeyPreview(this);
    for (QLineEdit* box : txtFooter)
        keys->exclude(box);
    // Installed after the key preview, so it sees the keys first.
    m_keys = new KeyHandler(this);
}

frmStatementOfAccountOptions::~frmStatementOfAccountOptions() = default;

// Turns a missing user or a missing connection into a `db::Error`, so the load and both printing
// paths report it like any other database failure. The connection belongs to the current user, not
// to this window.
db::Connection& frmStatementOfAccountOptions::connection() const
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

// ---- The load ---------------------------------------------------------------------------------

void frmStatementOfAccountOptions::formLoad()
{
    // A database failure does not stop the window from opening. The steps of `loadSequence` before
    // the failure keep their effect and the later ones are skipped: if the footer read fails, the
    // header is filled but the company list is not.
    try {
        loadSequence();
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The statement options could not be read."), e, QStringLiteral("Error"), u"statements");
    }
}

// Order matters here. What needs only the hospital settings comes before `connection()`, which may
// throw, so the format ticks and the HMO menu are right even without a database. The remaining
// steps adjust the defaults the constructor left.
void frmStatementOfAccountOptions::loadSequence()
{
    ui::BusyPointer busy(this);
    const QString code = site();
    if (code == QLatin1String("ZUVA"))
        optOptions[17]->setVisible(true);
    // Exactly one of the first two formats starts ticked, following the hospital's setting.
    mnuFormat1->setChecked(ModVELK::HospitalInfo.isSOAColumnar);
    mnuFormat2->setChecked(!ModVELK::HospitalInfo.isSOAColumnar);
    mnuHMO->setVisible(ModVELK::HospitalInfo.isHMOTabular);
    mnuItemized->setVisible(ModVELK::HospitalInfo.isHMOItemized);

    db::Connection& c = connection();
    loadHeader(c);
    // Must come before `showFooterLines`, which copies from `m_footer` and reads nothing itself.
    m_footer.load(c, AdmissionNumber);
    showFooterLines();
    LoadRUV(c);
    loadCompanies();
    loadConsolidation(c);

    if (code != QLatin1String("RWZ"))
        mnuFormat3->setVisible(false);
    if (siteRules(code).personalPaymentBox)
        chkWIthPersonalPayment->setVisible(true);
    // Index 6 is the seventh line, so the numbers from "7." on turn red.
    if (code == QLatin1String("PXF"))
        for (int i = 6; i < kFooterLines; ++i)
            lblFooterNum[i]->setStyleSheet(QStringLiteral("color: #ff0000;"));
    if (code.isEmpty()) {
        // Hiding the option also silences its key: `functionKey` finds the button not visible, and
        // F10 only beeps.
        optOptions[11]->setVisible(false);
        optOptions[6]->setText(QStringLiteral("Detailed Statement of Account"));
        optOptions[1]->setText(QStringLiteral("Package"));
    }
}

void frmStatementOfAccountOptions::loadHeader(db::Connection&)
{
    StatementHeader& h = Header;
    // The kind of admission number decides which record fills the header. Only the in-patient
    // branch sets the room rate and the credit line; for an out-patient they keep their initial
    // values and the room code is the fixed text "OPD". If the record does not open, that branch
    // leaves the header fields untouched.
    if (isInPatient(AdmissionNumber)) {
        suite::clsAdmission* a = ModVELK::Admission;
        if (a && a->OpenAdmission(AdmissionNumber, HospNum)) {
            h.AdmissionAccount = a->Account.AccountNumber;
            h.AdmissionCompany = a->Account.Company;
            h.RoomCode = a->Room.RoomId;
            h.RoomRateText = db::Value(a->Room.RoomRate).text();
            // Formatted "0.00" and read back: the credit line to the cent.
            h.AdmissionCreditLine = a->Creditline.roundedToCents();
            h.AdmissionDateText = dayText(a->AdmissionDate);
            h.DischargeDateText = dayText(a->DischargeDate);
            h.BillingDateText = dayText(a->BillingDate);
            h.AdmissionTimeText = timeText(a->AdmissionDate);
            h.DischargeTimeText = timeText(a->DischargeDate);
            h.BillingTimeText = timeText(a->BillingDate);
            h.AttendingDoctor = a->AttendingDoctor1.CompleteName;
        }
    } else if (ModVELK::PatientClass) {
        suite::clsOutPatient& v = ModVELK::PatientClass->clsoutpatient;
        bool opened = false;
        try {
            // A database error in opening the visit is absorbed here and the load goes on with the
            // patient's name and address. The in-patient branch has no such catch, so its errors
            // reach `formLoad` and end the load.
            opened = v.OpenOutPatient(AdmissionNumber);
        } catch (const db::Error&) {
            opened = false; // a visit that cannot be opened leaves the header empty
        }
        if (opened) {
            h.AdmissionAccount = v.Account.AccountNumber;
            h.AdmissionCompany = v.Account.Company;
            h.RoomCode = QStringLiteral("OPD");
            h.AdmissionDateText = dayText(v.AdmissionDate);
            h.DischargeDateText = dayText(v.DischargeDate);
            h.BillingDateText = dayText(v.BillingDate);
            h.AdmissionTimeText = timeText(v.AdmissionDate);
            h.DischargeTimeText = timeText(v.DischargeDate);
            h.BillingTimeText = timeText(v.BillingDate);
            h.AttendingDoctor = v.Doctor1.CompleteName;
        }
    }
    if (ModVELK::PatientClass) {
        suite::clsPatientRecord& p = ModVELK::PatientClass->Patientmaster;
        p.LoadPatient(HospNum);
        // Without a hospital number the name stays empty; otherwise it would consist of at least
        // the comma and spaces that join its parts.
        if (!HospNum.isEmpty())
            h.PatientName = p.LastName.trimmed() + QStringLiteral(", ") + p.FirstName.trimmed() + QLatin1Char(' ')
                            + p.MiddleName.trimmed();
        h.PatientAddress = p.Address.Housestreet.trimmed() + QLatin1Char(' ') + p.Address.Barangay.trimmed() + QLatin1Char(' ')
                           + p.Address.Town.trimmed() + QStringLiteral(", ") + p.Address.Province + QLatin1Char(' ')
                           + p.Address.ZipCode;
    }
}

// Copies `m_footer` into the boxes, replacing whatever is typed there. It runs after the load and
// after a failed save; a successful save refreshes only the writers.
void frmStatementOfAccountOptions::showFooterLines()
{
    for (int i = 0; i < kFooterLines; ++i) {
        txtFooter[i]->setText(m_footer.texts[i]);
        lblUser[i]->setText(m_footer.writers[i]);
    }
}

void frmStatementOfAccountOptions::loadCompanies()
{
    // The two branches set opposite states. Several companies enable options 10, 14 and 15 and the
    // company list, and disable option 5 and the personal-payment box. A single account reverses
    // the last two and hides the list, which stays empty.
    if (ModVELK::IsMultipleAccount(AdmissionNumber)) {
        optOptions[14]->setEnabled(true);
        optOptions[15]->setEnabled(true);
        optOptions[5]->setEnabled(false);
        chkWIthPersonalPayment->setEnabled(false);
        fraCompany->setVisible(true);
        optOptions[10]->setEnabled(true);
        cboAccount->clear();
        cboAccount->addItem(PrimaryCompany);
        // Blank names are skipped, so a position in the list is not a company number: with
        // `Company2` blank, `Company3` stands at index 2, after the primary company and
        // `Company1`.
        for (const QString* name : {&Company1, &Company2, &Company3, &Company4, &Company5})
            if (!name->trimmed().isEmpty())
                cboAccount->addItem(name->trimmed());
        cboAccount->setCurrentIndex(0);
    } else {
        fraCompany->setVisible(false);
        optOptions[5]->setEnabled(true);
        chkWIthPersonalPayment->setEnabled(true);
        adjustSize();
    }
}

// Looks for a visit of the other kind billed together with this one and adds its number to the
// window title. No row, or a null or empty number, leaves the title as it was.
void frmStatementOfAccountOptions::loadConsolidation(db::Connection& c)
{
    const bool inPatient = isInPatient(AdmissionNumber);
    // The second argument is 1 for an in-patient and 2 for an out-patient. Passing both values in
    // one `arg` call fills the two places in a single pass, so a percent sign inside the number is
    // not taken for a placeholder.
    db::Recordset rs = c.open(QStringLiteral("Billing..sp_Billing_Search_OPDIdNum %1, %2")
                                  .arg(db::quoted(AdmissionNumber), inPatient ? QStringLiteral("1") : QStringLiteral("2")));
    if (rs.eof())
        return;
    const db::Value other = rs[QStringLiteral("OPDIdnum")];
    if (other.isNull() || other.isEmpty() || other.text().isEmpty())
        return;
    // The label names the linked visit, not this one, so an in-patient's title shows "OPD # " and
    // an out-patient's shows "ADM # ".
    setWindowTitle(windowTitle() + QStringLiteral(" ( Consolidated With ") + (inPatient ? QStringLiteral("OPD # ") : QStringLiteral("ADM # "))
                   + other.text());
}

// ---- The RUV panel ----------------------------------------------------------------------------

void frmStatementOfAccountOptions::Init_MSH() { initRUVGrid(mshRUV); }

void frmStatementOfAccountOptions::LoadRUV(db::Connection& c)
{
    // The layout is reset before filling, so rows from an earlier call do not remain.
    Init_MSH();
    fillRUVGrid(mshRUV, c.open(ruvStatement(AdmissionNumber)));
}

bool frmStatementOfAccountOptions::withPersonalPayment() const { return chkWIthPersonalPayment->isChecked(); }

// ---- What the printing reads ------------------------------------------------------------------

int frmStatementOfAccountOptions::SelectedOption() const
{
    // The buttons exclude each other, so at most one is checked and the first hit is the
    // selection.
    for (int i = 0; i < kOptions; ++i)
        if (optOptions[i]->isChecked())
            return i;
    return 0;
}

// Gives one text for each line in line order, blank ones included, so a position in the list is
// the line's index. Both the save and the printed statement use it, so they agree on what was
// typed.
QStringList frmStatementOfAccountOptions::footerTexts() const
{
    QStringList texts;
    for (QLineEdit* box : txtFooter)
        texts << box->text();
    return texts;
}

// Takes a copy of the values as they stand, so later edits in the window do not reach a statement
// in progress. `PatientAge` must already be refreshed from the patient facts, which both printing
// paths do before they build the run.
StatementSource frmStatementOfAccountOptions::source() const
{
    StatementSource s;
    s.IDNum = AdmissionNumber;
    s.HospNum = HospNum;
    s.header = Header;
    s.companyText = cboAccount->currentText();
    s.footers = footerTexts();
    s.PatientAge = PatientAge;
    s.userName = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeename() : QString();
    s.hospitalAddress = ModVELK::HospitalInfo.Address1;
    s.tinNo = ModVELK::HospitalInfo.TinNo;
    s.contactNo = ModVELK::HospitalInfo.ContactNo;
    return s;
}

// ---- The printing frame -----------------------------------------------------------------------

void frmStatementOfAccountOptions::cmdOptions_Click(int index)
{
    if (index == 1) {
        // Cancel reads nothing and saves nothing.
        unload();
        ui::setMousePointer(ui::Pointer::Default, this);
        return;
    }
    // Only Print and View go further. They share every step below and differ in the last argument
    // but one of `ShowReport`.
    if (index != 0 && index != 2)
        return;
    // Declared outside the `try` so that the handlers can drop the busy pointer before they show a
    // message. It is optional because it also has to go away for the letter-head question and come
    // back afterwards.
    std::optional<ui::BusyPointer> busy;
    try {
        busy.emplace(this);
        db::Connection& c = connection();
        // Read again at each print or view, so changes made while the window stays open are picked
        // up. The results go into the members first, because `source` and `optionRun` take them
        // from there.
        const PatientFacts facts = PrintReads::read(c, AdmissionNumber, HospNum, site(), ui::now().date());
        PatientAge = facts.PatientAge;
        PatientControlNum = facts.PatientControlNum;
        PatientRemarks = facts.PatientRemarks;
        ModVELK::LoadHeadInfo(c);

        const int option = SelectedOption();
        const QString userCode = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : ModVELK::EmployeeCode;
        const QString userName = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeename() : QString();
        try {
            // The footer is saved for a preview as well as for a print, and before the option is
            // looked up, so typed lines are kept even when the chosen statement is not available.
            m_footer.save(c, AdmissionNumber, footerTexts(), userCode, userName);
        } catch (...) {
            showFooterLines(); // the lines saved before the failure show their new writer
            // Rethrown so that the handlers below report the failure; no statement is shown after
            // a failed footer save.
            throw;
        }
        for (int i = 0; i < kFooterLines; ++i)
            lblUser[i]->setText(m_footer.writers[i]);

        const auto& table = statementOptions();
        const auto entry = table.find(option);
        if (entry == table.end()) {
            busy.reset();
            ui::msgBox(QLatin1String(app::commands::notAvailableText), ui::Information,
                       QLatin1String(app::commands::notAvailableTitle));
            return;
        }

        // Has to outlive `run`, which stores only its address; so do the connection and the
        // window.
        ReportCalls reports;
        OptionRun run = optionRun(c, facts, reports);
        run.option = option;
        if (siteRules(site()).asksLetterHead && asksLetterHead(option)) {
            busy.reset();
            // The second button, No, is the default, so pressing Enter gives "N". The busy pointer
            // is off while the question waits and returns for the load.
            const ui::Answer a = ui::msgBox(QStringLiteral("Are you using paper with letter head?"),
                                            ui::YesNo | ui::Question | ui::DefaultButton2);
            run.letterHead = a == ui::Answer::Yes ? QStringLiteral("Y") : QStringLiteral("N");
            busy.emplace(this);
        }
        entry->second.load(run);
        // `run` holds its own copy of the remarks, so a text the load puts there reaches the
        // window only through this line.
        PatientRemarks = run.patientRemarks; // the block summary puts its own text there
        busy.reset();
        ModVELK::ShowReport(run.showGroupTree, QLatin1String(kViewerCaption), index == 0, true);
    } catch (const db::Error& e) {
        busy.reset();
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The statement could not be prepared."), e, QStringLiteral("Error"), u"statements");
    } catch (const std::exception& e) {
        busy.reset();
        ui::setMousePointer(ui::Pointer::Default, this);
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical, QStringLiteral("Error"));
    }
}

// What every option's load reads of the window as it stands now.
OptionRun frmStatementOfAccountOptions::optionRun(db::Connection& c, const PatientFacts& facts, ReportCalls& reports)
{
    const QString userCode = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : ModVELK::EmployeeCode;
    OptionRun run;
    run.source = source();
    run.reportFolder = ModVELK::ReportPath;
    run.withPersonalPayment = chkWIthPersonalPayment->isChecked();
    run.tabularFormat = mnuFormat1->isChecked();
    run.creditLineText = facts.CreditLineText;
    run.patientControlNum = PatientControlNum;
    run.patientRemarks = PatientRemarks;
    run.window = this;
    run.companies.primary = PrimaryCompany;
    run.companies.primaryAmount = PrimaryAmount;
    // Gathers the separately named members into arrays, keeping company `i` beside amount `i`.
    // Blank names are kept here, unlike in the company list, so the two positions do not
    // correspond.
    const QString* names[5] = {&Company1, &Company2, &Company3, &Company4, &Company5};
    const QString* amounts[5] = {&Amount1, &Amount2, &Amount3, &Amount4, &Amount5};
    for (int i = 0; i < 5; ++i) {
        run.companies.names[i] = *names[i];
        run.companies.amounts[i] = *amounts[i];
    }
    run.site = site();
    run.isHMOTabular = ModVELK::HospitalInfo.isHMOTabular;
    run.userCode = userCode;
    run.userPosition = ModVELK::CurrentUser ? ModVELK::CurrentUser->Position() : QString();
    run.connection = &c;
    run.reports = &reports;
    // Passed by address so that a load can write the chosen company's amount straight into the
    // window.
    run.selectedCompanyAmount = &SelectedCompanyAmount;
    return run;
}

// Prepares the same facts and run as `cmdOptions_Click`, but saves no footer, asks no letter-head
// question and leaves showing the report to the caller. The option number comes from `complete`,
// not from the selected button.
bool frmStatementOfAccountOptions::runSummary(const std::function<bool(OptionRun&)>& load, bool complete)
{
    std::optional<ui::BusyPointer> busy;
    try {
        busy.emplace(this);
        db::Connection& c = connection();
        const PatientFacts facts = PrintReads::read(c, AdmissionNumber, HospNum, site(), ui::now().date());
        PatientAge = facts.PatientAge;
        PatientControlNum = facts.PatientControlNum;
        PatientRemarks = facts.PatientRemarks;
        ModVELK::LoadHeadInfo(c);
        ReportCalls reports;
        OptionRun run = optionRun(c, facts, reports);
        run.option = complete ? 4 : 1;
        const bool loaded = load(run);
        PatientRemarks = run.patientRemarks;
        // False can mean that `load` found nothing to do or that an error occurred; in the second
        // case the message has already been shown, so the caller need not add one.
        return loaded;
    } catch (const db::Error& e) {
        busy.reset();
        ui::setMousePointer(ui::Pointer::Default, this);
        app::reportDatabaseError(QStringLiteral("The summary could not be prepared."), e, QStringLiteral("Error"), u"statements");
    } catch (const std::exception& e) {
        busy.reset();
        ui::setMousePointer(ui::Pointer::Default, this);
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical, QStringLiteral("Error"));
    }
    return false;
}

// Checks come before any action: an unknown key does nothing, an option that is hidden or disabled
// beeps, and one without a load shows a message. F12 beeps, for example, unless the account has
// several companies, because option 10 is disabled.
void frmStatementOfAccountOptions::functionKey(int key)
{
    const int option = optionOfKey(key);
    if (option < 0)
        return;
    QRadioButton* button = optOptions[option];
    // An option the window hides or disables for this account or site is not printed by its key.
    if (!button->isEnabled() || !button->isVisibleTo(this)) {
        QApplication::beep();
        return;
    }
    // An option whose format is not built yet says so once, without a preview before it.
    if (!statementOptions().count(option)) {
        ui::msgBox(QLatin1String(app::commands::notAvailableText), ui::Information,
                   QLatin1String(app::commands::notAvailableTitle));
        return;
    }
    // Selecting an option previews it first; the print follows.
    if (!button->isChecked())
        button->click();
    // `click()` runs the whole preview before it returns, so the window's state is tested again
    // before printing. An option already selected skips the preview: right after opening, F6
    // prints option 6 at once, while F1 previews option 0 and then prints it.
    if (isLoaded() && button->isChecked())
        cmdOptions_Click(0);
}

void frmStatementOfAccountOptions::cmdSelect_Click()
{
    // This window goes first, as it may be standing modal over the ledger. Nothing of this object
    // is used afterwards, and a ledger that is not loaded is simply passed over.
    unload();
    if (auto* ledger = ui::loadedForm<ledger::frmPatientsLedger>())
        ledger->unload();
}

} // namespace statements
