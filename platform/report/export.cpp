#include "platform/report/error.h"
#include "platform/report/format.h"
#include "platform/report/report.h"
#include "platform/ui/printer.h"
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <xlsxwriter.h>

namespace report {

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw Error(QStringLiteral("The file \"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(path), why));
}

// ---- Rich Text ------------------------------------------------------------------------

QByteArray rtfText(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t' || u == '\n' || u == '\r') {
            out += ' ';
        } else if (u < 128) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

int twips(double points) { return qRound(points * 20); }

QByteArray richText(const Document& doc)
{
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss " + rtfText(doc.fontFamily) + ";}}\n";
    out += "{\\info{\\title " + rtfText(doc.title) + "}}\n";
    out += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh" +
           QByteArray::number(twips(doc.pageSize.height())) + "\\margl" + QByteArray::number(twips(doc.marginLeft)) +
           "\\margr" + QByteArray::number(twips(doc.marginRight)) + "\\margt" + QByteArray::number(twips(doc.marginTop)) +
           "\\margb" + QByteArray::number(twips(doc.marginBottom));
    if (doc.orientation == QPageLayout::Landscape)
        out += "\\landscape";
    out += "\n";
    const double left = doc.marginLeft;
    for (int p = 0; p < doc.pageCount(); ++p) {
        double y = doc.marginTop;
        const auto& rows = doc.pages[static_cast<size_t>(p)].rows;
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            const OutRow& r = rows[ri];
            // Each row is one paragraph of exactly its height, the cells at tab stops.
            out += "\\pard\\plain\\f0\\fs" + QByteArray::number(qRound((doc.styles.empty() ? 9 : doc.styles.front().size) * 2));
            out += "\\sl-" + QByteArray::number(twips(r.height)) + "\\slmult0";
            if (r.y > y + 0.5)
                out += "\\sb" + QByteArray::number(twips(r.y - y));
            if (r.cells.empty() && !r.rules.empty())
                out += "\\brdrb\\brdrs\\brdrw10";
            struct Stop {
                int pos;
                Qt::Alignment align;
                const OutCell* cell;
            };
            std::vector<Stop> stops;
            for (const auto& c : r.cells) {
                double anchor = c.rect.left();
                if (c.align & Qt::AlignRight)
                    anchor = c.rect.right();
                else if (c.align & Qt::AlignHCenter)
                    anchor = c.rect.center().x();
                stops.push_back({twips(anchor - left), c.align, &c});
            }
            std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.pos < b.pos; });
            int last = -1;
            for (auto& s : stops) {
                if (s.pos <= last)
                    s.pos = last + 1;
                last = s.pos;
            }
            for (const auto& s : stops) {
                if (s.pos <= twips(1.5) && (s.align & Qt::AlignLeft))
                    continue;
                if (s.align & Qt::AlignRight)
                    out += "\\tqr";
                else if (s.align & Qt::AlignHCenter)
                    out += "\\tqc";
                out += "\\tx" + QByteArray::number(std::max(0, s.pos));
            }
            out += ' ';
            for (const auto& s : stops) {
                if (!(s.pos <= twips(1.5) && (s.align & Qt::AlignLeft)))
                    out += "\\tab ";
                const Style& st = doc.styles[static_cast<size_t>(s.cell->style)];
                out += "{\\fs" + QByteArray::number(qRound(st.size * 2));
                if (st.bold)
                    out += "\\b";
                if (st.italic)
                    out += "\\i";
                if (st.underline)
                    out += "\\ul";
                out += ' ' + rtfText(doc.cellText(*s.cell, p)) + '}';
            }
            out += "\\par\n";
            y = r.y + r.height;
        }
        if (p + 1 < doc.pageCount())
            out += "\\page\n";
    }
    out += "}\n";
    return out;
}

// ---- Spreadsheet --------------------------------------------------------------------

double excelDate(const QDateTime& d)
{
    static const QDate epoch(1899, 12, 30);
    return static_cast<double>(epoch.daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

QString sheetName(const QString& title)
{
    QString s = title;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        s.replace(c, QLatin1Char(' '));
    s = s.simplified().left(31);
    return s.isEmpty() ? QStringLiteral("Report") : s;
}

// The workbook holds what the pages show, in reading order: the title block of the first page,
// the column headings (frozen), group lines, detail lines and the subtotal and total lines in
// bold. Page headers of later pages, page footers, page numbers and a group's header repeated
// on a following page are print furniture and stay out. A cell that shows one number or date
// keeps it as a number or date in the report's format.
class SheetWriter {
public:
    SheetWriter(const Document& doc, const QString& file, const QString& tmpDir) : m_doc(doc)
    {
        QByteArray tmpDirBytes = QFile::encodeName(tmpDir);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpDirBytes.data();
        m_wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!m_wb)
            cannotWrite(file, QStringLiteral("the workbook could not be created."));
        m_ws = workbook_add_worksheet(m_wb, sheetName(doc.title).toUtf8().constData());
        m_columns = std::max<int>(1, static_cast<int>(doc.columns.size()));
        for (size_t c = 0; c < doc.columns.size(); ++c)
            worksheet_set_column(m_ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::max(4.0, doc.columns[c].width / 72.0 * 13.0), nullptr);
    }

    void write(const QString& file)
    {
        for (int p = 0; p < m_doc.pageCount(); ++p)
            for (const OutRow& r : m_doc.pages[static_cast<size_t>(p)].rows) {
                if (r.band == BandKind::PageFooter || r.continued || (r.band == BandKind::PageHeader && p > 0))
                    continue;
                if (r.cells.empty())
                    continue; // blank lines and rules
                writeRow(r, p);
            }
        if (m_headingRow >= 0)
            worksheet_freeze_panes(m_ws, static_cast<lxw_row_t>(m_headingRow + 1), 0);
        const lxw_error err = workbook_close(m_wb);
        m_wb = nullptr;
        if (err != LXW_NO_ERROR)
            cannotWrite(file, QString::fromUtf8(lxw_strerror(err)));
    }

    ~SheetWriter()
    {
        if (m_wb)
            workbook_close(m_wb);
    }

private:
    struct Look {
        bool bold = false, italic = false, underline = false;
        double size = 0; // 0: the sheet's default
        Qt::Alignment align = Qt::AlignLeft;
        QString numberFormat;
        QString key() const
        {
            return QStringLiteral("%1%2%3|%4|%5|%6").arg(bold).arg(italic).arg(underline).arg(size).arg(int(align)).arg(numberFormat);
        }
    };

    lxw_format* format(const Look& look)
    {
        const QString key = look.key();
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        if (look.bold)
            format_set_bold(f);
        if (look.italic)
            format_set_italic(f);
        if (look.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (look.size > 0)
            format_set_font_size(f, look.size);
        if (look.align & Qt::AlignHCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (look.align & Qt::AlignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(f, look.numberFormat.toUtf8().constData());
        m_formats.emplace(key, f);
        return f;
    }

    // The column a cell goes to: its own, or the one under its anchor (its left edge, right
    // edge or centre, by its alignment).
    int columnOf(const OutCell& c) const
    {
        if (c.column >= 0)
            return std::min(c.column, m_columns - 1);
        if (m_doc.columns.empty())
            return 0;
        const double anchor = (c.align & Qt::AlignRight)     ? c.rect.right()
                              : (c.align & Qt::AlignHCenter) ? c.rect.center().x()
                                                             : c.rect.left();
        for (size_t i = 0; i < m_doc.columns.size(); ++i)
            if (anchor < m_doc.columns[i].x + m_doc.columns[i].width + 0.01)
                return static_cast<int>(i);
        return m_columns - 1;
    }

    void writeRow(const OutRow& r, int page)
    {
        const auto row = m_row++;
        const bool total = r.band == BandKind::GroupFooter || r.band == BandKind::ReportFooter;
        if (r.headings && m_headingRow < 0)
            m_headingRow = static_cast<int>(row);
        // A single text across the page, centred (the hospital's name, the title): centred over
        // all the columns.
        const bool banner = r.cells.size() == 1 && r.cells.front().column < 0 && (r.cells.front().align & Qt::AlignHCenter) &&
                            m_columns > 1;
        std::map<int, std::pair<const OutCell*, QString>> byColumn;
        for (const OutCell& c : r.cells) {
            if (c.pageNumbers)
                continue; // "Page 1 of 3" means nothing in a workbook
            const QString text = m_doc.cellText(c, page).trimmed();
            if (text.isEmpty() && c.value.isEmpty())
                continue;
            int column = banner ? 0 : columnOf(c);
            // A number or date whose column is taken (a subreport's total beside its label,
            // where the main report has fewer columns) goes to the next free column, so that it
            // stays a number; texts share their column side by side.
            if (!banner && !c.value.isEmpty())
                while (byColumn.count(column) && column < m_columns + kSpareColumns)
                    ++column;
            auto& slot = byColumn[column];
            if (slot.first) {
                slot.second += QLatin1Char(' ') + text;
                slot.first = slot.first->value.isEmpty() ? slot.first : &c;
            } else {
                slot = {&c, text};
            }
        }
        for (const auto& [col, cellText] : byColumn) {
            const OutCell& c = *cellText.first;
            const Style& st = m_doc.styles[static_cast<size_t>(c.style)];
            Look look;
            look.bold = st.bold || total || r.headings;
            look.italic = st.italic;
            look.underline = st.underline;
            look.size = qFuzzyCompare(st.size, m_doc.fontSize) ? 0 : st.size;
            look.align = c.align;
            const auto column = static_cast<lxw_col_t>(col);
            const bool single = !c.value.isEmpty() && cellText.second == m_doc.cellText(c, page).trimmed();
            if (single && c.value.isDate()) {
                look.numberFormat = spreadsheetFormat(c.format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : c.format, true);
                worksheet_write_number(m_ws, row, column, excelDate(c.value.toDate()), format(look));
            } else if (single && c.value.isNumber()) {
                if (!c.format.isEmpty())
                    look.numberFormat = spreadsheetFormat(c.format, false);
                else if (c.value.type() == db::VarType::Double || c.value.type() == db::VarType::Currency)
                    look.numberFormat = QStringLiteral("#,##0.00");
                worksheet_write_number(m_ws, row, column, c.value.toDouble(), format(look));
            } else if (banner) {
                look.align = Qt::AlignHCenter;
                worksheet_merge_range(m_ws, row, 0, row, static_cast<lxw_col_t>(m_columns - 1), cellText.second.toUtf8().constData(),
                                      format(look));
            } else {
                worksheet_write_string(m_ws, row, column, cellText.second.toUtf8().constData(), format(look));
            }
        }
    }

    static constexpr int kSpareColumns = 4;
    const Document& m_doc;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    int m_columns = 1;
    lxw_row_t m_row = 0;
    int m_headingRow = -1;
    std::map<QString, lxw_format*> m_formats;
};

void writeWithSaveFile(const QString& path, const std::function<void(QIODevice&)>& write)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        cannotWrite(path, f.errorString());
    try {
        write(f);
    } catch (...) {
        f.cancelWriting();
        throw;
    }
    if (!f.commit())
        cannotWrite(path, f.errorString());
}

} // namespace

void Report::print(QPagedPaintDevice& device)
{
    document()->paintAll(device);
}

void Report::print(ui::Printer& printer)
{
    auto doc = document();
    std::unique_ptr<ui::PrintJob> job;
    try {
        job = printer.begin(doc->title, doc->pageLayout());
    } catch (const std::runtime_error& e) {
        throw Error(QStringLiteral("The report \"%1\" cannot be printed: %2").arg(doc->title, QString::fromUtf8(e.what())));
    }
    const double scale = job->resolution() / 72.0;
    for (int i = 0; i < doc->pageCount(); ++i) {
        if (i > 0)
            job->newPage();
        doc->paintPage(job->painter(), i, scale);
    }
    job->finish();
}

QString Report::exportExcel(const QString& path)
{
    QString target = path;
    if (target.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        target += QLatin1Char('x');
    const std::shared_ptr<const Document> doc = document();
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    // The workbook library writes by name: reserve a temporary name in the same folder, so
    // that the finished file can replace the target in one rename.
    QTemporaryFile tmp(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open())
        cannotWrite(target, tmp.errorString());
    const QString tmpName = tmp.fileName();
    tmp.close();
    SheetWriter(*doc, tmpName, dir).write(tmpName);
    QFile::setPermissions(tmpName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(target).constData()) != 0)
        cannotWrite(target, QString::fromLocal8Bit(strerror(errno)));
    tmp.setAutoRemove(false); // renamed: nothing left to remove
    return target;
}

void Report::exportRichText(const QString& path)
{
    const QByteArray rtf = richText(*document());
    writeWithSaveFile(path, [&](QIODevice& f) {
        if (f.write(rtf) != rtf.size())
            cannotWrite(path, f.errorString());
    });
}

void Report::exportPdf(const QString& path)
{
    auto doc = document();
    writeWithSaveFile(path, [&](QIODevice& f) {
        QPdfWriter writer(&f);
        writer.setTitle(doc->title);
        writer.setCreator(QStringLiteral("TALMERON"));
        writer.setResolution(300);
        doc->paintAll(writer);
    });
}

namespace {

// The plain-text export's character grid: twelve characters to the inch, counted from the left
// margin, so that a report file places a fixed-width field by its cell's position.
constexpr double kTextCharWidth = 6.0;

int textColumn(double points, double left)
{
    return std::max(0, qRound((points - left) / kTextCharWidth));
}

// Puts a cell's text on the line at its column. A text never prints over the one before it, nor
// right against it (two figures would read as one): where it would, it moves right to stand one
// blank after it.
void placeApart(QString& line, int column, const QString& text)
{
    if (!text.isEmpty() && !line.isEmpty() && column <= line.size())
        column = int(line.size()) + (line.endsWith(QLatin1Char(' ')) ? 0 : 1);
    if (column > line.size())
        line += QString(column - line.size(), QLatin1Char(' '));
    line += text;
}

} // namespace

QString plainText(const Document& doc)
{
    QString out;
    const double left = doc.marginLeft;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const OutRow& r : doc.pages[static_cast<size_t>(p)].rows) {
            struct Placed {
                int column;
                QString text;
            };
            std::vector<Placed> placed;
            for (const OutCell& c : r.cells) {
                QString text = doc.cellText(c, p);
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                int column = textColumn(c.rect.left(), left);
                if (c.align & Qt::AlignRight)
                    column = textColumn(c.rect.right(), left) - int(text.size());
                else if (c.align & Qt::AlignHCenter)
                    column = textColumn(c.rect.center().x(), left) - int(text.size()) / 2;
                placed.push_back({std::max(0, column), text});
            }
            std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.column < b.column; });
            QString line;
            for (const Placed& c : placed)
                placeApart(line, c.column, c.text);
            out += line;
            out += QStringLiteral("\r\n");
        }
    }
    return out;
}

void Report::exportText(const QString& path)
{
    const QByteArray text = plainText(*document()).toUtf8();
    writeWithSaveFile(path, [&](QIODevice& f) {
        if (f.write(text) != text.size())
            cannotWrite(path, f.errorString());
    });
}

} // namespace report
