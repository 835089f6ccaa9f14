// The credit-investigation remark and the emergency-room findings: the admission loaded (found
// or not), the approver search, the remark's save with its text, keys and failure, the findings
// of a visit, and the toolbar's two commands with their rule on the kind of visit.
#include "adjustments/ci_file.h"
#include "adjustments/er_file.h"
#include "app/selected_patient.h"
#include "patient_files_fixture.h"
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

using adjustments::frmCIFile;
using adjustments::frmERFile;
using namespace patientfilestest;

namespace {

class CIFileTest : public PatientFilesTest {
protected:
    // A demo admission with a remark, and its patient.
    std::pair<QString, QString> remarked()
    {
        db::Recordset rs = db.connection().open(
            QStringLiteral("Select top 1 IDNum, HospNum from Patient_Data..tbPatient where Remarks is not null order by IDNum"));
        return {rs["IDNum"].text(), rs["HospNum"].text()};
    }
    frmCIFile& window(const QString& hospNum, const QString& idnum)
    {
        auto& f = ui::form<frmCIFile>();
        f.HospNum = hospNum;
        f.AdmissionNumber = idnum;
        f.load();
        return f;
    }
    static QLineEdit* box(frmCIFile& f, const char* name, int index = -1) { return f.control<QLineEdit>(QLatin1String(name), index); }
    static QPlainTextEdit* remark(frmCIFile& f) { return f.control<QPlainTextEdit>(QStringLiteral("txtRemark")); }
    static void save(frmCIFile& f) { f.control<QPushButton>(QStringLiteral("cmdSave"))->click(); }

    // The docked list's selection as the main window's commands read it.
    void select(const QString& hospNum, const QString& idnum)
    {
        ModVELK::ReadDockedList = [hospNum, idnum] {
            ModVELK::DockedListRow r;
            r.listEnabled = r.hasSelectedRow = true;
            r.hospNum = hospNum;
            r.admissionNumber = idnum;
            return r;
        };
    }
};

TEST_F(CIFileTest, LoadShowsTheAdmissionOrOnlyItsNumbers)
{
    const auto a = remarked();
    auto& f = window(a.second, a.first);
    const QString name = scalar(QStringLiteral("Select LastName + '|' + FirstName from Patient_Data..tbMaster where HospNum = '%1'").arg(a.second));
    EXPECT_EQ(box(f, "txtHospNum")->text(), a.second);
    EXPECT_EQ(box(f, "txtIDNum")->text(), a.first);
    EXPECT_EQ(box(f, "txtPatientName", 0)->text() + QLatin1Char('|') + box(f, "txtPatientName", 1)->text(), name.trimmed());
    EXPECT_EQ(box(f, "txtAccount", 0)->text(), scalar(QStringLiteral("Select AccountNum from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first)));
    EXPECT_EQ(remark(f)->toPlainText(), scalar(QStringLiteral("Select Remarks from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first)));
    EXPECT_EQ(box(f, "txtApproved", 0)->text(), "");
    EXPECT_EQ(box(f, "txtApproved", 1)->text(), "");
    ui::discardForms();

    // Not found: the numbers only, and a save still sends the remark for that admission (the
    // server refuses it, and the window says so and stays).
    auto& g = window(a.second, QStringLiteral("999999"));
    EXPECT_EQ(box(g, "txtHospNum")->text(), a.second);
    EXPECT_EQ(box(g, "txtIDNum")->text(), "999999");
    EXPECT_EQ(box(g, "txtAccount", 0)->text(), "");
    EXPECT_EQ(box(g, "txtPatientName", 0)->text(), "");
    EXPECT_EQ(remark(g)->toPlainText(), "");
    remark(g)->setPlainText(QStringLiteral("NO ADMISSION"));
    save(g);
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateRemarks")),
              QStringList{"Billing..sp_VELK_UpdateRemarks '999999', 'NO ADMISSION', ''"});
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"There was an error in saving!"});
    EXPECT_EQ(desktop.boxes.last().title, "Error");
    EXPECT_TRUE(g.isLoaded());
    EXPECT_EQ(remark(g)->toPlainText(), "NO ADMISSION");
}

TEST_F(CIFileTest, ApproverSearchFillsBothBoxesOrEmptiesThemSilently)
{
    const auto a = remarked();
    auto& f = window(a.second, a.first);
    showActive(f);
    struct Case {
        const char* typed;
        const char* code;
        QString name;
    } cases[] = {
        {"apr01 ", "APR01", scalar(QStringLiteral("Select ApproveByName from Billing..tbVelkApprovedBy where ApprovedBy = 'APR01'"))},
        {"NOPE", "", QString()},
    };
    for (const Case& c : cases) {
        box(f, "txtApproved", 0)->setText(QLatin1String(c.typed));
        leave(box(f, "txtApproved", 0), f.control<QPushButton>(QStringLiteral("cmdSave")));
        EXPECT_EQ(box(f, "txtApproved", 0)->text(), QLatin1String(c.code)) << c.typed;
        EXPECT_EQ(box(f, "txtApproved", 1)->text(), c.name) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), f.control<QPushButton>(QStringLiteral("cmdSave"))) << c.typed;
    }
    EXPECT_TRUE(desktop.boxes.texts().isEmpty());
    // The find button runs the same search with what the box holds: empty, so the list opens.
    pick(QStringLiteral("APR03"));
    box(f, "txtApproved", 0)->clear();
    f.control<QToolButton>(QStringLiteral("cmdFind"))->click();
    EXPECT_EQ(box(f, "txtApproved", 0)->text(), "APR03");
}

TEST_F(CIFileTest, SaveSendsTheRemarkAndApproverAsTypedAndCloses)
{
    const auto a = remarked();
    auto& f = window(a.second, a.first);
    showActive(f);
    // Typed: capitals, no apostrophe, Enter moves on instead of breaking the line.
    remark(f)->clear();
    remark(f)->setFocus();
    QTest::keyClicks(remark(f), QStringLiteral("with co-maker's letter"));
    QTest::keyClick(remark(f), Qt::Key_Return);
    EXPECT_EQ(remark(f)->toPlainText(), "WITH CO-MAKERS LETTER");
    EXPECT_EQ(QApplication::focusWidget(), box(f, "txtApproved", 0));
    // Pasted text keeps its apostrophe and is stored as it stands.
    remark(f)->setPlainText(QStringLiteral("CO-MAKER'S LETTER ON FILE"));
    box(f, "txtApproved", 0)->setText(QStringLiteral("APR01"));
    save(f);
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_UpdateRemarks")),
              QStringList{QStringLiteral("Billing..sp_VELK_UpdateRemarks '%1', 'CO-MAKER''S LETTER ON FILE', 'APR01'").arg(a.first)});
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Data was successfully saved!"});
    EXPECT_EQ(desktop.boxes.last().title, "Notifiction");
    EXPECT_FALSE(f.isLoaded());
    ASSERT_TRUE(patientSearch.Admission().OpenAdmission(a.first, a.second));
    EXPECT_EQ(patientSearch.Admission().Remarks, "CO-MAKER'S LETTER ON FILE");
    EXPECT_EQ(scalar(QStringLiteral("Select ApprovedBy from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first)), "APR01");
}

TEST_F(CIFileTest, FailingSaveKeepsTheWindowAsTyped)
{
    const auto a = remarked();
    auto& f = window(a.second, a.first);
    remark(f)->setPlainText(QStringLiteral("NEW REMARK"));
    conn->refused << QStringLiteral("Billing..sp_VELK_UpdateRemarks");
    save(f);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"There was an error in saving!"});
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(remark(f)->toPlainText(), "NEW REMARK");
    EXPECT_NE(scalar(QStringLiteral("Select Remarks from Patient_Data..tbPatient where IDNum = '%1'").arg(a.first)), "NEW REMARK");
}

TEST_F(CIFileTest, ERWindowShowsTheVisitsFindingsOrNothing)
{
    const QString with = scalar(QStringLiteral("Select min(IDNum) from Patient_Data..tbERFindings"));
    const QString without = scalar(QStringLiteral(
        "Select min(IDNum) from Patient_Data..tbOutPatient where IDNum not in (Select IDNum from Patient_Data..tbERFindings)"));
    // Findings that look like markup are shown as written.
    db.server().execute(QStringLiteral("Update Patient_Data..tbERFindings set Findings = 'BP <b>140/90</b>\nFOR X-RAY' where IDNum = '%1'").arg(with));
    for (const QString& idnum : {with, without}) {
        auto& f = ui::form<frmERFile>();
        f.AdmissionNumber = idnum;
        f.load();
        EXPECT_EQ(f.control<QLineEdit>(QStringLiteral("txtIDNum"))->text(), idnum);
        const QString name = f.control<QLineEdit>(QStringLiteral("txtPatientName"))->text();
        const QString findings = f.control<QTextEdit>(QStringLiteral("txtFindings"))->toPlainText();
        if (idnum == with) {
            EXPECT_TRUE(name.contains(QLatin1String(", ")));
            EXPECT_EQ(findings, "BP <b>140/90</b>\nFOR X-RAY");
        } else {
            EXPECT_EQ(name, "");
            EXPECT_EQ(findings, "");
        }
        EXPECT_TRUE(f.control<QTextEdit>(QStringLiteral("txtFindings"))->isReadOnly());
        ui::discardForms();
    }
    EXPECT_EQ(sent(QStringLiteral("Billing..sp_VELK_LoadERFindings")).front(),
              QStringLiteral("Billing..sp_VELK_LoadERFindings '%1'").arg(with));
}

TEST_F(CIFileTest, AnAdmissionThatCannotBeReadOpensNoWindow)
{
    const auto a = remarked();
    select(a.second, a.first);
    conn->refused << QStringLiteral("Select P.IDNum, P.HospNum");
    app::commands::run(QStringLiteral("CIFile"));
    EXPECT_TRUE(desktop.windows.shown.empty());
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"The patient's CI file could not be read.\n\nThe statement failed on purpose."});
    EXPECT_TRUE(sent(QStringLiteral("Billing..sp_VELK_UpdateRemarks")).isEmpty());
}

TEST_F(CIFileTest, ToolbarButtonsOpenTheirWindowOnlyForTheirKindOfVisit)
{
    const auto a = remarked();
    const QString visit = scalar(QStringLiteral("Select min(IDNum) from Patient_Data..tbERFindings"));
    const QString visitPatient = scalar(QStringLiteral("Select HospNum from Patient_Data..tbOutPatient where IDNum = '%1'").arg(visit));
    struct Case {
        const char* command;
        bool inPatient;
        const char* window;  // null: refused with the message
        const char* message;
    } cases[] = {
        {"CIFile", true, "frmCIFile", nullptr},
        {"CIFile", false, nullptr, "This option is only allowed for In-Patients"},
        {"ER", false, "frmERFile", nullptr},
        {"ER", true, nullptr, "This option is only allowed for Out-Patients"},
    };
    for (const Case& c : cases) {
        desktop.boxes.shown.clear();
        desktop.windows.shown.clear();
        select(c.inPatient ? a.second : visitPatient, c.inPatient ? a.first : visit);
        if (c.window)
            desktop.windows.whileModal(QLatin1String(c.window), [&](QWidget& w) {
                EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtIDNum"))->text(), c.inPatient ? a.first : visit);
            });
        app::commands::run(QLatin1String(c.command));
        if (c.window) {
            EXPECT_TRUE(desktop.boxes.shown.empty()) << c.command;
            ASSERT_EQ(desktop.windows.shown.size(), 1u) << c.command;
            EXPECT_TRUE(desktop.windows.shown.front().modal);
        } else {
            EXPECT_TRUE(desktop.windows.shown.empty()) << c.command;
            EXPECT_EQ(desktop.boxes.texts(), QStringList{QLatin1String(c.message)}) << c.command;
            EXPECT_EQ(desktop.boxes.last().title, "Notification");
            EXPECT_EQ(desktop.boxes.last().icon, ui::Icon::Information);
        }
        ui::discardForms();
    }
}

} // namespace
