#pragma once
#include "platform/ui/form.h"
#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Company": the company file, read only. The list of every company; typing the beginning of a
// name (or, with "Code", an exact code) finds one; the current company's record shows below.
// Rows are counted from 1 (the first company), 0 meaning none, as the counter shows them.
class frmCompanyBF : public ui::Form {
    Q_OBJECT
public:
    frmCompanyBF();

    // The search box's typed character (0 drops it; a letter comes back upper-cased) and its
    // keys going down; the list's keys going down. Each returns true when the key was used up.
    void txtSearch_KeyPress(int& keyAscii);
    bool txtSearch_KeyDown(int key);
    bool Grid1_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void cmdCancel_Click();
    void Activate();

    int currentRow() const;    // 0 when none
    int rowCount() const;      // data rows
    QString fieldText(const QString& name) const;

protected:
    void formActivate() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadList();
    void loadRecord();
    void moveTo(int row, bool scrollTop);
    void writeCounter();
    QString cell(int row, int column) const;

    QLineEdit* txtSearch;
    QCheckBox* ChkCode;
    QLabel *lblRecordNum, *lblMode;
    QTableWidget* Grid1;
    QGroupBox* frameCompany;
    std::map<QString, QLineEdit*> m_fields; // by object name
    QCheckBox* chkActive;
    QPushButton *cmdCancel, *cmdRefresh, *cmdExit;
    bool m_firstActivation = true;
};

namespace companies {
void OpenCompanyFile(); // Maintenance > "Company Info"
} // namespace companies
