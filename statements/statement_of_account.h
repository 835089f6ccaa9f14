#pragma once
#include "platform/ui/form.h"
#include "statements/footer_lines.h"
#include "statements/statement_options.h"
#include "statements/statement_values.h"
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace statements {

struct PatientFacts;

// "Statement of Accounts": the statement of account of one admission or out-patient visit. The
// opener sets the properties and shows it, modal from the ledger and modeless from the main
// window; the load fills the header and the footer lines once. The user picks one of the
// nineteen options, which previews it (a click) or prints it at once (its function key, or
// "&Print"), through the printing frame `cmdOptions_Click`.
class frmStatementOfAccountOptions : public ui::Form {
    Q_OBJECT
public:
    frmStatementOfAccountOptions();
    ~frmStatementOfAccountOptions() override;

    static constexpr int kOptions = 19;

    // Set by the opener before the window is shown.
    QString AdmissionNumber;
    QString HospNum;
    QString AccountNum; // kept for the opener; nothing in the window reads it
    QString PrimaryCompany, Company1, Company2, Company3, Company4, Company5;
    db::Currency PrimaryAmount;
    QString Amount1, Amount2, Amount3, Amount4, Amount5; // the amounts as plain number texts
    // A date range "MM/dd/yyyy", read after the date dialog for the statements by department.
    QString StartDate, EndDate;

    // Loaded once when the window opens.
    StatementHeader Header;
    // Read by the printing frame at every print or view.
    QString PatientAge = QStringLiteral("0");
    QString PatientControlNum, PatientRemarks;
    // The chosen company's own amount, computed by the multiple-company summary at ZEKPO.
    db::Currency SelectedCompanyAmount;

    // The index of the first selected option, 0 when none is.
    int SelectedOption() const;
    // The printing frame: 0 "&Print" (at once), 1 "&Cancel" (closes), 2 "&View" (preview).
    void cmdOptions_Click(int index);
    // A function key as the window sees it (F1 to F12, whatever modifier is held).
    void functionKey(int key);
    // "&Next Patient": this window closes, then the patient's ledger.
    void cmdSelect_Click();
    // The RUV grid's layout: cleared, 3 columns, 19 empty rows under the heading.
    void Init_MSH();
    // The RUV computations of the admission or visit, filled once at load.
    void LoadRUV(db::Connection& c);

    // What the statements by department read beside the standard values.
    bool withPersonalPayment() const;
    QMenu* soaByDeptMenu() const { return mnuSOAByDept; }
    db::Connection& connection() const;

    // What the standard values are made of, as the window stands now.
    StatementSource source() const;
    const FooterLines& footerLines() const { return m_footer; }
    // Runs one summary load as the printing frame would (the "Departmental" chain at TARQ):
    // `load` answers whether it loaded a report; an error is shown and answers false.
    bool runSummary(const std::function<bool(OptionRun&)>& load, bool complete);

protected:
    void formLoad() override;

private:
    void loadSequence();
    void loadHeader(db::Connection& c);
    void loadCompanies();
    void loadConsolidation(db::Connection& c);
    void showFooterLines();
    QStringList footerTexts() const;
    OptionRun optionRun(db::Connection& c, const PatientFacts& facts, ReportCalls& reports);

    QRadioButton* optOptions[kOptions];
    QCheckBox* chkWIthPersonalPayment;
    QPushButton* cmdSpecificDept;
    QLabel *lblFooterNum[kFooterLines], *lblUser[kFooterLines];
    QLineEdit* txtFooter[kFooterLines];
    QGroupBox *fraCompany, *fraRUV;
    QComboBox* cboAccount;
    QLineEdit* txtRUV;
    QTableWidget* mshRUV;
    QPushButton *cmdOptions[3], *cmdSelect;
    QMenuBar* menuBar;
    QAction *mnuFormat1, *mnuFormat2, *mnuFormat3, *mnuHMO, *mnuItemized, *mnuDepartmental;
    QMenu* mnuSOAByDept;

    FooterLines m_footer;
    class KeyHandler;
    KeyHandler* m_keys = nullptr;
};

} // namespace statements
