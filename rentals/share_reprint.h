#pragma once
#include "platform/ui/form.h"
#include "rentals/share_issue.h"
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace rentals {

// The chosen document of a reprint list.
struct ChosenShare {
    QString number, account;
    QDate start, end;
};

// The reprint dialog of one kind: a business-class code or a document number lists the
// documents, and the chosen one prints again with the report of its issue. Nothing is
// written. One instance per kind.
class frmShareReprinting : public ui::Form {
    Q_OBJECT
public:
    explicit frmShareReprinting(const ShareKind& kind);

    // Fills the list for the search key as it stands; true when a document was found.
    bool LoadShare();

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkSearchKey();
    void layOutList();
    // The list's current row, or a message when there is none to choose.
    std::optional<ChosenShare> chosen();
    void reprint();

    const ShareKind& m_kind;
    QLabel *lblTitle, *lblSTitle;
    QLineEdit* txtAccount[2];
    QPushButton* cmdFind;
    QGroupBox* fraList;
    QTableView* grdShare;
    QStandardItemModel* m_rows;
    QPushButton* fltOptions[2];
};

class frmERShareReprinting : public frmShareReprinting {
    Q_OBJECT
public:
    frmERShareReprinting() : frmShareReprinting(erShareKind()) {}
};

class frmOBShareReprinting : public frmShareReprinting {
    Q_OBJECT
public:
    frmOBShareReprinting() : frmShareReprinting(obShareKind()) {}
};

// The second report menu's "ER Share - Reprint" and "OB Ultrasound Share Reprinting", modal.
void openERShareReprinting();
void openOBShareReprinting();

} // namespace rentals
