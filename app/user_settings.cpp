/*
 * Runs a window that edits one employee's rights for one program. formLoad settles the tab,
 * findUser looks an employee up and fills the boxes, and SaveRights writes the ticks back and
 * empties the window for the next employee. kBoxes and tab() tie these steps together: they say
 * which boxes belong to a tab and which database column stands behind each right. m_loadedUser
 * marks whose rights are on screen; it is set only after a successful search, and typing another
 * code clears it, so SaveRights then has nothing to save. UserSettingsStore does the database
 * work.
 */
#include "app/user_settings.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "app/rights.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The column serves twice: as the key into the rights that LoadRights reads and, through
// position(), as the place among the values that SaveRights sends. It must therefore be one of
// UserSettingsStore::columns(). A column may recur on several tabs ("Reports" is box 7, 12 and
// 27), since each tab reads and writes the row of its own form type.
struct Box {
    const char* caption;
    const char* column; // null for a tab's "Check All"
};

// The 43 boxes by index: CASHIER 0 to 8, BILLING 9 to 25, VELK 26 to 42.
const Box kBoxes[43] = {
    {"Edit Official Receipt", "ORCancellation"},
    {"Clearance Slip", "ClearanceSlip"},
    {"Refund Entry", "Refund"},
    {"Build File", "BuildFile"},
    {"Computerized Official Receipt", "ComputerizedOR"},
    {"Manual Official Receipt", "ManualOR"},
    {"Temporary Official Receipt", "TemporaryOR"},
    {"Reports", "Reports"},
    {"Check All", nullptr},
    {"Check All", nullptr},
    {"Verification", "Verify"},
    {"Build File", "BuildFile"},
    {"Reports", "Reports"},
    {"Close / Open Bill", "Discharge"},
    {"Consolidate / Unconsolidate Bill", "Consolidate"},
    {"Partition Account", "PartitionAccount"},
    {"Update Account", "UpdateAccount"},
    {"Statement of Accounts", "SOA"},
    {"Clearance Slip", "ClearanceSlip"},
    {"Update Discharge Notice", "ClearanceOverride"},
    {"Discharge Notice", "HPBS"},
    {"Revoke Discharge Notice", "RevokeHBPS"},
    {"Request of Payment", "PaymentRequest"},
    {"Discount Computation", "ComputeDiscount"},
    {"Update Bill", "UpdateBill"},
    {"Adjust Bill", "AdjustBill"},
    {"Check All", nullptr},
    {"Reports", "Reports"},
    {"Master File", "MasterFile"},
    {"Patient Ledger", "PatientLedger"},
    {"Payment Allocation", "Allocation"},
    {"Block / Unblock Patient", "Blocklist"},
    {"Update Bill", "UpdateBill"},
    {"Adjust Bill", "AdjustBill"},
    {"Credit Investigation File", "CIFile"},
    {"Manual Posting of Receivable", "ManualAR"},
    {"Update Account", "UpdateAccount"},
    {"Partition Account", "PartitionAccount"},
    {"Recompute Bill", "RecomputeBill"},
    {"Statement of Accounts", "SOA"},
    {"Build File", "BuildFile"},
    {"Verification", "Verify"},
    {"Open for Late Charges", "OpenLateCharge"},
};

// The boxes "Check All" ticks or clears, per tab. On the VELK tab "Open for Late Charges"
// keeps its state.
struct Range {
    // Both ends are included: {27, 41} covers 15 boxes and stops before box 42.
    int from, to;
};
const Range kCheckAllRange[3] = {{0, 7}, {10, 25}, {27, 41}};

const char* const kTabCaptions[3] = {"CASHIER", "BILLING", "VELK"};

} // namespace

using app::UserSettingsStore;

// The index must be 0 to 2 and is not checked; currentTab keeps -1 away from here. The table is
// static, so the pointers that currentTab hands out stay valid.
const frmUserSettings::Tab& frmUserSettings::tab(int index)
{
    static const Tab kTabs[3] = {
        {0, 8, 8, 2, QStringLiteral("1"), QStringLiteral("47"), QStringLiteral("Cashier Settings has been successfully saved.")},
        {9, 25, 9, 0, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Billing Settings has been successfully saved.")},
        {26, 42, 26, 4, QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("VELK Settings has been successfully saved.")},
    };
    return kTabs[index];
}

// Case does not matter but blanks do: "velk" gives 2, "VELK " gives -1.
int frmUserSettings::tabOf(const QString& formType)
{
    const QString upper = formType.toUpper();
    if (upper == QLatin1String("CASHIER"))
        return 0;
    if (upper == QLatin1String("BILLING"))
        return 1;
    if (upper == QLatin1String("VELK"))
        return 2;
    return -1;
}

// Null when the form type matched no tab; EnableRights, LoadRights and SaveRights then leave
// everything as it is.
const frmUserSettings::Tab* frmUserSettings::currentTab() const { return m_tab < 0 ? nullptr : &tab(m_tab); }

frmUserSettings::frmUserSettings() : ui::Form(QStringLiteral("frmUserSettings"))
{
    setWindowTitle(QStringLiteral("Financial User Settings"));
    // There are 1,440 twips to the inch, so this is 5 inches.
    setMinimumWidth(ui::twipsToPixels(7200));

    fraUserInfo = new QGroupBox(QStringLiteral(" USER INFO "), this);
    fraUserInfo->setObjectName(QStringLiteral("fraUserInfo"));
    lblUserID = new QLabel(QStringLiteral(" User ID"), fraUserInfo);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    for (int i = 0; i < 2; ++i) {
        txtFileValue[i] = new QLineEdit(fraUserInfo);
        txtFileValue[i]->setObjectName(ui::controlName(QStringLiteral("txtFileValue"), i));
    }
    txtFileValue[0]->setMaxLength(10);
    txtFileValue[1]->setReadOnly(true);
    txtFileValue[1]->setFocusPolicy(Qt::NoFocus);
    lblUserID->setBuddy(txtFileValue[0]);
    cmdHeld = new QPushButton(QStringLiteral("..."), fraUserInfo);
    cmdHeld->setObjectName(QStringLiteral("cmdHeld"));
    cmdHeld->setFixedWidth(ui::twipsToPixels(400));
    // In a dialog an auto-default button is pressed by Enter, which would run findUser a second
    // time after returnPressed.
    cmdHeld->setAutoDefault(false);
    auto* user = new QGridLayout(fraUserInfo);
    user->addWidget(lblUserID, 0, 0);
    user->addWidget(txtFileValue[0], 0, 1);
    user->addWidget(cmdHeld, 0, 2);
    user->addWidget(txtFileValue[1], 1, 1, 1, 2);
    user->setColumnStretch(1, 1);

    tabSettings = new QTabWidget(this);
    tabSettings->setObjectName(QStringLiteral("tabSettings"));
    for (int i = 0; i < 43; ++i) {
        chkCashier[i] = new QCheckBox(QString::fromLatin1(kBoxes[i].caption), this);
        chkCashier[i]->setObjectName(ui::controlName(QStringLiteral("chkCashier"), i));
    }
    const char* const optionCaptions[2] = {"&OK    ", "&Cancel"};
    for (int i = 0; i < 6; ++i) {
        optOptions[i] = new QPushButton(QString::fromLatin1(optionCaptions[i % 2]), this);
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
    }
    // The boxes and buttons start as children of the window. Adding their layouts to the page's
    // layout makes them children of the page, so disabling a page in formLoad disables them as
    // well.
    for (int t = 0; t < 3; ++t) {
        const Tab& range = tab(t);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tabSettingsPage_%1").arg(t));
        auto* boxes = new QGridLayout;
        // "Check All" heads the tab; the rights follow in two columns, in index order.
        boxes->addWidget(chkCashier[range.checkAll], 0, 0, 1, 2);
        int n = 0;
        for (int i = range.first; i <= range.last; ++i) {
            if (i == range.checkAll)
                continue;
            // Counted by n, not i, so "Check All" leaves no gap: n = 0 goes to row 1, column 0, n
            // = 1 beside it, and n = 2 starts row 2. Box 42 has n = 15 and lands in row 8, column
            // 1.
            boxes->addWidget(chkCashier[i], 1 + n / 2, n % 2);
            ++n;
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        // An OK button has an even index and its Cancel the next one: BILLING uses 0 and 1,
        // CASHIER 2 and 3, VELK 4 and 5. The click handler tells them apart by index % 2.
        buttons->addWidget(optOptions[range.ok]);
        buttons->addWidget(optOptions[range.ok + 1]);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(boxes);
        layout->addStretch();
        layout->addLayout(buttons);
        tabSettings->addTab(page, QString::fromLatin1(kTabCaptions[t]));
    }

    lblInstruction = new QLabel(
        QStringLiteral("Select the desired options by clicking on the Check Box then Click OK or Press Alt + O to save "
                       "changes otherwise Click Cancel or Press Alt + C to Close Form."),
        this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setTextFormat(Qt::PlainText);
    lblInstruction->setWordWrap(true);

    auto* page = new QVBoxLayout(this);
    page->addWidget(fraUserInfo);
    page->addWidget(tabSettings, 1);
    page->addWidget(lblInstruction);

    connect(txtFileValue[0], &QLineEdit::returnPressed, this, [this] { findUser(); });
    connect(cmdHeld, &QPushButton::clicked, this, [this] { findUser(); });
    // The name box is watched too, so userTextChanged also runs when findUser or SaveRights sets
    // or clears it.
    for (QLineEdit* box : txtFileValue)
        connect(box, &QLineEdit::textChanged, this, [this] { userTextChanged(); });
    for (int t = 0; t < 3; ++t) {
        const int box = tab(t).checkAll;
        // toggled fires for changes made by code as well, so unticking "Check All" in SaveRights
        // also passes through checkAll.
        connect(chkCashier[box], &QCheckBox::toggled, this, [this, box](bool ticked) { checkAll(box, ticked); });
    }
    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int index) {
        // Escape and the close box press Cancel too: ticked rights are not lost without a question.
        if (index % 2 == 1) {
            if (m_loaded.mayLeave(*this, windowTitle()))
                unload();
        } else
            SaveRights();
    });
}

void frmUserSettings::formLoad()
{
    for (int t = 0; t < 3; ++t)
        tabSettings->widget(t)->setEnabled(false);
    // FormType is read only here; changing it later does not move the window to another tab until
    // formLoad runs again.
    m_tab = tabOf(FormType);
    if (m_tab >= 0) {
        // Only the program's own tab is shown: the others could not be used anyway.
        tabSettings->widget(m_tab)->setEnabled(true);
        // Selected before the others are hidden, so that the tab widget need not pick a new
        // current tab by itself.
        tabSettings->setCurrentIndex(m_tab);
        for (int t = 0; t < 3; ++t)
            tabSettings->setTabVisible(t, t == m_tab);
    }
    EnableRights(false);
    // Taken after the boxes were unticked, so an untouched window counts as unchanged when Cancel
    // is pressed.
    m_loaded.take(*this);
}

void frmUserSettings::formActivate() { txtFileValue[0]->setFocus(); }

// Asked for at each use, so the window keeps no connection of its own. CurrentUser must be set by
// then.
db::Connection& frmUserSettings::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

// Unticks the rights whichever way it is called: before a load, so that no tick of the previous
// employee remains, and on the return to the state without a user. "Check All" is enabled and
// disabled with the rest but keeps its tick.
void frmUserSettings::EnableRights(bool enabled)
{
    const Tab* t = currentTab();
    if (!t)
        return;
    for (int i = t->first; i <= t->last; ++i) {
        chkCashier[i]->setEnabled(enabled);
        if (i != t->checkAll)
            chkCashier[i]->setChecked(false);
    }
    optOptions[t->ok]->setEnabled(enabled);
}

// Relies on EnableRights having unticked the boxes: for an employee without a row it returns
// early, and the window shows no rights granted.
void frmUserSettings::LoadRights(const QString& user)
{
    const Tab* t = currentTab();
    if (!t)
        return;
    const auto rights = UserSettingsStore(connection()).load(user, t->code);
    if (!rights)
        return;
    // at() throws for a name that load did not put in the map, so a new box needs its column in
    // UserSettingsStore::columns() first.
    for (int i = t->first; i <= t->last; ++i)
        if (const char* column = kBoxes[i].column)
            chkCashier[i]->setChecked(rights->at(QLatin1String(column)));
}

void frmUserSettings::findUser()
{
    if (txtFileValue[0]->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."), ui::Information,
                   QStringLiteral("Information"));
        txtFileValue[0]->setFocus();
        return;
    }
    const Tab* t = currentTab();
    // Without a tab the search uses "7", the same department as the VELK tab.
    const QString department = t ? t->department : QStringLiteral("7");
    try {
        const auto found = UserSettingsStore(connection()).search(department, txtFileValue[0]->text());
        if (!found) {
            ui::msgBox(QStringLiteral("Employee(s) not found."), ui::Critical, QStringLiteral("Message"));
            // Clearing the box fires userTextChanged, which also drops an employee shown from an
            // earlier search.
            txtFileValue[0]->clear();
            txtFileValue[0]->setFocus();
            return;
        }
        // Emptied first: otherwise userTextChanged would take the setText below for another code
        // typed over the loaded one and reset the window halfway through.
        m_loadedUser.clear();
        txtFileValue[0]->setText(found->id);
        txtFileValue[1]->setText(found->name);
        EnableRights(true);
        // Taken from the box, trimmed and cut to its 10 characters, because that is the form
        // userTextChanged compares with.
        m_loadedUser = txtFileValue[0]->text().trimmed();
        LoadRights(txtFileValue[0]->text());
        // The ticks just loaded become the state that later changes are measured against.
        m_loaded.take(*this);
    } catch (const db::Error& e) {
        // The window stays usable: the state without a user, the typed text kept.
        m_loadedUser.clear();
        txtFileValue[1]->clear();
        EnableRights(false);
        app::reportDatabaseError(QStringLiteral("The user could not be looked up."), e, QStringLiteral("Warning!"), u"app");
        txtFileValue[0]->setFocus();
    }
}

void frmUserSettings::userTextChanged()
{
    const QString user = txtFileValue[0]->text().trimmed();
    // The boxes belong to the employee who was found: a blank user box, or a different code
    // typed over it, returns to the state without a user, so that one employee's rights are
    // never saved under another's code. The new code is taken with Enter or "...".
    const bool otherUser = !m_loadedUser.isEmpty() && user.compare(m_loadedUser, Qt::CaseInsensitive) != 0;
    if (!user.isEmpty() && !otherUser)
        return;
    // Emptied before the name box, because clearing that box calls this method again; the nested
    // call then finds no loaded user and nothing further to reset.
    m_loadedUser.clear();
    txtFileValue[1]->clear();
    EnableRights(false);
}

// Finds the tab that owns the box and sets its range: ticking box 26 matches the third tab and
// ticks 27 to 41. Each box can still be changed singly afterwards.
void frmUserSettings::checkAll(int box, bool ticked)
{
    for (int t = 0; t < 3; ++t) {
        if (tab(t).checkAll != box)
            continue;
        for (int i = kCheckAllRange[t].from; i <= kCheckAllRange[t].to; ++i)
            chkCashier[i]->setChecked(ticked);
    }
}

bool frmUserSettings::SaveRights()
{
    const Tab* t = currentTab();
    if (!t || m_loadedUser.isEmpty())
        return false;
    // All values start as false, so a column without a box on this tab, such as the three spares,
    // is sent as 0.
    UserSettingsStore::Values values{};
    // The box order differs from the save order, so each value is placed by column name: box 0
    // (ORCancellation) goes to position 16, box 42 (OpenLateCharge) to 31.
    for (int i = t->first; i <= t->last; ++i)
        if (const char* column = kBoxes[i].column)
            values[static_cast<size_t>(UserSettingsStore::position(QLatin1String(column)))] = chkCashier[i]->isChecked();
    try {
        UserSettingsStore(connection()).save(m_loadedUser, t->code, values);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The user's rights could not be saved."), e, QStringLiteral("Warning!"), u"app");
        // The employee and the ticks stay as they are, so OK can be pressed again.
        return false;
    }
    ui::msgBox(t->savedText, ui::Information, QStringLiteral("Message"));

    // This comparison has to come before the boxes are cleared, since clearing the user box
    // empties m_loadedUser.
    const QString self = ModVELK::CurrentUser->employeecode();
    // The user's own rights show in the main window at once, not at its next activation.
    if (m_loadedUser.compare(self, Qt::CaseInsensitive) == 0)
        ModVELK::ApplyUserRights(self, QStringLiteral("3"));

    txtFileValue[0]->clear(); // clears the name box and the rights too
    txtFileValue[1]->clear();
    chkCashier[t->checkAll]->setChecked(false);
    EnableRights(false);
    txtFileValue[0]->setFocus();
    // The emptied window is the new starting point, so Cancel does not ask about rights already
    // saved.
    m_loaded.take(*this);
    return true;
}

namespace {
// Built with the program's static objects; it pairs the form's name with a function that creates
// the window.
const ui::CatalogEntry frmUserSettingsEntry(QStringLiteral("frmUserSettings"), [] { return std::make_unique<frmUserSettings>(); });
} // namespace
