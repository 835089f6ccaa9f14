// What a letter and a note demand, rendered: the third notice as the clerk prints it from the
// ledger's "Reminder Letter", and the doctors' note, for an account with doctors' fees, one
// whose deposit is larger than its hospital bill, and one in credit. Every printed total is
// held against the account's balance: the third notice used to count the fees twice (the
// amount the ledger hands over already holds them), and the doctors' note printed the fees as
// still owed on an account in credit.
#include "promissory_fixture.h"
#include "../app/report_fixture.h"
#include "collections/register_commands.h"
#include "collections/reminder_letter.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include <QRegularExpression>
#include <map>

namespace pntest {

using collections::frmReminderLetter;

class LettersOwedTest : public PromissoryTest {
protected:
    LettersOwedTest()
    {
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        ModVELK::HospitalInfo.CurDate = QStringLiteral("03/10/2026 08:00:00");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        app::commands::clear();
        collections::registerCommands();
    }
    ~LettersOwedTest() override
    {
        ModVELK::ReleaseReport();
        app::commands::clear();
    }

    // A receivable admission with a room of 5,000, a doctor's fee of 1,500 and a deposit; both
    // reminder dates stamped, so that the third notice is the one chosen.
    void account(const char* id, const char* deposit)
    {
        server(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                              "values ('%1', '%2', '2026-02-01 08:00:00', '2026-02-05 14:00:00', '%2')")
                   .arg(QLatin1String(id), hospNum));
        server(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus, FirstReminderDate, "
                              "SecondReminderDate) values ('%1', '%2', '%2', 0, '2026-03-01', '2026-03-05')")
                   .arg(QLatin1String(id), hospNum));
        line(id, "RB", "", "D", "5000");
        line(id, "MD", doctor, "P", "1500");
        if (QLatin1String(deposit) != QLatin1String("0"))
            line(id, "DP", "", "C", deposit);
    }
    QString balance(const char* id)
    {
        return db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1'").arg(QLatin1String(id)))
            .toCurrency()
            .grouped();
    }
    // The text of the report shown while `show` runs; empty when none was shown.
    QString shownReport(const std::function<void()>& show)
    {
        QString text;
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            text = reporttest::allText(*static_cast<frmReportViewervbModal&>(w).preview()->document());
        });
        show();
        return text;
    }
    // The last figure of the printed line that starts with the label.
    static QString lastFigure(const QString& text, const QString& label)
    {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(label))
                return line.section(QLatin1Char('\t'), -1).trimmed();
        return QStringLiteral("<no %1>").arg(label);
    }
    // The figure a printed line shows first after its label.
    static QString figureAfter(const QString& text, const QString& label)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("[^\\n0-9(-]*([-(]?[0-9][0-9,]*\\.[0-9]{2}\\)?)"))
                .match(text);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<no %1>").arg(label);
    }
};

TEST_F(LettersOwedTest, TheThirdNoticeAndTheDoctorsNoteDemandWhatTheAccountOwes)
{
    struct Case {
        const char* what;
        const char* id;
        const char* deposit;
        const char* balance;       // hospital bill and fees, every credit counted
        const char* noticeTotal;   // the third notice's "Total account due"; nullptr: none is printed
        const char* doctorsOwed;   // the doctors' note's "Total still owed"
    } const cases[] = {
        {"fees on top of a bill", "399411", "0", "6,500.00", "6,500.00", "1,500.00"},
        {"a deposit beyond the hospital bill", "399412", "5800", "700.00", "700.00", "700.00"},
        {"in credit", "399413", "8000", "-1,500.00", nullptr, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account(c.id, c.deposit);
        ASSERT_EQ(balance(c.id), QLatin1String(c.balance));

        QString notice, named;
        desktop.boxes.shown.clear();
        desktop.windows.whileModal(QStringLiteral("frmReminderLetter"), [&](QWidget& w) {
            auto& f = static_cast<frmReminderLetter&>(w);
            EXPECT_EQ(f.selectedOption(), 2);
            named = f.control<QLineEdit>(QStringLiteral("txtFileValue"), 5)->text();
            if (c.noticeTotal)
                notice = shownReport([&] { f.cmdOptions_Click(0); });
            else
                f.cmdOptions_Click(0);
            f.unload();
        });
        openLedger({QLatin1String(c.id), hospNum}, [](ledger::frmPatientsLedger& l) { ledger::commands::run(QStringLiteral("mnuReminder"), l); });

        const QString doctors = shownReport([&] {
            ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("DoctorsNote.rpt")),
                                {db::Value(QLatin1String(c.id)), db::Value(QStringLiteral("Juan O'Neil")),
                                 db::Value(QStringLiteral("03/31/2026")), db::Value(QStringLiteral("Demo User"))});
            ModVELK::ShowReport(false, QStringLiteral("Doctors Note"), false, true);
        });

        if (c.noticeTotal) {
            EXPECT_EQ(figureAfter(notice, QStringLiteral("Total account due as of 03/10/2026:")), QLatin1String(c.noticeTotal))
                << notice.toStdString();
            EXPECT_EQ(named, QLatin1String(c.doctorsOwed)) << "the fee named is part of what is owed";
            EXPECT_EQ(figureAfter(notice, QStringLiteral("of which professional fee: DR. ")), QLatin1String(c.doctorsOwed));
        } else {
            EXPECT_TRUE(notice.isEmpty()) << "no letter demands anything of an account in credit";
            EXPECT_EQ(named, QString()) << "no doctor is owed anything";
            ASSERT_FALSE(desktop.boxes.shown.empty());
            EXPECT_EQ(desktop.boxes.shown.front().text,
                      QStringLiteral("The amount of a notice cannot be less than zero: the account owes nothing."));
        }
        EXPECT_EQ(lastFigure(doctors, QStringLiteral("Total still owed:")), QLatin1String(c.doctorsOwed)) << doctors.toStdString();
        EXPECT_TRUE(doctors.contains(c.noticeTotal ? QStringLiteral("\n1 doctor\n") : QStringLiteral("\n0 doctors\n")));
    }
}

// The notices' list of fees owed and the notes' list name each doctor for the same part of his
// fee: both procedures read the one cap (what the whole account owes, doctor by doctor in the
// order of their codes). The notices' list used to give each doctor's whole open fee and leave
// the cap to the window, against the amount typed, so two papers of one account named different
// fees.
TEST_F(LettersOwedTest, TheNoticesAndTheNotesNameTheSameFeesOwed)
{
    const QString second = db.scalar(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor Where DoctorID > '%1'")
                                         .arg(doctor)).text();
    ASSERT_FALSE(second.isEmpty());
    struct Case {
        const char* what;
        const char* id;
        const char* deposit;    // against the bill of 5,000
        const char* secondFee;  // the second doctor's fee, beside the first's 1,500
        const char* secondPaid; // what the second doctor was paid ("" nothing)
        QStringList owed;       // "doctor:amount" as both lists name them, the first doctor first
    } const cases[] = {
        {"fees on top of a bill", "399421", "0", "800", "", {doctor + ":1500", second + ":800"}},
        {"a deposit beyond the bill covering part of the second fee", "399422", "5300", "800", "",
         {doctor + ":1500", second + ":500"}},
        {"a deposit covering the second fee and part of the first", "399423", "6000", "800", "", {doctor + ":1300"}},
        {"an overpaid doctor is owed nothing, and takes nothing from the first", "399424", "4000", "800", "1000",
         {doctor + ":1500", second + ":0"}},
        {"in credit", "399425", "8000", "800", "", {}},
    };
    auto figures = [&](const QString& statement, const char* doctorColumn, const char* amountColumn) {
        const db::Recordset rs = db.connection().execute(statement);
        std::map<QString, QString> out;
        for (const auto& r : rs.rows())
            out[r[size_t(rs.fieldIndex(QLatin1String(doctorColumn)))].text()] =
                r[size_t(rs.fieldIndex(QLatin1String(amountColumn)))].toCurrency().plain();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account(c.id, c.deposit);
        line(c.id, "MD", second, "P", c.secondFee);
        if (*c.secondPaid)
            line(c.id, "FP", second, "P", c.secondPaid);
        std::map<QString, QString> expected;
        for (const QString& o : c.owed)
            if (o.section(QLatin1Char(':'), 1) != QLatin1String("0"))
                expected[o.section(QLatin1Char(':'), 0, 0)] = o.section(QLatin1Char(':'), 1);
        const QString id = QLatin1String(c.id);
        EXPECT_EQ(figures(QStringLiteral("Billing..sp_VELK_LoadProfFees '%1'").arg(id), "ItemID", "Amount"), expected);
        EXPECT_EQ(figures(QStringLiteral("Billing..sp_Billing_LoadPF '%1'").arg(id), "DoctorID", "Balance"), expected);
    }
}

} // namespace pntest
