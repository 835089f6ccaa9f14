#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace suite {

// The pick list of the suite's searches: a filter box, the list and OK / Cancel. The list
// shows the rows whose columns contain the filter text (without regard to case); OK, Enter or
// a double click takes the current row.
//
// Object names, for tests and scripts: txtFilter, lvwList, cmdOK, cmdCancel.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    PickListDialog(const QString& title, const QStringList& headers, const std::vector<QStringList>& rows,
                   const QString& filter, QWidget* parent = nullptr);

    // The index (into the rows given) of the row taken; -1 while none was.
    int chosen() const { return m_chosen; }

    QLineEdit* filterBox() const { return m_filter; }
    QTreeWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The rows now listed, as indexes into the rows given.
    std::vector<int> listedRows() const;
    // Makes the listed row whose column `column` equals `text` current and presses OK:
    // what a person does, for scripts. False when no listed row has it.
    bool pick(const QString& text, int column = 0);

private:
    void applyFilter();
    void take();

    std::vector<QStringList> m_rows;
    QLineEdit* m_filter;
    QTreeWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    int m_chosen = -1;
};

// Finds the entry the user means. A text equal to exactly one code (column `codeColumn`,
// without regard to case and surrounding blanks) is taken at once; otherwise the pick list
// opens, filtered by the text, through ui::showModal. Returns the row taken, -1 for none.
int pickEntry(const QString& title, const QStringList& headers, const std::vector<QStringList>& rows,
              const QString& typed, int codeColumn = 0);

} // namespace suite
