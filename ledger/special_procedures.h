#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace ledger {

// "Special Procedures / Materials Specification": the special-procedure lines posted on one
// admission, and the specification text of the line chosen.
class frmSpecialProcedures : public ui::Form {
    Q_OBJECT
public:
    frmSpecialProcedures();

    QString AdmissionNumber;

    // A click on a listed line (rows from 0): the line goes into the item frame.
    void mshList_Click(int row);
    // The specification's leave check: a blank text is refused.
    bool txtSpecification_Validate();
    void cmdSave_Click();

    QTableWidget* list() const { return mshList; }

protected:
    void formLoad() override;

private:
    void FormatGrid();
    void LoadList();
    void ClearItem();
    db::Connection& connection() const;

    QTableWidget* mshList;
    QGroupBox* frameItem;
    QLabel *lblRevenueID, *lblRevenueName, *lblRefNum, *lblTransdate, *lblQuantity, *lblAmount, *lblUserID;
    QString m_requestNum; // the tag of lblRefNum
    QLineEdit* txtSpecification;
    QPushButton *cmdSave, *cmdExit;
    ui::EntrySnapshot m_loaded; // the line as taken up (or saved): Exit asks when it changed since
};

} // namespace ledger
