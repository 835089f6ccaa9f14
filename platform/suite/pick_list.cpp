/*
 * Lets the user choose one row of a table and reports it as an index into the caller's rows.
 * pickEntry answers at once when the typed code fits exactly one row, and otherwise opens the
 * dialog with the typed text as its filter. Each listed item carries the index of its row, so a
 * choice stays right however the list is filtered. OK and a double-click both end in take(), which
 * stores that index and accepts.
 */
#include "platform/suite/pick_list.h"
#include "platform/ui/window_catalog.h"
#include "platform/suite/dialog_buttons.h"
#include "platform/ui/windows.h"
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace suite {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
} // namespace

PickListDialog::PickListDialog(const QString& title, const QStringList& headers, const std::vector<QStringList>& rows,
                               const QString& filter, QWidget* parent)
    : QDialog(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("frmPickList"));
    setWindowTitle(title);

    m_filter = new QLineEdit(filter.trimmed(), this);
    m_filter->setObjectName(QStringLiteral("txtFilter"));
    m_filter->setClearButtonEnabled(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(int(headers.size()));
    m_list->setHeaderLabels(headers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    // Sets m_ok and m_cancel, so it has to come before the connections and applyFilter(), which
    // use them.
    auto* buttons = okCancelButtons(this, m_ok, m_cancel);

    connect(m_filter, &QLineEdit::textChanged, this, &PickListDialog::applyFilter);
    connect(m_ok, &QPushButton::clicked, this, &PickListDialog::take);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &PickListDialog::take);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { m_ok->setEnabled(current != nullptr); });

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Search:"), this);
    label->setBuddy(m_filter);
    layout->addWidget(label);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    // The opening filter was set before textChanged was connected, so the first fill has to be
    // asked for here.
    applyFilter();
    m_filter->setFocus();
    resize(560, 420);
}

void PickListDialog::applyFilter()
{
    const QString f = m_filter->text().trimmed();
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QStringList& row = m_rows[size_t(i)];
        bool match = f.isEmpty();
        for (int c = 0; !match && c < row.size(); ++c)
            match = row[c].contains(f, Qt::CaseInsensitive);
        if (!match)
            continue;
        auto* item = new QTreeWidgetItem(row);
        // The position in m_rows, not in the list: if the filter leaves rows 1 and 4, the first
        // item stores 1 and the second 4.
        item->setData(0, kRowRole, i);
        items << item;
    }
    // The tree owns the items from here on, and clear() deletes them on the next filter change, so
    // no item pointer may be kept beyond that.
    m_list->addTopLevelItems(items);
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.front());
    m_ok->setEnabled(!items.isEmpty());
}

std::vector<int> PickListDialog::listedRows() const
{
    std::vector<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.push_back(m_list->topLevelItem(i)->data(0, kRowRole).toInt());
    return out;
}

// Searches only the rows the filter has left and compares the whole cell. The first match is taken
// by pressing OK, so the dialog closes through take() as it does for a user.
bool PickListDialog::pick(const QString& text, int column)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->text(column).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            m_list->setCurrentItem(item);
            m_ok->click();
            return true;
        }
    }
    return false;
}

void PickListDialog::take()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    m_chosen = item->data(0, kRowRole).toInt();
    accept();
}

int pickEntry(const QString& title, const QStringList& headers, const std::vector<QStringList>& rows,
              const QString& typed, int codeColumn)
{
    const QString text = typed.trimmed();
    if (!text.isEmpty()) {
        int found = -1, count = 0;
        // Typed "ab" returns the row coded "AB" even if "ABC" exists, because the whole code is
        // compared. With no match or several, the dialog decides. A row too short for codeColumn
        // gives an empty text and cannot match.
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[size_t(i)].value(codeColumn).trimmed().compare(text, Qt::CaseInsensitive) == 0) {
                found = i;
                ++count;
            }
        if (count == 1)
            return found;
    }
    PickListDialog dialog(title, headers, rows, text);
    ui::showModal(dialog);
    // A cancelled dialog gives -1, so callers have to test for it before indexing rows.
    return dialog.result() == QDialog::Accepted ? dialog.chosen() : -1;
}

} // namespace suite

namespace {
// Builds the dialog with one header and no rows; applyFilter() then lists nothing and leaves OK
// disabled.
const ui::CatalogEntry frmPickListEntry(QStringLiteral("frmPickList"), [] {
    return std::make_unique<suite::PickListDialog>(QStringLiteral("Companies"), QStringList{QStringLiteral("Code")},
                                                   std::vector<QStringList>{}, QString());
});
} // namespace
