// Report files that read their lines a part at a time, so that the viewer shows the first page
// before the last part is read: read part by part they must print exactly what the same file
// prints with its lines read in one statement (the file as it was before it had parts), for
// every account and for one, whatever the order of the companies' names and codes.
#include "report_fixture.h"
#include "platform/report/definition.h"
#include "support/report_pages.h"
#include <QRegularExpression>

using namespace reporttest;

namespace {

using ReportFilesByPart = ReportOutputTest;

// The file with its parts taken out: the list's section and the part condition of its query.
QString withoutParts(const QString& text)
{
    QStringList out;
    bool inParts = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inParts = line.trimmed() == QLatin1String("[parts]");
        if (inParts || line.trimmed() == QLatin1String("AND {part}"))
            continue;
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

QString laidOut(report::Report& r, bool byPart, bool* readInParts = nullptr)
{
    if (!byPart)
        return testsupport::documentText(*r.document());
    const auto doc = r.startDocument();
    if (readInParts)
        *readInParts = !doc->complete;
    while (r.layoutMore()) {
    }
    return testsupport::documentText(*doc);
}

TEST_F(ReportFilesByPart, EachCompanyStatementReadByCompanyPrintsWhatItPrintsReadWhole)
{
    // A company whose name sorts before another's though its code sorts after, holding a share
    // of a split account: a list of parts in the codes' order, or one that misses a share's
    // company, would print the companies out of order or leave lines out.
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(shareHolder.isEmpty()) << "the demo splits an account";
    db.connection().execute(QStringLiteral("Update Build_File..tbCoCompany Set Company = 'AAA FIRST BY NAME' Where AccountNum = '%1'")
                                .arg(shareHolder));
    const QString files[] = {QStringLiteral("StatementOfAccount.rpt"), QStringLiteral("StatementOfAccountII.rpt"),
                             QStringLiteral("TalvereFoundation.rpt"), QStringLiteral("TalvereFoundation_withCutOff.rpt")};
    struct Request {
        QString account, patientType, begin, end;
    };
    const Request requests[] = {{QString(), QStringLiteral("A"), QStringLiteral("01/01/2025"), QStringLiteral("03/16/2026")},
                                {QString(), QStringLiteral("I"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")},
                                {shareHolder, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")}};
    QTemporaryDir before;
    for (const QString& file : files) {
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(in.readAll());
        ASSERT_TRUE(text.contains(QLatin1String("[parts]"))) << file.toStdString();
        QFile whole(before.filePath(file));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(text).toUtf8());
        whole.close();
        for (const Request& q : requests) {
            SCOPED_TRACE((file + QStringLiteral(" account '%1' type %2 %3-%4").arg(q.account, q.patientType, q.begin, q.end)).toStdString());
            auto open = [&](const QString& path) {
                auto r = report::Report::open(path);
                r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
                r->relocateTables();
                std::vector<db::Value> v{db::Value(q.account), db::Value(QStringLiteral("12 Rizal Street")), db::Value(q.begin),
                                         db::Value(q.end), db::Value(QStringLiteral("A SIGNATORY")), db::Value(QStringLiteral("A TITLE")),
                                         db::Value(QStringLiteral("A COMPANY")), db::Value(QStringLiteral("AN ADDRESS")),
                                         db::Value(q.patientType)};
                v.push_back(r->definition().params.at(9).type == report::ParamType::Double ? db::Value(0.0)
                                                                                           : db::Value(QStringLiteral("KORVANE")));
                r->setParameters(v);
                r->setConnection(&db.connection());
                return r;
            };
            auto parted = open(sourceReportFiles() + QStringLiteral("/common/") + file);
            bool readInParts = false;
            const QString byPart = laidOut(*parted, true, &readInParts);
            auto single = open(whole.fileName());
            EXPECT_EQ(byPart, laidOut(*single, false));
            EXPECT_GT(single->detailGrid().rows.size(), 0u);
            if (q.account.isEmpty())
                EXPECT_TRUE(readInParts) << "every company's accounts are read a company at a time";
        }
    }
}

} // namespace
