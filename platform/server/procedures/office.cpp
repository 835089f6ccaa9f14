/*
 * Builds the setup with which the engine opens the office's database. Both openOffice overloads
 * end in setupWith, so they differ only in their schema files; databases, retired names and
 * procedures are the same. The compiled-in files are read before Server::open runs, so an
 * unreadable one throws before the database is opened.
 */
#include "platform/server/procedures/office.h"
#include "platform/db/error.h"
#include <QDir>
#include <QFile>

namespace server {

namespace {

Server::Setup setupWith(std::vector<Server::SchemaFile> schemaFiles)
{
    Server::Setup setup;
    // The procedures' SQL and registrations use these names (Patient_Data..tbPatient), so a rename
    // here must be made there too.
    setup.databases = {QStringLiteral("Billing"), QStringLiteral("Patient_Data"), QStringLiteral("Build_File"),
                       QStringLiteral("Prepaid"), QStringLiteral("Accounting"), QStringLiteral("Password"),
                       QStringLiteral("Station")};
    setup.defaultDatabase = QStringLiteral("Billing");
    setup.schemaFiles = std::move(schemaFiles);
    // Files earlier versions of the program applied and later ones renamed or took out.
    setup.retiredFiles = {QStringLiteral("0221_Billing_hmo_item_shares.sql"),
                          QStringLiteral("0590_Billing_revenue_charges_without_beginning_balances.sql")};
    setup.installProcedures = registerAllProcedures;
    return setup;
}

} // namespace

Server::Setup officeSetup() { return setupWith(officeSchemaFiles()); }

std::unique_ptr<Server> openOffice(const QString& path) { return Server::open(path, officeSetup()); }

std::unique_ptr<Server> openOffice(const QString& path, const std::vector<Server::SchemaFile>& schemaFiles)
{
    return Server::open(path, setupWith(schemaFiles));
}

std::vector<Server::SchemaFile> officeSchemaFiles()
{
    std::vector<Server::SchemaFile> out;
    const QDir dir(QStringLiteral(":/schema"));
    // Names sort as text, so the number prefix needs its leading zeros: "0590_" comes before
    // "1000_", but "590_" would come after it. A missing folder gives an empty list, not an error.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("Cannot read the schema file %1.").arg(name));
        // Keeps the bare file name, the form retiredFiles also uses.
        out.emplace_back(name, QString::fromUtf8(f.readAll()));
    }
    return out;
}

void registerAllProcedures(Registry& r)
{
    // Procedures that call others, as sp_VELK_SaveCharges_Discount does, look them up by name when
    // run, so a group left out here shows only then.
    registerShellProcedures(r);
    registerSuiteProcedures(r);
    registerReportShellProcedures(r);
    registerPatientsProcedures(r);
    registerPatientListProcedures(r);
    registerLedgerProcedures(r);
    registerStatementsProcedures(r);
    registerPaymentsProcedures(r);
    registerAccountSplitProcedures(r);
    registerBreakdownProcedures(r);
    registerAdjustmentsProcedures(r);
    registerCompaniesProcedures(r);
    registerCollectionsProcedures(r);
    registerDataAccessProcedures(r);
    registerDoctorsProcedures(r);
    registerDoctorFileProcedures(r);
    registerReportsPeriodProcedures(r);
    registerRentalsProcedures(r);
    registerRentalDocumentProcedures(r);
    registerReportsAccountsProcedures(r);
    registerAgingPostingProcedures(r);
    registerReportsCodeListProcedures(r);
}

} // namespace server
