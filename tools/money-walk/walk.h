#pragma once
// The money walk: random sequences of the office's money functions, sent as the client sends
// them, with the office's money rules checked after every step (docs/database.md, "The office's
// money rules"). RapidCheck draws the steps and shrinks a failing walk to its fewest steps.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace moneywalk {

// What one step does. The step's picks choose its admission, receipt, doctor or company among
// those the file holds when the step runs, so a step stays meaningful when shrinking removes
// the steps before it.
enum class Kind {
    HospitalCharge,   // a charge on the hospital bill (the charge entry's line)
    DoctorFee,        // a doctor's fee (the charge entry's doctor line)
    ChargeCorrection, // a line taken back under its own slip, code and item
    DeleteDoctor,     // the ledger's deletion of a doctor's transactions
    NewReceipt,       // the cashier's receipt for a company or a patient
    CompanyPayment,   // single allocation: a company pays the hospital bill
    DoctorPayment,    // single allocation: a receipt pays a doctor's fee
    AllocationCorrection, // single allocation, correction: a receipt's payment given back
    CancelReceipt,    // the cashier cancels a receipt
    ReceiptData,      // the correction of a receipt's company and date
    AccountNumber,    // the correction of an admission's account number
    RefundVoucher,    // a refund of an account's excess
    Deposit,          // a deposit taken on an admission
    ApplyDeposit,     // a deposit applied to a doctor's fee
    Partition,        // an account split among companies
    Interest,         // the interest run on a company's or the patients' unpaid bills
    SalaryDeduction,  // an employee's bill deducted from salary
    Notice,           // a collection notice saved
    Disbursement,     // the disbursement desk posts a month's fees of one patient type and copy
    Unposting,        // the desk takes a posted month back
    RentalPayment,    // a receipt stamped on a doctor's clinic rental
    RentalRevocation, // a rental assessment's line revoked
    // The kinds of more_steps.cpp.
    BatchAllocation,  // a receipt allocated to the patients of an invoice, doctors' split too
    BatchCorrection,  // a batch allocation's payment, discount and withholding given back
    Discount,         // a discount of one type computed on an admission's charges
    Consolidation,    // an out-patient visit carried into the patient's admission
    Unconsolidation,  // the ledger gives the visit its charges back
    PromissoryNote,   // a promissory note saved for an admission
    CommissionRun,    // the doctors' commission run of a revenue code over a month
    BankFile,         // the disbursement desk's bank file of the last period posted
    DoctorFile,       // a doctor's withholding rate or bank account changed in the doctor file
    Transmittal,      // a transmittal of a company's discharged accounts
    ReferralDocument, // a referral-discount document posted or revoked, an ER or OB share document issued
    RentalAssessment, // the monthly batch assessment of the clinic rentals, a month assessed before again
    Count
};
QString kindName(Kind k);

// The arguments' kind: sound ones, or the bounds a clerk may type.
enum class Bound { Sound, Whole, MoreThanLeft, Zero, Negative, ThreeDecimals, CancelledReceipt, UnknownCode, Count };
QString boundName(Bound b);

struct Step {
    Kind kind = Kind::HospitalCharge;
    Bound bound = Bound::Sound;
    quint32 pick = 0, pick2 = 0; // which admission, receipt, line, doctor or company
    quint32 part = 50;           // per cent of what is open that the step moves (1 to 100)
    bool twoClerks = false;      // both clerks load the same figures; clerk 1 saves, then clerk 2
};
std::ostream& operator<<(std::ostream& os, const Step& s);

struct Options {
    QString site = QStringLiteral("DEMO");
    quint32 seed = 1;   // the demo's seed (the walk's own comes from RapidCheck)
    int patients = 30;  // the demo's patients
    QString folder;     // where the demo files are made; empty: /dev/shm or the temporary folder
    std::vector<Kind> without; // kinds of step left out of the walk
};
// A kind by its name as kindName() gives it, or by the name's words joined with '-'
// ("salary-deduction"); nothing for an unknown name.
std::optional<Kind> kindNamed(const QString& name);

// A broken rule with its figures and the statement that shows them.
struct Broken {
    QString rule;    // "1 balances tie"
    QString figures; // what was found, in words and amounts
    QString query;   // a statement that shows the figures on the file
};

// The office under walk: a fresh demo file, two clerks' connections on it, the log of what each
// step sent.
class Office {
public:
    explicit Office(const Options& options);
    ~Office();
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;

    // Runs the step and checks the rules; the first broken one, or nothing.
    std::optional<Broken> step(const Step& s);
    // The rules over the whole file (run at the end of a walk, and by step() after a commit).
    std::optional<Broken> checkAll();
    // The repro: the demo, every committed step's statements as talmeron-sql commands, and the
    // broken rule with its figures and the statement that shows them.
    QString repro(const Broken& b) const;
    int stepsRun() const;
    int stepsRefused() const;
    // The walk's file, for a test that changes it behind the clerks' backs.
    QString path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Walks until `steps` steps have run, each walk on a fresh copy of the demo of `options`,
// RapidCheck drawing the steps from `seed` (then seed + 1 ...), each walk at most `walkLength`
// steps. On a broken rule: false, with the shrunk repro in `report`. `progress` (may be null)
// is told the steps run so far.
struct WalkResult {
    bool passed = true;
    long steps = 0, refused = 0, walks = 0;
    QString report;
};
WalkResult walk(const Options& options, quint64 seed, long steps, int walkLength, bool shrink = true,
                std::ostream* progress = nullptr);

} // namespace moneywalk
