#pragma once
#include "platform/db/value.h"
#include "platform/report/definition.h"
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace report {

// A laid-out report: pages of rows of positioned texts, in points from the page's top-left
// corner. Page numbers ("{@page}", "{@pages}") are filled in when a page is painted or read.
struct OutCell {
    QRectF rect;
    QString text;
    int style = 0; // index into Document::styles
    Qt::Alignment align = Qt::AlignLeft;
    bool pageNumbers = false;
    // A cell that shows one field keeps the field's value (number, date) and format, for the
    // spreadsheet export; Empty for texts.
    db::Value value;
    QString format;
    bool aggregate = false; // the value sums, counts or picks from lines (`{sum ...}`, `{max ...}`)
    int column = -1; // the first column of the layout it sits in; -1: placed across the page
    // The text did not fit its cell: `cut` when it was cut at the cell's edge, `labelCut` when
    // the cut took some of the cell's own words (not only a field's value). A wrapped text
    // holds its lines separated by '\n'.
    bool cut = false;
    bool labelCut = false;
};

struct OutRow {
    double y = 0, height = 0;
    std::vector<OutCell> cells;
    std::vector<QLineF> rules;
    bool detail = false;   // one line of the detail band (exports count them)
    BandKind band = BandKind::Detail;
    bool headings = false; // the column headings
    bool continued = false; // a group's header repeated at the top of a following page
    int group = -1;         // the group level of a group header or footer
    int run = 0;            // 0: the main report; n: the n-th printing of a subreport
};

struct OutPage {
    std::vector<OutRow> rows;
};

// The outline of the report's groups, for jumping to a group.
struct GroupNode {
    QString label;
    int level = 0;
    int page = 0;  // 0-based
    double y = 0;  // points from the page's top
    std::vector<GroupNode> children;
};

// A column of the layout, in points from the page's left edge.
struct OutColumn {
    double x = 0, width = 0;
    QString heading;
};

struct Document {
    QString title;
    QString fontFamily;
    double fontSize = 9;
    std::vector<OutColumn> columns;
    QSizeF pageSize;          // points, orientation applied
    QString paperName;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginTop = 0, marginRight = 0, marginBottom = 0, marginLeft = 0;
    std::vector<Style> styles;
    std::vector<OutPage> pages;
    std::vector<GroupNode> groups;
    // False while a report is still being laid out in steps: pages are added, the last one is
    // not finished, and the page count prints as "?".
    bool complete = true;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The pages a reader can be shown: all but the one still being laid out.
    int finishedPages() const { return complete ? pageCount() : std::max(0, pageCount() - 1); }
    // A cell's text with the page numbers of page `page` (0-based) filled in.
    QString cellText(const OutCell& c, int page) const;
    // The page's texts, row by row, cells separated by tabs: what a reader of the page sees
    // (a wrapped text reads as one, its lines joined by a space).
    QString pageText(int page) const;

    // The width in points of a text in one of the document's styles, as it prints.
    double textWidth(int style, const QString& text) const;
    // Where the text of a cell prints, from its alignment and measured width: what a reader
    // sees of it, which may stand out of the cell when the text is wider than the cell.
    QRectF textRun(const OutCell& c, int page) const;
    // Faults of the laid-out pages that a reader would see: two texts printed over each other,
    // a text standing out of its cell, a cell's own words cut off. One line each, naming the
    // page and the texts; empty when the pages are clean.
    QStringList layoutFaults() const;

    QPageLayout pageLayout() const;
    // Paints one page with its top-left corner at the painter's origin; `scale` is device
    // pixels per point.
    void paintPage(QPainter& painter, int page, double scale) const;
    // One page as an image, `zoom` 1.0 being the paper's size at `dpi` dots per inch.
    QImage renderPage(int page, double zoom = 1.0, double dpi = 96) const;
    // Every page onto a paged device (a printer, a PDF writer), one device page each.
    void paintAll(QPagedPaintDevice& device) const;
};

// The font a report's font is printed in: Arial, Times New Roman and Courier New (and their
// older names) as Liberation Sans, Serif and Mono, which have the same letter widths; any
// other family as it is.
QString printingFamily(const QString& family);

// The width in points of a text printed in `family` (an office font name) and `style`.
double printedWidth(const QString& family, const Style& style, const QString& text);
// How much of `text` fits `width` points: the characters from its start that fit, for a text
// cut at its cell's right edge.
qsizetype fittingLength(const QString& family, const Style& style, const QString& text, double width);
// The text broken into lines no wider than `width` points: at spaces where it can, inside a
// word that is wider than the line by itself.
QStringList wrappedLines(const QString& family, const Style& style, const QString& text, double width);

// Markers for page numbers inside OutCell::text.
inline constexpr QChar kPageMarker = QChar(0xE000);
inline constexpr QChar kPagesMarker = QChar(0xE001);

} // namespace report
