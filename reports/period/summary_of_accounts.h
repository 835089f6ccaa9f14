#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The Summary of Accounts, the aging dialog's report of one report date: which file the cut-off
// type and the scope open, the statements sent first, the values of the report and of its
// subreport "Balance", and the remark kept per report date.
namespace period {

enum class SummaryCutOff { Payment, None, Transaction };

struct SummaryOfAccountsChoices {
    QDate reportDate;
    SummaryCutOff cutOff = SummaryCutOff::None;
    bool company = false; // "Company" was clicked: the company files, even with an empty code
    QString companyCode;  // as typed; trimmed here
    QString remarks;      // the box as it stands
    QString site, hospitalName, address, userCode, userName;
};

struct SummaryOfAccountsRun {
    QString file;
    QStringList statements; // sent in this order, in one transaction, before the report opens
    std::vector<db::Value> values, balanceValues;
    QString caption;
    bool asksExport = false;
};

SummaryOfAccountsRun summaryOfAccountsRun(const SummaryOfAccountsChoices& choices);

// The read of the remark of a report date, in the form the dates are stored and compared in.
QString summaryRemarksRead(const QDate& reportDate);

} // namespace period
