#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace adjustments {

// The three grids of the package-deal window as data, with the rules that work on them: which
// package items count as used, the totals, the captions, and the moves of lines between the
// actual package and the other charges. The window shows them; tests check them here.
//
// Charge lines (actual package, other charges) have ten cells: 0 blank, 1 revenue code, 2 item
// code, 3 description, 4 amount ("######0.00"), 5 quantity, 6 reference number, 7 credit,
// 8 transaction date, 9 group code. Package items have seven: 0 used mark "*", 1 revenue code,
// 2 item code, 3 description, 4 amount, 5 quantity, 6 group code. A grid always holds at least
// one row; a load without rows leaves one blank row.
class PackageDeal {
public:
    using Line = std::array<QString, 10>;
    using Item = std::array<QString, 7>;
    enum class Shade { None, Green, Cyan, LightRed };

    std::vector<Line> actual{Line{}};
    std::vector<Line> other{Line{}};
    std::vector<Item> items{Item{}};
    std::vector<Shade> itemShade{Shade::None};
    std::vector<Shade> actualShade{Shade::None};
    int FirstRowFlag = 0;

    // The rows of a procedure giving the nine fields of a charge line (or the six of an item).
    static std::vector<Line> linesFrom(const db::Recordset& rs);
    static std::vector<Item> itemsFrom(const db::Recordset& rs);
    void setActual(std::vector<Line> lines);
    void setItems(std::vector<Item> list);

    static bool isBlank(const Line& line);
    static bool isGrouped(const QString& groupCode);

    // The used marks, made anew: each actual line marks the first item of its code (green, "*"); a grouped
    // line marks every item of its group (cyan, "*"); grouped lines are shaded light red. With
    // `firstOfGroup` (the last pick list ended with a selection) the first item of each line's
    // group is also shaded green, without a mark.
    void markUsed(bool firstOfGroup);

    db::Currency actualTotal() const; // Charged
    db::Currency otherTotal() const;
    db::Currency notCharged() const;  // the items without the used mark
    static db::Currency income(db::Currency charged, db::Currency notCharged, db::Currency deal);

    struct Captions {
        QString package; // "Package Deal Discount" or "Package Deal Income"
        QString difference;
    };
    static Captions captions(db::Currency actual, db::Currency deal);

    // Double clicks. True when the move appended to the other grid (the captions and Income
    // (Discount) are then recomputed too). A blank row moves nothing.
    enum class Moved { Nothing, Replaced, Appended };
    Moved moveToOther(int row);  // row 0 and up
    Moved moveToActual(int row);
    // "Load All ": the other charges, less one line per actual line of the same code, item and
    // date (compared as shown).
    void setOther(std::vector<Line> lines);

private:
    static void blank(std::vector<Line>& grid, int row, int from);
};

// "######0.00" of a value; and of a cell's text (0 when the text is not numeric).
QString fixedAmount(const db::Value& v);
QString fixedAmount(const QString& text);

// The statements of a package save and of the clear-all, built from what the window holds.
struct PackageSave {
    QString IDNum, HospNum, Room, AccountNum;
    bool inPatient = true;
    QString packageCode, packageName; // as the boxes hold them
    db::Currency actualTotal{}, dealPrice{}, notCharged{}, income{};
    QString employeeCode;
    bool chargeUnusedItems = false;
    std::vector<PackageDeal::Item> unused;
    std::vector<PackageDeal::Line> lines;

    // Every statement after the slip draw, in order.
    QStringList statements(const QString& slip) const;
    // The sixteen values of a charge line.
    QString chargeLine(const QString& slip, const QString& revenue, const QString& item, const QString& quantity,
                       const QString& amount) const;
    // Draws the slip and sends every statement in one transaction; raises db::Error after a
    // rollback.
    void run(db::Connection& c) const;

    static QString clearAllStatement(const QString& idnum);
    static void clearAll(db::Connection& c, const QString& idnum);
};

} // namespace adjustments
