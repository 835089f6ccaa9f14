#pragma once
#include "platform/db/currency.h"
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace adjustments {

// "Help Search": the pick list of a code look-up. The opener sets GetCaption, SQL_Command and
// SearchString and shows it modally; typing jumps to the first row whose description begins
// with the text (a pattern: "?", "#", "*", "[...]"). The outcome stays readable after the
// window closes, until the next Select or Cancel, whichever window showing made it.
class frmHelpSearch : public ui::Form {
    Q_OBJECT
public:
    frmHelpSearch();

    inline static bool isSelectOk = false;
    inline static QString code;
    inline static QString Description;

    QString GetCaption;
    QString SQL_Command;
    QString SearchString;

    // The first data row (1 and up) matching the search text, 0 when none does.
    int findRow(const QString& searchText) const;
    void cmdSelect_Click();
    void cmdCancel_Click();
    int currentRow() const; // 1 and up; 0 without a current row

protected:
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    void selectWholeRow(int row);

    QLabel* lblCaption;
    QLineEdit* txtSearch;
    QTableWidget* gridRecord;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    bool m_selected = false;
};

// A look-up of a code and its description: the exact statement first, the pick list when it
// finds nothing. A caller keeps one object, whose settings carry over between look-ups.
class clsHELP {
public:
    clsHELP();
    explicit clsHELP(db::Connection& connection);

    QString ItemAmount;
    QString HelpCaption;
    QString SQLQuerySearch;
    QString sqlQuery;
    QString ItemDescription;
    QString ItemCode;
    QString ServerName;

    // True when an item was found or picked; ItemCode and ItemDescription (and, given a revenue
    // code, ItemAmount) then hold it. False leaves the three empty.
    bool Help_FindItem(const QString& strItem = QString(), const QString& strRevenueID = QString());
    // The examination's professional fees A to E; false (after saying why) when refused.
    bool Update_ProfFee(const QString& strRevenueID, const QString& strExamID, db::Currency fltProfFeeA, db::Currency fltProfFeeB,
                        db::Currency fltProfFeeC, db::Currency fltProfFeeD, db::Currency fltProfFeeE);
    bool SectionExists(const QString& strGRevenueID, const QString& strGSectionID);
    // The item's class E price, "######0.00"; "0.00" when the item is not found.
    QString GetAmount(const QString& strRevID, const QString& strCode);

    static QString updateProfFeeStatement(const QString& revenueID, const QString& examID, const db::Currency fees[5]);

private:
    db::Connection& connection();
    db::Connection* m_connection = nullptr;
};

} // namespace adjustments
