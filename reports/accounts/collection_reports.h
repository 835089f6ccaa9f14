#pragma once
// The collection reports' tables, without their windows: the payment summary and the over-all
// collection with their standard periods, the refunds, the open items and confinement
// balances, and the daily charges with the out-patient account status and the detailed
// receivables of a business class. Each gives the report a dialog prints for its choices.
#include "app/dialog_report.h"
#include <QDate>
#include <QString>

namespace accounts {

// The standard periods of the over-all collection: kind "1" yearly, "2" monthly, "3" weekly,
// "4" daily, "5" the whole year of the by-year report.
class CollectionPeriod {
public:
    struct Dates {
        QDate start, end;
    };
    // The kind's default dates for today. The pickers accept nothing after the log-in date, so
    // a default beyond it (today in a later month than the log-in) is cut to it.
    static Dates defaults(const QString& kind, const QDate& today, const QDate& logIn);
    // The message of the first rule of the kind the dates break; empty when they obey all.
    static QString fault(const QString& kind, const QDate& start, const QDate& end, const QDate& today);
};

// "Payment Summary Report" or one of the four over-all collection titles, upper-cased untrimmed.
bool isOverAllCollection(const QString& title);

struct PaymentSummaryChoices {
    QString title; // as the caller passed it
    QDate start, end;
    bool all = false;
    QString code; // the company code box
    QString companyName, companyAddress; // as sp_Velk_GetAccountName gave them
    bool withPF = false, currentlyConfined = false;
    QString periodKind;
    QString hospitalName, address;
    bool ktv = false;
};
app::DialogReport paymentSummaryReport(const PaymentSummaryChoices& c);

struct RefundChoices {
    QString code;
    bool dateRange = false, sortByDischarge = false;
    QDate start, end;
    QString companyName, companyAddress, address;
};
app::DialogReport refundReport(const RefundChoices& c);

// The confinement title in any case; every other title is a patient type of the open items.
bool isConfinementBalances(const QString& reportType);
// A percentage box as the report takes it: the number the text starts with, as a fraction;
// 0 for an empty box or a text that does not start with a number.
double percentFraction(const QString& text);

struct OpenItemsChoices {
    QString reportType;
    QString hospNum, patientName, patientAddress;
    QString code;
    bool excludeZero = false;
    QString rate, fee; // the boxes as typed
    QString headName, headTitle;
    QString companyName, companyAddress, address;
    bool ktv = false;
};
app::DialogReport openItemsReport(const OpenItemsChoices& c);

struct OPDChargesChoices {
    QString reportType;
    QString site;
    QDate start, end;
    QString code, classCode;
    QString companyName, companyAddress;
    QString headName, headTitle;
    QString patientType; // "I", "O" or "A"
    bool byBusinessClass = false, newFormat = false;
    QString hospitalName, address;
};
app::DialogReport opdChargesReport(const OPDChargesChoices& c);

} // namespace accounts
