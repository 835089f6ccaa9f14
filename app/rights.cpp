#include "app/rights.h"
#include "app/database_error.h"
#include "app/main_window.h"
#include "app/modvelk.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/disabled_reason.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include <QAction>
#include <QHash>
#include <optional>

namespace ModVELK {

namespace {

const QString kRightsRule = QStringLiteral("rights");

GuardedControl guardedItem(const char* name, const char* column) { return {QLatin1String(name), 0, QLatin1String(column)}; }
GuardedControl guardedButton(int position, const char* column) { return {QString(), position, QLatin1String(column)}; }

// The row's rights by column; empty when there is no row. Throws db::Error when it cannot be read.
std::optional<QHash<QString, bool>> readRights(const QString& userId, const QString& formType,
                                               const std::vector<GuardedControl>& controls)
{
    db::Recordset rs = CurrentUser->SQLCONNECTION()->open(userRightsStatement(userId, formType),
                                                         db::CursorType::Dynamic, db::LockType::ReadOnly);
    if (rs.eof()) {
        rs.close();
        return std::nullopt;
    }
    QHash<QString, bool> rights;
    for (const GuardedControl& c : controls) {
        const db::Value& v = rs.field(c.column);
        rights.insert(c.column, !v.isNull() && !v.isEmpty() && v.toBool());
    }
    rs.close();
    return rights;
}

// What a control greyed by the rights says when pointed at, so that a clerk can tell a right
// not granted from a fault, and knows what to ask for.
QString notGrantedReason(const QString& column, bool rowRead, bool readable)
{
    if (!readable)
        return QStringLiteral("Your user rights could not be read.");
    if (!rowRead)
        return QStringLiteral("No user rights are set for you in this program.");
    return QStringLiteral("Not among your user rights (the \"%1\" right).").arg(column);
}

// Reads and switches; an unreadable row leaves every control disabled and says why.
template <class Switch>
void applyRights(const QString& userId, const QString& formType, const std::vector<GuardedControl>& controls, Switch set)
{
    std::optional<QHash<QString, bool>> rights;
    QString problem;
    try {
        if (!CurrentUser || !CurrentUser->SQLCONNECTION())
            throw db::Error(QStringLiteral("There is no connection to read the user's rights."));
        rights = readRights(userId, formType, controls);
    } catch (const db::Error& e) {
        problem = e.description();
    }
    for (const GuardedControl& c : controls) {
        const bool granted = rights ? rights->value(c.column) : false;
        set(c, granted, granted ? QString() : notGrantedReason(c.column, rights.has_value(), problem.isEmpty()));
    }
    if (!problem.isEmpty())
        app::reportDatabaseError(QStringLiteral("The user's rights could not be read."), db::Error(problem), QString(), u"app");
}

} // namespace

const std::vector<GuardedControl>& mainWindowRights()
{
    static const std::vector<GuardedControl> kControls = {
        guardedItem("mnuVerification", "Verify"),
        guardedItem("mnuReports", "Reports"),
        guardedItem("mnuBuildFile", "BuildFile"),
        guardedItem("mnuPartitionAccount", "PartitionAccount"),
        guardedButton(16, "PartitionAccount"),
        guardedItem("mnuUpdateOfAccountNumber", "UpdateAccount"),
        guardedButton(10, "UpdateAccount"),
        guardedItem("mnuSOA", "SOA"),
        guardedItem("mnuCompanyProfileNew", "MasterFile"),
        guardedItem("mnuCompanyProfileSelect", "MasterFile"),
        guardedItem("mnuPatientsLedger", "PatientLedger"),
        guardedButton(12, "PatientLedger"),
        guardedItem("mnuSubAllocationOfPayment", "Allocation"),
        guardedItem("mnuAdjustmentCorrection", "Allocation"),
        // The batch allocation and the deposit applied to doctors' fees post payments as the
        // single allocation does: the same right guards them.
        guardedItem("mnuBatchAllocation", "Allocation"),
        guardedItem("mnuApplyDepositPF", "Allocation"),
        guardedItem("mnuBlocklist", "Blocklist"),
        guardedButton(7, "Blocklist"),
        guardedItem("mnuManualPostingNew", "ManualAR"),
        guardedItem("mnuManualPostingSelect", "ManualAR"),
        guardedButton(8, "ManualAR"),
        guardedButton(15, "ManualAR"),
        guardedButton(13, "CIFile"),
    };
    return kControls;
}

const std::vector<GuardedControl>& ledgerRights()
{
    static const std::vector<GuardedControl> kControls = {
        guardedItem("cmdOptions_10", "RecomputeBill"), guardedItem("cmdOptions_0", "SOA"),  guardedItem("cmdOptions_3", "UpdateBill"),
        guardedItem("cmdOptions_14", "UpdateBill"),    guardedItem("cmdOptions_4", "Reports"), guardedItem("cmdOptions_8", "AdjustBill"),
        guardedItem("cmdOptions_11", "PartitionAccount"), guardedItem("chkLateCharges", "OpenLateCharge"),
    };
    return kControls;
}

QString userRightsStatement(const QString& userId, const QString& formType)
{
    // The codes come from the log-in, not from a box, but a code with an apostrophe must not
    // end the text early: they are escaped, which leaves every ordinary code as it was.
    return QStringLiteral("Select * From BILLING..tbFinancialUserSettings WHERE UserID = '") + db::escape(userId)
           + QStringLiteral("' and FormType = '") + db::escape(formType) + QLatin1Char('\'');
}

void ApplyUserRights(const QString& userId, const QString& formType)
{
    app::frmMain* main = ui::loadedForm<app::frmMain>();
    if (!main)
        return;
    applyRights(userId, formType, mainWindowRights(), [main](const GuardedControl& c, bool enabled, const QString& why) {
        QAction* a = c.position ? main->toolbarButton(c.position) : main->menuItem(c.name);
        if (a) {
            a->setEnabled(enabled);
            ui::setDisabledReason(a, kRightsRule, why);
        }
    });
}

void ApplyLedgerRights(const QString& userId, const QString&)
{
    ui::Form* ledger = ui::loadedForm(QStringLiteral("frmPatientsLedger"));
    if (!ledger)
        return;
    applyRights(userId, QStringLiteral("3"), ledgerRights(), [ledger](const GuardedControl& c, bool enabled, const QString& why) {
        if (auto* w = ledger->findChild<QWidget*>(c.name)) {
            w->setEnabled(enabled);
            ui::setDisabledReason(w, kRightsRule, why);
        }
    });
}

} // namespace ModVELK
