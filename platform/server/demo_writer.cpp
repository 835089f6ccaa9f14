#include "platform/server/demo_writer.h"
#include "platform/db/error.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {

QString demoFirstText(Server& server, const QString& sql)
{
    const db::Recordset r = server.execute(sql).front();
    return r.eof() || r.rows().front()[0].isNull() ? QString() : r.rows().front()[0].text();
}

std::vector<QString> demoColumn(Server& server, const QString& sql)
{
    std::vector<QString> out;
    const db::Recordset rs = server.execute(sql).front();
    for (const auto& r : rs.rows())
        out.push_back(r[0].text());
    return out;
}

struct DemoTable::Impl {
    ProcContext ctx;
    QString table;
    QString sql;
    int columns = 0;
};

DemoTable::DemoTable(Server& server, const QString& table, const QStringList& columns)
    : d(std::make_unique<Impl>(Impl{ProcContext(server), table, QString(), int(columns.size())}))
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    d->sql = QStringLiteral("Insert into %1 (%2) values (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

DemoTable::~DemoTable() = default;

void DemoTable::insert(std::vector<db::Value> values)
{
    if (int(values.size()) != d->columns)
        throw db::Error(QStringLiteral("demo: %1 values for the %2 columns of %3")
                            .arg(values.size())
                            .arg(d->columns)
                            .arg(d->table));
    d->ctx.exec(d->sql, values);
}

} // namespace server
