/*
 * Sets up discount types, their rates and senior-citizen IDs, then creates two discharged
 * admissions and posts a discount on each. The run goes from reference rows to patients to
 * admissions to postings, and each stage reads what the earlier ones stored. The charges go in as
 * transaction lines; a stored procedure then lists them for discounting, and the results return
 * through further procedures as details and one total line. A single Dice serves all stages, so
 * moving or adding a draw changes the values that follow it.
 */
#include "platform/server/demo/demo_discounts.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

struct DiscType {
    const char* code;
    const char* description;
    // Written to both the ARCode and the ARAdjustCode column of the type's revenue code.
    const char* arCode;
};

// Only GD and ED have rows in kDiscRates; the other three are types without rates.
const DiscType kDiscTypes[] = {
    {"CF", "SENIOR CITIZEN DISCOUNT", "HM810"},
    {"GD", "GSIS DISCOUNT", "HM811"},
    {"ED", "EMPLOYEES DISCOUNT", "HM812"},
    {"OD", "OTHER DISCOUNT", "HM813"},
    {"DC", "DOCTOR'S COURTESY DISCOUNT", "HM814"},
};

struct DiscRateRow {
    const char* code;
    // When set, the row is stored under the employees' account and left out if there is no such
    // account; otherwise its account stays blank.
    bool employees; // for the employees' account only
    const char* revenue;
    double percent;
    const char* netOfPhic;
};

const DiscRateRow kDiscRates[] = {
    {"GD", false, "LB", 10, "N"}, {"GD", false, "XR", 10, "N"}, {"GD", false, "RB", 5, "Y"},
    {"ED", true, "RB", 50, "Y"},  {"ED", true, "LB", 30, "N"},  {"ED", true, "PH", 20, "N"},
    {"ED", true, "MD", 25, "N"},
};

// Made for a single run() by fillDiscountsDemo. The private methods share the server and the
// stream, so they are not independent of the order in which run() calls them.
class DiscountsDemo {
public:
    DiscountsDemo(Server& s, quint32 seed) : m_server(s), m_dice(demoStreamSeed(seed, "discounts")) {}

    void run()
    {
        // The types come first because their codes are what the rates and the postings below refer
        // to.
        types();
        seniorIDs();
        // The lowest account of class EMP, or empty when there is none; then just the three GD
        // rows of the seven rates are written.
        const QString employees = first(QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Class = 'EMP'"));
        DemoTable rates(m_server, QStringLiteral("Build_File..tbCoDiscountRate"),
                        {"DiscountCode", "AccountNum", "RevenueID", "Percentage", "NetOfPHIC"});
        for (const DiscRateRow& r : kDiscRates)
            if (!r.employees || !employees.isEmpty())
                rates.insert({QLatin1String(r.code), r.employees ? employees : QString(), QLatin1String(r.revenue), r.percent,
                              QLatin1String(r.netOfPhic)});
        // Read after seniorIDs(), so patients who have just been given an ID count as well.
        const db::Recordset elders = query(QStringLiteral("Select HospNum From Patient_Data..tbMaster "
                                                          "Where isnull(SeniorCitizenID, '') <> '' Order By HospNum"));
        const db::Recordset all = query(QStringLiteral("Select HospNum From Patient_Data..tbMaster Order By HospNum"));
        if (all.eof())
            return;
        // Falls back on the first patient when nobody holds an ID.
        const QString senior = elders.eof() ? all.rows().front()[0].text() : elders.rows().front()[0].text();
        // Takes the middle patient: of 9 rows, index 4. With very few patients this can be the
        // same person as the senior, who then gets both admissions.
        const QString other = all.rows()[all.rows().size() / 2][0].text();
        const QString seniorAdmission = admission(senior, 12);
        const QString otherAdmission = admission(other, 20);
        if (seniorAdmission.isEmpty() || otherAdmission.isEmpty())
            return;
        m_server.run(QStringLiteral("Update Patient_Data..tbPatient2 Set SeniorCitizen = 1 Where IDNum = ?"), {seniorAdmission});
        // This finds nothing only after the fallback above, since a patient taken from the elders
        // already has an ID; an existing one is not overwritten.
        if (query(QStringLiteral("Select SeniorCitizenID From Patient_Data..tbMaster Where HospNum = ? And isnull(SeniorCitizenID, '') <> ''"),
                  {senior}).eof())
            m_server.run(QStringLiteral("Update Patient_Data..tbMaster Set SeniorCitizenID = ? Where HospNum = ?"),
                         {QStringLiteral("SC-%1").arg(m_dice.between(10000, 99999)), senior});
        // A percent of 0 tells post() to take the senior discount worked out for each line; the
        // second call asks for a flat 10 percent.
        post(seniorAdmission, senior, QStringLiteral("CF"), 0);
        post(otherAdmission, other, QStringLiteral("OD"), 10);
    }

private:
    db::Recordset query(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        // A run that returns no result set becomes an empty Recordset, so callers need only test
        // eof().
        auto r = m_server.run(sql, binds);
        return r.empty() ? db::Recordset() : r.front();
    }
    QString first(const QString& sql)
    {
        const db::Recordset r = query(sql);
        // min() and max() over no rows still return one row holding null, so the null test is
        // needed besides eof(). Both cases come back as an empty string.
        return r.eof() || r.rows().front()[0].isNull() ? QString() : r.rows().front()[0].text();
    }

    void types()
    {
        DemoTable t(m_server, QStringLiteral("Build_File..tbCoDiscountType"), {"DiscountCode", "Description"});
        DemoTable codes(m_server, QStringLiteral("Build_File..tbCoRevenueCode"),
                        {"RevenueID", "ItemName", "DrCr", "Sign", "ARCode", "ARAdjustCode", "LGRP", "WithItems",
                         "SearchInventory", "LocationID", "SectionID", "isActive"});
        // The discount's code doubles as a revenue code, so the line posted for a discount has an
        // entry of its own. That entry is a credit, with sign -1.
        for (const DiscType& d : kDiscTypes) {
            t.insert({QLatin1String(d.code), QLatin1String(d.description)});
            codes.insert({QLatin1String(d.code), QLatin1String(d.description), QStringLiteral("C"), std::int16_t(-1),
                          QLatin1String(d.arCode), QLatin1String(d.arCode), QStringLiteral("S"), false, false, QString(),
                          QString(), true});
        }
    }

    // Every patient aged 60 or more at the demo's date carries a senior-citizen ID.
    void seniorIDs()
    {
        // A birth date on the limit itself counts: on 10 March 2025 the limit is 10 March 1965, so
        // someone born that day is 60 and included. Patients without a birth date fail the
        // comparison and are left out.
        const QDate limit = m_server.now().date().addYears(-60);
        const db::Recordset rs = query(QStringLiteral("Select HospNum From Patient_Data..tbMaster Where BirthDate <= ? "
                                                      "And isnull(SeniorCitizenID, '') = '' Order By HospNum"),
                                       {db::Value(QDateTime(limit, QTime(0, 0)))});
        for (const auto& r : rs.rows())
            m_server.run(QStringLiteral("Update Patient_Data..tbMaster Set SeniorCitizenID = ? Where HospNum = ?"),
                         {QStringLiteral("SC-%1").arg(m_dice.between(10000, 99999)), r[0].text()});
    }

    // A new, discharged admission of the patient, registered as a receivable account, with a
    // stay's charges and a doctor's fee.
    QString admission(const QString& hospNum, int daysAgo)
    {
        const QString doctor = first(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor"));
        const QString room = first(QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
        const QString top = first(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"));
        // Numbers start at 390001 and otherwise follow the highest in use: 390004 leads to 390005.
        // An empty result converts to 0 and so also gives 390001. The row inserted below makes the
        // next call move on by one.
        const QString idnum = QString::number(std::max(top.toInt(), 390000) + 1);
        const QString account = hospNum;
        const QString clerk = QString::fromLatin1(kClerkUser);
        const QDateTime admitted = QDateTime(m_server.now().date().addDays(-daysAgo), QTime(8, 0));
        // Admission is at 08:00 and the extra four hours make the discharge noon. With daysAgo 12
        // and a draw of 3, the patient leaves 9 days ago; daysAgo must stay above the longest stay
        // to keep the discharge in the past.
        const QDateTime discharged = admitted.addDays(m_dice.between(2, 4)).addSecs(4 * 3600);
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple"})
            .insert({idnum, hospNum, admitted, discharged, discharged, account, room, doctor, clerk, clerk, clerk, false});
        // The receivable account shares the admission's IDNum and dates. It falls due 30 days
        // after discharge and is posted one hour after it.
        DemoTable(m_server, QStringLiteral("Billing..tbVelkMaster"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "UserID", "PostedDate",
                   "AccountStatus", "LastUpdateAR", "UpdatedBy"})
            .insert({idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), account, clerk,
                     discharged.addSecs(3600), std::int16_t(0), discharged.addSecs(3600), clerk});
        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                        {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount", "UserID",
                         "RoomID", "DrCr", "ARCode", "AccountNum", "TransDate"});
        struct Line {
            const char* code;
            const char* side;
            const char* arCode;
            // Whole centavos, so the sums below stay in integers.
            std::int64_t centavo;
        };
        const qint64 stay = std::max<qint64>(1, admitted.daysTo(discharged));
        // The braces fix the order of the four draws. A draw of 40 for LB gives 64000 + 40 * 125 =
        // 69000 centavos, or 690.00.
        const Line stayLines[] = {{"RB", "D", "HR101", 250000 * stay},
                                  {"LB", "D", "HR102", 64000 + m_dice.between(0, 80) * 125},
                                  {"XR", "D", "HR103", 110000 + m_dice.between(0, 40) * 100},
                                  {"PH", "D", "HR106", 93000 + m_dice.between(0, 80) * 125},
                                  {"MD", "P", "MM501", 800000 + m_dice.between(0, 8) * 50000}};
        for (const Line& l : stayLines) {
            const bool fee = QLatin1String(l.side) == QLatin1String("P");
            // A fee line names the doctor as its item; a charge line takes the lowest item of its
            // revenue code, or an empty one if the code has none.
            const QString item = fee ? doctor
                                     : first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = '%1'")
                                                 .arg(QLatin1String(l.code)));
            // Dated an hour before discharge, so that the lines fall within the stay.
            lines.insert({QStringLiteral("I"), idnum, hospNum, QString(), QLatin1String(l.code), item, 1.0, centavos(l.centavo), clerk,
                          room, QLatin1String(l.side), QLatin1String(l.arCode), account, discharged.addSecs(-3600)});
        }
        return idnum;
    }

    // A discount of the type posted as the discount window saves it: a control number, a detail
    // per line with a discount, the type's line for the hospital part.
    void post(const QString& idnum, const QString& hospNum, const QString& code, int percent)
    {
        db::Recordset rs = query(QStringLiteral("Select RoomID From Patient_Data..tbPatient Where IDNum = ?"), {idnum});
        const QString room = rs.eof() ? QString() : rs.rows().front()[0].text();
        // Must run before the number is read from the table on the next line. The resulting
        // control number goes on every detail and on the total line, which ties them together.
        m_server.execute(QStringLiteral("Billing..sp_BILLING_GetNewControlNum"));
        const QString control = QStringLiteral("D") + first(QStringLiteral("Select ControlNum From Billing..tbVelkLastNumber"));
        auto found = m_server.execute(QStringLiteral("Billing..spBilling_SearchItemsForDiscount ") + db::quoted(idnum) +
                                      QStringLiteral(",'',") + db::quoted(code));
        std::int64_t total = 0;
        // Advancing in the loop header keeps the skips below from stalling on the same row.
        for (db::Recordset& lines = found.front(); !lines.eof(); lines.moveNext()) {
            // Doctors' fees are left out here, so the total covers the hospital part alone.
            if (lines["ReportItem"].text() != QLatin1String("Y") || lines["RevenueID"].text() == QLatin1String("MD"))
                continue;
            const std::int64_t charges = lines["Charges"].toCurrency().tenThousandths();
            // Amounts are in ten-thousandths, and dividing by 100 and multiplying back cuts them
            // to whole centavos. For charges of 641.25 at 10 percent, 6412500 becomes 641250, then
            // 6412, then 641200: 64.12 instead of 64.125. Multiplying by the percent first keeps
            // the earlier digits.
            const std::int64_t discount = percent == 0 ? lines["SeniorDiscount"].toCurrency().tenThousandths()
                                                       : charges * percent / 100 / 100 * 100;
            if (discount == 0)
                continue;
            // Adds exactly what the detail below stores, so the posted line equals the sum of its
            // details.
            total += discount;
            // All nine values go through one arg() call, which replaces the markers in a single
            // pass; a percent sign inside a description is therefore not taken for a marker.
            m_server.execute(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New %1,%2,%3,%4,%5,%6,%7,%8,%9,''")
                                 .arg(db::quoted(idnum), db::quoted(code), db::quoted(lines["Description"].text().trimmed()),
                                      db::Value::fromScaledCurrency(discount).text(), lines["Charges"].text(), db::quoted(control),
                                      lines["PHIC"].text(), db::quoted(lines["RevenueID"].text()), db::quoted(hospNum)));
        }
        // Without any discount no line is posted, though the control number has been requested by
        // then.
        if (total == 0)
            return;
        m_server.execute(QStringLiteral("BILLING..sp_VELK_SaveCharges_Discount 'I',%1,%2,%3,%4,'','1',%5,%6,%7,'C','',''")
                             .arg(db::quoted(idnum), db::quoted(hospNum), db::quoted(control), db::quoted(code),
                                  db::quoted(db::Value::fromScaledCurrency(total).text()),
                                  db::quoted(QString::fromLatin1(kClerkUser)), db::quoted(room)));
    }

    // Held by reference and not owned, so the server must outlive this object.
    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillDiscountsDemo(Server& server, quint32 seed) { DiscountsDemo(server, seed).run(); }

} // namespace server
