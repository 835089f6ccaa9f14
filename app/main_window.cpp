/*
 * Builds the main window and adapts it to the site and the user. The constructor makes the menus,
 * toolbar and status bar; formLoad then fills the status text, brings in the patient list, applies
 * the site's rules and starts the clock. Menu items are kept in a map by name and the rules reach
 * them through it, so a name must be the same in both places. Clicks that carry a command meet in
 * runCommand, which turns errors into messages. formActivate applies the user's rights again at
 * each activation, and formUnload stops the clock and logs out.
 */
#include "app/main_window.h"
#include "app/database_error.h"
#include "platform/ui/window_catalog.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/rights.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/typed_work.h"
#include "platform/ui/workstation.h"
#include <QAction>
#include <QDateTime>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The toolbar's fallback icons live in the app library, which is static: its resources are
// linked only when something names them.
static void initIconResources() { Q_INIT_RESOURCE(talmeron_icons); }

namespace app {

namespace {

// One row of the toolbar table. The texts are plain Latin-1 literals, turned into QString when the
// toolbar is built. The table's first row is left blank so that positions count from 1; its
// pointers are null, so it must not be read as a button.
struct ToolbarButton {
    const char* key;     // empty: a separator
    const char* toolTip; // empty: none
    // Looked up first in the desktop's icon theme; ownIcon serves when the theme has no such icon.
    const char* themeIcon;
    const char* ownIcon; // the file under :/icons
    // True gives the button a menu with Select and New, and leaves its face without a command.
    bool dropDown;
};

// The toolbar by position: the site rules and the rights address buttons by it.
const ToolbarButton kToolbarButtons[19] = {
    {},
    {"ORDataCorrection", "OR Data Correction", "accessories-text-editor", "or-correction", false},
    {"Verification", "Verification", "edit-find", "verification", false},
    {"ChargeSlip", "Charge Slip Reprinting", "document-print", "charge-slip", false},
    {"", "", "", "", false},
    {"ConsolidatedAR", "Consolidated AR Patients", "x-office-spreadsheet", "consolidated-ar", false},
    {"PatientProfile", "Patient's Profile", "x-office-address-book", "patient-profile", true},
    {"Blocklist", "Blocklist/Revoke Blocklisting", "process-stop", "blocklist", false},
    {"ManualPosting", "Manual Posting", "document-new", "manual-posting", true},
    {"", "", "", "", false},
    {"UpdateAccount", "Update Account Number", "document-properties", "update-account", false},
    {"Zoning", "Zoning Entry", "go-home", "zoning", false},
    {"PxLedger", "Patient's Ledger", "x-office-document", "ledger", false},
    {"CIFile", "CI File", "system-search", "ci-file", false},
    {"ER", "ER Findings", "emblem-important", "er-findings", false},
    {"Registration", "Manual Posting of Receivables", "list-add", "registration", false},
    {"Transfer", "Transfer to Other Account", "mail-forward", "transfer", false},
    {"RevTrans", "", "accessories-calculator", "revenue", false},
    {"DocDiscRef", "Doctors Referral Discount", "emblem-default", "referral", false},
};

// The platform style, but a greyed menu item can be reached with the arrow keys.
class GreyedItemsReachable : public QProxyStyle {
public:
    // QMenu asks the style whether a disabled item may become the active one; answering 1 lets the
    // arrow keys stop there. Other hints go on to the platform style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returned) const override
    {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // The styles draw no selection on a greyed item: the arrow reached it (its reason showed in
    // the status bar) but the clerk could not see where it rested. It gets a frame in the
    // selection's colour.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // The platform style paints first, so that the frame added below lies on top of the item
        // and is not painted over.
        QProxyStyle::drawControl(element, option, painter, widget);
        // The frame is for one case: a menu item that is selected and not enabled. An enabled item
        // already shows its selection, and other controls are left as the platform style drew
        // them.
        if (element != CE_MenuItem || !(option->state & State_Selected) || (option->state & State_Enabled))
            return;
        // The cast gives null when the option is not a menu item's; separators are left out as
        // well, since they have no text to point at.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item || item->menuItemType == QStyleOptionMenuItem::Separator)
            return;
        // The painter is shared with whatever is drawn next, so the pen and brush set here are put
        // back by the restore below.
        painter->save();
        // The colour comes from the Active group on purpose: the disabled item's own colour group
        // may show the highlight greyed, which would hide the frame again.
        painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // A pen 2 wide paints 1 to either side of its line, so the rectangle is drawn in by 1. For
        // an item of 200 by 24 the line runs from 1 to 199 and 1 to 23, and the paint just reaches
        // the item's edges.
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

QIcon buttonIcon(const ToolbarButton& b)
{
    // The fallback is read from the program's resources, so initIconResources must have run before
    // the first button is made; the constructor sees to that.
    return QIcon::fromTheme(QLatin1String(b.themeIcon),
                            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(b.ownIcon))));
}

} // namespace

// Translates a toolbar key into the name of the command to run, mostly that of the menu item doing
// the same work. "PatientProfileNew" gives "mnuCompanyProfileNew", and both "Registration" and
// "ManualPostingNew" give "mnuManualPostingNew". A key that is not in the table comes back
// unchanged, as "Zoning" does.
QString frmMain::toolbarCommand(const QString& key)
{
    // Built once, at the first call, and shared by later ones. The drop-down buttons appear with
    // their choice attached (Select or New), because their bare keys are not connected to a
    // command.
    static const QHash<QString, QString> kCommands = {
        {QStringLiteral("ORDataCorrection"), QStringLiteral("mnuORCollectionEntry")},
        {QStringLiteral("Verification"), QStringLiteral("mnuVerification")},
        {QStringLiteral("ChargeSlip"), QStringLiteral("mnuReprintSlip")},
        {QStringLiteral("ConsolidatedAR"), QStringLiteral("mnuConsolidatedPatientsAR")},
        {QStringLiteral("PatientProfileSelect"), QStringLiteral("mnuCompanyProfileSelect")},
        {QStringLiteral("PatientProfileNew"), QStringLiteral("mnuCompanyProfileNew")},
        {QStringLiteral("Blocklist"), QStringLiteral("mnuBlocklist")},
        {QStringLiteral("ManualPostingSelect"), QStringLiteral("mnuManualPostingSelect")},
        {QStringLiteral("ManualPostingNew"), QStringLiteral("mnuManualPostingNew")},
        {QStringLiteral("UpdateAccount"), QStringLiteral("mnuUpdateOfAccountNumber")},
        {QStringLiteral("PxLedger"), QStringLiteral("mnuPatientsLedger")},
        {QStringLiteral("Registration"), QStringLiteral("mnuManualPostingNew")},
        {QStringLiteral("Transfer"), QStringLiteral("mnuPartitionAccount")},
    };
    // Zoning, CIFile, ER, RevTrans and DocDiscRef are commands of their own.
    return kCommands.value(key, key);
}

// The order matters: the resources come before the toolbar's icons, the inner frame before the
// parts placed in it, and the menu style before the menus that use it. Nothing here needs a
// logged-in user; what depends on the user or the site waits for formLoad.
frmMain::frmMain() : ui::Form(QStringLiteral("frmMain"))
{
    // Without this call the linker may drop the icon resources of the static library, and a button
    // whose icon is not in the theme would stay blank.
    initIconResources();
    setWindowTitle(QStringLiteral("TALMERON"));
    resize(1200, 680); // within a laptop screen under its task bar; the run maximizes it

    // A main window inside the form gives the toolbar, the dock and the status bar their
    // usual places; the form keeps the program's window life cycle.
    m_frame = new QMainWindow(this);
    m_frame->setObjectName(QStringLiteral("frmMainFrame"));
    m_frame->setWindowFlags(Qt::Widget); // a QMainWindow is made a window of its own at first
    // Changing the window flags hides a widget, so the frame is made visible again explicitly.
    m_frame->setVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // The area for child windows fills the middle of the frame; fillWindowMenu lists its
    // subwindows ahead of the free-standing windows.
    m_mdi = new QMdiArea(m_frame);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_frame->setCentralWidget(m_mdi);

    m_dock = new QDockWidget(m_frame);
    m_dock->setObjectName(QStringLiteral("dckPatientList"));
    // With no features set the user can neither close, move nor float the list, so no command is
    // needed to bring it back.
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_dock->setTitleBarWidget(new QWidget(m_dock)); // the list brings its own captions
    m_frame->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_dock->hide(); // until the patient list moves in

    // The office's menus let the arrow keys stop on a greyed item, so that its reason shows in
    // the status bar for a clerk who does not use the mouse; Enter on it still does nothing.
    m_menuStyle = new GreyedItemsReachable;
    // QWidget::setStyle does not take ownership of a style, and many menus share this one. Making
    // the form its parent keeps it alive as long as the menus and deletes it once.
    m_menuStyle->setParent(this);
    buildMenus();
    buildToolbar();
    buildStatusBar();
}

// ---- menus ---------------------------------------------------------------------------------

QMenu* frmMain::addMenu(QMenu* parent, const QString& name, const QString& caption, bool shown)
{
    // A null parent means the menu bar itself; otherwise the new menu becomes a submenu of the
    // parent.
    QMenu* menu = parent ? parent->addMenu(caption) : m_menuBar->addMenu(caption);
    // The bar's own entries are remembered in order of creation, because ApplySiteRules takes them
    // off the bar and needs the full list to put the shown ones back.
    if (!parent)
        m_topLevel << menu->menuAction();
    // The menu and the action that opens it are two objects. The suffix keeps their names apart:
    // for File the action is "mnuFile" and the menu "mnuFile_menu".
    menu->setObjectName(name + QStringLiteral("_menu"));
    // An item greyed by the user's rights says why when pointed at; the others show no tip.
    menu->setToolTipsVisible(true);
    // A style set on a widget is not handed down to a menu in the way a font is, so each menu made
    // here is given it directly.
    menu->setStyle(m_menuStyle);
    // The action, not the QMenu, carries the visible and enabled state. It is therefore what gets
    // the plain name and goes into the map, and hiding it puts the whole submenu out of reach.
    QAction* a = menu->menuAction();
    a->setObjectName(name);
    a->setVisible(shown);
    // The key is in upper case so that menuItem finds a name in any spelling of its letters. Two
    // items may not differ in case alone, as the map keeps one action for a key; m_itemOrder keeps
    // the names as written, in order of creation.
    m_items.insert(name.toUpper(), a);
    m_itemOrder << name;
    return menu;
}

QAction* frmMain::addItem(QMenu* parent, const QString& name, const QString& caption, bool shown, bool command)
{
    // With a null parent the item sits on the menu bar and acts at once when clicked, with no menu
    // opening below it. Verification is made this way.
    QAction* a = parent ? parent->addAction(caption) : m_menuBar->addAction(caption);
    if (!parent)
        m_topLevel << a;
    a->setObjectName(name);
    a->setVisible(shown);
    m_items.insert(name.toUpper(), a);
    m_itemOrder << name;
    // An item made with command false is listed and can be shown or hidden, but choosing it does
    // nothing. The name is captured by value because the reference passed in does not outlive this
    // call.
    if (command)
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

void frmMain::addSeparator(QMenu* parent, const QString& name)
{
    QAction* a = parent->addSeparator();
    // A separator without a name stays out of the map, so no rule can reach it. One that has to be
    // shown or hidden later needs a name.
    if (!name.isEmpty()) {
        a->setObjectName(name);
        m_items.insert(name.toUpper(), a);
        m_itemOrder << name;
    }
}

void frmMain::buildMenus()
{
    // The bar exists before the first addMenu or addItem, since both fall back to it when they get
    // a null parent.
    m_menuBar = new QMenuBar(m_frame);
    m_menuBar->setObjectName(QStringLiteral("mnuMain"));
    m_frame->setMenuBar(m_menuBar);
    // Passed as the "shown" argument, so its value is false. An item made with it still exists, is
    // in the map and has its command connected; a later setShown can bring it into view.
    const bool hidden = false;

    // &File
    QMenu* file = addMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    QMenu* master = addMenu(file, QStringLiteral("mnuMasterFile"), QStringLiteral("Masterfile"));
    // An item's name serves twice: as the key by which the rules find it and as the name of the
    // command it runs. Renaming one means renaming the command and the rules that mention it, and
    // toolbarCommand as well when a button leads to it, as here.
    addItem(master, QStringLiteral("mnuCompanyProfileNew"), QStringLiteral("New"));
    addItem(master, QStringLiteral("mnuCompanyProfileSelect"), QStringLiteral("Edit"));
    addItem(master, QStringLiteral("mnuBlocklist"), QStringLiteral("Blocklist/Revoke Blocklisting"));
    addItem(master, QStringLiteral("mnuConsolidatedPatientsAR"), QStringLiteral("Consolidated Patient's AR"));
    QMenu* confinement = addMenu(file, QStringLiteral("mnuConfinement"), QStringLiteral("&Confinement/consultation"));
    addItem(confinement, QStringLiteral("mnuManualPostingNew"), QStringLiteral("&New"));
    addItem(confinement, QStringLiteral("mnuManualPostingSelect"), QStringLiteral("&Edit"));
    addItem(confinement, QStringLiteral("mnuSOA"), QStringLiteral("Statement of Account"));
    addItem(confinement, QStringLiteral("mnuPatientsLedger"), QStringLiteral("&Patient's Ledger"));
    addItem(confinement, QStringLiteral("mnuUpdateOfAccountNumber"), QStringLiteral("Update of Account Number"));
    addItem(confinement, QStringLiteral("mnuPartitionAccount"), QStringLiteral("Partition Account"));
    // Kept for one site: ApplySiteRules hides it wherever the site is not RWZ.
    addItem(file, QStringLiteral("mnuSalaryDeduction"), QStringLiteral("Salary Deduction"));
    addSeparator(file);
    addItem(file, QStringLiteral("mnuUserSettings"), QStringLiteral("User Settings"));
    addItem(file, QStringLiteral("mnuPrinterSetup"), QStringLiteral("Printer Setup"));
    addSeparator(file);
    addItem(file, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    // &Verification: a command on the menu bar itself.
    addItem(nullptr, QStringLiteral("mnuVerification"), QStringLiteral("&Verification"));

    // &Payment Allocation
    QMenu* allocation = addMenu(nullptr, QStringLiteral("mnuPaymentAllocation"), QStringLiteral("&Payment Allocation"));
    addItem(allocation, QStringLiteral("mnuSubAllocationOfPayment"), QStringLiteral("Allocation of Payment"));
    addItem(allocation, QStringLiteral("mnuBatchAllocation"), QStringLiteral("Batch (per Invoice) Payment Allocation"));
    addItem(allocation, QStringLiteral("mnuAdjustmentCorrection"), QStringLiteral("Adjustment/Correction"));
    addItem(allocation, QStringLiteral("mnuApplyDepositPF"), QStringLiteral("Apply Deposit to Professional Fees"));

    // The two rental menus: "&Rental" for KTV, "Rental" for the other sites.
    QMenu* ktvRental = addMenu(nullptr, QStringLiteral("mnuKTVRental"), QStringLiteral("&Rental"));
    // The two rental menus share several captions but not their names, so "Batch Assess Doctor
    // Rentals" runs mnuKTVBatchAssess from this menu and mnuBatchAssess from the next one.
    addItem(ktvRental, QStringLiteral("mnuKTVBatchAssess"), QStringLiteral("Batch Assess Doctor Rentals"));
    addItem(ktvRental, QStringLiteral("mnuKTVChargeElectricBill"), QStringLiteral("Charge Electric Bill"));
    addItem(ktvRental, QStringLiteral("mnuKTVRentalReport"), QStringLiteral("Rental Report"));
    QMenu* rental = addMenu(nullptr, QStringLiteral("mnuRental"), QStringLiteral("Rental"));
    addItem(rental, QStringLiteral("mnuBatchAssess"), QStringLiteral("Batch Assess Doctor Rentals"));
    addItem(rental, QStringLiteral("mnuChargeElectricBill"), QStringLiteral("Charge Electric Bill"));
    addItem(rental, QStringLiteral("mnuIndividualAssess"), QStringLiteral("Individual Assessment"));
    addItem(rental, QStringLiteral("mnuPostPartialPayment"), QStringLiteral("Post Partial Payment"));
    addItem(rental, QStringLiteral("mnuRevokeAssessment"), QStringLiteral("Revoke Assessment"));
    addItem(rental, QStringLiteral("mnuRentalReport"), QStringLiteral("Rental Report"));
    addItem(rental, QStringLiteral("mnuMonthlyRentalReport"), QStringLiteral("Monthy Report"));

    // &Reports, first half: accounts, collections and statements.
    QMenu* reports = addMenu(nullptr, QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    addItem(reports, QStringLiteral("mnuSummaryofAccts"), QStringLiteral("Summary of Accounts"));
    // One rule on this menu covers its whole branch: when its action is hidden, Post Aging Data
    // and the Generate Report submenu cannot be reached either, although their own state stays
    // shown.
    QMenu* qo = addMenu(reports, QStringLiteral("mnuQO"), QStringLiteral("Quality Objective Report"));
    addItem(qo, QStringLiteral("mnuPosting"), QStringLiteral("Post Aging Data"));
    QMenu* genQa = addMenu(qo, QStringLiteral("mnuGenQA"), QStringLiteral("Generate Report"));
    addItem(genQa, QStringLiteral("mnuQAPart1"), QStringLiteral("QA Part 1"));
    addItem(genQa, QStringLiteral("mnuQAPart2"), QStringLiteral("QA Part 2"));
    addItem(genQa, QStringLiteral("mnuCompanyAging"), QStringLiteral("Company Aging"));

    QMenu* ar = addMenu(reports, QStringLiteral("mnuAccountsReceivable"), QStringLiteral("Accounts Receivable"));
    addItem(ar, QStringLiteral("mnuAccountsReceivableSummary"), QStringLiteral("Summary"));
    addItem(ar, QStringLiteral("mnuAccountsReceivableDetail"), QStringLiteral("Detail"));
    addItem(ar, QStringLiteral("mnuAccountsReceivableByClassification"), QStringLiteral("By Classification"));
    addItem(ar, QStringLiteral("mnuMonthlySummaryOfUnpaidBills"), QStringLiteral("Monthly Summary"));
    QMenu* arVer1 = addMenu(ar, QStringLiteral("mnuARVer1"), QStringLiteral("RWZ Ver 01"));
    addItem(arVer1, QStringLiteral("mnuARVer1Summary"), QStringLiteral("Summary"));
    addItem(arVer1, QStringLiteral("mnuARVer1Detailed"), QStringLiteral("Detailed"));
    // The name is written "mnuARVer02" while its sibling is "mnuARVer1" and its own items begin
    // with "mnuARVer2". A rule must use the exact name, because setShown throws for one it does
    // not find.
    QMenu* arVer2 = addMenu(ar, QStringLiteral("mnuARVer02"), QStringLiteral("RWZ Ver 02"));
    addItem(arVer2, QStringLiteral("mnuARVer2Summary"), QStringLiteral("Summary"));
    addItem(arVer2, QStringLiteral("mnuARVer2Detailed"), QStringLiteral("Detailed"));
    // This separator has a name, so it can be hidden together with the Schedule menu below it and
    // need not leave a stray line.
    addSeparator(ar, QStringLiteral("mnuAgingSeparator"));
    QMenu* schedule = addMenu(ar, QStringLiteral("mnuAgingSchedule"), QStringLiteral("Schedule"));
    addItem(schedule, QStringLiteral("mnuAgingSchedulebyYear"), QStringLiteral("By Year"));
    QMenu* byMonth = addMenu(schedule, QStringLiteral("mnuAgingScheduleByMonth"), QStringLiteral("By Month"));
    addItem(byMonth, QStringLiteral("mnuAgingScheduleByMonthDetailed"), QStringLiteral("Detailed"));
    addItem(byMonth, QStringLiteral("mnuAgingScheduleByMonthSummarized"), QStringLiteral("Summarized"));
    addItem(schedule, QStringLiteral("mnuAgingScheduleByAging"), QStringLiteral("By Aging"));

    QMenu* collection = addMenu(reports, QStringLiteral("mnuCollection"), QStringLiteral("Collection Reports"));
    // Created hidden, and none of the site rules in ApplySiteRules shows it.
    addItem(collection, QStringLiteral("mnuDailyColectionReport"), QStringLiteral("Daily Collection Report"), hidden);
    addItem(collection, QStringLiteral("mnuBreakdownOfDailyCollection"), QStringLiteral("Breakdown of Daily Collection"), hidden);
    addItem(collection, QStringLiteral("mnuPaymentSummaryReport"), QStringLiteral("Payment Allocation Summary"));
    addItem(collection, QStringLiteral("mnuPaymentAllocationVerification"), QStringLiteral("Payment Allocation Verification"));
    addItem(collection, QStringLiteral("mnuUnallocatedCollection"), QStringLiteral("Unallocated Collection"));
    addItem(collection, QStringLiteral("mnuDoubtfulAccountPayments"), QStringLiteral("Doubtful Account Payments"));
    addItem(collection, QStringLiteral("mnuBadDebtAccountpayments"), QStringLiteral("Bad Debt Account Payments"));
    addItem(collection, QStringLiteral("mnuScheduleOfCollections"), QStringLiteral("Schedule of Collections"), hidden);
    QMenu* mfc = addMenu(collection, QStringLiteral("mnuMedicalFeeCollectionMain"), QStringLiteral("Medical Fee Collection"));
    addItem(mfc, QStringLiteral("mnuMedicalFeeCollectionReport"), QStringLiteral("New"));
    addItem(mfc, QStringLiteral("mnuMedicalFeeCollectionReportReprint"), QStringLiteral("Reprint"));
    addItem(collection, QStringLiteral("mnuPerformanceCollectionReport"), QStringLiteral("Performance Collection Report"), hidden);
    addItem(collection, QStringLiteral("mnuBreakdownAnalysis"), QStringLiteral("Breakdown Analysis"), hidden);
    addSeparator(collection, QStringLiteral("mnuSeparatorCollection"));
    QMenu* companyPayment = addMenu(collection, QStringLiteral("mnuCompanyPayment"), QStringLiteral("Company Payment"));
    addItem(companyPayment, QStringLiteral("mnuCompanyPaymentDetail"), QStringLiteral("Detail"));
    addItem(companyPayment, QStringLiteral("mnuCompanyPaymentSummary"), QStringLiteral("Summary"));
    QMenu* overall = addMenu(collection, QStringLiteral("mnuOverCollection"), QStringLiteral("Overall Collection"));
    addItem(overall, QStringLiteral("mnuOverCollectionDetail"), QStringLiteral("Detail"));
    addItem(overall, QStringLiteral("mnuOverCollectionSummary"), QStringLiteral("Summary"));
    addSeparator(overall, QStringLiteral("mnuOverCollectionSeparator"));
    addItem(overall, QStringLiteral("mnuOverCollectionByYear"), QStringLiteral("By Year"));
    addItem(overall, QStringLiteral("mnuOverCollectionByMonth"), QStringLiteral("By Month"));
    QMenu* arCollection = addMenu(collection, QStringLiteral("mnuARCollection"), QStringLiteral("AR Collection"));
    addItem(arCollection, QStringLiteral("mnuARCollectionSummary"), QStringLiteral("Summary"));
    addItem(arCollection, QStringLiteral("mnuARCollectionDetailed"), QStringLiteral("Detailed"));
    QMenu* hospBill = addMenu(collection, QStringLiteral("mnuHospBill"), QStringLiteral("Hospital Bill Allocated Payments"));
    addItem(hospBill, QStringLiteral("mnuHBPayments"), QStringLiteral("Summary"));
    addItem(hospBill, QStringLiteral("mnuHBPaymentsDetailed"), QStringLiteral("Detailed"));
    addItem(collection, QStringLiteral("mnuAllocatedPF"), QStringLiteral("PF Allocated Payments"));

    QMenu* statement = addMenu(reports, QStringLiteral("mnuStatement"), QStringLiteral("Statement Of Account"));
    QMenu* openItems = addMenu(statement, QStringLiteral("mnuOpenItems"), QStringLiteral("Open Items"));
    // The name is also what runCommand passes on, so its spelling is binding: the command has to
    // be registered under "mnuInpatientOpenIems" exactly as it stands here.
    addItem(openItems, QStringLiteral("mnuInpatientOpenIems"), QStringLiteral("In Patient"));
    addItem(openItems, QStringLiteral("mnuOutPatientOpenItems"), QStringLiteral("Out Patient"));
    addItem(openItems, QStringLiteral("mnuAllOpenItems"), QStringLiteral("All"));
    QMenu* overallSoa = addMenu(statement, QStringLiteral("mnuStatementOfAccount"), QStringLiteral("Overall Statement of Accounts"));
    addItem(overallSoa, QStringLiteral("mnuInPatientSOA"), QStringLiteral("In Patient"));
    addItem(overallSoa, QStringLiteral("mnuOutPatientSOA"), QStringLiteral("Out Patient"));
    addItem(overallSoa, QStringLiteral("mnuAllSOA"), QStringLiteral("All"));
    addItem(overallSoa, QStringLiteral("mnuOverallSOAPersonal"), QStringLiteral("All Personal"));
    QMenu* unpaid = addMenu(statement, QStringLiteral("mnuSummaryOfUnpaidBills"), QStringLiteral("Summary of Unpaid Bills"));
    addItem(unpaid, QStringLiteral("mnuSOAInPatient"), QStringLiteral("In Patient"));
    addItem(unpaid, QStringLiteral("mnuSOAOutPatient"), QStringLiteral("Out Patient"));
    addItem(unpaid, QStringLiteral("mnuSOAAll"), QStringLiteral("All"));
    addItem(unpaid, QStringLiteral("mnuUnpaidNoNegative"), QStringLiteral("No Negative Amounts"));
    addItem(unpaid, QStringLiteral("mnuUnpaidBillsbyPeriod"), QStringLiteral("by Period"));
    addSeparator(unpaid, QStringLiteral("mnusep"));
    addItem(unpaid, QStringLiteral("mnuUnpaidbyInvoice"), QStringLiteral("by Invoice Number"));
    // Hidden from the start, and unlike the Subsidiary Ledger further down, no site rule brings it
    // into view.
    addItem(statement, QStringLiteral("mnuAgingbyCompany"), QStringLiteral("Aging by Company"), hidden);
    QMenu* summaryReport = addMenu(statement, QStringLiteral("mnuSummaryReport"), QStringLiteral("Summary Report"), hidden);
    // These two never had a command.
    addItem(summaryReport, QStringLiteral("mnuSummaryReportCompany"), QStringLiteral("Company"), true, false);
    // The two last arguments are shown and command: the item is visible inside its menu but has no
    // connection. Its parent menu is created hidden.
    addItem(summaryReport, QStringLiteral("mnuSummaryReportPersonal"), QStringLiteral("Personal"), true, false);
    addItem(statement, QStringLiteral("mnuOPDCharges"), QStringLiteral("Daily Charges"));
    addItem(statement, QStringLiteral("mnuRefund"), QStringLiteral("Refund"));
    QMenu* employees = addMenu(statement, QStringLiteral("mnuEmployeesReport"), QStringLiteral("Employees Report"));
    addItem(employees, QStringLiteral("mnuEmployees"), QStringLiteral("Employees"));
    addItem(employees, QStringLiteral("mnuEmployeesPayments"), QStringLiteral("Employees Payments"));
    addItem(employees, QStringLiteral("mnuEmployeesMeds"), QStringLiteral("Employees Medicines"));
    addItem(statement, QStringLiteral("mnuSOAVonkFormat"), QStringLiteral("Statement of Accounts-VONK format"), hidden);
    addItem(statement, QStringLiteral("mnuYMT"), QStringLiteral("YMT Format"));
    addItem(statement, QStringLiteral("mnuTransaction"), QStringLiteral("Transaction Report"));
    addItem(statement, QStringLiteral("mnuAccountLedger"), QStringLiteral("Account's Ledger"));
    // Hidden here and shown by the ZEKPO rule. The two items below are not hidden themselves, so
    // showing the menu is enough to offer them.
    QMenu* subsidiary = addMenu(statement, QStringLiteral("mnuSubsidiary"), QStringLiteral("Subsidiary Ledger"), hidden);
    addItem(subsidiary, QStringLiteral("mnuUnpaid"), QStringLiteral("Unpaid"));
    addItem(subsidiary, QStringLiteral("mnuFullyPaid"), QStringLiteral("Fully Paid"));

    // &Reports, second half: transmittals, aging, other and doctors' reports.
    QMenu* invoicing = addMenu(reports, QStringLiteral("mnuInvoicing"), QStringLiteral("Transmittal"));
    // The three older entries stay in the map but out of sight; New, Reprint and Cancellation are
    // what the menu offers.
    addItem(invoicing, QStringLiteral("mnuInvoicingIn"), QStringLiteral("In Patient"), hidden);
    addItem(invoicing, QStringLiteral("mnuInvoicingOut"), QStringLiteral("Out Patient"), hidden);
    addItem(invoicing, QStringLiteral("mnuInvoicingAll"), QStringLiteral("All"), hidden);
    addItem(invoicing, QStringLiteral("mnuInvoicingNew"), QStringLiteral("New"));
    addItem(invoicing, QStringLiteral("mnuInvoicingReprint"), QStringLiteral("Reprint"));
    addItem(invoicing, QStringLiteral("mnuInvoiceCancellation"), QStringLiteral("Cancellation"));
    addSeparator(invoicing, QStringLiteral("mnuEndorsementSeparator"));
    QMenu* trans = addMenu(invoicing, QStringLiteral("mnuTrans"), QStringLiteral("Transmittal Report"));
    addItem(trans, QStringLiteral("mnuEndorsementSummary"), QStringLiteral("Summary"));
    addItem(trans, QStringLiteral("mnuTransDetailed"), QStringLiteral("Detailed"));
    // This name and that of its Summary item lack the usual "mnu" at the front. The FURAQ rule
    // hides the menu by the name "HMOAR", so it must not be brought into line here alone.
    QMenu* hmoAr = addMenu(invoicing, QStringLiteral("HMOAR"), QStringLiteral("HMO AR Report"));
    addItem(hmoAr, QStringLiteral("HMOARSum"), QStringLiteral("Summary"));
    addItem(hmoAr, QStringLiteral("mnuHMOARReport"), QStringLiteral("Detailed"));
    QMenu* untransmitted = addMenu(invoicing, QStringLiteral("mnuUnTransmittedAccount"), QStringLiteral("UnTransmitted Accounts"));
    addItem(untransmitted, QStringLiteral("mnuUnTransmittedSummary"), QStringLiteral("Summary"));
    addItem(untransmitted, QStringLiteral("mnuUnTransmittedDetailed"), QStringLiteral("Detailed"));
    // Two sites have a rule for this menu: JQU shows it, and FURAQ hides it, which changes nothing
    // as it starts hidden.
    QMenu* transSoa = addMenu(invoicing, QStringLiteral("mnuTransSOA"), QStringLiteral("List of Transmitted SOA"), hidden);
    addItem(transSoa, QStringLiteral("mnuTransSOASummary"), QStringLiteral("Summary"));
    addItem(transSoa, QStringLiteral("mnuTransSOADetailed"), QStringLiteral("Detailed"));
    QMenu* transAging = addMenu(invoicing, QStringLiteral("mnuTransAging"), QStringLiteral("Aging (Transmitted Account)"));
    addItem(transAging, QStringLiteral("mnuAgingTransmittal"), QStringLiteral("Summary"));
    addItem(transAging, QStringLiteral("mnuTransAgingDetailed"), QStringLiteral("Detailed"));
    addItem(invoicing, QStringLiteral("mnuHMOLedger"), QStringLiteral("HMO Ledger (Transmitted Accounts)"), hidden);
    // Brought into view by the ZEKPO rule; elsewhere it keeps the hidden state given here.
    QMenu* agingOld = addMenu(invoicing, QStringLiteral("mnuAgingOld"), QStringLiteral("Aging (from Old Version)"), hidden);
    addItem(agingOld, QStringLiteral("mnuAgingbyCompanyOPDInvoice"), QStringLiteral("Aging by Company (OPD Invoice)"));
    addItem(agingOld, QStringLiteral("mnuAgingbyCompanyWithInvoice"), QStringLiteral("Aging by Company w/ Invoice"));

    QMenu* aging = addMenu(reports, QStringLiteral("mnuAging"), QStringLiteral("Aging"));
    // These items share a base name and differ by a number, and controlName builds the full name
    // from the two. Code that looks one up has to call it with the same base and number rather
    // than write the name out.
    addItem(aging, ui::controlName(QStringLiteral("mnuAgingDetailed"), 1), QStringLiteral("Detailed"));
    addItem(aging, ui::controlName(QStringLiteral("mnuAgingDetailed"), 2), QStringLiteral("Summary"));
    // Number 3 of the same group is a menu and not an item. ApplySiteRules builds the same name to
    // hide it, with its Summary and Breakdown, for sites other than RWZ.
    QMenu* fiscal = addMenu(aging, ui::controlName(QStringLiteral("mnuAgingDetailed"), 3), QStringLiteral("Fiscal Year"));
    addItem(fiscal, ui::controlName(QStringLiteral("mnuFiscal"), 1), QStringLiteral("Summary"));
    addItem(fiscal, ui::controlName(QStringLiteral("mnuFiscal"), 2), QStringLiteral("Breakdown"));
    addItem(aging, QStringLiteral("mnuAgingEmployees"), QStringLiteral("Employees"));
    // Offered at KTV alone: the rules hide it for any other site.
    addItem(aging, QStringLiteral("mnuKTVAging"), QStringLiteral("KTV Format"));

    QMenu* others = addMenu(reports, QStringLiteral("mnuOtherS"), QStringLiteral("Others"));
    addItem(others, QStringLiteral("mnuMonthlyCensus"), QStringLiteral("Monthly Census"));
    QMenu* opdBatch = addMenu(others, QStringLiteral("mnuOPDSOABatch"), QStringLiteral("OPD SOA ( Batch )"));
    addItem(opdBatch, QStringLiteral("mnuOPDSOABatchDetailed"), QStringLiteral("Detailed"));
    addItem(opdBatch, QStringLiteral("mnuOPDSOABatchSummary"), QStringLiteral("Summary"));
    addItem(others, QStringLiteral("mnuProoflist"), QStringLiteral("Daily Discharges Prooflist"));
    QMenu* discharges = addMenu(others, QStringLiteral("mnuReceivableDischargesMain"), QStringLiteral("Receivable Discharges"));
    addItem(discharges, QStringLiteral("mnuReceivableDischargesFortheDay"), QStringLiteral("Detailed"));
    addItem(discharges, QStringLiteral("mnuReceivableDischargesSummary"), QStringLiteral("Summary"));
    addItem(others, QStringLiteral("mnuOutPatientAccountStatus"), QStringLiteral("Out-Patient Account Status"));
    addSeparator(others, QStringLiteral("mnuSeparator"));
    addItem(others, QStringLiteral("mnuPaymentReport"), QStringLiteral("Collection Report"));
    addItem(others, QStringLiteral("mnuScheduleofDiscountReport"), QStringLiteral("Schedule of Discount"));
    addItem(others, QStringLiteral("mnuSummaryofDiscount"), QStringLiteral("Summary of Discount"));
    addItem(others, QStringLiteral("mnuPromisoryNote"), QStringLiteral("Promisory Note"));
    addItem(others, QStringLiteral("mnuSpecialProcedues"), QStringLiteral("Special Procedures"));
    addItem(others, QStringLiteral("mnuMultipleCompany"), QStringLiteral("Multiple Company"));
    addItem(others, QStringLiteral("mnuRefundVoucher"), QStringLiteral("Refund Voucher"));
    addItem(others, QStringLiteral("mnuMedicareBalances"), QStringLiteral("Medicare Balances"));
    addItem(others, QStringLiteral("mnuCoMakerReport"), QStringLiteral("Co-Maker"));
    addItem(others, QStringLiteral("mnuLumpsum"), QStringLiteral("AR Collection List"));
    addItem(others, QStringLiteral("mnuDischarges"), QStringLiteral("Total Discharges per Company"));
    addItem(others, QStringLiteral("mnuFringeBenefit"), QStringLiteral("Fringe Benefit"));
    addSeparator(others, QStringLiteral("mnuOtherSeparator"));
    addItem(others, QStringLiteral("mnuListOfPostedTransactions"), QStringLiteral("List of Posted Transactions"));
    addItem(others, QStringLiteral("mnuMedicalStaffBenefits"), QStringLiteral("List of Medical Staff Benefits"));
    addItem(others, QStringLiteral("mnuBlocklistedPatients"), QStringLiteral("List of Blocklisted Patients"));
    addItem(others, QStringLiteral("mnuSummaryOfPatientWDiagnosis"), QStringLiteral("Summary of Patients w/ Diagnosis"));
    // This and the two extension reports below are created hidden, and no site rule in this window
    // changes that.
    addItem(others, QStringLiteral("mnuCollectorsArea"), QStringLiteral("Collector's Assigned Area"), hidden);
    addItem(others, QStringLiteral("mnuExtensionInPatient"), QStringLiteral("Monthly Extension - In Patient"), hidden);
    addItem(others, QStringLiteral("mnuExtensionOut"), QStringLiteral("Monthly Extension - Out Patient"), hidden);
    addItem(others, QStringLiteral("mnuPersonalAccountsWithBalances"), QStringLiteral("Personal Accounts With Balances"));
    addItem(others, QStringLiteral("mnuPersonalAccounts5tUp"), QStringLiteral("Personal Accounts 5,000 and Up"));
    addItem(others, QStringLiteral("mnuGNWHCReport"), QStringLiteral("Hospital Health Care"));
    addSeparator(others, QStringLiteral("mnusep13"));
    addItem(others, QStringLiteral("mnuReportComparative"), QStringLiteral("Comparative Credit and Collection Report"), hidden);
    // Created shown, so the ZEKPO rule that shows it merely confirms the state; the other sites
    // have it too unless something else hides it.
    QMenu* income = addMenu(others, QStringLiteral("mnuIncomeComp"), QStringLiteral("Income of All Companies"));
    addItem(income, QStringLiteral("mnuIncomeInDetailed"), QStringLiteral("[Inpatient] Income All Companies"));
    addItem(income, QStringLiteral("mnuIncomeInSummary"), QStringLiteral("[Inpatient] Income All Companies Summary"));
    addItem(income, QStringLiteral("mnuIncomeOutSummary"), QStringLiteral("[Outpatient]Income All Companies"));

    QMenu* doctors = addMenu(reports, QStringLiteral("mnuDoctorReports"), QStringLiteral("Doctor Reports"));
    QMenu* charges = addMenu(doctors, QStringLiteral("mnuCharges"), QStringLiteral("Doctors Charges"));
    addItem(charges, QStringLiteral("mnuOCDetailed"), QStringLiteral("Detailed"));
    addItem(charges, QStringLiteral("mnuDoctorsCharges"), QStringLiteral("Summary"));
    addItem(doctors, QStringLiteral("mnuOutstandingDoctorCharges"), QStringLiteral("Outstanding Charges"));
    // Has the same caption as the item above but its own name. It is both hidden and without a
    // command, so it is there for look-ups by name alone.
    addItem(doctors, QStringLiteral("mnuOC"), QStringLiteral("Outstanding Charges"), hidden, false); // never had a command
    addItem(doctors, QStringLiteral("mnuPaymentstoDoctor"), QStringLiteral("Payments to Doctor"));
    addItem(doctors, QStringLiteral("mnuDoctorCommissionLaboratory"), QStringLiteral("Laboratory"), hidden);
    addItem(doctors, QStringLiteral("mnuDoctorCommissionPT"), QStringLiteral("Physical Therapy"), hidden);
    QMenu* commission = addMenu(doctors, QStringLiteral("mnuDoctorsCommission"), QStringLiteral("Commission"), hidden);
    addItem(commission, QStringLiteral("mnuDoctorCommissionOthers"), QStringLiteral("New"));
    addItem(commission, QStringLiteral("mnuDoctorCommissionReprint"), QStringLiteral("Reprint"));
    // The whole disbursement branch, bank copy included, goes with this menu's action: sites other
    // than KTV lose it by one rule.
    QMenu* disbursement = addMenu(doctors, QStringLiteral("mnuDisbursement"), QStringLiteral("Disbursement"));
    addItem(disbursement, QStringLiteral("mnuDetails"), QStringLiteral("Details"));
    addItem(disbursement, QStringLiteral("mnuSummary"), QStringLiteral("Summary"));
    QMenu* bank = addMenu(disbursement, QStringLiteral("mnuBank"), QStringLiteral("Bank Copy"));
    addItem(bank, QStringLiteral("mnuSupport"), QStringLiteral("Supporting Copy"));
    addItem(bank, QStringLiteral("mnuATM"), QStringLiteral("ATM Diskette"));
    addItem(disbursement, QStringLiteral("mnuPosted"), QStringLiteral("Posted Transactions"), hidden);
    addItem(doctors, QStringLiteral("mnuLocalPosting"), QStringLiteral("Post Local Copy (Per Doctor)"));
    addItem(doctors, QStringLiteral("mnuAcct"), QStringLiteral("Accounting Report"));
    QMenu* wtax = addMenu(doctors, QStringLiteral("mnuWTAX"), QStringLiteral("WithHolding Tax Report"));
    addItem(wtax, QStringLiteral("mnuConso"), QStringLiteral("Consolidated PF Disbursement"));
    addItem(wtax, QStringLiteral("mnuForm2307"), QStringLiteral("FORM 2307"));
    // Numbering starts at 0 here, while the aging items above start at 1. The number is part of
    // the command's name, so the two groups should not be evened out.
    addItem(doctors, ui::controlName(QStringLiteral("mnuPFPatientLedger"), 0), QStringLiteral("PF Patient's Ledger"));
    addItem(doctors, ui::controlName(QStringLiteral("mnuPFPatientLedger"), 1), QStringLiteral("PF AR Report"));
    addItem(reports, QStringLiteral("mnuChargeInterest"), QStringLiteral("Charge Interest Rate"));
    addItem(reports, QStringLiteral("mnuAdditionalReport"), QStringLiteral("Additional Reports"));

    // &PXF Reports, shown at its site only.
    QMenu* pxf = addMenu(nullptr, QStringLiteral("mnuPXF"), QStringLiteral("&PXF Reports"), hidden);
    // The items are created shown inside a hidden menu, so the PXF rule has to show just the menu
    // to offer them.
    addItem(pxf, QStringLiteral("mnuReceivableMovement"), QStringLiteral("Receivable Movement"));
    addSeparator(pxf, QStringLiteral("mnusep14"));
    addItem(pxf, QStringLiteral("mnuPXFReceivableAging"), QStringLiteral("Receivable Aging"));
    addSeparator(pxf, QStringLiteral("mnusep1"));
    addItem(pxf, QStringLiteral("mnuCommission"), QStringLiteral("Commission Report"));

    // &Maintenance
    QMenu* maintenance = addMenu(nullptr, QStringLiteral("mnuVelkMaintenanceMenu"), QStringLiteral("&Maintenance"));
    addItem(maintenance, QStringLiteral("mnuCompanyInfo"), QStringLiteral("Company Info"));
    addItem(maintenance, QStringLiteral("mnuInquiryOfGuarantor"), QStringLiteral("Inquiry of Guarantor"));
    // Hidden in this menu, yet the command of this name is in use: the toolbar's ChargeSlip button
    // is translated to it. The same holds for mnuORCollectionEntry below and the ORDataCorrection
    // button.
    addItem(maintenance, QStringLiteral("mnuReprintSlip"), QStringLiteral("Reprint Charge Slip"), hidden);
    addItem(maintenance, QStringLiteral("mnuORCollectionEntry"), QStringLiteral("OR Collection Entry"), hidden);
    addItem(maintenance, QStringLiteral("mnuReceivablesWNoAccountNumber"), QStringLiteral("Receivables W/ no Account #"), hidden);
    addItem(maintenance, QStringLiteral("mnuReturnedMedicines"), QStringLiteral("Returned Medicines"), hidden, false); // no command
    addItem(maintenance, QStringLiteral("mnuUpdateLumpsumPayment"), QStringLiteral("Update Lumpsum Payment"), hidden);
    QMenu* buildFile = addMenu(maintenance, QStringLiteral("mnuBuildFile"), QStringLiteral("Build File"));
    addItem(buildFile, QStringLiteral("mnuBuildCoMaker"), QStringLiteral("Co Maker"));
    addItem(buildFile, QStringLiteral("mnuARInfo"), QStringLiteral("AR Info"));
    addItem(buildFile, QStringLiteral("mnuSectionHeads"), QStringLiteral("Section Heads"));
    addItem(buildFile, QStringLiteral("mnuCollectors"), QStringLiteral("Collectors"));
    addItem(buildFile, QStringLiteral("mnuDoctor"), QStringLiteral("Doctor"));
    addItem(buildFile, QStringLiteral("mnuEmpDept"), QStringLiteral("Update Employee's Department"));
    // Belongs with the disbursement menu: both are hidden for sites other than KTV.
    addItem(maintenance, QStringLiteral("mnuUnpost"), QStringLiteral("Unpost Posted Disbursement"));
    addItem(maintenance, QStringLiteral("mnuUpdateAccount"), QStringLiteral("Update Chargeslip Account issued in Pharmacy/CSR"));

    // &Window lists the open child windows.
    m_windowMenu = addMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    // The list is made anew whenever the menu is about to open, so windows need not report when
    // they open, close or change their title.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });
}

// What the clerk reads as a window's name: its title, or for a dialog that shows its caption in
// a banner instead of a title bar (the report dialogs, whose bar bears only the program's name),
// the banner's text; never the internal form name ("frmReportDate").
static QString windowCaption(const ui::Form& f)
{
    QString caption = f.windowTitle().trimmed();
    // The bare program name says nothing about which window it is, so it is treated like an empty
    // title. A banner counts only when its window is this very form, which passes over one inside
    // another window that has this form as its parent. The first match ends the search.
    if (caption.isEmpty() || caption == QLatin1String(ui::programTitle))
        for (QWidget* w : f.findChildren<QWidget*>())
            if (auto* banner = dynamic_cast<ui::TitleBanner*>(w); banner && banner->window() == &f) {
                caption = banner->title()->text().trimmed();
                break;
            }
    // The object name is the last resort, for a form with neither a title nor a banner text, so
    // that the menu entry is not blank.
    return caption.isEmpty() ? f.objectName() : caption;
}

void frmMain::fillWindowMenu()
{
    // Clearing deletes the entries the menu made itself, and their connections go with them, so
    // none from an earlier opening can still point to a closed window.
    m_windowMenu->clear();
    // One count runs through both loops: two child windows and three separate ones are numbered 1
    // to 5. The & makes the first digit the access key, so the tenth entry shares the key 1 with
    // the first.
    int n = 0;
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        // The number is filled in before the title. In the other order a title holding "%1" would
        // have that text replaced by the number.
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, m_mdi, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
    // The program's windows are windows of their own beside the main one: they are the ones
    // a clerk looks for here.
    for (ui::Form* f : ui::loadedForms()) {
        // Leaves out the main window itself, a form placed inside another one, as the docked list
        // is, and a form that is loaded but not showing.
        if (f == this || !f->isWindow() || !f->isVisible())
            continue;
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(windowCaption(*f)));
        a->setObjectName(QStringLiteral("mnuWindowOpen_") + f->objectName());
        a->setCheckable(true);
        a->setChecked(f == ui::activeForm());
        // The form can be destroyed between the opening of the menu and the click. QPointer then
        // turns null, where a plain pointer would be left dangling.
        const QPointer<ui::Form> form(f);
        connect(a, &QAction::triggered, this, [form] {
            // Checked again at the click, because the form may have been closed or hidden since
            // the list was made; the choice then does nothing.
            if (!form || !form->isVisible())
                return;
            // Raising alone does not bring a minimized window back, so it is restored first. A
            // maximized window is not minimized and therefore keeps its size.
            if (form->isMinimized())
                form->showNormal();
            form->raise();
            form->activateWindow();
        });
    }
    // The count is still 0 when neither loop added an entry. The greyed line takes the place of an
    // empty menu.
    if (n == 0)
        m_windowMenu->addAction(QStringLiteral("(no windows open)"))->setEnabled(false);
}

// Upper and lower case do not matter, as the map's keys are in upper case. An unknown name gives
// null, which callers have to test.
QAction* frmMain::menuItem(const QString& name) const { return m_items.value(name.toUpper()); }

// ---- toolbar ---------------------------------------------------------------------------------

void frmMain::buildToolbar()
{
    Toolbar1 = new QToolBar(m_frame);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The platform's own icon size is used, but never less than 24: a style that says 16 gives 24,
    // one that says 32 keeps 32.
    const int side = style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    Toolbar1->setIconSize(QSize(std::max(side, 24), std::max(side, 24)));
    m_frame->addToolBar(Qt::TopToolBarArea, Toolbar1);

    // Positions run from 1 to 18 as in the table, whose blank row 0 is skipped. The same number
    // indexes m_buttons, so inserting a row shifts the positions that ApplySiteRules and the line
    // hiding button 17 rely on.
    for (int position = 1; position <= 18; ++position) {
        const ToolbarButton& b = kToolbarButtons[position];
        // An empty key marks a separator; positions 4 and 9 are such rows. The separator still
        // takes its place in m_buttons, so the numbers after it do not move.
        if (!*b.key) {
            m_buttons[position] = Toolbar1->addSeparator();
            m_buttons[position]->setObjectName(QStringLiteral("Toolbar1_separator_%1").arg(position));
            continue;
        }
        const QString key = QLatin1String(b.key);
        QAction* a = Toolbar1->addAction(buttonIcon(b), QLatin1String(b.toolTip));
        a->setObjectName(key);
        a->setToolTip(QLatin1String(b.toolTip));
        // The position travels with the action, so code that holds just the action can tell which
        // button it is.
        a->setData(position);
        m_buttons[position] = a;
        if (b.dropDown) {
            // The face does nothing; the arrow offers Select and New.
            auto* menu = new QMenu(this);
            menu->setObjectName(key + QStringLiteral("_menu"));
            for (const char* choice : {"Select", "New"}) {
                QAction* item = menu->addAction(QLatin1String(choice));
                // The choice is appended to the button's key: "ManualPosting" and "New" make
                // "ManualPostingNew", which toolbarCommand knows. A new drop-down button therefore
                // needs entries for both of its choices there, or commands registered under the
                // joined keys.
                const QString itemKey = key + QLatin1String(choice);
                item->setObjectName(itemKey);
                m_dropDownItems.insert(itemKey, item);
                connect(item, &QAction::triggered, this, [this, itemKey] { runCommand(toolbarCommand(itemKey)); });
            }
            a->setMenu(menu);
            // The toolbar makes the button for an action itself, so it has to be asked for it.
            // This popup mode splits face and arrow, and the menu opens from the arrow.
            if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
        } else {
            // The key is local to one turn of the loop, so the connection holds its own copy. It
            // is translated at the click and not here.
            connect(a, &QAction::triggered, this, [this, key] { runCommand(toolbarCommand(key)); });
        }
    }
    // Revenue transactions are a site's own button: hidden until the site rules show it.
    m_buttons[17]->setVisible(false);
}

QAction* frmMain::toolbarButton(int position) const
{
    // Any number outside 1 to 18 gives null. Positions 4 and 9 give their separators, which are
    // actions too but run nothing.
    return position >= 1 && position <= 18 ? m_buttons[position] : nullptr;
}

// The key is the joined one, such as "PatientProfileSelect". Unlike menuItem, this look-up depends
// on upper and lower case; an unknown key gives null.
QAction* frmMain::toolbarMenuItem(const QString& key) const { return m_dropDownItems.value(key); }

// ---- status bar ------------------------------------------------------------------------------

void frmMain::buildStatusBar()
{
    sbStatusBar = new QStatusBar(m_frame);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(true);
    m_frame->setStatusBar(sbStatusBar);
    // The panels are user and server, date, and time. Their object names count from 1 and the
    // array from 0, so "sbStatusBar_Panel_1" is m_panels[0].
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(sbStatusBar);
        panel->setObjectName(QStringLiteral("sbStatusBar_Panel_%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(6, 0, 6, 0);
        m_panels[i] = panel;
    }
    // The stretch of 1 gives the first panel the spare width. Qt lets a passing message, such as
    // the tip of a menu item, cover a widget added this way, while the permanent date and time on
    // the right stay in view.
    sbStatusBar->addWidget(m_panels[0], 1);
    sbStatusBar->addPermanentWidget(m_panels[1]);
    sbStatusBar->addPermanentWidget(m_panels[2]);
    // The timer is only set up here. formLoad starts it and formUnload stops it, so it does not
    // tick for a window that is built but not loaded.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] { refreshClock(); });
    // Fills date and time at once; otherwise both panels would be blank until the first tick.
    refreshClock();
}

void frmMain::refreshClock()
{
    // The time is read once for both panels, so around midnight the date and the hour cannot come
    // from different days.
    const QDateTime now = ui::now();
    m_panels[1]->setText(now.toString(QStringLiteral("M/d/yyyy")));
    m_panels[2]->setText(now.toString(QStringLiteral("h:mm AP")));
}

QString frmMain::statusText(int panel) const
{
    // Panels count from 1 here: 1 is the user and server, 2 the date, 3 the time. Other numbers
    // give an empty text.
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

// ---- site rules ------------------------------------------------------------------------------

void frmMain::setShown(const QString& name, bool shown)
{
    // A name without an item is a mistake in the program and not a matter of data, so it throws
    // instead of passing unnoticed. A renamed menu item thus shows itself as soon as a rule for it
    // runs.
    QAction* a = menuItem(name);
    if (!a)
        throw std::logic_error("frmMain has no menu item " + name.toStdString());
    a->setVisible(shown);
}

// The position is not checked here: it must be 1 to 18, and the toolbar must have been built.
// toolbarButton is the look-up that tests the range.
void frmMain::setButtonShown(int position, bool shown) { m_buttons[position]->setVisible(shown); }

bool frmMain::isShown(const QString& name) const
{
    // An unknown name counts as not shown and does not throw, unlike in setShown. The answer is
    // about the item's own state: an item inside a hidden menu can still give true.
    QAction* a = menuItem(name);
    return a && a->isVisible();
}

// Adjusts the menus and toolbar to the site named. The blocks run in order and a later one may
// overrule an earlier one. They start from the state the items have now and do not reset it, so a
// second call with another site would keep changes of the first that no later rule touches. The
// menu bar is rebuilt last, when the state of its menus is settled.
void frmMain::ApplySiteRules(const QString& site)
{
    // Employees' aging has no site.
    setShown(QStringLiteral("mnuAgingEmployees"), false);

    // Removes what is meant for KTV alone from every other site. The comparison is exact, case
    // included, so an empty or unknown site name is treated as not KTV and loses these items too.
    if (site != QLatin1String("KTV")) {
        for (const char* name : {"mnuDisbursement", "mnuLocalPosting", "mnuAcct", "mnuWTAX", "mnuQO", "mnuKTVRental",
                                 "mnuKTVAging", "mnuSummaryofAccts", "mnuYMT", "mnuARCollection", "mnuUnpost"})
            setShown(QLatin1String(name), false);
        setShown(QStringLiteral("mnuAging"), true);
        // PXF is not KTV and passes through here as well, so its own block, which hides this menu,
        // has to come later.
        setShown(QStringLiteral("mnuRental"), true);
    }
    // The RWZ items go for all other sites, KTV included; a site that is neither of the two goes
    // through both blocks.
    if (site != QLatin1String("RWZ")) {
        for (const char* name : {"mnuEmployeesReport", "mnuTransaction", "mnuMonthlyCensus", "mnuSalaryDeduction",
                                 "mnuARVer1", "mnuARVer02"})
            setShown(QLatin1String(name), false);
        setShown(ui::controlName(QStringLiteral("mnuAgingDetailed"), 3), false);
    }
    if (site == QLatin1String("PXF")) {
        // Overrules the block for sites other than KTV, which has just shown this menu.
        setShown(QStringLiteral("mnuRental"), false);
        // Position 18 is the DocDiscRef button in the toolbar table.
        setButtonShown(18, false);
        setShown(QStringLiteral("mnuPXF"), true);
    }
    // Of the five, mnuTransSOA and mnuHMOLedger are created hidden, so for them this block makes
    // the difference.
    if (site == QLatin1String("JQU")) {
        for (const char* name : {"mnuHospBill", "mnuAllocatedPF", "mnuTransAging", "mnuTransSOA", "mnuHMOLedger"})
            setShown(QLatin1String(name), true);
    }
    if (site == QLatin1String("ZEKPO")) {
        for (const char* name : {"mnuIncomeComp", "mnuAgingOld", "mnuSubsidiary"})
            setShown(QLatin1String(name), true);
        // Position 17 is RevTrans, which buildToolbar hid; this is the one rule that shows it.
        setButtonShown(17, true);
    }
    // Hides the listed menus and items; a name that is hidden already, such as mnuHMOLedger, is
    // simply confirmed.
    if (site == QLatin1String("FURAQ")) {
        for (const char* name : {"mnuBatchAllocation", "HMOAR", "mnuUnTransmittedAccount", "mnuTransSOA",
                                 "mnuTransAging", "mnuHMOLedger"})
            setShown(QLatin1String(name), false);
    }

    // A hidden menu of the bar still answers its Alt key in Qt, and would take it from a shown
    // one with the same letter ("&Rental" and "&Reports", "&PXF Reports" and "&Payment
    // Allocation"): the bar carries only the menus this site shows.
    for (QAction* a : std::as_const(m_topLevel))
        m_menuBar->removeAction(a);
    // Going through the full list again puts the shown menus back in their order of creation.
    // Taking an action off the bar does not delete it, so hidden ones stay in m_topLevel and in
    // the map. A bar menu shown after this point appears only when the bar is rebuilt.
    for (QAction* a : std::as_const(m_topLevel))
        if (a->isVisible())
            m_menuBar->addAction(a);
}

// ---- life cycle ------------------------------------------------------------------------------

void frmMain::formLoad()
{
    // The docked list's search box is the only box typed into here: no entry to lose.
    ui::holdsNoEntries(*this);
    // There may be no current user; the panel then shows its two labels with nothing behind them.
    const suite::clsCurrentUser* user = ModVELK::CurrentUser;
    m_panels[0]->setText(QStringLiteral("User: ") + (user ? user->employeename() : QString())
                         + QStringLiteral("           SERVER NAME: ") + (user ? user->ServerName() : QString()));
    // The docked patient list lives in the patients folder, above this one: it registers the
    // command that shows it in patientListDock().
    if (commands::has(QStringLiteral("ShowPatientList")))
        commands::run(QStringLiteral("ShowPatientList"));
    // The site is the hospital's client name, so HospitalInfo must be filled before this window
    // loads.
    ApplySiteRules(ModVELK::HospitalInfo.ClientName);
    refreshClock();
    // Started last, after the panels have their first values; from here it refreshes them once a
    // second.
    m_clock->start();
}

void frmMain::formActivate()
{
    // When the patient list is loaded, the keyboard goes to its list view each time the window
    // becomes active. The view has to be visible and enabled, as a widget that is not cannot take
    // the focus.
    if (ui::Form* list = ui::loadedForm(QStringLiteral("frmSearcher")))
        if (auto* view = list->findChild<QWidget*>(QStringLiteral("lvwLookUp")); view && view->isVisible() && view->isEnabled())
            view->setFocus();
    // Rights are read afresh each time: a change saved elsewhere shows at once.
    const QString user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : ModVELK::EmployeeCode;
    // The rights are applied to items that the site rules have already shown or hidden. The code
    // used is the current user's, or ModVELK::EmployeeCode when there is no user object.
    ModVELK::ApplyUserRights(user, QStringLiteral("3"));
}

void frmMain::formQueryUnload(bool& cancel, ui::UnloadMode mode)
{
    Q_UNUSED(mode);
    // Just a refusal is written: cancel is set to true and never back to false, so a refusal
    // already there is kept.
    if (!ui::mayEndProgram(this))
        cancel = true;
}

void frmMain::keyPressEvent(QKeyEvent* e)
{
    // Escape ends here: it is accepted and not passed to ui::Form, so no key handling there can
    // act on it for the main window. Other keys go on as usual.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    ui::Form::keyPressEvent(e);
}

void frmMain::formUnload()
{
    // The clock stops before the log-out, so no further tick comes once the window is on its way
    // out. The log-out is made here and not in formQueryUnload, where closing can still be
    // refused.
    m_clock->stop();
    ModVELK::LogOut();
}

// The common end of the menu items and toolbar buttons. Errors are caught here because an
// exception must not leave a slot and travel through Qt's event loop; a failed command thus ends
// in a message and the window stays usable.
void frmMain::runCommand(const QString& name)
{
    try {
        commands::run(name);
    } catch (const db::Error& e) {
        // A command may have set a busy pointer before it failed and had no chance to put it back,
        // so that is done before the message appears. The handler for db::Error stands first, so
        // that a database error gets the fuller report.
        ui::setMousePointer(ui::Pointer::Default);
        app::reportDatabaseError(QStringLiteral("The command could not be run."), e, QString(), u"app");
    } catch (const std::exception& e) {
        ui::setMousePointer(ui::Pointer::Default);
        // Other standard exceptions have just a text to show; it is read as UTF-8. The logic error
        // of setShown is of this kind when a command causes it.
        ui::msgBox(QString::fromUtf8(e.what()), ui::Critical);
    }
}

QWidget* showMainWindow()
{
    // The window belongs to the ui::form registry, and the pointer returned is for use, not for
    // deleting.
    auto& w = ui::form<frmMain>();
    // An office program fills the screen it starts on (also where no window manager maximizes).
    if (QScreen* screen = w.screen())
        w.setGeometry(screen->availableGeometry());
    // The maximized flag is added to the state and does not replace it. Size and state are set
    // before the window is shown, so it does not first appear at the 1200 by 680 of the
    // constructor.
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.showModeless();
    return &w;
}

} // namespace app

namespace {
// Enters the window in the catalog under its name while static objects are set up, before main
// runs. It hands over a way to make the window and not the window itself, since a widget may not
// be created before QApplication exists.
const ui::CatalogEntry frmMainEntry(QStringLiteral("frmMain"), [] { return std::make_unique<app::frmMain>(); });
} // namespace
