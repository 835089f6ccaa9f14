// The transmittal windows: rows moving between the lists, the reprint's file and values, the
// receipt record, a generation from the window to the viewer, a numeric code's own name, the
// unpaid bills' picker, and two workstations drawing numbers at once.
#include <algorithm>
#include "../app/report_fixture.h"
#include "../patients/patients_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "companies/invoice_windows.h"
#include "companies/invoicing.h"
#include "companies/register_commands.h"
#include "companies/transmittals.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/server/procedures/office.h"
#include "platform/report/report.h"
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A list holding these admission numbers (column 2), or the empty layout for none.
void fill(QTableWidget* g, const QStringList& ids)
{
    // The reset comes first because it puts the grid in the empty layout, so a list filled a
    // second time keeps no rows or cells from its earlier use.
    companies::resetPatientGrid(g);
    // At least one row stays even for no ids. That blank row is the empty layout the windows show,
    // and ids() reads it back as one empty string. The template argument is spelled out because 1
    // is an int and size() a qsizetype.
    g->setRowCount(std::max<qsizetype>(1, ids.size()));
    for (int r = 0; r < ids.size(); ++r) {
        g->setItem(r, 1, new QTableWidgetItem(QStringLiteral("PATIENT ") + ids[r]));
        g->setItem(r, 2, new QTableWidgetItem(ids[r]));
        // The amount is there so that the end of the row test can tell whether a move carries the
        // whole row and not just the admission number.
        g->setItem(r, 4, new QTableWidgetItem(QStringLiteral("100.00")));
    }
    // The current cell is set after the rows exist, since movePatientRow takes its row from it.
    g->setCurrentCell(0, 1);
}

// Reads column 2 of every row, the blank one included. An empty list therefore compares equal to
// QStringList{""}, not to an empty QStringList.
QStringList ids(const QTableWidget* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << companies::gridText(g, r, 2);
    return out;
}

TEST(PatientRows, MoveFromTheCurrentRowAndLeaveTheEmptyLayoutBehind)
{
    QTableWidget from, to;
    // No data row: nothing moves.
    fill(&from, {});
    fill(&to, {});
    EXPECT_FALSE(companies::movePatientRow(&from, &to));
    EXPECT_EQ(ids(&to), QStringList{""});
    // One row fills the target's blank row and leaves the source in the empty layout.
    fill(&from, {"300001"});
    EXPECT_TRUE(companies::movePatientRow(&from, &to));
    EXPECT_EQ(ids(&to), QStringList{"300001"});
    EXPECT_EQ(ids(&from), QStringList{""});
    // The emptied source must still have its seven columns, so the layout is restored rather than
    // the grid simply cleared.
    EXPECT_EQ(from.columnCount(), 7);
    // Many rows: the current one moves to the end; moving all empties the source.
    fill(&from, {"300002", "300003", "300004"});
    // Row 1 holds 300003, a middle row, so a move that took the first or the last row instead
    // would show in the two lists below.
    from.setCurrentCell(1, 1);
    EXPECT_TRUE(companies::movePatientRow(&from, &to));
    EXPECT_EQ(ids(&to), (QStringList{"300001", "300003"}));
    EXPECT_EQ(ids(&from), (QStringList{"300002", "300004"}));
    // The loop ends on the false that an empty source returns. It starts with 300002 and 300004,
    // and the expected order below shows that 300004 goes first: after 300003 left, the current
    // row was the one that had followed it.
    while (companies::movePatientRow(&from, &to)) {
    }
    EXPECT_EQ(ids(&to), (QStringList{"300001", "300003", "300004", "300002"}));
    EXPECT_EQ(ids(&from), QStringList{""});
    EXPECT_EQ(companies::gridText(&to, 3, 4), "100.00");
}

TEST(Reprint, TheFileFollowsTheFirstMatchingCase)
{
    struct Case {
        bool businessClass, endorsed, hmo, tarq;
        const char* type;
        const char* file;
    };
    const Case cases[] = {
        {true, true, true, true, "O", "OriginalBillingStatement_ClassReprint.rpt"},
        {true, false, true, false, "I", "OriginalBillingStatement_Class.rpt"},
        {false, true, true, true, "O", "Transmittal_HMO.rpt"},
        {false, true, false, true, "O", "OriginalBillingStatement_Form3.rpt"},
        {false, true, false, true, "I", "OriginalBillingStatementReprint.rpt"},
        {false, false, false, false, "O", "OriginalBillingStatement.rpt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(companies::reprintFile({c.businessClass, c.endorsed, c.hmo, c.tarq, QString::fromLatin1(c.type)}),
                  QString::fromLatin1(c.file));
}

TEST(Reprint, EachFileGetsItsValuesInItsOwnOrder)
{
    // Every value is a different text, so two values that change places in a file's list cannot go
    // unnoticed.
    const companies::ReprintValues v{"ADDR", "NAME", "CO ADDR", "OFFICER", "POSITION", "USER", "HEAD", "SENDER",
                                     "00000012", "O", "H001", "05/21/2026"};
    // Turns the values for one file into plain texts in the order they are passed. Position is
    // what matters here: a value in the wrong place would print under another heading.
    auto texts = [&](const char* file) {
        QStringList out;
        for (const db::Value& x : companies::reprintValues(QString::fromLatin1(file), v))
            out << x.text();
        return out;
    };
    // The standard and class files take the generation's order: patient type ninth, code tenth.
    EXPECT_EQ(texts("OriginalBillingStatement.rpt"),
              (QStringList{"ADDR", "NAME", "CO ADDR", "OFFICER", "POSITION", "USER", "HEAD", "00000012", "O", "H001"}));
    // The class file keeps the same ten places but blanks the four about the company and its
    // officer, and puts the sender where the user stands elsewhere. The blanks must stay, or the
    // later values would move up.
    EXPECT_EQ(texts("OriginalBillingStatement_Class.rpt"),
              (QStringList{"ADDR", "", "", "", "", "SENDER", "HEAD", "00000012", "O", "H001"}));
    EXPECT_EQ(texts("OriginalBillingStatement_ClassReprint.rpt"), texts("OriginalBillingStatement_Class.rpt"));
    // Here the patient type comes before the number, the reverse of the standard file, and the
    // date follows as an eleventh value.
    EXPECT_EQ(texts("OriginalBillingStatementReprint.rpt"),
              (QStringList{"ADDR", "NAME", "CO ADDR", "OFFICER", "POSITION", "USER", "HEAD", "O", "00000012", "H001", "05/21/2026"}));
    // Form3 has the same ten values as the standard file, with the last three turned round: code,
    // number, type.
    EXPECT_EQ(texts("OriginalBillingStatement_Form3.rpt"),
              (QStringList{"ADDR", "NAME", "CO ADDR", "OFFICER", "POSITION", "USER", "HEAD", "H001", "00000012", "O"}));
    // The HMO file starts with the code and takes neither user nor head, which leaves eight
    // values.
    EXPECT_EQ(texts("Transmittal_HMO.rpt"), (QStringList{"H001", "ADDR", "NAME", "CO ADDR", "OFFICER", "POSITION", "00000012", "O"}));
}

TEST(Receipt, EachColumnSendsTheOthersAsTheRowShowsThem)
{
    struct Case {
        int column;
        const char* statement;
    };
    // The edited column's old value gives way to NEW and the other three go along unchanged,
    // because the procedure takes the whole receipt record at each call. For column 8 the row's
    // 05/02/2026 is replaced, while ANA, 05/01/2026 and FOLLOW are sent again.
    const Case cases[] = {
        {4, "Billing..spVelk_SaveReceivedInvoice '00000012', 'NEW','05/01/2026', '05/02/2026', 'FOLLOW'"},
        // The first date keeps the second date and text: it never clears them.
        {7, "Billing..spVelk_SaveReceivedInvoice '00000012', 'ANA','NEW', '05/02/2026', 'FOLLOW'"},
        {8, "Billing..spVelk_SaveReceivedInvoice '00000012', 'ANA','05/01/2026', 'NEW', 'FOLLOW'"},
        {9, "Billing..spVelk_SaveReceivedInvoice '00000012', 'ANA','05/01/2026', '05/02/2026', 'NEW'"},
    };
    // The number is passed with a space on each side and must arrive trimmed. The statement is
    // compared as exact text, so even the missing space after the second comma counts.
    for (const Case& c : cases)
        EXPECT_EQ(companies::receiptStatement(c.column, "NEW", " 00000012 ", "ANA", "05/01/2026", "05/02/2026", "FOLLOW"),
                  QString::fromLatin1(c.statement));
    // Typed texts go through the quoting.
    EXPECT_EQ(companies::receiptStatement(4, "D'ANGELO", "00000012", "", "", "", ""),
              "Billing..spVelk_SaveReceivedInvoice '00000012', 'D''ANGELO','', '', ''");
}

// Sets up the global state the windows read, with commands registered and a report path and
// hospital set, and puts it back afterwards. Test bodies start windows through their menu commands
// and drive them from handlers queued with whileModal.
class WindowFlowTest : public patientstest::WindowTest {
protected:
    WindowFlowTest()
    {
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        // These are globals that outlive a test. They are set again for each one, which matters
        // because the picker test changes ClientName.
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 RIZAL STREET");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        // The command table is global too, so it is cleared before registering as well as in the
        // destructor; no test then runs with another's commands.
        app::commands::clear();
        companies::registerCommands();
    }
    ~WindowFlowTest() override
    {
        // The current report is global. It is released here, before the base class takes down its
        // own part.
        ModVELK::ReleaseReport();
        app::commands::clear();
    }
    // A company with two discharged accounts still to transmit.
    QString hmoWithTwo()
    {
        // The order makes the choice repeatable: the same data gives the same account in each
        // test.
        const auto rs = db.server().execute(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        for (const auto& r : rs.front().rows()) {
            // Asks the same procedure the tests use for their own offers, with the same arguments,
            // so an account chosen here has at least two rows there as well.
            const auto offered = db.server().execute(
                QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(r[0].text()));
            if (offered.front().rows().size() >= 2)
                return r[0].text();
        }
        // An empty text means no account had two patients on offer.
        return {};
    }
};

TEST_F(WindowFlowTest, NewTransmittalFromTheWindowToTheViewerAndBackOnTheOffer)
{
    const QString account = hmoWithTwo();
    ASSERT_FALSE(account.isEmpty());
    QString caption, text;
    QStringList added;
    // The handlers are queued before the command runs, because the command does not return until
    // its modal window has closed. They write to locals of the test, which are checked after
    // run().
    desktop.windows.whileModal(QStringLiteral("frmInvoicing"), [&](QWidget& w) {
        auto& f = static_cast<frmInvoicing&>(w);
        showActive(f);
        EXPECT_EQ(f.PatientType, "I"); // the menu's type is replaced at load
        // The keyboard starts in the code box, not on the first radio button of the scope.
        EXPECT_EQ(QApplication::focusWidget(), f.control<QLineEdit>(QStringLiteral("txtAccount"), 0));
        f.control<QRadioButton>(QStringLiteral("optPatientType"), 2)->setChecked(true);
        f.control<QCheckBox>(QStringLiteral("chkExcludeDate"))->setChecked(true);
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        code->setText(account);
        // Setting the text alone does not look up the company. The name is filled in when the
        // focus leaves the code box, so the test has to leave it as a user would.
        leave(code, f.control<QPushButton>(QStringLiteral("cmdSearchPatients")));
        EXPECT_FALSE(f.control<QLineEdit>(QStringLiteral("txtAccount"), 1)->text().isEmpty());
        f.control<QPushButton>(QStringLiteral("cmdSearchPatients"))->click();
        auto* offered = f.control<QTableWidget>(QStringLiteral("grdPatients"));
        // Two rows are needed because the loop below includes two patients. An ASSERT inside a
        // lambda returns from the lambda, not from the test.
        ASSERT_GE(offered->rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // The id is read before the click, since the click takes the row out of the list. Row
            // 0 is read both times because the next patient has moved up into it.
            added << companies::gridText(offered, 0, 2);
            f.control<QPushButton>(QStringLiteral("cmdOptions"), 0)->click();
        }
        f.control<QPushButton>(QStringLiteral("cmdSave"))->click();
        // Reset for the next one.
        EXPECT_TRUE(code->text().isEmpty());
        // The included list must be back in the empty layout, or the patients just saved would go
        // into the next transmittal as well.
        EXPECT_EQ(ids(f.control<QTableWidget>(QStringLiteral("grdIncludedPatients"))), QStringList{""});
        f.control<QPushButton>(QStringLiteral("cmdClose"))->click();
    });
    // Queued before run() although the viewer comes up later: by then control is inside the
    // command and nothing more can be queued from here.
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        text = reporttest::allText(*v.preview()->document());
    });
    app::commands::run(QStringLiteral("mnuInvoicingNew"));
    // The window does not hand the number back, so the highest one stored for this account is
    // taken as the one just drawn.
    const QString number =
        db.scalar(QStringLiteral("Select max(InvoiceNumber) From Billing..tbVelkInvoiceMaster Where AccountNum = '%1'").arg(account)).text();
    EXPECT_EQ(caption, "Billing Statement");
    EXPECT_TRUE(text.contains(number)) << text.toStdString();
    for (const QString& id : added)
        EXPECT_TRUE(text.contains(id)) << id.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 patients")));
    // A generation that succeeds must do so without a message box.
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(WindowFlowTest, ANumericCodeGetsItsOwnNameAndAnUnknownOneNone)
{
    // The codes are digits only, the case under test: such a code must find the row that carries
    // it, in the company table as well as in the class table.
    db.server().execute(QStringLiteral("Insert into Build_File..tbCoCompany (AccountNum, Company, Class, Status) values ('123456', 'NUMERIC CO.', 'CORP', 'A')"));
    db.server().execute(QStringLiteral("Insert into Build_File..tbCoBusinessClass (Code, BusinessClass) values ('77', 'SEVENTY SEVEN')"));
    desktop.windows.whileModal(QStringLiteral("frmInvoicing"), [&](QWidget& w) {
        auto& f = static_cast<frmInvoicing&>(w);
        showActive(f);
        auto* code = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        auto* name = f.control<QLineEdit>(QStringLiteral("txtAccount"), 1);
        auto* next = f.control<QPushButton>(QStringLiteral("cmdSearchPatients"));
        struct Case {
            bool byClass;
            const char* code;
            const char* name;
        };
        // Each scope gets a code that exists and one that does not. The flag picks the radio
        // button, and with it the table the code is looked up in.
        const Case cases[] = {{false, "123456", "NUMERIC CO."}, {false, "999999", ""}, {true, "77", "SEVENTY SEVEN"}, {true, "78", ""}};
        for (const Case& c : cases) {
            f.control<QRadioButton>(c.byClass ? QStringLiteral("optClass") : QStringLiteral("optCompany"))->setChecked(true);
            // A leftover name is put in first. Without it, a lookup that did nothing for code
            // 999999 would still seem to give an empty name.
            name->setText(QStringLiteral("STALE NAME"));
            code->setText(QString::fromLatin1(c.code));
            leave(code, next);
            EXPECT_EQ(name->text(), QString::fromLatin1(c.name)) << c.code;
            // An unknown code stays in its box; just the name is cleared.
            EXPECT_EQ(code->text(), QString::fromLatin1(c.code));
        }
        // Nothing included: a message, and nothing drawn.
        const qint64 before = db.scalar(QStringLiteral("Select BSNum From Billing..tbVelkBSNum")).toLong();
        // The answer is queued before the click, because the message box asks for it while the
        // click is still being handled.
        desktop.boxes.answer(ui::Answer::OK);
        f.control<QPushButton>(QStringLiteral("cmdSave"))->click();
        EXPECT_EQ(db.scalar(QStringLiteral("Select BSNum From Billing..tbVelkBSNum")).toLong(), before);
        // The refused save leaves the window open, so it is unloaded here to let run() return.
        f.unload();
    });
    app::commands::run(QStringLiteral("mnuInvoicingIn"));
    // The list holds every box shown, so this also proves that the two unknown codes brought up no
    // message of their own.
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"There is no patient to include in the transmittal."});
}

TEST_F(WindowFlowTest, ThePickerLeavesTheBoxesWithoutAPickAndAlwaysPicksOnOK)
{
    const QString account = hmoWithTwo();
    companies::TransmittalGeneration g;
    g.code = account;
    g.patientType = QStringLiteral("A");
    // The day is fixed so that the generation does not depend on the date of the run.
    g.today = QDate(2026, 3, 16);
    const auto offered = db.server().execute(
        QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
    const auto& row = offered.front().rows().front();
    g.patients.push_back({row[1].text(), row[3].text(), row[4].text()});
    // Generated directly, without the window: the picker just needs one stored transmittal to
    // find, and the number comes back at once.
    const QString number = g.generate(*user.SQLCONNECTION(), companies::transmittalSite(QString())).number;

    // At ZEKPO "Updated" is selected; in picker mode OK still picks.
    ModVELK::HospitalInfo.ClientName = QStringLiteral("ZEKPO");
    // This window is not modal. run() returns while it is open, and it is then fetched through
    // loadedForm.
    app::commands::run(QStringLiteral("mnuUnpaidbyInvoice"));
    auto* unpaid = ui::loadedForm<frmUnpaidbyInvoice>();
    ASSERT_NE(unpaid, nullptr);
    auto* accountBox = unpaid->control<QLineEdit>(QStringLiteral("txtAccountNum"));
    auto* invoiceBox = unpaid->control<QLineEdit>(QStringLiteral("txtInvoice"));
    // A marker text: if the picker wrote to the box without a pick, it would be gone.
    accountBox->setText(QStringLiteral("KEPT"));
    desktop.windows.whileModal(QStringLiteral("frmInvoiceReprinting"), [](QWidget& w) {
        static_cast<frmInvoiceReprinting&>(w).control<QPushButton>(QStringLiteral("fltOptions"), 1)->click();
    });
    // Checking the button opens the picker, and setChecked returns after the picker has closed.
    // The handler therefore has to be queued above.
    unpaid->control<QRadioButton>(QStringLiteral("optByInvoice"))->setChecked(true);
    EXPECT_EQ(accountBox->text(), "KEPT");
    EXPECT_EQ(invoiceBox->text(), "");

    // The choice goes back to optAll first, because Qt signals a radio button just when its state
    // changes. Checking optByInvoice again while it is still checked would open nothing.
    unpaid->control<QRadioButton>(QStringLiteral("optAll"))->setChecked(true);
    desktop.windows.whileModal(QStringLiteral("frmInvoiceReprinting"), [&](QWidget& w) {
        auto& f = static_cast<frmInvoiceReprinting&>(w);
        showActive(f);
        // Confirms that "Updated" really is the selected option, so that the OK below is tested
        // under the condition that could have led it elsewhere.
        EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optPrintStat"), 1)->isChecked());
        auto* search = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        search->setText(number);
        leave(search, f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        auto* list = f.control<QTableWidget>(QStringLiteral("grdInvoices"));
        ASSERT_EQ(list->rowCount(), 1);
        list->setCurrentCell(0, 1);
        f.control<QPushButton>(QStringLiteral("fltOptions"), 0)->click();
        // OK closes the picker by itself after a pick, so this handler needs no unload.
        EXPECT_FALSE(f.isLoaded());
    });
    unpaid->control<QRadioButton>(QStringLiteral("optByInvoice"))->setChecked(true);
    EXPECT_EQ(invoiceBox->text(), number);
    EXPECT_EQ(accountBox->text(), account);
    // The name box shows the company in capitals, hence the upper-casing of the stored name.
    EXPECT_EQ(unpaid->control<QLineEdit>(QStringLiteral("txtAccountName"))->text(),
              db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(account)).text().toUpper());
    EXPECT_EQ(ModVELK::CurrentReport(), nullptr); // nothing printed
    // Nothing else closes this window, and left loaded it would still be there for loadedForm in a
    // later test.
    unpaid->unload();
}

// Two programs generating on one database file at the same moment: every number once.
TEST(TwoWorkstations, GenerationsNeverShareANumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.sqlite"));
    // Opened once before the fork, so the file is set up before the two children meet on it. The
    // result is not kept: an SQLite connection must not be carried across a fork, so each process
    // opens its own.
    server::openOffice(path);
    constexpr int kEach = 40;
    // The pipe is the starting signal. No byte is ever written; both children block in read() and
    // wake together when the last write end is closed.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child closes its own copy of the write end. While it held one, its read() would
            // never see the end of the pipe and would wait for ever.
            close(go[1]);
            char b;
            // Zero means end of file, the signal to start. A byte or an error is neither, and gets
            // its own exit code.
            if (read(go[0], &b, 1) != 0)
                _exit(121);
            int failed = 0;
            try {
                server::EmbeddedConnection c(server::openOffice(path));
                companies::TransmittalGeneration g;
                g.code = QStringLiteral("H001");
                g.patientType = QStringLiteral("I");
                for (int i = 0; i < kEach; ++i) {
                    try {
                        g.generate(c, companies::transmittalSite(QString()));
                    } catch (const db::Error&) {
                        // A failed generation is counted and the loop goes on, so the exit code
                        // tells how many of the 40 failed.
                        ++failed;
                    }
                }
            } catch (...) {
                _exit(120);
            }
            // An exit status keeps just eight bits, so 256 failures would read as 0. The cap at
            // 100 prevents that and keeps counts apart from 120 and 121. _exit skips the
            // destructors and exit handlers copied from the parent, which would otherwise remove
            // the shared directory under the other child.
            _exit(failed > 100 ? 100 : failed);
        }
    }
    close(go[0]);
    // Closing the parent's write end starts the children. It waits until both are forked, so
    // neither gets a head start.
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status, so this is checked before WEXITSTATUS is
        // read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto s = server::openOffice(path);
    auto n = [&](const QString& sql) { return s->execute(sql).front().rows().front().front().toLong(); };
    EXPECT_EQ(n(QStringLiteral("Select count(*) From Billing..tbVelkInvoiceMaster")), 2 * kEach);
    // Equal to the plain count above, 80, so no two rows share a number.
    EXPECT_EQ(n(QStringLiteral("Select count(distinct InvoiceNumber) From Billing..tbVelkInvoiceMaster")), 2 * kEach);
    // The counter stands at exactly 80 as well: it moved once per generation, with no number
    // skipped or drawn twice.
    EXPECT_EQ(n(QStringLiteral("Select BSNum From Billing..tbVelkBSNum")), 2 * kEach);
}

} // namespace

namespace {

// The road after a generation, through the windows: a receiver typed in the reprint list is
// there at the next search; the reprint prints on the endorsed file; the cancellation frees
// the patients for the next offer.
TEST_F(WindowFlowTest, ReceiptReprintAndCancellationThroughTheirWindows)
{
    const QString account = hmoWithTwo();
    companies::TransmittalGeneration g;
    g.code = account;
    g.patientType = QStringLiteral("A");
    // The apostrophe is deliberate. The name has to survive the quoting on its way into the table
    // and come back whole in the reprint list.
    g.userName = QStringLiteral("ANA O'HARA");
    const auto offered = db.server().execute(
        QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
    const QString idnum = offered.front().rows().front()[1].text();
    g.patients.push_back({idnum, offered.front().rows().front()[3].text(), offered.front().rows().front()[4].text()});
    const QString number = g.generate(*user.SQLCONNECTION(), companies::transmittalSite(QString())).number;

    // Runs the reprint window's search again. The tests after an edit use it so that they read
    // what was stored, not what the grid still shows.
    auto search = [&](frmInvoiceReprinting& f) {
        auto* box = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        box->setText(number);
        leave(box, f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        return f.control<QTableWidget>(QStringLiteral("grdInvoices"));
    };
    QString file;
    desktop.windows.whileModal(QStringLiteral("frmInvoiceReprinting"), [&](QWidget& w) {
        auto& f = static_cast<frmInvoiceReprinting&>(w);
        showActive(f);
        QTableWidget* list = search(f);
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(companies::gridText(list, 0, 3), "ANA O'HARA");
        // A date column refuses what is no date; the receiver column takes the name.
        list->setCurrentCell(0, 7);
        auto* entry = f.control<QLineEdit>(QStringLiteral("txtEntry"));
        // Moving the current cell to a receipt column is enough to bring up the entry box.
        ASSERT_TRUE(entry->isVisible());
        entry->setText(QStringLiteral("SOON"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_EQ(desktop.boxes.texts(), QStringList{"Invalid Date!"});
        list->setCurrentCell(0, 4);
        entry->setText(QStringLiteral("MARK D'SOUZA"));
        QTest::keyClick(entry, Qt::Key_Return);
        EXPECT_FALSE(entry->isVisible());
        list = search(f);
        // The apostrophe appears once here, though the statement checked further down sends it
        // doubled.
        EXPECT_EQ(companies::gridText(list, 0, 4), "MARK D'SOUZA");
        // A receipt field left by a click elsewhere is recorded as Enter records it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 4)).center());
        ASSERT_TRUE(entry->isVisible());
        // The focus is checked because recording on a click elsewhere depends on the box losing
        // it.
        ASSERT_EQ(QApplication::focusWidget(), entry);
        // Typed without clearing the box first. The stored name must be ROSE CRUZ alone, so
        // nothing of the earlier receiver may remain in front of it.
        QTest::keyClicks(entry, QStringLiteral("ROSE CRUZ"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
        EXPECT_FALSE(entry->isVisible());
        list = search(f);
        EXPECT_EQ(companies::gridText(list, 0, 4), "ROSE CRUZ");
        list->setCurrentCell(0, 1);
        f.control<QPushButton>(QStringLiteral("fltOptions"), 0)->click();
        // Unlike the cancellation, a reprint leaves its window open, so it is unloaded here.
        f.unload();
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        file = v.shownReport()->name();
        EXPECT_EQ(v.windowTitle(), "Original Billing Statement");
        EXPECT_TRUE(reporttest::allText(*v.preview()->document()).contains(QStringLiteral("ROSE CRUZ")));
    });
    // Drops the statements of the setup above, leaving just what the window itself sends.
    recorder->clear();
    app::commands::run(QStringLiteral("mnuInvoicingReprint"));
    EXPECT_TRUE(file.contains(QStringLiteral("OriginalBillingStatementReprint")));
    // The hospital's own tables and procedures take exactly these texts.
    const std::vector<QString> reprintSent = recorder->texts();
    // Looks for the whole text, so spacing counts too, such as the two spaces after "from" in the
    // master query.
    auto wasSent = [](const std::vector<QString>& texts, const QString& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(wasSent(reprintSent, QStringLiteral("Select * from  Billing..tbVelkInvoiceMaster where InvoiceNumber = '%1'").arg(number)));
    EXPECT_TRUE(wasSent(reprintSent, QStringLiteral("Billing..spVelk_SaveReceivedInvoice '%1', 'MARK D''SOUZA','', '', ''").arg(number)));
    EXPECT_TRUE(wasSent(reprintSent, QStringLiteral("Billing..spVelk_SaveReceivedInvoice '%1', 'ROSE CRUZ','', '', ''").arg(number)));

    // The answers are used in order: Yes for the question, then OK for the message that the
    // invoice was cancelled.
    desktop.boxes.answer(ui::Answer::Yes);
    desktop.boxes.answer(ui::Answer::OK);
    desktop.windows.whileModal(QStringLiteral("frmInvoiceCancellation"), [&](QWidget& w) {
        auto& f = static_cast<frmInvoiceCancellation&>(w);
        showActive(f);
        auto* box = f.control<QLineEdit>(QStringLiteral("txtAccount"), 0);
        box->setText(number);
        leave(box, f.control<QPushButton>(QStringLiteral("fltOptions"), 0));
        f.control<QTableWidget>(QStringLiteral("grdInvoices"))->setCurrentCell(0, 1);
        f.control<QPushButton>(QStringLiteral("fltOptions"), 0)->click();
        EXPECT_FALSE(f.isLoaded());
    });
    recorder->clear();
    app::commands::run(QStringLiteral("mnuInvoiceCancellation"));
    EXPECT_TRUE(wasSent(recorder->texts(), QStringLiteral("Billing..sp_VELK_CancelInvoiceMaster '%1'").arg(number)));
    // The first text is skipped because it is the "Invalid Date!" left from the reprint window;
    // the boxes are kept for the whole test.
    EXPECT_EQ(desktop.boxes.texts().mid(1), (QStringList{QStringLiteral("Are you sure you want to cancel invoice #: %1?").arg(number),
                                                         QStringLiteral("Invoice # %1 was successfully cancelled").arg(number)}));
    const auto again = db.server().execute(
        QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
    bool offeredAgain = false;
    for (const auto& r : again.front().rows())
        offeredAgain = offeredAgain || r[1].text() == idnum;
    EXPECT_TRUE(offeredAgain);
}

} // namespace

namespace {

TEST_F(WindowFlowTest, UnpaidBillsOfAnInvoiceAskTheExportAndShowTheBalances)
{
    const QString account = hmoWithTwo();
    companies::TransmittalGeneration g;
    g.code = account;
    g.patientType = QStringLiteral("A");
    const auto offered = db.server().execute(
        QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
    for (int i = 0; i < 2; ++i) {
        // Column 1 is the admission number, which the report is searched for below. The cast
        // matches the unsigned index of the row list.
        const auto& r = offered.front().rows()[size_t(i)];
        g.patients.push_back({r[1].text(), r[3].text(), r[4].text()});
    }
    const QString number = g.generate(*user.SQLCONNECTION(), companies::transmittalSite(QString())).number;

    app::commands::run(QStringLiteral("mnuUnpaidbyInvoice"));
    auto* unpaid = ui::loadedForm<frmUnpaidbyInvoice>();
    ASSERT_NE(unpaid, nullptr);
    unpaid->control<QLineEdit>(QStringLiteral("txtAccountNum"))->setText(account);
    unpaid->control<QLineEdit>(QStringLiteral("txtInvoice"))->setText(number);
    QString caption, text;
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        text = reporttest::allText(*v.preview()->document());
    });
    // No declines the export, and the summary must still open in the viewer.
    desktop.boxes.answer(ui::Answer::No);
    unpaid->control<QPushButton>(QStringLiteral("cmdAccountOK"))->click();
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Do you want to export the file?"});
    EXPECT_EQ(caption, "Summary of Unpaid Bills");
    // Both bills must be on the report, each found by its patient's number, before the count of 2
    // is checked.
    for (const auto& p : g.patients)
        EXPECT_TRUE(text.contains(p.idnum)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice # ") + number));
    EXPECT_TRUE(text.contains(QStringLiteral("2 bills")));
}

} // namespace
