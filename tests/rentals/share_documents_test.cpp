// ER and OB share documents: issuing through the dialog and at the database (the scope's lines,
// the record, the report values, the counters), and printing them again from the list.
#include "platform/db/transaction.h"
#include "platform/db/error.h"
#include "rentals/share_document.h"
#include "rentals/share_issue.h"
#include "rentals/share_reprint.h"
#include "rentals_fixture.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace rentalstest;
using rentals::ShareRequest;
using rentals::ShareScope;

namespace {

// A connection whose read-back of the share counters finds no row, as a server without the
// counter row answers.
class NoCounterConnection : public server::EmbeddedConnection {
public:
    using EmbeddedConnection::EmbeddedConnection;

protected:
    std::vector<db::Recordset> run(const QString& text) override
    {
        if (text.startsWith(QLatin1String("Select top 1 cast(isnull(")))
            return {db::Recordset(QStringList{QStringLiteral("ERShare")}, {})};
        return EmbeddedConnection::run(text);
    }
};

class ShareTest : public RentalsDialogTest {
protected:
    ShareTest()
    {
        // A business class of the demo with ER lines of its own in February.
        classCode = db.server()
                        .run(QStringLiteral("Select min(C.Class) From Billing..tbVelkTransactions T "
                                            "Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                            "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                            "Where T.RevenueID = 'ER' And T.TransDate >= ? And T.TransDate < ? And isnull(C.Class, '') <> ''"),
                             {QDateTime(kFirst, QTime(0, 0)), QDateTime(kLast.addDays(1), QTime(0, 0))})
                        .front()
                        .field(0)
                        .toString();
        className = db.scalar(QStringLiteral("Select BusinessClass From Build_File..tbCoBusinessClass Where Code = '%1'").arg(classCode))
                        .toString();
        // A personal account's emergency-room charge in February, so that every scope has lines.
        db.server().execute(QStringLiteral(
            "Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, UserID, DrCr, "
            "TransDate) Select 'O', V.IDNum, V.HospNum, 'ERX1', 'ER', 1, 750, 'DEMO', 'D', '2026-02-10 10:00' From Billing..tbVelkMaster V "
            "Where V.IDNum = (Select min(M.IDNum) From Billing..tbVelkMaster M Left Join Build_File..tbCoCompany C "
            "On C.AccountNum = M.AccountNum Where C.AccountNum Is Null)"));
    }
    // The period's charges of `code` in a scope, from the lines, that no document of `kind` covers.
    int openLines(const char* code, const char* kind, const QString& where)
    {
        return db.server()
            .run(QStringLiteral("Select count(*) From Billing..tbVelkTransactions T Join Billing..tbVelkMaster V On V.IDNum = T.IDNum "
                                "Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
                                "Where T.RevenueID = ? And T.DrCr = 'D' And T.TransDate >= ? And T.TransDate < ? And %1 "
                                "And Not Exists (Select 1 From Billing..tbVelkShareLine S Where S.Kind = ? And S.LineID = T.LineID)")
                     .arg(where),
                 {QLatin1String(code), QDateTime(kFirst, QTime(0, 0)), QDateTime(kLast.addDays(1), QTime(0, 0)), QLatin1String(kind)})
            .front()
            .field(0)
            .toInt();
    }
    int covered(const char* kind, const QString& number)
    {
        return db.count(QStringLiteral("Billing..tbVelkShareLine"), QStringLiteral("Kind = '%1' And ShareNum = '%2'").arg(QLatin1String(kind), number));
    }
    ShareRequest request(ShareScope scope, const QString& box) const
    {
        ShareRequest r;
        r.begin = kFirst;
        r.end = kLast;
        r.scope = scope;
        r.classBox = box;
        r.userName = QStringLiteral("O'HARA, ANA");
        return r;
    }
    long counter(const char* column)
    {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkLastNumber").arg(QLatin1String(column))).toLong();
    }

    static inline const QDate kFirst{2026, 2, 1};
    static inline const QDate kLast{2026, 2, 28};
    QString classCode, className;
};

// The scope decides the class code of the update, the save and the printed class name alike
// (a class code left in the box under "All" or "Personal" no longer rides along), and the
// lines stamped are the scope's open ones of the period.
TEST_F(ShareTest, TheScopeDecidesTheLinesTheRecordAndTheReport)
{
    ASSERT_FALSE(classCode.isEmpty());
    const QString personal = QStringLiteral("C.AccountNum Is Null");
    const QString ofClass = QStringLiteral("C.Class = '%1'").arg(classCode);
    struct Case {
        ShareScope scope;
        bool boxFilled;
        const char* personalFlag;
        bool byClass;
        QString where;
    } const cases[] = {
        {ShareScope::BusinessClass, false, "N", false, QStringLiteral("1 = 1")}, // never entered the box: as "All"
        {ShareScope::BusinessClass, true, "N", true, ofClass},
        {ShareScope::Personal, true, "Y", false, personal},
        {ShareScope::All, true, "N", false, QStringLiteral("1 = 1")},
    };
    for (const Case& c : cases) {
        // Each case on a period of its own lines: earlier cases' stamps are taken back.
        db.server().execute(QStringLiteral("Delete From Billing..tbVelkShareLine Where ShareNum > '00000002'"));
        const ShareRequest r = request(c.scope, c.boxFilled ? classCode : QString());
        const QString sentClass = c.byClass ? classCode : QString();
        const int open = openLines("ER", "ER", c.where);
        const long before = counter("ERShareNum");
        const long obBefore = counter("OBShareNum");
        recorder->clear();
        const rentals::ShareIssue issue = rentals::issueShareDocument(*user.SQLCONNECTION(), rentals::erShareKind(), r);
        SCOPED_TRACE(issue.number.toStdString());
        ASSERT_TRUE(issue.issued);
        EXPECT_EQ(issue.number, QStringLiteral("%1").arg(before + 1, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(counter("OBShareNum"), obBefore);
        const QStringList texts = statements();
        ASSERT_EQ(texts.size(), 5);
        EXPECT_EQ(texts[0], "Billing..sp_VELK_GetNewERShareNum");
        EXPECT_EQ(texts[2], QStringLiteral("Billing..sp_VELK_UpdateERShareNumber '02/01/2026', '02/28/2026', '%1', '%2', '%3'")
                                .arg(issue.number, sentClass, QLatin1String(c.personalFlag)));
        EXPECT_EQ(texts[3], QStringLiteral("BILLING..sp_VELK_SaveERShare '02/01/2026', '02/28/2026', '%1', '%2', 'O''HARA, ANA'")
                                .arg(issue.number, sentClass));
        EXPECT_EQ(texts[4], QStringLiteral("Billing..sp_VELK_GetBusinessClassName '%1'").arg(sentClass));
        EXPECT_EQ(issue.className, c.byClass ? className : QString());
        EXPECT_EQ(covered("ER", issue.number), open);
        EXPECT_EQ(db.scalar(QStringLiteral("Select AccountNum + '/' + Sender From Billing..tbVelkShareDocument Where Kind = 'ER' "
                                           "And ShareNum = '%1'").arg(issue.number)).toString(),
                  sentClass + "/O'HARA, ANA");
        const std::vector<db::Value> values =
            rentals::shareReportValues(issue.number, QStringLiteral("ADDR"), r.begin, r.end, issue.className);
        QStringList texts5;
        for (const db::Value& v : values)
            texts5 << v.text();
        EXPECT_EQ(texts5, (QStringList{issue.number, "ADDR", "02/01/2026", "02/28/2026", issue.className}));
    }
    // Lines already covered are not covered twice: a document of nothing is not issued, and its
    // number goes back unused.
    const long before = counter("ERShareNum");
    const int documents = db.count(QStringLiteral("Billing..tbVelkShareDocument"));
    const rentals::ShareIssue again = rentals::issueShareDocument(*user.SQLCONNECTION(), rentals::erShareKind(), request(ShareScope::All, {}));
    EXPECT_TRUE(again.nothingToIssue);
    EXPECT_FALSE(again.issued);
    EXPECT_EQ(counter("ERShareNum"), before);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkShareDocument")), documents);
}

// What the server refuses whatever the dialog checked: a document of nothing, an unknown class,
// a reversed period.
TEST_F(ShareTest, TheServerIssuesNoDocumentOfNothingNorForAnUnknownClassOrAReversedPeriod)
{
    const int documents = db.count(QStringLiteral("Billing..tbVelkShareDocument"));
    const struct {
        const char* what;
        QStringList texts;
    } cases[] = {
        {"no line in the period",
         {"Billing..sp_VELK_UpdateERShareNumber '09/01/2030', '09/30/2030', '90000003', '', 'N'",
          "BILLING..sp_VELK_SaveERShare '09/01/2030', '09/30/2030', '90000003', '', 'CLERK'"}},
        {"saved without its lines", {"BILLING..sp_VELK_SaveERShare '02/01/2026', '02/28/2026', '90000004', '', 'CLERK'"}},
        {"unknown class", {"Billing..sp_VELK_UpdateERShareNumber '02/01/2026', '02/28/2026', '90000005', 'NOPE', 'N'"}},
        {"reversed period", {"Billing..sp_VELK_UpdateOBShareNumber '02/28/2026', '02/01/2026', '90000006', '', 'N'"}},
        {"reversed period, save", {"BILLING..sp_VELK_SaveOBShare '02/28/2026', '02/01/2026', '90000007', '', 'CLERK'"}},
    };
    for (const auto& c : cases) {
        bool refused = false;
        try {
            db::Transaction tx(db.connection());
            for (const QString& t : c.texts)
                db.connection().execute(t);
            tx.commit();
        } catch (const db::Error&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.what;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkShareDocument")), documents) << c.what;
    }
    // The stamp answers what it covered, for the issuing dialog to go on or stop.
    db::Recordset stamped =
        db.connection().open("Billing..sp_VELK_UpdateERShareNumber '09/01/2030', '09/30/2030', '90000008', '', 'N'");
    EXPECT_EQ(stamped.field(QStringLiteral("Lines")).toLong(), 0);
}

// OB documents cover the ultrasound charges under their own counter; a series without its
// counter row issues nothing.
TEST_F(ShareTest, ObHasItsOwnLinesAndCounterAndNoCounterRowIssuesNothing)
{
    const long er = counter("ERShareNum"), ob = counter("OBShareNum");
    const int open = openLines("US", "OB", QStringLiteral("1 = 1"));
    const rentals::ShareIssue issue = rentals::issueShareDocument(*user.SQLCONNECTION(), rentals::obShareKind(), request(ShareScope::All, {}));
    EXPECT_EQ(issue.number, QStringLiteral("%1").arg(ob + 1, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(counter("ERShareNum"), er);
    EXPECT_EQ(covered("OB", issue.number), open);
    EXPECT_GT(open, 0);
    EXPECT_TRUE(statements()[2].startsWith("Billing..sp_VELK_UpdateOBShareNumber '02/01/2026'"));

    const int documents = db.count(QStringLiteral("Billing..tbVelkShareDocument"));
    NoCounterConnection none(db.serverPtr());
    const rentals::ShareIssue nothing = rentals::issueShareDocument(none, rentals::erShareKind(), request(ShareScope::All, {}));
    EXPECT_FALSE(nothing.issued);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkShareDocument")), documents);
    EXPECT_EQ(counter("ERShareNum"), er); // the draw went back with the rest

    // The server refuses a document without a number, and a number twice.
    EXPECT_THROW(db.connection().execute("Billing..sp_VELK_UpdateERShareNumber '02/01/2026', '02/28/2026', '', '', 'N'"), db::Error);
    EXPECT_THROW(db.connection().execute("BILLING..sp_VELK_SaveOBShare '02/01/2026', '02/28/2026', '" + issue.number + "', '', 'X'"),
                 db::Error);
}

// The dialog: its opening state, the scope's boxes, the class check, and OK closing it with
// the document in a viewer of its own.
TEST_F(ShareTest, TheDialogIssuesForTheScopeAndShowsTheDocumentModeless)
{
    ASSERT_FALSE(classCode.isEmpty());
    const long before = counter("ERShareNum");
    whileDialog<rentals::frmShare>("mnuERShare", QStringLiteral("frmERShare"), [&](rentals::frmShare& f) {
        auto* begin = f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"));
        EXPECT_EQ(begin->date(), QDate(2026, 3, 16));
        EXPECT_EQ(begin->maximumDate(), QDate(2026, 3, 16));
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optOption"), 1)->isChecked());
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        EXPECT_FALSE(code->isEnabled());
        EXPECT_FALSE(f.control<QPushButton>(QStringLiteral("cmdFind"))->isEnabled());
        // The chosen option, reached by the keyboard, hands over to the code box.
        f.control<QRadioButton>(QStringLiteral("optOption"), 1)->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(code->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), code);

        typeAndLeave(code, QStringLiteral("NOSUCHCLASS"));
        EXPECT_EQ(desktop.boxes.last().text, "Business Class Code does not exist...");
        EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Critical);
        EXPECT_EQ(QApplication::focusWidget(), code);
        EXPECT_TRUE(code->text().isEmpty());
        typeAndLeave(code, classCode.toLower());
        EXPECT_EQ(code->text(), classCode);
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text(), className);
        // A signatory not found empties its boxes without a word.
        const size_t boxes = desktop.boxes.shown.size();
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0), QStringLiteral("ZZZZ9"));
        EXPECT_EQ(desktop.boxes.shown.size(), boxes);
        EXPECT_TRUE(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0)->text().isEmpty());
        // Until one is found, the focus stays there.
        const QString head = db.scalar(QStringLiteral("Select min(Code) From Build_File..tbCoSectionHead")).toString();
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0), head);
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0)->text(), head);
        EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtCollector"), 1)->text().isEmpty());

        begin->setDate(kFirst);
        f.control<QDateEdit>(QStringLiteral("dtpEndingDate"))->setDate(kLast);
        click(f.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_FALSE(f.isVisible());
    });
    const QString number = QStringLiteral("%1").arg(before + 1, 8, 10, QLatin1Char('0'));
    const auto viewers = modelessViewers();
    ASSERT_EQ(viewers.size(), 1);
    Seen seen;
    seeViewer(*viewers.front(), seen);
    EXPECT_EQ(seen.caption, "ER Share");
    EXPECT_EQ(seen.file, "ERShare.rpt");
    EXPECT_EQ(seen.values, (QStringList{number, ModVELK::HospitalInfo.Address1, "02/01/2026", "02/28/2026", className}));
    EXPECT_TRUE(seen.text.contains("Document No. " + number));
    EXPECT_GT(covered("ER", number), 0);

    // Choosing "Personal" after the class: the document is the personal accounts' alone.
    whileDialog<rentals::frmShare>("mnuERShare", QStringLiteral("frmERShare"), [&](rentals::frmShare& f) {
        f.control<QRadioButton>(QStringLiteral("optOption"), 1)->setFocus();
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), classCode);
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtCollector"), 0),
                     db.scalar(QStringLiteral("Select min(Code) From Build_File..tbCoSectionHead")).toString());
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 2));
        EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->isEnabled());
        EXPECT_EQ(f.request().scope, ShareScope::Personal);
        f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(kFirst);
        click(f.control<QPushButton>(QStringLiteral("optOptions"), 0));
    });
    const QString personal = QStringLiteral("%1").arg(before + 2, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(db.scalar(QStringLiteral("Select isnull(AccountNum, '') + '/' + Personal From Billing..tbVelkShareDocument "
                                       "Where Kind = 'ER' And ShareNum = '%1'").arg(personal)).toString(),
              "/Y");
    Seen second;
    seeViewer(*modelessViewers().back(), second);
    EXPECT_EQ(second.values.last(), "");

    // Once every line of the scope is covered, a document of nothing is not issued: the clerk is
    // told, the number is not used and no viewer opens.
    const int shownBefore = int(modelessViewers().size());
    whileDialog<rentals::frmShare>("mnuERShare", QStringLiteral("frmERShare"), [&](rentals::frmShare& f) {
        click(f.control<QRadioButton>(QStringLiteral("optOption"), 2));
        f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(kFirst);
        click(f.control<QPushButton>(QStringLiteral("optOptions"), 0));
        EXPECT_EQ(desktop.boxes.last().text,
                  "There is nothing to issue: no ER charge of the period and scope is left without a document. No number was used.");
        f.unload();
    });
    EXPECT_EQ(counter("ERShareNum"), before + 2);
    EXPECT_EQ(int(modelessViewers().size()), shownBefore);
}

class ReprintTest : public ShareTest {
protected:
    void whileReprint(const std::function<void(rentals::frmShareReprinting&)>& inside, const char* command = "mnuERShareReprint",
                      const char* name = "frmERShareReprinting")
    {
        whileDialog<rentals::frmShareReprinting>(command, QLatin1String(name), inside);
    }
    static QTableView* list(rentals::frmShareReprinting& f, const char* name = "grdERShare")
    {
        return f.control<QTableView>(QLatin1String(name));
    }
    static QStringList row(QTableView* t, int r)
    {
        QStringList out;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            out << t->model()->index(r, c).data().toString();
        return out;
    }
};

// The key: a number lists its document, a class its documents, an unknown class is refused;
// OK before a search or after an empty one prints nothing.
TEST_F(ReprintTest, TheKeyFindsTheDocumentsAndNothingChosenPrintsNothing)
{
    const QString demoClass = db.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkShareDocument Where Kind = 'ER' "
                                                       "And ShareNum = '00000002'")).toString();
    const QString nothingChosen = "Please select ER Share number from the grid!\r\nNote: Be sure you have searched records";
    whileReprint([&](rentals::frmShareReprinting& f) {
        auto* key = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        auto* grid = list(f);
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_EQ(grid->model()->columnCount(), 7);
        EXPECT_TRUE(grid->isColumnHidden(0));
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "ER SHARE DATE");
        EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), "SENDER");
        click(f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        EXPECT_EQ(desktop.boxes.last().text, nothingChosen);

        typeAndLeave(key, QStringLiteral("1"));
        EXPECT_TRUE(grid->isEnabled());
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(row(grid, 0).mid(2, 1), QStringList{"00000001"});
        EXPECT_EQ(QApplication::focusWidget(), grid);

        typeAndLeave(key, QStringLiteral("987654"));
        EXPECT_EQ(desktop.boxes.last().text, "ER Share Number does not exist...");
        EXPECT_FALSE(grid->isEnabled());
        click(f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        EXPECT_EQ(desktop.boxes.last().text, nothingChosen);

        typeAndLeave(key, QStringLiteral("NOSUCH"));
        EXPECT_EQ(desktop.boxes.last().text, "Business Class Code does not exist...");
        EXPECT_EQ(QApplication::focusWidget(), key);

        if (!demoClass.isEmpty()) {
            typeAndLeave(key, demoClass);
            ASSERT_GE(grid->model()->rowCount(), 1);
            EXPECT_EQ(row(grid, 0)[2], "00000002");
            EXPECT_EQ(row(grid, 0)[3], demoClass);
        }
        f.cmdCancel_Click();
    });
    EXPECT_TRUE(modelessViewers().isEmpty());
    EXPECT_TRUE(writes().isEmpty());
}

// A reprint by number prints the listed document with the class of its own account, and a
// key typed in the list reprints at once.
TEST_F(ReprintTest, AReprintPrintsTheChosenDocumentWithItsAccountsClass)
{
    const db::Recordset doc = db.server()
                                  .execute(QStringLiteral("Select ShareNum, AccountNum, StartDate, EndDate From Billing..tbVelkShareDocument "
                                                          "Where Kind = 'ER' And isnull(AccountNum, '') <> ''"))
                                  .front();
    ASSERT_FALSE(doc.eof());
    const QString number = doc.field(0).text();
    const QString name =
        db.scalar(QStringLiteral("Select BusinessClass From Build_File..tbCoBusinessClass Where Code = '%1'").arg(doc.field(1).text())).toString();
    whileReprint([&](rentals::frmShareReprinting& f) {
        typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), number);
        click(f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(modelessViewers().size(), 1);
    Seen seen;
    seeViewer(*modelessViewers().front(), seen);
    EXPECT_EQ(seen.caption, "ER Share");
    EXPECT_EQ(seen.values, (QStringList{number, ModVELK::HospitalInfo.Address1, doc.field(2).toDate().toString("MM/dd/yyyy"),
                                        doc.field(3).toDate().toString("MM/dd/yyyy"), name}));
    EXPECT_FALSE(name.isEmpty());

    // OB: its own list and file; a letter typed in the list reprints the current document.
    whileReprint(
        [&](rentals::frmShareReprinting& f) {
            EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblKey"))->text(), "Company/OB Share#");
            typeAndLeave(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0), QStringLiteral("00000001"));
            QTest::keyClick(list(f, "grdOBShare"), Qt::Key_A);
            QApplication::processEvents();
        },
        "mnuOBShareReprinting", "frmOBShareReprinting");
    ASSERT_EQ(modelessViewers().size(), 2);
    seeViewer(*modelessViewers().back(), seen);
    EXPECT_EQ(seen.caption, "OB Share");
    EXPECT_EQ(seen.file, "OBShare.rpt");
    EXPECT_EQ(seen.values.first(), "00000001");
    EXPECT_TRUE(writes().isEmpty());
}

} // namespace
