#pragma once
#include "platform/db/recordset.h"
#include <QString>

namespace app {

// The hospital's settings, read once at log-in from Patient_Data..tbHospitalInfo and held for
// the whole run.
struct HospitalInfoRecord {
    QString Company;        // the hospital's name
    QString Address1;
    QString TinNo;
    QString ContactNo;
    QString FinanceOfficer;
    QString CurDate;        // the server's date and time at log-in, as the workstation writes dates
    QString MTSServerName;
    QString ReceivablePassword;
    double GNWHCLimit = 0;
    QString ClientName;     // the site code
    bool isChargeUnusedPackageItems = false;
    bool isHMOItemized = false;
    bool isHMOTabular = false;
    bool isLoyaltyCard = false;
    bool isSOAColumnar = false;
};

// Fills the settings from the current row, field by field in this order. A NULL in TinNo,
// ContactNo, FinanceOfficer or ClientName reads as "", in GNWHCLimit as 0, in isSOAColumnar
// as false; a NULL in any other field, or no current row, raises db::Error.
HospitalInfoRecord readHospitalInfo(const db::Recordset& rs);

} // namespace app
