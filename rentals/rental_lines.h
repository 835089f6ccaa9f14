#pragma once
#include "platform/db/currency.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace rentals {

// The rental line codes.
inline constexpr const char* kElectricBill = "13";
inline constexpr const char* kOtherCharges = "MC";
inline constexpr const char* kBalanceCarried = "BB";
inline constexpr const char* kRental = "28";
inline constexpr const char* kGoodwill = "MH";
inline constexpr const char* kWithholding = "WT";

// One assessment line as a save sends it. Every text goes in through db::escape.
struct RentalLine {
    QString hospNum, idNum, occupant, refNum, code;
    QDate date;
    QString user;
    db::Currency amount;
    std::optional<db::Currency> quantity; // sent as a ninth value only when present
};

// The statements of the charge windows.
struct RentalStatements {
    // "BILLING..sp_VELK_LoadAssessRental 'mm/dd/yyyy', 'mm/dd/yyyy'"
    static QString chargesList(const QDate& from, const QDate& to);
    // "BILLING..sp_VELK_LoadReAssessBalance 'mm/dd/yyyy'"
    static QString balancesList(const QDate& from);
    // "BILLING..sp_Velk_SaveBill '<hosp>', '<id>' , '<occupant>', '<ref>', '<code>' , '<date>', '<user>', <amount>[, <qty>]"
    static QString assessLine(const RentalLine& line);
    // The same pieces after "BILLING..sp_Velk_SaveReAssessBill ", never a quantity.
    static QString reAssessLine(const RentalLine& line);
    // The same pieces after "BILLING..sp_Velk_SaveLightBill " (site KTV).
    static QString lightBillLine(const RentalLine& line);
};

// A charges row as the save reads it from the grid.
struct ChargesRow {
    QString refNum, occupant, idNum, hospNum;
    db::Currency light, watts, misc, balance;
};
// A balances row as the re-assessment reads it.
struct BalancesRow {
    QString refNum, occupant, idNum, hospNum;
    db::Currency rental, electric, other;
};
// A row of site KTV's charges grid.
struct KTVChargesRow {
    QString refNum, occupant, idNum, hospNum;
    db::Currency light, watts, goodwill;
};

// The lines each save sends, in grid order: per row '13' (with the watts), 'MC', 'BB' for
// Assess; '13', 'MC', '28' for Re-Assess; '13' (with the watts), 'MH' at KTV. A row without a
// reference number is skipped, so is every amount of zero; every line is dated `date`.
QStringList assessStatements(const std::vector<ChargesRow>& rows, const QDate& date, const QString& user);
QStringList reAssessStatements(const std::vector<BalancesRow>& rows, const QDate& date, const QString& user);
QStringList ktvAssessStatements(const std::vector<KTVChargesRow>& rows, const QDate& date, const QString& user);

// The light bill of a row: rate times consumption, both as the grid shows them (to the centavo).
db::Currency lightBill(db::Currency perWatt, db::Currency watts);

// Sends the lines in one transaction on the connection: a failing line rolls every line back
// and reaches the caller as db::Error; the connection is never left inside the transaction.
// True when any line was written: each save answers `Changed`; a server whose save answers
// nothing is taken to have written.
bool saveLines(db::Connection& connection, const QStringList& statements);

} // namespace rentals
