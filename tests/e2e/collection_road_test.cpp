// The collector's road through the real windows, on a fresh demo database from the log-in on:
// a receivable account with doctors' fees gets its promissory note, its collection notices and
// a month's interest, each step reached from the ledger or the menu as the clerk reaches it, and
// each checked against what the next window and the stored rows show.
#include "app/report_viewers.h"
#include "collections/interest_charging.h"
#include "collections/promissory_note.h"
#include "collections/reminder_letter.h"
#include "controls/ctl_grid.h"
#include "ledger/ledger_menus.h"
#include "platform/report/preview.h"
#include "road_fixture.h"
#include <QDateEdit>
#include <QMenu>

using namespace roade2e;
using ledger::frmPatientsLedger;

namespace {

class CollectionRoad : public RoadTest {
protected:
    // An item of the ledger's "Letters / Reports" as the clerk takes it: a click on the button
    // pops the menu up, a click on the item takes it.
    void letters(frmPatientsLedger& l, const char* item)
    {
        QTest::mouseClick(ledgerButton(l, 4), Qt::LeftButton);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << "\"Letters / Reports\" pops its menu up";
        QAction* chosen = nullptr;
        for (QAction* a : popup->actions())
            if (a->objectName() == QLatin1String(item))
                chosen = a;
        ASSERT_NE(chosen, nullptr) << item;
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(chosen).center());
    }

    // The viewers the next `count` reports open: their captions and printed texts.
    void watchViewers(int count)
    {
        for (int i = 0; i < count; ++i)
            desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
                auto& v = static_cast<frmReportViewervbModal&>(w);
                captions << v.windowTitle();
                printed << roadPagesText(*v.preview()->document());
            });
    }

    // The ledger of the admission, opened from the docked list, with `script` run in it.
    void inLedgerOf(const QString& idnum, const std::function<void(frmPatientsLedger&)>& script)
    {
        bool opened = false;
        whileLedger([&](frmPatientsLedger& l) {
            opened = true;
            EXPECT_EQ(ledgerBox(l, "txtIDNum"), idnum);
            script(l);
        });
        searchDockedList(QStringLiteral("Admission #"), idnum);
        EXPECT_TRUE(opened) << "the single hit opens the ledger; boxes: " << boxTexts().toStdString();
    }

    int interestLines(const QString& idnum)
    {
        return db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '%1' and RevenueID = 'IR'").arg(idnum));
    }

    QStringList captions, printed;
};

// A discharged personal account that owes a hospital bill and doctors' fees and has no note yet:
// its note is typed and saved with two makers, both notes reach the viewer and the note is stored
// under the next number; the first and the second collection notice print with the account's
// figures and stamp their reminder dates; a month's interest at 2% posts one line the ledger
// shows, and a second run for the same month charges nothing more.
TEST_F(CollectionRoad, ANoteTheNoticesAndAMonthsInterestOnAnOverdueAccount)
{
    app::frmMain& main = startAs(QStringLiteral("DEMO"), QStringLiteral("demo"));
    const QString idnum = scalarText(QStringLiteral(
        "Select min(V.IDNum) From Billing..tbVelkMaster V Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
        "Where P.DcrDate is not null And V.AccountNum = V.HospNum "
        "And Not Exists (Select 1 From Billing..tbVelkPromisory N Where N.IDNum = V.IDNum) "
        "And Not Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum And T.RevenueID = 'IR') "
        "And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum And T.DrCr = 'P') "
        "And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
        "     Where T.IDNum = V.IDNum And T.DrCr In ('D', 'C')) > 0"));
    ASSERT_FALSE(idnum.isEmpty()) << "the demo holds an overdue personal account with doctors' fees";
    const QString nextNumber =
        QStringLiteral("%1").arg(scalarText(QStringLiteral("Select Max(Convert(Int, PnNumber)) From Billing..tbVelkPromisory")).toInt() + 1,
                                 8, 10, QLatin1Char('0'));
    const QString maker1 = scalarText(QStringLiteral("Select min(CoMakerCode) From Billing..tbVelkCoMaker"));
    const QString maker2 =
        scalarText(QStringLiteral("Select min(CoMakerCode) From Billing..tbVelkCoMaker Where CoMakerCode > '%1'").arg(maker1));
    ASSERT_FALSE(maker2.isEmpty());

    // ---- the promissory note
    step(QStringLiteral("the promissory note"));
    QString amount, fees;
    inLedgerOf(idnum, [&](frmPatientsLedger& l) {
        fees = ledgerBox(l, "txtProfFee");
        desktop.windows.whileModal(QStringLiteral("frmPromisory"), [&](QWidget& w) {
            step(QStringLiteral("in the promissory note"));
            auto& f = static_cast<collections::frmPromisory&>(w);
            QApplication::setActiveWindow(&f);
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtPN"))->text(), nextNumber);
            EXPECT_EQ(shownAmount(f.control<QLineEdit>(QStringLiteral("txtPF"))->text()), shownAmount(fees))
                << "the note's fees are the ledger's";
            // The amounts as typed: a deduction for the card, the approver.
            QLineEdit* card = f.control<QLineEdit>(QStringLiteral("txtCreditCard"));
            card->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(card, QStringLiteral("100"));
            QTest::keyClick(card, Qt::Key_Tab);
            QLineEdit* approved = f.control<QLineEdit>(QStringLiteral("txtApprovedBy"));
            approved->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(approved, QStringLiteral("mgr"));
            EXPECT_EQ(approved->text(), "MGR") << "typed in capitals";
            // Two makers, each code typed into its row.
            auto& g = *f.control<ctlGrid>(QStringLiteral("grdMaker"));
            int row = 1;
            for (const QString& code : {maker1, maker2}) {
                g.SetRow(row++);
                g.SetCol(1);
                g.ShowEntry();
                QWidget* entry = QApplication::focusWidget();
                ASSERT_NE(entry, nullptr);
                QTest::keyClicks(entry, code);
                QTest::keyClick(entry, Qt::Key_Return);
            }
            EXPECT_EQ(g.GetText(1, 1), maker1);
            EXPECT_FALSE(g.GetText(1, 2).isEmpty()) << "the maker's name comes with the code";
            EXPECT_EQ(g.GetText(2, 1), maker2);
            amount = f.control<QLineEdit>(QStringLiteral("txtAmount"))->text();
            step(QStringLiteral("Save / Print"));
            watchViewers(2);
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
        });
        letters(l, "mnuPromisory");
    });
    step(QStringLiteral("after the note"));
    EXPECT_EQ(boxTexts(), "Data successfully saved");
    EXPECT_EQ(captions, QStringList({QStringLiteral("Promissory Note"), QStringLiteral("Doctors Note")}));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("PN No. ") + nextNumber)) << printed[0].toStdString();
    const QString maker1Name = scalarText(
        QStringLiteral("Select MakerName From Billing..tbVelkPromisory Where IDNum = '%1'").arg(idnum));
    EXPECT_FALSE(maker1Name.isEmpty());
    EXPECT_TRUE(printed[0].contains(maker1Name)) << printed[0].toStdString();
    EXPECT_EQ(scalarText(QStringLiteral("Select PnNumber + '|' + MakerCode + '|' + CoMakerCode + '|' + ApprovedBy From Billing..tbVelkPromisory "
                                        "Where IDNum = '%1'").arg(idnum)),
              nextNumber + QLatin1Char('|') + maker1 + QLatin1Char('|') + maker2 + QStringLiteral("|MGR"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select Amount From Billing..tbVelkPromisory Where IDNum = '%1'").arg(idnum)).toCurrency().tenThousandths(),
              shownAmount(amount));

    // ---- the collection notices: the first, then the second the next opening offers
    const QString today = ui::now().date().toString(QStringLiteral("MM/dd/yyyy"));
    const auto reminderDate = [&](const char* column) {
        return db.scalar(QStringLiteral("Select %1 From Billing..tbVelkMaster Where IDNum = '%2'").arg(QLatin1String(column), idnum))
            .toDate()
            .toString(QStringLiteral("MM/dd/yyyy"));
    };
    const QStringList notices{QStringLiteral("First Collection Notice"), QStringLiteral("Second Collection Notice")};
    // What the notices ask for: the hospital bill and the doctors' fees, from the account's lines
    // (the hospital bill is owed, so the fees are asked for with it).
    const QString due = db::Currency::fromTenThousandths(
                            db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1'")
                                          .arg(idnum)).toCurrency().tenThousandths())
                            .grouped();
    captions.clear();
    printed.clear();
    desktop.boxes.shown.clear();
    for (int n = 0; n < 2; ++n) {
        step(notices[n]);
        QString payee;
        inLedgerOf(idnum, [&](frmPatientsLedger& l) {
            desktop.windows.whileModal(QStringLiteral("frmReminderLetter"), [&](QWidget& w) {
                step(QStringLiteral("in the collection notice: ") + notices[n]);
                auto& f = static_cast<collections::frmReminderLetter&>(w);
                QApplication::setActiveWindow(&f);
                EXPECT_EQ(f.selectedOption(), n) << "the reminder dates choose the notice";
                payee = f.control<QLineEdit>(QStringLiteral("txtPayeeName"))->text();
                watchViewers(1);
                QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 0), Qt::LeftButton);
                QTest::mouseClick(f.control<QPushButton>(QStringLiteral("cmdOptions"), 1), Qt::LeftButton);
            });
            letters(l, "mnuReminder");
        });
        ASSERT_EQ(captions.size(), n + 1) << boxTexts().toStdString();
        EXPECT_EQ(captions[n], notices[n]);
        EXPECT_FALSE(payee.isEmpty());
        // The notice as the account's owner reads it: dated today, under its heading, the sum due.
        expectHolds(notices[n], printed[n],
                    {payee, QLatin1Char('\n') + today + QLatin1Char('\n'), notices[n].toUpper(),
                     QStringLiteral("settle the %1 of %2 ").arg(n == 0 ? QStringLiteral("amount") : QStringLiteral("total"), due)});
    }
    EXPECT_EQ(reminderDate("FirstReminderDate"), today);
    EXPECT_EQ(reminderDate("SecondReminderDate"), today);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkCollectionNotice"), QStringLiteral("IDNum = '%1'").arg(idnum)), 2);
    EXPECT_EQ(boxTexts(), "Collection Notice is successfully saved.|Collection Notice is successfully saved.");
    desktop.boxes.shown.clear();

    // ---- a month's interest, charged twice
    const QDate discharged = db.scalar(QStringLiteral("Select DcrDate From Patient_Data..tbPatient Where IDNum = '%1'").arg(idnum)).toDate().date();
    const QString hospNum = scalarText(QStringLiteral("Select HospNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum));
    std::int64_t balance = 0, interest = 0;
    QString ledgerBefore;
    inLedgerOf(idnum, [&](frmPatientsLedger& l) { ledgerBefore = ledgerBox(l, "txtTotalHospBill"); });
    for (int run = 0; run < 2; ++run) {
        step(QStringLiteral("charge interest, run %1").arg(run + 1));
        bool listed = false;
        desktop.windows.whileModal(QStringLiteral("frmUnpaidBill"), [&](QWidget& w) {
            auto& f = static_cast<collections::frmUnpaidBill&>(w);
            QApplication::setActiveWindow(&f);
            EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtAccount"), 0)->text(), "PERSONAL");
            QLineEdit* rate = f.control<QLineEdit>(QStringLiteral("txtRate"));
            rate->setFocus(Qt::TabFocusReason);
            QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(rate, QStringLiteral("2"));
            // The range holds the day the account was discharged.
            typeDate(f.control<QDateEdit>(QStringLiteral("dtpStartDate")), discharged);
            typeDate(f.control<QDateEdit>(QStringLiteral("dtpEndDate")), discharged);
            desktop.windows.whileModal(QStringLiteral("frmInterest"), [&](QWidget& i) {
                step(QStringLiteral("in \"Interest Charging\", run %1").arg(run + 1));
                auto& charging = static_cast<collections::frmInterest&>(i);
                auto& g = *charging.control<ctlGrid>(QStringLiteral("grdCharges"));
                for (int r = 1; r < g.Rows(); ++r) {
                    if (g.GetText(r, 2).trimmed() == idnum) {
                        listed = true;
                        EXPECT_EQ(g.GetText(r, 1).trimmed(), hospNum);
                        if (run == 0) {
                            balance = shownAmount(g.GetText(r, 4));
                            interest = shownAmount(g.GetText(r, 5));
                        }
                    } else {
                        g.SetText(r, 6, QStringLiteral("N")); // another account of that day: not this run's
                    }
                }
                // The interest period stays today's: the month the run charges.
                QTest::mouseClick(charging.control<QPushButton>(QStringLiteral("fltAssess")), Qt::LeftButton);
            });
            QTest::mouseClick(f.control<QPushButton>(QStringLiteral("optOptions"), 0), Qt::LeftButton);
        });
        chooseMenu(main, {QStringLiteral("mnuReports"), QStringLiteral("mnuChargeInterest")});
        step(QStringLiteral("after the interest, run %1").arg(run + 1));
        if (run == 0) {
            EXPECT_TRUE(listed) << "the account is among the unpaid bills of its discharge day";
            EXPECT_TRUE(boxTexts().startsWith(QStringLiteral("Data was successfully saved.\nInterest of "))) << boxTexts().toStdString();
        } else {
            // The month's charge is made: the bill is not listed again, and the clerk is told
            // that nothing was charged.
            EXPECT_FALSE(listed);
            EXPECT_TRUE(boxTexts().startsWith(QStringLiteral("No interest was charged"))) << boxTexts().toStdString();
        }
        desktop.boxes.shown.clear();
    }
    step(QStringLiteral("after the interest"));
    // 2% of the hospital balance, rounded to centavos.
    EXPECT_GT(balance, 0);
    EXPECT_EQ(interest, (balance * 2 / 100 + 50) / 100 * 100);
    EXPECT_EQ(interestLines(idnum), 1) << "a month is charged once";
    EXPECT_EQ(db.scalar(QStringLiteral("Select Amount From Billing..tbVelkTransactions Where IDNum = '%1' and RevenueID = 'IR'").arg(idnum))
                  .toCurrency()
                  .tenThousandths(),
              interest);
    RoadStatement statement;
    inLedgerOf(idnum, [&](frmPatientsLedger& l) {
        EXPECT_EQ(shownAmount(ledgerBox(l, "txtTotalHospBill")), shownAmount(ledgerBefore) + interest)
            << "the ledger's hospital bill grows by the interest";
        viewRunningBalance(l, statement);
    });
    // The statement's detail lines (dated) hold the one interest line, of today, with its amount.
    QStringList interestShown;
    for (const QString& line : statement.text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("INTEREST")) && QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}\t")).match(line).hasMatch())
            interestShown << line;
    ASSERT_EQ(interestShown.size(), 1) << "the ledger's statement shows one interest line:\n" << statement.text.toStdString();
    EXPECT_TRUE(interestShown.front().startsWith(today)) << interestShown.front().toStdString();
    EXPECT_TRUE(interestShown.front().split(QLatin1Char('\t')).contains(db::Currency::fromTenThousandths(interest).grouped()))
        << interestShown.front().toStdString();
}

} // namespace
