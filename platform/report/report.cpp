#include "platform/report/report.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/report/error.h"
#include "platform/report/format.h"
#include "platform/ui/workstation.h"
#include <QRegularExpression>
#include <QSet>
#include <unordered_map>

namespace report {

namespace {

QString describe(const db::Value& v)
{
    switch (v.type()) {
    case db::VarType::Empty: return QStringLiteral("an empty value");
    case db::VarType::Null: return QStringLiteral("Null");
    case db::VarType::Boolean: return QStringLiteral("a Boolean (%1)").arg(v.toBool() ? "True" : "False");
    case db::VarType::Integer:
    case db::VarType::Long:
    case db::VarType::Double:
    case db::VarType::Currency: return QStringLiteral("a number (%1)").arg(v.text());
    case db::VarType::Date: return QStringLiteral("a date (%1)").arg(v.text());
    case db::VarType::String: return QStringLiteral("a text (\"%1\")").arg(v.text());
    }
    return {};
}

// Sorting and grouping order of field values: Null first, then numbers, dates, texts
// (texts without regard to case).
int compareValues(const db::Value& a, const db::Value& b)
{
    auto rank = [](const db::Value& v) {
        if (v.isNull() || v.isEmpty())
            return 0;
        if (v.isNumber() || v.type() == db::VarType::Boolean)
            return 1;
        if (v.isDate())
            return 2;
        return 3;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return a.text().compare(b.text(), Qt::CaseInsensitive);
    }
}

// A sum of a column's values. Whole numbers add up as whole numbers; anything with a fraction
// adds up as currency, exact to four decimals, so that amounts that cancel out end at 0.00
// and not at a binary remainder such as -3.6E-12 (which a spreadsheet shows as "(0.00)").
class Total {
public:
    void add(const db::Value& v)
    {
        if (v.isNull() || v.isEmpty())
            return;
        if (v.type() == db::VarType::Integer || v.type() == db::VarType::Long || v.type() == db::VarType::Boolean) {
            m_whole += v.toLong();
            return;
        }
        if ((v.isString() && !v.isNumeric()) || v.isDate())
            return;
        m_exact = true;
        m_sum = m_sum + db::Value(v.toCurrency());
    }
    db::Value value() const
    {
        if (!m_exact)
            return db::Value(m_whole);
        return m_sum + db::Value(db::Value(m_whole).toCurrency());
    }

private:
    std::int64_t m_whole = 0;
    bool m_exact = false;
    db::Value m_sum = db::Value(db::Currency{});
};

} // namespace

// ---------------------------------------------------------------------------------------

std::unique_ptr<Report> Report::open(const QString& path)
{
    return std::make_unique<Report>(loadDefinition(path));
}

Report::Report(std::shared_ptr<const Definition> definition, Report* parent)
    : m_def(std::move(definition)), m_parent(parent)
{
    for (const auto& t : m_def->tables)
        m_locations << t.location;
    if (m_def->parts)
        m_partsLocation = m_def->parts->list.location;
    m_values.resize(m_def->params.size());
    for (const auto& s : m_def->subreports)
        m_subreports.push_back(std::make_unique<Report>(s, this));
}

void Report::invalidate()
{
    m_ran = false;
    m_data.clear();
    m_order.clear();
    m_document.reset();
    m_layout.reset();
    if (m_parent) {
        m_parent->abandonLayout();
        m_parent->m_document.reset();
    }
}

void Report::abandonLayout()
{
    // Rows read so far are not the report's rows: the next document reads them again.
    if (m_layout) {
        m_layout.reset();
        m_ran = false;
    }
}

void Report::setHeadings(const QString& heading1, const QString& heading2)
{
    m_heading1 = heading1;
    m_heading2 = heading2;
    abandonLayout();
    m_document.reset();
}

QString Report::heading1() const { return m_parent ? m_parent->heading1() : m_heading1; }
QString Report::heading2() const { return m_parent ? m_parent->heading2() : m_heading2; }

void Report::relocateTables(const QString& database)
{
    for (int i = 0; i < m_locations.size(); ++i) {
        const QString& loc = m_locations[i];
        const int dot = loc.indexOf(QLatin1Char('.'));
        if (dot < 0)
            throw Error(QStringLiteral("The table \"%1\" of report \"%2\" has the location \"%3\", which has no \".\" "
                                       "after its database name; it cannot be pointed at database \"%4\".")
                            .arg(m_def->tables[static_cast<size_t>(i)].name, m_def->name, loc, database));
    }
    if (m_def->parts && !m_def->parts->list.location.isEmpty()) {
        const QString& loc = m_partsLocation;
        if (loc.indexOf(QLatin1Char('.')) < 0)
            throw Error(QStringLiteral("The list of parts of report \"%1\" has the location \"%2\", which has no \".\" "
                                       "after its database name; it cannot be pointed at database \"%3\".")
                            .arg(m_def->name, loc, database));
        m_partsLocation = database + loc.mid(loc.indexOf(QLatin1Char('.')));
    }
    for (auto& loc : m_locations)
        loc = database + loc.mid(loc.indexOf(QLatin1Char('.')));
    invalidate();
}

QStringList Report::tableLocations() const { return m_locations; }

void Report::setParameters(const std::vector<db::Value>& values)
{
    invalidate();
    std::fill(m_values.begin(), m_values.end(), std::nullopt);
    const size_t n = std::min(values.size(), m_def->params.size());
    for (size_t i = 0; i < n; ++i) {
        const ParamDef& field = m_def->params[i];
        const db::Value& v = values[i];
        auto wrong = [&]() -> Error {
            return Error(QStringLiteral("The value for parameter field \"%1\" of report \"%2\" has the wrong type: "
                                        "the field takes %3, the value is %4.")
                             .arg(field.name, m_def->name,
                                  field.type == ParamType::Int16 ? QStringLiteral("a 16-bit integer")
                                  : field.type == ParamType::Double ? QStringLiteral("a double")
                                  : field.type == ParamType::Currency ? QStringLiteral("an amount")
                                  : field.type == ParamType::Date ? QStringLiteral("a date")
                                  : field.type == ParamType::Boolean ? QStringLiteral("a Boolean")
                                                                     : QStringLiteral("a text"),
                                  describe(v)));
        };
        switch (field.type) {
        case ParamType::Text:
            if (v.isString())
                m_values[i] = v;
            else if (v.isEmpty())
                m_values[i] = db::Value(QString());
            else
                throw wrong();
            break;
        case ParamType::Int16:
            if (!v.isNumber())
                throw wrong();
            try {
                m_values[i] = db::Value(v.toInt());
            } catch (const db::Error&) {
                throw Error(QStringLiteral("The value for parameter field \"%1\" of report \"%2\" does not fit a "
                                           "16-bit integer: %3.")
                                .arg(field.name, m_def->name, v.text()));
            }
            break;
        case ParamType::Double:
            if (!v.isNumber())
                throw wrong();
            m_values[i] = db::Value(v.toDouble());
            break;
        case ParamType::Currency:
            // A double would not hold 0.10 exactly; the amount reaches the statement as typed.
            if (!v.isNumber())
                throw wrong();
            m_values[i] = db::Value(v.toCurrency());
            break;
        case ParamType::Date:
            if (!v.isDate())
                throw wrong();
            m_values[i] = v;
            break;
        case ParamType::Boolean:
            if (v.type() != db::VarType::Boolean)
                throw wrong();
            m_values[i] = v;
            break;
        }
    }
}

std::optional<db::Value> Report::parameterValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        return std::nullopt;
    return m_values[static_cast<size_t>(index)];
}

Report& Report::openSubreport(const QString& name)
{
    for (auto& s : m_subreports)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    throw Error(QStringLiteral("The report \"%1\" has no subreport \"%2\".").arg(m_def->name, name));
}

void Report::setConnection(db::Connection* connection)
{
    m_connection = connection;
    invalidate();
    for (auto& s : m_subreports)
        s->invalidate();
}

db::Connection* Report::connection() const
{
    if (m_connection)
        return m_connection;
    return m_parent ? m_parent->connection() : nullptr;
}

QString Report::statement(int table) const
{
    return fill(m_def->tables.at(static_cast<size_t>(table)), m_locations.value(table));
}

QString Report::partsStatement() const { return m_def->parts ? fill(m_def->parts->list, m_partsLocation) : QString(); }

QString Report::fill(const TableDef& t, const QString& own) const
{
    if (t.query.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM ") + own;
    static const QRegularExpression ph(
        QStringLiteral("\\{table(?::([^}]+))?\\}|\\{\\?([^}:]+)(?::([^}]*))?\\}|\\{part\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = ph.globalMatch(t.query); it.hasNext();) {
        const auto m = it.next();
        out += t.query.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (m.captured(0) == QLatin1String("{part}")) {
            out += m_partCondition.isEmpty() ? QStringLiteral("1 = 1") : m_partCondition;
            continue;
        }
        if (m.captured(0).startsWith(QLatin1String("{table"))) {
            const QString other = m.captured(1).trimmed();
            out += other.isEmpty() ? own : m_locations.value(m_def->tableIndex(other));
            continue;
        }
        const int pi = m_def->paramIndex(m.captured(2).trimmed());
        const QString fmt = m.captured(3);
        const auto& value = m_values.at(static_cast<size_t>(pi));
        if (!value) {
            out += QStringLiteral("NULL");
            continue;
        }
        switch (m_def->params[static_cast<size_t>(pi)].type) {
        case ParamType::Text:
            out += db::quoted(value->text());
            break;
        case ParamType::Int16:
            out += QString::number(value->toInt());
            break;
        case ParamType::Double:
            out += fmt.isEmpty() ? db::numberText(value->toDouble()) : formatNumber(value->toDouble(), fmt);
            break;
        case ParamType::Currency:
            out += fmt.isEmpty() ? value->toCurrency().plain() : formatValue(*value, fmt);
            break;
        case ParamType::Date:
            out += db::quoted(formatDate(value->toDate(), fmt.isEmpty() ? QStringLiteral("yyyy-mm-dd hh:nn:ss") : fmt));
            break;
        case ParamType::Boolean:
            out += value->toBool() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
    }
    out += t.query.mid(last);
    return out;
}

void Report::run()
{
    // Pages laid out from the parts read so far are not this run's.
    if (m_layout) {
        m_layout.reset();
        m_document.reset();
    }
    db::Connection* c = connection();
    if (!m_def->tables.empty() && !c)
        throw Error(QStringLiteral("The report \"%1\" has no database connection.").arg(m_def->name));
    std::vector<db::Recordset> data;
    for (int i = 0; i < static_cast<int>(m_def->tables.size()); ++i)
        data.push_back(c->open(statement(i)));
    m_data = std::move(data);
    m_order.clear();
    if (!m_data.empty())
        sortFrom(0);
    else if (!m_def->groups.empty())
        throw Error(QStringLiteral("The report \"%1\" has groups but no table.").arg(m_def->name));
    m_ran = true;
    for (auto& s : m_subreports)
        s->run();
}

void Report::sortFrom(size_t from)
{
    // The detail lines come in the order of the groups' fields (stable, so that rows of one
    // group keep the statement's order).
    {
        const auto& rows = m_data.front().rows();
        m_order.resize(rows.size());
        for (size_t i = from; i < rows.size(); ++i)
            m_order[i] = static_cast<int>(i);
        std::vector<std::pair<int, GroupDef::Order>> keys;
        for (const auto& g : m_def->groups) {
            const int col = m_data.front().fieldIndex(g.by);
            if (col < 0)
                throw Error(QStringLiteral("The group \"%1\" of report \"%2\" is by the field \"%3\", which the table "
                                           "\"%4\" does not have.")
                                .arg(g.name, m_def->name, g.by, m_def->tables.front().name));
            keys.push_back({col, g.order});
        }
        if (std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.second != GroupDef::Order::Original; }))
            std::stable_sort(m_order.begin() + static_cast<std::ptrdiff_t>(from), m_order.end(), [&](int a, int b) {
                for (const auto& [col, order] : keys) {
                    if (order == GroupDef::Order::Original)
                        continue;
                    const int c = compareValues(rows[static_cast<size_t>(a)][static_cast<size_t>(col)],
                                                rows[static_cast<size_t>(b)][static_cast<size_t>(col)]);
                    if (c != 0)
                        return order == GroupDef::Order::Ascending ? c < 0 : c > 0;
                }
                return false;
            });
    }
}

void Report::ensureRun()
{
    while (m_layout)
        layoutMore();
    if (!m_ran) {
        run();
        return;
    }
    // A subreport whose values changed since runs again on its own.
    for (auto& s : m_subreports)
        s->ensureRun();
}

// ---------------------------------------------------------------------------------------
// Layout: the bands flow down the pages; rows are never split, a group header is kept with
// the line that follows it, page headers and footers repeat on every page.

struct Ctx {
    int row = -1;          // position in m_order of the current row; -1 none
    int begin = 0, end = 0; // range of positions that aggregates sum over
};

class Layout {
public:
    Layout(Report& main) : m_main(main), m_def(main.definition()), m_doc(std::make_shared<Document>())
    {
        m_doc->title = m_def.title.isEmpty() ? m_def.name : m_def.title;
        m_doc->fontFamily = m_def.fontFamily;
        m_doc->fontSize = m_def.fontSize;
        for (const auto& c : m_def.columns)
            m_doc->columns.push_back({m_def.marginLeft + c.x, c.width, c.heading});
        m_doc->pageSize = m_def.pageSize();
        m_doc->paperName = m_def.paperName;
        m_doc->orientation = m_def.orientation;
        m_doc->marginTop = m_def.marginTop;
        m_doc->marginRight = m_def.marginRight;
        m_doc->marginBottom = m_def.marginBottom;
        m_doc->marginLeft = m_def.marginLeft;
        // The workstation's clock, like every other date the program shows.
        m_printDate = ui::now();
    }

    // The whole report at once.
    std::shared_ptr<Document> run()
    {
        finish();
        return m_doc;
    }

    // A report laid out in steps (read in parts, or read whole and laid out a number of lines
    // at a time): each call lays out the lines up to `upTo`. The pages stay incomplete (their
    // count unknown) until finish().
    std::shared_ptr<Document> document() const { return m_doc; }
    void beginSteps() { m_doc->complete = false; }
    void advance(int upTo)
    {
        // The first page's headers show the first row's values: they wait for it.
        if (!m_started && m_main.m_order.empty())
            return;
        start();
        // The last line read waits for the next lines or the end: only then is it known whether
        // it is the report's last, which keeps with the totals under it.
        m_held = std::max(m_held, upTo);
        advanceBody(m_mainFlow, std::min(upTo, static_cast<int>(m_main.m_order.size()) - 1));
    }
    // The main report's lines laid out so far (the last line read, held back, counted).
    int linesLaidOut() const { return std::max(m_mainFlow.pos, std::min(m_held, static_cast<int>(m_main.m_order.size()))); }
    void finish()
    {
        start();
        m_mainFlow.complete = true;
        advanceBody(m_mainFlow, static_cast<int>(m_main.m_order.size()));
        endBody(m_mainFlow);
        finishPage(m_firstCtx);
        m_doc->complete = true;
    }

    // Values and texts -------------------------------------------------------------------

    static const db::Value& empty()
    {
        static const db::Value e;
        return e;
    }

    const db::Value& column(const Report& r, const Piece& p, int row) const
    {
        auto key = std::make_pair(&r, &p);
        auto it = m_columnCache.find(key);
        if (it == m_columnCache.end()) {
            int table = -1, col = -1;
            if (!p.table.isEmpty()) {
                table = r.m_def->tableIndex(p.table);
                col = table >= 0 && table < static_cast<int>(r.m_data.size()) ? r.m_data[static_cast<size_t>(table)].fieldIndex(p.text) : -1;
            } else {
                for (int t = 0; t < static_cast<int>(r.m_data.size()) && col < 0; ++t) {
                    col = r.m_data[static_cast<size_t>(t)].fieldIndex(p.text);
                    table = t;
                }
            }
            if (col < 0)
                throw Error(QStringLiteral("The report \"%1\" prints the field \"%2\", which none of its tables has.")
                                .arg(r.m_def->name, p.table.isEmpty() ? p.text : p.table + QLatin1Char('.') + p.text));
            it = m_columnCache.emplace(key, std::make_pair(table, col)).first;
        }
        const auto [table, col] = it->second;
        const auto& rows = r.m_data[static_cast<size_t>(table)].rows();
        if (table == 0) {
            if (row < 0 || row >= static_cast<int>(r.m_order.size()))
                return empty();
            return rows[static_cast<size_t>(r.m_order[static_cast<size_t>(row)])][static_cast<size_t>(col)];
        }
        // Another table than the first is a look-up: its first row.
        return rows.empty() ? empty() : rows.front()[static_cast<size_t>(col)];
    }

    int mainColumn(const Report& r, const QString& name) const
    {
        if (r.m_data.empty())
            throw Error(QStringLiteral("The report \"%1\" totals the field \"%2\" but has no table.").arg(r.m_def->name, name));
        const int col = r.m_data.front().fieldIndex(name);
        if (col < 0)
            throw Error(QStringLiteral("The report \"%1\" totals the field \"%2\", which the table \"%3\" does not have.")
                            .arg(r.m_def->name, name, r.m_def->tables.front().name));
        return col;
    }

    const db::Value& mainValue(const Report& r, int col, int pos) const
    {
        return r.m_data.front().rows()[static_cast<size_t>(r.m_order[static_cast<size_t>(pos)])][static_cast<size_t>(col)];
    }

    db::Value aggregate(const Report& r, const Piece& p, const Ctx& ctx) const
    {
        if (p.agg == Piece::Agg::Count && p.text.isEmpty())
            return db::Value(ctx.end - ctx.begin);
        const int col = mainColumn(r, p.text);
        if (p.agg == Piece::Agg::Running) {
            auto key = std::make_pair(&r, &p);
            auto it = m_running.find(key);
            if (it == m_running.end())
                it = m_running.emplace(key, Running{p.by.isEmpty() ? -1 : mainColumn(r, p.by), {}, {}}).first;
            // Carried on over the rows read since: a report read in parts sums on across them.
            Running& run = it->second;
            for (size_t i = run.sums.size(); i < r.m_order.size(); ++i) {
                if (run.by >= 0 && i > 0 &&
                    compareValues(mainValue(r, run.by, static_cast<int>(i)), mainValue(r, run.by, static_cast<int>(i) - 1)) != 0)
                    run.total = Total();
                run.total.add(mainValue(r, col, static_cast<int>(i)));
                run.sums.push_back(run.total.value());
            }
            if (ctx.row < 0 || run.sums.empty())
                return db::Value(0);
            return run.sums[static_cast<size_t>(std::min<int>(ctx.row, static_cast<int>(run.sums.size()) - 1))];
        }
        Total sum;
        int count = 0;
        db::Value best;
        QSet<QString> seen; // the distinct values, as they print unformatted and trimmed
        for (int i = ctx.begin; i < ctx.end; ++i) {
            const db::Value& v = mainValue(r, col, i);
            if (v.isNull() || v.isEmpty())
                continue;
            if (p.agg == Piece::Agg::Distinct) {
                seen.insert(v.text().trimmed());
                continue;
            }
            ++count;
            sum.add(v);
            if (p.agg == Piece::Agg::Min && (best.isEmpty() || compareValues(v, best) < 0))
                best = v;
            if (p.agg == Piece::Agg::Max && (best.isEmpty() || compareValues(v, best) > 0))
                best = v;
        }
        switch (p.agg) {
        case Piece::Agg::Sum: return sum.value();
        case Piece::Agg::Count: return db::Value(count);
        case Piece::Agg::Distinct: return db::Value(static_cast<int>(seen.size()));
        case Piece::Agg::Avg: return count ? db::Value(sum.value().toDouble() / count) : db::Value::null();
        case Piece::Agg::Min:
        case Piece::Agg::Max: return best;
        case Piece::Agg::Running: break;
        }
        return {};
    }

    // The value of a single-field piece (for exports) or nullopt for literal text.
    std::optional<db::Value> value(const Report& r, const Piece& p, const Ctx& ctx) const
    {
        switch (p.kind) {
        case Piece::Kind::Literal: return std::nullopt;
        case Piece::Kind::Column: return column(r, p, ctx.row);
        case Piece::Kind::Param: {
            const auto v = r.parameterValue(r.m_def->paramIndex(p.text));
            return v ? *v : db::Value();
        }
        case Piece::Kind::Heading1: return db::Value(r.heading1());
        case Piece::Kind::Heading2: return db::Value(r.heading2());
        case Piece::Kind::Title: return db::Value(r.m_def->title);
        case Piece::Kind::PrintDate: return db::Value(m_printDate);
        case Piece::Kind::Aggregate: return aggregate(r, p, ctx);
        case Piece::Kind::Page:
        case Piece::Kind::Pages: return std::nullopt;
        }
        return std::nullopt;
    }

    // `literals` receives where the template's own words stand in the text (start, end).
    QString text(const Report& r, const Template& t, const Ctx& ctx, bool* pageNumbers = nullptr,
                 std::vector<std::pair<qsizetype, qsizetype>>* literals = nullptr) const
    {
        QString out;
        for (const auto& p : t.pieces) {
            switch (p.kind) {
            case Piece::Kind::Literal:
                if (literals)
                    literals->emplace_back(out.size(), out.size() + p.text.size());
                out += p.text;
                break;
            case Piece::Kind::Page:
                out += kPageMarker;
                if (pageNumbers)
                    *pageNumbers = true;
                break;
            case Piece::Kind::Pages:
                out += kPagesMarker;
                if (pageNumbers)
                    *pageNumbers = true;
                break;
            case Piece::Kind::PrintDate: out += formatDate(m_printDate, p.format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : p.format); break;
            case Piece::Kind::Aggregate: {
                const db::Value v = aggregate(r, p, ctx);
                out += formatValue(v, p.format.isEmpty() ? defaultAggregateFormat(p.agg, v) : p.format);
                break;
            }
            default: out += formatValue(*value(r, p, ctx), p.format); break;
            }
        }
        return out;
    }

    // Sums of amounts print with two decimals; counts, and sums of whole-number columns, as
    // whole numbers; a least or greatest value as its column prints.
    static QString defaultAggregateFormat(Piece::Agg agg, const db::Value& v)
    {
        if (agg == Piece::Agg::Count || agg == Piece::Agg::Distinct || agg == Piece::Agg::Min || agg == Piece::Agg::Max)
            return {};
        if (v.type() == db::VarType::Integer || v.type() == db::VarType::Long)
            return QStringLiteral("#,##0");
        return QStringLiteral("#,##0.00");
    }

    // A cell as it measures before the page numbers are known.
    static OutCell measurable(const OutCell& c)
    {
        if (!c.pageNumbers)
            return c;
        OutCell m = c;
        m.text.replace(kPageMarker, QStringLiteral("99"));
        m.text.replace(kPagesMarker, QStringLiteral("99"));
        m.pageNumbers = false;
        return m;
    }

    bool visible(const Report& r, const BandDef& b, const Ctx& ctx) const
    {
        if (!b.showIf)
            return true;
        const bool same = text(r, b.showIf->left, ctx).trimmed().compare(b.showIf->right.trimmed(), Qt::CaseInsensitive) == 0;
        return same == b.showIf->equal;
    }

    int styleIndex(const Style& s)
    {
        for (size_t i = 0; i < m_doc->styles.size(); ++i)
            if (m_doc->styles[i] == s)
                return static_cast<int>(i);
        m_doc->styles.push_back(s);
        return static_cast<int>(m_doc->styles.size()) - 1;
    }

    // Rows ---------------------------------------------------------------------------------

    OutRow makeRow(const Report& r, const RowDef& row, const Ctx& ctx, double y)
    {
        const Definition& d = *r.m_def;
        const double left = d.marginLeft;
        OutRow out;
        out.y = y;
        out.height = row.height;
        switch (row.kind) {
        case RowDef::Kind::Cells: {
            struct Laid {
                OutCell cell;
                const CellDef* def;
                std::vector<std::pair<qsizetype, qsizetype>> literals;
                QRectF natural; // where the whole text would print, inside the cell
                QRectF place;   // the cell's place before a neighbour narrowed it, for its rules
            };
            std::vector<Laid> laid;
            laid.reserve(row.cells.size());
            for (const auto& c : row.cells) {
                Laid l;
                l.def = &c;
                OutCell& oc = l.cell;
                double x = left, w = d.contentWidth();
                if (c.place == CellDef::Place::Columns) {
                    const auto& a = d.columns[static_cast<size_t>(c.firstColumn)];
                    const auto& b = d.columns[static_cast<size_t>(c.lastColumn)];
                    x = left + a.x;
                    w = b.x + b.width - a.x;
                }
                // A little air between neighbouring columns.
                oc.rect = QRectF(x + 1.5, y, std::max(0.0, w - 3), row.height);
                oc.text = text(r, c.text, ctx, &oc.pageNumbers, &l.literals);
                if (c.ifFilled) {
                    QString fields = oc.text;
                    for (auto it = l.literals.rbegin(); it != l.literals.rend(); ++it)
                        fields.remove(it->first, it->second - it->first);
                    if (fields.trimmed().isEmpty()) {
                        oc.text.clear();
                        l.literals.clear();
                    }
                }
                oc.style = styleIndex(c.style);
                oc.align = c.align;
                // A subreport's columns are its own: its cells find the main report's column by place.
                oc.column = c.place == CellDef::Place::Columns && &r == &m_main ? c.firstColumn : -1;
                if (const Piece* p = c.text.singleField(); p && p->kind != Piece::Kind::Page && p->kind != Piece::Kind::Pages &&
                                                           !p->format.startsWith(QLatin1String("plural "), Qt::CaseInsensitive)) {
                    std::optional<db::Value> v = value(r, *p, ctx);
                    if (v && (v->isNumber() || v->isDate())) {
                        oc.value = *v;
                        oc.format = p->format.isEmpty() && p->kind == Piece::Kind::Aggregate ? defaultAggregateFormat(p->agg, *v) : p->format;
                        oc.aggregate = p->kind == Piece::Kind::Aggregate && p->agg != Piece::Agg::Running;
                    }
                }
                l.place = oc.rect;
                const QRectF run = m_doc->textRun(measurable(oc), 0);
                l.natural = run.intersected(QRectF(oc.rect.left(), run.top(), oc.rect.width(), run.height()));
                laid.push_back(std::move(l));
            }
            // A text never runs over its neighbour's: of two texts that would meet, the one that
            // reaches over the other's anchor (where that one starts, ends or centres) ends where
            // the other begins; when neither or both do, the longer text gives way, so that a
            // short amount or label stays whole beside a long name.
            auto anchorOf = [](const OutCell& c) {
                return (c.align & Qt::AlignRight)     ? c.rect.right()
                       : (c.align & Qt::AlignHCenter) ? c.rect.center().x()
                                                      : c.rect.left();
            };
            auto covers = [](const QRectF& run, double x) { return run.width() > 0 && run.left() < x && x < run.right(); };
            std::vector<double> anchors;
            for (const auto& l : laid)
                anchors.push_back(anchorOf(l.cell));
            for (size_t i = 0; i < laid.size(); ++i) {
                OutCell& oc = laid[i].cell;
                if (oc.text.trimmed().isEmpty())
                    continue;
                double lo = oc.rect.left(), hi = oc.rect.right();
                const double anchor = anchors[i];
                for (size_t j = 0; j < laid.size(); ++j) {
                    const QRectF& o = laid[j].natural;
                    if (j == i || o.width() <= 0 || !laid[i].natural.intersects(o))
                        continue;
                    const bool mine = covers(laid[i].natural, anchors[j]), theirs = covers(o, anchor);
                    const double mw = laid[i].natural.width(), tw = o.width();
                    if (mine == theirs ? (mw < tw || (mw == tw && i < j)) : !mine)
                        continue;
                    if (o.left() >= anchor)
                        hi = std::min(hi, o.left() - 3);
                    else if (o.right() <= anchor)
                        lo = std::max(lo, o.right() + 3);
                }
                if (oc.align & Qt::AlignHCenter) {
                    const double half = std::max(0.0, std::min(anchor - lo, hi - anchor));
                    lo = anchor - half;
                    hi = anchor + half;
                }
                if (lo > oc.rect.left() || hi < oc.rect.right())
                    oc.rect = QRectF(lo, oc.rect.top(), std::max(0.0, hi - lo), oc.rect.height());
            }
            const double ruled = (std::any_of(row.cells.begin(), row.cells.end(),
                                                                [](const CellDef& c) { return c.ruleAbove || c.ruleBelow; })
                                                        ? 2
                                                        : 0);
            for (auto& l : laid) {
                OutCell& oc = l.cell;
                if (oc.pageNumbers || m_doc->textWidth(oc.style, oc.text) <= oc.rect.width() + 0.01)
                    continue;
                const Style& st = m_doc->styles[static_cast<size_t>(oc.style)];
                if (l.def->overflow == CellDef::Overflow::Wrap) {
                    const QStringList lines = wrappedLines(m_doc->fontFamily, st, oc.text, oc.rect.width());
                    oc.text = lines.join(QLatin1Char('\n'));
                    oc.rect.setHeight(std::max(oc.rect.height(), static_cast<double>(lines.size()) * st.size * kLineFactor));
                    out.height = std::max(out.height, oc.rect.height() + ruled);
                    continue;
                }
                const qsizetype n = fittingLength(m_doc->fontFamily, st, oc.text, oc.rect.width());
                oc.cut = true;
                for (const auto& [from, to] : l.literals)
                    if (to > n && !QStringView(oc.text).mid(std::max(from, n), to - std::max(from, n)).trimmed().isEmpty())
                        oc.labelCut = true;
                oc.text.truncate(n);
                while (!oc.text.isEmpty() && oc.text.back().isSpace())
                    oc.text.chop(1);
            }
            for (auto& l : laid) {
                const CellDef& c = *l.def;
                const double x = l.place.left() - 1.5, w = l.place.width() + 3;
                if (c.ruleAbove)
                    out.rules.emplace_back(x + 1.5, y + 0.5, x + w - 1.5, y + 0.5);
                if (c.ruleBelow)
                    out.rules.emplace_back(x + 1.5, y + out.height - 0.5, x + w - 1.5, y + out.height - 0.5);
                out.cells.push_back(std::move(l.cell));
            }
            break;
        }
        case RowDef::Kind::Headings: {
            Style s;
            s.size = d.fontSize;
            s.bold = true;
            const int si = styleIndex(s);
            out.headings = true;
            for (size_t ci = 0; ci < d.columns.size(); ++ci) {
                const ColumnDef& c = d.columns[ci];
                OutCell oc;
                oc.rect = QRectF(left + c.x + 1.5, y, std::max(0.0, c.width - 3), row.height - 2);
                oc.text = c.heading;
                oc.style = si;
                oc.align = c.align;
                // A subreport's headings go with its values, which find the main report's
                // columns by their place.
                oc.column = &r == &m_main ? static_cast<int>(ci) : -1;
                if (m_doc->textWidth(si, oc.text) > oc.rect.width() + 0.01) {
                    oc.text.truncate(fittingLength(m_doc->fontFamily, s, oc.text, oc.rect.width()));
                    oc.cut = oc.labelCut = true;
                }
                out.cells.push_back(std::move(oc));
            }
            const double right = d.columns.empty() ? d.contentWidth() : d.columns.back().x + d.columns.back().width;
            out.rules.emplace_back(left, y + row.height - 1, left + right, y + row.height - 1);
            break;
        }
        case RowDef::Kind::Rule:
            out.rules.emplace_back(left, y + row.height / 2, left + d.contentWidth(), y + row.height / 2);
            break;
        case RowDef::Kind::Blank:
        case RowDef::Kind::Subreport: break;
        }
        return out;
    }

    // Page flow ----------------------------------------------------------------------------

    void startPage(const Ctx& ctx, bool first)
    {
        m_doc->pages.emplace_back();
        ++m_page;
        m_y = m_def.marginTop;
        m_bottom = m_doc->pageSize.height() - m_def.marginBottom;
        m_footers.clear();
        for (const auto& b : m_def.bands)
            if (b.kind == BandKind::PageFooter && visible(m_main, b, ctx)) {
                m_footers.push_back(&b);
                m_bottom -= b.height();
            }
        if (first)
            for (const auto& b : m_def.bands)
                if (b.kind == BandKind::ReportHeader && visible(m_main, b, ctx))
                    for (const auto& row : b.rows)
                        place(m_main, row, ctx, b.kind);
        for (const auto& b : m_def.bands)
            if (b.kind == BandKind::PageHeader && visible(m_main, b, ctx))
                for (const auto& row : b.rows)
                    // A page that a subreport of the report's end goes on to holds none of the
                    // main report's lines: its column headings would stand over the
                    // subreport's figures.
                    if (!(m_closingSub && row.kind == RowDef::Kind::Headings))
                        place(m_main, row, ctx, b.kind);
        m_bodyEmpty = true;
    }

    // The headers of the groups still open at a page break, repeated at the top of the new
    // page so that a reader knows whose lines go on; the first line of each says "(continued)".
    void repeatOpenGroups()
    {
        for (const OpenGroup& g : m_open)
            for (const auto& b : g.report->m_def->bands) {
                if (b.kind != BandKind::GroupHeader || b.group != g.level || !visible(*g.report, b, g.ctx))
                    continue;
                bool marked = false;
                for (const auto& row : b.rows) {
                    if (row.kind == RowDef::Kind::Subreport)
                        continue;
                    OutRow out = makeRow(*g.report, row, g.ctx, m_y);
                    out.band = BandKind::GroupHeader;
                    out.continued = true;
                    if (!marked)
                        for (auto it = out.cells.rbegin(); it != out.cells.rend(); ++it)
                            if (!it->text.trimmed().isEmpty()) {
                                it->text += QStringLiteral(" (continued)");
                                it->value = db::Value();
                                marked = true;
                                break;
                            }
                    m_y += out.height;
                    m_doc->pages.back().rows.push_back(std::move(out));
                }
            }
    }

    void finishPage(const Ctx& ctx)
    {
        double y = m_bottom;
        for (const BandDef* b : m_footers)
            for (const auto& row : b->rows) {
                OutRow out = makeRow(m_main, row, ctx, y);
                out.band = BandKind::PageFooter;
                m_doc->pages.back().rows.push_back(std::move(out));
                y += row.height;
            }
    }

    void newPage(const Ctx& ctx)
    {
        finishPage(m_lastCtx);
        startPage(ctx, false);
        repeatOpenGroups();
        repeatSubreportHeadings(ctx);
    }

    // A subreport whose lines go on over a page break prints its own column headings again
    // under the page's: its figures stand under their own headings, never under the main
    // report's columns.
    void repeatSubreportHeadings(const Ctx& ctx)
    {
        if (!m_sub)
            return;
        for (const auto& b : m_sub->m_def->bands) {
            if ((b.kind != BandKind::ReportHeader && b.kind != BandKind::PageHeader) || !visible(*m_sub, b, ctx))
                continue;
            for (const auto& row : b.rows)
                if (row.kind == RowDef::Kind::Headings) {
                    OutRow out = makeRow(*m_sub, row, ctx, m_y);
                    out.band = BandKind::PageHeader;
                    out.run = m_run;
                    m_y += out.height;
                    m_doc->pages.back().rows.push_back(std::move(out));
                }
        }
    }

    // Room for `h` more points on this page, or a new page (unless the page holds nothing
    // but its headers, where a row taller than the page must go anyway).
    void ensure(double h, const Ctx& ctx)
    {
        if (m_y + h > m_bottom + 0.01 && !m_bodyEmpty)
            newPage(ctx);
    }

    // A row goes where the page has room for it as laid out: a wrapped text makes it taller
    // than the file says.
    void place(const Report& r, const RowDef& row, const Ctx& ctx, BandKind band, bool detail = false, bool keep = false,
               int group = -1)
    {
        OutRow out = makeRow(r, row, ctx, m_y);
        if (keep && m_y + out.height > m_bottom + 0.01 && !m_bodyEmpty) {
            newPage(ctx);
            out = makeRow(r, row, ctx, m_y);
        }
        out.detail = detail;
        out.band = band;
        out.group = group;
        out.run = &r == &m_main ? 0 : m_run;
        m_y += out.height;
        m_doc->pages.back().rows.push_back(std::move(out));
    }

    void emitBand(Report& r, const BandDef& b, const Ctx& ctx, bool detail = false)
    {
        if (!visible(r, b, ctx))
            return;
        for (const auto& row : b.rows) {
            if (row.kind == RowDef::Kind::Subreport) {
                Report& sub = r.openSubreport(row.subreport);
                const int n = static_cast<int>(sub.m_order.size());
                Ctx sc{n > 0 ? 0 : -1, 0, n};
                m_run = ++m_runs;
                Report* outer = m_sub;
                const bool closing = m_closingSub;
                m_sub = nullptr; // its own headers are not printed yet
                m_closingSub = closing || (&r == &m_main && b.kind == BandKind::ReportFooter);
                body(sub, sc, false);
                m_sub = outer;
                m_closingSub = closing;
                continue;
            }
            // A subreport's page header prints once, where it stands: part of the body.
            place(r, row, ctx, &r != &m_main && b.kind == BandKind::PageHeader ? BandKind::ReportHeader : b.kind, detail, true,
                  b.group);
            m_lastCtx = ctx;
            m_bodyEmpty = false;
        }
    }

    double bandsHeight(const Report& r, BandKind kind, int group, const Ctx& ctx) const
    {
        double h = 0;
        for (const auto& b : r.m_def->bands)
            if (b.kind == kind && b.group == group && visible(r, b, ctx))
                h += b.height();
        return h;
    }

    void bands(Report& r, BandKind kind, int group, const Ctx& ctx, bool detail = false)
    {
        for (const auto& b : r.m_def->bands)
            if (b.kind == kind && b.group == group)
                emitBand(r, b, ctx, detail);
    }

    // One report's body (the main report's or a subreport's printing) being laid out: where
    // its lines have got to and the groups that are open there.
    struct Flow {
        Report* r = nullptr;
        bool isMain = false;
        bool complete = false; // every line is read: the last one is known
        int levels = 0;
        std::vector<int> byCol, start;
        std::vector<GroupNode*> nodes;
        int pos = 0;
    };

    void start()
    {
        if (m_started)
            return;
        m_started = true;
        const int n = static_cast<int>(m_main.m_order.size());
        m_firstCtx = Ctx{n > 0 ? 0 : -1, 0, n};
        startPage(m_firstCtx, true);
        beginBody(m_mainFlow, m_main, m_firstCtx, true);
    }

    void body(Report& r, const Ctx& whole, bool isMain)
    {
        Flow f;
        beginBody(f, r, whole, isMain);
        f.complete = true;
        advanceBody(f, static_cast<int>(r.m_order.size()));
        endBody(f);
    }

    void beginBody(Flow& f, Report& r, const Ctx& whole, bool isMain)
    {
        const Definition& d = *r.m_def;
        if (!isMain) {
            // A subreport's own headers print once, where it stands, and keep with its first
            // line (or, without lines, its totals): a section heading is never the last thing
            // on a page, its figures on the next under other headings.
            const int n = static_cast<int>(r.m_order.size());
            double need = bandsHeight(r, BandKind::ReportHeader, -1, whole) + bandsHeight(r, BandKind::PageHeader, -1, whole);
            if (n > 0) {
                for (int g = 0; g < static_cast<int>(d.groups.size()); ++g)
                    need += bandsHeight(r, BandKind::GroupHeader, g, Ctx{0, 0, n});
                need += bandsHeight(r, BandKind::Detail, -1, Ctx{0, 0, 1});
            } else {
                need += bandsHeight(r, BandKind::ReportFooter, -1, whole);
            }
            ensure(need, whole);
            bands(r, BandKind::ReportHeader, -1, whole);
            bands(r, BandKind::PageHeader, -1, whole);
            m_sub = &r;
        }
        f.r = &r;
        f.isMain = isMain;
        f.levels = static_cast<int>(d.groups.size());
        f.byCol.resize(static_cast<size_t>(f.levels));
        for (int g = 0; g < f.levels; ++g)
            f.byCol[static_cast<size_t>(g)] = r.m_data.front().fieldIndex(d.groups[static_cast<size_t>(g)].by);
        f.start.assign(static_cast<size_t>(f.levels), 0);
        f.nodes.assign(static_cast<size_t>(f.levels), nullptr);
        f.pos = 0;
    }

    void closeGroups(Flow& f, int from, int endPos)
    {
        for (int g = f.levels - 1; g >= from; --g) {
            Ctx c{endPos - 1, f.start[static_cast<size_t>(g)], endPos};
            bands(*f.r, BandKind::GroupFooter, g, c);
            if (f.isMain && static_cast<int>(m_open.size()) > g)
                m_open.resize(static_cast<size_t>(g));
        }
    }

    void endBody(Flow& f)
    {
        const int n = static_cast<int>(f.r->m_order.size());
        if (n > 0)
            closeGroups(f, 0, n);
        bands(*f.r, BandKind::ReportFooter, -1, Ctx{n > 0 ? n - 1 : -1, 0, n});
    }

    // Lays out the lines up to position `upTo`. A group's header may total its lines, so a
    // group starts only once all its lines are read: a report read in parts holds whole
    // groups in each part, but where its file lets a group go on into the next part (whose
    // headers then total nothing).
    void advanceBody(Flow& f, int upTo)
    {
        Report& r = *f.r;
        const Definition& d = *r.m_def;
        const int n = static_cast<int>(r.m_order.size());
        const int levels = f.levels;
        const std::vector<int>& byCol = f.byCol;
        std::vector<int>& start = f.start;
        std::vector<GroupNode*>& nodes = f.nodes;
        const bool isMain = f.isMain;
        for (; f.pos < upTo; ++f.pos) {
            const int pos = f.pos;
            // The last line keeps with the totals under it (its groups' footers and the report
            // footer): a page never holds a total or a count alone. Only a body whose lines are
            // all known knows its last line.
            double footers = 0;
            if (f.complete && pos == n - 1) {
                for (int g = 0; g < levels; ++g)
                    footers += bandsHeight(r, BandKind::GroupFooter, g, Ctx{pos, f.start[static_cast<size_t>(g)], n});
                footers += bandsHeight(r, BandKind::ReportFooter, -1, Ctx{pos, 0, n});
                // A footer taller than a page goes over pages anyway: keeping it whole with the
                // line would only leave a page half empty.
                if (footers > (m_bottom - m_def.marginTop) / 2)
                    footers = 0;
            }
            int breakLevel = pos == 0 ? 0 : levels;
            if (pos > 0)
                for (int g = 0; g < levels; ++g)
                    if (compareValues(mainValue(r, byCol[static_cast<size_t>(g)], pos),
                                      mainValue(r, byCol[static_cast<size_t>(g)], pos - 1)) != 0) {
                        breakLevel = g;
                        break;
                    }
            if (pos > 0 && breakLevel < levels)
                closeGroups(f, breakLevel, pos);
            if (breakLevel < levels) {
                // Find each new group's end, for totals printed in its header.
                std::vector<int> ends(static_cast<size_t>(levels), n);
                for (int g = breakLevel; g < levels; ++g) {
                    int e = pos + 1;
                    while (e < n) {
                        bool same = true;
                        for (int k = 0; k <= g && same; ++k)
                            same = compareValues(mainValue(r, byCol[static_cast<size_t>(k)], e),
                                                 mainValue(r, byCol[static_cast<size_t>(k)], pos)) == 0;
                        if (!same)
                            break;
                        ++e;
                    }
                    ends[static_cast<size_t>(g)] = e;
                }
                // Keep the headers with the first line that follows them.
                double need = 0;
                for (int g = breakLevel; g < levels; ++g)
                    need += bandsHeight(r, BandKind::GroupHeader, g, Ctx{pos, pos, ends[static_cast<size_t>(g)]});
                need += bandsHeight(r, BandKind::Detail, -1, Ctx{pos, 0, n}) + footers;
                Ctx here{pos, pos, n};
                ensure(need, here);
                for (int g = breakLevel; g < levels; ++g) {
                    start[static_cast<size_t>(g)] = pos;
                    const Ctx c{pos, pos, ends[static_cast<size_t>(g)]};
                    if (isMain) {
                        const GroupDef& gd = d.groups[static_cast<size_t>(g)];
                        GroupNode node;
                        node.level = g;
                        node.label = gd.tree ? text(r, *gd.tree, c) : formatValue(mainValue(r, byCol[static_cast<size_t>(g)], pos), QString());
                        node.page = m_page;
                        node.y = m_y;
                        auto& container = g == 0 ? m_doc->groups : nodes[static_cast<size_t>(g - 1)]->children;
                        container.push_back(std::move(node));
                        nodes[static_cast<size_t>(g)] = &container.back();
                    }
                    bands(r, BandKind::GroupHeader, g, c);
                    if (isMain) {
                        m_open.resize(static_cast<size_t>(g));
                        m_open.push_back({&r, g, c});
                    }
                }
            } else if (footers > 0) {
                ensure(bandsHeight(r, BandKind::Detail, -1, Ctx{pos, 0, pos + 1}) + footers, Ctx{pos, 0, pos + 1});
            }
            bands(r, BandKind::Detail, -1, Ctx{pos, 0, pos + 1}, isMain);
        }
    }

private:
    struct PairHash {
        template <typename A, typename B> size_t operator()(const std::pair<A, B>& p) const
        {
            return std::hash<A>()(p.first) * 31 + std::hash<B>()(p.second);
        }
    };

    Report& m_main;
    const Definition& m_def;
    std::shared_ptr<Document> m_doc;
    QDateTime m_printDate;
    int m_page = -1;
    double m_y = 0, m_bottom = 0;
    bool m_bodyEmpty = true;
    Ctx m_lastCtx;
    int m_run = 0, m_runs = 0; // the subreport printing being laid out, and how many there were
    struct OpenGroup {
        Report* report;
        int level;
        Ctx ctx;
    };
    std::vector<OpenGroup> m_open; // the main report's groups whose lines are being laid out
    std::vector<const BandDef*> m_footers;
    bool m_started = false;
    Ctx m_firstCtx;  // the first page's, whose values the last page's footer shows too
    Flow m_mainFlow;
    int m_held = 0;          // the lines a step asked for, the last of them held back
    Report* m_sub = nullptr; // the subreport whose lines are being laid out, once its headers are
    bool m_closingSub = false; // a subreport of the main report's footer is being laid out
    mutable std::unordered_map<std::pair<const Report*, const Piece*>, std::pair<int, int>, PairHash> m_columnCache;
    struct Running {
        int by = -1; // the column whose change starts the sum again; -1 none
        Total total;
        std::vector<db::Value> sums; // per position of the rows read so far
    };
    mutable std::unordered_map<std::pair<const Report*, const Piece*>, Running, PairHash> m_running;

    friend class Report;
};

std::shared_ptr<const Document> Report::document()
{
    if (m_parent)
        return m_parent->document();
    ensureRun();
    if (!m_document) {
        Layout l(*this);
        m_document = l.run();
    }
    return m_document;
}

namespace {

// The condition that picks one part's rows: its key column equal to the key value.
QString partCondition(const QString& column, const db::Value& key)
{
    if (key.isNull() || key.isEmpty())
        return column + QStringLiteral(" IS NULL");
    if (key.type() == db::VarType::Integer || key.type() == db::VarType::Long)
        return column + QStringLiteral(" = ") + QString::number(key.toLong());
    if (key.isNumber())
        return column + QStringLiteral(" = ") + db::numberText(key.toDouble());
    return column + QStringLiteral(" = ") + db::quoted(key.text());
}

} // namespace

std::shared_ptr<const Document> Report::startDocument()
{
    if (m_parent)
        return m_parent->startDocument();
    if (m_layout)
        return m_document;
    if (m_ran && m_document)
        return document();
    std::vector<db::Value> keys;
    if (m_def->parts) {
        db::Connection* c = connection();
        if (!c)
            throw Error(QStringLiteral("The report \"%1\" has no database connection.").arg(m_def->name));
        const db::Recordset list = c->open(partsStatement());
        for (const auto& row : list.rows())
            if (!row.empty())
                keys.push_back(row.front());
    }
    if (keys.empty()) {
        // Read whole, laid out in steps: the first page shows while the rest is laid out.
        ensureRun();
        return layOutInSteps(false);
    }
    db::Connection* c = connection();
    // The other tables are look-ups, read whole; the first is read part by part.
    std::vector<db::Recordset> data(1);
    for (int i = 1; i < static_cast<int>(m_def->tables.size()); ++i)
        data.push_back(c->open(statement(i)));
    for (auto& s : m_subreports)
        s->run();
    m_data = std::move(data);
    m_order.clear();
    m_partKeys = std::move(keys);
    m_nextPart = 0;
    m_ran = true;
    return layOutInSteps(true);
}

std::shared_ptr<const Document> Report::layOutInSteps(bool inParts)
{
    m_inParts = inParts;
    m_layout = std::make_unique<Layout>(*this);
    m_layout->beginSteps();
    m_document = m_layout->document();
    // The first page is whole once a second one has begun, or the report has ended.
    while (m_layout && m_document->pageCount() < 2)
        layoutMore();
    return m_document;
}

bool Report::layoutMore()
{
    if (m_parent)
        return m_parent->layoutMore();
    if (!m_layout)
        return false;
    try {
        // The lines read are laid out a step at a time; in parts, the next part is read once
        // the lines of the last are laid out, so that a part of many pages shows its first page
        // without waiting for its last.
        const int read = static_cast<int>(m_order.size());
        if (m_layout->linesLaidOut() < read) {
            m_layout->advance(std::min(read, m_layout->linesLaidOut() + m_linesPerStep));
            if (m_layout->linesLaidOut() < read || (m_inParts && m_nextPart < m_partKeys.size()))
                return true;
        } else if (m_inParts && m_nextPart < m_partKeys.size()) {
            m_partCondition = partCondition(m_def->parts->key, m_partKeys[m_nextPart++]);
            db::Recordset part = connection()->open(statement(0));
            m_partCondition.clear();
            const size_t from = m_order.size();
            if (m_data.front().fieldCount() == 0)
                m_data.front() = std::move(part);
            else
                m_data.front().append(std::move(part));
            sortFrom(from);
            if (!m_def->parts->groupsGoOn && from > 0 && from < m_order.size() && !startsNewGroup(from)) {
                readWhole();
                return false;
            }
            const int now = static_cast<int>(m_order.size());
            m_layout->advance(std::min(now, m_layout->linesLaidOut() + m_linesPerStep));
            if (m_layout->linesLaidOut() < now || m_nextPart < m_partKeys.size())
                return true;
        }
        m_layout->finish();
        m_layout.reset();
        return false;
    } catch (...) {
        m_partCondition.clear();
        abandonLayout();
        m_document.reset();
        throw;
    }
}

bool Report::startsNewGroup(size_t from) const
{
    const GroupDef& g = m_def->groups.front();
    const int col = m_data.front().fieldIndex(g.by);
    const auto& rows = m_data.front().rows();
    const db::Value& first = rows[static_cast<size_t>(m_order[from])][static_cast<size_t>(col)];
    const db::Value& last = rows[static_cast<size_t>(m_order[from - 1])][static_cast<size_t>(col)];
    const int c = compareValues(first, last);
    if (g.order == GroupDef::Order::Original) {
        // Parts in the statement's order come as the list gives them, which only the list's
        // own statement can have sorted: all that shows here is a part going on with the last
        // part's group. The server takes texts for equal without their trailing blanks, so
        // its statement may have ordered such a value among the other's lines: the same group.
        if (c == 0)
            return false;
        if (first.isNumber() || first.isDate() || last.isNumber() || last.isDate())
            return true;
        auto withoutTrailingBlanks = [](QString t) {
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            return t;
        };
        return withoutTrailingBlanks(first.text()).compare(withoutTrailingBlanks(last.text()), Qt::CaseInsensitive) != 0;
    }
    return g.order == GroupDef::Order::Descending ? c < 0 : c > 0;
}

void Report::readWhole()
{
    // A part that continues the last part's group (where the file does not let it), or sorts
    // before it: only the whole table gives the report's order. The pages shown so far are
    // replaced in place, so that a viewer holding them gets the whole report.
    m_layout.reset();
    const std::shared_ptr<Document> shown = m_document;
    run();
    Layout l(*this);
    m_document = l.run();
    if (shown) {
        *shown = std::move(*m_document);
        m_document = shown;
    }
}

Grid Report::detailGrid()
{
    ensureRun();
    Grid g;
    const Definition& d = *m_def;
    for (const auto& c : d.columns) {
        g.headings << c.heading;
        g.widths.push_back(c.width);
    }
    // For each column, the first detail cell that sits in that column alone.
    std::vector<std::pair<const BandDef*, const CellDef*>> source(d.columns.size(), {nullptr, nullptr});
    std::vector<const BandDef*> detailBands;
    for (const auto& b : d.bands) {
        if (b.kind != BandKind::Detail)
            continue;
        detailBands.push_back(&b);
        for (const auto& row : b.rows)
            for (const auto& c : row.cells)
                if (c.place == CellDef::Place::Columns && c.firstColumn == c.lastColumn &&
                    !source[static_cast<size_t>(c.firstColumn)].second)
                    source[static_cast<size_t>(c.firstColumn)] = {&b, &c};
    }
    Layout l(*this);
    const int n = static_cast<int>(m_order.size());
    for (int pos = 0; pos < n; ++pos) {
        const Ctx ctx{pos, 0, pos + 1};
        if (!std::any_of(detailBands.begin(), detailBands.end(), [&](const BandDef* b) { return l.visible(*this, *b, ctx); }))
            continue;
        std::vector<GridCell> row(d.columns.size());
        for (size_t c = 0; c < d.columns.size(); ++c) {
            const auto [band, cell] = source[c];
            if (!cell || !l.visible(*this, *band, ctx))
                continue;
            const Piece* p = cell->text.singleField();
            std::optional<db::Value> v = p ? l.value(*this, *p, ctx) : std::nullopt;
            if (v && !v->isString()) {
                row[c] = {*v, p->format};
            } else {
                row[c] = {db::Value(l.text(*this, cell->text, ctx)), QString()};
            }
        }
        g.rows.push_back(std::move(row));
    }
    return g;
}

Report::~Report() = default;

} // namespace report
