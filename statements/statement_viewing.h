#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace statements {

// "Statement of Accounts": the lines of one statement in the order the caller names, their
// count, and "&Print" straight to the printer. A caller sets both properties and shows it; the
// rows are read once, at load.
class frmStatementOfAccountViewing : public ui::Form {
    Q_OBJECT
public:
    frmStatementOfAccountViewing();

    QString SortType, AdmissionNumber;

    static QString linesStatement(const QString& admissionNumber, const QString& sortType);

    void cmdPrint_Click();

protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* grdLookup;
    QLabel* lblTotal;
    QPushButton *cmdPrint, *cmdCancel;
};

} // namespace statements
