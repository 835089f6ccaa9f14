#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace modLookup {
// The look-ups' result slot: the code the user chose, empty when nothing was chosen. The dialog
// empties it at each load; a caller whose text found a single row fills it itself.
inline QString LookupValue;
} // namespace modLookup

namespace rentals {

// The pick list over the doctors (LookupType 1), the revenue codes (2) and the doctors'
// categories (3). A numeric text is looked up as a code, any other as the beginning of the name.
// Never opened from a menu: the look-up classes run it through `lookUpCode`.
class frmLookUpNew : public ui::Form {
    Q_OBJECT
public:
    frmLookUpNew();

    // Set by the caller before the dialog loads.
    qint16 LookupType = 0;
    // The search text; a search that finds exactly one row replaces it by that row's code.
    QString SearchString;
    // Set by every search that finds exactly one row; false again at each load.
    bool blnExactMatch = false;

    // The statement a search sends for list `lookupType`; empty for a list the dialog does not serve.
    static QString searchStatement(int lookupType, const QString& text);

    // The search button: searches on the box's text, then gives the focus to the list when
    // rows were found, else back to the box.
    void cmdSearch_Click();
    // 1 Select (the current row's code into LookupValue, then unload), 0 Cancel.
    void cmdOptions_Click(int index);

    QTableView* list() const { return grdLookup; }
    // The code of list row `row` (0-based), empty outside the list.
    QString codeAt(int row) const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the search on `text` and shows its rows; true when it found any. A failed statement
    // is reported and leaves the list as it was.
    bool SearchList(const QString& text);
    bool listKeyDown(QKeyEvent* e);

    QLabel* lblSearch;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QTableView* grdLookup;
    QStandardItemModel* m_rows;
    QPushButton* cmdOptions[2];
};

// The look-up as its classes run it: the dialog loads on `searchText` for list `lookupType`;
// a single row is taken at once without the dialog ever showing, otherwise the user searches
// and picks or cancels. The chosen code (also left in modLookup::LookupValue), empty when
// nothing was chosen.
QString lookUpCode(int lookupType, const QString& searchText);

} // namespace rentals
