#pragma once
// The statement window against the small demo hospital: the ledger's fixture (the DEMO user on
// a connection that can fail or answer with made-up rows, the suite's components, a scripted
// desktop), the hospital's settings the statements print, and the report folder of the source
// tree.
#include "app/report_output.h"
#include "app/report_viewers.h"
#include "ledger/ledger_fixture.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "statements/statement_of_account.h"
#include "statements/print_reads.h"
#include "statements/statement_options.h"
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

namespace statementstest {

inline QString sourceReports()
{
    QString root = qEnvironmentVariable("TALMERON_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return QDir::cleanPath(root + QStringLiteral("/reports/files/common"));
}

inline QString pagesText(const report::Document& d)
{
    QString s;
    for (int i = 0; i < d.pageCount(); ++i)
        s += d.pageText(i) + QLatin1Char('\n');
    return s;
}

// The report calls of an option, recorded instead of made.
struct RecordedReports : statements::ReportCalls {
    struct Call {
        QString name; // the path of a main report, the name of a subreport
        std::vector<db::Value> values;
    };
    void load(const QString& path, const std::vector<db::Value>& values) override { main.push_back({path, values}); }
    void loadSubreport(const QString& name, const std::vector<db::Value>& values) override { subs.push_back({name, values}); }
    std::vector<Call> main, subs;
};

class StatementTest : public ledgertest::LedgerTest {
protected:
    StatementTest()
    {
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 Rizal Street, Quezon City");
        ModVELK::HospitalInfo.TinNo = QStringLiteral("000-123-456");
        ModVELK::HospitalInfo.ContactNo = QStringLiteral("(02) 555-0100");
        ModVELK::ReportPath = QDir::toNativeSeparators(sourceReports());
    }
    ~StatementTest() override { ModVELK::ReleaseReport(); }

    using Window = statements::frmStatementOfAccountOptions;

    // Loads the window for an admission or visit (not shown); the test drives it directly.
    Window& open(const QString& idnum, const QString& hospNum)
    {
        auto& f = ui::form<Window>();
        f.AdmissionNumber = idnum;
        f.HospNum = hospNum;
        f.load();
        return f;
    }
    static QRadioButton* option(Window& f, int i) { return f.control<QRadioButton>(QStringLiteral("optOptions"), i); }
    static QLineEdit* footer(Window& f, int i) { return f.control<QLineEdit>(QStringLiteral("txtFooter"), i); }

    // A demo encounter: the first that matches, with its hospital number.
    std::pair<QString, QString> encounter(const QString& table, const QString& where)
    {
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select top 1 IDNum, HospNum from %1 where %2 order by IDNum").arg(table, where));
        EXPECT_FALSE(rs.eof()) << where.toStdString();
        return rs.eof() ? std::pair<QString, QString>() : std::pair{rs["IDNum"].text(), rs["HospNum"].text()};
    }
    std::pair<QString, QString> admission(const QString& where = QStringLiteral("DcrDate is not null"))
    {
        return encounter(QStringLiteral("Patient_Data..tbPatient"), where);
    }
    // An admission whose footer lines the demo did not write.
    std::pair<QString, QString> admissionWithoutFooter()
    {
        const auto a = admission();
        db.connection().execute(QStringLiteral("Delete from Billing..tbVelkSOAFooter where IDNum = '%1'").arg(a.first));
        recorder->clear();
        return a;
    }
    std::pair<QString, QString> visit(const QString& where = QStringLiteral("1 = 1"))
    {
        return encounter(QStringLiteral("Patient_Data..tbOutPatient"), where);
    }

    // The viewer the next preview opens: its caption, group tree, text and report values.
    struct Viewed {
        QString caption, text, file;
        bool groupTree = false;
        int values = 0;
    };
    void expectViewer(Viewed& v)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&v](QWidget& w) {
            auto& viewer = static_cast<frmReportViewervbModal&>(w);
            v.caption = viewer.windowTitle();
            v.groupTree = viewer.preview()->isGroupTreeVisible();
            v.text = pagesText(*viewer.preview()->document());
            v.file = viewer.shownReport()->definition().name;
            v.values = viewer.shownReport()->parameterCount();
        });
    }
};

} // namespace statementstest
