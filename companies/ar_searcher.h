#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace companies {

// A modal pick list whose rows come from a statement template: every "##" of `Query` is
// replaced by the search text (quoted through db::quoted where the template quotes the marker,
// so an apostrophe finds what it names), the statement runs, and the rows show; typing in the
// search box runs it again. Select keeps the current row's first three columns. The results and
// `Valid` outlive the window and every later opening until the next Select or Cancel.
class frmARSearcher : public ui::Form {
    Q_OBJECT
public:
    frmARSearcher();

    // Set by the caller before the window is shown.
    QString Query, Criteria, SearchCaption;

    // What the last showings chose (kept for the whole run).
    static QString ResultCode();
    static QString Description();
    static QString code();
    static bool Valid();

    // The statement the template gives for a search text.
    static QString statementFor(const QString& query, const QString& text);

    void Search(const QString& text);
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::Connection& connection() const;
    bool hasRows() const;

    QLabel *lblTitle, *lblSTitle, *lblHospital;
    QLineEdit* txtSearchStr;
    QTableWidget* grdDispWindow;
    QPushButton *cmdSelect, *cmdCancel;
};

} // namespace companies
