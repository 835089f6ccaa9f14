#include "patients/list_icons.h"
#include "platform/db/collation.h"
#include "platform/db/value.h"
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>

namespace patients {

namespace {

QIcon draw(const QString& key)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("In") || key == QLatin1String("Out")) {
        // A bed for the admitted, a walking figure's disc for the visits: told apart by colour
        // and letter alike.
        const QColor colour = key == QLatin1String("In") ? QColor(0xc0, 0x30, 0x30) : QColor(0x20, 0x60, 0xb0);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, key.left(1));
    } else if (key == QLatin1String("ArrowUp") || key == QLatin1String("ArrowDown")) {
        QPainterPath path;
        if (key == QLatin1String("ArrowUp")) {
            path.moveTo(8, 4);
            path.lineTo(13, 11);
            path.lineTo(3, 11);
        } else {
            path.moveTo(3, 5);
            path.lineTo(13, 5);
            path.lineTo(8, 12);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(0x40, 0x40, 0x40));
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

QString listText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

QIcon listIcon(const QString& key)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, draw(key));
    return *it;
}

bool ListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return db::compareTexts(text(column), other.text(column)) < 0;
}

void HeaderSort::click(QTreeWidget& list, int position)
{
    if (position < 1 || position > int(m_toggles.size()) || position > list.columnCount())
        return;
    m_ascending = m_toggles[position - 1];
    m_toggles[position - 1] = !m_toggles[position - 1];
    m_key = position - 1;
    list.sortItems(m_key, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QTreeWidgetItem* header = list.headerItem();
    for (int c = 0; c < list.columnCount(); ++c)
        header->setIcon(c, listIcon(c == m_key ? (m_ascending ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown"))
                                               : QStringLiteral("Blank")));
}

void HeaderSort::sortAfterSearch(QTreeWidget& list, int column)
{
    m_ascending = true;
    if (!m_toggles.empty())
        m_toggles[0] = false;
    m_key = column;
    list.sortItems(column, Qt::AscendingOrder);
}

} // namespace patients
