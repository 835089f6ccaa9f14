#pragma once
#include "platform/ui/form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Upload Credit And Collection Report": the saved credit-and-collection figures per account.
// Only the list, the busy indicator of "Display Saved Data" and the item window have an action;
// nothing in the program opens the window.
class frmUploadCCReport : public ui::Form {
    Q_OBJECT
public:
    frmUploadCCReport();
    void cmdGetData_Click();
    void lvwMain_DblClick();
    bool isLoadingShown() const;

protected:
    void formLoad() override;

private:
    QProgressBar* aniLoading; // stands in for the classic animation
    QCheckBox *chkStep1, *Check1, *Check2, *Check3;
    QTreeWidget* lvwMain;
    QPushButton *cmdReload, *cmdGetData, *cmdCancel, *cmdPost;
    QDateEdit* DTPicker1;
};

// "Update Report Item": four labelled boxes, no buttons, no behaviour.
class frmUpdateCCReportItem : public ui::Form {
    Q_OBJECT
public:
    frmUpdateCCReportItem();
};
