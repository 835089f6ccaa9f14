#include "platform/server/demo/demo.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_ledger.h"
#include "platform/server/demo/demo_ledger_commands.h"
#include "platform/server/demo/demo_payments.h"
#include "platform/server/demo/demo_corrections.h"
#include "platform/server/demo/demo_packages.h"
#include "platform/server/demo/demo_partition.h"
#include "platform/server/demo/demo_batch_allocation.h"
#include "platform/server/demo/demo_patient_files.h"
#include "platform/server/demo/demo_account_reports.h"
#include "platform/server/demo/demo_refunds.h"
#include "platform/server/demo/demo_transmittals.h"
#include "platform/server/demo/demo_employees.h"
#include "platform/server/demo/demo_statements.h"
#include "platform/server/demo/demo_statement_extras.h"
#include "platform/server/demo/demo_breakdown.h"
#include "platform/server/demo/demo_discounts.h"
#include "platform/server/demo/demo_company_reports.h"
#include "platform/server/demo/demo_data_layer.h"
#include "platform/server/demo/demo_doctors.h"
#include "platform/server/demo/demo_consistency.h"
#include "platform/server/demo/demo_suite.h"
#include "platform/server/demo/demo_charge_entry.h"
#include "platform/server/demo/demo_collection_reports.h"
#include "platform/server/demo/demo_collections.h"
#include "platform/server/demo/demo_imaging_commission.h"
#include "platform/server/demo/demo_medical_fee.h"
#include "platform/server/demo/demo_doctor_file.h"
#include "platform/server/demo/demo_rental_documents.h"
#include "platform/server/demo/demo_summary_of_accounts.h"
#include "platform/server/demo/demo_interest.h"
#include "platform/server/demo/demo_rentals.h"
#include "platform/server/demo/demo_notices.h"
#include "platform/server/demo/demo_posting.h"
#include "platform/server/demo/demo_receivable_reports.h"
#include "platform/server/demo/demo_income_movements.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <QStringList>
#include <map>
#include <mutex>
#include <algorithm>
#include <random>
#include <string_view>
#include <sodium.h>
#include <sqlite3.h>

namespace server {
namespace {

// Salted hashes are slow on purpose; the demo users' hashes are computed once per process.
QString passwordHash(const char* password)
{
    static std::mutex mutex;
    static std::map<std::string, QString> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(password);
    if (it != cache.end())
        return it->second;
    if (sodium_init() < 0)
        throw db::Error(QStringLiteral("The password library cannot start."));
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password, strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw db::Error(QStringLiteral("Out of memory while hashing a password."));
    return cache.emplace(password, QString::fromLatin1(out)).first->second;
}

struct Code {
    const char* id;
    const char* name;
    char side;   // D, C or P
    int sign;    // 1 adds to the balance of its side, -1 takes away
    const char* arCode;
    const char* adjustCode;
    int lowPesos, highPesos; // amount of one charge line; 0 for codes not charged by the demo
    const char* location;
    bool withItems;
};

// The line codes. The codes the program itself names (BF, MD, SD, SF, VR, DL, CP, CD, CO,
// WT, AI, FP, FD, DS, 66, AF, RV, 99, WD, CA, MT, DX, SP, PK, EP) are all here; the rest are
// the revenue centres that charge entry posts.
const Code kCodes[] = {
    {"RB", "ROOM AND BOARD", 'D', 1, "HR101", "HA101", 1200, 3500, "", false},
    {"LB", "LABORATORY", 'D', 1, "HR102", "HA102", 150, 2500, "LAB", true},
    {"XR", "X-RAY", 'D', 1, "HR103", "HA103", 300, 2800, "XRAY", true},
    {"CT", "CT-SCAN", 'D', 1, "HR104", "HA104", 3500, 9000, "CTSCAN", true},
    {"US", "ULTRASOUND", 'D', 1, "HR105", "HA105", 900, 3000, "ULTRA", true},
    {"PH", "PHARMACY", 'D', 1, "HR106", "HA106", 40, 6000, "PHARM", true},
    {"CS", "CENTRAL SUPPLY", 'D', 1, "HR107", "HA107", 20, 2500, "CSR", true},
    {"OR", "OPERATING ROOM", 'D', 1, "HR108", "HA108", 5000, 40000, "", false},
    {"DR", "DELIVERY ROOM", 'D', 1, "HR109", "HA109", 4000, 15000, "", false},
    {"ER", "EMERGENCY ROOM", 'D', 1, "HR110", "HA110", 500, 2500, "", false},
    {"HS", "HEART STATION", 'D', 1, "HR111", "HA111", 400, 2000, "HEART", true},
    {"PT", "PHYSICAL THERAPY", 'D', 1, "HR112", "HA112", 300, 1500, "REHAB", true},
    {"MS", "MISCELLANEOUS", 'D', 1, "HR113", "HA113", 50, 800, "", false},
    {"BF", "BEGINNING BALANCE - HOSPITAL BILL", 'D', 1, "HR900", "HA900", 0, 0, "", false},
    {"PK", "PACKAGE", 'D', 1, "HR901", "HA901", 0, 0, "", false},
    {"EP", "PACKAGE EXCESS", 'D', -1, "HR902", "HA902", 0, 0, "", false},
    {"AI", "ALLOCATION COUNTER-LINE", 'D', 1, "HM801", "HA801", 0, 0, "", false},
    {"AF", "DEPOSIT APPLIED TO DOCTORS FEES", 'D', 1, "HR903", "HA903", 0, 0, "", false},
    {"RV", "REFUND VOUCHER", 'D', 1, "HR904", "HA904", 0, 0, "", false},
    {"99", "REFUND", 'D', 1, "HR905", "HA905", 0, 0, "", false},
    {"CA", "REFUND - CASH", 'D', 1, "HR906", "HA906", 0, 0, "", false},
    {"MT", "REFUND - MEDICINES", 'D', 1, "HR907", "HA907", 0, 0, "", false},
    {"DX", "REFUND - DIAGNOSTICS", 'D', 1, "HR908", "HA908", 0, 0, "", false},
    {"SP", "REFUND - SUPPLIES", 'D', 1, "HR909", "HA909", 0, 0, "", false},
    {"PY", "PAYMENT", 'C', -1, "HM800", "HA800", 0, 0, "", false},
    {"DP", "DEPOSIT", 'C', -1, "HM802", "HA802", 0, 0, "", false},
    {"CP", "COMPANY PAYMENT", 'C', -1, "HM801", "HA801", 0, 0, "", false},
    {"CD", "COMPANY DISCOUNT", 'C', -1, "HM803", "HA803", 0, 0, "", false},
    {"CO", "COMPANY DISCOUNT (OTHER)", 'C', -1, "HM803", "HA803", 0, 0, "", false},
    {"WT", "WITHHOLDING TAX", 'C', -1, "HM804", "HA804", 0, 0, "", false},
    {"DS", "DISCOUNT", 'C', -1, "HM805", "HA805", 0, 0, "", false},
    {"SD", "SALARY DEDUCTION", 'C', -1, "HM806", "HA806", 0, 0, "", false},
    {"VR", "LOYALTY CARD REDEMPTION", 'C', -1, "HM807", "HA807", 0, 0, "", false},
    {"DL", "DOCTORS LOYALTY PROGRAM", 'C', -1, "HM808", "HA808", 0, 0, "", false},
    {"MD", "PROFESSIONAL FEE", 'P', 1, "MM501", "MA501", 1000, 25000, "", false},
    {"FP", "PAYMENT OF DOCTORS FEES", 'P', -1, "MM506", "MA506", 0, 0, "", false},
    {"FD", "DISCOUNT ON DOCTORS FEES", 'P', -1, "MM500", "MA500", 0, 0, "", false},
    {"66", "WITHHOLDING ON DOCTORS FEES", 'P', -1, "MM504", "MA500", 0, 0, "", false},
    {"SF", "SALARY DEDUCTION - DOCTORS FEES", 'P', -1, "MM507", "MA507", 0, 0, "", false},
    {"WD", "REFUND OF DOCTORS FEES", 'P', 1, "MM508", "MA508", 0, 0, "", false},
};

// The ledger group agrees with the sign: what takes away is 'S'; a doctors' fee that adds is
// 'F', any other line that adds 'C'. The entry window's total and the "already paid" checks
// read the group, balances the sign.
const char* ledgerGroup(const Code& c)
{
    if (c.sign < 0)
        return "S";
    return c.side == 'P' ? "F" : "C";
}

const Code& code(const char* id)
{
    for (const Code& c : kCodes)
        if (qstrcmp(c.id, id) == 0)
            return c;
    throw db::Error(QStringLiteral("demo: unknown line code %1").arg(QLatin1String(id)));
}

// Syllables for names that belong to no one.
const char* const kOnsets[] = {"B", "D", "F", "G", "K", "L", "M", "N", "P", "R", "S", "T", "V", "Z",
                               "BR", "DR", "GR", "KR", "TR", "SL", "ST", "Q", "X", "J"};
const char* const kVowels[] = {"A", "E", "I", "O", "U", "A", "E", "O", "AI", "EO", "UA"};
const char* const kCodas[] = {"", "", "", "", "N", "R", "L", "S", "M", "NT", "RD", "X"};

struct Company {
    QString code;
    QString name;
    QString klass;
};

struct Account {
    QString idnum, hospNum, account, klass, room, doctor;
    bool inPatient = true;
    QDateTime admitted, discharged;
};

class Generator {
public:
    Generator(Server& s, const DemoOptions& o) : m_server(s), m_options(o), m_dice(o.seed), m_now(s.now()) {}

    void run()
    {
        hospital();
        users();
        addresses();
        companies();
        doctors();
        lineCodes();
        fillSuiteDemo(m_server, m_options.seed);
        {
            // The patients' rows are most of the demo; their tables' indexes are made once after them.
            DemoDeferredIndexes indexes(m_server, {"Patient_Data..tbMaster", "Patient_Data..tbPatient", "Patient_Data..tbOutPatient",
                                                   "Billing..tbVelkMaster", "Billing..tbVelkTransactions"});
            patients();
            indexes.rebuild();
        }
        counters();
        guarantorsOfAccounts();
        patientListRows();
        fillLedgerDemo(m_server, m_options.seed, ledgerRows());
        statementRows();
        fillPaymentsDemo(m_server, m_options.seed);
        fillLedgerCommandsDemo(m_server, m_options.seed);
        fillChargeEntryDemo(m_server, m_options.seed);
        fillPartitionDemo(m_server);
        fillPatientFilesDemo(m_server, m_options.seed ^ streamName("patient files"));
        fillRefundsDemo(m_server, m_options.seed);
        fillTransmittalDemo(m_server, m_options.seed);
        fillPostingDemo(m_server, m_options.seed);
        fillStatementSummaryDemo(m_server, m_options.seed);
        fillCorrectionsDemo(m_server, m_options.seed);
        fillStatementExtrasDemo(m_server, m_options.seed);
        fillBatchAllocationDemo(m_server, m_options.seed ^ streamName("batch allocation"));
        fillBreakdownDemo(m_server, m_options.seed ^ streamName("bill breakdown"));
        fillEmployeesDemo(m_server, demoStreamSeed(m_options.seed, "employees"), m_options.patients);
        fillDiscountsDemo(m_server, m_options.seed);
        fillPackagesDemo(m_server, m_options.seed);
        fillCompanyReportsDemo(m_server, m_options.seed);
        fillCollectionsDemo(m_server, demoStreamSeed(m_options.seed, "promissory notes"));
        fillDataLayerDemo(m_server, m_options.seed);
        fillInterestDemo(m_server, demoStreamSeed(m_options.seed, "interest"));
        fillNoticesDemo(m_server, demoStreamSeed(m_options.seed, "collection notices"));
        fillExamLocksDemo(m_server, m_options.seed);
        fillDoctorsDemo(m_server, demoStreamSeed(m_options.seed, "doctors' fee disbursement"));
        fillReceivableReportsDemo(m_server, demoStreamSeed(m_options.seed, "receivable reports"));
        fillConsistencyDemo(m_server);
        fillImagingCommissionDemo(m_server, demoStreamSeed(m_options.seed, "imaging commission"));
        fillMedicalFeeDemo(m_server);
        fillDoctorFileDemo(m_server, demoStreamSeed(m_options.seed, "doctor file"));
        fillRentalDocumentsDemo(m_server, demoStreamSeed(m_options.seed, "referral and share documents"), m_options.patients);
        fillRentalsDemo(m_server, demoStreamSeed(m_options.seed, "clinic rentals"));
        fillSummaryOfAccountsDemo(m_server, demoStreamSeed(m_options.seed, "summary of accounts"));
        fillAccountReportsDemo(m_server);
        fillCollectionReportsDemo(m_server, demoStreamSeed(m_options.seed, "confined admissions with deposits"));
        fillIncomeMovementsDemo(m_server, demoStreamSeed(m_options.seed, "income and movements"));
        fillRentalReceiptsDemo(m_server);
    }

private:
    QString word(int syllables)
    {
        QString w;
        for (int i = 0; i < syllables; ++i) {
            w += QLatin1String(m_dice.pick(kOnsets));
            w += QLatin1String(m_dice.pick(kVowels));
        }
        w += QLatin1String(m_dice.pick(kCodas));
        return w;
    }
    QString lastName() { return word(m_dice.between(2, 3)); }
    QString firstName(QChar sex)
    {
        static const char* const kFemale[] = {"A", "ELA", "INA", "ETH", "IA"};
        static const char* const kMale[] = {"O", "EL", "AN", "IS", "OR"};
        // Each draw is a statement of its own, in the order the demo has always drawn them: the
        // order in which a compiler evaluates a call's arguments or an operator's operands is its
        // own choice, and the demo of a seed must be the same whichever compiler built it.
        const char* const ending = sex == QLatin1Char('F') ? m_dice.pick(kFemale) : m_dice.pick(kMale);
        const int syllables = m_dice.between(1, 2);
        return word(syllables) + QLatin1String(ending);
    }
    QString fullName()
    {
        const QChar sex = m_dice.percent(50) ? QLatin1Char('F') : QLatin1Char('M');
        return fullName(sex);
    }
    // The last name is drawn before the first.
    QString fullName(QChar sex)
    {
        const QString last = lastName();
        return firstName(sex) + QLatin1Char(' ') + last;
    }
    QString street()
    {
        static const char* const kKinds[] = {" ST.", " AVE.", " ROAD", " LANE", " DRIVE"};
        const char* const kind = m_dice.pick(kKinds);
        const QString name = word(2);
        const int number = m_dice.between(1, 999);
        return QString::number(number) + QLatin1Char(' ') + name + QLatin1String(kind);
    }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(QLatin1Char('0').unicode() + m_dice.between(0, 9));
        return s;
    }
    QString digitGroups(std::initializer_list<int> widths)
    {
        return demoDigitGroups(widths, [this](int n) { return digits(n); });
    }
    QString phone() { return QStringLiteral("0999-") + digitGroups({3, 4}); }
    QDateTime timeOn(QDate day, int fromHour, int toHour)
    {
        const int second = m_dice.between(0, 59);
        const int minute = m_dice.between(0, 59);
        const int hour = m_dice.between(fromHour, toHour);
        return QDateTime(day, QTime(hour, minute, second));
    }
    // Pesos and centavos between two whole amounts, in centavos, rounded to 25 centavos.
    std::int64_t amount(int lowPesos, int highPesos)
    {
        const std::int64_t pesos = m_dice.between(lowPesos, highPesos);
        const int quarters = m_dice.between(0, 3);
        return pesos * 100 + 25 * quarters;
    }
    // A room on floors 2 to 5: the floor is drawn first.
    QString roomNumber()
    {
        const int floor = m_dice.between(2, 5);
        const int room = m_dice.between(1, 30);
        return QString::number(floor * 100 + room);
    }
    // A town's name, sometimes a city: whether it is a city is drawn first.
    QString townName(int cityPercent, int syllables)
    {
        const bool city = m_dice.percent(cityPercent);
        return word(syllables) + (city ? QStringLiteral(" CITY") : QString());
    }
    static QString idText(const QString& prefix, int n, int width)
    {
        return prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    }
    static QString ageText(QDate born, QDate on)
    {
        int years = on.year() - born.year();
        if (on.month() < born.month() || (on.month() == born.month() && on.day() < born.day()))
            --years;
        return QString::number(std::max(0, years));
    }

    void hospital()
    {
        DemoTable t(m_server, QStringLiteral("Patient_Data..tbHospitalInfo"),
                    {"Company", "Address1", "TinNo", "ContactNo", "FinanceOfficer", "MTSServerName", "ReceivablePassword",
                     "GNWHCLimit", "ClientName", "isChargeUnusedPackageItems", "isHMOItemized", "isHMOTabular",
                     "isLoyaltyCard", "isSOAColumnar", "isAllowManual"});
        t.insert({kHospital, QStringLiteral("118 PELINDRA AVENUE, SORVADA CITY"), QStringLiteral("000-123-456-000"),
                  QStringLiteral("(099) 555-0142"), QStringLiteral("ALIRA M. DENSOTA"), QStringLiteral("DEMOMTS"),
                  QStringLiteral("demo"), 5000.0, m_options.site, false, false, false, true, false, false});
        // The signatory of certifications and statements; no random draw, so no row moves.
        m_server.execute(QStringLiteral("Update Billing..tbVelkInfo set CollectionHead = 'TERESITA V. OLVANDO', "
                                        "Title = 'CREDIT AND COLLECTION HEAD', HeadName = 'TERESITA V. OLVANDO'"));
    }

    void users()
    {
        struct User {
            const char* id;
            const char* password;
            const char* last;
            const char* first;
            const char* position;
            const char* department;
            bool editsRights;
        };
        const User kUsers[] = {
            {kDemoUser, kDemoPassword, "DEMO", "ADMIN", "CREDIT AND COLLECTION HEAD", "7", true},
            {kClerkUser, kClerkPassword, "MARSINO", "TELA", "COLLECTION CLERK", "7", false},
            {kCashierUser, kCashierPassword, "ORDEVAN", "BIMSEL", "CASHIER", "47", false},
        };
        DemoTable main(m_server, QStringLiteral("Password..tbPasswordMain"),
                       {"EmployeeID", "LastName", "FirstName", "MiddleName", "Position", "UserID", "PasswordHash",
                        "DepartmentID", "CanEditRights", "isActive"});
        DemoTable dept(m_server, QStringLiteral("Password..tbPasswordDepartment"), {"EmployeeID", "DepartmentID"});
        for (const User& u : kUsers) {
            main.insert({u.id, u.last, u.first, QStringLiteral("D"), u.position, QStringLiteral("talmeron"),
                         passwordHash(u.password), u.department, u.editsRights, true});
            dept.insert({u.id, u.department});
        }
        // The head also works in the billing and cashier programs.
        dept.insert({kDemoUser, "2"});
        dept.insert({kDemoUser, "47"});

        // Rights, in the column order of the table: 28 rights, three spares, OpenLateCharge.
        static const char* const kRights[] = {
            "Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
            "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
            "ComputeDiscount", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile",
            "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile", "RecomputeBill", "Spare1", "Spare2",
            "Spare3", "OpenLateCharge"};
        QStringList columns = {"UserID", "FormType"};
        for (const char* r : kRights)
            columns << QLatin1String(r);
        DemoTable rights(m_server, QStringLiteral("Billing..tbFinancialUserSettings"), columns);
        auto row = [&](const char* user, const char* formType, const QStringList& granted) {
            std::vector<db::Value> values = {user, formType};
            for (const char* r : kRights) {
                const QString name = QLatin1String(r);
                values.push_back(!name.startsWith(QLatin1String("Spare")) && (granted.isEmpty() || granted.contains(name)));
            }
            rights.insert(std::move(values));
        };
        for (const char* form : {"1", "2", "3"})
            row(kDemoUser, form, {});
        row(kClerkUser, "3", {"Verify", "Reports", "SOA", "UpdateBill", "MasterFile", "PatientLedger", "Blocklist",
                              "ManualAR", "CIFile"});
        row(kCashierUser, "1", {"Reports", "ClearanceSlip", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR",
                                "TemporaryOR"});
    }

    void addresses()
    {
        std::vector<QString> provinces;
        for (int i = 0; i < 6; ++i)
            provinces.push_back(word(3));
        DemoTable t(m_server, QStringLiteral("Build_File..tbcoAddress"), {"ZipCode", "Town", "Province"});
        for (int i = 0; i < 40; ++i) {
            const QString zip = QString::number(4000 + i * 7);
            const bool city = m_dice.percent(25);
            const QString town = word(m_dice.between(2, 3)) + (city ? QStringLiteral(" CITY") : QString());
            t.insert({zip, town, m_dice.pick(provinces)});
            m_zipCodes.push_back(zip);
        }
    }

    void companies()
    {
        DemoTable t(m_server, QStringLiteral("Build_File..tbCoCompany"),
                    {"AccountNum", "Company", "Class", "Status", "Housestreet", "Barangay", "ZipCode", "ContactPerson",
                     "Officer", "Position", "CreditLimit", "CompanyDiscount", "CardCode", "EmployeeID", "TIN", "VAT",
                     "Phone", "Fax", "CompanyID"});
        struct Kind {
            const char* prefix;
            const char* klass;
            int count;
            const char* const* suffixes;
            int suffixCount;
        };
        static const char* const kHmo[] = {" HEALTH PLAN INC.", " CARE HMO", " MEDICARD INC."};
        static const char* const kCorp[] = {" TRADING CORP.", " MOTORS INC.", " FOODS CORP.", " ELECTRONICS INC.",
                                            " LOGISTICS CO.", " BUILDERS INC."};
        static const char* const kIns[] = {" INSURANCE CO.", " ASSURANCE CORP."};
        const Kind kinds[] = {{"H", "HMO", 8, kHmo, 3}, {"C", "CORP", 14, kCorp, 6}, {"I", "INS", 4, kIns, 2}};
        int payee = 0;
        for (const Kind& k : kinds) {
            for (int i = 1; i <= k.count; ++i) {
                const char* const suffix = k.suffixes[m_dice.between(0, k.suffixCount - 1)];
                Company c{idText(QLatin1String(k.prefix), i, 3), word(2) + QLatin1String(suffix), QLatin1String(k.klass)};
                // The first of each kind is always active: demos and tests may count on it.
                const bool active = !m_dice.percent(8) || i == 1;
                t.insert({c.code, c.name, c.klass, active ? "A" : "I", street(), word(2), m_dice.pick(m_zipCodes),
                          fullName(), fullName(), QStringLiteral("MANAGER"), centavos(std::int64_t(m_dice.between(5, 50)) * 1000000),
                          double(m_dice.between(0, 2) * 5), QString(), QString(), digitGroups({3, 3}),
                          QStringLiteral("VAT"), phone(), phone(), idText(QStringLiteral("P"), ++payee, 4)});
                if (active)
                    m_companies.push_back(c);
            }
        }
        // The hospital's own employees, whose bills are paid by salary deduction.
        Company staff{QStringLiteral("E001"), QString::fromLatin1(kHospital) + QStringLiteral(" EMPLOYEES"), QStringLiteral("EMP")};
        t.insert({staff.code, staff.name, staff.klass, "A", QString(), QString(), m_zipCodes.front(), QString(),
                  QStringLiteral("ALIRA M. DENSOTA"), QStringLiteral("FINANCE OFFICER"), centavos(0), 0.0, QString(),
                  QString(), QString(), QString(), QString(), QString(), idText(QStringLiteral("P"), ++payee, 4)});
        m_companies.push_back(staff);
    }

    void doctors()
    {
        DemoTable t(m_server, QStringLiteral("Build_File..tbCoDoctor"),
                    {"DoctorID", "LastName", "FirstName", "MiddleName", "Title", "Sex", "Status", "doctoraddress",
                     "TelNo", "License", "TinNum", "BankAccount", "WithholdingTax", "isResident", "isCourtesy"});
        for (int i = 0; i < 40; ++i) {
            const QString id = QString::number(1001 + i);
            const QChar sex = m_dice.percent(45) ? QLatin1Char('F') : QLatin1Char('M');
            const bool active = !m_dice.percent(5) || i < 5; // the first five always active
            t.insert({id, lastName(), firstName(sex), lastName(), QStringLiteral("MD"), QString(sex), active ? "A" : "I",
                      street(), phone(), digits(7), digitGroups({3, 3, 3}),
                      digits(12), m_dice.percent(70) ? 0.10 : 0.15, m_dice.percent(10), m_dice.percent(5)});
            if (active)
                m_doctors.push_back(id);
        }
    }

    void lineCodes()
    {
        DemoTable t(m_server, QStringLiteral("Build_File..tbCoRevenueCode"),
                    {"RevenueID", "ItemName", "DrCr", "Sign", "ARCode", "ARAdjustCode", "LGRP", "WithItems",
                     "SearchInventory", "LocationID", "SectionID", "isActive"});
        for (const Code& c : kCodes) {
            const bool searchInventory = qstrcmp(c.id, "PH") == 0 || qstrcmp(c.id, "CS") == 0;
            t.insert({c.id, c.name, QString(QLatin1Char(c.side)), std::int16_t(c.sign), c.arCode, c.adjustCode,
                      ledgerGroup(c), c.withItems, searchInventory, c.location, QString(), true});
        }
    }

    void patients()
    {
        DemoTable master(m_server, QStringLiteral("Patient_Data..tbMaster"),
                         {"HospNum", "LastName", "FirstName", "MiddleName", "Housestreet", "Barangay", "ZipCode", "Sex",
                          "BirthDate", "Age", "CivilStatus", "SSSGSISNum", "BirthPlace", "Nationality", "Religion",
                          "AccountNum", "PatientStatus", "TelNumber", "Occupation", "Spouse", "Father", "Mother",
                          "Employer", "Contact", "ContactTelNo", "ContactRelation"});
        DemoTable admissions(m_server, QStringLiteral("Patient_Data..tbPatient"),
                             {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "Age", "RoomID",
                              "AttendingDoctor1", "AdmittingClerk", "BillingClerk", "DischargeClerk", "Creditline",
                              "GuarantorName", "GuarantorAddress", "GuarantorTelNum", "isMultiple", "isPHIC", "BadDebt",
                              "isAdjust"});
        DemoTable visits(m_server, QStringLiteral("Patient_Data..tbOutPatient"),
                         {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "Doctor1", "isMultiple",
                          "isPHIC", "BadDebt", "isAdjust", "AdmittingClerk", "BillingClerk", "DischargeClerk"});
        DemoTable accounts(m_server, QStringLiteral("Billing..tbVelkMaster"),
                           {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "Age",
                            "GuarantorName", "GuarantorAddress", "GuarantorEmployer", "GuarantorTelNum", "EmployerAddress",
                            "CreditLine", "Card", "CheckAmount", "LOA", "UserID", "PostedDate", "AccountStatus",
                            "LastUpdateAR", "UpdatedBy", "LateCharges"});
        m_lines = std::make_unique<DemoTable>(
            m_server, QStringLiteral("Billing..tbVelkTransactions"),
            QStringList{"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount",
                        "UserID", "RoomID", "DrCr", "ARCode", "Slot13", "AccountNum", "PackageMark", "PackageValue",
                        "DisbursementType", "ARTransDate", "ORDate", "TransDate"});

        static const char* const kNationalities[] = {"01", "01", "01", "01", "02", "03"};
        static const char* const kReligions[] = {"01", "01", "02", "03", "04", "05"};
        static const char* const kOccupations[] = {"TEACHER", "DRIVER", "CLERK", "FARMER", "VENDOR", "NURSE",
                                                   "ENGINEER", "STUDENT", "NONE", "RETIRED", "MECHANIC", "COOK"};
        static const char* const kRelations[] = {"SPOUSE", "SON", "DAUGHTER", "MOTHER", "FATHER", "SIBLING"};
        const QDate today = m_now.date();
        int admissionNo = 300000;
        int visitNo = 500000;

        for (int p = 0; p < m_options.patients; ++p) {
            const QString hospNum = idText(QString(), 100001 + p, 8);
            const QChar sex = m_dice.percent(52) ? QLatin1Char('F') : QLatin1Char('M');
            const QString last = lastName();
            const QDate born = today.addDays(-m_dice.between(200, 85 * 365));
            const int age = ageText(born, today).toInt();
            const QString civil = age < 18 ? QStringLiteral("0") : QString::number(m_dice.between(1, 5) > 3 ? m_dice.between(3, 5) : m_dice.between(1, 2));
            const bool withCompany = age >= 18 && m_dice.percent(55);
            const Company* company = withCompany ? &m_dice.pick(m_companies) : nullptr;
            const QString usualAccount = company ? company->code : hospNum;
            master.insert({hospNum, last, firstName(sex), lastName(), street(), word(2), m_dice.pick(m_zipCodes),
                           QString(sex), born, QString::number(age), civil,
                           age >= 18 ? digitGroups({2, 7, 1}) : QString(), townName(30, 2),
                           m_dice.pick(kNationalities), m_dice.pick(kReligions), usualAccount,
                           m_dice.percent(3) ? "B" : "", phone(), age >= 18 ? m_dice.pick(kOccupations) : "STUDENT",
                           civil == QLatin1String("2") ? fullName() : QString(), firstName(QLatin1Char('M')) + QLatin1Char(' ') + last,
                           fullName(QLatin1Char('F')), company ? company->name : QString(),
                           fullName(), phone(), m_dice.pick(kRelations)});

            const bool second = m_dice.percent(40);
            const bool third = m_dice.percent(10);
            const int encounters = 1 + (second ? 1 : 0) + (third ? 1 : 0);
            for (int e = 0; e < encounters; ++e) {
                Account a;
                a.hospNum = hospNum;
                a.inPatient = m_dice.percent(45);
                a.idnum = a.inPatient ? QString::number(++admissionNo) : idText(QStringLiteral("P"), ++visitNo, 6);
                const bool companyPays = company && m_dice.percent(80);
                a.account = companyPays ? company->code : hospNum;
                a.klass = companyPays ? company->klass : QString();
                a.doctor = m_dice.pick(m_doctors);
                const QDate day = today.addDays(-m_dice.between(0, 540));
                a.admitted = std::min(timeOn(day, 6, 21), m_now.addSecs(-3600));
                if (a.inPatient) {
                    a.room = roomNumber();
                    const QDateTime out = timeOn(day.addDays(m_dice.between(1, 14)), 8, 18);
                    if (out < m_now)
                        a.discharged = out;
                } else {
                    a.discharged = a.admitted.addSecs(m_dice.between(1, 5) * 3600);
                    if (a.discharged > m_now)
                        a.discharged = m_now;
                }
                const QString ageThen = ageText(born, day);
                const db::Value dcr = a.discharged.isValid() ? db::Value(a.discharged) : db::Value::null();
                const bool guarantor = a.inPatient && m_dice.percent(40);
                if (a.inPatient)
                    admissions.insert({a.idnum, hospNum, a.admitted, dcr, dcr, a.account, ageThen, a.room, a.doctor,
                                       kClerkUser, kClerkUser, kClerkUser,
                                       centavos(companyPays ? std::int64_t(m_dice.between(1, 10)) * 500000 : 0),
                                       guarantor ? fullName() : QString(), guarantor ? street() : QString(),
                                       guarantor ? phone() : QString(), false, m_dice.percent(60), false, false});
                else
                    visits.insert({a.idnum, hospNum, a.admitted, dcr, dcr, a.account, a.doctor, false, false, false, false,
                                   kClerkUser, kClerkUser, kClerkUser});

                // Most discharged encounters with something left to collect are registered as
                // receivable accounts, some of them from a beginning balance.
                if (a.discharged.isValid() && m_dice.percent(65))
                    receivable(a, ageThen, guarantor, accounts);
            }
        }
    }

    void line(const Account& a, const QString& ref, const Code& c, const QString& item, double quantity,
              std::int64_t amount, const QString& user, const QString& room, const QString& arCode, QDateTime when)
    {
        if (when > m_now)
            when = m_now;
        m_lines->insert({a.inPatient ? "I" : "O", a.idnum, a.hospNum, ref, c.id, item, quantity, centavos(amount), user,
                         room, QString(QLatin1Char(c.side)), arCode, QString(), a.account, QString(), QString(),
                         QString(), db::Value::null(), db::Value::null(), when});
        m_lastLine = std::max(m_lastLine, when);
    }

    void receivable(const Account& a, const QString& age, bool guarantor, DemoTable& accounts)
    {
        const QString user = m_dice.percent(50) ? QString::fromLatin1(kDemoUser) : QString::fromLatin1(kClerkUser);
        const QDateTime posted = std::min(m_now, a.discharged.addSecs(m_dice.between(1, 72) * 3600));
        m_lastLine = posted;
        std::int64_t hospitalBill = 0;
        std::map<QString, std::int64_t> fees;

        if (m_dice.percent(15)) {
            // Registered from a beginning balance: one BF line, one MD line per doctor.
            const std::int64_t bill = amount(2000, 80000);
            line(a, QString(), code("BF"), QString(), 1, bill, user, QStringLiteral("OPD"), QString(), posted);
            hospitalBill += bill;
            const std::int64_t fee = std::int64_t(m_dice.between(10, 250)) * 10000;
            line(a, QString(), code("MD"), a.doctor, 1, fee, user, QStringLiteral("OPD"), QString(), posted);
            fees[a.doctor] += fee;
        } else {
            static const char* const kInPatient[] = {"LB", "LB", "XR", "PH", "PH", "PH", "CS", "CS", "US", "CT", "OR", "HS", "PT", "MS"};
            static const char* const kOutPatient[] = {"LB", "LB", "XR", "PH", "CS", "US", "ER", "ER", "PT", "HS"};
            const qint64 stay = std::max<qint64>(1, a.admitted.daysTo(a.discharged));
            if (a.inPatient) {
                const Code& rb = code("RB");
                const std::int64_t room = amount(rb.lowPesos, rb.highPesos) * stay;
                line(a, chargeSlip(), rb, QString(), double(stay), room, user, a.room, QLatin1String(rb.arCode), a.discharged);
                hospitalBill += room;
            }
            const int slips = a.inPatient ? m_dice.between(2, 5) : m_dice.between(1, 2);
            for (int s = 0; s < slips; ++s) {
                const QString slip = chargeSlip();
                const QDateTime when = a.admitted.addSecs(qint64(m_dice.between(0, 100)) * a.admitted.secsTo(a.discharged) / 100);
                const int count = m_dice.between(1, 3);
                for (int l = 0; l < count; ++l) {
                    const Code& c = code(a.inPatient ? m_dice.pick(kInPatient) : m_dice.pick(kOutPatient));
                    const int quantity = qstrcmp(c.location, "PHARM") == 0 || qstrcmp(c.location, "CSR") == 0 ? m_dice.between(1, 4) : 1;
                    const std::int64_t value = amount(c.lowPesos, c.highPesos);
                    const QString item = c.withItems ? idText(QLatin1String(c.id), m_dice.between(1, 60), 4) : QString();
                    line(a, slip, c, item, quantity, value, user, a.room, QLatin1String(c.arCode), when);
                    hospitalBill += value;
                    // Now and then a line is corrected: the same line again, negated, under
                    // the code's adjustment account.
                    if (m_dice.percent(3)) {
                        line(a, slip, c, item, quantity, -value, user, a.room, QLatin1String(c.adjustCode),
                             when.addSecs(m_dice.between(1, 48) * 3600));
                        hospitalBill -= value;
                    }
                }
            }
            const int doctors = m_dice.percent(30) ? 2 : 1;
            for (int d = 0; d < doctors; ++d) {
                const QString doctor = d == 0 ? a.doctor : m_dice.pick(m_doctors);
                const Code& md = code("MD");
                const std::int64_t fee = std::int64_t(m_dice.between(md.lowPesos / 100, md.highPesos / 100)) * 10000;
                line(a, QString(), md, doctor, 1, fee, user, a.room, QLatin1String(md.arCode), a.discharged);
                fees[doctor] += fee;
            }
        }

        // Collections: older accounts are more often settled, recent ones seldom.
        const qint64 ageDays = a.discharged.daysTo(m_now);
        const int roll = m_dice.between(0, 99);
        const int paidShare = ageDays < 30 ? (roll < 80 ? 0 : 50) : roll < 35 ? 100 : roll < 65 ? m_dice.between(20, 80) : 0;
        std::int64_t hospitalOpen = hospitalBill;
        std::int64_t feesOpen = 0;
        for (auto& [doctor, fee] : fees)
            feesOpen += fee;
        // A collection falls on one day after discharge; one that would lie in the future has
        // not happened yet.
        const QDateTime paid = a.discharged.addDays(m_dice.between(15, 120));
        if (paidShare > 0 && hospitalBill > 0 && paid <= m_now) {
            const std::int64_t part = hospitalBill * paidShare / 100;
            const QString receipt = QString::number(++m_receipt);
            auto post = [&](const char* id, const QString& ref, const QString& item, std::int64_t value, const QDateTime& when) {
                const Code& c = code(id);
                line(a, ref, c, item, 1, value, user, QString(), QLatin1String(c.arCode), when);
            };
            if (a.klass == QLatin1String("EMP")) {
                // Salary deduction in monthly instalments, as far as the months have come.
                const int months = m_dice.between(2, 4);
                for (int m = 0; m < months && paid.addMonths(m) <= m_now; ++m) {
                    const std::int64_t share = m + 1 < months ? part / months : part - part / months * (months - 1);
                    post("SD", QString(), QString(), share, paid.addMonths(m));
                    hospitalOpen -= share;
                }
            } else if (a.klass.isEmpty()) {
                post("PY", receipt, QString(), part, paid);
                hospitalOpen -= part;
            } else {
                const std::int64_t tax = part * 2 / 100;
                post("CP", receipt, QString(), part - tax, paid);
                post("WT", receipt, QString(), tax, paid);
                hospitalOpen -= part;
            }
            for (auto& [doctor, fee] : fees) {
                const std::int64_t feePart = fee * paidShare / 100;
                if (feePart == 0)
                    continue;
                if (a.klass.isEmpty()) {
                    post("FP", receipt, doctor, feePart, paid);
                } else if (a.klass == QLatin1String("EMP")) {
                    post("SF", QString(), doctor, feePart, paid);
                } else {
                    const std::int64_t tax = feePart / 10;
                    post("FP", receipt, doctor, feePart - tax, paid);
                    post("66", receipt, doctor, tax, paid);
                }
                feesOpen -= feePart;
            }
        }

        // Long-unpaid accounts drift into doubtful (1) and bad (2) debts.
        int status = 0;
        if (hospitalOpen + feesOpen > 0 && ageDays > 180 && m_dice.percent(30))
            status = ageDays > 365 ? 2 : 1;
        const bool company = !a.klass.isEmpty();
        accounts.insert({a.idnum, a.hospNum, a.admitted, a.discharged, a.discharged, a.discharged.addDays(30), a.account,
                         age, guarantor ? fullName() : QString(), guarantor ? street() : QString(),
                         guarantor ? word(2) + QStringLiteral(" CORP.") : QString(), guarantor ? phone() : QString(),
                         guarantor ? street() : QString(),
                         centavos(company ? std::int64_t(m_dice.between(1, 10)) * 500000 : 0), centavos(0), centavos(0), centavos(0),
                         user, posted, std::int16_t(status), m_lastLine, user, false});
    }

    // The guarantors named on the first receivable accounts that have one also enter the
    // guarantor file, so that the inquiry by guarantor finds their accounts. No dice are drawn:
    // the rows before stay as they were.
    void guarantorsOfAccounts()
    {
        const std::vector<db::Recordset> found = m_server.execute(QStringLiteral(
            "Select GuarantorName, GuarantorAddress, GuarantorEmployer, GuarantorTelNum From Billing..tbVelkMaster "
            "Where isnull(GuarantorName, '') <> '' Order By IDNum"));
        if (found.empty())
            return;
        DemoTable t(m_server, QStringLiteral("Patient_Data..tbPatientGuarantor"),
                    {"GuarantorID", "GuarantorName", "GuarantorAddress", "GuarantorEmployer", "GuarantorTelNum"});
        int next = 101;
        for (const auto& row : found.front().rows()) {
            if (next > 104)
                break;
            t.insert({QStringLiteral("G%1").arg(next++, 4, 10, QLatin1Char('0')), row[0], row[1], row[2], row[3]});
        }
    }

    // Rows that give each search of the patient lists something to find, drawn from a stream
    // of their own after every earlier row: three families with the hospital's common last
    // names (demoFamilyPatients), each with a patient still admitted, discharged
    // in-patients, out-patient visits, a patient with several admissions and a blocklisted
    // patient; an invoice that covers two of their accounts and a cancelled one; the
    // collectors; a request still pending on a visit.
    // A stream of draws of its own for a later part of the demo: the demo's seed mixed with the
    // part's name (FNV-1a), so that the part's rows neither repeat nor move the earlier ones.
    static quint32 streamName(std::string_view name)
    {
        quint32 stream = 2166136261u;
        for (const char c : name)
            stream = (stream ^ quint32(quint8(c))) * 16777619u;
        return stream;
    }

    // The number part of the largest number a statement reads (after `skip` leading characters);
    // 0 when there is none.
    int lastNumber(const QString& sql, int skip)
    {
        const std::vector<db::Recordset> r = m_server.execute(sql);
        return r.empty() || r.front().eof() || r.front().field(0).isNull() ? 0 : r.front().field(0).text().mid(skip).toInt();
    }

    // The tables that later parts of the demo add patients, encounters and accounts to.
    struct EncounterTables {
        explicit EncounterTables(Server& server)
            : master(server, QStringLiteral("Patient_Data..tbMaster"),
                     {"HospNum", "LastName", "FirstName", "MiddleName", "Housestreet", "Barangay", "ZipCode", "Sex",
                      "BirthDate", "Age", "CivilStatus", "Nationality", "Religion", "AccountNum", "PatientStatus",
                      "TelNumber"}),
              admissions(server, QStringLiteral("Patient_Data..tbPatient"),
                         {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "Age", "RoomID",
                          "AttendingDoctor1", "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple"}),
              visits(server, QStringLiteral("Patient_Data..tbOutPatient"),
                     {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "Doctor1", "isMultiple",
                      "AdmittingClerk", "BillingClerk", "DischargeClerk"}),
              accounts(server, QStringLiteral("Billing..tbVelkMaster"),
                       {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "Age",
                        "UserID", "PostedDate", "AccountStatus", "LastUpdateAR", "UpdatedBy"})
        {
        }
        DemoTable master;
        DemoTable admissions;
        DemoTable visits;
        DemoTable accounts;
    };

    // What the statements of account show besides the lines: footer lines written by two users
    // (the demo user and the clerk) on some discharged accounts, and one admission consolidated
    // with a visit of its patient, for the window's caption. Existing rows keep their figures.
    void statementRows()
    {
        Dice dice(m_options.seed ^ streamName("statements"));
        static const char* const kFirst[] = {"PLEASE PAY AT THE CASHIER'S OFFICE", "PLEASE SETTLE WITHIN 30 DAYS",
                                             "CHECKS PAYABLE TO THE HOSPITAL"};
        static const char* const kSecond[] = {"FOR INQUIRIES CALL THE CREDIT AND COLLECTION OFFICE",
                                              "THANK YOU FOR CHOOSING OUR HOSPITAL", "PHIC BENEFIT ALREADY DEDUCTED"};
        const std::vector<db::Recordset> accounts = m_server.execute(QStringLiteral(
            "Select IDNum, DcrDate From Billing..tbVelkMaster Where DcrDate is not null Order By IDNum"));
        DemoTable footers(m_server, QStringLiteral("Billing..tbVelkSOAFooter"),
                          {"IDNum", "LineNum", "FooterText", "UserID", "UpdatedAt"});
        bool first = true;
        for (const auto& row : accounts.front().rows()) {
            if (!first && !dice.percent(12))
                continue;
            const QDateTime written = row[1].toDate().addDays(dice.between(1, 5));
            footers.insert({row[0], 1, QLatin1String(dice.pick(kFirst)), QLatin1String(kDemoUser), written});
            footers.insert({row[0], 2, QLatin1String(dice.pick(kSecond)), QLatin1String(kClerkUser), written.addSecs(600)});
            first = false;
        }
        // The latest patient with both an admission and a visit has the visit carried into it.
        const std::vector<db::Recordset> pair = m_server.execute(QStringLiteral(
            "Select top 1 P.IDNum, O.IDNum From Patient_Data..tbPatient P "
            "Join Patient_Data..tbOutPatient O On O.HospNum = P.HospNum "
            "Where P.OPDIdnum is null Order By P.HospNum Desc, P.IDNum Desc, O.IDNum Desc"));
        if (!pair.empty() && !pair.front().eof())
            m_server.run(QStringLiteral("Update Patient_Data..tbPatient set OPDIdnum = ? where IDNum = ?"),
                         {pair.front().rows().front()[1], pair.front().rows().front()[0]});
    }

    void patientListRows()
    {
        Dice dice(m_options.seed ^ streamName("patient lists"));
        std::swap(m_dice, dice); // the name and date helpers draw from this stream now

        // The demo's numbers all have one length, so the largest text is the largest number.
        int hospNo = 100000 + m_options.patients;
        int admissionNo = std::max(300000, lastNumber(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"), 0));
        int visitNo = std::max(500000, lastNumber(QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient"), 1));

        EncounterTables t(m_server);
        DemoTable& master = t.master;
        DemoTable& admissions = t.admissions;
        DemoTable& visits = t.visits;
        DemoTable& accounts = t.accounts;
        struct Invoiced {
            QString idnum, account;
            bool inPatient;
        };
        std::vector<Invoiced> invoiceable;
        QString visitToRequest;

        static const char* const kCommon[] = {"BAROSA", "DELMORE", "SANTARO"};
        const int count = demoFamilyPatients(m_options.patients);
        const QDate today = m_now.date();
        for (int p = 0; p < count; ++p) {
            const int place = p / int(std::size(kCommon)); // the patient's place in the family
            const QString hospNum = idText(QString(), ++hospNo, 8);
            const QChar sex = m_dice.percent(50) ? QLatin1Char('F') : QLatin1Char('M');
            const QDate born = today.addDays(-m_dice.between(20 * 365, 80 * 365));
            const Company* company = m_dice.percent(50) ? &m_dice.pick(m_companies) : nullptr;
            const QString account = company ? company->code : hospNum;
            master.insert({hospNum, kCommon[p % std::size(kCommon)], firstName(sex), lastName(), street(), word(2),
                           m_dice.pick(m_zipCodes), QString(sex), born, ageText(born, today), QStringLiteral("1"),
                           QStringLiteral("01"), QStringLiteral("01"), account, place == 1 ? "B" : "", phone()});

            // Place 0: still admitted; place 2: three admissions; place 3 begins with a visit;
            // the others one to two encounters of either kind.
            const int encounters = place == 2 ? 3 : place == 0 ? 1 : m_dice.between(1, 2);
            for (int e = 0; e < encounters; ++e) {
                const bool inPatient = place == 0 || place == 2 ? true : place == 3 && e == 0 ? false : m_dice.percent(50);
                const QString idnum = inPatient ? QString::number(++admissionNo) : idText(QStringLiteral("P"), ++visitNo, 6);
                const QDate day = place == 0 ? today.addDays(-m_dice.between(0, 5)) : today.addDays(-m_dice.between(10, 500));
                const QDateTime admitted = std::min(timeOn(day, 6, 21), m_now.addSecs(-3600));
                QDateTime discharged;
                if (place != 0)
                    discharged = inPatient ? timeOn(day.addDays(m_dice.between(1, 10)), 8, 18)
                                           : admitted.addSecs(m_dice.between(1, 5) * 3600);
                if (discharged.isValid() && discharged > m_now)
                    discharged = m_now;
                const db::Value dcr = discharged.isValid() ? db::Value(discharged) : db::Value::null();
                const QString doctor = m_dice.pick(m_doctors);
                if (inPatient)
                    admissions.insert({idnum, hospNum, admitted, dcr, dcr, account, ageText(born, day),
                                       roomNumber(), doctor,
                                       kClerkUser, kClerkUser, kClerkUser, false});
                else
                    visits.insert({idnum, hospNum, admitted, dcr, dcr, account, doctor, false, kClerkUser, kClerkUser,
                                   kClerkUser});
                if (!inPatient && !discharged.isValid())
                    continue;
                if (!inPatient && visitToRequest.isEmpty())
                    visitToRequest = idnum;
                if (!discharged.isValid() || !m_dice.percent(70))
                    continue;
                // A receivable account from a beginning balance.
                const QDateTime posted = std::min(m_now, discharged.addSecs(3600));
                Account a;
                a.idnum = idnum;
                a.hospNum = hospNum;
                a.account = account;
                a.inPatient = inPatient;
                const std::int64_t bill = amount(1500, 60000);
                line(a, QString(), code("BF"), QString(), 1, bill, QString::fromLatin1(kClerkUser), QString(), QString(),
                     posted);
                accounts.insert({idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), account,
                                 ageText(born, day), kClerkUser, posted, std::int16_t(0), posted, kClerkUser});
                if (company && invoiceable.size() < 3)
                    invoiceable.push_back({idnum, account, inPatient});
            }
        }

        DemoTable invoices(m_server, QStringLiteral("Billing..tbVelkInvoiceMaster"),
                           {"InvoiceNumber", "PatientType", "AccountNum", "InvoiceDate", "UserID", "Status", "CancelledDate",
                            "CancelledBy"});
        DemoTable stamps(m_server, QStringLiteral("Billing..tbVelkInvoiceDetail"),
                         {"InvoiceNum", "PatientType", "IDNum", "AccountNum", "HospitalBill", "ProfessionalFee"});
        int invoiceNo = 0;
        for (const Invoiced& i : invoiceable) {
            // The first account's first invoice was cancelled and issued again.
            const bool again = invoiceNo == 0;
            const QString type = i.inPatient ? QStringLiteral("I") : QStringLiteral("O");
            for (int n = 0; n < (again ? 2 : 1); ++n) {
                const QString number = idText(QString(), ++invoiceNo, 8);
                const bool cancelled = again && n == 0;
                const QDateTime when = m_now.addDays(-m_dice.between(1, 9));
                invoices.insert({number, type, i.account, when, kClerkUser, cancelled ? "C" : "",
                                 cancelled ? db::Value(when.addSecs(600)) : db::Value::null(),
                                 cancelled ? db::Value(kClerkUser) : db::Value::null()});
                stamps.insert({number, type, i.idnum, i.account, centavos(amount(1500, 60000)), centavos(0)});
            }
        }

        DemoTable(m_server, QStringLiteral("Billing..tbVelkCollectors"),
                  {"Firstcollector", "SecondCollector", "ThirdCollector", "FourthCollector", "FifthCollector"})
            .insert({fullName(), fullName(), fullName(), QString(), QString()});
        if (!visitToRequest.isEmpty())
            DemoTable(m_server, QStringLiteral("Billing..tbVelkPendingRequest"),
                      {"RequestNum", "IDNum", "RevenueID", "ItemID", "RequestDate", "Status"})
                .insert({QStringLiteral("RQ000001"), visitToRequest, "LB", QStringLiteral("LB0007"), m_now.addSecs(-1800),
                         "P"});
        std::swap(m_dice, dice);
    }

    // The patients the ledger's demo dresses (demoLedgerPatients), drawn from a stream of their
    // own and numbered after every earlier row: discharged admissions and visits, most of them
    // charged to a company, each a receivable account with hospital lines and a doctor's fee,
    // still unpaid; some of the older ones doubtful or bad debts. No charge slip or receipt
    // number is used, so the counters stay as they were. Returns the first hospital number
    // given, empty when none.
    QString ledgerRows()
    {
        const int count = demoLedgerPatients(m_options.patients);
        if (count == 0)
            return QString();
        Dice dice(m_options.seed ^ streamName("ledger patients"));
        std::swap(m_dice, dice); // the name and date helpers draw from this stream now

        int hospNo = 100000 + m_options.patients + demoFamilyPatients(m_options.patients);
        int admissionNo = std::max(300000, lastNumber(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"), 0));
        int visitNo = std::max(500000, lastNumber(QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient"), 1));

        EncounterTables t(m_server);
        DemoTable& master = t.master;
        DemoTable& admissions = t.admissions;
        DemoTable& visits = t.visits;
        DemoTable& accounts = t.accounts;

        static const char* const kCharges[] = {"LB", "LB", "XR", "PH", "PH", "CS", "US", "HS"};
        const QDate today = m_now.date();
        QString first;
        for (int p = 0; p < count; ++p) {
            const QString hospNum = idText(QString(), ++hospNo, 8);
            if (first.isEmpty())
                first = hospNum;
            const QChar sex = m_dice.percent(50) ? QLatin1Char('F') : QLatin1Char('M');
            const QDate born = today.addDays(-m_dice.between(20 * 365, 80 * 365));
            const Company* company = m_dice.percent(75) ? &m_dice.pick(m_companies) : nullptr;
            const QString usual = company ? company->code : hospNum;
            master.insert({hospNum, lastName(), firstName(sex), lastName(), street(), word(2), m_dice.pick(m_zipCodes),
                           QString(sex), born, ageText(born, today), QStringLiteral("1"), QStringLiteral("01"),
                           QStringLiteral("01"), usual, "", phone()});
            // The first patients' first encounters are admissions, so that a small demo has
            // the admissions the ledger's features need.
            const int encounters = m_dice.between(1, 2);
            for (int e = 0; e < encounters; ++e) {
                Account a;
                a.hospNum = hospNum;
                a.inPatient = p < 4 && e == 0 ? true : m_dice.percent(65);
                a.idnum = a.inPatient ? QString::number(++admissionNo) : idText(QStringLiteral("P"), ++visitNo, 6);
                a.account = company ? company->code : hospNum;
                a.klass = company ? company->klass : QString();
                a.doctor = m_dice.pick(m_doctors);
                const QDate day = today.addDays(-m_dice.between(20, 500));
                a.admitted = timeOn(day, 6, 21);
                a.discharged = a.inPatient ? timeOn(day.addDays(m_dice.between(1, 10)), 8, 18)
                                           : a.admitted.addSecs(m_dice.between(1, 5) * 3600);
                a.discharged = std::min(a.discharged, m_now);
                const QString ageThen = ageText(born, day);
                if (a.inPatient) {
                    a.room = roomNumber();
                    admissions.insert({a.idnum, hospNum, a.admitted, a.discharged, a.discharged, a.account, ageThen, a.room,
                                       a.doctor, kClerkUser, kClerkUser, kClerkUser, false});
                } else {
                    visits.insert({a.idnum, hospNum, a.admitted, a.discharged, a.discharged, a.account, a.doctor, false,
                                   kClerkUser, kClerkUser, kClerkUser});
                }
                const QDateTime posted = std::min(m_now, a.discharged.addSecs(3600));
                if (a.inPatient) {
                    const Code& rb = code("RB");
                    const qint64 stay = std::max<qint64>(1, a.admitted.daysTo(a.discharged));
                    line(a, QString(), rb, QString(), double(stay), amount(rb.lowPesos, rb.highPesos) * stay,
                         QString::fromLatin1(kClerkUser), a.room, QLatin1String(rb.arCode), a.discharged);
                }
                const int charges = m_dice.between(2, 4);
                for (int l = 0; l < charges; ++l) {
                    const Code& c = code(m_dice.pick(kCharges));
                    const QString item = c.withItems ? idText(QLatin1String(c.id), m_dice.between(1, 60), 4) : QString();
                    line(a, QString(), c, item, 1, amount(c.lowPesos, c.highPesos), QString::fromLatin1(kClerkUser),
                         a.inPatient ? a.room : QStringLiteral("OPD"), QLatin1String(c.arCode), a.discharged);
                }
                const Code& md = code("MD");
                line(a, QString(), md, a.doctor, 1, std::int64_t(m_dice.between(md.lowPesos / 100, md.highPesos / 100)) * 10000,
                     QString::fromLatin1(kClerkUser), a.inPatient ? a.room : QStringLiteral("OPD"), QLatin1String(md.arCode),
                     a.discharged);
                const qint64 ageDays = a.discharged.daysTo(m_now);
                const int status = ageDays > 180 && m_dice.percent(40) ? (ageDays > 365 ? 2 : 1) : 0;
                accounts.insert({a.idnum, hospNum, a.admitted, a.discharged, a.discharged, a.discharged.addDays(30), a.account,
                                 ageThen, kClerkUser, posted, std::int16_t(status), posted, kClerkUser});
            }
        }
        std::swap(m_dice, dice);
        return first;
    }

    QString chargeSlip() { return QStringLiteral("C%1AR").arg(++m_chargeSlip); }

    void counters()
    {
        // The charge-slip counter continues after the slips the demo used; the series the
        // client starts itself when the table is empty are started here.
        DemoTable(m_server, QStringLiteral("Billing..tbBillChargeSlip"), {"LastChargeSlipNumber"}).insert({m_chargeSlip});
        DemoTable(m_server, QStringLiteral("Billing..tbBillRefundVoucherNumber"), {"LastRVNum"}).insert({0});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkCommissionNumber"), {"LastCommissionNum"}).insert({0});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkLastCommissionNum"), {"LastCommissionNum"}).insert({0});
        DemoTable(m_server, QStringLiteral("Billing..tbVelkLastEndorsementNumber"), {"LastInvoiceNum"}).insert({0});
    }

    static constexpr const char* kHospital = "KORVANE MEDICAL CENTER";

    Server& m_server;
    const DemoOptions& m_options;
    Dice m_dice;
    QDateTime m_now;
    QDateTime m_lastLine;
    std::vector<QString> m_zipCodes;
    std::vector<Company> m_companies;
    std::vector<QString> m_doctors;
    std::unique_ptr<DemoTable> m_lines;
    int m_chargeSlip = 0;
    int m_receipt = 700000;
};

} // namespace

int demoFamilyPatients(int patients) { return patients >= 20 ? std::clamp(patients / 4, 12, 4000) : 0; }

int demoLedgerPatients(int patients) { return patients >= 20 ? std::clamp(patients / 10, 8, 2000) : 0; }

void fillDemo(Server& server, const DemoOptions& options)
{
    if (options.patients < 0)
        throw db::Error(QStringLiteral("The number of demo patients cannot be negative."));
    // The whole demo is one transaction: with SQLite's usual page cache its pages would spill
    // to the log and be read back many times over, which makes a large demo cost far more than
    // its size. The cache is lent for the fill alone (the pages it holds are only allocated as
    // the fill reaches them).
    struct PageCache {
        sqlite3* db;
        int before = -2000;
        explicit PageCache(sqlite3* h) : db(h)
        {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                before = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            sqlite3_exec(db, "PRAGMA cache_size = -1048576", nullptr, nullptr, nullptr);
        }
        ~PageCache() { sqlite3_exec(db, QByteArray("PRAGMA cache_size = " + QByteArray::number(before)).constData(), nullptr, nullptr, nullptr); }
    } cache(server.handle());
    const bool own = !server.inTransaction();
    // The file has its schema and nothing else yet: under a rollback journal the fill's pages go
    // to the file once, at the commit, and the journal keeps only the few pages the file had;
    // the log would take every page and its checkpoint copy each again. Either way the fill is
    // in the file whole or not at all. The file goes back to its log after the fill.
    struct Journal {
        sqlite3* db;
        bool changed = false;
        static QByteArray mode(sqlite3* db, const char* sql)
        {
            sqlite3_stmt* st = nullptr;
            QByteArray out;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
            sqlite3_finalize(st);
            return out;
        }
        Journal(sqlite3* h, bool own) : db(h)
        {
            // Another connection to the file keeps it in its log.
            if (own && mode(db, "PRAGMA journal_mode") == "wal")
                changed = mode(db, "PRAGMA journal_mode = DELETE") == "delete";
        }
        void restore()
        {
            if (changed && mode(db, "PRAGMA journal_mode = WAL") != "wal")
                throw db::Error(QStringLiteral("The demo's file cannot go back to its log: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
            changed = false;
        }
        ~Journal()
        {
            if (changed)
                mode(db, "PRAGMA journal_mode = WAL");
        }
    } journal(server.handle(), own);
    if (own)
        server.begin();
    try {
        Generator(server, options).run();
        if (own)
            server.commit();
    } catch (...) {
        if (own && server.inTransaction())
            server.rollback();
        throw;
    }
    journal.restore();
}

} // namespace server
