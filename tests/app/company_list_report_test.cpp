// frmReports: the list of company accounts.
#include "app/company_list_report.h"
#include "report_fixture.h"
#include <QPushButton>
#include <QRadioButton>

using namespace reporttest;

namespace {

class CompanyListTest : public ReportOutputTest {
protected:
    // WhatReport is set before the form is shown, because the caption checked below comes from it.
    // Tests that open the form repeatedly unload it in between, so each round starts with a
    // freshly loaded form.
    frmReports& open(const QString& whatReport)
    {
        auto& f = ui::form<frmReports>();
        f.WhatReport = whatReport;
        f.showModeless();
        return f;
    }
};

TEST_F(CompanyListTest, TheOptionsGiveTheirCodes)
{
    struct Case {
        const char* option;
        const char* report;
        const char* revenue;
        const char* room;
    };
    // The three codes don't run in parallel: Inactive gives report 9, revenue 3 and room 9, so no
    // code can be derived from another.
    const Case cases[] = {
        {"optAll", "1", "1", "1"},
        {"optActive", "8", "2", "2"},
        {"optInactive", "9", "3", "9"},
    };
    auto& f = open(QStringLiteral("COMPANY"));
    EXPECT_EQ(f.GetReportType(), "1") << "no option touched";
    EXPECT_TRUE(f.control<QRadioButton>(QStringLiteral("optAll"))->isChecked());
    EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optAll"))->text(), "Active and InActive");
    EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optActive"))->text(), "Active ");
    EXPECT_EQ(f.control<QRadioButton>(QStringLiteral("optInactive"))->text(), "Inactive Only");
    for (const Case& c : cases) {
        f.control<QRadioButton>(QString::fromLatin1(c.option))->click();
        EXPECT_EQ(f.GetReportType(), c.report) << c.option;
        EXPECT_EQ(f.GetRevenueType(), c.revenue) << c.option;
        EXPECT_EQ(f.GetRoomType(), c.room) << c.option;
    }
}

// A text of blanks counts as empty and gets the default caption; any other text is shown as given,
// with its case kept.
TEST_F(CompanyListTest, TheCaptionIsWhatReportUnlessBlank)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COMPANY", "COMPANY"}, {"", "Report Viewing"}, {"   ", "Report Viewing"}, {"company", "company"}};
    for (const auto& [what, caption] : cases) {
        auto& f = open(QString::fromLatin1(what));
        EXPECT_EQ(f.windowTitle(), caption) << what;
        f.unload();
    }
}

// The comparison is exact, neither trimmed nor caseless. "company" therefore gives a proper
// caption in the test above but prints nothing here.
TEST_F(CompanyListTest, PrintDoesNothingUnlessWhatReportIsExactlyCompany)
{
    for (const char* what : {"company", "", " COMPANY", "Company", "COMPANY "}) {
        auto& f = open(QString::fromLatin1(what));
        f.control<QPushButton>(QStringLiteral("cmdPrint"))->click();
        f.unload();
    }
    for (const auto& w : desktop.windows.shown)
        EXPECT_EQ(w.name, "frmReports");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(desktop.boxes.shown.empty());
}

TEST_F(CompanyListTest, PrintShowsTheListOfTheChosenCompanies)
{
    struct Case {
        const char* option;
        const char* code;
        const char* where;
    };
    // Each condition restates in SQL what the code should select, so the report is checked against
    // a separate query. A NULL status counts as inactive. The first row clicks nothing and relies
    // on the default option.
    const Case cases[] = {
        {nullptr, "1", "1 = 1"},
        {"optActive", "8", "Status = 'A'"},
        {"optInactive", "9", "isnull(Status, '') <> 'A'"},
    };
    for (const Case& c : cases) {
        auto& f = open(QStringLiteral("COMPANY"));
        if (c.option)
            f.control<QRadioButton>(QString::fromLatin1(c.option))->click();
        QStringList seenValues;
        QString caption, text;
        // Registered before the click, since the click returns only after the modal viewer has
        // closed. Everything needed from the viewer is copied out inside the callback.
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
            auto& v = static_cast<frmReportViewervbModal&>(w);
            caption = v.windowTitle();
            seenValues = values(*v.shownReport());
            text = allText(*v.preview()->document());
            EXPECT_FALSE(v.preview()->isGroupTreeVisible());
        });
        f.control<QPushButton>(QStringLiteral("cmdPrint"))->click();
        EXPECT_EQ(caption, "List of Company") << c.code;
        EXPECT_EQ(seenValues, QStringList({"12 rIZAL STREET, quezon-city", "MERIDALE", "", c.code}));
        // Every company of the choice, and only those: code, name, class and status.
        db::Recordset companies = db.connection().open(
            QStringLiteral("Select AccountNum, Company, Class, Status From Build_File..tbCoCompany Where %1").arg(c.where));
        const int chosen = companies.recordCount();
        // With no matching company the loop below would check nothing and still pass.
        ASSERT_GT(chosen, 0) << c.code;
        for (; !companies.eof(); companies.moveNext()) {
            EXPECT_TRUE(text.contains(companies["AccountNum"].toString() + "\t" + companies["Company"].toString() + "\t" +
                                      companies["Class"].toString()))
                << companies["AccountNum"].toString().toStdString() << "\n" << text.toStdString();
        }
        EXPECT_TRUE(text.contains(db::countText(chosen, QStringLiteral("company"), QStringLiteral("companies")))) << text.toStdString();
        if (QLatin1String(c.code) == QLatin1String("8")) {
            EXPECT_FALSE(text.contains("INACTIVE"));
        }
        // "INACTIVE" contains "ACTIVE", so the search includes the tab before it to match only a
        // status that begins with ACTIVE.
        if (QLatin1String(c.code) == QLatin1String("9")) {
            EXPECT_FALSE(text.contains("\tACTIVE"));
        }
        // Printing leaves the form open. It is unloaded here so that the chosen option does not
        // carry over into the next round.
        EXPECT_TRUE(f.isLoaded());
        f.unload();
    }
}

} // namespace
