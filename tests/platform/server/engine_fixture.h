#pragma once
// A small database of its own for the engine's tests: a few tables in three of the databases,
// a handful of rows, and test procedures and one function, independent of the real schema.
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/engine/registry.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <ostream>

namespace enginetest {

using Rows = std::vector<std::vector<db::Value>>;

inline QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

inline const char* typeName(db::VarType t)
{
    static const char* names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Double", "Currency", "Date", "String"};
    return names[static_cast<int>(t)];
}

inline std::string show(const db::Value& v)
{
    std::string s = typeName(v.type());
    if (!v.isNull() && !v.isEmpty())
        s += "(" + (v.isDate() ? v.toDate().toString(Qt::ISODate) : v.toString()).toStdString() + ")";
    return s;
}

inline std::string show(const Rows& rows)
{
    std::string s;
    for (const auto& r : rows) {
        s += "[";
        for (const auto& v : r)
            s += show(v) + " ";
        s += "]";
    }
    return s;
}

inline std::vector<server::Server::SchemaFile> schemaFiles()
{
    return {{QStringLiteral("0001_test_core.sql"), QStringLiteral(R"(
CREATE TABLE Billing..tbVelkMaster (
    IDNum varchar(10) PRIMARY KEY, HospNum varchar(8), AccountNum varchar(20) NOT NULL DEFAULT 'PERSONAL',
    TransDate datetime, Amount money, isPHIC bit, Points int, Rate float, Remarks varchar(50));
CREATE TABLE Patient_Data..tbMaster (
    HospNum varchar(8) PRIMARY KEY, LastName varchar(30), FirstName varchar(30), MiddleName varchar(30),
    BirthDate datetime, SeqNum varchar(10));
CREATE INDEX ixMasterName ON Patient_Data..tbMaster (LastName, FirstName);
CREATE TABLE Build_File..tbCoCompany (AccountNum varchar(20) PRIMARY KEY CLUSTERED, Company varchar(60), Class char(1));
)")},
            {QStringLiteral("0002_test_counters.sql"), QStringLiteral(R"(
CREATE TABLE BILLING..tbBillChargeSlip (LastChargeSlipNumber int);
CREATE TABLE Patient_Data..tbHospNumCounter (LastNum int NOT NULL);
INSERT INTO Patient_Data..tbHospNumCounter (LastNum) VALUES (0);
CREATE TABLE Billing..tbLog (LogID int IDENTITY(1,1), Remarks varchar(100), LogDate datetime DEFAULT getdate());
CREATE VIEW Billing..vwAccounts AS SELECT IDNum, AccountNum, Amount, TransDate FROM Billing..tbVelkMaster
)")}};
}

// Test procedures and the one function, registered on a server.
inline void registerTestProcedures(server::Registry& r)
{
    using server::ProcCall;
    // Hands its three arguments back as one row, to show what the call bound.
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Echo"),
                   {{QStringLiteral("@a"), db::Value("da")}, {QStringLiteral("@b"), db::Value::null()}, {QStringLiteral("@c"), db::Value(5)}},
                   [](ProcCall& c) {
                       c.results.emplace_back(QStringList{"a", "b", "c"}, Rows{{c.arg(0), c.arg(1), c.arg(2)}});
                   });
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_TwoSets"), {}, [](ProcCall& c) {
        c.results.push_back(c.ctx.query(QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum = ?"), {db::Value("A001")}));
        c.results.push_back(c.ctx.query(QStringLiteral("Select Count(*) as N from Patient_Data..tbMaster")));
    });
    // The next number of a counter through an output parameter, six digits.
    r.addProcedure(QStringLiteral("Patient_Data"), QStringLiteral("sp_Test_GetNewHospNum"),
                   {{QStringLiteral("@HospNum"), db::Value(QString()), true}}, [](ProcCall& c) {
                       c.ctx.exec(QStringLiteral("UPDATE Patient_Data..tbHospNumCounter SET LastNum = LastNum + 1"));
                       const int n = c.ctx.scalar(QStringLiteral("Select LastNum from Patient_Data..tbHospNumCounter")).toLong();
                       c.output = db::Value(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
                   });
    // Stores one account from texts as the windows send them.
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_SaveAccount"),
                   {{QStringLiteral("@IDNum"), db::Value()}, {QStringLiteral("@TransDate"), db::Value()},
                    {QStringLiteral("@Amount"), db::Value()}, {QStringLiteral("@Remarks"), db::Value("")}},
                   [](ProcCall& c) {
                       c.ctx.exec(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, TransDate, Amount, Remarks) VALUES (?, ?, ?, ?)"),
                                  {c.arg(0), c.arg(1), c.arg(2), c.arg(3)});
                   });
    // Writes a row and then fails.
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_FailHalfway"), {}, [](ProcCall& c) {
        c.ctx.exec(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum) VALUES ('HALF')"));
        c.ctx.exec(QStringLiteral("INSERT INTO Billing..tbNoSuchTable (IDNum) VALUES ('HALF')"));
    });
    // Runs far longer than any time limit.
    r.addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Slow"), {}, [](ProcCall& c) {
        c.ctx.query(QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT Count(*) FROM c"));
    });
    r.addFunction(QStringLiteral("Billing"), QStringLiteral("fnTestInvoiceLabel"), 2,
                  [](server::ProcContext& ctx, const std::vector<db::Value>& a) {
                      const db::Value n = ctx.scalar(QStringLiteral("Select Count(*) from Billing..tbVelkMaster where AccountNum = ?"), {a[1]});
                      return db::Value(QStringLiteral("INV-%1-%2-%3").arg(a[0].text(), a[1].text()).arg(n.toLong()));
                  });
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { open(QStringLiteral(":memory:")); }

    void open(const QString& path)
    {
        srv = server::openOffice(path, schemaFiles());
        registerTestProcedures(srv->registry());
        srv->setClock([] { return at(2026, 3, 16, 10, 0, 0); });
        const char* seed[] = {
            "INSERT INTO Billing..tbVelkMaster VALUES ('A001', '000123', 'PERSONAL', '01/05/2024', 250.5, 1, 10, 1.5, 'O''Brien')",
            "INSERT INTO Billing..tbVelkMaster VALUES ('A002', '000124', 'ACME', '01/31/2024 10:00:00', 100, 0, NULL, NULL, NULL)",
            "INSERT INTO Billing..tbVelkMaster VALUES ('12345', '000123', 'ACME', '2024-02-01', 0, 0, 3, 2.0, 'x')",
            "INSERT INTO Patient_Data..tbMaster VALUES ('000123', 'DELA CRUZ', 'JUAN', 'SANTOS', '03/04/1980', 'S1')",
            "INSERT INTO Patient_Data..tbMaster VALUES ('000124', 'DELGADO', 'MARIA', NULL, '12/25/1975', NULL)",
            "INSERT INTO Patient_Data..tbMaster VALUES ('000125', 'SMITH', 'ANNA', 'B', NULL, NULL)",
            "INSERT INTO Build_File..tbCoCompany VALUES ('ACME', 'Acme Corp', 'C')",
            "INSERT INTO Build_File..tbCoCompany VALUES ('PERSONAL', 'Personal', 'P')",
        };
        for (const char* s : seed)
            srv->execute(QString::fromLatin1(s));
    }

    // The work `run` costs as the server counts it (Server::workDone): a guard against runaway
    // work bounds this count, never a clock, so that a busy machine cannot fail it.
    quint64 workOf(const std::function<void()>& run)
    {
        const quint64 before = srv->workDone();
        run();
        return srv->workDone() - before;
    }

    // The time limit's clock moves on by `step` at each look: a time-out then comes after a
    // counted amount of work, however busy the machine is.
    void tickingLimitClock(std::chrono::milliseconds step)
    {
        auto now = std::make_shared<std::chrono::steady_clock::time_point>();
        srv->setLimitClock([now, step] { return *now += step; });
    }

    Rows rows(const QString& text)
    {
        const auto sets = srv->execute(text);
        return sets.empty() ? Rows{} : sets.front().rows();
    }

    // The error a text raises; fails the test when it runs.
    db::Error errorOf(const QString& text)
    {
        try {
            srv->execute(text);
        } catch (const db::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error from: " << text.toStdString();
        return db::Error(QString());
    }

    std::shared_ptr<server::Server> srv;
};

} // namespace enginetest
