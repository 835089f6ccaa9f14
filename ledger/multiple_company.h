#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ledger {

// "Companies": a pick list filled by a statement. `Query` may hold "##", which every refill
// replaces by `Criteria` (the search box's text once the user types). Select takes the selected
// row's code; Cancel or Escape takes none. The opener reads `ResultCode` and `Valid` after the
// modal show.
class frmSearchCompany : public ui::Form {
    Q_OBJECT
public:
    frmSearchCompany();

    QString SearchCaption;
    QString Query;
    QString Criteria;
    QString ResultCode;
    bool Valid = false;

    // Fills the list from `Query` with `Criteria`.
    void LoadList();
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtSearchStr;
    QTreeWidget* lvwDispWindow;
    QPushButton *cmdSelect, *cmdCancel;
    QLabel *lblTitle, *lblSTitle, *lblHospital;
    bool m_searchPending = false;
};

// The choice of one company among a multi-company admission's: its accounts in a pick list,
// the chosen code resolved against the company file.
class clsMultipleCompany {
public:
    // True when the user chose a company; AccountNum and Company then hold it. False keeps them.
    bool Validate(const QString& IDNum);

    QString AccountNum;
    QString Company;
};

// The statements of the choice.
QString multipleCompanyListStatement(const QString& idNum);
QString companyFileStatement(const QString& accountNum);

} // namespace ledger
