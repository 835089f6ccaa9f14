#pragma once
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include "platform/report/definition.h"
#include "platform/report/document.h"
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}
class QPagedPaintDevice;
namespace ui {
class Printer;
}

namespace report {

class Layout;

// The detail lines as a table: one row per detail line, one cell per column (what a caller
// counts or reads line by line; the spreadsheet export writes the whole page instead). A cell that shows a single field keeps the field's value (number, date,
// text) and format; any other cell holds the printed text.
struct GridCell {
    db::Value value;
    QString format;
};
struct Grid {
    QStringList headings;
    std::vector<double> widths; // points
    std::vector<std::vector<GridCell>> rows;
};

// One report opened from a report file, or one of its subreports. Typical use:
//
//   auto r = report::Report::open(path);            // error when the file is missing
//   r->setHeadings(company.toUpper(), address);     // the two heading texts
//   r->relocateTables("Billing");                   // error for a location without "."
//   r->setParameters({refNum, address});            // by position
//   r->openSubreport("HospitalBill").setParameters({idNum, account});
//   r->setConnection(&connection);
//   preview.setDocument(r->document());             // runs the data and lays out the pages
//
// The statements run when the pages are first needed (or on run()); changing a parameter
// value afterwards runs them again.
class Report {
public:
    static std::unique_ptr<Report> open(const QString& path);
    explicit Report(std::shared_ptr<const Definition> definition, Report* parent = nullptr);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const Definition& definition() const { return *m_def; }
    QString name() const { return m_def->name; }
    bool isSubreport() const { return m_parent != nullptr; }

    // The two heading texts the layouts show as {@heading1} and {@heading2} (subreports
    // show their main report's).
    void setHeadings(const QString& heading1, const QString& heading2);
    QString heading1() const;
    QString heading2() const;

    // Points every table at `database`: the location becomes the database followed by the
    // old location from its first "." on ("Patient_Data..tbMaster" -> "Billing..tbMaster").
    // A location without "." raises an error naming the table and the location. Applies to
    // this report only, not to its subreports (each is relocated when it is opened).
    void relocateTables(const QString& database = QStringLiteral("Billing"));
    QStringList tableLocations() const;

    // Gives parameter field i the value values[i], in the report's order of fields, while
    // both last: surplus values are ignored, surplus fields keep no value. A value of the
    // wrong type raises an error naming the field; the fields before it keep their values.
    void setParameters(const std::vector<db::Value>& values);
    // The field's value; nullopt when it has none.
    std::optional<db::Value> parameterValue(int index) const;
    int parameterCount() const { return static_cast<int>(m_def->params.size()); }

    // A subreport by name, without regard to case; an error names a missing one.
    Report& openSubreport(const QString& name);

    // The connection the statements run on (also used by the subreports).
    void setConnection(db::Connection* connection);
    // The statement text of table `i` with the locations and parameter values filled in.
    QString statement(int table) const;
    // The statement of the list of parts ([parts]); empty without one.
    QString partsStatement() const;
    // Runs every table's statement (this report's and its subreports').
    void run();

    // The laid-out pages (running the data first when needed).
    std::shared_ptr<const Document> document();
    // The pages as soon as the first is laid out; they grow with each layoutMore() and are
    // complete (Document::complete) when it returns false. A report whose file names its parts
    // ([parts]) reads its first table part by part; any other reads its tables whole and lays
    // its lines out a bounded number at a time. The same pages as document(), which (like
    // printing, exports and detailGrid()) reads and lays out what is left first.
    std::shared_ptr<const Document> startDocument();
    // Reads and lays out the next part, or lays out the next lines of a report read whole;
    // false once the pages are complete.
    bool layoutMore();
    bool isLayingOut() const { return m_layout != nullptr; }
    // How many lines a step lays out of a report read whole. The default keeps a step to a few
    // tens of milliseconds, so that the viewer answers its reader between steps.
    void setLinesPerStep(int lines) { m_linesPerStep = std::max(1, lines); }
    Grid detailGrid();

    // Output. Exports write to a temporary file in the target folder and rename it when it
    // is complete: a failure leaves no file behind and raises an error naming the path.
    void print(ui::Printer& printer); // the program's printer, the report's own paper
    void print(QPagedPaintDevice& device);
    // The workbook holds what the pages show, in reading order (docs/reports.md). Returns the
    // path written: a path ending in ".xls" is written as ".xlsx".
    QString exportExcel(const QString& path);
    void exportRichText(const QString& path);
    // Plain text: one line per printed line, each cell at its character position (twelve
    // characters to the inch from the left margin), lines ended by CR LF, in UTF-8.
    void exportText(const QString& path);
    void exportPdf(const QString& path);

private:
    friend class Layout;
    void invalidate();
    void abandonLayout();
    void ensureRun();
    void sortFrom(size_t from);
    QString fill(const TableDef& table, const QString& location) const;
    bool startsNewGroup(size_t from) const;
    void readWhole();
    // Starts laying out the rows read (or, in parts, to be read) and lays out the first page.
    std::shared_ptr<const Document> layOutInSteps(bool inParts);
    const Report& root() const { return m_parent ? m_parent->root() : *this; }
    db::Connection* connection() const;

    std::shared_ptr<const Definition> m_def;
    Report* m_parent = nullptr;
    std::vector<std::unique_ptr<Report>> m_subreports;
    QString m_heading1, m_heading2;
    QStringList m_locations;
    std::vector<std::optional<db::Value>> m_values;
    db::Connection* m_connection = nullptr;

    // Data of the last run: each table's rows, and the order of the first table's rows
    // after sorting by the groups.
    bool m_ran = false;
    std::vector<db::Recordset> m_data;
    std::vector<int> m_order;
    std::shared_ptr<Document> m_document;

    // Laying out in steps: read in parts (the list's keys, the next to read, the condition of
    // the part being read) or read whole.
    std::unique_ptr<Layout> m_layout;
    bool m_inParts = false;
    int m_linesPerStep = 1000;
    QString m_partsLocation;
    std::vector<db::Value> m_partKeys;
    size_t m_nextPart = 0;
    QString m_partCondition;
};

} // namespace report
