#include "reports/period/additional_reports.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "platform/ui/window_catalog.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

namespace period {

namespace {

const ui::CatalogEntry additionalReportsEntry(QStringLiteral("frmAdditionalReports"),
                                              [] { return std::make_unique<frmAdditionalReports>(); });

} // namespace

const std::vector<AdditionalReportItem>& additionalReportItems()
{
    // Where the main window's item of the same name opens the same dialog with the same
    // settings, the command is shared; the others are registered for this menu by their folders.
    static const std::vector<AdditionalReportItem> items{
        {"mnuUnpaidPerPatient", "OpenSchedulePerPatient", true},
        {"mnuUnpaidPerPatientDisc", "OpenSchedulePerPatientDischarged", true},
        {"mnuDocComLab", "", false},
        {"mnuEndorsementSummaryInPatient", "OpenEndorsementInPatient", true},
        {"mnuEndorsementSummaryOutPatient", "OpenEndorsementOutPatient", true},
        {"mnuTransDetailed", "mnuTransDetailed", true},
        {"mnuPostedTransSummary", "OpenPostedTransactionSummary", true},
        {"mnuPostedtransDetailed", "OpenPostedTransactionDetailed", true},
        {"mnuPostedCancel", "mnuPostedCancel", false},
        {"mnuInOutIncome", "OpenRepPeriod4", false},
        {"mnuInOutIncome_Summary", "OpenRepPeriod5", false},
        {"mnuCompanyRebateDetailed", "OpenRepPeriod6", false},
        {"mnuCompanyRebateSummary", "OpenRepPeriod7", false},
        {"mnuCompanyPaymentPerORDetailed", "OpenRepPeriod8", false},
        {"mnuCompanyPaymentPerORSummary", "OpenRepPeriod9", false},
        {"mnuDailyColectionReport", "mnuDailyColectionReport", false},
        {"mnuBreakdownOfDailyCollection", "mnuBreakdownOfDailyCollection", false},
        {"mnuPaymentSummaryReport", "mnuPaymentSummaryReport", false},
        {"mnuScheduleOfCollections", "OpenScheduleOfCollection", false},
        {"mnuMedicalFeeCollectionReport", "mnuMedicalFeeCollectionReport", false},
        {"mnuPerformanceCollectionReport", "mnuPerformanceCollectionReport", false},
        {"mnuBreakdownAnalysis", "mnuBreakdownAnalysis", false},
        {"mnuSOAVonkFormat", "mnuSOAVonkFormat", false},
        {"mnuERShare", "mnuERShare", false},
        {"mnuERShareReprint", "mnuERShareReprint", false},
        {"mnuOBShare", "mnuOBShare", false},
        {"mnuOBShareReprinting", "mnuOBShareReprinting", false},
        {"mnuInquiryOfGuarantor", "mnuInquiryOfGuarantor", false},
        {"mnuListOfPostedTransactions", "mnuListOfPostedTransactions", false},
        {"mnuSummaryOfPatientWDiagnosis", "OpenSummaryOfPatientsDiagnosis", false},
        {"mnuCollectorsArea", "mnuCollectorsArea", false},
        {"mnuPersonalAccountsWithBalances", "OpenPersonalAccountsWithBalancesByMonth", false},
        {"mnuReceivablesWNoAccountNumber", "mnuReceivablesWNoAccountNumber", false},
        {"mnuListOfLumpsumPayments", "mnuListOfLumpsumPayments", false},
        {"mnuPRAV", "mnuPRAV", false},
    };
    return items;
}

frmAdditionalReports::frmAdditionalReports() : ui::Form(QStringLiteral("frmAdditionalReports"))
{
    setWindowTitle(QStringLiteral("Reports"));
    auto* top = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->setNativeMenuBar(false);
    top->setMenuBar(m_menuBar);

    QMenu* first = addMenu(nullptr, "mnu", "Reports");
    QMenu* unpaid = addMenu(first, "mnuUnpaidBills", "SOA Unpaid Bills");
    addItem(unpaid, "mnuUnpaidPerPatient", "Per Patient");
    addItem(unpaid, "mnuUnpaidPerPatientDisc", "Discharged");
    QMenu* commission = addMenu(first, "mnuDoctorsCommision", "Doctors Commision");
    addItem(commission, "mnuDocComLab", "Laboratory Dept");
    QMenu* transmittal = addMenu(first, "mnuTransmittalReport", "Transmittal");
    QMenu* endorsement = addMenu(transmittal, "mnuEndorsementSummary1", "Summary");
    addItem(endorsement, "mnuEndorsementSummaryInPatient", "In Patient");
    addItem(endorsement, "mnuEndorsementSummaryOutPatient", "Out Patient");
    addItem(transmittal, "mnuTransDetailed", "Detailed");
    QMenu* posted = addMenu(first, "mnuPostedtrans", "List of Posted Transactions");
    addItem(posted, "mnuPostedTransSummary", "Summary");
    addItem(posted, "mnuPostedtransDetailed", "Detailed");
    addItem(posted, "mnuPostedCancel", "Cancellation");
    QMenu* income = addMenu(first, "mnuCompanyIncomeReport", "Income of All Companies");
    // The ampersand is part of the caption, not a key.
    addItem(income, "mnuInOutIncome", "[Inpatient && Outpatient] Income");
    addItem(income, "mnuInOutIncome_Summary", "[Inpatient && Outpatient] Income - IO");
    QMenu* rebate = addMenu(first, "mnuCompanyRebate", "Company Rebate ");
    addItem(rebate, "mnuCompanyRebateDetailed", "Detailed ");
    addItem(rebate, "mnuCompanyRebateSummary", "Summary");
    QMenu* payment = addMenu(first, "mnuCompanyPayment", "Company Payment Per OR");
    addItem(payment, "mnuCompanyPaymentPerORDetailed", "Detailed");
    addItem(payment, "mnuCompanyPaymentPerORSummary", "Summary");

    QMenu* second = addMenu(nullptr, "mnuReportsMERTZA", "Reports");
    QMenu* collection = addMenu(second, "mnuCollection", "Collection Reports");
    addItem(collection, "mnuDailyColectionReport", "Daily Collection Report");
    addItem(collection, "mnuBreakdownOfDailyCollection", "Breakdown of Daily Collection");
    addItem(collection, "mnuPaymentSummaryReport", "Payment Summary Report");
    addItem(collection, "mnuScheduleOfCollections", "Schedule of Collections");
    addItem(collection, "mnuMedicalFeeCollectionReport", "Medical Fee Collection Report");
    addItem(collection, "mnuPerformanceCollectionReport", "Performance Collection Report");
    addItem(collection, "mnuBreakdownAnalysis", "Breakdown Analysis");
    QMenu* statement = addMenu(second, "mnuStatement", "Statement Of Account");
    addItem(statement, "mnuSOAVonkFormat", "Statement of Accounts-VONK format");
    addItem(statement, "mnuERShare", "ER Share");
    addItem(statement, "mnuERShareReprint", "ER Share - Reprint");
    addItem(statement, "mnuOBShare", "OB Ultrasound Share");
    addItem(statement, "mnuOBShareReprinting", "OB Ultrasound Share Reprinting");
    QMenu* others = addMenu(second, "mnuOthers", "Others");
    addItem(others, "mnuInquiryOfGuarantor", "Inquiry of Guarantor");
    addItem(others, "mnuListOfPostedTransactions", "List of Posted Transactions");
    addItem(others, "mnuSummaryOfPatientWDiagnosis", "Summary of Patients w/ Diagnosis");
    addItem(others, "mnuCollectorsArea", "Collector's Assigned Area");
    addItem(others, "mnuPersonalAccountsWithBalances", "Personal Accounts With Balances");
    addItem(others, "mnuReceivablesWNoAccountNumber", "Receivables W/ no Account #");
    addItem(others, "mnuListOfLumpsumPayments", "List of Lumpsum Payments");

    QMenu* third = addMenu(nullptr, "mnuPendrel", "Reports");
    addItem(third, "mnuPRAV", "PRAV Reports");
    resize(300, 40);

    // The window holds nothing but its menus: it takes the keyboard itself, so that Escape closes
    // it as Cancel would and F10 opens its first menu (as in every window with a menu bar).
    setFocusPolicy(Qt::StrongFocus);
}

QMenu* frmAdditionalReports::addMenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* menu = parent ? parent->addMenu(QLatin1String(caption)) : m_menuBar->addMenu(QLatin1String(caption));
    menu->setObjectName(QLatin1String(name) + QStringLiteral("_menu"));
    menu->menuAction()->setObjectName(QLatin1String(name));
    m_actions.push_back(menu->menuAction());
    return menu;
}

QAction* frmAdditionalReports::addItem(QMenu* parent, const char* name, const char* caption)
{
    QAction* a = parent->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    m_actions.push_back(a);
    const QString item = QLatin1String(name);
    connect(a, &QAction::triggered, this, [this, item] { runItem(item); });
    return a;
}

QAction* frmAdditionalReports::item(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool frmAdditionalReports::isShown(const QString& name) const
{
    QAction* a = item(name);
    if (!a)
        return false;
    // An item is seen only when it and every menu above it are shown.
    while (a) {
        if (!a->isVisible())
            return false;
        QAction* up = nullptr;
        for (QAction* m : m_actions)
            if (m->menu() && m->menu()->actions().contains(a)) {
                up = m;
                break;
            }
        a = up;
    }
    return true;
}

void frmAdditionalReports::setShown(const char* name, bool shown)
{
    if (QAction* a = item(QLatin1String(name)))
        a->setVisible(shown);
}

void frmAdditionalReports::formLoad()
{
    const QString& site = ModVELK::HospitalInfo.ClientName;
    for (QAction* a : m_actions)
        a->setVisible(true);
    setShown("mnuTransmittalReport", false);
    setShown("mnuCompanyIncomeReport", false);
    if (site == QLatin1String("ZEKPO")) {
        setShown("mnuTransmittalReport", true);
        setShown("mnuCompanyIncomeReport", true);
        setShown("mnuPostedtrans", false);
        setShown("mnuReportsMERTZA", false);
    }
    if (site != QLatin1String("PXF"))
        setShown("mnuPostedtrans", false);
    if (site == QLatin1String("RWZ")) {
        setShown("mnuReportsMERTZA", false);
        setShown("mnu", false);
    }
}

void frmAdditionalReports::runItem(const QString& name)
{
    for (const AdditionalReportItem& i : additionalReportItems()) {
        if (name != QLatin1String(i.name))
            continue;
        if (!*i.command)
            return;
        // The dialog may outlive this menu (the clerk closes the menu from the task bar while
        // the dialog is open): only a menu still open closes itself.
        QPointer<frmAdditionalReports> self(this);
        app::commands::run(QLatin1String(i.command));
        if (i.closesMenu && self && isLoaded())
            unload();
        return;
    }
}

void OpenAdditionalReports()
{
    auto& f = ui::form<frmAdditionalReports>();
    f.showModeless();
    f.activateWindow();
    f.setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace period
