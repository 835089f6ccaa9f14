#pragma once
// The referral and share dialogs through their commands, on the small demo hospital: a logged-in
// user, the report folder of the source tree, and the viewers they open.
#include "../app/report_fixture.h"
#include "app/commands.h"
#include "app/report_viewers.h"
#include "platform/report/format.h"
#include "platform/suite/billing.h"
#include "rentals/register_commands.h"
#include "support/qt_print.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace rentalstest {

// What a viewer showed.
struct Seen {
    int shown = 0;
    QString caption, file, text;
    QStringList values;
};

class RentalsDialogTest : public reporttest::ReportOutputTest {
protected:
    RentalsDialogTest()
    {
        billing.clsSearch.setConnection(user.SQLCONNECTION());
        ModVELK::Billing = &billing;
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        ModVELK::HospitalInfo.CurDate = QStringLiteral("03/16/2026");
        app::commands::clear();
        rentals::registerCommands();
        desktop.clock.set(testsupport::DemoDatabase::demoNow());
    }
    ~RentalsDialogTest() override { app::commands::clear(); }

    static void seeViewer(ReportViewerWindow& v, Seen& seen)
    {
        ++seen.shown;
        seen.caption = v.windowTitle();
        seen.file = v.shownReport()->name();
        seen.values = values(*v.shownReport());
        seen.text = reporttest::allText(*v.preview()->document());
    }
    // The modal viewer of the next report, and what it showed.
    void watchModalViewer(Seen& seen)
    {
        desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"),
                                   [&seen](QWidget& w) { seeViewer(static_cast<ReportViewerWindow&>(w), seen); });
    }
    // The modeless viewers open now.
    static QList<ReportViewerWindow*> modelessViewers()
    {
        QList<ReportViewerWindow*> out;
        for (ui::Form* f : ui::loadedForms())
            if (f->objectName() == QLatin1String("frmReportViewer"))
                out << static_cast<ReportViewerWindow*>(f);
        return out;
    }
    // Runs a command whose dialog is modal, doing `inside` while it is open.
    template <class Dialog> void whileDialog(const char* command, const QString& name, const std::function<void(Dialog&)>& inside)
    {
        bool ran = false;
        desktop.windows.whileModal(name, [&](QWidget& w) {
            ran = true;
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            inside(static_cast<Dialog&>(w));
        });
        app::commands::run(QLatin1String(command));
        EXPECT_TRUE(ran) << command;
    }
    static void click(QAbstractButton* b)
    {
        // An option reacts to its mark and caption only, not to the whole width it is given.
        const bool option = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, option ? QPoint(6, b->height() / 2) : b->rect().center());
        QApplication::processEvents();
    }
    // Types into a box and leaves it with Tab, as the user would.
    static void typeAndLeave(QWidget* b, const QString& text)
    {
        b->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(b))
            e->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The statements sent, without the transactions' own.
    QStringList statements() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (!t.endsWith(QLatin1String(" TRANSACTION")))
                out << t;
        return out;
    }
    QStringList writes() const
    {
        QStringList out;
        for (const QString& t : recorder->texts())
            if (!t.startsWith(QLatin1String("Select"), Qt::CaseInsensitive) && !t.endsWith(QLatin1String(" TRANSACTION")) && !t.contains(QLatin1String("Load"))
                && !t.contains(QLatin1String("Check")) && !t.contains(QLatin1String("GetLastDocNum"))
                && !t.contains(QLatin1String("GetBusinessClassName")))
                out << t;
        return out;
    }
    static QString money(const db::Value& v) { return report::formatValue(db::Value(v.toCurrency()), QStringLiteral("#,##0.00")); }

    suite::clsBilling billing;
};

} // namespace rentalstest
