#pragma once
#include <QString>
#include <QtGlobal>

namespace server {

class Server;

// A made-up hospital for trying the program and for the tests: settings, users with rights,
// zip codes, companies and HMOs, doctors, line codes, patients with admissions and
// out-patient visits, receivable accounts and their charge lines over the last 18 months
// (counted back from the server's clock). Every name is invented from syllables. The same
// seed, patient count, site code and clock give the same rows (the password hashes aside,
// which are salted at random).
struct DemoOptions {
    quint32 seed = 1;
    int patients = 200;
    // A site code that no rule of the program compares with, so that the demo shows the
    // behaviour every site shares.
    QString site = QStringLiteral("DEMO");
};

// The demo users: log-in name and password.
inline constexpr const char* kDemoUser = "DEMO";         // every right of every program
inline constexpr const char* kDemoPassword = "demo";
inline constexpr const char* kClerkUser = "CLERK";       // a collection clerk: some rights
inline constexpr const char* kClerkPassword = "clerk";
inline constexpr const char* kCashierUser = "CASHIER";   // the cashier: no right in this program
inline constexpr const char* kCashierPassword = "cashier";

// Besides the `patients` of DemoOptions, a demo of 20 patients or more has families with the
// hospital's common last names (BAROSA, DELMORE, SANTARO), so that every search of the patient
// lists finds many rows: this many patients (a quarter of `patients`, at least 12 and at most
// 4000), numbered after the others.
int demoFamilyPatients(int patients);

// After those, such a demo has patients of its own for the patient's ledger (split, invoiced,
// PHIC, flagged, late-charged, remarked and blocklisted accounts): a tenth of `patients`, at
// least 8 and at most 2000, numbered after the families.
int demoLedgerPatients(int patients);

// Fills a database that has the schema and no data yet, in one transaction (rolled back on
// error). Throws db::Error.
void fillDemo(Server& server, const DemoOptions& options = {});

} // namespace server
