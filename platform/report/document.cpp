#include "platform/report/document.h"
#include "platform/report/error.h"
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

QString Document::cellText(const OutCell& c, int page) const
{
    if (!c.pageNumbers)
        return c.text;
    QString t = c.text;
    t.replace(kPageMarker, QString::number(page + 1));
    t.replace(kPagesMarker, QString::number(pageCount()));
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
            cells << cellText(c, page);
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

void Document::paintPage(QPainter& p, int page, double scale) const
{
    if (page < 0 || page >= pageCount())
        return;
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Point sizes are given in the device's own points; with the painter scaled to points
    // the font must be sized in those units (see the notes on units in docs/reports.md).
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    std::vector<QFont> fonts;
    fonts.reserve(styles.size());
    const QString family = printingFamily(fontFamily);
    for (const auto& s : styles) {
        QFont f(family);
        f.setPointSizeF(s.size * 72.0 / dpi);
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        fonts.push_back(f);
    }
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
            p.drawText(c.rect, static_cast<int>(c.align | Qt::AlignVCenter | Qt::TextSingleLine), cellText(c, page));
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
