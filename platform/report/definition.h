#pragma once
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The parsed form of a report file (see docs/reports.md for the text format). A definition
// holds no data and no parameter values; report::Report adds those.
namespace report {

enum class ParamType { Text, Int16, Double, Currency, Date, Boolean };
QString paramTypeName(ParamType t); // "text", "16-bit integer", ...

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
};

struct TableDef {
    QString name;
    QString location; // "Database..Table", "Database.owner.Table", a view or a procedure
    QString query;    // statement text with {table}, {table:Name} and {?Param} place-holders
};

// The parts the main table is read in, for a report whose first page should show before its
// data is all read: a cheap list of key values in the order the parts print, and the column
// of the main table they match. The main table's query holds "{part}", the condition of one
// part ("Key = 'value'"), or "1 = 1" when the table is read whole. Each part must hold whole
// groups of the first level, after the previous part's in the groups' order; a part that does
// not makes the report read whole (the same pages, later). A file whose statement orders each
// part's lines after the last part's may say so ("groups go on = yes"): then a part may go on
// with the last part's group, where the groups keep the statement's order and no group header
// totals its lines (a header prints before the lines of later parts are read). A report
// without groups may have parts only so.
struct PartsDef {
    TableDef list; // its first column gives the key values
    QString key;
    bool groupsGoOn = false;
};

struct ColumnDef {
    QString name;
    QString heading;
    double x = 0;     // points from the left margin
    double width = 0; // points
    Qt::Alignment align = Qt::AlignLeft;
};

// One piece of a text template: literal text or a field.
struct Piece {
    enum class Kind { Literal, Column, Param, Heading1, Heading2, Title, Page, Pages, PrintDate, Aggregate };
    enum class Agg { Sum, Count, Distinct, Min, Max, Avg, Running };
    Kind kind = Kind::Literal;
    QString text;   // literal text, or the column / parameter name
    QString table;  // for a column of another table than the first ("Table.Column")
    QString format; // "#,##0.00", "mm/dd/yyyy", ... (empty: the type's default)
    Agg agg = Agg::Sum;
    QString by;     // a running sum starts again where this column's value changes
};

struct Template {
    std::vector<Piece> pieces;
    // The template is one field and nothing else: exports can keep the field's own type.
    const Piece* singleField() const;
    // A field totals rows (sum, count, min, max, avg): its value needs every row it covers. A
    // running sum is known once its own row is.
    bool totalsRows() const;
};

struct Style {
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Style&, const Style&) = default;
};

struct CellDef {
    enum class Place { Page, Columns };
    // What becomes of a text wider than its cell: cut at the cell's edge, or wrapped onto
    // further lines inside the cell, which push the rest of the page down. Either way the text
    // stays inside its cell and off its neighbours.
    enum class Overflow { Cut, Wrap };
    Place place = Place::Page;
    Overflow overflow = Overflow::Cut;
    // Prints only when one of its fields has a value: a label with nothing after it
    // ("Attending:") says nothing a reader can use.
    bool ifFilled = false;
    int firstColumn = -1, lastColumn = -1; // for Place::Columns
    Qt::Alignment align = Qt::AlignLeft;
    Style style;
    bool ruleAbove = false;
    bool ruleBelow = false;
    Template text;
};

// Lines are as tall as this many times their largest font's size.
inline constexpr double kLineFactor = 1.3;

struct RowDef {
    enum class Kind { Cells, Headings, Blank, Rule, Subreport };
    Kind kind = Kind::Cells;
    std::vector<CellDef> cells;
    QString subreport;
    double height = 0; // points, fixed by the parser from the largest font of the row
};

// "show if = {?LetterHead} = N": the band prints only when the rendered template, trimmed,
// equals (or with "<>" differs from) the text, compared without regard to case.
struct Condition {
    Template left;
    bool equal = true;
    QString right;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

struct BandDef {
    BandKind kind = BandKind::Detail;
    int group = -1; // for group headers and footers
    std::optional<Condition> showIf;
    std::vector<RowDef> rows;
    double height() const;
};

struct GroupDef {
    QString name;
    QString by;                  // a column of the first table
    enum class Order { Ascending, Descending, Original } order = Order::Ascending;
    std::optional<Template> tree; // the label in the group tree; the key's text when absent
};

struct Definition {
    QString path; // the file it came from
    QString name; // the file name, or the subreport's name
    QString title;
    QSizeF paper{612, 792};       // points, portrait
    QString paperName = QStringLiteral("Letter");
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginTop = 36, marginRight = 36, marginBottom = 36, marginLeft = 36;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 9;

    std::vector<ParamDef> params;
    std::vector<TableDef> tables;
    std::optional<PartsDef> parts; // main reports only
    std::vector<ColumnDef> columns;
    std::vector<GroupDef> groups;
    std::vector<BandDef> bands; // in file order; bands of the same kind print in that order
    std::vector<std::shared_ptr<Definition>> subreports;

    QSizeF pageSize() const; // with the orientation applied
    double contentWidth() const;
    int columnIndex(const QString& name) const; // -1 when unknown; without regard to case
    int paramIndex(const QString& name) const;
    int tableIndex(const QString& name) const;
    std::shared_ptr<Definition> subreport(const QString& name) const;
};

// Reads a report file. Throws report::Error naming the file (and the line for a fault in
// its text); a missing file gives "The report file "<path>" does not exist."
std::shared_ptr<Definition> loadDefinition(const QString& path);
// The same from text in memory; `path` only names it in errors.
std::shared_ptr<Definition> parseDefinition(const QString& text, const QString& path);

// Resolves a path the way the office's file system did: "\" separates folders, and a file
// or folder whose name differs only in case is found. Returns the path unchanged when no
// such file exists.
QString resolvePath(const QString& path);

// Parses one text template ("Total: {sum Amount:#,##0.00}"). Throws report::Error.
Template parseTemplate(const QString& text);

} // namespace report
