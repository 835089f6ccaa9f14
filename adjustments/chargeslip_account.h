#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;

namespace adjustments {

// "Update Account Charged in Pharmacy/CSR": the company charged on one pharmacy or CSR slip.
class frmUpdateStockcardAccountNum : public ui::Form {
    Q_OBJECT
public:
    frmUpdateStockcardAccountNum();

    // Shows the typed slip's current account; false (told) when the server has no such slip.
    bool LoadChargeslipAccount();
    void ClearAll();
    // The new account's check on leaving its box: a number of five characters or more is taken
    // as typed, anything else goes to the company search.
    void txtAccount_Validate();
    void cmdBuild_Click();
    // "&Save": true when the server took the change.
    bool cmdOK_Click();

    static QString loadStatement(const QString& refNum);
    static QString updateStatement(const QString& refNum, const QString& account);

private:
    QLineEdit *txtRefNum, *txtCurrentAccount, *txtCurrentAccountName;
    std::array<QLineEdit*, 2> txtAccount{};
    QPushButton *cmdBuild2, *cmdOK, *cmdCancel;
    // The reference whose account the boxes show: a typed reference counts however its box is
    // left (Enter, Tab, a click, Save pressed with the focus still in it), as Enter loads it.
    QString m_shownRef;
    bool showTypedSlip();
    // The boxes as opened or after a change was saved: Cancel asks when they changed since.
    ui::EntrySnapshot m_loaded;

protected:
    void formLoad() override;
};

} // namespace adjustments
