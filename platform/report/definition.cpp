#include "platform/report/definition.h"
#include "platform/report/error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace report {

QString paramTypeName(ParamType t)
{
    switch (t) {
    case ParamType::Text: return QStringLiteral("text");
    case ParamType::Int16: return QStringLiteral("16-bit integer");
    case ParamType::Double: return QStringLiteral("double");
    case ParamType::Currency: return QStringLiteral("currency");
    case ParamType::Date: return QStringLiteral("date");
    case ParamType::Boolean: return QStringLiteral("Boolean");
    }
    return {};
}

const Piece* Template::singleField() const
{
    if (pieces.size() != 1 || pieces.front().kind == Piece::Kind::Literal)
        return nullptr;
    return &pieces.front();
}

bool Template::totalsRows() const
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [](const Piece& p) { return p.kind == Piece::Kind::Aggregate && p.agg != Piece::Agg::Running; });
}

double BandDef::height() const
{
    double h = 0;
    for (const auto& r : rows)
        h += r.height;
    return h;
}

QSizeF Definition::pageSize() const
{
    const double w = std::min(paper.width(), paper.height()), h = std::max(paper.width(), paper.height());
    return orientation == QPageLayout::Landscape ? QSizeF(h, w) : QSizeF(w, h);
}

double Definition::contentWidth() const { return pageSize().width() - marginLeft - marginRight; }

template <typename C> static int indexByName(const C& items, const QString& name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int Definition::columnIndex(const QString& name) const { return indexByName(columns, name); }
int Definition::paramIndex(const QString& name) const { return indexByName(params, name); }
int Definition::tableIndex(const QString& name) const { return indexByName(tables, name); }

std::shared_ptr<Definition> Definition::subreport(const QString& name) const
{
    for (const auto& s : subreports)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------

namespace {

[[noreturn]] void fail(const QString& path, int line, const QString& what)
{
    if (line > 0)
        throw Error(QStringLiteral("%1, line %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(what));
    throw Error(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what));
}

// No page is larger than 200 inches a side (the largest a PDF holds): a length beyond it is a
// fault of the file, and laying it out would fill the disk with blanks.
constexpr double kLargestLength = 200 * 72.0;

// "1.2in", "30mm", "2.5cm", "72pt", "72" (points), from 0 to kLargestLength.
std::optional<double> parseLength(QString s)
{
    s = s.trimmed().toLower();
    double factor = 1;
    for (auto [unit, f] : {std::pair{"in", 72.0}, {"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}, {"pt", 1.0}}) {
        if (s.endsWith(QLatin1String(unit))) {
            s.chop(2);
            factor = f;
            break;
        }
    }
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (!ok || !(v >= 0 && v * factor <= kLargestLength))
        return std::nullopt;
    return v * factor;
}

struct Section {
    enum class Kind { None, Report, Parameters, Columns, Table, Parts, Band } kind = Kind::None;
    int index = -1; // table or band index
};

struct PendingColumn {
    QString name, heading;
    std::optional<double> width; // nullopt: "*"
    Qt::Alignment align = Qt::AlignLeft;
};

class Parser {
public:
    Parser(QString path) : m_path(std::move(path)) {}

    std::shared_ptr<Definition> parse(const QString& text)
    {
        m_main = std::make_shared<Definition>();
        m_main->path = m_path;
        m_main->name = QFileInfo(m_path).fileName();
        m_def = m_main.get();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            QString raw = lines[i];
            if (raw.endsWith(QLatin1Char('\r')))
                raw.chop(1);
            const QString t = raw.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';'))) {
                continue;
            }
            if (raw.front().isSpace() && m_lastProperty) {
                *m_lastProperty += QLatin1Char('\n') + t;
                continue;
            }
            m_lastProperty = nullptr;
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
                section(t.mid(1, t.size() - 2).simplified());
                continue;
            }
            content(t);
        }
        m_line = 0;
        finish(*m_main, nullptr);
        for (auto& s : m_main->subreports)
            finish(*s, m_main.get());
        return m_main;
    }

private:
    [[noreturn]] void error(const QString& what) const { fail(m_path, m_line, what); }

    void section(const QString& header)
    {
        const QString lower = header.toLower();
        auto nameAfter = [&](const QString& prefix) {
            const QString n = header.mid(prefix.size()).trimmed();
            if (n.isEmpty())
                error(QStringLiteral("the section [%1] needs a name").arg(header));
            return n;
        };
        m_section = {};
        if (lower == QLatin1String("report")) {
            m_section.kind = Section::Kind::Report;
        } else if (lower == QLatin1String("parameters")) {
            m_section.kind = Section::Kind::Parameters;
        } else if (lower == QLatin1String("columns")) {
            m_section.kind = Section::Kind::Columns;
        } else if (lower.startsWith(QLatin1String("table ")) || lower == QLatin1String("table")) {
            const QString name = nameAfter(QStringLiteral("table"));
            if (m_def->tableIndex(name) >= 0)
                error(QStringLiteral("the table \"%1\" is defined twice").arg(name));
            m_def->tables.push_back({name, {}, {}});
            m_section = {Section::Kind::Table, static_cast<int>(m_def->tables.size()) - 1};
        } else if (lower == QLatin1String("parts")) {
            if (m_def != m_main.get())
                error(QStringLiteral("a subreport is read whole: [parts] belongs to the main report"));
            if (m_def->parts)
                error(QStringLiteral("the section [parts] is defined twice"));
            m_def->parts = PartsDef{{QStringLiteral("parts"), {}, {}}, {}};
            m_section.kind = Section::Kind::Parts;
        } else if (lower.startsWith(QLatin1String("subreport ")) || lower == QLatin1String("subreport")) {
            const QString name = nameAfter(QStringLiteral("subreport"));
            if (m_main->subreport(name))
                error(QStringLiteral("the subreport \"%1\" is defined twice").arg(name));
            auto sub = std::make_shared<Definition>();
            sub->path = m_path;
            sub->name = name;
            m_main->subreports.push_back(sub);
            m_def = sub.get();
        } else {
            BandDef band;
            if (lower == QLatin1String("report header"))
                band.kind = BandKind::ReportHeader;
            else if (lower == QLatin1String("page header"))
                band.kind = BandKind::PageHeader;
            else if (lower == QLatin1String("detail"))
                band.kind = BandKind::Detail;
            else if (lower == QLatin1String("report footer"))
                band.kind = BandKind::ReportFooter;
            else if (lower == QLatin1String("page footer"))
                band.kind = BandKind::PageFooter;
            else if (lower.startsWith(QLatin1String("group header"))) {
                band.kind = BandKind::GroupHeader;
                const QString name = nameAfter(QStringLiteral("group header"));
                band.group = indexByName(m_def->groups, name);
                if (band.group < 0) {
                    m_def->groups.push_back({name, {}, GroupDef::Order::Ascending, std::nullopt});
                    band.group = static_cast<int>(m_def->groups.size()) - 1;
                }
            } else if (lower.startsWith(QLatin1String("group footer"))) {
                band.kind = BandKind::GroupFooter;
                const QString name = nameAfter(QStringLiteral("group footer"));
                band.group = indexByName(m_def->groups, name);
                if (band.group < 0)
                    error(QStringLiteral("the group footer \"%1\" comes before its group header").arg(name));
            } else {
                error(QStringLiteral("unknown section [%1]").arg(header));
            }
            m_def->bands.push_back(std::move(band));
            m_section = {Section::Kind::Band, static_cast<int>(m_def->bands.size()) - 1};
        }
    }

    static bool splitProperty(const QString& t, QString& key, QString& value)
    {
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        key = t.left(eq).simplified().toLower();
        value = t.mid(eq + 1).trimmed();
        return true;
    }

    void content(const QString& t)
    {
        QString key, value;
        switch (m_section.kind) {
        case Section::Kind::None:
            error(QStringLiteral("text outside a section: \"%1\"").arg(t));
        case Section::Kind::Report:
            if (!splitProperty(t, key, value))
                error(QStringLiteral("expected \"name = value\": \"%1\"").arg(t));
            reportProperty(key, value);
            break;
        case Section::Kind::Parameters: {
            if (!splitProperty(t, key, value))
                error(QStringLiteral("expected \"Name = type\": \"%1\"").arg(t));
            const QString name = t.left(t.indexOf(QLatin1Char('='))).trimmed();
            if (m_def->paramIndex(name) >= 0)
                error(QStringLiteral("the parameter field \"%1\" is defined twice").arg(name));
            static const std::vector<std::pair<QString, ParamType>> types = {
                {"text", ParamType::Text},      {"string", ParamType::Text},     {"int16", ParamType::Int16},
                {"integer", ParamType::Int16},  {"double", ParamType::Double},   {"number", ParamType::Double},
                {"currency", ParamType::Currency},                {"date", ParamType::Date},      {"boolean", ParamType::Boolean}};
            const QString tn = value.toLower();
            auto it = std::find_if(types.begin(), types.end(), [&](const auto& p) { return p.first == tn; });
            if (it == types.end())
                error(QStringLiteral("unknown parameter type \"%1\" (text, int16, double, currency, date or boolean)").arg(value));
            m_def->params.push_back({name, it->second});
            break;
        }
        case Section::Kind::Columns:
            column(t);
            break;
        case Section::Kind::Table: {
            if (!splitProperty(t, key, value))
                error(QStringLiteral("expected \"location = ...\" or \"query = ...\": \"%1\"").arg(t));
            auto& table = m_def->tables[static_cast<size_t>(m_section.index)];
            if (key == QLatin1String("location")) {
                table.location = value;
            } else if (key == QLatin1String("query")) {
                table.query = value;
                m_lastProperty = &table.query;
            } else {
                error(QStringLiteral("unknown table property \"%1\"").arg(key));
            }
            break;
        }
        case Section::Kind::Parts: {
            if (!splitProperty(t, key, value))
                error(QStringLiteral("expected \"location = ...\", \"query = ...\" or \"key = ...\": \"%1\"").arg(t));
            PartsDef& parts = *m_def->parts;
            if (key == QLatin1String("location")) {
                parts.list.location = value;
            } else if (key == QLatin1String("query")) {
                parts.list.query = value;
                m_lastProperty = &parts.list.query;
            } else if (key == QLatin1String("key")) {
                parts.key = value;
            } else if (key == QLatin1String("groups go on")) {
                if (value.compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0 &&
                    value.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
                    error(QStringLiteral("\"groups go on\" is yes or no: \"%1\"").arg(value));
                parts.groupsGoOn = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            } else {
                error(QStringLiteral("unknown property \"%1\" of [parts]").arg(key));
            }
            break;
        }
        case Section::Kind::Band:
            bandLine(t);
            break;
        }
    }

    void reportProperty(const QString& key, const QString& value)
    {
        Definition& d = *m_def;
        if (key == QLatin1String("title")) {
            d.title = value;
        } else if (key == QLatin1String("paper")) {
            const QString v = value.toLower().remove(QLatin1Char(' '));
            if (v == QLatin1String("letter")) {
                d.paper = {612, 792};
                d.paperName = QStringLiteral("Letter");
            } else if (v == QLatin1String("legal")) {
                d.paper = {612, 1008};
                d.paperName = QStringLiteral("Legal");
            } else if (v == QLatin1String("folio")) {
                d.paper = {612, 936};
                d.paperName = QStringLiteral("Folio");
            } else if (v == QLatin1String("a4")) {
                d.paper = {595.28, 841.89};
                d.paperName = QStringLiteral("A4");
            } else {
                QString unit;
                QString nums = v;
                for (const char* u : {"in", "mm", "cm", "pt"})
                    if (nums.endsWith(QLatin1String(u))) {
                        unit = QLatin1String(u);
                        nums.chop(2);
                    }
                const QStringList wh = nums.split(QLatin1Char('x'));
                std::optional<double> w, h;
                if (wh.size() == 2) {
                    w = parseLength(wh[0] + unit);
                    h = parseLength(wh[1] + unit);
                }
                if (!w || !h || *w <= 0 || *h <= 0)
                    error(QStringLiteral("unknown paper \"%1\" (letter, legal, folio, a4 or a size such as 8.5x13in)").arg(value));
                d.paper = {*w, *h};
                d.paperName = value;
            }
        } else if (key == QLatin1String("orientation")) {
            const QString v = value.toLower();
            if (v == QLatin1String("portrait"))
                d.orientation = QPageLayout::Portrait;
            else if (v == QLatin1String("landscape"))
                d.orientation = QPageLayout::Landscape;
            else
                error(QStringLiteral("orientation is portrait or landscape, not \"%1\"").arg(value));
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
            std::vector<double> m;
            for (const auto& p : parts) {
                auto l = parseLength(p);
                if (!l)
                    error(QStringLiteral("bad length \"%1\" (a length from 0 to 200in)").arg(p));
                m.push_back(*l);
            }
            if (m.size() == 1)
                d.marginTop = d.marginRight = d.marginBottom = d.marginLeft = m[0];
            else if (m.size() == 2)
                d.marginTop = d.marginBottom = m[0], d.marginLeft = d.marginRight = m[1];
            else if (m.size() == 4)
                d.marginTop = m[0], d.marginRight = m[1], d.marginBottom = m[2], d.marginLeft = m[3];
            else
                error(QStringLiteral("margins take one, two or four lengths"));
        } else if (key == QLatin1String("font")) {
            // "Arial 9": the last word is the size when it is a number.
            QString family = value;
            const int sp = value.lastIndexOf(QLatin1Char(' '));
            if (sp > 0) {
                bool ok = false;
                const double size = value.mid(sp + 1).remove(QLatin1String("pt")).toDouble(&ok);
                if (ok && size > 0 && size <= kLargestLength) {
                    d.fontSize = size;
                    family = value.left(sp).trimmed();
                }
            }
            d.fontFamily = family;
            m_fontSet.insert(m_def);
        } else {
            error(QStringLiteral("unknown report property \"%1\"").arg(key));
        }
    }

    void column(const QString& t)
    {
        QString key, value;
        if (!splitProperty(t, key, value))
            error(QStringLiteral("expected \"Name = width [align] [\"Heading\"]\": \"%1\"").arg(t));
        PendingColumn c;
        c.name = t.left(t.indexOf(QLatin1Char('='))).trimmed();
        if (m_def->columnIndex(c.name) >= 0)
            error(QStringLiteral("the column \"%1\" is defined twice").arg(c.name));
        c.heading = c.name;
        QString rest = value;
        const int q = rest.indexOf(QLatin1Char('"'));
        if (q >= 0) {
            const int q2 = rest.lastIndexOf(QLatin1Char('"'));
            if (q2 <= q)
                error(QStringLiteral("unclosed quote in \"%1\"").arg(t));
            c.heading = rest.mid(q + 1, q2 - q - 1);
            rest = rest.left(q) + rest.mid(q2 + 1);
        }
        const QStringList words = rest.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            error(QStringLiteral("the column \"%1\" needs a width").arg(c.name));
        if (words[0] == QLatin1String("*")) {
            c.width = std::nullopt;
        } else {
            c.width = parseLength(words[0]);
            if (!c.width)
                error(QStringLiteral("bad width \"%1\" (a length from 0 to 200in)").arg(words[0]));
        }
        for (int i = 1; i < words.size(); ++i) {
            const auto a = alignment(words[i]);
            if (!a)
                error(QStringLiteral("unknown column option \"%1\"").arg(words[i]));
            c.align = *a;
        }
        double across = c.width.value_or(0);
        for (const auto& before : m_def->columns)
            across += std::max(0.0, before.width);
        if (across > kLargestLength)
            error(QStringLiteral("the columns are wider than any page: %1in in all, at most 200in").arg(across / 72.0));
        // Column positions need the page width, known only at the end of the definition.
        m_def->columns.push_back({c.name, c.heading, 0, c.width.value_or(-1), c.align});
    }

    static std::optional<Qt::Alignment> alignment(const QString& w)
    {
        const QString l = w.toLower();
        if (l == QLatin1String("left"))
            return Qt::AlignLeft;
        if (l == QLatin1String("right"))
            return Qt::AlignRight;
        if (l == QLatin1String("center") || l == QLatin1String("centre"))
            return Qt::AlignHCenter;
        return std::nullopt;
    }

    void bandLine(const QString& t)
    {
        BandDef& band = m_def->bands[static_cast<size_t>(m_section.index)];
        static const QRegularExpression prop(QStringLiteral("^(show\\s+if|by|order|tree)\\s*=(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = prop.match(t);
        if (m.hasMatch()) {
            const QString key = m.captured(1).simplified().toLower();
            const QString value = m.captured(2).trimmed();
            if (key == QLatin1String("show if")) {
                band.showIf = condition(value);
                return;
            }
            if (band.kind != BandKind::GroupHeader)
                error(QStringLiteral("\"%1\" belongs in a group header").arg(key));
            GroupDef& g = m_def->groups[static_cast<size_t>(band.group)];
            if (key == QLatin1String("by")) {
                g.by = value;
            } else if (key == QLatin1String("order")) {
                const QString v = value.toLower();
                if (v == QLatin1String("ascending"))
                    g.order = GroupDef::Order::Ascending;
                else if (v == QLatin1String("descending"))
                    g.order = GroupDef::Order::Descending;
                else if (v == QLatin1String("original"))
                    g.order = GroupDef::Order::Original;
                else
                    error(QStringLiteral("order is ascending, descending or original, not \"%1\"").arg(value));
            } else {
                g.tree = tmpl(value);
            }
            return;
        }
        band.rows.push_back(row(t));
    }

    Condition condition(const QString& v)
    {
        // The operator is the first "=" or "<>" outside braces.
        int depth = 0;
        for (int i = 0; i < v.size(); ++i) {
            const QChar c = v[i];
            if (c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char('}'))
                depth = std::max(0, depth - 1);
            else if (depth == 0 && (c == QLatin1Char('=') || (c == QLatin1Char('<') && v.mid(i, 2) == QLatin1String("<>")))) {
                Condition cond;
                cond.left = tmpl(v.left(i).trimmed());
                cond.equal = c == QLatin1Char('=');
                QString right = v.mid(i + (cond.equal ? 1 : 2)).trimmed();
                if (right.size() >= 2 && right.startsWith(QLatin1Char('"')) && right.endsWith(QLatin1Char('"')))
                    right = right.mid(1, right.size() - 2);
                cond.right = right;
                return cond;
            }
        }
        error(QStringLiteral("a condition needs \"=\" or \"<>\": \"%1\"").arg(v));
    }

    Template tmpl(const QString& text)
    {
        try {
            return parseTemplate(text);
        } catch (const Error& e) {
            error(e.description());
        }
    }

    RowDef row(const QString& t)
    {
        RowDef r;
        const QString lower = t.toLower();
        if (lower == QLatin1String("headings")) {
            r.kind = RowDef::Kind::Headings;
            return r;
        }
        if (lower == QLatin1String("blank")) {
            r.kind = RowDef::Kind::Blank;
            return r;
        }
        if (lower == QLatin1String("rule")) {
            r.kind = RowDef::Kind::Rule;
            return r;
        }
        if (lower.startsWith(QLatin1String("subreport "))) {
            r.kind = RowDef::Kind::Subreport;
            r.subreport = t.mid(10).trimmed();
            m_subreportRefs.push_back({r.subreport, m_line});
            return r;
        }
        // Cells are separated by "|"; "\|" is a bar in the text.
        QStringList cells;
        QString cur;
        for (int i = 0; i < t.size(); ++i) {
            if (t[i] == QLatin1Char('\\') && i + 1 < t.size() && t[i + 1] == QLatin1Char('|')) {
                cur += QLatin1Char('|');
                ++i;
            } else if (t[i] == QLatin1Char('|')) {
                cells << cur;
                cur.clear();
            } else {
                cur += t[i];
            }
        }
        cells << cur;
        for (const QString& c : cells)
            r.cells.push_back(cell(c.trimmed()));
        return r;
    }

    CellDef cell(const QString& c)
    {
        const int colon = c.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            error(QStringLiteral("a cell is \"where[, options]: text\", not \"%1\"").arg(c));
        CellDef cell;
        cell.style.size = 0; // the report's font size, known at the end
        // Only the first colon separates: the text keeps its own, and fields their formats.
        QString text = c.mid(colon + 1);
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        cell.text = tmpl(text);
        const QStringList words =
            c.left(colon).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        const QString place = words.value(0);
        if (auto a = alignment(place); a || place.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) {
            cell.place = CellDef::Place::Page;
            cell.align = a.value_or(Qt::AlignLeft);
        } else {
            cell.place = CellDef::Place::Columns;
            const int dots = place.indexOf(QLatin1String(".."));
            const QString first = dots >= 0 ? place.left(dots) : place;
            const QString last = dots >= 0 ? place.mid(dots + 2) : place;
            cell.firstColumn = m_def->columnIndex(first);
            cell.lastColumn = m_def->columnIndex(last);
            if (cell.firstColumn < 0)
                error(QStringLiteral("unknown column \"%1\" (columns are declared before the bands that use them)").arg(first));
            if (cell.lastColumn < 0)
                error(QStringLiteral("unknown column \"%1\"").arg(last));
            if (cell.lastColumn < cell.firstColumn)
                std::swap(cell.firstColumn, cell.lastColumn);
            cell.align = m_def->columns[static_cast<size_t>(cell.firstColumn)].align;
        }
        for (int i = 1; i < words.size(); ++i) {
            const QString w = words[i].toLower();
            if (auto a = alignment(w))
                cell.align = *a;
            else if (w == QLatin1String("bold"))
                cell.style.bold = true;
            else if (w == QLatin1String("italic"))
                cell.style.italic = true;
            else if (w == QLatin1String("underline"))
                cell.style.underline = true;
            else if (w == QLatin1String("rule-above") || w == QLatin1String("line-above"))
                cell.ruleAbove = true;
            else if (w == QLatin1String("rule-below") || w == QLatin1String("line-below"))
                cell.ruleBelow = true;
            else if (w == QLatin1String("wrap"))
                cell.overflow = CellDef::Overflow::Wrap;
            else if (w == QLatin1String("cut"))
                cell.overflow = CellDef::Overflow::Cut;
            else if (w == QLatin1String("if-filled"))
                cell.ifFilled = true;
            else if (w.endsWith(QLatin1String("pt")) && parseLength(w) && *parseLength(w) > 0)
                cell.style.size = *parseLength(w);
            else
                error(QStringLiteral("unknown cell option \"%1\"").arg(words[i]));
        }
        return cell;
    }

    void validateTemplate(const Definition& d, const Template& t, const QString& where)
    {
        for (const auto& p : t.pieces) {
            if (p.kind == Piece::Kind::Param && d.paramIndex(p.text) < 0)
                fail(m_path, 0, QStringLiteral("%1 uses the unknown parameter field \"%2\"").arg(where, p.text));
            if (p.kind == Piece::Kind::Column && !p.table.isEmpty() && d.tableIndex(p.table) < 0)
                fail(m_path, 0, QStringLiteral("%1 uses the unknown table \"%2\"").arg(where, p.table));
        }
    }

    void finish(Definition& d, const Definition* parent)
    {
        if (parent) {
            // A subreport prints inside its parent's pages: same paper and margins; its own
            // font only when it names one.
            d.paper = parent->paper;
            d.paperName = parent->paperName;
            d.orientation = parent->orientation;
            d.marginTop = parent->marginTop, d.marginRight = parent->marginRight;
            d.marginBottom = parent->marginBottom, d.marginLeft = parent->marginLeft;
            if (!m_fontSet.count(&d)) {
                d.fontFamily = parent->fontFamily;
                d.fontSize = parent->fontSize;
            }
        }
        // Column positions: left to right; one "*" column takes what is left.
        double used = 0;
        int stars = 0;
        for (const auto& c : d.columns) {
            if (c.width < 0)
                ++stars;
            else
                used += c.width;
        }
        if (stars > 1)
            fail(m_path, 0, QStringLiteral("%1: only one column can have the width \"*\"").arg(d.name));
        double x = 0;
        for (auto& c : d.columns) {
            if (c.width < 0)
                c.width = std::max(0.0, d.contentWidth() - used);
            c.x = x;
            x += c.width;
        }
        for (auto& g : d.groups)
            if (g.by.isEmpty())
                fail(m_path, 0, QStringLiteral("the group \"%1\" needs \"by = <column>\"").arg(g.name));
        for (auto& b : d.bands) {
            if (b.showIf)
                validateTemplate(d, b.showIf->left, QStringLiteral("a condition"));
            for (auto& r : b.rows) {
                switch (r.kind) {
                case RowDef::Kind::Cells: {
                    double size = 0;
                    for (auto& c : r.cells) {
                        if (c.style.size == 0)
                            c.style.size = d.fontSize;
                        size = std::max(size, c.style.size);
                        validateTemplate(d, c.text, QStringLiteral("a cell of %1").arg(d.name));
                    }
                    r.height = size * kLineFactor + (std::any_of(r.cells.begin(), r.cells.end(),
                                                                [](const CellDef& c) { return c.ruleAbove || c.ruleBelow; })
                                                        ? 2
                                                        : 0);
                    break;
                }
                case RowDef::Kind::Headings:
                    r.height = d.fontSize * kLineFactor + 2;
                    break;
                case RowDef::Kind::Blank:
                    r.height = d.fontSize * kLineFactor;
                    break;
                case RowDef::Kind::Rule:
                    r.height = 6;
                    break;
                case RowDef::Kind::Subreport:
                    if (parent)
                        fail(m_path, 0, QStringLiteral("the subreport \"%1\" cannot hold another subreport").arg(d.name));
                    r.height = 0;
                    break;
                }
            }
        }
        for (auto& g : d.groups)
            if (g.tree)
                validateTemplate(d, *g.tree, QStringLiteral("the tree label of group \"%1\"").arg(g.name));
        for (const auto& t : d.tables) {
            if (t.location.isEmpty() && t.query.isEmpty())
                fail(m_path, 0, QStringLiteral("the table \"%1\" needs a location or a query").arg(t.name));
            static const QRegularExpression ph(QStringLiteral("\\{\\?([^}:]+)(:[^}]*)?\\}|\\{table:([^}]+)\\}"));
            for (auto it = ph.globalMatch(t.query); it.hasNext();) {
                const auto m = it.next();
                if (!m.captured(1).isEmpty() && d.paramIndex(m.captured(1).trimmed()) < 0)
                    fail(m_path, 0, QStringLiteral("the query of table \"%1\" uses the unknown parameter field \"%2\"")
                                        .arg(t.name, m.captured(1).trimmed()));
                if (!m.captured(3).isEmpty() && d.tableIndex(m.captured(3).trimmed()) < 0)
                    fail(m_path, 0, QStringLiteral("the query of table \"%1\" names the unknown table \"%2\"")
                                        .arg(t.name, m.captured(3).trimmed()));
            }
        }
        if (d.parts)
            validateParts(d);
        if (!parent) {
            for (const auto& [name, line] : m_subreportRefs)
                if (!d.subreport(name))
                    fail(m_path, line, QStringLiteral("the subreport \"%1\" is not defined in the file").arg(name));
        }
    }

    // Read in parts, a report must come out as it would read whole: what is printed before
    // the last part is read may not depend on rows not read yet.
    void validateParts(const Definition& d) const
    {
        const PartsDef& parts = *d.parts;
        auto refuse = [&](const QString& why) { fail(m_path, 0, QStringLiteral("[parts]: %1").arg(why)); };
        if (parts.key.isEmpty())
            refuse(QStringLiteral("it needs \"key = <column>\""));
        if (parts.list.location.isEmpty() && parts.list.query.isEmpty())
            refuse(QStringLiteral("it needs a location or a query"));
        if (d.tables.empty() || !d.tables.front().query.contains(QLatin1String("{part}")))
            refuse(QStringLiteral("the query of the first table needs \"{part}\" where a part's condition goes"));
        // Without a group, nothing tells one part's lines from the last part's: the statement
        // must put them after the last part's, which the file says.
        if (d.groups.empty() && !parts.groupsGoOn)
            refuse(QStringLiteral("the report needs a first group, which the parts follow, or its parts' lines going on "
                                  "one after another (\"groups go on = yes\")"));
        // Rows are sorted by every sorted group, across the groups above it: under a first group
        // in the statement's order, a sorted group would mix one part's lines with the next's.
        else if (!d.groups.empty() && d.groups.front().order == GroupDef::Order::Original &&
                 std::any_of(d.groups.begin(), d.groups.end(), [](const GroupDef& g) { return g.order != GroupDef::Order::Original; }))
            refuse(QStringLiteral("a first group in the statement's order needs the groups under it in that order too"));
        // A group going on into the next part has printed its header before that part's lines
        // are read, and lines are sorted only within a part.
        if (parts.groupsGoOn && !d.groups.empty()) {
            if (d.groups.front().order != GroupDef::Order::Original)
                refuse(QStringLiteral("groups go on into the next part only in the statement's order"));
            for (const auto& g : d.groups)
                if (g.tree && g.tree->totalsRows())
                    refuse(QStringLiteral("a group going on into the next part has a label in the group tree that totals its lines"));
            for (const auto& b : d.bands) {
                if (b.kind != BandKind::GroupHeader)
                    continue;
                bool totals = b.showIf && b.showIf->left.totalsRows();
                for (const auto& r : b.rows)
                    for (const auto& c : r.cells)
                        totals = totals || c.text.totalsRows();
                if (totals)
                    refuse(QStringLiteral("a group going on into the next part has a header that totals its lines"));
            }
        }
        static const QRegularExpression ph(QStringLiteral("\\{\\?([^}:]+)(:[^}]*)?\\}"));
        for (auto it = ph.globalMatch(parts.list.query); it.hasNext();) {
            const auto m = it.next();
            if (d.paramIndex(m.captured(1).trimmed()) < 0)
                refuse(QStringLiteral("the query uses the unknown parameter field \"%1\"").arg(m.captured(1).trimmed()));
        }
        for (const auto& b : d.bands) {
            const bool whole = b.kind == BandKind::ReportHeader || b.kind == BandKind::PageHeader ||
                               b.kind == BandKind::PageFooter;
            if ((whole || b.kind == BandKind::Detail) && b.showIf && b.showIf->left.totalsRows())
                refuse(QStringLiteral("a condition of a page, report header or detail band totals lines"));
            if (!whole)
                continue;
            for (const auto& r : b.rows)
                for (const auto& c : r.cells)
                    if (c.text.totalsRows())
                        refuse(QStringLiteral("a page band or the report header totals lines, which need every part"));
        }
    }

    QString m_path;
    int m_line = 0;
    std::shared_ptr<Definition> m_main;
    Definition* m_def = nullptr;
    Section m_section;
    QString* m_lastProperty = nullptr;
    std::vector<std::pair<QString, int>> m_subreportRefs;
    std::set<const Definition*> m_fontSet;
};

} // namespace

Template parseTemplate(const QString& text)
{
    Template t;
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty())
            t.pieces.push_back({Piece::Kind::Literal, lit, {}, {}, Piece::Agg::Sum});
        lit.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            lit += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            lit += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            lit += c;
            continue;
        }
        const int end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0)
            throw Error(QStringLiteral("unclosed \"{\" in \"%1\"").arg(text));
        QString body = text.mid(i + 1, end - i - 1).trimmed();
        i = end;
        flush();
        Piece p;
        const int colon = body.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            p.format = body.mid(colon + 1);
            body = body.left(colon).trimmed();
        }
        if (body.isEmpty())
            throw Error(QStringLiteral("empty field \"{}\" in \"%1\"").arg(text));
        if (body.startsWith(QLatin1Char('?'))) {
            p.kind = Piece::Kind::Param;
            p.text = body.mid(1).trimmed();
        } else if (body.startsWith(QLatin1Char('@'))) {
            const QString s = body.mid(1).toLower();
            if (s == QLatin1String("heading1"))
                p.kind = Piece::Kind::Heading1;
            else if (s == QLatin1String("heading2"))
                p.kind = Piece::Kind::Heading2;
            else if (s == QLatin1String("title"))
                p.kind = Piece::Kind::Title;
            else if (s == QLatin1String("page"))
                p.kind = Piece::Kind::Page;
            else if (s == QLatin1String("pages"))
                p.kind = Piece::Kind::Pages;
            else if (s == QLatin1String("printdate"))
                p.kind = Piece::Kind::PrintDate;
            else
                throw Error(QStringLiteral("unknown special field \"{%1}\"").arg(body));
        } else {
            static const std::vector<std::pair<QString, Piece::Agg>> aggs = {
                {"sum", Piece::Agg::Sum}, {"count", Piece::Agg::Count}, {"distinct", Piece::Agg::Distinct}, {"min", Piece::Agg::Min},
                {"max", Piece::Agg::Max}, {"avg", Piece::Agg::Avg},     {"running", Piece::Agg::Running}};
            const int sp = body.indexOf(QLatin1Char(' '));
            const QString first = (sp < 0 ? body : body.left(sp)).toLower();
            auto it = std::find_if(aggs.begin(), aggs.end(), [&](const auto& a) { return a.first == first; });
            if (it != aggs.end() && (sp >= 0 || it->second == Piece::Agg::Count)) {
                p.kind = Piece::Kind::Aggregate;
                p.agg = it->second;
                p.text = sp < 0 ? QString() : body.mid(sp + 1).trimmed();
                if (p.text.isEmpty() && p.agg != Piece::Agg::Count)
                    throw Error(QStringLiteral("\"{%1}\" needs a column").arg(body));
                static const QRegularExpression by(QStringLiteral("^(\\S+)\\s+by\\s+(\\S+)$"), QRegularExpression::CaseInsensitiveOption);
                if (const auto m = by.match(p.text); p.agg == Piece::Agg::Running && m.hasMatch()) {
                    p.text = m.captured(1);
                    p.by = m.captured(2);
                }
            } else {
                p.kind = Piece::Kind::Column;
                const int dot = body.indexOf(QLatin1Char('.'));
                if (dot > 0) {
                    p.table = body.left(dot).trimmed();
                    p.text = body.mid(dot + 1).trimmed();
                } else {
                    p.text = body;
                }
            }
        }
        t.pieces.push_back(p);
    }
    flush();
    return t;
}

std::shared_ptr<Definition> parseDefinition(const QString& text, const QString& path)
{
    Parser p(path);
    return p.parse(text);
}

QString resolvePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(p))
        return p;
    // Walk the path, matching each missing part without regard to case.
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = cur == QLatin1String("/") ? cur + part : cur + QLatin1Char('/') + part;
        if (!QFileInfo::exists(next)) {
            const QStringList entries = QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
            if (it == entries.end())
                return p;
            next = cur == QLatin1String("/") ? cur + *it : cur + QLatin1Char('/') + *it;
        }
        cur = next;
    }
    if (!absolute && cur.startsWith(QLatin1String("./")))
        cur = cur.mid(2);
    return cur;
}

std::shared_ptr<Definition> loadDefinition(const QString& path)
{
    const QString resolved = resolvePath(path);
    QFile f(resolved);
    if (!QFileInfo(resolved).isFile())
        throw Error(QStringLiteral("The report file \"%1\" does not exist.").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The report file \"%1\" cannot be read: %2").arg(path, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());
    return parseDefinition(text, resolved);
}

} // namespace report
