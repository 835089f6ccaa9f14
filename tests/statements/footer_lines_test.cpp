// The ten footer lines: what is sent for which edits, the saved values after a save, and the
// procedures behind them on the server.
#include "statements_fixture.h"
#include "statements/footer_lines.h"

using namespace statementstest;
using statements::FooterLines;

namespace {

// Checks the ten footer lines in both directions: FooterLines loads an admission's lines, compares
// the edited texts with them on save and sends one statement for each changed line. load() comes
// before save(), since the comparison needs the loaded values. The tests start from an admission
// without a footer, then read the recorder for what was sent and a fresh load or a row count for
// what the server kept. Lines are numbered 1 to 10 in the statements but 0 to 9 in the arrays.
class FooterLinesTest : public StatementTest {
protected:
    QStringList saves() const { return sent(QStringLiteral("Billing..sp_VELK_UpdateFooterNew")); }
    // Builds the full set of ten texts that save() takes, from `start` or from ten empty ones. The
    // index must be 0 to 9, and a later edit of the same index wins.
    QStringList lines(const std::vector<std::pair<int, QString>>& edits, const QStringList& start = {}) const
    {
        QStringList t = start.isEmpty() ? QStringList(10, QString()) : start;
        for (const auto& [i, text] : edits)
            t[i] = text;
        return t;
    }
    db::Connection& c() { return *conn; }
};

TEST_F(FooterLinesTest, OnlyChangedLinesAreSentInTheirOrderWithTheirNumbers)
{
    const QString id = admissionWithoutFooter().first;
    QStringList stored(10, QString());
    stored[4] = QStringLiteral("PAY AT THE CASHIER");
    // Lines 5 (index 4) start written; every case begins from that load.
    struct Case {
        const char* what;
        std::vector<std::pair<int, QString>> edits;
        QStringList expected;
    };
    // Texts are trimmed before they are compared and sent: "   " equals an empty line and sends
    // nothing, and " last " goes as 'last'. Letter case is kept. The order follows the line number
    // and not the edits, so index 7 given before index 2 still goes out as '3', then '8'.
    const Case cases[] = {
        {"blanks only are not sent", {{0, QStringLiteral("   ")}, {4, QStringLiteral("  PAY AT THE CASHIER ")}}, {}},
        {"an emptied line sends ''", {{4, QString()}}, {QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','','DEMO','5'")}},
        {"line 10 sends '10'", {{9, QStringLiteral(" last ")}},
         {QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','last','DEMO','10'")}},
        {"lines 3 and 8 go in that order",
         {{7, QStringLiteral("EIGHT")}, {2, QStringLiteral("three")}},
         {QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','three','DEMO','3'"),
          QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','EIGHT','DEMO','8'")}},
        {"an apostrophe is doubled", {{0, QStringLiteral("CASHIER'S OFFICE")}},
         {QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','CASHIER''S OFFICE','DEMO','1'")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db.connection().execute(QStringLiteral("Delete from Billing..tbVelkSOAFooter where IDNum = '%1'").arg(id));
        db.connection().execute(FooterLines::saveStatement(id, stored[4], QStringLiteral("CLERK"), 5));
        FooterLines f;
        f.load(c(), id);
        EXPECT_EQ(f.texts[4], stored[4]);
        recorder->clear();
        // The unedited lines are passed with their stored text; a blank at index 4 would count as
        // an emptied line and be sent.
        f.save(c(), id, lines(k.edits, stored), QStringLiteral("DEMO"), QStringLiteral("ADMIN DEMO"));
        QStringList expected;
        for (const QString& e : k.expected)
            expected << e.arg(id);
        EXPECT_EQ(saves(), expected);
    }
}

TEST_F(FooterLinesTest, ASaveRenewsTheSavedValueAndWriterSoAnEditBackIsSavedToo)
{
    const QString id = admissionWithoutFooter().first;
    FooterLines f;
    f.load(c(), id);
    QStringList t(10, QString());
    t[0] = QStringLiteral("FIRST TEXT");
    f.save(c(), id, t, QStringLiteral("DEMO"), QStringLiteral("ADMIN DEMO"));
    // save() renews these itself, without another load. The ID goes to the server, while the name
    // passed beside it is kept here as the writer.
    EXPECT_EQ(f.saved[0], "FIRST TEXT");
    EXPECT_EQ(f.writers[0], "ADMIN DEMO");
    recorder->clear();
    // The same texts again: nothing to send.
    EXPECT_TRUE(f.save(c(), id, t, QStringLiteral("DEMO"), QStringLiteral("ADMIN DEMO")).isEmpty());
    // Back to the empty text of the first load: saved, since the stored text is now another.
    t[0].clear();
    // The result has one entry for each line sent. Compared with the first load, the empty text
    // would look unchanged and FIRST TEXT would stay on the server.
    EXPECT_EQ(f.save(c(), id, t, QStringLiteral("DEMO"), QStringLiteral("ADMIN DEMO")).size(), 1);
    // A second object loads from the server, so the check does not rest on what `f` remembers.
    FooterLines again;
    again.load(c(), id);
    EXPECT_EQ(again.texts[0], "");
}

TEST_F(FooterLinesTest, TheServerKeepsEachLineWithItsWriterAndAnApostropheRoundTrips)
{
    const QString id = admissionWithoutFooter().first;
    FooterLines f;
    f.load(c(), id);
    EXPECT_EQ(f.texts, (std::array<QString, 10>{}));
    QStringList t(10, QString());
    t[0] = QStringLiteral("PLEASE PAY AT THE CASHIER'S OFFICE");
    t[9] = QStringLiteral("thank you");
    f.save(c(), id, t, QStringLiteral("DEMO"), QStringLiteral("ADMIN DEMO"));
    t[9] = QStringLiteral("Thank you!");
    f.save(c(), id, t, QStringLiteral("CLERK"), QStringLiteral("TELA MARSINO"));

    FooterLines loaded;
    loaded.load(c(), id);
    EXPECT_EQ(loaded.texts[0], "PLEASE PAY AT THE CASHIER'S OFFICE");
    EXPECT_EQ(loaded.texts[9], "Thank you!");
    // After a load the writer's name is the one on record for the employee ID, since the save
    // statement carries only the ID. The expected name is therefore read from the same table.
    EXPECT_EQ(loaded.writers[0], db.scalar("Select FirstName + ' ' + LastName from Password..tbPasswordMain where EmployeeID = 'DEMO'").text());
    EXPECT_EQ(loaded.writers[9], db.scalar("Select FirstName + ' ' + LastName from Password..tbPasswordMain where EmployeeID = 'CLERK'").text());
    EXPECT_EQ(loaded.texts[4], "");
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSOAFooter"), QStringLiteral("IDNum = '%1'").arg(id)), 2);
}

TEST_F(FooterLinesTest, TheServerRefusesALineOutsideOneToTen)
{
    const QString id = admissionWithoutFooter().first;
    // 0 and 11 lie just outside the range, and the other two are not numbers at all. The number
    // travels as quoted text, so these reach the procedure too.
    for (const char* number : {"0", "11", "", "X"}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(db.connection().execute(QStringLiteral("Billing..sp_VELK_UpdateFooterNew '%1','TEXT','DEMO','%2'")
                                                 .arg(id, QLatin1String(number))),
                     db::Error);
    }
    // A refused call leaves nothing behind, not even a row under the wrong number.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkSOAFooter"), QStringLiteral("IDNum = '%1'").arg(id)), 0);
}

} // namespace
