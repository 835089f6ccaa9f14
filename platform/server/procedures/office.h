#pragma once
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QString>
#include <memory>
#include <vector>

namespace server {

// The hospital's own database on the embedded engine: its seven databases, the schema files of
// the office's tables, views and triggers, and every subsystem's stored procedures and
// functions. The engine knows none of them; every program and test that wants the office's
// database opens it here.

// Opens (creating when missing) the file, or an in-memory database for ":memory:", with every
// procedure registered, and brings its schema to the current version from the schema files
// compiled into the program. Throws db::Error when it cannot.
std::unique_ptr<Server> openOffice(const QString& path);
// The same with the given schema files instead (tests, tools).
std::unique_ptr<Server> openOffice(const QString& path, const std::vector<Server::SchemaFile>& schemaFiles);

// The schema files compiled into the program (":/schema/*.sql"), in name order.
std::vector<Server::SchemaFile> officeSchemaFiles();

// All the office hands the engine: its databases (a name without one is Billing's), the schema
// files compiled into the program and those retired from it, every procedure.
Server::Setup officeSetup();

// Registers every group below.
void registerAllProcedures(Registry& r);

// Each group of procedures registers itself from one function; office.cpp calls them all.
void registerShellProcedures(Registry& r); // log-in, log-out, rights, charge lines, number series
void registerSuiteProcedures(Registry& r); // the suite components' own (account totals)
void registerReportShellProcedures(Registry& r); // the shell's reports: document look-up, consolidated AR
void registerPatientsProcedures(Registry& r); // account registration, master file, new numbers, head info
void registerPatientListProcedures(Registry& r); // patient lists, activity log, blocklisting, look-ups of the selection
void registerLedgerProcedures(Registry& r); // the patient's ledger: bill, companies, receivable information, late charges, recompute
void registerStatementsProcedures(Registry& r); // the statements of account: footer lines, consolidation
void registerPaymentsProcedures(Registry& r); // payment allocation: receipts, admissions to allocate to, doctors' fees, allocation lines
void registerAccountSplitProcedures(Registry& r); // the split of an account among companies (procs_statements)
void registerBreakdownProcedures(Registry& r); // the bill breakdown: charges and fees with their HMO shares, the shares' store (procs_statements)
void registerAdjustmentsProcedures(Registry& r); // account maintenance: the partition's fee lines, the bill before deductions
void registerCompaniesProcedures(Registry& r); // transmittals: patients to offer, stamps, header, receipt, cancellation
void registerCollectionsProcedures(Registry& r); // collection follow-up: the promissory note's load and save, the doctors' fees it prints
void registerReportsPeriodProcedures(Registry& r); // period reports: the per-patient receivable schedules' work rows
void registerDataAccessProcedures(Registry& r); // the data layer's reads: documents, charge lists, receivables, code files
void registerDoctorsProcedures(Registry& r); // the doctors' fee disbursement desk: the card and check lists
void registerDoctorFileProcedures(Registry& r); // the doctor master file: record, list, registration, rental terms, look-ups
void registerRentalsProcedures(Registry& r); // the doctors' clinic rentals
void registerRentalDocumentProcedures(Registry& r); // referral-discount documents, ER and OB share documents (procs_rental_documents)
void registerReportsAccountsProcedures(Registry& r); // account and collection reports: the work rows they prepare
void registerAgingPostingProcedures(Registry& r); // the company aging posting: balance by age, the quality-objective log
void registerReportsCodeListProcedures(Registry& r); // the collectors and section heads (procs_reports_codelists)


} // namespace server
