#pragma once
#include "app/dialog_report.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace accounts {

// What the posted-transactions dialog reads when OK is pressed.
struct PostedChoices {
    QString reportType; // as the opener wrote it
    QString site;
    QDate start, end;
    QString department; // the department box
    QString user;       // the user box ("All" leaves it empty)
    QString patientType; // I, O or A
    QString address;
    QString section;    // the section list's text, "A - CHEMISTRY"
    QString refundEntry; // the refund-type list's text, "A - Excess of Hospital Payment"
};

// The refund types the voucher summary offers, each "<letter> - <description>".
const QStringList& refundTypeEntries();

// The two listings: the posted transactions (closes the dialog) and the refund-voucher summary
// (keeps it open); another title prints nothing.
app::DialogReport postedTransactionsReport(const PostedChoices& c);

} // namespace accounts
