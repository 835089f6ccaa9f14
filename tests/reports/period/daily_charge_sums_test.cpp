// The daily charges summaries sum the period's charge figures before naming them: an admission's
// lines under one code, patient and account are summed once, then named. What that could get
// wrong: two codes of one department name printed apart, a code that turns its amounts (a
// negative line is a charge, a positive one is not) summed unsigned, a credit or nil line
// counted, the last second of the period left out, the account's name taken from one of the
// accounts the admission's lines went to instead of the last by name, a patient counted once per
// side of the bill, a company missing from the company list given a class.
#include "../../app/report_fixture.h"
#include "platform/report/report.h"

namespace {

class DailyChargeSumsTest : public testsupport::DbTest {
protected:
    DailyChargeSumsTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('Q1', 'LABORATORY', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('Q2', 'LABORATORY', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('QN', 'RETURNS', 'D', -1)");
        exec("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('HM', 'HMO')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('C1', 'ZETA CORP', 'HM')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('C2', 'ALPHA INC', '')");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values ('H81', 'ABAD', 'ANA', 'B')");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values ('H82', 'BACA', 'BEN', 'C')");
        // 801 (ZETA CORP): two codes of the laboratory, the second at the period's last second, a
        // doctor's fee under the first, a credit, a nil line, a turned code's negative line (a
        // charge) and positive line (not one), a line the day after; one line to ALPHA INC under a
        // code the code list lacks.
        line("I", "801", "H81", "Q1", "D", "100", "C1", "2026-03-01 09:00:00");
        line("I", "801", "H81", "Q2", "D", "50", "C1", "2026-03-31 23:59:59");
        line("I", "801", "H81", "Q1", "P", "70", "C1", "2026-03-02 10:00:00");
        line("I", "801", "H81", "Q1", "C", "20", "C1", "2026-03-03 10:00:00");
        line("I", "801", "H81", "Q1", "D", "0", "C1", "2026-03-03 11:00:00");
        line("I", "801", "H81", "QN", "D", "-30", "C1", "2026-03-04 10:00:00");
        line("I", "801", "H81", "QN", "D", "40", "C1", "2026-03-04 11:00:00");
        line("I", "801", "H81", "Q1", "D", "500", "C1", "2026-04-01 00:00:00");
        line("I", "801", "H81", "QX", "D", "10", "C2", "2026-03-05 10:00:00");
        // 802, an out-patient: to ALPHA INC, a fee on the personal account, and a line to an
        // account no company has.
        line("O", "802", "H82", "Q2", "D", "60", "C2", "2026-03-06 10:00:00");
        line("O", "802", "H82", "Q1", "P", "25", "", "2026-03-07 10:00:00");
        line("O", "802", "H82", "Q2", "D", "15", "C9", "2026-03-08 10:00:00");
    }
    void exec(const char* sql) { db.connection().execute(QString::fromLatin1(sql)); }
    void line(const char* type, const char* id, const char* hosp, const char* code, const char* side, const char* amount,
              const char* account, const char* at)
    {
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, "
                                               "Amount, AccountNum, TransDate) Values ('%1', '%2', '%3', '%4', '%5', %6, '%7', '%8')")
                                    .arg(QLatin1String(type), QLatin1String(id), QLatin1String(hosp), QLatin1String(code),
                                         QLatin1String(side), QLatin1String(amount), QLatin1String(account), QLatin1String(at)));
    }
    // The rows the file's statement gives for the values, each as its columns joined by '|'.
    QStringList rows(const char* file, const char* account, const char* from, const char* to, const char* type, const char* klass,
                     const QStringList& columns)
    {
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
        r->relocateTables();
        std::vector<db::Value> values{db::Value(QLatin1String(account))};
        for (const char* t : {"ADDR", "", "", "", ""})
            values.emplace_back(QLatin1String(t));
        for (const char* t : {from, to, type, klass})
            values.emplace_back(QLatin1String(t));
        r->setParameters(values);
        r->setConnection(&db.connection());
        const db::Recordset rs = db.connection().open(r->statement(0));
        QStringList out;
        for (const auto& row : rs.rows()) {
            QStringList cells;
            for (const QString& c : columns)
                cells << row[static_cast<size_t>(rs.fieldIndex(c))].text().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(DailyChargeSumsTest, EachPatientsDepartmentsSumTheirCharges)
{
    struct Case {
        const char* account;
        const char* from;
        const char* to;
        const char* type;
        QStringList want;
    };
    const Case cases[] = {
        {"", "03/01/2026", "03/31/2026", "A",
         {"801|ABAD, ANA B|ZETA CORP|LABORATORY|3|220", "801|ABAD, ANA B|ALPHA INC|QX|1|10", "801|ABAD, ANA B|ZETA CORP|RETURNS|1|30",
          "802|BACA, BEN C|PERSONAL|LABORATORY|3|100"}},
        {"C2", "03/01/2026", "03/31/2026", "A", {"801|ABAD, ANA B|ALPHA INC|QX|1|10", "802|BACA, BEN C|ALPHA INC|LABORATORY|1|60"}},
        {"", "03/01/2026", "03/31/2026", "O", {"802|BACA, BEN C|PERSONAL|LABORATORY|3|100"}},
        // The period's last second is in, the next day's first is out.
        {"", "03/31/2026", "03/31/2026", "A", {"801|ABAD, ANA B|ZETA CORP|LABORATORY|1|50"}},
        {"", "04/01/2026", "04/30/2026", "I", {"801|ABAD, ANA B|ZETA CORP|LABORATORY|1|500"}},
        {"", "03/09/2026", "03/30/2026", "A", {}},
    };
    const QStringList columns{"IDNum", "PatientName", "AccountName", "Department", "Lines", "Amount"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.from + " - " + c.to + " " + c.type);
        EXPECT_EQ(rows("DailyOPDCharges_Summary.rpt", c.account, c.from, c.to, c.type, "", columns).join(u'\n').toStdString(),
                  c.want.join(u'\n').toStdString());
    }
}

TEST_F(DailyChargeSumsTest, EachCompanySplitsItsChargesIntoTheHospitalsAndTheDoctorsWithinItsClass)
{
    struct Case {
        const char* type;
        const char* klass;
        QStringList want;
    };
    const QString zeta = QStringLiteral("HMO|C1|ZETA CORP|1|180|70|250");
    const Case cases[] = {
        // 801 is one patient of ZETA CORP though charged on both sides of the bill; the personal
        // account is left out, an account no company has is its own.
        {"A", "", {zeta, "NO BUSINESS CLASS|C2|ALPHA INC|2|70|0|70", "PERSONAL|C9|PERSONAL|1|15|0|15"}},
        {"A", "HM", {zeta}},
        {"O", "", {"NO BUSINESS CLASS|C2|ALPHA INC|1|60|0|60", "PERSONAL|C9|PERSONAL|1|15|0|15"}},
    };
    const QStringList columns{"BusinessClass", "AccountNum", "AccountName", "Patients", "Hospital", "Fees", "Amount"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.klass);
        EXPECT_EQ(rows("DailyOPDChargesBC_Summary.rpt", "", "03/01/2026", "03/31/2026", c.type, c.klass, columns).join(u'\n').toStdString(),
                  c.want.join(u'\n').toStdString());
    }
}

} // namespace
