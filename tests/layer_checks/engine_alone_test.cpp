// The engine on its own: a program that links the engine's library and nothing of the office
// opens a server with databases, schema and procedures of its own and works in them. Were a
// name of the office's left in the engine, a name here would resolve to it, or the office's
// would still mean something to this server.
#include "platform/db/error.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

server::Server::Setup shopSetup()
{
    server::Server::Setup setup;
    setup.databases = {QStringLiteral("Sales"), QStringLiteral("Stock")};
    setup.defaultDatabase = QStringLiteral("sales"); // read as the names spell it
    setup.schemaFiles = {
        {QStringLiteral("0001_shop.sql"),
         QStringLiteral("CREATE TABLE Sales..tbOrder (OrderNo int PRIMARY KEY, Item varchar(10), Qty int);\n"
                        "CREATE TABLE Stock..tbItem (Item varchar(10), OnHand int);\n"
                        "CREATE TABLE tbNote (Note varchar(20));\n"
                        "CREATE TABLE Stock..tbMove (MoveNo int PRIMARY KEY);\n"
                        "CREATE TRIGGER Sales..trOrderMoves AFTER INSERT ON Sales..tbOrder\n"
                        "BEGIN INSERT INTO Stock..tbMove VALUES (NEW.OrderNo); END;\n"
                        "INSERT INTO Stock..tbItem VALUES ('BOLT', 40)\n")},
    };
    setup.retiredFiles = {QStringLiteral("0002_shop_dropped.sql")};
    setup.installProcedures = [](server::Registry& r) {
        // registered in another case than the databases are spelled
        r.addProcedure(QStringLiteral("STOCK"), QStringLiteral("sp_Take"),
                       {{QStringLiteral("@item"), db::Value(QString())}, {QStringLiteral("@qty"), db::Value(0)}},
                       [](server::ProcCall& call) {
                           call.ctx.exec(QStringLiteral("UPDATE Stock..tbItem SET OnHand = OnHand - ? WHERE Item = ?"),
                                         {call.arg(1), call.arg(0)});
                       });
        r.addProcedure(QStringLiteral("sales"), QStringLiteral("sp_Orders"), {}, [](server::ProcCall& call) {
            call.results.push_back(call.ctx.query(QStringLiteral("SELECT Count(*) FROM tbOrder")));
        });
        r.addFunction(QStringLiteral("Stock"), QStringLiteral("fnTwice"), 1,
                      [](server::ProcContext&, const std::vector<db::Value>& a) { return db::Value(a[0].toLong() * 2); });
    };
    return setup;
}

long long number(server::Server& s, const char* sql) { return s.execute(QString::fromLatin1(sql)).front().rows()[0][0].toLong(); }

TEST(EngineAlone, WorksInTheDatabasesItIsGiven)
{
    auto s = server::Server::open(QStringLiteral(":memory:"), shopSetup());
    EXPECT_EQ(s->databases(), (QStringList{"Sales", "Stock"}));
    EXPECT_EQ(s->defaultDatabase(), "Sales");
    s->execute(QStringLiteral("INSERT INTO SALES..TBORDER (OrderNo, Item, Qty) VALUES (1, 'BOLT', 3)"));
    // a name without a database, or with dbo only, is the default one's
    EXPECT_EQ(number(*s, "SELECT Count(*) FROM tbOrder"), 1);
    EXPECT_EQ(number(*s, "SELECT Count(*) FROM dbo.tbOrder"), 1);
    EXPECT_EQ(number(*s, "SELECT Count(*) FROM [Sales].[dbo].[tbNote]"), 0);
    EXPECT_EQ(s->storedTableName(QStringLiteral("STOCK..tbItem")), "Stock__tbItem");
    // procedures and functions by the databases' names, in any case, and the default for none
    s->execute(QStringLiteral("exec stock..sp_Take 'BOLT', 5"));
    EXPECT_EQ(number(*s, "SELECT Stock..fnTwice(OnHand) FROM Stock..tbItem"), 70);
    EXPECT_EQ(number(*s, "sp_Orders"), 1);
    // a database the server was not given makes a name like any other: no such object
    for (const char* sql : {"SELECT * FROM Billing..tbOrder", "SELECT * FROM Patient_Data..tbItem"}) {
        try {
            s->execute(QString::fromLatin1(sql));
            ADD_FAILURE() << sql << " was answered";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), 208) << e.description().toStdString();
        }
    }
    // SQLite's messages give its names back as the dialect writes them, also a name the
    // statement did not write (the trigger's table)
    s->execute(QStringLiteral("INSERT INTO Stock..tbMove VALUES (2)"));
    try {
        s->execute(QStringLiteral("INSERT INTO Sales..tbOrder (OrderNo) VALUES (2)"));
        ADD_FAILURE() << "a second move 2 was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description().toStdString(),
                  "Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object 'Stock..tbMove'.");
    }
}

// A file whose version table names a file this setup neither has nor retired was upgraded by a
// newer program; one it retired is no such sign.
TEST(EngineAlone, RetiredFilesAreTheOnesItIsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    auto record = [&](const char* file) {
        auto s = server::Server::open(path, shopSetup());
        s->execute(QStringLiteral("INSERT INTO talmeron_schema_version (file, applied_at) VALUES ('%1', getdate())")
                       .arg(QLatin1String(file)));
    };
    record("0002_shop_dropped.sql");
    EXPECT_NO_THROW(server::Server::open(path, shopSetup()));
    record("0221_Billing_hmo_item_shares.sql"); // the office's retired file is nothing to this server
    EXPECT_THROW(server::Server::open(path, shopSetup()), db::Error);
}

TEST(EngineAlone, RefusesASetupWhoseNamesItCannotHold)
{
    struct Case {
        QStringList databases;
        QString defaultDatabase;
    };
    const Case cases[] = {
        {{}, QStringLiteral("Sales")},                                           // no database
        {{QStringLiteral("Sales")}, QStringLiteral("Stock")},                   // a default it does not hold
        {{QStringLiteral("Sales")}, QString()},                                  // no default
        {{QStringLiteral("Sales"), QStringLiteral("SALES")}, QStringLiteral("Sales")}, // one name twice
        {{QStringLiteral("Sales Office")}, QStringLiteral("Sales Office")},     // no plain name
        {{QStringLiteral("Sales|Stock")}, QStringLiteral("Sales|Stock")},
    };
    for (const Case& c : cases) {
        server::Server::Setup setup;
        setup.databases = c.databases;
        setup.defaultDatabase = c.defaultDatabase;
        EXPECT_THROW(server::Server::open(QStringLiteral(":memory:"), setup), db::Error)
            << c.databases.join(u',').toStdString() << " / " << c.defaultDatabase.toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
