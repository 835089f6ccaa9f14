// A receipt stamped on a clinic-rental line is checked twice: by the payment window before it
// sends the payment (receiptRefusal, on the receipt as it reads it inside its transaction) and
// by the server's trigger on the lines, whoever sends it. One list of cases goes to both, so that
// neither takes a receipt the other refuses.
#include "rental_fixture.h"
#include "rentals/payment_rules.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/cancel_marks.h"
#include "support/qt_print.h"
#include <string>
#include <vector>

namespace {

using namespace rentaltest;
using rentals::PaymentMode;

class RentalReceiptRulesTest : public RentalFixture {
protected:
    // Assessment 9901531R as the month's run makes it: the rental 28 of 10,000 with its
    // withholding WT of 1,000 (9,000 net) and other charges MC of 1,000, nothing paid; the one
    // receipt of the case, and what else it paid.
    void freshLines(const QStringList& setup)
    {
        run("Delete From Billing..tbCashassessment");
        run("Delete From Billing..tbCashORMaster Where RefNum = 'OR-P'");
        assessMonth("05/02/2031");
        for (const QString& sql : setup)
            db.server().execute(sql);
    }
};

QString receipt(const char* amount, const char* account = "", const char* status = "")
{
    return QStringLiteral("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, Status) "
                          "Values ('OR-P', '2031-06-01', %1, %2, %3)")
        .arg(QLatin1String(amount), *account ? QStringLiteral("'%1'").arg(QLatin1String(account)) : QStringLiteral("NULL"),
             *status ? QStringLiteral("'%1'").arg(QLatin1String(status)) : QStringLiteral("NULL"));
}

TEST_F(RentalReceiptRulesTest, TheWindowAndTheServerTakeAndRefuseTheSameReceipts)
{
    // The other charges of the assessment paid with the receipt beforehand.
    const QString otherChargesPaid = QStringLiteral(
        "Update Billing..tbCashassessment Set ORNumber = 'OR-P', RecordStatus = '1' Where RefNum = '9901531R' And RevenueID = 'MC'");
    struct Case {
        std::string what;
        QStringList setup;
        const char* code;   // the line picked
        const char* refusal; // the window's message; empty: paid
    };
    std::vector<Case> cases = {
        {"not on file", {}, "28", "Receipt # OR-P is not on file."},
        {"cancelled", {receipt("50000", "", "C")}, "28", "Receipt # OR-P has been cancelled."},
        {"a company's", {receipt("50000", "H001")}, "28", "Receipt # OR-P was issued to account H001, not to this occupant."},
        {"over the counter", {receipt("9000")}, "28", ""},
        {"the rental account's", {receipt("9000", "09901R")}, "28", ""},
        {"the rental account's in small letters", {receipt("9000", "09901r")}, "28", ""},
        {"the rental account's among blanks", {receipt("9000", " 09901R ")}, "28", ""},
        {"the doctor's", {receipt("9000", "9901")}, "28", ""},
        {"another doctor's", {receipt("9000", "9902")}, "28", "Receipt # OR-P was issued to account 9902, not to this occupant."},
        {"a centavo short of the net rental", {receipt("8999.99")}, "28",
         "Receipt # OR-P has 8,999.99 left to pay with; the selected entry comes to 9,000.00."},
        {"the net, the withholding picked", {receipt("9000")}, "WT", ""},
        {"the withholding alone, the withholding picked", {receipt("1000")}, "WT",
         "Receipt # OR-P has 1,000.00 left to pay with; the selected entry comes to 9,000.00."},
        {"the other charges to the centavo", {receipt("1000")}, "MC", ""},
        {"a centavo short of the other charges", {receipt("999.99")}, "MC",
         "Receipt # OR-P has 999.99 left to pay with; the selected entry comes to 1,000.00."},
        {"what it paid already counted", {receipt("9999.99"), otherChargesPaid}, "28",
         "Receipt # OR-P has 8,999.99 left to pay with; the selected entry comes to 9,000.00."},
        {"what it paid already leaves enough", {receipt("10000"), otherChargesPaid}, "28", ""},
    };
    // every Status the cancel mark's list holds, on a receipt that pays the line otherwise
    for (const auto& m : testsupport::kCancelMarks)
        if (*m.status)
            cases.push_back({std::string("status '") + m.status + "'", {receipt("50000", "", m.status)}, "28",
                             m.cancelled ? "Receipt # OR-P has been cancelled." : ""});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server: the payment's statement sent as it is, the trigger alone deciding.
        freshLines(c.setup);
        const QStringList before = lines(txt("9901531R"));
        bool serverRefused = false;
        try {
            db.server().execute(rentals::PaymentStatements::payment(txt("9901531R"), txt(c.code), txt("OR-P")));
        } catch (const db::Error&) {
            serverRefused = true;
        }
        if (serverRefused) {
            EXPECT_EQ(lines(txt("9901531R")), before) << "a refusal changes no line";
        }

        // The window's save: its own check first; a payment it lets through that the server
        // then refuses reaches it as a database error.
        freshLines(c.setup);
        QString windowRefusal;
        bool paid = false;
        try {
            const rentals::PaymentResult r = rentals::applyPayment(db.connection(), PaymentMode::Allocate, txt("9901531R"),
                                                                   txt(c.code), txt("OR-P"));
            windowRefusal = r.refused;
            paid = r.changed;
        } catch (const db::Error& e) {
            ADD_FAILURE() << "the window let through what the server refused: " << e.what();
        }
        EXPECT_EQ(windowRefusal, QLatin1String(c.refusal));
        EXPECT_EQ(serverRefused, *c.refusal != 0);
        EXPECT_EQ(paid, *c.refusal == 0);
    }
}

} // namespace
