/*
 * Gives the tests known accounts, sums and co-makers, so that they can expect exact figures.
 * Constructing PromissoryTest looks up an existing patient and doctor, hangs two admissions on
 * them and posts their ledger lines; derived fixtures and tests add further lines with line() or
 * change rows with server(). note() is separate from this: it builds the values in memory and
 * leaves saving them to the caller. Afterwards stored() and largestNumber() read back what a save
 * left.
 */
#pragma once
// The promissory note against the small demo hospital, the DEMO user logged in as the ledger's
// tests do: a receivable admission of its own with
// a room, a laboratory line and one doctor's fee, a second one without doctors' fees, and two
// co-makers of the test's own (one without a middle name).
#include "collections/promissory_save.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "ledger/ledger_fixture.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace pntest {

// A note as the window would hold it for one of the test's admissions.
inline collections::PromissoryNoteValues note(const char* id, const char* number)
{
    // The figures have to agree with each other: deduction 150 = loa 100 + card 50 + mbf 0, total
    // 5850 = receivable 6000 - 150, and amount 7350 = 5850 + fee 1500. Whoever changes one has to
    // change those built on it.
    collections::PromissoryNoteValues v;
    v.admissionNumber = QLatin1String(id);
    v.hospNum = QStringLiteral("987");
    v.dueDate = QDate(2024, 6, 30);
    v.noticeDate = QDate(2024, 6, 1);
    v.pnNumber = QLatin1String(number);
    v.makers[0] = {QStringLiteral("TST01"), QStringLiteral("DELA CRUZ, JUAN SANTOS"), QStringLiteral("1 FIRST ST 1100"),
                   QStringLiteral("555-01")};
    // The apostrophe makes a save fail if it does not double the quote.
    v.makers[1] = {QStringLiteral("TST02"), QStringLiteral("O'BRIEN, ANA"), QStringLiteral("2 SECOND ST"),
                   QStringLiteral("555-02")};
    v.amount = QStringLiteral("7350");
    v.remarks = QStringLiteral("SECOND NOTE");
    v.interestRate = QStringLiteral("0");
    v.deduction = QStringLiteral("150");
    v.total = QStringLiteral("5850");
    // The fee with its separator and the receivable with a leading blank are texts as boxes hold
    // them, so code that takes these values must cope with both forms.
    v.pf = QStringLiteral("1,500.00");
    v.arBalance = QStringLiteral(" 6000");
    v.loa = QStringLiteral("100");
    v.creditCard = QStringLiteral("50");
    v.mbf = QStringLiteral("0");
    v.approvedBy = QStringLiteral("MGR");
    v.admitting = QStringLiteral("CLERK A");
    v.billing = QStringLiteral("CLERK B");
    v.receivable = QStringLiteral("CLERK C");
    v.collateral = QStringLiteral("LAND TITLE");
    v.terms = QStringLiteral("MONTHLY");
    return v;
}


class PromissoryTest : public ledgertest::LedgerTest {
protected:
    PromissoryTest()
    {
        // Read before the inserts, which need both. Taking the smallest key gives the same patient
        // and doctor on each run over the same data.
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctor = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        // Each admission needs two rows: the patient's stay and the receivable account. The
        // account number is the hospital number in both.
        for (const char* id : {"399401", "399402"}) {
            server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                                  "values ('%1', '%2', '2026-02-01 08:00:00', '2026-02-05 14:00:00', '%2')")
                       .arg(QLatin1String(id), hospNum));
            server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) "
                                  "values ('%1', '%2', '%2', 0)")
                       .arg(QLatin1String(id), hospNum));
        }
        // The first admission owes 5000 + 1000 for the hospital and 1500 for the doctor, 7500
        // together; the second owes 2500. Tests that compare balances rely on these sums.
        line("399401", "RB", "", "D", "5000");
        line("399401", "LB", "", "D", "1000");
        line("399401", "MD", doctor, "P", "1500");
        line("399402", "RB", "", "D", "2500");
        server(QStringLiteral("Insert into Billing..tbVelkCoMaker (CoMakerCode, LastName, FirstName, MiddleName, Street, ZipCode, "
                              "TelNo, Relationship, EmployerName, EmployerAddress, EmployerTelNo, UserID) values "
                              "('TST01', 'DELA CRUZ', 'JUAN', 'SANTOS', '1 FIRST ST', '1100', '555-01', 'BROTHER', "
                              "'ACME', '9 WORK ST', '555-09', 'DEMO')"));
        // Middle name and zip code are NULL, not empty, so reading this co-maker also exercises
        // the missing values.
        server(QStringLiteral("Insert into Billing..tbVelkCoMaker (CoMakerCode, LastName, FirstName, MiddleName, Street, ZipCode, "
                              "TelNo, Relationship, EmployerName, EmployerAddress, EmployerTelNo, UserID) values "
                              "('TST02', 'O''BRIEN', 'ANA', NULL, '2 SECOND ST', NULL, '555-02', 'FRIEND', NULL, NULL, "
                              "NULL, 'DEMO')"));
        server(QStringLiteral("Insert into Billing..tbVelkCoMakerRemarks (CoMakerCode, Remarks) values ('TST01', 'PAYS ON TIME')"));
    }

    void server(const QString& sql) { db.server().execute(sql); }
    // Posts one ledger line. Side D adds to what is owed and C, as for a payment, lowers it; a
    // doctor's fee is posted with P and the doctor's code as item. The amount goes into the
    // statement unquoted, so it must be a plain number such as 0.50, without separators.
    void line(const char* id, const char* code, const QString& item, const char* side, const char* amount)
    {
        server(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Quantity, "
                              "Amount, DrCr, AccountNum, TransDate) values ('I', '%6', '%1', '%2', '%3', 1, %4, '%5', '%1', "
                              "'2026-02-05 12:00:00')")
                   .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side), QLatin1String(id)));
    }
    // The column is put into the statement as it stands, so an expression over the note's columns
    // works as well as a name.
    QString stored(const QString& column, const char* id = "399401")
    {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkPromisory Where IDNum = '%2'").arg(column, QLatin1String(id)))
            .text();
    }
    QString largestNumber() { return db.scalar(QStringLiteral("Select max(PnNumber) From Billing..tbVelkPromisory")).text(); }

    QString hospNum, doctor;
};

} // namespace pntest
