/*
 * Turns some of the existing patients into employees with partly unpaid hospital accounts, adds
 * one account for medicines only, and ends with commission rates and a commission run. The run
 * first loads the doctors, departments, room and zip code that the later inserts share. Each
 * employee then gets a company account and an admission charged to it. Admission numbers are taken
 * from the highest one stored, so one admission has to be written before the next is numbered. All
 * draws come from one seeded Dice, which makes their order part of the result.
 */
#include "platform/server/demo/demo_employees.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

class EmployeesDemo {
public:
    EmployeesDemo(Server& s, quint32 seed, int patients) : m_server(s), m_dice(seed), m_patients(patients) {}

    void run()
    {
        // Only active doctors are loaded, so the fees and attending doctors below fall to them
        // alone.
        const QString doctorsSql = QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Where Status = 'A' Order By DoctorID");
        m_doctors = column(doctorsSql);
        m_departments = column(QStringLiteral("Select Code From Billing..tbVelkDepartment Order By Code"));
        const std::vector<QString> hospNums =
            column(QStringLiteral("Select HospNum From Patient_Data..tbMaster Order By HospNum"));
        // Two doctors are the least that lets admission() charge fees for two different ones. With
        // too few doctors or patients nothing at all is written, the commission rates included.
        if (m_doctors.size() < 2 || hospNums.size() < 4)
            return;
        // The lowest room and zip code are used for every row, which needs no draw; an empty table
        // leaves the text empty.
        m_room = first(QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
        m_zip = first(QStringLiteral("Select min(ZipCode) From Build_File..tbcoAddress"));
        DemoTable(m_server, QStringLiteral("Build_File..tbCoBusinessClass"), {"Code", "BusinessClass"})
            .insert({QStringLiteral("S"), QStringLiteral("EMPLOYEES MEDICINES BENEFIT")});

        // One account per employee, each with one admission still partly unpaid. The employees
        // are patients of the demo spread over the whole file.
        const int employees = std::clamp(m_patients / 1000, 6, 100);
        // Spaces the employees evenly. With 20000 patients there are 20 employees and the step is
        // 20000 / 21 = 952, so they take indexes 952, 1904 and so on to 19040. In a very small
        // file the step is held at 1 and the remainder below wraps the index, so one patient may
        // then serve for several employees.
        const int step = std::max(1, int(hospNums.size()) / (employees + 1));
        for (int i = 0; i < employees; ++i)
            employee(i, hospNums[size_t((i + 1) * step % int(hospNums.size()))]);
        // Half a step lies before the first employee's index, 476 against 952 in the case above,
        // so this is a patient no employee uses unless the index wrapped.
        medicinesBenefit(hospNums[size_t(step / 2)]);
        commissions();
    }

private:
    // Taking front() requires that the statement gives at least one recordset.
    db::Recordset query(const QString& sql) { return m_server.execute(sql).front(); }
    // Gives an empty text both for no row and for a null value. The second case matters for min
    // and max, which return one null row when there is nothing to aggregate.
    QString first(const QString& sql)
    {
        const db::Recordset r = query(sql);
        return r.eof() || r.rows().front()[0].isNull() ? QString() : r.rows().front()[0].text();
    }
    std::vector<QString> column(const QString& sql)
    {
        std::vector<QString> out;
        const db::Recordset rs = query(sql);
        for (const auto& r : rs.rows())
            out.push_back(r[0].text());
        return out;
    }
    // An empty table gives an empty text, which converts to 0, so numbering starts at 300001;
    // after 312345 comes 312346. The table is read afresh on each call, so two calls without an
    // insert between them give the same number.
    QString nextAdmission()
    {
        const QString last = first(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"));
        return QStringLiteral("%1").arg(std::max(last.toInt(), 300000) + 1, 6, 10, QLatin1Char('0'));
    }
    QString nameOf(const QString& hospNum)
    {
        // Each part is guarded because a null would make the whole joined name null. Trimming
        // removes the space left at the end when there is no middle name.
        return first(QStringLiteral("Select isnull(LastName, '') + ', ' + isnull(FirstName, '') + ' ' + isnull(MiddleName, '') "
                                    "From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)).trimmed();
    }
    // Picks the lowest item of the revenue code, so no draw is used; the result is empty when the
    // code has no items.
    QString item(const char* code)
    {
        return first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = '%1'").arg(QLatin1String(code)));
    }

    void account(const QString& code, const QString& name, const char* klass, const QString& employeeId, const QString& department)
    {
        // The discount is drawn as 0, 10 or 20. An empty department is stored as null, which is
        // how the medicines account gets none.
        DemoTable(m_server, QStringLiteral("Build_File..tbCoCompany"),
                  {"AccountNum", "Company", "Class", "Status", "ZipCode", "CreditLimit", "CompanyDiscount", "EmployeeID",
                   "DepartmentCode"})
            .insert({code, name, QLatin1String(klass), QStringLiteral("A"), m_zip, centavos(0), double(m_dice.between(0, 2) * 10),
                     employeeId, department.isEmpty() ? db::Value::null() : db::Value(department)});
    }

    // An admission of the patient on the account, with its charges, the doctors' fees and a
    // payroll deduction taken already from some of them.
    void admission(const QString& hospNum, const QString& account, bool medicinesOnly)
    {
        // Taken before the inserts below, since the patient row, the billing row and all the lines
        // must carry the same number.
        const QString idnum = nextAdmission();
        const QDateTime now = m_server.now();
        // Admission is at 8:00, 20 to 50 days ago, and discharge at 14:00, 2 to 6 days later. Even
        // the latest discharge is thus 14 days back, which keeps the deduction posted 10 days
        // after it in the past.
        const QDateTime admitted = QDateTime(now.date().addDays(-m_dice.between(20, 50)), QTime(8, 0));
        const QDateTime discharged = admitted.addDays(m_dice.between(2, 6)).addSecs(6 * 3600);
        const QString doctor = m_dice.pick(m_doctors);
        QString second = m_dice.pick(m_doctors);
        // When both picks are the same doctor, the next one in the list is taken, and the first
        // one after the last. This gives a different doctor only because run() has made sure of at
        // least two.
        if (second == doctor)
            second = m_doctors[size_t((std::find(m_doctors.begin(), m_doctors.end(), doctor) - m_doctors.begin() + 1) % m_doctors.size())];
        const QString clerk = QString::fromLatin1(kClerkUser);
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple"})
            .insert({idnum, hospNum, admitted, discharged, discharged, account, m_room, doctor, clerk, clerk, clerk, false});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMaster"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "UserID", "PostedDate",
                   "AccountStatus", "LastUpdateAR", "UpdatedBy"})
            .insert({idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), account, clerk,
                     discharged.addSecs(3600), std::int16_t(0), discharged.addSecs(3600), clerk});
        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                        {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount", "UserID",
                         "RoomID", "DrCr", "ARCode", "AccountNum", "TransDate"});
        // The amount is for the whole line, not for one unit: post() stores it without multiplying
        // by the quantity.
        struct Line {
            const char* code;
            const char* side;
            const char* arCode;
            int quantity;
            std::int64_t centavo;
        };
        // The second argument fills ItemID, which holds an item for a hospital charge, a doctor's
        // id for a fee and nothing for the deduction from the hospital bill.
        auto post = [&](const Line& l, const QString& what, const QDateTime& when) {
            lines.insert({QStringLiteral("I"), idnum, hospNum, QString(), QLatin1String(l.code), what, double(l.quantity),
                          centavos(l.centavo), clerk, m_room, QLatin1String(l.side), QLatin1String(l.arCode), account, when});
        };
        // Counts calendar days, so the 14:00 discharge adds none: a stay of 3 days is charged 3 x
        // 180000 centavos, or 5,400.00, for the room.
        const qint64 stay = std::max<qint64>(1, admitted.daysTo(discharged));
        std::vector<Line> charges{{"PH", "D", "HR106", 4, 45000 + m_dice.between(0, 80) * 100},
                                  {"CS", "D", "HR107", 2, 12000 + m_dice.between(0, 40) * 100}};
        if (!medicinesOnly) {
            charges.push_back({"RB", "D", "HR101", int(stay), 180000 * stay});
            charges.push_back({"LB", "D", "HR102", 1, 65000 + m_dice.between(0, 50) * 100});
            charges.push_back({"XR", "D", "HR103", 1, 110000 + m_dice.between(0, 50) * 100});
            charges.push_back({"US", "D", "HR105", 1, 150000 + m_dice.between(0, 50) * 100});
        }
        // Sums the hospital charges only. The doctors' fees are posted later and stay out of it,
        // so the deduction below is a share of the hospital bill alone.
        std::int64_t bill = 0;
        for (const Line& l : charges) {
            // Charges fall 2 to 30 hours after admission, at the latest at 14:00 on the next day,
            // and so before even the shortest stay ends.
            post(l, item(l.code), admitted.addSecs(qint64(m_dice.between(2, 30)) * 3600));
            bill += l.centavo;
        }
        if (medicinesOnly)
            return;
        const std::int64_t fee1 = 500000 + m_dice.between(0, 20) * 10000, fee2 = 300000 + m_dice.between(0, 20) * 10000;
        post({"MD", "P", "MM501", 1, fee1}, doctor, discharged);
        post({"MD", "P", "MM501", 1, fee2}, second, discharged);
        // Some employees have had a first payroll deduction already.
        if (m_dice.percent(50)) {
            // A quarter of the bill, cut down to whole pesos by the integer division: 1234500
            // centavos / 4 = 308625, which becomes 308600, or 3,086.00.
            post({"SD", "C", "HM806", 1, bill / 4 / 100 * 100}, QString(), discharged.addDays(10));
            // Only the first doctor's fee is reduced; the second doctor's stays wholly unpaid.
            post({"SF", "P", "MM507", 1, fee1 / 4 / 100 * 100}, doctor, discharged.addDays(10));
        }
    }

    void employee(int i, const QString& hospNum)
    {
        // With at most 100 employees the codes run from E101 to E200, and the employee numbers
        // from 002001 to 002100, clear of the 001001 used for the medicines account.
        const QString code = QStringLiteral("E%1").arg(101 + i, 3, 10, QLatin1Char('0'));
        const QString department = m_departments.empty() ? QString() : m_dice.pick(m_departments);
        account(code, nameOf(hospNum), "EMP", QStringLiteral("%1").arg(2001 + i, 6, 10, QLatin1Char('0')), department);
        admission(hospNum, code, false);
    }

    void medicinesBenefit(const QString& hospNum)
    {
        account(QStringLiteral("S001"), nameOf(hospNum), "S", QStringLiteral("%1").arg(1001, 6, 10, QLatin1Char('0')), QString());
        admission(hospNum, QStringLiteral("S001"), true);
    }

    // The commission rates of the diagnostic centres (one exam with its own) and one run of
    // last month's X-ray examinations, whose number the counter then holds.
    void commissions()
    {
        // A row with an empty ItemID gives the rate of the whole centre; one with an item gives
        // the rate of that exam.
        DemoTable rates(m_server, QStringLiteral("Build_File..tbCoCommissionRate"), {"RevenueID", "ItemID", "Rate"});
        rates.insert({QStringLiteral("XR"), QString(), 0.10});
        rates.insert({QStringLiteral("US"), QString(), 0.10});
        rates.insert({QStringLiteral("CT"), QString(), 0.12});
        rates.insert({QStringLiteral("LB"), QString(), 0.05});
        // The CT exam gets 0.15 beside its centre's 0.12. It is skipped when there is no such
        // item, as an empty ItemID would make a second rate for the whole centre.
        const QString exam = item("CT");
        if (!exam.isEmpty())
            rates.insert({QStringLiteral("CT"), exam, 0.15});
        // Only the year and month of the shifted date are used, so a run on March 31 still gives
        // February 1 to the last of February, and one in January goes back to December of the year
        // before.
        const QDate today = m_server.now().date();
        const QDate start(today.addMonths(-1).year(), today.addMonths(-1).month(), 1);
        const QDate end = start.addMonths(1).addDays(-1);
        m_server.execute(QStringLiteral("Billing..spVelk_GenerateDoctorsCommisionPaid '%1','%2','00000001','XR',''")
                             .arg(start.toString(QStringLiteral("MM/dd/yyyy")), end.toString(QStringLiteral("MM/dd/yyyy"))));
    }

    Server& m_server;
    Dice m_dice;
    // The requested size of the demo, used only to set the number of employees; the spacing goes
    // by the patients really found.
    int m_patients;
    std::vector<QString> m_doctors, m_departments;
    QString m_room, m_zip;
};

} // namespace

void fillEmployeesDemo(Server& server, quint32 seed, int patients) { EmployeesDemo(server, seed, patients).run(); }

} // namespace server
