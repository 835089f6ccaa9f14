#pragma once
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The report dialog by period: which file each title opens with which values, caption and group
// tree, as a table the dialog only reads. The dialog's frame (hourglass, look-up, the KTV export
// offer, the modal viewer) never changes when a title is added here.
namespace period {

// The account scope the dialog's four options choose; None is the start state.
enum class Scope { None, All, Company, BusinessClass, Personal };

// What the scope passes to the reports that take it: company, business class, flag.
struct ScopeValues {
    QString company, businessClass;
    std::int16_t flag = 1;
};
ScopeValues scopeValues(Scope scope, const QString& companyCode, const QString& classCode);

// Everything an entry reads from the dialog, the site, the hospital and the user.
struct PeriodChoices {
    QString reportType; // as the opener passed it
    QString site;
    QDate start, end, cutOff;
    Scope scope = Scope::None;
    QString companyCode, classCode;
    bool withProfFee = false, byBusinessClass = false, cutOffLayout = false, detailed = true;
    db::Currency amount; // the threshold of the personal accounts from an amount up
    QDate footer;        // the KTV rentals' footer date
    QString hospitalName, hospitalAddress, hospitalTin, hospitalContact, financeOfficer, userName, userCode;
};

// The two titles that print one report per day of the period instead of one for the whole.
enum class Walk { None, Discharges, KTVProoflist };

// One report as the dialog prints it. An empty file: the title has no entry, nothing to print.
struct PeriodReport {
    QString file;
    QString procedure; // sent before the report opens, for its effect only
    std::vector<db::Value> values;
    QString caption;
    bool groupTree = false;
    bool closesDialog = false; // the dialog closes once the report is loaded, before the viewer
    // Subreports opened after the report, in order, each with its values.
    std::vector<std::pair<QString, std::vector<db::Value>>> subreports;
    Walk walk = Walk::None;
};

PeriodReport periodReport(const PeriodChoices& choices);

// One day of a per-day title: its procedure, file (the cut-off box as it stands now), values
// and subreports. Nothing for a title that is not walked.
PeriodReport dayReport(const PeriodChoices& choices, const QDate& day);

// Whether the set-up shows and ticks the cut-off box: these titles as passed, case and all.
bool titleOffersCutOff(const QString& reportType);

// The amount box: blanks and grouping commas are ignored; nothing when the text does not begin
// with a number, so that a typing slip never prints the accounts from zero up.
std::optional<db::Currency> readAmount(const QString& text);

// Whether the title's report takes the amount box, so that OK refuses a text that is no number.
bool titleReadsAmount(const QString& reportType);

} // namespace period
