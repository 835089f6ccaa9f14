#pragma once
// The patient and co-maker files against the small demo hospital: the ledger's fixture (the
// DEMO user on a connection that can fail a statement or answer one with made-up rows, the
// patient search, a scripted desktop) with the billing and code-search components added, and
// the commands of the folder registered.
#include "adjustments/patient_file_commands.h"
#include "ledger/ledger_fixture.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/pick_list.h"
#include <QApplication>

namespace patientfilestest {

class PatientFilesTest : public ledgertest::LedgerTest {
protected:
    PatientFilesTest()
    {
        app::commands::clear();
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        codeSearch.setConnection(user.SQLCONNECTION());
        codeSearch.setSearchMode(true);
        ModVELK::CodeSearch = &codeSearch;
        adjustments::registerPatientFileCommands();
        recorder->clear();
        conn->sent = 0;
    }
    ~PatientFilesTest() override { app::commands::clear(); }

    // The next pick list takes the row whose first column is `code` (none: it is cancelled).
    void pick(const QString& code)
    {
        desktop.windows.whileModal(QStringLiteral("frmPickList"), [code](QWidget& w) {
            auto* d = qobject_cast<suite::PickListDialog*>(&w);
            ASSERT_NE(d, nullptr);
            if (code.isEmpty())
                d->cancelButton()->click();
            else
                EXPECT_TRUE(d->pick(code)) << code.toStdString();
        });
    }
    // Shows the window as the active one, so that the focus moves inside it as a user's would.
    static void showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Moves the focus from `box` to `next` as Tab would, so that leave checks run.
    static void leave(QWidget* box, QWidget* next)
    {
        box->setFocus(Qt::TabFocusReason);
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QString scalar(const QString& sql) { return db.scalar(sql).text(); }

    suite::clsBilling billing;
    suite::clsCodeSearch codeSearch;
};

} // namespace patientfilestest
