#pragma once
// The list the payment pickers search and choose from: the payments of frmShowAllocation and the
// deposits of frmShowAllocationPF. One look, one reading of the rows and one sort for both.
#include <QString>
#include <span>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace payments {

// A column of the list: its heading, its width in twips, the field it shows and whether that is
// an amount (grouped, to the right).
struct LookUpColumn {
    const char* heading;
    int width;
    const char* field;
    bool amount = false;
};

// The picker's title above its frames (lblTitle).
QLabel* pickerHeading(const QString& text, QWidget* parent);
// The search button cmdFind(index) beside a search box.
QPushButton* findButton(QWidget* parent, int index);
// The list itself (lvwLookUp): whole rows, no tree, headings that sort when clicked.
QTreeWidget* lookUpList(QWidget* parent);
// Select and Cancel at the right of the picker's foot, added to `top`.
void addSelectAndCancel(QBoxLayout* top, QWidget* parent, QPushButton*& select, QPushButton*& cancel);

// Empties the list, disabled until it is searched, and gives it its columns.
void prepareLookUpList(QTreeWidget* list, std::span<const LookUpColumn> columns);
// Lists the rows of `statement` on the shared connection, the first one chosen and the list in
// the keyboard; a list with no row stays disabled. A field that is NULL stops the reading
// ("Invalid use of Null"): the rows read before it stay, and the error is told to the clerk.
void loadLookUpList(QTreeWidget* list, QWidget* window, const QString& statement, std::span<const LookUpColumn> columns);
// A click on a heading sorts by that column, each click the other way round.
void sortLookUpList(QTreeWidget* list, int column, bool& ascending);

} // namespace payments
