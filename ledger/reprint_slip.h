#pragma once
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

namespace ledger {

// "Charge Slip Reprinting": a charge slip opened again in the report viewer by its reference
// number, as often as the user likes; the dialog stays open until Cancel or Escape. It writes
// nothing.
class frmReprintSlip : public ui::Form {
    Q_OBJECT
public:
    frmReprintSlip();

    static constexpr int kRefNumLength = 10;

    // "&OK": the slip of the number typed (untrimmed, even empty) in the viewer.
    void Reprint();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* txtRefNum;
    QPushButton* optOptions[2];
};

// Shows the dialog modally (Maintenance > "Reprint Charge Slip" and the toolbar's key).
void OpenReprintSlip();

} // namespace ledger
