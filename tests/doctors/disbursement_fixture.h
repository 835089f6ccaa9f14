#pragma once
// The disbursement window against the small demo hospital at site KTV: the DEMO user logged in on
// a connection that can fail its n-th statement, the report folder of the source tree, a code
// search that answers as the test says, a documents folder of the test's own, and card and check
// fees of a period after the demo's own lines.
#include "../app/report_fixture.h"
#include "app/commands.h"
#include "app/direct_prints.h"
#include "controls/ctl_grid.h"
#include "doctors/disbursement_window.h"
#include "doctors/register_commands.h"
#include "platform/db/currency.h"
#include "platform/suite/code_search.h"
#include "platform/suite/file_system.h"
#include "support/qt_print.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace disbtest {

using doctors::frmPerDoctorPerOR;

// The suite's doctor search, answering with the doctor the test chose (or nothing).
class ChosenDoctor : public suite::clsCodeSearch {
public:
    bool SearchListing(const QString& text, long kind) override
    {
        asked << QStringLiteral("%1:%2").arg(text).arg(kind);
        if (!pick)
            return false;
        DoctorRecord = *pick;
        return true;
    }
    std::optional<suite::clsDoctorRecord> pick;
    QStringList asked;
};

class DisbursementTest : public testsupport::DbTest {
protected:
    DisbursementTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<testsupport::FailingConnection>(db.serverPtr());
              conn = c.get();
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::CodeSearch = &search;
        ModVELK::FileSystem = &fs;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("KTV");
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street");
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        QDir(profile.path()).mkpath(QStringLiteral("My Documents"));
        desktop.clock.set(QDateTime(QDate(2031, 2, 3), QTime(14, 5, 9)));
        app::commands::clear();
        doctors::registerCommands();
        fees();
        recorder->clear();
        conn->sent = 0;
    }
    ~DisbursementTest() override
    {
        ui::discardForms();
        ModVELK::ReleaseReport();
        app::commands::clear();
        ModVELK::reset();
        qunsetenv("USERPROFILE");
    }

    // Two doctors of the test's own (one without a bank account), one admission, and January
    // 2031's fees: three by card, one by check, one in cash.
    void fees()
    {
        auto exec = [this](const char* sql) { db.server().execute(QString::fromUtf8(sql)); };
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName) Values ('TH1', 'CRUZ', 'JUAN')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum) Values ('T0001', 'TH1', 'TH1')");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('TD1', 'ABAD', 'ANA', '111-222', 0.10)");
        exec("Insert Into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, BankAccount, WithholdingTax) "
             "Values ('TD2', 'BATO', 'BEN', '', 0.15)");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('TCARD', 'CD', 'BPI', '4111', 3, 3.5)");
        exec("Insert Into Billing..tbVelkReceiptTender (RefNum, Tender, Bank, TenderNumber, ClearingDays, BankCharge) "
             "Values ('TCHECK', 'CH', 'BDO', 'CHK77', 2, 0.5)");
        line("TCARD", "TD1", "1000", 5);
        line("TCARD", "TD2", "1234567.5", 6);
        line("TCARD", "TD1", "333.33", 7);
        line("TCHECK", "TD2", "500", 8);
        line("TCASH", "TD1", "700", 9);
    }
    void line(const char* receipt, const char* doctor, const char* amount, int day)
    {
        db.server().run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                       "ItemID, Amount, DrCr, TransDate) Values ('I', 'T0001', 'TH1', ?, 'FP', ?, ?, 'P', ?)"),
                        {db::Value(receipt), db::Value(doctor), db::Value(*db::Currency::parse(QString::fromLatin1(amount))),
                         db::Value(QDateTime(QDate(2031, 1, day), QTime(10, 0)))});
    }

    // Opens the window through the main window's command, as the menu does.
    frmPerDoctorPerOR& open(const char* command)
    {
        app::commands::run(QLatin1String(command));
        return ui::form<frmPerDoctorPerOR>();
    }
    template <class T = QWidget> static T* at(frmPerDoctorPerOR& f, const char* name, int index = -1)
    {
        return f.control<T>(QLatin1String(name), index);
    }
    static void period(frmPerDoctorPerOR& f, int first, QDate start, QDate end)
    {
        at<QDateEdit>(f, "dtpReportDate", first)->setDate(start);
        at<QDateEdit>(f, "dtpReportDate", first + 1)->setDate(end);
    }
    // A list's data rows, each as its columns 1 to 14 joined with "|".
    static QStringList rows(frmPerDoctorPerOR& f, const char* grid)
    {
        const ctlGrid& g = *at<ctlGrid>(f, grid);
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g.Cols(); ++c)
                cells << g.GetText(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : desktop.boxes.shown)
            out << m.text;
        return out;
    }
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    // The next viewer's caption and its report's values.
    void watchViewer()
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [this](QWidget& w) {
            captions << w.windowTitle();
            if (auto r = ModVELK::CurrentReport()) {
                QStringList values;
                for (int i = 0; i < r->parameterCount(); ++i) {
                    const auto v = r->parameterValue(i);
                    values << (v ? v->text() : QStringLiteral("<none>"));
                }
                viewed << values.join(QLatin1Char('|'));
            }
        });
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    testsupport::FailingConnection* conn = nullptr;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    ChosenDoctor search;
    suite::FileSystemObject fs;
    QTemporaryDir profile;
    QStringList captions, viewed;
};

} // namespace disbtest
