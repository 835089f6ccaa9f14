/*
 * Lays out the dialog shared by the receivables reports and gathers its controls into a
 * ReceivablesChoices value. The constructor builds every control any of the reports may need and
 * hides some of them; applyTitleRules then adjusts visibility and enabling to the title in use. On
 * print, choices() reads the controls together with the hospital and user data, and
 * receivablesReport decides from that which report to open.
 */
#include "reports/accounts/receivables_by_period.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/suite/current_user.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry receivablesCatalogEntry(QStringLiteral("frmAccountsReceivable_byPeriod"),
                                               [] { return std::make_unique<frmAccountsReceivable_byPeriod>(); });

} // namespace

frmAccountsReceivable_byPeriod::frmAccountsReceivable_byPeriod()
    : ReportDialog(QStringLiteral("frmAccountsReceivable_byPeriod"))
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildBanner(QString()));
    Frame1 = buildPeriod(QStringLiteral("Frame1"), QStringLiteral("Cut Off Date"));
    page->addWidget(Frame1);

    page->addWidget(buildScopeGroup(this));
    // Hidden from the start, yet the scope buttons keep their meaning: choices() and
    // applyTitleRules read their checked state whether or not they can be seen.
    fraOptions->setVisible(false);

    auto* account = new QGroupBox(this);
    account->setObjectName(QStringLiteral("fraAccount"));
    auto* accountPage = new QVBoxLayout(account);
    // Creates the two option buttons, so it has to run before the lines that place and check them.
    buildAccountOptions(account, {QStringLiteral("All"), QStringLiteral("Specific")});
    auto* pair = new QHBoxLayout;
    pair->addWidget(optOption[0]);
    pair->addWidget(optOption[1]);
    accountPage->addLayout(pair);
    accountPage->addWidget(buildAccountBoxes(account));
    accountPage->addWidget(buildByBusinessClass(account));
    optOption[0]->setChecked(true);
    page->addWidget(account);

    fraSort = new QGroupBox(QStringLiteral("SORT BY"), this);
    fraSort->setObjectName(QStringLiteral("fraSort"));
    auto* sort = new QHBoxLayout(fraSort);
    optAdmission = new QRadioButton(QStringLiteral("Admission"), fraSort);
    optAdmission->setObjectName(QStringLiteral("optAdmission"));
    optTransDate = new QRadioButton(QStringLiteral("Transaction Date"), fraSort);
    optTransDate->setObjectName(QStringLiteral("optTransDate"));
    // With Admission checked, byAdmission is true and the ledger title opens
    // AccountLedgerReport.rpt rather than the transaction-date file.
    optAdmission->setChecked(true);
    sort->addWidget(optAdmission);
    sort->addWidget(optTransDate);
    fraSort->setVisible(false);
    page->addWidget(fraSort);

    chkPF = new QCheckBox(QStringLiteral("With Professional Fee"), this);
    chkPF->setObjectName(QStringLiteral("chkPF"));
    chkPF->setVisible(false);
    page->addWidget(chkPF);

    page->addWidget(buildSignatory(this));
    auto* hint = new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    page->addWidget(hint);
    page->addLayout(buildButtons(this, QStringLiteral("optOptions")));
    // Ties the window to the layout's size hint, so it shrinks or grows as title rules hide or
    // show controls, and the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAccountsReceivable_byPeriod::applyTitleRules()
{
    // The tests below are separate ifs, not a chain, so one title may meet several. "Summary
    // Report - Accounts Receivable" gets the professional-fee box and, with the scope on All, also
    // loses the means to name a single account.
    const QString title = reportType().toUpper();
    if (title == QLatin1String("HEALTH CARE REPORT"))
        titleEnables(optOption[0], false);
    if (title == QLatin1String("COMPANY PAYMENT - DETAILED") || title == QLatin1String("COMPANY PAYMENT - SUMMARIZED")
        || title == QLatin1String("SUMMARY REPORT - ACCOUNTS RECEIVABLE"))
        titleShows(chkPF, true);
    if (title == QLatin1String("HMO ACCOUNT RECEIVABLE REPORT")
        || title == QLatin1String("HMO ACCOUNT RECEIVABLE REPORT - SUMMARY")) {
        titleShows(optOption[0], false);
        titleEnables(optOption[0], false);
    }
    if (optAll->isChecked() && title == QLatin1String("SUMMARY REPORT - ACCOUNTS RECEIVABLE")) {
        titleEnables(optOption[1], false);
        titleEnables(txtAccount[0], false);
        titleEnables(cmdFind, false);
    }
}

ReceivablesChoices frmAccountsReceivable_byPeriod::choices() const
{
    ReceivablesChoices c;
    c.reportType = reportType();
    c.site = ModVELK::HospitalInfo.ClientName;
    c.begin = dtpBeginningDate->date();
    c.end = dtpEndingDate->date();
    // The buttons are asked in turn and All is the fallback, so a scope is set even when none of
    // the three is checked.
    c.scope = optPersonal->isChecked()       ? ReceivablesScope::Personal
        : optCompany->isChecked()            ? ReceivablesScope::Company
        : optBC->isChecked()                 ? ReceivablesScope::BusinessClass
                                             : ReceivablesScope::All;
    // This value follows the account options, while accountCode below is the raw text of the code
    // box. Both are kept because the ledger report sends one or the other.
    c.account = accountValue();
    c.accountCode = txtAccount[0]->text();
    c.accountName = txtAccount[1]->text();
    c.head = txtCollector[1]->text();
    c.withProfFee = chkPF->isChecked();
    c.byBusinessClass = chkBC->isChecked();
    c.byAdmission = optAdmission->isChecked();
    c.hospitalName = ModVELK::HospitalInfo.Company;
    c.hospitalAddress = ModVELK::HospitalInfo.Address1;
    c.healthCareLimit = ModVELK::HospitalInfo.GNWHCLimit;
    // CurrentUser is a pointer that may be null; the user's name and code then stay empty and the
    // report can still be built.
    if (ModVELK::CurrentUser) {
        c.userName = ModVELK::CurrentUser->employeename();
        c.userCode = ModVELK::CurrentUser->employeecode();
    }
    return c;
}

void frmAccountsReceivable_byPeriod::print()
{
    // The lambda captures the dialog, not a copy of the choices, so the controls are read at the
    // moment printReport calls it.
    printReport([this] { return receivablesReport(choices()); });
}

} // namespace accounts
