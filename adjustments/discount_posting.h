#pragma once
#include "adjustments/discount_rules.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace adjustments {

// The statements of the discount window's reads and its immediate writes. Every text goes in
// through db::quoted.
struct DiscountStatements {
    static QString types();                                                       // DiscountType
    static QString rates(const QString& code, const QString& account, const QString& idNum); // by position
    static QString savedDiscount(const QString& idNum, const QString& code);       // RefNum, Amount
    static QString seniorTest(const QString& idNum);                               // SeniorCitizen
    static QString seniorCitizenID(const QString& hospNum);                        // SeniorCitizenID
    static QString seniorFlagWrite(const QString& idNum, bool senior);
    static QString seniorIDWrite(const QString& hospNum, const QString& id);
    static QString perItemPreparation(const QString& idNum, const QString& code);
    static QString lines(const QString& idNum, const QString& code, bool perItem);
};

// What a discount's save is given: the admission, the type, the discount of that type standing
// on the admission (reversed by the save) and the grid as the computation and the corrections
// left it.
struct DiscountSaveInput {
    QString idNum, hospNum, roomNo, account, code, user;
    bool perItem = false;
    QString savedRefNum;
    db::Currency savedAmount;
    // The doctors' lines of the standing discount (doctor, amount): reversed with it.
    std::vector<std::pair<QString, db::Currency>> savedDoctors;
    DiscountRows rows;
};

// The save of a discount under a new control number: the details (or items, per item) of
// every row with a discount, a doctor's discount line per doctors' row, the reversal of the
// type's earlier discount and the type's line. The type's line is the discount of the report
// lines that are not doctors' lines, so the stored details add up to it and the doctors'
// lines together.
class DiscountPosting {
public:
    struct Result {
        QString controlNum;
        db::Currency posted; // the type's line; 0 when none was written
    };

    // The statements that follow the control number's draw, in the order they go out.
    static QStringList statements(const DiscountSaveInput& in, const QString& controlNum);

    // The whole save in one transaction: the number drawn and read back inside it, then the
    // statements. A failing statement rolls everything back (the counter too) and reaches the
    // caller as db::Error.
    static Result save(db::Connection& connection, const DiscountSaveInput& in);

    // The statement of one of the discount's charge lines (13 values).
    static QString chargeLineStatement(const DiscountSaveInput& in, const QString& refNum, const QString& revenue,
                                       const QString& item, const QString& quantity, db::Currency amount, const QString& side);
};

} // namespace adjustments
