#pragma once
#include <QIcon>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace db {
class Value;
}

namespace patients {

// A value as the patient lists show it: its own text, an absent one (Null, Empty) empty.
QString listText(const db::Value& v);

// The image list of the patient lists, by key: "In" and "Out" (the row's kind of patient),
// "ArrowDown", "ArrowUp" (the sorted column's direction) and "Blank".
QIcon listIcon(const QString& key);

// A row of the patient lists: a header click sorts its texts as the server orders names (case
// aside, Ñ beside N), not by the characters' codes.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// The header sorting of the patient lists. Each column position (1-based) keeps a direction
// toggle, cleared when the list is made and kept across searches: a click on a header sorts
// descending when its toggle is clear and ascending when it is set, inverts the toggle, and
// gives that header the arrow of the direction and every other header the blank image.
class HeaderSort {
public:
    explicit HeaderSort(int positions) : m_toggles(positions, false) {}

    // A click on the header at `position` (1-based); positions beyond the toggles do nothing.
    void click(QTreeWidget& list, int position);
    // The sort after a search: ascending by `column`, the toggle of position 1 cleared.
    void sortAfterSearch(QTreeWidget& list, int column);
    bool toggle(int position) const { return position >= 1 && position <= int(m_toggles.size()) && m_toggles[position - 1]; }
    int key() const { return m_key; }
    bool ascending() const { return m_ascending; }

private:
    std::vector<bool> m_toggles;
    int m_key = 0;
    bool m_ascending = true;
};

} // namespace patients
