#pragma once
#include "platform/ui/form.h"
#include "rentals/share_issue.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}
namespace ui {
class LeaveCheck;
}

namespace rentals {

// The dialog that issues a share document of one kind: the transaction dates (up to the log-in
// date), the scope (all accounts, one business class, the personal accounts), the signatory;
// OK issues, closes and shows the document in a viewer of its own. One instance per kind.
class frmShare : public ui::Form {
    Q_OBJECT
public:
    explicit frmShare(const ShareKind& kind);

    const ShareKind& kind() const { return m_kind; }

    // What OK issues, from the boxes as they stand.
    ShareRequest request() const;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scopeClicked(int index);
    void enterClassCode();
    bool checkClassCode();
    bool checkSignatory();
    void findThrough(QLineEdit* box, ui::LeaveCheck* check);

    const ShareKind& m_kind;
    QLabel *lblTitle, *lblSTitle;
    controls::DatePicker *dtpBeginningDate, *dtpEndingDate;
    QRadioButton* optOption[3];
    QLineEdit* txtAccount[2];
    QLineEdit* txtCollector[2];
    QPushButton *cmdFind, *cmdBuild0;
    QPushButton* optOptions[2];
};

class frmERShare : public frmShare {
    Q_OBJECT
public:
    frmERShare() : frmShare(erShareKind()) {}
};

class frmOBShare : public frmShare {
    Q_OBJECT
public:
    frmOBShare() : frmShare(obShareKind()) {}
};

// The second report menu's "ER Share" and "OB Ultrasound Share", modal.
void openERShare();
void openOBShare();

} // namespace rentals
