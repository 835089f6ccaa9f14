#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include "reports/accounts/code_list_statements.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class LeaveCheck;
}

namespace accounts {

// The window that keeps one of the office's code lists (collectors, section heads): the list,
// a new record or a listed one taken by a double-click, and one save for both. The twins differ
// only by their CodeListKind.
class frmCodeList : public ui::Form {
    Q_OBJECT
public:
    explicit frmCodeList(const CodeListKind& kind);

    void LoadSectionHeads();
    void ClearText();

    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void grdSection_DblClick();
    // The duplicate-code check of a new record; false when it refused.
    bool txtCode_Validate();

protected:
    void formLoad() override;

private:
    CodeListRecord record() const;

    const CodeListKind& m_kind;
    QTableWidget* grdSection;
    QLineEdit *txtCode, *txtName, *txtTitle;
    QCheckBox* chkStatus;
    QPushButton *cmdAdd, *cmdSave, *cmdCancel;
    ui::LeaveCheck* m_codeCheck = nullptr;
    ui::EntrySnapshot m_loaded; // the boxes as the load, a save or a row taken up left them
};

class frmCollectors : public frmCodeList {
    Q_OBJECT
public:
    frmCollectors() : frmCodeList(collectorsKind()) {}
};

class frmSectionHeads : public frmCodeList {
    Q_OBJECT
public:
    frmSectionHeads() : frmCodeList(sectionHeadsKind()) {}
};

void OpenCollectors();
void OpenSectionHeads();

// Build File > "Collectors" and "Section Heads".
void registerCodeListCommands();

} // namespace accounts
