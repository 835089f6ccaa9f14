#pragma once
#include "statements/company_shares.h"
#include "statements/statement_options.h"
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The summarized statements: the server prepares the statement's rows for the admission and the
// user, then a report of the "SOA_Summarized_" series reads them. The member is chosen by the
// option, the summary format, the hospital's isHMOTabular and the site; its report values come
// from one table of value lists.
namespace statements {

// What a site does otherwise in the multiple-company statements and the summaries, one row per
// site; every other site does none of it.
struct SiteRules {
    const char* code;
    bool storedSplitShares;   // ZEKPO: option 10's shares from the stored split, "MedicalFee - 01"
    bool medicareType;        // TARQ: the PHIC membership type in the tabular and second-HMO lists
    bool partitionCharges;    // JQU: the partition subreport of the tabular summary
    bool memberAddress;       // KTV: the PHIC member's address on the PHIC summary
    bool preparesPHIC;        // GORV: the PHIC summary's rows prepared on the server
    bool asksLetterHead;      // RWZ: the letter-head question of the tabular summaries
    bool asksFooter;          // RWZ: the footer question of the PHIC summary
    bool packageInRemarks;    // WENFIK: the package deal in the block summary's remarks place
    bool personalPaymentBox;  // VEQ: "With Personal Payment" shown, so the block may go without payments
};
const SiteRules& siteRules(const QString& site);

// Set by "PHIC Package" for the tabular summary that follows, which clears it.
extern bool PHICPackageMark;

// The value lists: T tabular, H second HMO, E executive plan, M multiple-company tabular,
// P PHIC summary, B block.
enum class SummaryList { T, H, E, M, P, B };

// Everything the value lists are made of, beside the window's standard source.
struct SummaryInputs {
    StatementSource source;
    QString attendingDoctor;
    QString creditLineText, controlNum, remarks;
    QString userCode, userPosition;
    QString completeMark = QStringLiteral("N");
    QString ownLetterHead = QStringLiteral("N");   // the routine's own question
    QString frameLetterHead = QStringLiteral("N"); // the printing frame's (option 15)
    QString footerAnswer = QStringLiteral("N");    // option 16
    QString medicareType, memberAddress;
    QString hmo2Account, hmo2Company;
    SplitCompanies companies;
    CompanyShares shares{};
};

std::vector<db::Value> summaryValues(SummaryList list, const SummaryInputs& in);

// The routines a summary is run by, and the option dispatch to them.
enum class SummaryMember { Columns, Block, ExecutivePlanColumns, MultipleColumns, PHIC };
struct MemberChoice {
    SummaryMember member;
    bool complete;
};
// The member an option runs: 1, 4, 5 and 7 by the tabular tick, 15, 16 and 18 always the same.
MemberChoice memberOf(int option, bool tabularFormat);

class SummaryStatements {
public:
    // "BILLING..sp_VELK_LoadSOA '<IDNum>','','<mark>','<user>'" and its relatives; the
    // executive plan adds ",'Y'".
    static QString prepare(const QString& procedure, const QString& idnum, const QString& mark, const QString& userCode,
                           bool executivePlan = false);
    static QString medicareTypeStatement(const QString& idnum);
    static QString hmo2Statement(const QString& idnum);
    static QString memberAddressStatement(const QString& idnum);
    static QString packageStatement(const QString& idnum);
};

// The package deal of the admission or visit, empty when it has none.
QString GetAdmissionPackage(db::Connection& c, const QString& idnum);

// The routines of the statement window (also run by the format menu).
void LoadSummaryColumns(OptionRun& run, bool complete);
void LoadSummaryBlock(OptionRun& run, bool complete);
void LoadExecutivePlanColumns(OptionRun& run, bool complete);
// Loads the second HMO's summary; false when nothing is to be shown (no second HMO, or no
// tabular HMO layout at this hospital).
bool LoadSummaryHMO2(OptionRun& run, bool complete);

} // namespace statements
