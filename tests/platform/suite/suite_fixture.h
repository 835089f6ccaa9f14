#pragma once
#include "platform/suite/connections.h"
#include "platform/suite/pick_list.h"
#include "platform/ui/scripted.h"
#include "support/db_fixture.h"
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

namespace suitetest {

// The small demo hospital with its connection entered as an open connection of the suite,
// and the scripted desktop, so that every pick list is answered by the test.
class SuiteTest : public testsupport::DbTest {
protected:
    SuiteTest() { suite::registerConnection(&db.connection()); }
    ~SuiteTest() override { suite::unregisterConnection(&db.connection()); }

    QString connectionString() { return db.connection().connectionString(); }
    QString text(const QString& sql) { return db.scalar(sql).text().trimmed(); }

    // What the next pick list does: `script` gets the dialog.
    void whilePickList(std::function<void(suite::PickListDialog&)> script)
    {
        desktop.windows.whileModal(QStringLiteral("frmPickList"), [script](QWidget& w) {
            auto* dialog = qobject_cast<suite::PickListDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }
    // The next pick list takes the row whose first column is `code`.
    void pickInList(const QString& code)
    {
        whilePickList([code](suite::PickListDialog& d) { EXPECT_TRUE(d.pick(code)) << code.toStdString(); });
    }
    int pickListsShown() const
    {
        int n = 0;
        for (const auto& w : desktop.windows.shown)
            n += w.name == QLatin1String("frmPickList");
        return n;
    }

    ui::ScriptedDesktop desktop;
};

} // namespace suitetest
