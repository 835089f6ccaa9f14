#pragma once
#include <QString>
#include <optional>
#include <vector>

// What the generic list window does for each list code, as data: how an activation shapes the
// grid, what a pick does, which codes step their left column with Left and Right, and which
// searches the openers fill the grid from. A code absent from a table gets nothing from it.
namespace dataaccess {

// How an activation shapes the grid for one group of codes.
struct ListLayout {
    std::vector<int> codes;
    // The window's title; empty: the window keeps its current one. With `titleMany`, `title`
    // serves a grid of one data row and `titleMany` one of more.
    QString title;
    QString titleMany;
    // The grid's format string, set before the headers: one column per symbol, with its
    // alignment. Empty: none.
    QString format;
    QString headers; // "?"-terminated pieces for columns 1, 2, ...
    int columns = 0;
    std::vector<int> widths; // twips, columns 0 to columns - 1
    // The alignment pattern from column 0 on; empty: no alignment call.
    QString alignment;
    // The grid's width: the widths of columns 0 to `widthColumns` - 1 plus 310 (fit), or,
    // with `summed`, the widths of columns 0 to `widthColumns` plus 360.
    int widthColumns = 0;
    bool summed = false;

    // The changes single entries make beyond the table's columns.
    enum class Extra {
        None,
        RoomRates,     // column 2 rewritten as a grouped amount
        ChargeSlips,   // title suffix from row 1, a taller header row, OK reads "&Print"
        CompanyHeads,  // "Company Name" and "Acct. No." again, bold and centred
    };
    Extra extra = Extra::None;

    // The title for a grid of `rows` rows (the header row counted).
    QString titleFor(int rows) const { return !titleMany.isEmpty() && rows > 2 ? titleMany : title; }
    // The grid's width in twips.
    int gridWidth() const;
};

// The layout of `code`, null when no entry names it.
const ListLayout* listLayout(int code);
// Every entry, for the tests that walk the table.
const std::vector<ListLayout>& listLayouts();

// What Enter, a double-click or OK does on a data row.
struct ListPick {
    enum class Kind {
        Nothing,        // the window stays open
        ReturnValue,    // a column into the opener's text box, then close
        StoreTwo,       // columns 1 and 2 into PickedValues, then close
        Close,          // only close
        PrintSpecification, // the aging specification of the row's business class; stays open
    };
    Kind kind = Kind::Nothing;
    QString window;   // ReturnValue: the opener's window name
    QString box;      // ReturnValue: its text box
    int column = 0;   // ReturnValue: the grid column taken
    QString report;   // PrintSpecification: the report file of the program's folder
    bool summary = false; // PrintSpecification: the one-line-per-company form (a fifth value)
};
ListPick listPick(int code);

// The furthest column Right steps the remembered left column to, for the codes that step it.
std::optional<int> columnStepLimit(int code);

// The openers of the list window: the search each fills the grid from and the message it
// shows when that search finds nothing.
struct ListOpener {
    int code;
    enum class Search { Accounts, BusinessClasses } search;
    bool usesBoxText; // the criterion is the text of the box the pick lands in, trimmed; else empty
    QString emptyMessage;
};
const ListOpener* listOpener(int code);

} // namespace dataaccess
