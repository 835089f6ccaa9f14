#pragma once
#include "platform/ui/form.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Report Viewing": prints the list of company accounts, all of them or only the active or the
// inactive ones. It knows one report, "COMPANY".
class frmReports : public ui::Form {
    Q_OBJECT
public:
    frmReports();

    // The report to print; when not blank it is also the window's caption.
    QString WhatReport;

    // The code of the selected option: all "1", active "8", inactive "9".
    QString GetReportType() const;
    QString GetRevenueType() const; // "1", "2", "3"
    QString GetRoomType() const;    // "1", "2", "9"

    void cmdPrint_Click();

protected:
    void formLoad() override;

private:
    QGroupBox* Frame1;
    QRadioButton* optAll;
    QRadioButton* optActive;
    QRadioButton* optInactive;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
};
