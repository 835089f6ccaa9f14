// The companies' department search as the statements use it: the server's two modes, the
// look-up class with its list of departments, the query-template list itself, and the date
// dialog's hand-back.
#include "companies/ar_searcher.h"
#include "companies/report_date_entry.h"
#include "companies/search_department.h"
#include "ledger/ledger_fixture.h"
#include "platform/db/quote.h"
#include <QDateEdit>
#include <QTableWidget>

using namespace ledgertest;

namespace {

// Drives the department search at three levels: the stored procedure by direct statements,
// clsSearchDepartment with its modal list, and the template substitution alone; a last test drives
// the date dialog. The recorder keeps the statements sent, so a test can show which look-ups ran
// and in what order as well as what came back. A modal window is answered by a handler queued with
// whileModal before the call that opens it. The list form's results are static and are read after
// it closes, so they carry over from one search to the next.
class DepartmentsTest : public LedgerTest {
protected:
    // Reads one column by position, because the two modes put the code in different columns. A
    // result without rows gives an empty list.
    QStringList rows(const QString& statement, int column = 0)
    {
        QStringList out;
        db::Recordset rs = db.connection().open(statement);
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(column).text();
        return out;
    }
    void addDepartment(const QString& code, const QString& description)
    {
        // Both values go in through one arg call, which fills the markers in a single pass, so a
        // "%1" inside a value would not be replaced in turn.
        db.connection().execute(QStringLiteral("Insert into Billing..tbVelkDepartment (Code, Description) values (%1, %2)")
                                    .arg(db::quoted(code), db::quoted(description)));
    }
    // Copies the recorder's texts in order for comparison as a whole list, so an extra statement
    // fails a test just as a missing one does.
    QStringList traced() const
    {
        const auto t = recorder->texts();
        return QStringList(t.begin(), t.end());
    }
    // The cast is unchecked and holds only for handlers queued under "frmARSearcher"; another
    // window passed here would be undefined behaviour.
    static QTableWidget* list(QWidget& w) { return static_cast<companies::frmARSearcher&>(w).control<QTableWidget>(QStringLiteral("grdDispWindow")); }
};

TEST_F(DepartmentsTest, TheServerFindsACodeExactlyAndListsByDescriptionOrCode)
{
    // Each added row holds one character with a meaning in SQL, an apostrophe, "%" or "_", so the
    // cases below can tell a literal match from a pattern.
    addDepartment(QStringLiteral("ZQ"), QStringLiteral("O'NEIL WARD"));
    addDepartment(QStringLiteral("ZP"), QStringLiteral("100% PAY WARD"));
    addDepartment(QStringLiteral("Z_"), QStringLiteral("UNDERSCORE UNIT"));
    const QString exact = QStringLiteral("BILLING..sp_VELK_SearchDepartment '0',");
    // Mode 0: the code exactly, `code` then `Description`.
    db::Recordset lb = db.connection().open(exact + QStringLiteral("'LB'"));
    ASSERT_EQ(lb.recordCount(), 1);
    EXPECT_EQ(lb.fieldNames(), QStringList({"code", "Description"}));
    EXPECT_EQ(lb["Description"].text(), "LABORATORY");
    // "L" begins LB, so a match on the start of the code would return a row here. The empty text
    // finds nothing in this mode, whereas in mode 1 it lists everything.
    EXPECT_EQ(rows(exact + QStringLiteral("'L'")), QStringList());
    EXPECT_EQ(rows(exact + QStringLiteral("''")), QStringList());

    // Mode 1: description, code and group, by position; the text is taken literally.
    const auto list = [&](const QString& text, int column = 1) {
        return rows(QStringLiteral("BILLING..sp_VELK_SearchDepartment '1',") + db::quoted(text), column);
    };
    db::Recordset byName = db.connection().open(QStringLiteral("BILLING..sp_VELK_SearchDepartment '1','LAB'"));
    ASSERT_EQ(byName.fieldCount(), 3);
    EXPECT_EQ(byName.field(0).text(), "LABORATORY");
    EXPECT_EQ(byName.field(1).text(), "LB");
    struct Case {
        const char* text;
        QStringList codes;
    };
    // As a pattern, "Z_" would also return ZQ and ZP, and "%" would return every row; the expected
    // lists rule both out.
    const Case cases[] = {
        {"LAB", {"LB"}},            // the start of a description
        {"lab", {"LB"}},            // in any case
        {"XR", {"XR"}},             // a code
        {"O'NEIL", {"ZQ"}},         // an apostrophe as typed
        {"100%", {"ZP"}},           // "%" is no wildcard
        {"%", {}},
        {"Z_", {"Z_"}},             // nor "_": only the code itself
        {"ORATORY", {}},            // the middle of a description is no match
    };
    for (const Case& c : cases)
        EXPECT_EQ(list(QLatin1String(c.text)), c.codes) << c.text;
    // The empty text lists every department, by description.
    const QStringList all = list(QString(), 0);
    // The expected size is counted from the table itself, so it includes the three rows added
    // above.
    EXPECT_EQ(all.size(), db.count(QStringLiteral("Billing..tbVelkDepartment"), QStringLiteral("1 = 1")));
    QStringList sorted = all;
    // sort() compares by character value, so a description in lower case would come after all
    // capitals here, whatever order the server gives it.
    sorted.sort();
    EXPECT_EQ(all, sorted);
    // An unknown mode is an error and not an empty result, so it cannot be mistaken for a code
    // that was not found.
    EXPECT_THROW(db.connection().open(QStringLiteral("BILLING..sp_VELK_SearchDepartment '2','LB'")), db::Error);
}

TEST_F(DepartmentsTest, TheDemoGivesEveryRevenueCentreChargedADepartment)
{
    // The expected number comes from the demo data: those of the thirteen codes with at least one
    // transaction. A centre with many transactions still counts once, because the subquery only
    // tests membership.
    const int centres = db.count(QStringLiteral("Build_File..tbCoRevenueCode"),
                                 QStringLiteral("RevenueID in ('RB','LB','XR','CT','US','PH','CS','OR','DR','ER','HS','PT','MS') "
                                                "and RevenueID in (Select RevenueID From Billing..tbVelkTransactions)"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDepartment"), QStringLiteral("1 = 1")), centres);
    // Equal counts alone would also pass with a wrong department in place of a right one, so this
    // looks for departments whose code and name do not match a revenue code.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkDepartment D"),
                       QStringLiteral("not exists (Select 1 From Build_File..tbCoRevenueCode R Where R.RevenueID = D.Code "
                                      "And R.ItemName = D.Description)")),
              0);
}

TEST_F(DepartmentsTest, AnExactCodeIsFoundWithoutTheList)
{
    companies::clsSearchDepartment search;
    QString code = QStringLiteral("XR");
    EXPECT_TRUE(search.SearchDepartment(*conn, code));
    EXPECT_EQ(search.code(), "XR");
    EXPECT_EQ(search.Description(), "X-RAY");
    // One exact row ends the search: the mode 1 statement is not sent.
    EXPECT_EQ(traced(), QStringList({"BILLING..sp_VELK_SearchDepartment '0','XR'"}));
    EXPECT_TRUE(desktop.windows.shown.empty());
}

TEST_F(DepartmentsTest, NoExactRowOpensTheListAndItsChoiceOrCancelDecides)
{
    // "LAB'" starts no description: an empty list, which cannot be chosen from.
    desktop.windows.whileModal(QStringLiteral("frmARSearcher"), [this](QWidget& w) {
        // This runs while SearchDepartment below is still waiting on the modal list, so the
        // handler has to close the window before that call can return.
        EXPECT_EQ(w.windowTitle(), "List of Departments");
        EXPECT_EQ(list(w)->rowCount(), 0);
        // Calling the method directly passes by the button's enabled state, so it is the method's
        // own refusal that is tested. The form stays loaded, which is why a cancel has to follow.
        static_cast<companies::frmARSearcher&>(w).cmdSelect_Click();
        EXPECT_TRUE(static_cast<companies::frmARSearcher&>(w).isLoaded());
        static_cast<companies::frmARSearcher&>(w).cmdCancel_Click();
    });
    companies::clsSearchDepartment search;
    QString code = QStringLiteral("LAB'");
    EXPECT_FALSE(search.SearchDepartment(*conn, code));
    // Picked: the list opens on the text typed, quoted as one value.
    desktop.windows.whileModal(QStringLiteral("frmARSearcher"), [this](QWidget& w) {
        QTableWidget* grid = list(w);
        ASSERT_EQ(grid->rowCount(), 1);
        // The grid's columns sit one to the right of the server's fields: the description is field
        // 0 but column 1, the code field 1 but column 2.
        EXPECT_EQ(grid->item(0, 1)->text(), "LABORATORY");
        EXPECT_EQ(grid->item(0, 2)->text(), "LB");
        static_cast<companies::frmARSearcher&>(w).cmdSelect_Click();
    });
    code = QStringLiteral("LAB");
    // The argument is both input and output: "LAB" goes in as typed and comes back as the chosen
    // code "LB".
    EXPECT_TRUE(search.SearchDepartment(*conn, code));
    EXPECT_EQ(code, "LB");
    EXPECT_EQ(search.Description(), "LABORATORY");
    // Two searches make four statements, the exact look-up before the list each time. In 'LAB'''
    // the first two closing apostrophes are the typed one doubled, and the third ends the value.
    EXPECT_EQ(sent(QStringLiteral("BILLING..sp_VELK_SearchDepartment")),
              QStringList({"BILLING..sp_VELK_SearchDepartment '0','LAB'''", "BILLING..sp_VELK_SearchDepartment '1','LAB'''",
                           "BILLING..sp_VELK_SearchDepartment '0','LAB'", "BILLING..sp_VELK_SearchDepartment '1','LAB'"}));

    // Cancelled: false, and the department found before stays.
    desktop.windows.whileModal(QStringLiteral("frmARSearcher"),
                               [](QWidget& w) { static_cast<companies::frmARSearcher&>(w).cmdCancel_Click(); });
    code = QString();
    EXPECT_FALSE(search.SearchDepartment(*conn, code));
    // A caller has to go by the return value, since code() still gives the earlier department
    // after a failed search.
    EXPECT_EQ(search.code(), "LB");
    // The list's results outlive the cancel; only Valid changes.
    EXPECT_FALSE(companies::frmARSearcher::Valid());
    EXPECT_EQ(companies::frmARSearcher::ResultCode(), "LB");
}

TEST_F(DepartmentsTest, SeveralExactRowsAreRefusedWithoutAList)
{
    // The key leaves out the code argument, yet it answers the look-up for 'LB'. Both rows carry
    // the same code, so nothing in them decides between the two.
    conn->canned[QStringLiteral("BILLING..sp_VELK_SearchDepartment '0'")] =
        db::Recordset({"code", "Description"}, {{QStringLiteral("LB"), QStringLiteral("LABORATORY")},
                                                {QStringLiteral("LB"), QStringLiteral("LAB ANNEX")}});
    companies::clsSearchDepartment search;
    QString code = QStringLiteral("LB");
    EXPECT_FALSE(search.SearchDepartment(*conn, code));
    // Several rows are handled differently from none: neither row is taken as a default, and the
    // user is not asked.
    EXPECT_TRUE(search.code().isEmpty());
    EXPECT_TRUE(desktop.windows.shown.empty());
}

TEST_F(DepartmentsTest, TheTemplateTakesTheSearchTextQuoted)
{
    using S = companies::frmARSearcher;
    const QString t = QLatin1String(companies::clsSearchDepartment::kListTemplate);
    struct Case {
        QString query, text, statement;
    };
    // Each ## is replaced by the text with its apostrophes doubled, and no quotes are added,
    // because those belong to the template. So '##' with O'NEIL gives 'O''NEIL', while a bare ##
    // with '1' gives ''1''. In "X','Y" the doubling keeps the text from ending the value early. A
    // query without ## passes unchanged.
    const Case cases[] = {
        {t, "", "BILLING..sp_VELK_SearchDepartment '1',''"},
        {t, "O'NEIL", "BILLING..sp_VELK_SearchDepartment '1','O''NEIL'"},
        {t, "X','Y", "BILLING..sp_VELK_SearchDepartment '1','X'',''Y'"},
        {"Select '##' + '##'", "A", "Select 'A' + 'A'"},
        {"Select Code From Billing..tbVelkDepartment Where Code = ## ", "'1'", "Select Code From Billing..tbVelkDepartment Where Code = ''1'' "},
        {"Select 1 as x", "LAB", "Select 1 as x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::statementFor(c.query, c.text), c.statement) << c.text.toStdString();
}

TEST_F(DepartmentsTest, TypingNarrowsTheListAndAnEmptyListCannotBeChosen)
{
    // Queued here but run inside showModal() at the end of the test, after the form has been given
    // its query.
    desktop.windows.whileModal(QStringLiteral("frmARSearcher"), [this](QWidget& w) {
        auto& s = static_cast<companies::frmARSearcher&>(w);
        auto* box = s.control<QLineEdit>(QStringLiteral("txtSearchStr"));
        auto* select = s.control<QPushButton>(QStringLiteral("cmdSelect"));
        EXPECT_GT(list(w)->rowCount(), 3);
        // Drops what opening the list sent, so that the comparison below sees only the statements
        // caused by typing.
        recorder->clear();
        // The box turns the letter into a capital before the search, so the statement carries 'X'.
        // That is the start of X-RAY and leaves one row.
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_EQ(box->text(), "X");
        EXPECT_EQ(list(w)->rowCount(), 1);
        EXPECT_TRUE(select->isEnabled());
        QTest::keyClicks(box, QStringLiteral("Q"));
        EXPECT_EQ(list(w)->rowCount(), 0);
        EXPECT_FALSE(select->isEnabled());
        // Each key sends a search at once with the whole text so far, without waiting for Enter.
        EXPECT_EQ(traced(), QStringList({"BILLING..sp_VELK_SearchDepartment '1','X'",
                                                  "BILLING..sp_VELK_SearchDepartment '1','XQ'"}));
        // Closes the list without a choice; showModal() returns only after this.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    auto& s = ui::form<companies::frmARSearcher>();
    s.SearchCaption = QStringLiteral("List of Departments");
    s.Criteria = QString();
    s.Query = QLatin1String(companies::clsSearchDepartment::kListTemplate);
    s.showModal();
    EXPECT_FALSE(companies::frmARSearcher::Valid());
}

TEST_F(DepartmentsTest, TheDateDialogHandsTheRangeBackOrNothing)
{
    using F = companies::frmReportDateEntry;
    // The first ranges by FormType.
    struct Case {
        int formType;
        QDate today, from, to;
    };
    // Each row is FormType, today and the expected range. Type 2 goes back seven days, here across
    // a month end, from 3 March to 24 February. Type 3 gives the whole half year that holds today,
    // so its end can lie ahead: 30 June and 1 July are the two sides of the change. Type 4 starts
    // on the first of the month; types 1 and 6 give today alone.
    const Case cases[] = {
        {1, {2026, 3, 16}, {2026, 3, 16}, {2026, 3, 16}}, {2, {2026, 3, 3}, {2026, 2, 24}, {2026, 3, 3}},
        {3, {2026, 6, 30}, {2026, 1, 1}, {2026, 6, 30}},  {3, {2026, 7, 1}, {2026, 7, 1}, {2026, 12, 31}},
        {4, {2026, 3, 16}, {2026, 3, 1}, {2026, 3, 16}},  {6, {2026, 3, 16}, {2026, 3, 16}, {2026, 3, 16}},
    };
    for (const Case& c : cases) {
        // The clock is set before the form is fetched, because the first dates are worked out from
        // it.
        desktop.clock.set(QDateTime(c.today, QTime(9, 0)));
        auto& f = ui::form<F>();
        f.FormType = c.formType;
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtStartDate"))->date(), c.from) << c.formType;
        EXPECT_EQ(f.control<QDateEdit>(QStringLiteral("dtEndDate"))->date(), c.to) << c.formType;
        // isVisibleTo asks whether the box would show if the form did; isVisible would be false
        // for every control while the form is not on screen.
        EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkDepartment"))->isVisibleTo(&f));
        f.unload();
    }

    // OK with no report type hands the dates back as "MM/dd/yyyy".
    desktop.clock.set(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    auto& ok = ui::form<F>();
    ok.FormType = 1;
    // Only the start is changed, so the end handed back is still the first one, 16 March.
    ok.control<QDateEdit>(QStringLiteral("dtStartDate"))->setDate(QDate(2026, 3, 1));
    ok.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    EXPECT_TRUE(ok.HandedBack);
    EXPECT_FALSE(ok.CloseForm);
    // The dates are read after the form has unloaded itself, so they have to be kept in its
    // members and not only in the date controls.
    EXPECT_EQ(ok.StartDate, "03/01/2026");
    EXPECT_EQ(ok.EndDate, "03/16/2026");
    EXPECT_FALSE(ok.isLoaded());

    // Cancel keeps nothing.
    auto& cancel = ui::form<F>();
    cancel.FormType = 1;
    cancel.control<QPushButton>(QStringLiteral("cmdOptions"), 1)->click();
    // HandedBack and CloseForm are the reverse of what OK leaves.
    EXPECT_FALSE(cancel.HandedBack);
    EXPECT_TRUE(cancel.CloseForm);
    EXPECT_TRUE(cancel.StartDate.isEmpty());

    // A report type prints its report instead (this fixture has no report folder, so the
    // missing file is what it says) and stays open; a type in another case is the hand-back.
    auto& report = ui::form<F>();
    report.FormType = 1;
    report.ReportType = QStringLiteral("HMO LEDGER");
    report.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    EXPECT_FALSE(report.HandedBack);
    EXPECT_TRUE(report.isLoaded());
    // The count covers the whole test, so it also shows that the earlier OK and Cancel raised no
    // message. It is an ASSERT because the next check reads the first box.
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.shown[0].text.contains(QStringLiteral("TransmittedOutstandingBalances.rpt")))
        << desktop.boxes.shown[0].text.toStdString();
    report.unload();
    auto& lower = ui::form<F>();
    lower.FormType = 1;
    lower.ReportType = QStringLiteral("hmo ledger");
    lower.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
    EXPECT_TRUE(lower.HandedBack);
}

} // namespace
