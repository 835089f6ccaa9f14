// The money walk's further kinds of step: each sends what its window sends, built by the
// window's own statement class, in the one transaction guard, with its figures drawn from the
// file as it stands when the step runs.
#include "desk.h"
#include "adjustments/consolidation.h"
#include "adjustments/discount_posting.h"
#include "app/modar.h"
#include "collections/promissory_save.h"
#include "companies/medical_staff_benefits.h"
#include "companies/transmittals.h"
#include "doctors/disbursement_exports.h"
#include "doctors/doctor_save.h"
#include "ledger/ledger_menus.h"
#include "payments/allocation_posting.h"
#include "payments/batch_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "rentals/batch_assessment.h"
#include "rentals/referral_posting.h"
#include "rentals/referral_revocation.h"
#include "rentals/share_issue.h"
#include <algorithm>
#include <variant>

namespace moneywalk {

namespace {

using Rows = std::vector<std::vector<db::Value>>;

template <typename T> const T& pickOf(const std::vector<T>& v, quint32 pick) { return v[size_t(pick % v.size())]; }

bool cancelled(const QString& status) { return status.trimmed().compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0; }

// The statement that shows a receipt's lines on one admission, for a broken rule's figures.
QString receiptLinesQuery(const QString& receipt, const QString& idNum)
{
    return QStringLiteral("Select RevenueID, isnull(ItemID, ''), sum(Amount) From Billing..tbVelkTransactions Where RefNum = %1 "
                          "And IDNum = %2 Group By RevenueID, isnull(ItemID, '')")
        .arg(db::quoted(receipt), db::quoted(idNum));
}

// 2. What a receipt gave an admission as discount ('CD') or withholding ('WT') is never given
// back beyond what it gave: a correction takes back a deduction it made, not one it never made.
void deductionsNotOverturned(Desk& d, const QString& receipt, const QString& idNum, const QString& what)
{
    d.afterCommit([&d, receipt, idNum, what]() -> std::optional<Broken> {
        const QString q = QStringLiteral("Select RevenueID, sum(Amount) From Billing..tbVelkTransactions Where RefNum = %1 And IDNum = %2 "
                                         "And RevenueID In ('CD', 'WT') Group By RevenueID Having sum(Amount) < -0.005")
                              .arg(db::quoted(receipt), db::quoted(idNum));
        const auto r = d.rows(q);
        if (r.empty())
            return std::nullopt;
        return Broken{QStringLiteral("2 no receipt gives back more than it paid"),
                      QStringLiteral("%1 left receipt %2's %3 on %4 at %5").arg(what, receipt, r.front()[0].text(), idNum,
                                                                                 r.front()[1].toCurrency().grouped()),
                      receiptLinesQuery(receipt, idNum)};
    });
}

// ---- batch allocation ----------------------------------------------------------------------

// A receipt allocated to the patients of one invoice of its company: the invoice's patients as
// the batch window loads them, a part of each one's hospital bill paid with a discount and a
// withholding, and one doctor's fee per patient paid through the doctors' split.
std::optional<Broken> batchAllocation(Desk& d, const Step& s)
{
    const Rows invoices = d.rows(QStringLiteral(
        "Select Distinct I.InvoiceNumber, I.AccountNum From Billing..tbVelkInvoiceMaster I Where isnull(I.Status, '') <> 'C' "
        "And Exists (Select * From Billing..tbVelkInvoiceDetail D Where D.InvoiceNum = I.InvoiceNumber And D.AccountNum = I.AccountNum) "
        "And Exists (Select * From Billing..tbCashORMaster R Where R.AccountNum = I.AccountNum) Order By 1, 2"));
    if (invoices.empty())
        return std::nullopt;
    const auto& inv = pickOf(invoices, s.pick);
    const QString invoice = inv[0].text(), account = inv[1].text();
    // The company's receipt with something left, or (bound) a cancelled one.
    const bool wantCancelled = s.bound == Bound::CancelledReceipt;
    Rows receipts;
    for (const auto& r : d.rows(QStringLiteral("Select RefNum, isnull(Status, ''), Remainder, isnull(CompanyID, '') From "
                                               "Billing..vwVelkReceiptRemainder Where AccountNum = %1 Order By RefNum")
                                    .arg(db::quoted(account))))
        if (wantCancelled ? cancelled(r[1].text()) : !cancelled(r[1].text()) && r[2].toCurrency().isPositive())
            receipts.push_back(r);
    if (receipts.empty())
        return std::nullopt;
    const auto& rc = pickOf(receipts, s.pick2);
    const QString receipt = rc[0].text();
    const db::Currency left = rc[2].toCurrency();

    // The patients and their doctors as the window loads them (the load is the window's, sent
    // before the save; the save sends it again inside its transaction, so the repro holds it).
    const QString reader = QStringLiteral("WALKLOAD");
    d.rows(payments::dumpBatchStatement(invoice, account, reader));
    const Rows patients = d.rows(payments::batchPatientListStatement(reader, QStringLiteral("A")));
    if (patients.empty())
        return std::nullopt;
    payments::BatchEntry e;
    e.receipt = receipt;
    e.account = account;
    e.companyId = rc[3].text();
    e.patientType = QStringLiteral("A");
    e.unallocated = left;
    const db::Currency discountRate = s.pick2 % 3 == 0 ? db::Currency::fromWhole(10) : db::Currency();
    const db::Currency taxRate = s.pick2 % 4 == 1 ? db::Currency::fromWhole(2) : db::Currency();
    struct Split {
        QString idNum;
        payments::DoctorSplit split;
    };
    std::vector<Split> splits;
    db::Currency budget = left;
    const size_t first = s.pick % patients.size();
    const size_t count = std::min<size_t>(patients.size(), 1 + s.pick2 % 3);
    for (size_t i = 0; i < count; ++i) {
        const auto& p = patients[(first + i) % patients.size()];
        payments::BatchRow row;
        row.idnum = p[0].text();
        row.name = p[1].text();
        row.hospitalBill = p[2].toCurrency();
        row.fees = p[3].toCurrency();
        // The first patient carries the step's bound; the others a sound part within the receipt.
        db::Currency bill = i == 0 ? d.amountOf(row.hospitalBill, s) : row.hospitalBill.timesToCents(s.part, 100);
        if (i > 0 || s.bound == Bound::Sound)
            bill = std::min(bill, budget);
        const payments::RatesApplied r = payments::applyRates(bill, discountRate, taxRate, false);
        row.payment = r.payment;
        row.discount = r.discount;
        row.tax = r.tax;
        budget -= row.payment;
        // One doctor of the patient, a part of what the account holds of his fee.
        if (s.pick2 % 2 == 0 && budget.isPositive()) {
            const Rows doctors = d.rows(payments::batchDoctorStatement(reader, row.idnum));
            if (!doctors.empty()) {
                const auto& doc = pickOf(doctors, s.pick2 / 2);
                payments::DoctorSplit split;
                split.doctor = doc[0].text();
                split.payment = std::min(doc[2].toCurrency().timesToCents(s.part, 100), budget);
                if (split.payment.isPositive()) {
                    budget -= split.payment;
                    row.feePayment = split.payment;
                    splits.push_back({row.idnum, split});
                }
            }
        }
        e.paymentTotal += row.payment;
        e.feePaymentTotal += row.feePayment;
        e.rows.push_back(row);
    }
    QStringList figures;
    for (const auto& r : e.rows)
        figures << QStringLiteral("%1 pays %2 less %3 and %4 of %5, fees %6 of %7")
                       .arg(r.idnum, d.typed(r.payment), d.typed(r.discount), d.typed(r.tax), r.hospitalBill.plain(),
                            d.typed(r.feePayment), r.fees.plain());
    const QString what = QStringLiteral("batch allocation of receipt %1 (left %2) on invoice %3 of %4: %5")
                             .arg(receipt, left.plain(), invoice, account, figures.join(QStringLiteral("; ")));
    e.user = d.user(0);
    if (const auto refusal = payments::BatchPosting(e).check()) {
        d.refusedByWindow(s, what, *refusal);
        return std::nullopt;
    }
    if (s.bound == Bound::Sound)
        for (const auto& r : e.rows)
            d.billNotOverpaid(r.idnum, QStringLiteral("the batch allocation of receipt %1").arg(receipt));
    return d.perform(s, what, [&](int clerk, QString* error) {
        payments::BatchEntry mine = e;
        mine.user = d.user(clerk);
        return d.save(clerk, [&](db::Connection& c) {
            c.execute(payments::dumpBatchStatement(invoice, account, mine.user));
            for (const Split& x : splits)
                c.execute(payments::batchUpdateProfStatement(mine.user, x.idNum, x.split));
            QString refusal;
            if (!payments::BatchPosting(mine).post(c, &refusal))
                throw db::Error(refusal);
        }, error);
    });
}

// A batch allocation taken back on one patient through the correction window: a part of the
// payment, the discount and the withholding the receipt gave that admission.
std::optional<Broken> batchCorrection(Desk& d, const Step& s)
{
    const Rows given = d.rows(QStringLiteral(
        "Select T.RefNum, T.IDNum, max(T.HospNum), sum(Case When T.RevenueID = 'CP' Then T.Amount Else 0 End), "
        "sum(Case When T.RevenueID = 'CD' Then T.Amount Else 0 End), sum(Case When T.RevenueID = 'WT' Then T.Amount Else 0 End), "
        "max(Case When T.RevenueID = 'CP' Then isnull(T.ItemID, '') Else '' End) From Billing..tbVelkTransactions T "
        "Where T.RevenueID In ('CP', 'CD', 'WT') And T.RefNum In (Select RefNum From Billing..tbCashORMaster) "
        "And T.IDNum In (Select IDNum From Billing..tbVelkMaster) "
        "Group By T.RefNum, T.IDNum Having sum(Case When T.RevenueID In ('CD', 'WT') Then T.Amount Else 0 End) > 0 Order By 1, 2"));
    if (given.empty())
        return std::nullopt;
    const auto& g = pickOf(given, s.pick);
    const QString receipt = g[0].text(), idNum = g[1].text();
    const db::Currency paid = g[3].toCurrency(), discount = g[4].toCurrency(), tax = g[5].toCurrency();
    const Rows rc = d.rows(QStringLiteral("Select isnull(AccountNum, '') From Billing..tbCashORMaster Where RefNum = %1").arg(db::quoted(receipt)));
    payments::AllocationEntry e;
    e.FormType = QStringLiteral("C");
    e.postingDate = d.today();
    e.site = d.options().site;
    e.DocNum = receipt;
    e.AdmissionNumber = idNum;
    e.HospNum = g[2].text();
    e.AccountNum = rc.empty() ? QString() : rc.front()[0].text();
    e.CompanyID = g[6].text();
    e.Remittance = std::max(paid, db::Currency()).plain();
    // The bound shapes the discount given back; the payment and the withholding go back in part.
    e.NetAmount = paid.isPositive() ? d.typed(paid.timesToCents(s.part, 100)) : QStringLiteral("0");
    e.Discount = d.typed(discount.isPositive() ? d.amountOf(discount, s) : db::Currency());
    e.WithholdingTax = d.typed(tax.isPositive() ? tax.timesToCents(s.part, 100) : db::Currency());
    const QString what = QStringLiteral("correction of receipt %1 on %2: payment %3 of %4, discount %5 of %6, withholding %7 of %8")
                             .arg(receipt, idNum, e.NetAmount, paid.plain(), e.Discount, discount.plain(), e.WithholdingTax, tax.plain());
    e.user = d.user(0);
    if (const auto refusal = payments::AllocationPosting(e).check()) {
        d.refusedByWindow(s, what, refusal->message);
        return std::nullopt;
    }
    deductionsNotOverturned(d, receipt, idNum, what);
    return d.perform(s, what, [&](int clerk, QString* error) {
        payments::AllocationEntry mine = e;
        mine.user = d.user(clerk);
        return payments::AllocationPosting(mine).post(d.connection(clerk), error);
    });
}

// ---- discount, consolidation, promissory note ----------------------------------------------

// A discount of one type on an admission, computed as the window computes it from the type's
// rates and the admission's lines; the bounds correct the first report line's discount by hand.
// The save reverses the discount of the type standing on the admission.
std::optional<Broken> discount(Desk& d, const Step& s)
{
    const Rows adm = d.rows(QStringLiteral("Select V.IDNum, V.HospNum, V.AccountNum, isnull(P.RoomID, '') From Billing..tbVelkMaster V "
                                           "Left Join Patient_Data..tbPatient P On P.IDNum = V.IDNum Order By V.IDNum"));
    const Rows types = d.rows(adjustments::DiscountStatements::types());
    if (adm.empty() || types.empty())
        return std::nullopt;
    const auto& a = pickOf(adm, s.pick);
    adjustments::DiscountSaveInput in;
    in.idNum = a[0].text();
    in.hospNum = a[1].text();
    in.account = a[2].text();
    in.roomNo = a[3].text();
    in.code = s.bound == Bound::UnknownCode ? QStringLiteral("Q9") : pickOf(types, s.pick2)[0].text().left(2).trimmed().toUpper();
    const double rate = in.code == adjustments::kSeniorDiscountCode ? 0.2 : double(1 + s.part % 20) / 100.0;
    std::vector<adjustments::DiscountRateRow> rates;
    for (const auto& r : d.rows(adjustments::DiscountStatements::rates(in.code, in.account, in.idNum)))
        rates.push_back({r[0].text().trimmed(), r[1].toDouble(), r[2].text().trimmed()});
    std::vector<adjustments::DiscountSourceLine> lines;
    // The search's fields by name, as the window reads them (a read, before the save).
    for (db::Recordset rs = d.connection(0).open(adjustments::DiscountStatements::lines(in.idNum, in.code, false)); !rs.eof();
         rs.moveNext()) {
        auto text = [&](const char* f) { return rs.field(QLatin1String(f)).text(); };
        auto money = [&](const char* f) {
            const db::Value& v = rs.field(QLatin1String(f));
            return v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency();
        };
        lines.push_back({text("RevenueID"), text("Description"), text("ReportItem"), text("ReportOrder"), text("ItemID"),
                         text("LocationID"), money("Charges"), money("PHIC"), money("SeniorDiscount"), money("GSISDiscount")});
    }
    adjustments::DiscountSite site;
    site.site = d.options().site;
    const adjustments::DiscountComputation computed = adjustments::computeDiscount(in.code, rate, rates, false, site, lines);
    in.rows = computed.rows;
    QString typedIn;
    if (s.bound != Bound::Sound && s.bound != Bound::UnknownCode && s.bound != Bound::CancelledReceipt) {
        // The clerk types the first report line's discount.
        for (size_t i = 0; i < in.rows.size(); ++i) {
            if (!adjustments::isReportLine(in.rows[i]))
                continue;
            adjustments::DiscountBoxes boxes;
            const QString old = in.rows[i][adjustments::dcDiscount];
            typedIn = d.typed(d.amountOf(ModAR::ToCurrency(in.rows[i][adjustments::dcGross]), s));
            if (const auto refusal = adjustments::correctDiscountCell(in.rows, int(i) + 1, adjustments::dcDiscount, old, typedIn, boxes)) {
                d.refusedByWindow(s, QStringLiteral("discount %1 on %2, typed %3").arg(in.code, in.idNum, typedIn),
                                  refusal->message.isEmpty() ? QStringLiteral("(the cell refuses the text)") : refusal->message);
                return std::nullopt;
            }
            break;
        }
    }
    const Rows saved = d.rows(adjustments::DiscountStatements::savedDiscount(in.idNum, in.code));
    if (!saved.empty()) {
        in.savedRefNum = saved.front()[0].text().trimmed();
        in.savedAmount = saved.front()[1].toCurrency();
    }
    const QString what = QStringLiteral("discount %1 at %2% on %3: %4 (standing %5%6)")
                             .arg(in.code)
                             .arg(rate * 100)
                             .arg(in.idNum, adjustments::postedDiscount(in.rows).plain(), in.savedAmount.plain(),
                                  typedIn.isEmpty() ? QString() : QStringLiteral(", typed ") + typedIn);
    return d.perform(s, what, [&](int clerk, QString* error) {
        adjustments::DiscountSaveInput mine = in;
        mine.user = d.user(clerk);
        return d.save(clerk, [&](db::Connection& c) { adjustments::DiscountPosting::save(c, mine); }, error);
    });
}

// 1. Carrying a visit into its admission and back moves the patient's lines, never his money:
// the two encounters together owe what they owed before.
void patientTotalKept(Desk& d, const QString& admission, const QString& visit, const QString& what)
{
    const QString q = QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines Where IDNum In (%1, %2)")
                          .arg(db::quoted(admission), db::quoted(visit));
    const db::Currency before = d.scalar(q).toCurrency();
    d.afterCommit([&d, q, before, what]() -> std::optional<Broken> {
        const db::Currency now = d.scalar(q).toCurrency();
        if (now == before)
            return std::nullopt;
        return Broken{QStringLiteral("1 an admission's balance ties"),
                      QStringLiteral("%1 changed what the two encounters owe together from %2 to %3").arg(what, before.grouped(), now.grouped()),
                      q};
    });
}

// A visit carried into an admission of the same patient, as the consolidation window sends it.
std::optional<Broken> consolidation(Desk& d, const Step& s)
{
    const Rows pairs = d.rows(QStringLiteral(
        "Select A.IDNum, A.HospNum, O.IDNum From Patient_Data..tbPatient A Join Patient_Data..tbOutPatient O On O.HospNum = A.HospNum "
        "Where isnull(A.OPDIdnum, '') = '' And A.IDNum In (Select IDNum From Billing..tbVelkMaster) "
        "And O.IDNum Not In (Select OPDIdnum From Patient_Data..tbPatient Where OPDIdnum is not null) Order By 1, 3"));
    if (pairs.empty())
        return std::nullopt;
    const auto& p = pickOf(pairs, s.pick);
    const QString admission = p[0].text(), hospNum = p[1].text(), visit = p[2].text();
    const db::Currency amount = d.scalar(QStringLiteral("Select isnull(sum(Amount), 0) From Billing..tbVelkTransactions Where IDNum = %1 "
                                                        "And DrCr In ('D', 'P')").arg(db::quoted(visit)))
                                    .toCurrency();
    const QString what = QStringLiteral("visit %1 (charged %2) consolidated into %3").arg(visit, amount.plain(), admission);
    if (amount.isZero()) {
        d.refusedByWindow(s, what, QStringLiteral("Sorry! You can't consolidate zero amount"));
        return std::nullopt;
    }
    patientTotalKept(d, admission, visit, what);
    return d.perform(s, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) {
            c.execute(adjustments::ConsolidationStatements::consolidate(admission, visit, hospNum, amount, d.user(clerk)));
        }, error);
    });
}

// The ledger's undoing of a consolidation; the bound "unknown code" asks it of an admission
// never consolidated, which the ledger's check turns away.
std::optional<Broken> unconsolidation(Desk& d, const Step& s)
{
    const bool notConsolidated = s.bound == Bound::UnknownCode;
    const Rows adm = d.rows(QStringLiteral("Select IDNum, HospNum, isnull(OPDIdnum, '') From Patient_Data..tbPatient Where "
                                           "isnull(OPDIdnum, '') %1 '' And IDNum In (Select IDNum From Billing..tbVelkMaster) Order By IDNum")
                                .arg(notConsolidated ? QStringLiteral("=") : QStringLiteral("<>")));
    if (adm.empty())
        return std::nullopt;
    const auto& a = pickOf(adm, s.pick);
    const QString admission = a[0].text(), hospNum = a[1].text(), visit = a[2].text();
    const QString what = QStringLiteral("admission %1 unconsolidated from %2").arg(admission, visit.isEmpty() ? QStringLiteral("no visit") : visit);
    if (d.rows(ledger::checkIfConsolidatedStatement(admission)).empty()) {
        d.refusedByWindow(s, what, QString::fromLatin1(ledger::kNotConsolidatedText));
        return std::nullopt;
    }
    patientTotalKept(d, admission, visit, what);
    return d.perform(s, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) { c.execute(ledger::unconsolidateStatement(admission, hospNum, d.user(clerk))); },
                      error);
    });
}

// A promissory note for a part of what an admission owes (the bounds: all of it, more, none,
// less than none, three decimals).
std::optional<Broken> promissoryNote(Desk& d, const Step& s)
{
    const Rows adm = d.rows(QStringLiteral("Select IDNum, HospNum, Balance, HospitalBalance, FeeBalance From Billing..vwVelkAccountBalances "
                                           "Order By IDNum"));
    if (adm.empty())
        return std::nullopt;
    const auto& a = pickOf(adm, s.pick);
    const db::Currency balance = a[2].toCurrency();
    collections::PromissoryNoteValues v;
    v.admissionNumber = a[0].text();
    v.hospNum = a[1].text();
    v.dueDate = d.today().addMonths(1);
    v.noticeDate = d.today();
    v.pnNumber = collections::nextNoteNumber(d.scalar(collections::PromissoryStatements::nextNumber()).text());
    v.makers[0].name = QStringLiteral("WALK, MAKER");
    v.amount = d.typed(d.amountOf(balance, s));
    v.interestRate = QString::number(s.pick2 % 4);
    v.deduction = QStringLiteral("0");
    v.total = v.amount;
    v.pf = a[4].toCurrency().plain();
    v.arBalance = balance.plain();
    v.loa = v.creditCard = v.mbf = QStringLiteral("0");
    const collections::PromissorySave note(v, d.options().site);
    const QString what = QStringLiteral("promissory note of %1 on %2 (owes %3)").arg(v.amount, v.admissionNumber, balance.plain());
    if (const QString refusal = note.refusal(); !refusal.isEmpty()) {
        d.refusedByWindow(s, what, refusal);
        return std::nullopt;
    }
    const QString id = v.admissionNumber;
    const db::Currency amount = ModAR::ToCurrency(v.amount);
    d.afterCommit([&d, id, amount, balance]() -> std::optional<Broken> {
        // 5. A note never demands more than the whole balance at its save.
        if (amount <= std::max(db::Currency(), balance) + db::Currency::fromTenThousandths(50))
            return std::nullopt;
        return Broken{QStringLiteral("5 a note or notice never demands more than the balance"),
                      QStringLiteral("a promissory note of %1 was saved on %2, which owed %3 in all").arg(amount.grouped(), id, balance.grouped()),
                      QStringLiteral("Select P.IDNum, P.Amount, B.Balance From Billing..tbVelkPromisory P Join Billing..vwVelkAccountBalances B "
                                     "On B.IDNum = P.IDNum Where P.IDNum = %1").arg(db::quoted(id))};
    });
    return d.perform(s, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) { note.save(c); }, error);
    });
}

// ---- commission run, bank file ---------------------------------------------------------------

// The doctors' commission run of one revenue code (or one of its items) over a month, under the
// number the window proposes; the bounds: an unknown code, a reversed period. Two clerks both
// proposed the same number: the second is refused. No charge line is commissioned twice.
std::optional<Broken> commissionRun(Desk& d, const Step& s)
{
    const Rows rates = d.rows(QStringLiteral("Select RevenueID, isnull(ItemID, '') From Build_File..tbCoCommissionRate Order By 1, 2"));
    if (rates.empty())
        return std::nullopt;
    const auto& r = pickOf(rates, s.pick);
    const QString revenue = s.bound == Bound::UnknownCode ? QStringLiteral("Q9") : r[0].text().trimmed();
    const QString item = s.pick2 % 3 == 0 ? r[1].text().trimmed() : QString();
    const QDate first = QDate(d.today().year(), d.today().month(), 1).addMonths(-int(s.pick2 % 6));
    QDate start = first, end = std::min(first.addMonths(1).addDays(-1), d.today());
    if (s.bound == Bound::Negative)
        std::swap(start, end);
    const QString what = QStringLiteral("commission run of %1%2 from %3 to %4")
                             .arg(revenue, item.isEmpty() ? QString() : QLatin1Char('/') + item, start.toString(QStringLiteral("MM/dd/yyyy")),
                                  end.toString(QStringLiteral("MM/dd/yyyy")));
    if (!companies::commission::periodValid(start, end, d.today())) {
        d.refusedByWindow(s, what, QStringLiteral("the period is not valid"));
        return std::nullopt;
    }
    const Rows proposed = d.rows(QLatin1String(companies::commission::kProposeStatement));
    const QString number = companies::commission::controlNumber(proposed.empty() ? QStringLiteral("1") : proposed.front()[0].text());
    d.afterCommit([&d, number, what]() -> std::optional<Broken> {
        const QString q = QStringLiteral("Select D.LineID, D.IDNum, D.Amount, count(*) From Billing..tbVelkCommissionDetail D Where "
                                         "D.LineID In (Select LineID From Billing..tbVelkCommissionDetail Where CommissionNum = %1) "
                                         "Group By D.LineID, D.IDNum, D.Amount Having count(*) > 1")
                              .arg(db::quoted(number));
        const auto twice = d.rows(q);
        if (twice.empty())
            return std::nullopt;
        return Broken{QStringLiteral("4 a charge is commissioned once"),
                      QStringLiteral("%1 (number %2) commissioned line %3 of %4 (%5) a %6th time").arg(what, number, twice.front()[0].text(),
                                                                                                  twice.front()[1].text(),
                                                                                                  twice.front()[2].toCurrency().grouped(),
                                                                                                  twice.front()[3].text()),
                      q};
    });
    return d.perform(s, what + QStringLiteral(", number ") + number, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) {
            c.execute(companies::commission::generateStatement(start, end, number, revenue, item));
        }, error);
    });
}

// The disbursement desk writes the bank file of the last period posted under a tab's kind: the
// server prepares the workstation's records and the desk reads them with their total. What a
// posted period's file says is rule 4's, read again after every step.
std::optional<Broken> bankFile(Desk& d, const Step& s)
{
    static const doctors::PatientChoice patients[] = {doctors::PatientChoice::InPatient, doctors::PatientChoice::Cash,
                                                      doctors::PatientChoice::AR, doctors::PatientChoice::OutPatient};
    const doctors::ExportTab tab = s.pick % 3 == 0 ? doctors::ExportTab::Detailed : s.pick % 3 == 1 ? doctors::ExportTab::Card
                                                                                                  : doctors::ExportTab::Check;
    const doctors::PatientChoice patient = patients[s.pick2 % 4];
    const auto [kind, letter] = doctors::postedKind(tab, patient);
    const std::optional<doctors::PostedPeriod> period = doctors::lastPostedPeriod(d.connection(0), kind, letter);
    if (!period)
        return std::nullopt; // nothing posted under the kind: the desk has no file to write
    const QString statement = doctors::bankDiskette(tab, patient, period->start, period->end).statement;
    const QString what = QStringLiteral("bank file of %1/%2 from %3 to %4").arg(kind, letter, period->start.toString(QStringLiteral("MM/dd/yyyy")),
                                                                              period->end.toString(QStringLiteral("MM/dd/yyyy")));
    Step once = s;
    once.twoClerks = false; // a workstation's own file
    return d.perform(once, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) {
            c.execute(statement);
            doctors::bankRecords(c);
        }, error);
    });
}

// ---- the doctor file changed after posting --------------------------------------------------

// The doctor file's boxes as the window fills them from the doctor's record.
doctors::DoctorEntry doctorEntry(db::Recordset& rs)
{
    auto t = [&](const char* column) { return rs.field(QLatin1String(column)).text(); };
    auto flag = [&](const char* column) { return t(column).trimmed().toUpper() == QLatin1String("Y"); };
    doctors::DoctorEntry e;
    e.doctorID = t("DoctorID");
    e.commonCode = t("commoncode");
    e.lastName = t("LastName");
    e.firstName = t("FirstName");
    e.middleName = t("MiddleName");
    e.address = t("doctoraddress");
    e.telephone = t("TelNo");
    e.pmcc = t("PMCC");
    e.taxNum = t("TaxNumber");
    e.title = t("Title");
    e.license = t("License");
    e.bankAccount = t("BankAccount").trimmed();
    e.spCode = {t("SpecializationID"), t("SpecializationID2"), t("SpecializationID3")};
    e.clinic = t("DrClinic");
    e.categoryID = t("CategoryID");
    e.clinicInfo = t("ClinicInfo");
    const db::Value birthday = rs.field(QStringLiteral("Birthday"));
    e.birthday = birthday.isNull() ? QStringLiteral("  /  /    ") : birthday.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    e.email = t("EmailAdd");
    e.philHealth = t("PhilHealthNum");
    e.pma = t("PMANum");
    e.tin = t("TinNum");
    e.cellNum = t("CellNum");
    for (int day = 1; day <= 7; ++day)
        e.schedule[size_t(day % 7)] = t(QStringLiteral("schedday%1").arg(day).toLatin1().constData());
    e.withTax = t("WithholdingTax");
    e.cardCode = t("CardCode");
    e.doctorInfo = t("DoctorInfo");
    e.grossRental = t("GrossRental");
    e.lightBill = t("LightBill");
    e.telBill = t("TelBill");
    e.waterBill = t("WaterBill");
    e.cable = t("Cable");
    e.roomID = t("RoomId");
    e.taxPercent = t("RentalWTax");
    e.rate = t("ElectricRate");
    e.rentalVat = t("RentalVAT");
    e.female = t("Sex") == QLatin1String("F");
    e.male = !e.female;
    e.active = t("Status") == QLatin1String("A");
    e.visiting = flag("Visiting");
    e.opdCheckup = flag("isForOpdCheckup");
    e.houseCase = flag("HouseCase");
    const db::Value resident = rs.field(QStringLiteral("isResident")), courtesy = rs.field(QStringLiteral("iscourtesy"));
    e.resident = !resident.isNull() && !resident.isEmpty() && resident.toBool();
    e.courtesy = !courtesy.isNull() && !courtesy.isEmpty() && courtesy.toBool();
    return e;
}

// A doctor's withholding rate or bank account changed in the doctor file, as its Save in edit
// mode sends it (the record, then its flags). What was posted, paid or disbursed before keeps
// its own figures: the rules and the bank files read again say whether it did.
std::optional<Broken> doctorFile(Desk& d, const Step& s)
{
    // A doctor with fees, so that the change meets posted money now and then.
    const Rows doctors = d.rows(QStringLiteral("Select Distinct ItemID From Billing..tbVelkTransactions Where DrCr = 'P' And RevenueID = 'MD' "
                                               "And ItemID In (Select DoctorID From Build_File..tbCoDoctor) Order By 1"));
    if (doctors.empty())
        return std::nullopt;
    const QString code = pickOf(doctors, s.pick)[0].text().trimmed();
    db::Recordset rs = d.connection(0).open(doctors::doctorRecordStatement(code));
    if (rs.eof())
        return std::nullopt;
    doctors::DoctorEntry e = doctorEntry(rs);
    rs.close();
    QString change;
    if (s.pick2 % 2 == 0) {
        static const char* const rates[] = {"0", "5", "10", "15"};
        QString rate = QLatin1String(rates[s.pick2 / 2 % 4]);
        if (s.bound == Bound::Negative)
            rate = QStringLiteral("-5");
        else if (s.bound == Bound::ThreeDecimals)
            rate = QStringLiteral("10.125");
        else if (s.bound == Bound::UnknownCode)
            rate = QStringLiteral("1O");
        change = QStringLiteral("withholding %1 -> %2").arg(e.withTax.trimmed(), rate);
        e.withTax = rate;
    } else {
        const QString account = s.bound == Bound::Zero ? QString() : QStringLiteral("%1").arg(1000000000 + s.pick2 % 100000, 10, 10, QLatin1Char('0'));
        change = QStringLiteral("bank account %1 -> %2").arg(e.bankAccount, account.isEmpty() ? QStringLiteral("(none)") : account);
        e.bankAccount = account;
    }
    const QString what = QStringLiteral("doctor %1's %2").arg(code, change);
    const auto values = doctors::doctorValues(e, doctors::DoctorSaveMode::Edit);
    if (const auto* refusal = std::get_if<doctors::DoctorRefusal>(&values)) {
        d.refusedByWindow(s, what, refusal->message);
        return std::nullopt;
    }
    const doctors::DoctorValues v = std::get<doctors::DoctorValues>(values);
    return d.perform(s, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) {
            c.execute(doctors::doctorWriteStatement(doctors::DoctorSaveMode::Edit, v));
            c.execute(doctors::doctorFlagStatement(e.doctorID, e.resident, e.courtesy));
        }, error);
    });
}

// ---- transmittal ---------------------------------------------------------------------------

// A transmittal of a company's discharged accounts that no live transmittal holds, as its window
// lists them (by discharge, every date), each with what it owes; the bounds type the first
// account's amount. An account stands in one live transmittal of a company at a time: the second
// clerk, who listed the same accounts, stamps none of them again.
std::optional<Broken> transmittal(Desk& d, const Step& s)
{
    const Rows companies = d.rows(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
    if (companies.empty())
        return std::nullopt;
    companies::TransmittalGeneration g;
    g.code = s.bound == Bound::UnknownCode ? QStringLiteral("ZZ99") : pickOf(companies, s.pick)[0].text().trimmed();
    g.inPatient = s.pick2 % 3 != 0;
    g.patientType = g.inPatient ? QStringLiteral("I") : QStringLiteral("O");
    const QString list = QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New ") + db::quoted(g.code) + QStringLiteral(", ") +
                         db::quoted(g.patientType) + QStringLiteral(", ") + db::quoted(d.today().addYears(-1).toString(QStringLiteral("MM/dd/yyyy"))) +
                         QStringLiteral(", ") + db::quoted(d.today().toString(QStringLiteral("MM/dd/yyyy"))) + QStringLiteral(", '', '1'");
    const Rows listed = d.rows(list);
    const size_t count = std::min<size_t>(listed.size(), 1 + s.pick2 % 3);
    for (size_t i = 0; i < count; ++i) {
        const auto& r = listed[(s.pick + i) % listed.size()];
        const db::Currency owed = r[3].toCurrency();
        g.patients.push_back({r[1].text(), d.typed(i == 0 ? d.amountOf(owed, s) : owed), r[4].text()});
    }
    g.today = d.today();
    g.userName = QStringLiteral("WALK");
    QStringList included;
    for (const auto& p : g.patients)
        included << p.idnum + QLatin1Char(' ') + p.amount;
    const QString what = QStringLiteral("transmittal of %1 (%2): %3").arg(g.code, g.patientType, included.join(QStringLiteral(", ")));
    if (const QString refusal = g.refusal(); !refusal.isEmpty()) {
        d.refusedByWindow(s, what, refusal);
        return std::nullopt;
    }
    const QString account = g.code;
    d.afterCommit([&d, account]() -> std::optional<Broken> {
        const QString q = QStringLiteral(
            "Select D.IDNum, count(Distinct D.InvoiceNum) From Billing..tbVelkInvoiceDetail D Join Billing..tbVelkInvoiceMaster H "
            "On H.InvoiceNumber = D.InvoiceNum And H.PatientType = D.PatientType Where D.AccountNum = %1 And isnull(H.Status, '') <> 'C' "
            "Group By D.IDNum Having count(Distinct D.InvoiceNum) > 1").arg(db::quoted(account));
        const auto twice = d.rows(q);
        if (twice.empty())
            return std::nullopt;
        return Broken{QStringLiteral("7 an account is billed to its company once"),
                      QStringLiteral("%1 stands in %2 live transmittals of %3").arg(twice.front()[0].text(), twice.front()[1].text(), account), q};
    });
    const companies::TransmittalSite& site = companies::transmittalSite(d.options().site);
    return d.perform(s, what, [&](int clerk, QString* error) {
        companies::TransmittalGeneration mine = g;
        mine.userCode = d.user(clerk);
        return d.save(clerk, [&](db::Connection& c) { mine.generate(c, site); }, error);
    });
}

// ---- referral and share documents ----------------------------------------------------------

// A month's doctors' referral-discount document posted under the series' next number, or a
// standing one revoked by its number (the bound "unknown code": a number never issued); and an
// ER or OB share document issued over a month for every account. A period stands in one live
// referral document: a second clerk's posting of it finds it posted.
std::optional<Broken> referralDocument(Desk& d, const Step& s)
{
    const QDate first = QDate(d.today().year(), d.today().month(), 1).addMonths(-int(s.pick2 % 6));
    QDate start = first, end = first.addMonths(1).addDays(-1);
    if (s.bound == Bound::Negative)
        std::swap(start, end);
    const QString period = QStringLiteral("%1 to %2").arg(rentals::referralDateText(start), rentals::referralDateText(end));
    if (s.pick % 4 == 3) {
        const Rows live = d.rows(QStringLiteral("Select DocNum From Billing..tbDoctorsReferralHeader Where Status = 'P' Order By DocNum"));
        const QString number = s.bound == Bound::UnknownCode || live.empty() ? QStringLiteral("999999") : pickOf(live, s.pick2)[0].text().trimmed();
        return d.perform(s, QStringLiteral("referral document %1 revoked").arg(number), [&](int clerk, QString* error) {
            return d.save(clerk, [&](db::Connection& c) { rentals::revokeReferralDocument(c, number); }, error);
        });
    }
    if (s.pick % 4 == 2) {
        const rentals::ShareKind& kind = s.pick2 % 2 == 0 ? rentals::erShareKind() : rentals::obShareKind();
        rentals::ShareRequest r;
        r.begin = start;
        r.end = end;
        r.scope = rentals::ShareScope::All;
        r.userName = QStringLiteral("WALK");
        return d.perform(s, QStringLiteral("%1 share document from %2").arg(s.pick2 % 2 == 0 ? QStringLiteral("ER") : QStringLiteral("OB"), period),
                         [&](int clerk, QString* error) {
                             return d.save(clerk, [&](db::Connection& c) { rentals::issueShareDocument(c, kind, r); }, error);
                         });
    }
    d.afterCommit([&d, start, end, period]() -> std::optional<Broken> {
        const QString q = QStringLiteral("Select StartDate, EndDate, count(*) From Billing..tbDoctorsReferralHeader Where Status = 'P' "
                                         "Group By StartDate, EndDate Having count(*) > 1");
        const auto twice = d.rows(q);
        if (twice.empty())
            return std::nullopt;
        return Broken{QStringLiteral("4 a period stands in one referral document"),
                      QStringLiteral("the referral period %1 stands in %2 live documents").arg(period, twice.front()[2].text()), q};
    });
    const QDateTime postedAt(d.today(), QTime(10, 0));
    return d.perform(s, QStringLiteral("referral document of %1").arg(period), [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) { rentals::postReferralPeriod(c, start, end, d.user(clerk), postedAt); }, error);
    });
}

// ---- rental assessment ---------------------------------------------------------------------

// The monthly batch assessment of the doctors' clinic rentals, of this month or one assessed
// before (a re-assessment, as the window allows after its warning). A month's reference holds at
// most one open line of each code: a second run charges nothing twice.
std::optional<Broken> rentalAssessment(Desk& d, const Step& s)
{
    const QDate date = QDate(d.today().year(), d.today().month(), 1).addMonths(-int(s.pick2 % 4)).addDays(int(s.pick % 27));
    const bool again = !d.rows(rentals::BatchAssessStatements::logOfMonth(date)).empty();
    const QString what = QStringLiteral("rental %1 of %2").arg(again ? QStringLiteral("re-assessment") : QStringLiteral("assessment"),
                                                               date.toString(QStringLiteral("MM/dd/yyyy")));
    d.afterCommit([&d, what]() -> std::optional<Broken> {
        const QString q = QStringLiteral("Select RefNum, RevenueID, count(*), sum(Amount) From Billing..tbCashassessment "
                                         "Where isnull(ORNumber, '') = '' Group By RefNum, RevenueID Having count(*) > 1");
        const auto twice = d.rows(q);
        if (twice.empty())
            return std::nullopt;
        return Broken{QStringLiteral("6 a rental is charged once a month"),
                      QStringLiteral("after the %1, rental %2 holds %3 open '%4' lines (%5 in all)")
                          .arg(what, twice.front()[0].text(), twice.front()[2].text(), twice.front()[1].text(),
                               twice.front()[3].toCurrency().grouped()),
                      q};
    });
    Step once = s;
    once.twoClerks = s.twoClerks && again; // two clerks re-assessing a month at once
    return d.perform(once, what, [&](int clerk, QString* error) {
        return d.save(clerk, [&](db::Connection& c) { c.open(rentals::BatchAssessStatements::run(date, d.user(clerk))); }, error);
    });
}

struct MoreKind {
    Kind kind;
    const char* name;
    std::size_t weight;
    std::optional<Broken> (*run)(Desk&, const Step&);
};

const MoreKind kMore[] = {
    {Kind::BatchAllocation, "batch allocation", 4, batchAllocation},
    {Kind::BatchCorrection, "batch correction", 2, batchCorrection},
    {Kind::Discount, "discount", 3, discount},
    {Kind::Consolidation, "consolidation", 2, consolidation},
    {Kind::Unconsolidation, "unconsolidation", 1, unconsolidation},
    {Kind::PromissoryNote, "promissory note", 2, promissoryNote},
    {Kind::CommissionRun, "commission run", 2, commissionRun},
    {Kind::BankFile, "bank file", 2, bankFile},
    {Kind::DoctorFile, "doctor file changed", 2, doctorFile},
    {Kind::Transmittal, "transmittal", 2, transmittal},
    {Kind::ReferralDocument, "referral or share document", 2, referralDocument},
    {Kind::RentalAssessment, "rental assessment", 2, rentalAssessment},
};

const MoreKind* moreKind(Kind k)
{
    for (const MoreKind& m : kMore)
        if (m.kind == k)
            return &m;
    return nullptr;
}

} // namespace

bool isMoreKind(Kind k) { return moreKind(k) != nullptr; }

QString moreKindName(Kind k)
{
    const MoreKind* m = moreKind(k);
    return m ? QLatin1String(m->name) : QString();
}

void addMoreKinds(std::vector<std::pair<std::size_t, Kind>>& kinds)
{
    static_assert(sizeof(kMore) / sizeof(kMore[0]) == size_t(Kind::Count) - size_t(Kind::BatchAllocation));
    for (const MoreKind& m : kMore)
        kinds.push_back({m.weight, m.kind});
}

std::optional<Broken> runMoreStep(Desk& desk, const Step& s)
{
    const MoreKind* m = moreKind(s.kind);
    return m ? m->run(desk, s) : std::nullopt;
}

} // namespace moneywalk
