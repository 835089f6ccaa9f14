/*
 * Builds the parts of a payment picker and fills its list from a query. A window creates the
 * widgets, calls prepareLookUpList to set up the columns, then loadLookUpList for each search with
 * the same columns, since loading sets neither headings nor widths. The functions keep no state
 * between calls; the sort direction belongs to the caller.
 */
#include "payments/lookup_list.h"
#include "app/database_error.h"
#include "payments/allocation_payment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <tuple>

namespace payments {

QLabel* pickerHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("lblTitle"));
    ui::setHeadingFont(heading);
    return heading;
}

QPushButton* findButton(QWidget* parent, int index)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(ui::controlName(QStringLiteral("cmdFind"), index));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setFixedWidth(ui::twipsToPixels(495));
    return b;
}

QTreeWidget* lookUpList(QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("lvwLookUp"));
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(true);
    return list;
}

void addSelectAndCancel(QBoxLayout* top, QWidget* parent, QPushButton*& select, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The tuples hold the addresses of the caller's two pointers, so the loop sets those pointers
    // themselves. The order of the tuples is the order of the buttons from left to right.
    for (const auto& [button, caption, name] : {std::tuple{&select, "&Select", "cmdSelect"}, std::tuple{&cancel, "&Cancel", "cmdCancel"}}) {
        *button = new QPushButton(QLatin1String(caption), parent);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setFlat(true);
        buttons->addWidget(*button);
    }
    top->addLayout(buttons);
}

void prepareLookUpList(QTreeWidget* list, std::span<const LookUpColumn> columns)
{
    list->setEnabled(false);
    list->clear();
    // The columns must exist before the loop sets their widths.
    list->setColumnCount(int(columns.size()));
    QStringList headings;
    for (size_t c = 0; c < columns.size(); ++c) {
        headings << QLatin1String(columns[c].heading);
        list->setColumnWidth(int(c), ui::twipsToPixels(columns[c].width));
    }
    list->setHeaderLabels(headings);
}

void loadLookUpList(QTreeWidget* list, QWidget* window, const QString& statement, std::span<const LookUpColumn> columns)
{
    ui::BusyPointer busy(window);
    // The list may still be disabled from its preparation or from an empty search, and a disabled
    // widget cannot take the focus given below.
    list->setEnabled(true);
    list->clear();
    try {
        db::Recordset rs = sharedConnection().open(statement);
        if (rs.eof()) {
            list->clear();
            list->setEnabled(false);
        }
        for (; !rs.eof(); rs.moveNext()) {
            QStringList texts;
            for (const LookUpColumn& column : columns) {
                const db::Value v = rs[QLatin1String(column.field)];
                // The throw lands in the catch below, so a NULL is reported like a database error.
                // The row's item is built only after all its fields were read, so no half-filled
                // row is listed.
                if (v.isNull())
                    throw db::Error(QStringLiteral("Invalid use of Null"));
                texts << (column.amount ? v.toCurrency().grouped() : v.toString());
            }
            auto* item = new QTreeWidgetItem(texts);
            for (size_t c = 0; c < columns.size(); ++c)
                if (columns[c].amount)
                    item->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
            list->addTopLevelItem(item);
        }
        rs.close();
        // Also skipped for an empty result, which leaves the focus where it was.
        if (list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            list->setFocus();
        }
    } catch (const db::Error& e) {
        // Rows read before the error stay; with none the list is not searched.
        if (list->topLevelItemCount() == 0)
            list->setEnabled(false);
        app::reportDatabaseError(QStringLiteral("The allocations could not be read."), e, QString(), u"payments");
    }
}

void sortLookUpList(QTreeWidget* list, int column, bool& ascending)
{
    // The flag turns before the sort, so a caller starting with false gets ascending first. It is
    // one flag for whichever column is passed, not one per column.
    ascending = !ascending;
    list->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace payments
