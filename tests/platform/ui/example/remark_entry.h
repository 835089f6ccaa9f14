#pragma once
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// An example of the program's windows (see "Windows" in docs/architecture.md): built in code,
// laid out with Qt layouts, controls named as the design names them (txtRemark(1) is
// "txtRemark_1"), captions as given, key preview, the load / activate / unload steps, a modal
// show with a result the opener reads afterwards, and the save in a plain class beside it.
class frmRemarkEntry : public ui::Form {
    Q_OBJECT
public:
    frmRemarkEntry();

    // Set by the opener before the window loads.
    QString HospNum;
    QString FormType;                      // "COLLECTOR" asks for the collector too
    db::Connection* Connection = nullptr; // the program's windows use the shared connection
    QString EmployeeCode;

    // Read by the opener after the modal show returns.
    bool Saved = false;

    // How often the steps ran (for the example's tests).
    int loads = 0;
    int activations = 0;

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void cmdOptions_Click(int index);
    void save();

    QLabel* lblTitle;
    QLineEdit* txtHospNum;
    QLabel* lblRemark[2];
    QLineEdit* txtRemark[2];
    QPushButton* cmdOptions[2];
};
