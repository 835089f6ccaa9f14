#pragma once
#include "platform/ui/form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace patients {

// What a choice in the list of patients hands to the window it opens. The windows live in
// folders above this one, so the list runs their openers through the command table
// (`frmLookUp::commandFor`) and each opener reads the choice here.
struct LookUpChoice {
    QString formType;        // the list's FormType as it was set
    QString hospNum;         // column 1 of the chosen row (or the typed number for "Add/New")
    QString admissionNumber; // column 9, or "NEW" for "Add/New"
    QString accountNum;      // column 8
};
const LookUpChoice& lookUpChoice();

// "List Of Patients": the consultations (admissions and out-patient visits) of a patient by
// hospital number, or the rows a last name finds; a choice opens the window of `FormType`.
class frmLookUp : public ui::Form {
    Q_OBJECT
public:
    frmLookUp();

    QString FormType;       // which window a choice opens, compared upper-cased
    QString SearchCriteria; // the first search text; emptied when the window closes

    void LoadConsultations(const QString& text);
    // Double-click, Enter in the grid, "&Select".
    void Choose();
    // "Add/New" (manual posting only).
    void AddNew();

    // The command a choice runs for an upper-cased form type; empty for one without a window.
    static QString commandFor(const QString& upperFormType);
    static QString loadStatement(const QString& text);

protected:
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setWidths();
    void offerAddNew();
    void open(const LookUpChoice& choice);

    QLineEdit* txtSearch;
    QPushButton* cmdFind;
    QTableWidget* grdLookup;
    QLabel* lblTotal;
    QPushButton* cmdNew;
    QPushButton* cmdSelect;
};

} // namespace patients
