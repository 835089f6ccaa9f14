#pragma once
// Report output against the small demo hospital: a logged-in user on the test's database,
// the hospital's name and address, the report folder of the source tree, and a scripted
// desktop (printer, dialogs, windows, boxes).
#include "app/modvelk.h"
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "platform/db/trace.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/server/engine/server.h"
#include "platform/suite/connect.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include "support/source_root.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace reporttest {

// The report files shipped in the source tree.
inline QString sourceReportFiles() { return testsupport::sourceRoot() + QStringLiteral("/reports/files"); }

inline QString allText(const report::Document& d)
{
    QString s;
    for (int i = 0; i < d.pageCount(); ++i)
        s += d.pageText(i) + QLatin1Char('\n');
    return s;
}

// What an independent program reads back from a file ("xlsx2csv", "unrtf").
inline QString readBack(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportOutputTest : public testsupport::DbTest {
protected:
    ReportOutputTest()
        : opener([this](const suite::ServerChoice&) -> std::unique_ptr<db::Connection> {
              auto c = std::make_unique<server::EmbeddedConnection>(db.serverPtr());
              recorder = std::make_unique<db::TraceRecorder>(c->trace());
              return c;
          })
    {
        ModVELK::reset();
        const suite::LoginAttempt attempt = user.logIn(QStringLiteral("DEMO"), QStringLiteral("demo"), suite::ServerChoice{});
        EXPECT_TRUE(attempt.ok()) << attempt.message.toStdString();
        ModVELK::CurrentUser = &user;
        ModVELK::EmployeeCode = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 rIZAL STREET, quezon-city");
        ModVELK::ReportPath = QDir::toNativeSeparators(sourceReportFiles() + QStringLiteral("/common"));
        recorder->clear();
    }
    ~ReportOutputTest() override
    {
        ui::discardForms();
        ModVELK::ReleaseReport();
        ModVELK::reset();
    }

    QString write(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QStringList sent() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            out << t;
        return out;
    }
    std::vector<QString> windowNames() const
    {
        std::vector<QString> out;
        for (const auto& w : desktop.windows.shown)
            out.push_back(w.name);
        return out;
    }
    // The parameter values a report holds, as texts ("<none>" for a field without one).
    static QStringList values(const report::Report& r)
    {
        QStringList out;
        for (int i = 0; i < r.parameterCount(); ++i) {
            const auto v = r.parameterValue(i);
            out << (v ? v->text() : QStringLiteral("<none>"));
        }
        return out;
    }
    // A charge slip of the demo data.
    QString someSlip()
    {
        return db.scalar(QStringLiteral("Select top 1 RefNum From Billing..tbVelkTransactions Where RefNum Like 'C%AR' "
                                        "Order By LineID"))
            .toString();
    }

    ui::ScriptedDesktop desktop;
    std::unique_ptr<db::TraceRecorder> recorder;
    suite::ScopedConnectionOpener opener;
    suite::clsCurrentUser user;
    QTemporaryDir dir;
};

} // namespace reporttest
