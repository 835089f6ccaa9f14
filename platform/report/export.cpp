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

void writeWorkbook(const Grid& grid, const QString& file, const QString& title, const QString& tmpDir)
{
    QByteArray tmpDirBytes = QFile::encodeName(tmpDir);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDirBytes.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!wb)
        cannotWrite(file, QStringLiteral("the workbook could not be created."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(title).toUtf8().constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<QString, lxw_format*> formats;
    auto fmt = [&](const QString& code) {
        auto it = formats.find(code);
        if (it == formats.end()) {
            lxw_format* f = workbook_add_format(wb);
            format_set_num_format(f, code.toUtf8().constData());
            it = formats.emplace(code, f).first;
        }
        return it->second;
    };
    for (size_t c = 0; c < grid.widths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(8.0, grid.widths[c] / 72.0 * 13.0), nullptr);
    for (int c = 0; c < grid.headings.size(); ++c)
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), grid.headings[c].toUtf8().constData(), bold);
    lxw_row_t row = 1;
    for (const auto& cells : grid.rows) {
        for (size_t c = 0; c < cells.size(); ++c) {
            const GridCell& cell = cells[c];
            const auto col = static_cast<lxw_col_t>(c);
            const db::Value& v = cell.value;
            switch (v.type()) {
            case db::VarType::Empty:
            case db::VarType::Null: break;
            case db::VarType::Boolean: worksheet_write_boolean(ws, row, col, v.toBool(), nullptr); break;
            case db::VarType::Integer:
            case db::VarType::Long:
                worksheet_write_number(ws, row, col, v.toDouble(), cell.format.isEmpty() ? nullptr : fmt(spreadsheetFormat(cell.format, false)));
                break;
            case db::VarType::Double:
            case db::VarType::Currency:
                worksheet_write_number(ws, row, col, v.toDouble(), fmt(spreadsheetFormat(cell.format, false)));
                break;
            case db::VarType::Date:
                worksheet_write_number(ws, row, col, excelDate(v.toDate()), fmt(spreadsheetFormat(cell.format, true)));
                break;
            case db::VarType::String:
                if (!v.text().isEmpty())
                    worksheet_write_string(ws, row, col, v.text().toUtf8().constData(), nullptr);
                break;
            }
        }
        ++row;
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        cannotWrite(file, QString::fromUtf8(lxw_strerror(err)));
}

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
    const Grid grid = detailGrid();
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
    writeWorkbook(grid, tmpName, definition().title.isEmpty() ? QFileInfo(definition().name).completeBaseName() : definition().title,
                  dir);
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

} // namespace report
