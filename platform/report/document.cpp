#include "platform/report/document.h"
#include "platform/report/error.h"
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace report {

QString Document::cellText(const OutCell& c, int page) const
{
    if (!c.pageNumbers)
        return c.text;
    QString t = c.text;
    t.replace(kPageMarker, QString::number(page + 1));
    t.replace(kPagesMarker, complete ? QString::number(pageCount()) : QStringLiteral("?"));
    return t;
}

QString Document::pageText(int page) const
{
    QString out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const auto& r : pages[static_cast<size_t>(page)].rows) {
        QStringList cells;
        for (const auto& c : r.cells)
            cells << cellText(c, page).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QPageLayout Document::pageLayout() const
{
    const QSizeF portrait(std::min(pageSize.width(), pageSize.height()), std::max(pageSize.width(), pageSize.height()));
    QPageSize size(portrait, QPageSize::Point, paperName, QPageSize::ExactMatch);
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString printingFamily(const QString& family)
{
    // Report files name the office's fonts. The metric-compatible Liberation fonts have the same
    // width for every letter, so a page lays out alike on every machine; a fallback chosen by
    // the system (DejaVu Sans is wider) would change every layout.
    static const std::pair<const char*, const char*> same[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
    };
    for (const auto& [office, metric] : same)
        if (family.trimmed().compare(QLatin1String(office), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(metric);
    return family;
}

namespace {

QFont printingFont(const QString& family, const Style& s, double pointSize)
{
    QFont f(printingFamily(family));
    f.setPointSizeF(pointSize);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    // Unhinted glyphs keep a text's width in proportion to its size, so that what was measured
    // in points is what prints at any resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Texts are measured at ten times the size on a 72 dpi device and brought back, so that the
// widths keep their fractions of a point.
//
// A long report measures every cell's text, most of them twice, and shaping a text costs some
// microseconds: a 5,000-line ledger spent most of its layout here. So each font keeps the widths
// of the texts it has measured, and prints the texts made of figures and their punctuation
// (amounts, dates, numbers: the texts that rarely repeat) as the sum of their characters'
// advances -- but only the characters whose every pair was measured to print as exactly the sum
// of the two, so that no kerning is lost and the width is the one shaping gives.
class Measure {
public:
    Measure(const QString& family, const Style& s) : m_metrics(printingFont(family, s, s.size * 10), device())
    {
        for (const char c : std::string_view("0123456789.,-+()/:%$ "))
            m_plain.emplace_back(QLatin1Char(c), m_metrics.horizontalAdvance(QString(QLatin1Char(c))));
        // A character that kerns with another (or with itself) is measured by shaping.
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (size_t i = 0; i < m_plain.size() && !dropped; ++i)
                for (size_t j = 0; j < m_plain.size() && !dropped; ++j) {
                    const QString pair = QString(m_plain[i].first) + m_plain[j].first;
                    if (m_metrics.horizontalAdvance(pair) != m_plain[i].second + m_plain[j].second) {
                        m_plain.erase(m_plain.begin() + static_cast<std::ptrdiff_t>(i));
                        dropped = true;
                    }
                }
        }
        m_advance.fill(-1);
        for (const auto& [c, w] : m_plain)
            m_advance[c.unicode()] = w;
    }

    double width(const QString& text)
    {
        double sum = 0;
        bool plain = true;
        for (const QChar c : text) {
            const double w = c.unicode() < m_advance.size() ? m_advance[c.unicode()] : -1;
            if (w < 0) {
                plain = false;
                break;
            }
            sum += w;
        }
        if (plain)
            return sum;
        if (const auto it = m_widths.constFind(text); it != m_widths.constEnd())
            return *it;
        // The texts of one long report, with room; a different report measures mostly others.
        if (m_widths.size() >= 200000)
            m_widths.clear();
        const double w = m_metrics.horizontalAdvance(text);
        m_widths.insert(text, w);
        return w;
    }

private:
    static QPaintDevice* device()
    {
        static QImage device = [] {
            QImage img(1, 1, QImage::Format_RGB32);
            const int dpm = qRound(72.0 / 0.0254);
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
            return img;
        }();
        return &device;
    }

    QFontMetricsF m_metrics;
    std::vector<std::pair<QChar, double>> m_plain;
    std::array<double, 128> m_advance;
    QHash<QString, double> m_widths;
};

Measure& measure(const QString& family, const Style& s)
{
    struct Font {
        QString family;
        double size;
        bool bold, italic;
        std::unique_ptr<Measure> measure;
    };
    // Fonts stay few (a report uses a handful of styles), so a short list beats a keyed table.
    thread_local std::vector<Font> fonts;
    for (Font& f : fonts)
        if (f.size == s.size && f.bold == s.bold && f.italic == s.italic && f.family == family)
            return *f.measure;
    fonts.push_back(Font{family, s.size, s.bold, s.italic, std::make_unique<Measure>(family, s)});
    return *fonts.back().measure;
}

} // namespace

double printedWidth(const QString& family, const Style& style, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return measure(family, style).width(text) / 10.0;
}

qsizetype fittingLength(const QString& family, const Style& style, const QString& text, double width)
{
    if (printedWidth(family, style, text) <= width)
        return text.size();
    qsizetype lo = 0, hi = text.size(); // text.left(lo) fits, text.left(hi) does not
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (printedWidth(family, style, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid;
    }
    if (lo > 0 && text[lo - 1].isHighSurrogate())
        --lo;
    return lo;
}

QStringList wrappedLines(const QString& family, const Style& style, const QString& text, double width)
{
    QStringList lines;
    QString line;
    auto fits = [&](const QString& t) { return printedWidth(family, style, t) <= width; };
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word wider than the line by itself breaks where the line ends.
        while (!fits(line)) {
            const qsizetype n = std::max<qsizetype>(1, fittingLength(family, style, line, width));
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

double Document::textWidth(int style, const QString& text) const
{
    return printedWidth(fontFamily, styles.at(static_cast<size_t>(style)), text);
}

QRectF Document::textRun(const OutCell& c, int page) const
{
    double w = 0;
    for (const QString& line : cellText(c, page).split(QLatin1Char('\n')))
        w = std::max(w, textWidth(c.style, line));
    double x = c.rect.left();
    if (c.align & Qt::AlignRight)
        x = c.rect.right() - w;
    else if (c.align & Qt::AlignHCenter)
        x = c.rect.center().x() - w / 2;
    return QRectF(x, c.rect.top(), w, c.rect.height());
}

QStringList Document::layoutFaults() const
{
    QStringList faults;
    const double slack = 0.25; // points: rounding of the measure, not a fault anyone sees
    for (int p = 0; p < pageCount(); ++p) {
        for (const OutRow& r : pages[static_cast<size_t>(p)].rows) {
            std::vector<std::pair<QRectF, QString>> runs;
            for (const OutCell& c : r.cells) {
                const QString text = cellText(c, p);
                if (text.trimmed().isEmpty())
                    continue;
                const QRectF run = textRun(c, p);
                const QString shown = text.simplified();
                if (run.left() < c.rect.left() - slack || run.right() > c.rect.right() + slack)
                    faults << QStringLiteral("page %1: \"%2\" does not fit its cell (%3 of %4 points)")
                                  .arg(p + 1).arg(shown).arg(run.width(), 0, 'f', 1).arg(c.rect.width(), 0, 'f', 1);
                if (c.labelCut)
                    faults << QStringLiteral("page %1: the label of \"%2\" is cut off").arg(p + 1).arg(shown);
                // The blanks at either end of a text take no ink.
                QRectF ink = run;
                if (!text.contains(QLatin1Char('\n'))) {
                    const QString inked = text.trimmed();
                    const double before = textWidth(c.style, text.left(text.indexOf(inked)));
                    ink = QRectF(run.left() + before, run.top(), textWidth(c.style, inked), run.height());
                }
                for (const auto& [other, otherText] : runs)
                    if (ink.left() < other.right() - slack && other.left() < ink.right() - slack &&
                        ink.top() < other.bottom() - slack && other.top() < ink.bottom() - slack)
                        faults << QStringLiteral("page %1: \"%2\" is printed over \"%3\"").arg(p + 1).arg(shown, otherText);
                runs.emplace_back(ink, shown);
            }
        }
    }
    return faults;
}

void Document::paintPage(QPainter& p, int page, double scale) const
{
    if (page < 0 || page >= pageCount())
        return;
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Point sizes are given in the device's own points; with the painter set to points
    // the font must be sized in those units (see the notes on units in docs/reports.md).
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    std::vector<QFont> fonts;
    fonts.reserve(styles.size());
    for (const auto& s : styles)
        fonts.push_back(printingFont(fontFamily, s, s.size * 72.0 / dpi));
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    p.setPen(pen);
    int current = -1;
    for (const auto& r : pages[static_cast<size_t>(page)].rows) {
        for (const auto& line : r.rules)
            p.drawLine(line);
        for (const auto& c : r.cells) {
            if (c.style != current) {
                p.setFont(fonts[static_cast<size_t>(c.style)]);
                current = c.style;
            }
            // The layout has fitted every text to its cell; a glyph's overhang of a fraction of
            // a point is not cropped.
            const QString text = cellText(c, page);
            if (!text.contains(QLatin1Char('\n'))) {
                p.drawText(c.rect, static_cast<int>(c.align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), text);
                continue;
            }
            const QStringList lines = text.split(QLatin1Char('\n'));
            const double lineHeight = c.rect.height() / static_cast<double>(lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i)
                p.drawText(QRectF(c.rect.left(), c.rect.top() + static_cast<double>(i) * lineHeight, c.rect.width(), lineHeight),
                           static_cast<int>(c.align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), lines[i]);
        }
    }
    p.restore();
}

QImage Document::renderPage(int page, double zoom, double dpi) const
{
    const double scale = zoom * dpi / 72.0;
    QImage img(QSize(qRound(pageSize.width() * scale), qRound(pageSize.height() * scale)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintPage(p, page, scale);
    return img;
}

void Document::paintAll(QPagedPaintDevice& device) const
{
    device.setPageLayout(pageLayout());
    QPainter p;
    if (!p.begin(&device))
        throw Error(QStringLiteral("The report \"%1\" cannot be printed: the printer or file did not open.").arg(title));
    const double scale = device.logicalDpiX() / 72.0;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !device.newPage())
            throw Error(QStringLiteral("The report \"%1\" cannot be printed: a new page failed.").arg(title));
        paintPage(p, i, scale);
    }
    p.end();
}

} // namespace report
