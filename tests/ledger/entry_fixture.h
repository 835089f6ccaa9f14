#pragma once
// The transaction-entry window against the small demo hospital: the ledger's fixture with the
// billing component and the code search on the same connection, and helpers that type into
// the grid's floating box as a user does.
#include "ledger/transaction_entry.h"
#include "ledger_fixture.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/pick_list.h"
#include <QTableWidget>

namespace ledgertest {

class EntryTest : public LedgerTest {
protected:
    EntryTest()
    {
        billing.InitConnection(ModVELK::ConnectionString);
        ModVELK::Billing = &billing;
        codeSearch.setConnection(conn);
        ModVELK::CodeSearch = &codeSearch;
    }

    QString scalarText(const QString& sql) { return db.scalar(sql).text().trimmed(); }

    // The first discharged receivable admission (numeric) or visit matching `where`.
    std::pair<QString, QString> admission(const QString& where = QStringLiteral("1 = 1"))
    {
        return account(QStringLiteral("V.DcrDate is not null and V.IDNum not like 'P%' and ") + where);
    }

    // Opens the window on an account in a mode and runs `script` while it is shown.
    void openEntry(const std::pair<QString, QString>& a, const QString& formType,
                   const std::function<void(ledger::frmTransactionEntry&)>& script)
    {
        auto& f = ui::form<ledger::frmTransactionEntry>();
        f.HospNum = a.second;
        f.AdmissionNumber = a.first;
        f.FormType = formType;
        desktop.windows.whileModal(QStringLiteral("frmTransactionEntry"),
                                   [&](QWidget& w) { script(static_cast<ledger::frmTransactionEntry&>(w)); });
        f.showModal();
    }

    // Types into the box: "\n" presses Enter; every other piece is typed key by key.
    static void type(ledger::frmTransactionEntry& f, const QStringList& pieces)
    {
        for (const QString& p : pieces) {
            if (p == QLatin1String("\n"))
                QTest::keyClick(f.grid()->editor(), Qt::Key_Return);
            else
                QTest::keyClicks(f.grid()->editor(), p);
        }
    }
    static void enter(ledger::frmTransactionEntry& f) { QTest::keyClick(f.grid()->editor(), Qt::Key_Return); }
    static QString cell(ledger::frmTransactionEntry& f, int row, int col) { return f.grid()->Text(row, col); }
    static QString box(ledger::frmTransactionEntry& f, const char* name, int index = -1)
    {
        return f.control<QLineEdit>(QLatin1String(name), index)->text();
    }

    // The price an item has at a rate class, as the window shows it.
    QString priceOf(const QString& item, const QString& rateClass)
    {
        const db::Value v = db.scalar(QStringLiteral("Select Rate%1 From Build_File..tbCoRevenueItem Where ItemID = '%2'")
                                          .arg(rateClass, item));
        return ledger::entry::amountText(ledger::entry::classPrice(v));
    }

    suite::clsBilling billing;
    suite::clsCodeSearch codeSearch;
};

} // namespace ledgertest
