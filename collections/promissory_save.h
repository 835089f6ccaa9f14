#pragma once
#include <QDate>
#include <QString>
#include <array>

namespace db {
class Connection;
class Error;
} // namespace db

namespace collections {

// The statements of the promissory note: the load's, and the doctors'-fees test of its printing.
namespace PromissoryStatements {
QString load(const QString& admissionNumber);     // "Billing..sp_VELK_LoadPromisory '<n>'"
QString nextNumber();                             // the largest note number plus 1, as PnNumber
QString coMaker(const QString& code);             // "Billing..sp_Velk_Load_CoMakers '<code>'"
QString noteExists(const QString& admissionNumber);
QString doctorsFees(const QString& admissionNumber); // "Billing..sp_Billing_LoadPF '<n>'"
QString storedNumber(const QString& admissionNumber);
} // namespace PromissoryStatements

// The note numbers are 8 digits: the next number as the window shows it ("00000001" when no
// note is stored yet, "00000042" after 41). A number beyond 8 digits is kept whole, never cut:
// cut, it would repeat a number already given, and the save refuses it.
QString nextNoteNumber(const QString& largestPlusOne);

// One maker row of the note: the code, and for makers 1 and 2 the name, address and telephone
// the note keeps beside it.
struct NoteMaker {
    QString code, name, address, telNo;
};

// The note as the window holds it when Save / Print is pressed: the boxes' texts as they
// stand, the two dates and the five collateral ticks.
struct PromissoryNoteValues {
    QString admissionNumber, hospNum, dcrDate;
    QDate dueDate, noticeDate;
    QString pnNumber;
    std::array<NoteMaker, 5> makers;
    QString amount, remarks, interestRate, deduction, total, pf, arBalance, loa, creditCard, mbf;
    QString approvedBy, admitting, billing, receivable, collateral, terms;
    std::array<QString, 6> additional, additionalValue;
    std::array<bool, 5> collateralKinds{}; // TCT, RCM, CHM, post-dated checks, others
};

// The save of a promissory note: one statement that stores every value of the note (the
// procedure inserts the admission's note or replaces its values), and at site TARQ the
// collateral kinds. Both run in one transaction, and the number the server kept is read back
// inside it: when another workstation stored the same new number first, the server gives this
// note the next free one, and the window prints that.
class PromissorySave {
public:
    PromissorySave(PromissoryNoteValues values, QString site) : m_v(std::move(values)), m_site(std::move(site)) {}

    // The 39 values; at DEFAULT and RWZ the six additional values follow as 40 to 45.
    QString statement() const;
    // Site TARQ only; empty elsewhere.
    QString collateralKindsStatement() const;
    // What keeps the note from being saved at all ("" when nothing): a number that is not one
    // of 1 to 8 digits, an Amount Due that is not above zero (a note promises an amount owed) or
    // not whole centavos within the ledger's bound, or a negative interest rate; refusedBox()
    // names the box to put the focus in.
    enum class Box { None, Number, Amount, InterestRate };
    QString refusal() const;
    Box refusedBox() const;

    // Stores the note in one transaction; gives the number stored. A failing statement rolls
    // the whole save back and raises its db::Error.
    QString save(db::Connection& connection) const;

private:
    PromissoryNoteValues m_v;
    QString m_site;
};

// Whether the site keeps the six additional items, and the collateral kinds.
bool keepsAdditionalItems(const QString& site);
bool keepsCollateralKinds(const QString& site);

} // namespace collections
