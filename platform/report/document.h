#pragma once
#include "platform/db/value.h"
#include "platform/report/definition.h"
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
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
    int column = -1; // the first column of the layout it sits in; -1: placed across the page
};

struct OutRow {
    double y = 0, height = 0;
    std::vector<OutCell> cells;
    std::vector<QLineF> rules;
    bool detail = false;   // one line of the detail band (exports count them)
    BandKind band = BandKind::Detail;
    bool headings = false; // the column headings
    bool continued = false; // a group's header repeated at the top of a following page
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

    int pageCount() const { return static_cast<int>(pages.size()); }
    // A cell's text with the page numbers of page `page` (0-based) filled in.
    QString cellText(const OutCell& c, int page) const;
    // The page's texts, row by row, cells separated by tabs: what a reader of the page sees.
    QString pageText(int page) const;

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

// Markers for page numbers inside OutCell::text.
inline constexpr QChar kPageMarker = QChar(0xE000);
inline constexpr QChar kPagesMarker = QChar(0xE001);

} // namespace report
