#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace server {

class Server;

// An amount of the demo, given in centavos so that it is exact.
inline db::Value centavos(std::int64_t n) { return db::Value::fromScaledCurrency(n * 100); }

// Inserts rows into one table of the server for the demo generator: the statement is
// prepared once and run for each row, inside the caller's transaction.
class DemoTable {
public:
    DemoTable(Server& server, const QString& table, const QStringList& columns);
    ~DemoTable();
    DemoTable(const DemoTable&) = delete;
    DemoTable& operator=(const DemoTable&) = delete;

    void insert(std::vector<db::Value> values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace server
