#pragma once
#include "support/fake_connection.h"
#include "platform/report/report.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reporttest {

using testsupport::FakeConnection;

// A statement of charges grouped by department, with a subreport: the shape of most of the
// office's reports (headings, parameters printed in the header, groups with subtotals,
// totals, page numbers).
inline const char* kChargesReport = R"(# Charges of one admission, by department
[report]
title = Charges by Department
paper = letter
orientation = portrait
margins = 0.5in
font = Arial 9

[parameters]
IDNum = text
Address = text
CreditLine = double

[table Charges]
location = Patient_Data..tbCharges
query = SELECT Dept, ChargeDate, Description, Amount
    FROM {table}
    WHERE IDNum = {?IDNum}

[table Patient]
location = Patient_Data.dbo.tbPatient
query = SELECT PatientName FROM {table} WHERE IDNum = {?IDNum}

[columns]
Date        = 1in   left  "Date"
Description = *           "Description"
Amount      = 1.2in right "Amount"

[page header]
center, bold, 12pt: {@heading1}
center: {@heading2}
center, bold: {@title}
left: Admission: {?IDNum} {Patient.PatientName} | right: Page {@page} of {@pages}
headings

[group header Dept]
by = Dept
tree = Department {Dept}
Date..Description, bold: {Dept}

[detail]
Date: {ChargeDate:mm/dd/yyyy} | Description: {Description} | Amount: {Amount:#,##0.00}

[group footer Dept]
Description, right: Subtotal {Dept}: | Amount, rule-above: {sum Amount}

[report footer]
Description, right, bold: Total: | Amount, bold: {sum Amount:#,##0.00}
left: Credit line {?CreditLine:#,##0.00}
subreport HospitalBill

[page footer]
right: {@page}/{@pages}

[subreport HospitalBill]
[parameters]
IDNum = text
Account = text
[table Bill]
location = Billing..tbHospitalBill
query = SELECT Item, Amount FROM {table} WHERE IDNum = {?IDNum} AND Account = {?Account}
[columns]
Item   = 3in
Amount = 1.2in right
[report header]
left, bold: HOSPITAL BILL
[detail]
Item: {Item} | Amount: {Amount:#,##0.00}
[report footer]
Item, right: Bill total: | Amount: {sum Amount}
)";

inline db::Recordset chargeRows(int perDept = 2)
{
    std::vector<std::vector<db::Value>> rows;
    const char* depts[] = {"X-RAY", "LABORATORY", "PHARMACY"};
    int n = 0;
    for (const char* d : depts)
        for (int i = 0; i < perDept; ++i, ++n)
            rows.push_back({db::Value(d), db::Value(QDate(2024, 1, 1 + n % 28)),
                            db::Value(QStringLiteral("%1 item %2").arg(d).arg(i + 1)), db::Value(100.0 * (i + 1) + 0.5)});
    return db::Recordset({"Dept", "ChargeDate", "Description", "Amount"}, std::move(rows));
}

class ReportFixture : public ::testing::Test {
protected:
    QString write(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }

    std::unique_ptr<report::Report> chargesReport(int perDept = 2)
    {
        conn.answer(QStringLiteral("FROM Billing\\.\\.tbCharges"), chargeRows(perDept));
        conn.answer(QStringLiteral("FROM Billing\\.dbo\\.tbPatient"),
                    db::Recordset({"PatientName"}, {{db::Value("DELA CRUZ, JUAN")}}));
        conn.answer(QStringLiteral("tbHospitalBill"),
                    db::Recordset({"Item", "Amount"}, {{db::Value("Room and board"), db::Value(1500.0)},
                                                       {db::Value("Drugs and medicines"), db::Value(250.25)}}));
        auto r = report::Report::open(write(QStringLiteral("Charges.rpt"), QString::fromUtf8(kChargesReport)));
        r->setHeadings(QStringLiteral("MERIDALE GENERAL HOSPITAL"), QStringLiteral("12 Rizal Street, Quezon City"));
        r->relocateTables();
        r->setParameters({db::Value("1001"), db::Value("12 Rizal Street"), db::Value(5000.0)});
        auto& bill = r->openSubreport(QStringLiteral("HospitalBill"));
        bill.relocateTables();
        bill.setParameters({db::Value("1001"), db::Value("A1")});
        r->setConnection(&conn);
        return r;
    }

    static QString allText(const report::Document& d)
    {
        QString s;
        for (int i = 0; i < d.pageCount(); ++i)
            s += d.pageText(i);
        return s;
    }

    QTemporaryDir dir;
    FakeConnection conn;
};

} // namespace reporttest
