/*
 * Drives random sequences of clerk work against copies of a demo billing file and checks the money
 * rules as it goes. walk() turns a seed into Step values through stepGen, builds an Office on a
 * fresh copy, and StepCommand hands the steps to Office::Impl::run, which picks targets from what
 * the file holds at that moment. A save goes through perform(), which plays it for one or two
 * clerks, compares digests around a refusal, then runs the step's own afterCommit rule and
 * checkAll(). The texts sent gather in a log from which repro() writes a shell script when a rule
 * breaks. The baseline must be taken before the first step, because later checks compare with it.
 */
#include "walk.h"
#include "desk.h"
#include "adjustments/corrections.h"
#include "adjustments/partition_save.h"
#include "app/modar.h"
#include "collections/interest_rules.h"
#include "collections/notice_records.h"
#include "companies/salary_deduction.h"
#include "doctors/disbursement_exports.h"
#include "doctors/disbursement_posting.h"
#include "ledger/posting.h"
#include "payments/allocation_posting.h"
#include "payments/apply_deposit.h"
#include "payments/refund_voucher_posting.h"
#include "platform/db/error.h"
#include "rentals/payment_rules.h"
#include "platform/db/quote.h"
#include "platform/db/trace.h"
#include "platform/db/transaction.h"
#include "platform/server/demo/demo.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <rapidcheck.h>
#include <rapidcheck/state.h>
#include <sqlite3.h>
#include <algorithm>
#include <functional>
#include <mutex>
#include <ostream>
#include <sstream>

namespace moneywalk {

namespace {

// Rounding room for the interest rule: a charge may stand one cent above the exact percentage
// before it counts as too much.
const db::Currency kCent = db::Currency::fromCents(1);
// Clerk 1's user; clerk 2 is the next one where a step names a user per clerk, as the interest and
// disbursement steps do. Steps that build one text for both clerks send this user from both.
const QString kUser = QStringLiteral("DEMO");
const QString kClerk = QStringLiteral("CLERK");

// Month first with four-digit years: the same text goes into the statements sent to the server and
// into the repro's header, so the two can be compared by eye.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// What a rule may find in the demo as it is made: the states the demo starts with are the
// demo's (reported once, apart), and a rule is broken by a step that makes a new one or makes
// one worse.
struct Baseline {
    // Rules that have no figure to compare store zero here and go by the key alone. interestTwice
    // stores a count of charges as a currency, so there a higher value is worse, while for the
    // negative balances a lower one is.
    QHash<QString, db::Currency> worst; // key -> the figure at the start
    bool has(const QString& key) const { return worst.contains(key); }
};

// A shell argument that pastes as one word.
QString shellWord(const QString& s)
{
    // Backslashes must be doubled first. Were the quote escaped before them, its new backslash
    // would be doubled in turn and the quote would end the shell word early. Dollar and backtick
    // are escaped because the shell still expands both inside double quotes.
    QString out = s;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('$'), QLatin1String("\\$"));
    out.replace(QLatin1Char('`'), QLatin1String("\\`"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The demo files, made once per site and seed in this process and copied for every walk.
std::mutex g_templatesLock;
// Maps site, seed and patient count to the finished demo file. The files live in g_folder, so an
// entry is good only while that folder exists; both last until the process ends.
QHash<QString, QString> g_templates;
std::unique_ptr<QTemporaryDir> g_folder;

// Returns the path of the untouched demo for these options, building it on the first request and
// answering from the map afterwards. Callers must copy the file and never write to it, since later
// walks start from the same one.
QString templateFile(const Options& o)
{
    // Held through the whole build, so that a second caller with the same key waits for the
    // finished file and does not start filling the same path.
    std::lock_guard<std::mutex> lock(g_templatesLock);
    const QString key = QStringLiteral("%1-%2-%3").arg(o.site).arg(o.seed).arg(o.patients);
    if (auto it = g_templates.find(key); it != g_templates.end())
        return it.value();
    // The folder is made once, so the first caller's choice holds for the process: the folder
    // option when given, else shared memory where the platform has it, else the system's temporary
    // path. A walk rewrites its file constantly, which is why memory is preferred to disk.
    if (!g_folder) {
        const QString base = !o.folder.isEmpty() ? o.folder
                             : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                         : QDir::tempPath();
        g_folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/money-walk-XXXXXX"));
    }
    const QString path = g_folder->filePath(QStringLiteral("demo-%1.sqlite").arg(key));
    {
        // The inner scope drops this reference to the server before the path is handed out, so the
        // template is not still being filled through it when the first walk copies the file.
        std::shared_ptr<server::Server> s = server::openOffice(path);
        server::DemoOptions d;
        d.seed = o.seed;
        d.site = o.site;
        d.patients = o.patients;
        server::fillDemo(*s, d);
    }
    // Entered only after the demo is filled. If opening or filling throws, no entry is left and
    // the next call does not take a half-made file for a template.
    g_templates.insert(key, path);
    return path;
}

// Gives each Office in the process its own file name. Shrinking builds many offices for one
// failing seed, and each needs a file of its own.
int g_walkNumber = 0;

} // namespace

// The text is used in the repro's headers and is also what kindNamed() matches, so changing a name
// here changes what that function accepts. Kinds from the second group get theirs from
// moreKindName().
QString kindName(Kind k)
{
    static const char* const names[] = {"hospital charge", "doctor's fee", "charge correction", "doctor's transactions deleted",
                                        "new receipt", "company payment", "doctor's payment", "allocation correction",
                                        "receipt cancelled", "receipt data corrected", "account number changed",
                                        "refund voucher", "deposit", "deposit applied", "partition", "interest run",
                                        "salary deduction", "collection notice", "disbursement posted",
                                        "disbursement unposted", "rental paid", "rental revoked"};
    // Ties the table's length to the first kind named elsewhere. It catches a kind added or
    // dropped before BatchAllocation without its name, but not two names in the wrong order: the
    // entries must follow the enum.
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(Kind::BatchAllocation));
    if (isMoreKind(k))
        return moreKindName(k);
    return QLatin1String(names[int(k)]);
}

// Searches the kinds in enum order by the names kindName() gives, ignoring case, and returns
// nothing for an unknown name, so the caller has to deal with a misspelt one.
std::optional<Kind> kindNamed(const QString& name)
{
    for (int k = 0; k < int(Kind::Count); ++k) {
        const QString n = kindName(Kind(k));
        QString dashed = n;
        // The second spelling needs no quoting in a shell: "doctor's fee" becomes "doctors-fee"
        // once the apostrophe is dropped and the space turned into a dash.
        dashed.remove(QLatin1Char('\'')).replace(QLatin1Char(' '), QLatin1Char('-'));
        if (name.compare(n, Qt::CaseInsensitive) == 0 || name.compare(dashed, Qt::CaseInsensitive) == 0)
            return Kind(k);
    }
    return std::nullopt;
}

QString boundName(Bound b)
{
    static const char* const names[] = {"sound", "whole", "more than left", "zero", "negative", "three decimals",
                                        "cancelled receipt", "unknown code"};
    // A new Bound needs its name at the same place in the table; the assertion only sees that the
    // counts agree.
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(Bound::Count));
    return QLatin1String(names[int(b)]);
}

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    // RapidCheck prints a counterexample through this, so it shows the raw draws. Which admission
    // or receipt a pick meant depends on the file at that moment and is told by the repro's header
    // instead.
    os << kindName(s.kind).toStdString() << " (" << boundName(s.bound).toStdString() << ", pick " << s.pick << "/" << s.pick2
       << ", " << s.part << "%" << (s.twoClerks ? ", two clerks" : "") << ")";
    return os;
}

// ---- the office under walk -------------------------------------------------------------------

struct Office::Impl {
    Options options;
    QString path;
    // Two servers opened on the same file, one per clerk, so that the second clerk's save meets
    // what the first committed through the file and not through shared state in one server object.
    std::shared_ptr<server::Server> server[2];
    std::unique_ptr<server::EmbeddedConnection> clerk[2];
    // Record the statements each clerk's connection sends. perform() clears a recorder just before
    // the save and copies it just after, so the reads made by the rules in between steps stay out
    // of the repro.
    std::unique_ptr<db::TraceRecorder> trace[2];
    QDate today;
    int steps = 0, refused = 0;
    int receiptNumber = 0, docNumber = 0;

    // The repro: per committed step, its header and the texts each clerk sent.
    struct Logged {
        // The header is printed as a shell comment above the step's commands; it says in words
        // what was picked, with the figures as they stood before the save.
        QString header;
        QStringList texts;  // in the order sent, clerk 2's marked
        bool committed = false;
    };
    // Kept in step order, refused steps included. Replaying it in order is what brings a fresh
    // demo to the broken state, so entries must not be dropped or moved.
    std::vector<Logged> log;

    // What the rules remember across steps.
    QHash<QString, db::Currency> allocatedAtCancel; // receipt -> allocated when cancelled
    // One baseline per rule that the demo itself may already break. They are filled by
    // takeBaseline() and only read afterwards; keys must be put together exactly as the matching
    // rule does it, or a state of the demo is reported as new.
    Baseline negativeFees, overdrawnReceipts, negativeGiveBacks, interestTwice, negativeShares, splitAccounts, postedTwice, rentalsPaidWrong;
    std::vector<Broken> demoStates; // found in the demo as made

    // ---- reading the file (straight on the server, not part of the repro) ----
    std::vector<std::vector<db::Value>> rows(const QString& sql)
    {
        // Only the first result set is returned; a batch giving several loses the others here. An
        // empty vector stands both for no result set and for no rows, and callers treat the two
        // alike.
        auto sets = server[0]->execute(sql);
        if (sets.empty())
            return {};
        return sets.front().rows();
    }
    db::Value scalar(const QString& sql)
    {
        // The first column of the first row, or a null value when nothing was found, so callers
        // can convert the result without testing for rows first.
        const auto r = rows(sql);
        return r.empty() || r.front().empty() ? db::Value::null() : r.front().front();
    }

    // A digest of every table of the file: a refused step must leave it as it was.
    QByteArray digest()
    {
        // Reads through SQLite's own interface, table by table in name order, and hashes each
        // table's name and cells. The name order matters: two digests of the same content must
        // meet the tables in the same sequence to be equal.
        sqlite3* h = server[0]->handle();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        std::vector<QByteArray> tables;
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        for (const QByteArray& t : tables) {
            // Work tables a window fills for its user (lists, summaries) are no money.
            const QByteArray lower = t.toLower();
            // The match is by part of the name, in lower case: any table whose name contains log,
            // work or temp is left out, as are SQLite's own. A new money table with such a word in
            // its name would not be watched.
            if (lower.startsWith("sqlite_") || lower.contains("log") || lower.contains("work") || lower.contains("temp"))
                continue;
            hash.addData(t);
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = "SELECT * FROM \"" + t + "\"";
            // A table that cannot be read adds its name to the hash and no rows. Finalizing the
            // null statement after a failed prepare does nothing, so both ways out are alike.
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                continue;
            }
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < n; ++c) {
                    // The blob must be fetched before its length: the first call may convert the
                    // value, and the length then belongs to the converted form. A NULL cell gives
                    // no bytes and so hashes like an empty text.
                    const void* b = sqlite3_column_blob(st, c);
                    const int len = sqlite3_column_bytes(st, c);
                    hash.addData(QByteArrayView(static_cast<const char*>(b), len));
                    // The mark keeps neighbouring cells apart. Without it the cells "ab" and "c"
                    // would hash the same as "a" and "bc", and a change moving text between
                    // columns could go unseen.
                    hash.addData(QByteArrayView("|", 1));
                }
            sqlite3_finalize(st);
        }
        return hash.result();
    }

    // ---- what a step can pick ----
    struct Admission {
        // The three values that name a patient's stay in the statements below: the admission's own
        // number, the patient's hospital number and the account that is to pay.
        QString idNum, hospNum, account;
    };
    std::vector<Admission> admissions()
    {
        std::vector<Admission> out;
        // Sorted, so that the same pick means the same admission whenever the file holds the same
        // rows. The other lists that steps pick from are sorted for the same reason: a seed must
        // replay.
        for (const auto& r : rows(QStringLiteral("Select IDNum, HospNum, AccountNum From Billing..tbVelkMaster Order By IDNum")))
            out.push_back({r[0].text(), r[1].text(), r[2].text()});
        return out;
    }
    // The remainder makes any draw valid for a list of any length: pick 17 among 5 entries takes
    // index 2. The list must not be empty, or this divides by zero; callers return before that.
    template <typename T> static const T& pickOf(const std::vector<T>& v, quint32 pick) { return v[size_t(pick % v.size())]; }

    // An amount of `part` per cent of `open`, shaped by the bound.
    db::Currency amountOf(db::Currency open, const Step& s, bool* threeDecimals = nullptr)
    {
        // Balances in the patient's favour come in negative, as in refund(), where an excess of
        // 250.00 reads -250.00. The size is what the share is taken of, so the sign is dropped
        // first.
        if (open.isNegative())
            open = -open;
        // Shapes outside the plain share: the whole, the whole plus 0.01 to 1000.00, nothing, or a
        // negative of 0.01 to 5000.00. With 500.00 open and pick2 = 24, more than left gives
        // 500.25 and negative gives -0.25.
        switch (s.bound) {
        case Bound::Whole:
            return open;
        case Bound::MoreThanLeft:
            return open + db::Currency::fromCents(1 + std::int64_t(s.pick2 % 100000));
        case Bound::Zero:
            return db::Currency();
        case Bound::Negative:
            return -db::Currency::fromCents(1 + std::int64_t(s.pick2 % 500000));
        case Bound::ThreeDecimals:
            if (threeDecimals)
                *threeDecimals = true;
            // Half a cent on top of a share rounded to cents forces a third decimal: 30 per cent
            // of 200.00 becomes 60.005. amountText() keeps that digit, so the server meets it as
            // typed.
            return open.timesToCents(s.part, 100) + db::Currency::fromTenThousandths(50);
        default:
            break;
        }
        // Sound, cancelled receipt and unknown code all end here: the last two vary something
        // other than the amount. A part of 25 on 1000.00 gives 250.00, and a part of 0 is raised
        // to 1.
        db::Currency a = open.timesToCents(std::max<quint32>(1, s.part), 100);
        // With nothing open, or a share that rounds to nothing, a small amount of 0.01 to 1000.00
        // is drawn from pick2. The step then still sends a payment, one against a bill that owes
        // nothing.
        if (a.isZero())
            a = db::Currency::fromCents(1 + std::int64_t(s.pick2 % 100000));
        return a;
    }
    static QString amountText(db::Currency a)
    {
        // Three decimals stay three: the text as a clerk would type it.
        const std::int64_t t = a.tenThousandths();
        // Ten-thousandths not divisible by 100 mean a part of a cent: 12.345 is 123450, giving 12
        // and 3450 / 10 = 345. The sign is written apart, since -0.005 has a whole part of zero
        // and would lose it. Whole cents use the ordinary text.
        if (t % 100 != 0) {
            const std::int64_t m = t < 0 ? -t : t;
            return QStringLiteral("%1%2.%3").arg(t < 0 ? QStringLiteral("-") : QString()).arg(m / 10000).arg((m % 10000) / 10, 3, 10,
                                                                                                              QLatin1Char('0'));
        }
        return a.plain();
    }

    // ---- running a save ----
    // Runs `body` as clerk `c` in the one transaction guard: committed, or refused with the
    // server's text.
    bool save(int c, const std::function<void(db::Connection&)>& body, QString* error)
    {
        // Turns a db::Error into false plus its text, which perform() counts as a refusal. Other
        // exceptions pass through, so a fault that is not the database's ends the walk and is not
        // taken for a refused step.
        try {
            db::inTransaction(*clerk[c], [&] { body(*clerk[c]); });
            return true;
        } catch (const db::Error& e) {
            if (error)
                *error = e.description();
            return false;
        }
    }
    // Runs the texts in order inside one save(), so an error at the third statement refuses the
    // first two with it.
    bool sendAll(int c, const QStringList& statements, QString* error)
    {
        return save(c, [&](db::Connection& cn) {
            for (const QString& s : statements)
                cn.execute(s);
        }, error);
    }

    // Runs the save `act` for clerk 1, and (two clerks) the same save, loaded before either
    // saved, for clerk 2; each refused save must leave every table as it was.
    std::optional<Broken> perform(const Step& s, const QString& what, const std::function<bool(int, QString*)>& act)
    {
        // The one way a step reaches the file. What it must check is set beforehand in
        // afterCommit; act is called once per clerk with the clerk's index and returns whether the
        // save was committed. Returning nothing means that no rule broke, whether the step was
        // committed or refused.
        ++steps;
        Logged entry;
        entry.header = QStringLiteral("step %1: %2 [%3]%4").arg(steps).arg(what, boundName(s.bound),
                                                                            s.twoClerks ? QStringLiteral(", two clerks") : QString());
        const int clerks = s.twoClerks ? 2 : 1;
        bool anyCommitted = false;
        // The clerks save one after the other, not at once. The race being played is that of stale
        // screens: the second text was built from figures read before the first save, and the
        // server has to judge it against the figures after.
        for (int c = 0; c < clerks; ++c) {
            trace[c]->clear();
            // Taken anew for each clerk. When clerk 1 commits and clerk 2 is refused, the file is
            // compared with its state after clerk 1, so the first save is not mistaken for a trace
            // of the second.
            const QByteArray before = digest();
            QString error;
            const bool ok = act(c, &error);
            QStringList texts;
            // Copied before any rule runs, because the rules that read postings use clerk 1's
            // connection and would add their own statements to the recorder.
            for (const auto& e : trace[c]->entries())
                texts << e.text;
            if (ok) {
                anyCommitted = true;
                // The "#2 " mark tells repro() whose command the text belongs to. It must stay
                // different from "# ", which marks a line that is only a remark.
                for (const QString& t : texts)
                    entry.texts << (c == 1 ? QStringLiteral("#2 ") : QString()) + t;
            } else {
                ++refused;
                entry.texts << QStringLiteral("# clerk %1 refused: %2").arg(c + 1).arg(error.simplified());
                // Refused statements are logged as remarks only: the repro shows where the save
                // failed but does not send it again.
                for (const auto& t : trace[c]->entries())
                    if (t.failed)
                        entry.texts << QStringLiteral("#   at: %1").arg(t.text);
                // A save refused halfway must be undone as a whole. A difference here means that
                // part of it stayed, and the full list of texts goes into the figures because none
                // of them appears as a command in the log.
                if (digest() != before) {
                    log.push_back(entry);
                    return Broken{QStringLiteral("0 a refused step leaves every table as it was"),
                                  QStringLiteral("%1 was refused (%2) but the file changed; it sent:\n  %3")
                                      .arg(what, error.simplified(), texts.join(QStringLiteral("\n  "))),
                                  QString()};
                }
            }
        }
        entry.committed = anyCommitted;
        log.push_back(entry);
        // Set by allocation() when clerk 1's give-back was turned down. It is looked at after the
        // digest check, so a refusal that also changed the file is reported as the graver of the
        // two. The pending afterCommit rule is dropped with it.
        if (!refusedGiveBack.isEmpty()) {
            const QString why = refusedGiveBack;
            refusedGiveBack.clear();
            afterCommit = nullptr;
            return Broken{QStringLiteral("2 a reversal that only gives back is always allowed"), why, QString()};
        }
        // Taken out and cleared before it is used, so that a step's rule cannot live on and judge
        // the next step by old figures. It is also cleared when nobody committed, when it has
        // nothing to judge.
        auto after = std::move(afterCommit);
        afterCommit = nullptr;
        if (!anyCommitted)
            return std::nullopt;
        // The step's own rule goes first: it knows the figures from before the save and can name
        // the step, where checkAll() sees just the state that came of it.
        if (after)
            if (auto b = after())
                return b;
        return checkAll();
    }
    // A give-back refused by the server (clerk 1), reported after the step's digest check.
    QString refusedGiveBack;
    // A rule of the step itself, read after it committed (set by the step, used once).
    std::function<std::optional<Broken>()> afterCommit;

    db::Currency hospitalBalance(const QString& idNum)
    {
        return scalar(QStringLiteral("Select HospitalBalance From Billing..vwVelkAccountBalances Where IDNum = %1").arg(db::quoted(idNum)))
            .toCurrency();
    }
    db::Currency wholeBalance(const QString& idNum)
    {
        return scalar(QStringLiteral("Select Balance From Billing..vwVelkAccountBalances Where IDNum = %1").arg(db::quoted(idNum))).toCurrency();
    }
    // 3. A payment or deduction on the hospital bill takes no more than the bill owes.
    void billNotOverpaid(const QString& idNum, const QString& what)
    {
        // Notes the bill as it is now and leaves a check for after the commit, so it has to be
        // called before perform(). A bill already below zero sets no rule, as the payment would
        // not be what took it there.
        const db::Currency before = hospitalBalance(idNum);
        if (before.isNegative())
            return;
        afterCommit = [this, idNum, what, before]() -> std::optional<Broken> {
            const db::Currency now = hospitalBalance(idNum);
            // Half a cent of room for amounts typed with three decimals. A bill of 100.00 paid
            // with 100.00 reads zero and holds; paid with 100.01 it reads -0.01 and breaks the
            // rule.
            if (now >= -db::Currency::fromTenThousandths(50))
                return std::nullopt;
            return Broken{QStringLiteral("3 no bill is paid beyond what it owes"),
                          QStringLiteral("%1 took %2's hospital bill from %3 to %4").arg(what, idNum, before.grouped(), now.grouped()),
                          QStringLiteral("Select IDNum, HospitalBalance, FeeBalance, Balance From Billing..vwVelkAccountBalances Where IDNum = %1")
                              .arg(db::quoted(idNum))};
        };
    }

    // ---- the steps ----
    std::optional<Broken> run(const Step& s)
    {
        // Sends each kind to the method that plays it. Several kinds share a method, which looks
        // at the kind again. A method that finds nothing to pick returns without counting a step.
        switch (s.kind) {
        case Kind::HospitalCharge:
        case Kind::DoctorFee:
            return charge(s);
        case Kind::ChargeCorrection:
            return correction(s);
        case Kind::DeleteDoctor:
            return deleteDoctor(s);
        case Kind::NewReceipt:
            return newReceipt(s);
        case Kind::CompanyPayment:
        case Kind::DoctorPayment:
        case Kind::AllocationCorrection:
            return allocation(s);
        case Kind::CancelReceipt:
            return cancelReceipt(s);
        case Kind::ReceiptData:
            return receiptData(s);
        case Kind::AccountNumber:
            return accountNumber(s);
        case Kind::RefundVoucher:
            return refund(s);
        case Kind::Deposit:
            return deposit(s);
        case Kind::ApplyDeposit:
            return applyDeposit(s);
        case Kind::Partition:
            return partition(s);
        case Kind::Interest:
            return interest(s);
        case Kind::SalaryDeduction:
            return salaryDeduction(s);
        case Kind::Notice:
            return notice(s);
        case Kind::Disbursement:
        case Kind::Unposting:
            return disbursement(s);
        case Kind::RentalPayment:
        case Kind::RentalRevocation:
            return rental(s);
        case Kind::Count:
            break;
        default:
            return runMore(s); // the kinds of more_steps.cpp
        }
        return std::nullopt;
    }
    std::optional<Broken> runMore(const Step& s);

    // One counter serves all prefixes, so numbers do not repeat within a walk even across kinds:
    // W00001 for a charge may be followed by D00002 for a deposit.
    QString nextDoc(const char* prefix) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++docNumber, 5, 10, QLatin1Char('0')); }

    std::optional<Broken> charge(const Step& s)
    {
        // Posts one line on an admission: a doctor's fee with the doctor as its item, or a
        // hospital charge with a revenue code and no item. The same pick2 draws the code or doctor
        // and the base amount.
        const auto adm = admissions();
        if (adm.empty())
            return std::nullopt;
        const Admission& a = pickOf(adm, s.pick);
        const bool fee = s.kind == Kind::DoctorFee;
        QString code, item, drCr = fee ? QStringLiteral("P") : QStringLiteral("D");
        if (fee) {
            const auto doctors = rows(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Order By DoctorID"));
            if (doctors.empty())
                return std::nullopt;
            code = QStringLiteral("MD");
            item = pickOf(doctors, s.pick2)[0].text();
        } else {
            const auto codes = rows(QStringLiteral("Select RevenueID From Build_File..tbCoRevenueCode Where DrCr = 'D' And Sign = 1 "
                                                   "And RevenueID Not In ('BF', 'PK', 'AI', 'AF', 'RV', '99', 'CA', 'MT', 'DX', 'SP', 'IR') "
                                                   "Order By RevenueID"));
            if (codes.empty())
                return std::nullopt;
            code = pickOf(codes, s.pick2)[0].text();
        }
        // Replaces the code after the pick, so the rest of the entry stays well formed and the
        // code is the one thing the server can object to.
        if (s.bound == Bound::UnknownCode)
            code = QStringLiteral("Q9");
        // The base lies between 500 and 20499. With pick2 = 20500 it is 500 + 500 = 1000, and a
        // part of 25 posts 250.00.
        const db::Currency amount = amountOf(db::Currency::fromWhole(500 + std::int64_t(s.pick2 % 20000)), s);
        ledger::posting::EntryLine l;
        l.deptCode = code;
        l.itemCode = item;
        l.quantity = QStringLiteral("1");
        l.amount = amountText(amount);
        l.drCr = drCr;
        ledger::posting::EntryContext c;
        c.patientType = ModAR::PatientType(a.idNum);
        c.idNum = a.idNum;
        c.hospNum = a.hospNum;
        c.user = kUser;
        c.account = a.account;
        // Drawn once, before the save: both clerks send the identical text with the same slip
        // number, as if one slip had been entered at two desks.
        const QString slip = nextDoc("W");
        const QString text = ledger::posting::saveChargesStatement(l, c, slip);
        return perform(s, QStringLiteral("%1 %2 of %3 on %4").arg(kindName(s.kind), code + (item.isEmpty() ? QString() : QLatin1Char('/') + item),
                                                                   l.amount, a.idNum),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> correction(const Step& s)
    {
        // A line with something left to take back: charges and fees of the hospital and doctors.
        const auto lines = rows(QStringLiteral(
            "Select T.IDNum, T.HospNum, isnull(T.RefNum, ''), T.RevenueID, isnull(T.ItemID, ''), T.DrCr, sum(T.Amount) "
            "From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueCode C On C.RevenueID = T.RevenueID "
            "Where C.Sign = 1 And T.RevenueID Not In ('AI', 'AF', 'RV', 'BF') And T.IDNum In (Select IDNum From Billing..tbVelkMaster) "
            "Group By T.IDNum, T.HospNum, isnull(T.RefNum, ''), T.RevenueID, isnull(T.ItemID, ''), T.DrCr Having sum(T.Amount) > 0 "
            "Order By T.IDNum, 3, 4, 5"));
        if (lines.empty())
            return std::nullopt;
        const auto& r = pickOf(lines, s.pick);
        const db::Currency left = r[6].toCurrency();
        // Measured against what the picked group still holds in sum, earlier corrections included.
        // A fee of 300.00 already corrected by 100.00 has 200.00 left, so the whole bound takes
        // back 200.00.
        const db::Currency amount = amountOf(left, s);
        ledger::posting::EntryLine l;
        l.deptCode = r[3].text();
        l.itemCode = r[4].text();
        l.quantity = QStringLiteral("1");
        l.amount = amountText(amount);
        l.drCr = r[5].text();
        ledger::posting::EntryContext c;
        c.patientType = ModAR::PatientType(r[0].text());
        c.idNum = r[0].text();
        c.hospNum = r[1].text();
        c.user = kUser;
        c.entryMode = false; // the correction mode sends the amount negated
        c.account = scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = %1").arg(db::quoted(c.idNum))).text();
        // The correction is saved under the reference number of the line it takes back. The query
        // above groups by that number, so the negated amount lands in the same group and lowers
        // what later corrections find left.
        const QString text = ledger::posting::saveChargesStatement(l, c, r[2].text());
        return perform(s, QStringLiteral("correction of %1 %2/%3 on %4 by -%5 (left %6)").arg(r[2].text(), l.deptCode, l.itemCode, c.idNum,
                                                                                             l.amount, left.plain()),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> deleteDoctor(const Step& s)
    {
        // Only doctors with fees above zero are offered, so that there is something to delete.
        // With two clerks the second deletion arrives when the first has already removed the
        // lines.
        const auto fees = rows(QStringLiteral("Select F.IDNum, F.DoctorID From Billing..vwVelkDoctorFees F Where F.Fees > 0 "
                                              "And F.IDNum In (Select IDNum From Billing..tbVelkMaster) Order By F.IDNum, F.DoctorID"));
        if (fees.empty())
            return std::nullopt;
        const auto& r = pickOf(fees, s.pick);
        const QString id = r[0].text();
        const QString text = ledger::posting::deleteDoctorStatement(id, r[1].text(), ModAR::PatientType(id));
        return perform(s, QStringLiteral("deletion of doctor %1's transactions on %2").arg(r[1].text(), id),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> newReceipt(const Step& s)
    {
        // The cashier's receipt: for a company (its account and payee code) or for a patient.
        QString account, company;
        // The payer follows from pick2. With rental occupants present, 6 leaves 1 when divided by
        // 5 and takes a rental account; 7 fails that test, is no multiple of 3 and takes a
        // company; 9 fails it too, is a multiple of 3 and takes a patient.
        const auto occupants = rows(QStringLiteral("Select Distinct HospNum From Billing..tbCashassessment Order By HospNum"));
        if (s.pick2 % 5 == 1 && !occupants.empty()) {
            account = pickOf(occupants, s.pick)[0].text(); // a doctor's rental account
        } else if (s.pick2 % 3 != 0) {
            const auto companies = rows(QStringLiteral("Select AccountNum, isnull(CompanyID, '') From Build_File..tbCoCompany Order By AccountNum"));
            if (companies.empty())
                return std::nullopt;
            const auto& c = pickOf(companies, s.pick);
            account = c[0].text();
            company = c[1].text();
        } else {
            const auto adm = admissions();
            if (adm.empty())
                return std::nullopt;
            account = pickOf(adm, s.pick).hospNum;
        }
        // Numbers run from 880001 upwards, one per receipt of the walk, so the repro gives the
        // same receipts the same numbers.
        const QString number = QStringLiteral("88%1").arg(++receiptNumber, 4, 10, QLatin1Char('0'));
        const db::Currency amount = db::Currency::fromCents(100000 + std::int64_t(s.pick2 % 3000000));
        const QString text = QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                                            "values (%1, %2, %3, %4, %5, '')")
                                 .arg(db::quoted(number), db::quoted(dateText(today)), amount.plain(), db::quoted(account), db::quoted(company));
        // A copy of the step with the second clerk switched off, so that the log's header does not
        // claim two clerks either. Sent twice, the text would enter the same receipt number again.
        Step once = s;
        once.twoClerks = false; // the cashier's own
        return perform(once, QStringLiteral("receipt %1 of %2 for %3").arg(number, amount.plain(), account),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    // A receipt with its remainder as the view works it out; amount less remainder is what it has
    // been allocated to bills and fees.
    struct Receipt {
        QString number, account, company, status;
        db::Currency amount, remainder;
    };
    std::vector<Receipt> receipts(bool cancelledToo)
    {
        std::vector<Receipt> out;
        for (const auto& r : rows(QStringLiteral("Select RefNum, isnull(AccountNum, ''), isnull(CompanyID, ''), isnull(Status, ''), Amount, "
                                                 "Remainder From Billing..vwVelkReceiptRemainder Order By RefNum"))) {
            Receipt x{r[0].text(), r[1].text(), r[2].text(), r[3].text(), r[4].toCurrency(), r[5].toCurrency()};
            // Status is compared without regard to case, as in the other places that test for a
            // cancelled receipt, so a lower-case mark counts as cancelled too.
            if (!cancelledToo && x.status.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
                continue;
            out.push_back(x);
        }
        return out;
    }

    std::optional<Broken> allocation(const Step& s)
    {
        // Builds one allocation entry for four cases: a payment or its correction, to the hospital
        // bill or to a doctor. The hospital amount travels in NetAmount; a doctor's travels in a
        // row while NetAmount is "0". The entry passes the window's check first and is posted only
        // if that lets it through.
        const bool correcting = s.kind == Kind::AllocationCorrection;
        // A correction has no kind of its own for doctors, so an odd pick2 makes it one of a
        // doctor's payment and an even one of a hospital payment.
        const bool doctor = s.kind == Kind::DoctorPayment || (correcting && s.pick2 % 2 == 1);
        payments::AllocationEntry e;
        e.FormType = correcting ? QStringLiteral("C") : QStringLiteral("P");
        e.postingDate = today;
        e.site = options.site;
        e.user = kUser;
        QString what;
        if (correcting) {
            // A payment a receipt made, given back: what it paid that payee on that admission (its lines
            // summed whatever hospital number each was stored with: a batch line names none).
            const auto paid = rows(QStringLiteral(
                "Select T.RefNum, T.IDNum, max(T.HospNum), T.RevenueID, isnull(T.ItemID, ''), max(isnull(T.AccountNum, '')), sum(T.Amount) "
                "From Billing..tbVelkTransactions T Where T.RevenueID = %1 And T.RefNum In (Select RefNum From Billing..tbCashORMaster) "
                "And isnull(T.ItemID, '') <> '' "
                "Group By T.RefNum, T.IDNum, T.RevenueID, isnull(T.ItemID, '') "
                "Having sum(T.Amount) > 0 Order By 1, 2, 5").arg(doctor ? QStringLiteral("'FP'") : QStringLiteral("'CP'")));
            // No payment with something left to give back: the step does nothing and is not
            // counted.
            if (paid.empty())
                return std::nullopt;
            const auto& r = pickOf(paid, s.pick);
            // The base is what the receipt has paid this payee on this admission, net of earlier
            // corrections. Of 800.00 paid and 300.00 already given back, the whole bound gives
            // back 500.00.
            const db::Currency amount = amountOf(r[6].toCurrency(), s);
            e.DocNum = r[0].text();
            e.AdmissionNumber = r[1].text();
            e.HospNum = r[2].text();
            const auto rc = rows(QStringLiteral("Select isnull(AccountNum, ''), isnull(CompanyID, '') From Billing..tbCashORMaster Where RefNum = %1")
                                     .arg(db::quoted(e.DocNum)));
            e.AccountNum = rc.empty() ? r[5].text() : rc.front()[0].text();
            // The payee the receipt paid: the company's code of a 'CP' line (a line the allocation
            // wrote; the demo's older lines name none and are not offered).
            e.CompanyID = doctor ? (rc.empty() ? QString() : rc.front()[1].text()) : r[4].text();
            e.Remittance = r[6].toCurrency().plain();
            if (doctor) {
                e.NetAmount = QStringLiteral("0");
                e.rows.push_back({1, r[4].text(), QString(), QStringLiteral("0"), QStringLiteral("0"), amountText(amount), amountText(amount),
                                  QString()});
            } else {
                e.NetAmount = amountText(amount);
            }
            what = QStringLiteral("correction of receipt %1's %2 on %3%4 by %5 (paid %6)")
                       .arg(e.DocNum, r[3].text(), e.AdmissionNumber, doctor ? QStringLiteral(" to ") + r[4].text() : QString(),
                            amountText(amount), r[6].toCurrency().plain());
        } else {
            std::vector<Receipt> live = receipts(s.bound == Bound::CancelledReceipt);
            // For this bound the list is turned round: cancelled receipts alone are offered, to
            // see the payment refused. Otherwise only receipts with something left are, since an
            // empty one would make each amount an overdraft.
            if (s.bound == Bound::CancelledReceipt) {
                std::vector<Receipt> cancelled;
                for (const Receipt& r : live)
                    if (r.status.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0)
                        cancelled.push_back(r);
                live = cancelled;
            } else {
                std::vector<Receipt> open;
                for (const Receipt& r : live)
                    if (r.remainder.isPositive())
                        open.push_back(r);
                live = open;
            }
            if (live.empty())
                return std::nullopt;
            const Receipt& rc = pickOf(live, s.pick);
            // The admission: one of the receipt's account when there is one, else any.
            auto adm = admissions();
            // Receipts name an account, which may be an admission's payer or the patient's
            // hospital number, so both are compared. When nothing matches, any admission will do,
            // and the receipt then pays a stranger's bill.
            std::vector<Admission> own;
            for (const Admission& a : adm)
                if (a.account == rc.account || a.hospNum == rc.account)
                    own.push_back(a);
            const std::vector<Admission>& from = own.empty() ? adm : own;
            if (from.empty())
                return std::nullopt;
            const Admission& a = pickOf(from, s.pick2);
            e.DocNum = rc.number;
            e.AdmissionNumber = a.idNum;
            e.HospNum = a.hospNum;
            e.AccountNum = rc.account;
            e.CompanyID = rc.company;
            e.Remittance = rc.remainder.plain();
            if (doctor) {
                const auto fees = rows(QStringLiteral("Select DoctorID, Balance From Billing..vwVelkDoctorFees Where IDNum = %1 Order By DoctorID")
                                           .arg(db::quoted(a.idNum)));
                if (fees.empty())
                    return std::nullopt;
                // The division keeps the doctor's draw from moving in step with the admission's.
                // If pick2 were used for both, two admissions with two doctors each would show
                // only two of the four pairs.
                const auto& f = pickOf(fees, s.pick2 / 7);
                // The smaller of the open fee and the receipt's remainder is what can soundly be
                // paid. With 800.00 open and 500.00 left on the receipt the base is 500.00; a part
                // of 40 pays 200.00, and more than left passes the receipt's limit before the
                // fee's.
                db::Currency open = std::min(f[1].toCurrency(), rc.remainder);
                const db::Currency amount = amountOf(open, s);
                e.NetAmount = QStringLiteral("0");
                e.rows.push_back({1, f[0].text(), QString(), QStringLiteral("0"), QStringLiteral("0"), amountText(amount), amountText(amount),
                                  QString()});
                what = QStringLiteral("receipt %1 pays doctor %2 on %3 %4 (fee open %5, receipt left %6)")
                           .arg(rc.number, f[0].text(), a.idNum, amountText(amount), f[1].toCurrency().plain(), rc.remainder.plain());
            } else {
                const db::Currency hospital = scalar(QStringLiteral("Select HospitalBalance From Billing..vwVelkAccountBalances Where IDNum = %1")
                                                         .arg(db::quoted(a.idNum)))
                                                  .toCurrency();
                // The same tighter limit for the hospital bill. A bill already in credit is the
                // smaller figure and negative; amountOf() drops its sign, so such a step pays a
                // bill that owes nothing.
                const db::Currency amount = amountOf(std::min(hospital, rc.remainder), s);
                e.NetAmount = amountText(amount);
                what = QStringLiteral("receipt %1 pays %2's hospital bill %3 (bill %4, receipt left %5)")
                           .arg(rc.number, a.idNum, amountText(amount), hospital.plain(), rc.remainder.plain());
            }
        }
        // Set before the window's check, while the bill still shows its figure from before the
        // payment. The ways out below that send nothing must therefore clear it again.
        if (!correcting && !doctor)
            billNotOverpaid(e.AdmissionNumber, QStringLiteral("receipt %1's payment").arg(e.DocNum));
        // A correction within what the receipt paid that payee only gives back: it is always
        // allowed, the receipt cancelled or its data corrected since.
        const bool mustPass = correcting && (s.bound == Bound::Sound || s.bound == Bound::Whole);
        // Built once for both clerks, so that clerk 2 posts the entry as it was filled before
        // clerk 1 saved. The check also runs once, ahead of both.
        const payments::AllocationPosting posting(e);
        if (const auto refusal = posting.check()) {
            if (mustPass) {
                // This refusal is itself the broken rule, so the step is logged for the repro but
                // not counted among the refused ones.
                afterCommit = nullptr;
                ++steps;
                log.push_back({QStringLiteral("step %1: %2 [%3]").arg(steps).arg(what, boundName(s.bound)),
                               {QStringLiteral("# refused by the window: ") + refusal->message.simplified()}, false});
                return Broken{QStringLiteral("2 a reversal that only gives back is always allowed"),
                              QStringLiteral("%1 was refused by the window: %2").arg(what, refusal->message.simplified()), QString()};
            }
            // The window refuses before anything is sent: a step that sends nothing.
            ++steps;
            ++refused;
            log.push_back({QStringLiteral("step %1: %2 [%3]").arg(steps).arg(what, boundName(s.bound)),
                           {QStringLiteral("# refused by the window: ") + refusal->message.simplified()}, false});
            // Nothing was sent, so nothing will consume the pending bill rule. Left in place it
            // would judge the next step by this admission's old balance.
            afterCommit = nullptr;
            return std::nullopt;
        }
        return perform(s, what, [&](int cl, QString* err) {
            const bool ok = posting.post(*clerk[cl], err);
            // Only clerk 1's refusal counts. If 300.00 was paid and both clerks give back the
            // whole, the first takes it all and the second finds nothing left, so the server is
            // right to refuse that one.
            if (!ok && mustPass && cl == 0)
                refusedGiveBack = QStringLiteral("%1 was refused: %2").arg(what, err ? err->simplified() : QString());
            return ok;
        });
    }

    std::optional<Broken> cancelReceipt(const Step& s)
    {
        // Marks a live receipt as cancelled with a plain update and remembers how much it had paid
        // by then. Lines it has already paid are not touched by this step.
        const auto live = receipts(false);
        if (live.empty())
            return std::nullopt;
        const Receipt& r = pickOf(live, s.pick);
        const QString text = QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = %1").arg(db::quoted(r.number));
        Step once = s;
        once.twoClerks = false;
        // Worked out before the update: a receipt of 5000.00 with 1800.00 left had 3200.00
        // allocated, and receiptsHold() lets it show no more than that from now on.
        const db::Currency allocated = r.amount - r.remainder;
        auto out = perform(once, QStringLiteral("receipt %1 cancelled (allocated %2)").arg(r.number, allocated.plain()),
                           [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
        // The first figure for a receipt stays. It is entered after perform(), so this receipt is
        // held to it from the next committed step on.
        if (!allocatedAtCancel.contains(r.number))
            allocatedAtCancel.insert(r.number, allocated);
        return out;
    }

    std::optional<Broken> receiptData(const Step& s)
    {
        // Cancelled receipts are offered as well, since their data can be corrected too. The step
        // needs a company to move the receipt to, so an empty company list ends it here.
        const auto all = receipts(true);
        const auto companies = rows(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        if (all.empty() || companies.empty())
            return std::nullopt;
        const Receipt& r = pickOf(all, s.pick);
        // The false account goes out in an otherwise sound statement, and the server has to be the
        // one to refuse it. Other bounds change nothing here but the header.
        const QString account = s.bound == Bound::UnknownCode ? QStringLiteral("ZZ99") : pickOf(companies, s.pick2)[0].text();
        const QString text = adjustments::CorrectionStatements::updateORData(r.number, account, QStringLiteral("COL01"), dateText(today));
        return perform(s, QStringLiteral("receipt %1's company %2 -> %3").arg(r.number, r.account, account),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> accountNumber(const Step& s)
    {
        // Moves an admission to another payer. This is the step that can part an admission's
        // account from the primary account stored with its split, which sharesTie() looks for
        // afterwards.
        const auto adm = admissions();
        const auto companies = rows(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        if (adm.empty() || companies.empty())
            return std::nullopt;
        const Admission& a = pickOf(adm, s.pick);
        QString account = pickOf(companies, s.pick2)[0].text();
        // The unknown code is tested before the return to the patient's own account; a pick2
        // divisible by 4 must not turn this bound into a sound step.
        if (s.bound == Bound::UnknownCode)
            account = QStringLiteral("ZZ99");
        else if (s.pick2 % 4 == 0)
            account = a.hospNum; // back to the patient's own account
        const QString text = adjustments::CorrectionStatements::updateAccountNum(a.idNum, account, kUser);
        return perform(s, QStringLiteral("account of %1: %2 -> %3").arg(a.idNum, a.account, account),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> refund(const Step& s)
    {
        // Only accounts in credit can be refunded, read as a balance below zero. Without any the
        // step does nothing.
        const auto excess = rows(QStringLiteral("Select IDNum, HospNum, AccountNum, Balance From Billing..vwVelkAccountBalances "
                                                "Where Balance < 0 Order By IDNum"));
        if (excess.empty())
            return std::nullopt;
        const auto& r = pickOf(excess, s.pick);
        payments::RefundVoucher v;
        v.isNew = true;
        v.number = QStringLiteral("NEW");
        v.IDNum = r[0].text();
        v.HospNum = r[1].text();
        v.AccountNum = r[2].text();
        // The excess is passed in as the negative balance and amountOf() takes its size: -250.00
        // with a part of 40 asks for 100.00. Rounding to cents means the three-decimals bound
        // reaches the voucher as a whole number of cents.
        v.amount = amountOf(r[3].toCurrency(), s).roundedToCents();
        v.letter = QStringLiteral("A");
        v.user = kUser;
        const payments::RefundVoucherPosting posting(v);
        return perform(s, QStringLiteral("refund voucher of %1 on %2 (excess %3)").arg(v.amount.plain(), v.IDNum, (-r[3].toCurrency()).plain()),
                       [&](int cl, QString* e) {
                           // The voucher's number comes back from the server and is not needed
                           // further; the rules find the refund through the balances.
                           QString number;
                           return posting.postNew(*clerk[cl], &number, e, nullptr);
                       });
    }

    std::optional<Broken> deposit(const Step& s)
    {
        // Enters a deposit as one credit line on a picked admission. These lines are what make the
        // admission's doctors available to applyDeposit() later in the walk.
        const auto adm = admissions();
        if (adm.empty())
            return std::nullopt;
        const Admission& a = pickOf(adm, s.pick);
        ModAR::ChargeLine l;
        l.PatientType = ModAR::PatientType(a.idNum);
        l.IDNum = a.idNum;
        l.HospNum = a.hospNum;
        l.RefNum = nextDoc("D");
        l.RevenueID = QStringLiteral("DP");
        l.Quantity = QStringLiteral("1");
        // The base is a whole amount from 1000 to 30999; the share of it is kept as the typed
        // text, so bounds with three decimals or a minus sign arrive unrounded.
        l.Amount = amountText(amountOf(db::Currency::fromWhole(1000 + std::int64_t(s.pick2 % 30000)), s));
        l.UserID = kUser;
        l.DrCr = QStringLiteral("C");
        const QString text = ModAR::SaveChargesStatement(l);
        Step once = s;
        once.twoClerks = false;
        return perform(once, QStringLiteral("deposit %1 of %2 on %3").arg(l.RefNum, l.Amount, a.idNum),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> applyDeposit(const Step& s)
    {
        // Doctors are offered only on admissions that hold a deposit line. Whether enough of the
        // deposit is left is not looked at, so the save itself has to find that out.
        const auto fees = rows(QStringLiteral(
            "Select F.IDNum, F.DoctorID, F.Balance, V.HospNum, V.AccountNum From Billing..vwVelkDoctorFees F "
            "Join Billing..tbVelkMaster V On V.IDNum = F.IDNum Where F.IDNum In (Select IDNum From Billing..tbVelkTransactions "
            "Where RevenueID = 'DP') Order By F.IDNum, F.DoctorID"));
        if (fees.empty())
            return std::nullopt;
        const auto& r = pickOf(fees, s.pick);
        payments::DepositApplication a;
        a.IDNum = r[0].text();
        a.HospNum = r[3].text();
        a.AccountNum = r[4].text();
        a.DocNum = nextDoc("A");
        a.user = kUser;
        // Measured on the doctor's open fee, not on the deposit. A fee already paid reads zero,
        // and amountOf() then draws a small amount, which tries to pay a doctor who is owed
        // nothing.
        const db::Currency amount = amountOf(r[2].toCurrency(), s);
        a.rows = {{r[1].text(), amountText(amount)}};
        return perform(s, QStringLiteral("deposit on %1 applied to doctor %2: %3 (fee open %4)").arg(a.IDNum, r[1].text(), amountText(amount),
                                                                                                    r[2].toCurrency().plain()),
                       [&](int cl, QString* e) { return a.post(*clerk[cl], e); });
    }

    std::optional<Broken> partition(const Step& s)
    {
        const auto adm = rows(QStringLiteral("Select IDNum, AccountNum, HospitalBalance, FeeBalance From Billing..vwVelkAccountBalances "
                                             "Order By IDNum"));
        const auto companies = rows(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where isnull(Status, 'A') <> 'I' "
                                                   "Order By AccountNum"));
        // Two companies are needed so that the second payer can differ from the admission's
        // present account.
        if (adm.empty() || companies.size() < 2)
            return std::nullopt;
        const auto& r = pickOf(adm, s.pick);
        adjustments::PartitionData d;
        d.idNum = r[0].text();
        d.user = kUser;
        d.accounts[adjustments::kPrimarySlot].account = r[1].text();
        // If the pick meets the admission's own account, its neighbour in the list is taken
        // instead; pickOf() wraps round at the end.
        QString second = pickOf(companies, s.pick2)[0].text();
        if (second == r[1].text())
            second = pickOf(companies, s.pick2 + 1)[0].text();
        // The two sides are split apart from each other. One that is in credit has nothing to
        // share out, so it counts as zero and its credit is not passed to a company.
        db::Currency hospital = r[2].toCurrency(), fees = r[3].toCurrency();
        if (hospital.isNegative())
            hospital = db::Currency();
        if (fees.isNegative())
            fees = db::Currency();
        adjustments::PartitionSlot& slot = d.accounts[0];
        slot.account = second;
        // The second company's part of the hospital bill. On 1000.00 with a part of 25 it is
        // 250.00; the bounds can make it more than the bill, nothing or a negative.
        slot.hospital = amountOf(hospital, s).roundedToCents();
        // Fees are shared only in the sound case, so that under the other bounds the hospital
        // figure is the one thing out of order.
        slot.fees = s.bound == Bound::Sound ? fees.timesToCents(s.part, 100) : db::Currency();
        slot.total = slot.hospital + slot.fees;
        adjustments::PartitionSlot& primary = d.accounts[adjustments::kPrimarySlot];
        // The primary account takes the remainder, so that both slots always add up to the
        // admission. With 1000.00 of hospital bill, 400.00 of fees and a part of 25, the second
        // company holds 350.00 and the primary 750.00 + 300.00 = 1050.00. Asking for more than the
        // bill pushes the primary below zero.
        primary.hospital = hospital - slot.hospital;
        primary.fees = fees - slot.fees;
        primary.total = primary.hospital + primary.fees;
        const QString id = d.idNum;
        afterCommit = [this, id]() -> std::optional<Broken> {
            // The other companies hold no more than the balance, per side.
            const QString q = QStringLiteral("Select B.IDNum, B.HospitalBalance, B.FeeBalance, (Select sum(L.HospitalAmount) From "
                                             "Billing..vwVelkCompanySharesLeft L Where L.IDNum = B.IDNum) As Hosp, (Select sum(L.FeeAmount) "
                                             "From Billing..vwVelkCompanySharesLeft L Where L.IDNum = B.IDNum) As Fees From "
                                             "Billing..vwVelkAccountBalances B Where B.IDNum = %1").arg(db::quoted(id));
            const auto r = rows(q);
            if (r.empty())
                return std::nullopt;
            const auto& x = r.front();
            // Half a cent of room on each side, the same measure the other rules use for rounding.
            const db::Currency slack = db::Currency::fromTenThousandths(50);
            // Each side is held to its own balance. A company holding too much of the hospital
            // bill is not excused by fees left over, and a side in credit allows no share at all.
            if (x[3].toCurrency() > std::max(db::Currency(), x[1].toCurrency()) + slack ||
                x[4].toCurrency() > std::max(db::Currency(), x[2].toCurrency()) + slack)
                return Broken{QStringLiteral("1 a split admission's shares add to its balance"),
                              QStringLiteral("%1 owes %2 on the hospital bill and %3 in fees, but its other companies hold %4 and %5")
                                  .arg(id, money(x[1]), money(x[2]), money(x[3]), money(x[4])),
                              q};
            return std::nullopt;
        };
        return perform(s, QStringLiteral("partition of %1: %2 takes %3 of the hospital bill %4 and %5 of the fees %6")
                              .arg(d.idNum, second, slot.hospital.plain(), hospital.plain(), slot.fees.plain(), fees.plain()),
                       [&](int cl, QString* e) { return adjustments::PartitionSave::save(*clerk[cl], d, e); });
    }

    std::optional<Broken> interest(const Step& s)
    {
        // Runs interest as the desk does: fill the user's list for a period, load it at a rate,
        // then charge the rows that qualify. A third of the draws, or any when there are no
        // companies, run on the PERSONAL account.
        const auto companies = rows(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        const QString account = s.pick % 3 == 0 || companies.empty() ? QStringLiteral("PERSONAL") : pickOf(companies, s.pick2)[0].text();
        // Taking off the day of the month lands on the last day of the month before: 15 March less
        // 15 days is the end of February. With pick2 = 2 the start is then 1 December, two months
        // ahead of 1 February.
        const QDate end = today.addDays(-today.day()); // the end of last month
        const QDate start = QDate(end.year(), end.month(), 1).addMonths(-int(s.pick2 % 6));
        const double rate = s.bound == Bound::Negative ? -2.0 : 2.0;
        // 5. Interest is charged on no more than what the account owes, its whole balance.
        QHash<QString, db::Currency> owed;
        // The balances must be read before the run, as its own charges raise them. An admission
        // missing from the map later counts as owing zero.
        for (const auto& x : rows(QStringLiteral("Select IDNum, Balance From Billing..vwVelkAccountBalances")))
            owed.insert(x[0].text(), x[1].toCurrency());
        // The highest line number before the run. Lines above it are the ones this step wrote,
        // which keeps interest from earlier steps and from the demo out of both checks below.
        const long lastLine = scalar(QStringLiteral("Select isnull(max(LineID), 0) From Billing..tbVelkTransactions")).toLong();
        afterCommit = [this, owed, lastLine, rate]() -> std::optional<Broken> {
            const QString q = QStringLiteral("Select IDNum, sum(Amount) From Billing..tbVelkTransactions Where RevenueID = 'IR' And LineID > %1 "
                                             "Group By IDNum").arg(lastLine);
            for (const auto& x : rows(q)) {
                // An account in credit owes nothing, so its base is zero and the cent of rounding
                // is all it may be charged.
                const db::Currency base = std::max(db::Currency(), owed.value(x[0].text()));
                // The rate is carried as hundredths of a per cent: 2.0 becomes 200 out of 10000.
                // An admission owing 1500.00 may be charged 30.00 plus the cent. A rate of -2
                // gives a negative limit, so interest on any sizeable balance breaks the rule
                // there.
                const db::Currency most = base.timesToCents(std::int64_t(rate * 100), 10000) + kCent;
                if (x[1].toCurrency() > most)
                    return Broken{QStringLiteral("5 interest is charged on no more than what is owed"),
                                  QStringLiteral("%1 was charged %2 interest at %3% while it owed %4 in all").arg(x[0].text(), money(x[1]))
                                      .arg(rate).arg(base.grouped()),
                                  QStringLiteral("Select IDNum, Balance, HospitalBalance, FeeBalance From Billing..vwVelkAccountBalances "
                                                 "Where IDNum = %1").arg(db::quoted(x[0].text()))};
            }
            // The run marks every line it charges, once per account: the mark is what tells its
            // charges from a clerk's interest entered by hand.
            const QString unmarked = QStringLiteral("Select T.LineID, T.IDNum, T.AccountNum, T.Amount, (Select count(*) From "
                                                    "Billing..tbVelkInterestCharges C Where C.LineID = T.LineID) As Marks From "
                                                    "Billing..tbVelkTransactions T Where T.RevenueID = 'IR' And T.LineID > %1 And "
                                                    "(Select count(*) From Billing..tbVelkInterestCharges C Where C.LineID = T.LineID) <> 1")
                                         .arg(lastLine);
            // A loop that returns on its first row: one line without exactly one mark is enough.
            // interestOnce() counts through the marks and would not see a charge that had none.
            for (const auto& x : rows(unmarked))
                return Broken{QStringLiteral("5 interest is charged at most once a month"),
                              QStringLiteral("the interest run charged %1 on %2 (account %3, line %4) with %5 marks of its charge, not one")
                                  .arg(money(x[3]), x[1].text(), x[2].text(), x[0].text(), x[4].text()),
                              unmarked};
            return std::nullopt;
        };
        Step once = s;
        once.twoClerks = false;
        return perform(once, QStringLiteral("interest run on %1 from %2 to %3 at %4%").arg(account, dateText(start), dateText(end)).arg(rate),
                       [&](int cl, QString* e) {
                           const QString user = cl == 0 ? kUser : kClerk;
                           // The whole run is one transaction: a charge refused on one admission
                           // takes back those made before it in the same run.
                           return save(cl, [&](db::Connection& cn) {
                               cn.execute(collections::InterestStatements::fill(account, user, start, end));
                               db::Recordset rs = cn.open(collections::InterestStatements::load(user, rate));
                               // Two tests stand between a listed row and a charge: the row must
                               // be marked for inclusion, and its admission and interest must
                               // qualify. Rows that fail are passed over, not refused.
                               for (; !rs.eof(); rs.moveNext()) {
                                   if (!collections::rowIsMarked(rs.field(QStringLiteral("Include")).text()))
                                       continue;
                                   const db::Currency i = rs.field(QStringLiteral("Interest")).toCurrency();
                                   const QString id = rs.field(QStringLiteral("IDNum")).text();
                                   if (!collections::rowIsCharged(rs.field(QStringLiteral("Include")).text(), id, i))
                                       continue;
                                   cn.open(collections::InterestStatements::charge(rs.field(QStringLiteral("HospNum")).text(), id, i, user,
                                                                                   today, rate, rs.field(QStringLiteral("Amount")).toCurrency()));
                               }
                           }, e);
                       });
    }

    std::optional<Broken> salaryDeduction(const Step& s)
    {
        // Chosen by the whole balance but measured by the hospital bill, so an admission that owes
        // only fees can come up with nothing open on the hospital side.
        const auto owed = rows(QStringLiteral("Select IDNum, HospitalBalance From Billing..vwVelkAccountBalances Where Balance > 0 "
                                              "Order By IDNum"));
        if (owed.empty())
            return std::nullopt;
        const auto& r = pickOf(owed, s.pick);
        const db::Currency amount = amountOf(r[1].toCurrency(), s);
        const auto plan = companies::payroll::plan({{r[0].text(), amountText(amount)}}, kUser);
        // The plan may leave no line to post, in which case there is nothing to send. That counts
        // as a step refused by the window, with its remark in the log.
        if (plan.lines.empty()) {
            ++steps;
            ++refused;
            log.push_back({QStringLiteral("step %1: salary deduction of %2 on %3 [%4]").arg(steps).arg(amountText(amount), r[0].text(),
                                                                                                  boundName(s.bound)),
                           {QStringLiteral("# refused by the window: nothing to deduct")}, false});
            return std::nullopt;
        }
        // Called after the plan is known to hold lines, so there is no way out between setting the
        // rule and perform() using it.
        billNotOverpaid(r[0].text(), QStringLiteral("the salary deduction"));
        // The order counts: the prepare statement, then a charge per planned line, then the
        // closing save for the same user. sendAll() runs them in one transaction, so a refused
        // line leaves none of the others.
        QStringList texts;
        texts << companies::payroll::prepareStatement(dateText(today), QString(), kUser);
        for (const auto& l : plan.lines)
            texts << ModAR::SaveChargesStatement(l);
        texts << companies::payroll::saveProfStatement(kUser);
        return perform(s, QStringLiteral("salary deduction of %1 on %2 (hospital bill %3)").arg(amountText(amount), r[0].text(),
                                                                                                r[1].toCurrency().plain()),
                       [&](int cl, QString* e) { return sendAll(cl, texts, e); });
    }

    std::optional<Broken> notice(const Step& s)
    {
        // Any admission is offered, also one that owes nothing, because the rule is that no notice
        // may ask for more than the balance.
        const auto adm = rows(QStringLiteral("Select IDNum, Balance From Billing..vwVelkAccountBalances Order By IDNum"));
        if (adm.empty())
            return std::nullopt;
        const auto& r = pickOf(adm, s.pick);
        const db::Currency balance = r[1].toCurrency();
        collections::NoticeValues v;
        v.kindCode = QString::number(1 + int(s.pick2 % 3));
        v.admissionNumber = r[0].text();
        v.payeeName = QStringLiteral("WALK");
        v.dueDate = today.addDays(15);
        v.noticeDate = today;
        v.accountAsOf = today;
        v.totalAsOf = today;
        v.interestFrom = today.addMonths(-1);
        v.interestTo = today;
        // With a balance of 900.00 and a part of 50 the notice asks for 450.00. For an admission
        // in credit the size of the credit is used, a demand the rule below does not accept.
        const db::Currency amount = amountOf(balance, s);
        v.amount = amountText(amount);
        v.interest = QStringLiteral("0");
        v.total = v.amount;
        v.employeeCode = kUser;
        // The window's own check comes before any statement. A refusal there ends the step while
        // no afterCommit rule is set yet, so there is none to clear.
        if (const auto refusal = collections::noticeRefusal(v)) {
            ++steps;
            ++refused;
            log.push_back({QStringLiteral("step %1: notice %2 of %3 on %4 [%5]").arg(steps).arg(v.kindCode, v.amount, v.admissionNumber,
                                                                                            boundName(s.bound)),
                           {QStringLiteral("# refused by the window: ") + refusal->message.simplified()}, false});
            return std::nullopt;
        }
        const QString text = collections::NoticeStatements::update(v);
        const QString id = v.admissionNumber;
        // Compares the amount as a number, not as its typed text, with the balance read before the
        // save.
        afterCommit = [this, id, amount, balance]() -> std::optional<Broken> {
            // 5. A notice never demands more than the whole balance at its save.
            if (amount <= std::max(db::Currency(), balance) + db::Currency::fromTenThousandths(50))
                return std::nullopt;
            return Broken{QStringLiteral("5 a note or notice never demands more than the balance"),
                          QStringLiteral("a notice of %1 was saved on %2, which owed %3 in all").arg(amount.grouped(), id, balance.grouped()),
                          QStringLiteral("Select IDNum, Balance From Billing..vwVelkAccountBalances Where IDNum = %1").arg(db::quoted(id))};
        };
        return perform(s, QStringLiteral("notice %1 of %2 on %3 (owes %4)").arg(v.kindCode, v.amount, id, balance.plain()),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    std::optional<Broken> disbursement(const Step& s)
    {
        // Decodes the choices of the posting window from two picks. With pick = 13 and pick2 = 5
        // it takes cash (13 % 4 = 1), copy 1 (13 / 4 = 3, and 3 % 3 = 0), the check transactions
        // (5 is odd) and the month two back (5 / 2 = 2).
        static const doctors::PatientChoice patients[] = {doctors::PatientChoice::InPatient, doctors::PatientChoice::Cash,
                                                          doctors::PatientChoice::AR, doctors::PatientChoice::OutPatient};
        static const char* const patientNames[] = {"in-patients", "cash", "AR", "out-patients"};
        const int which = int(s.pick % 4);
        const bool check = s.pick2 % 2 == 1;
        // This month or one of the three before it, as a whole: the end is the day before the
        // first of the next month, so short months need no special case.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-int(s.pick2 / 2 % 4));
        QDate start = month, end = month.addMonths(1).addDays(-1);
        // The negative bound has no amount to act on here, so it turns the period round: its start
        // comes after its end.
        if (s.bound == Bound::Negative)
            std::swap(start, end); // a reversed period
        const bool posting = s.kind == Kind::Disbursement;
        doctors::FinalPosting f;
        f.start = start;
        f.end = end;
        f.patient = patients[which];
        f.checkTransaction = check;
        f.copy = 1 + int(s.pick / 4 % 3);
        const QString what = QStringLiteral("%1 of %2%3 from %4 to %5%6")
                                 .arg(posting ? QStringLiteral("posting") : QStringLiteral("unposting"), QLatin1String(patientNames[which]),
                                      check ? QStringLiteral(" (check)") : QString(), dateText(start), dateText(end),
                                      posting ? QStringLiteral(", copy %1").arg(f.copy) : QString());
        return perform(s, what, [&](int cl, QString* e) {
            // The same posting is shared by both clerks and only its user changes before each
            // save, so the second clerk tries to post a period the first has just posted.
            f.user = cl == 0 ? kUser : kClerk;
            if (posting) {
                // postFinal() is called outside save(), so its database errors are caught here and
                // made into an outcome that was not posted. Both forms of refusal then reach
                // perform() as false with a text.
                const doctors::PostingOutcome o = [&] {
                    try {
                        return doctors::postFinal(*clerk[cl], f);
                    } catch (const db::Error& err) {
                        return doctors::PostingOutcome{false, err.description()};
                    }
                }();
                if (!o.posted && e)
                    *e = o.refusal;
                return o.posted;
            }
            return save(cl, [&](db::Connection& cn) { doctors::unpost(cn, f.patient, check, start, end, f.user); }, e);
        });
    }

    std::optional<Broken> rental(const Step& s)
    {
        // A rental or its withholding not paid by a standing receipt.
        const auto open = rows(QStringLiteral(
            "Select A.RefNum, A.RevenueID, A.HospNum From Billing..tbCashassessment A Where A.RevenueID In ('28', 'WT') And "
            "(isnull(A.ORNumber, '') = '' Or (A.RecordStatus = '1' And A.ORNumber In (Select RefNum From Billing..tbCashORMaster "
            "Where Status = 'C'))) Order By A.RefNum, A.RevenueID"));
        if (open.empty())
            return std::nullopt;
        const auto& line = pickOf(open, s.pick);
        const QString ref = line[0].text(), code = line[1].text(), occupant = line[2].text();
        // A revocation needs no receipt, so it branches off before one is looked for. Its header
        // is the shorter for it.
        if (s.kind == Kind::RentalRevocation) {
            const QString text = rentals::PaymentStatements::revocation(ref, code);
            return perform(s, QStringLiteral("rental %1's %2 revoked").arg(ref, code), [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
        }
        // The occupant's own receipt, or (bounds) a cancelled one or another payer's.
        std::vector<Receipt> from;
        for (const Receipt& r : receipts(true)) {
            const bool cancelled = r.status.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0;
            const bool own = r.account.compare(occupant, Qt::CaseInsensitive) == 0;
            // One condition in three branches: for the cancelled bound any cancelled receipt,
            // whoever paid it; for the unknown code bound a live receipt of another payer;
            // otherwise a live receipt of the occupant. The first two ought to be refused.
            if (s.bound == Bound::CancelledReceipt ? cancelled : s.bound == Bound::UnknownCode ? !own && !cancelled : own && !cancelled)
                from.push_back(r);
        }
        if (from.empty())
            return std::nullopt;
        const Receipt& r = pickOf(from, s.pick2);
        const QString text = rentals::PaymentStatements::payment(ref, code, r.number);
        return perform(s, QStringLiteral("receipt %1 (%2, left %3) pays rental %4's %5 of %6").arg(r.number, r.account, r.remainder.plain(), ref, code,
                                                                                                occupant),
                       [&](int cl, QString* e) { return sendAll(cl, {text}, e); });
    }

    // 6. A rental line is paid only by a live receipt of its occupant: a receipt cancelled
    // since pays nothing (the rental reads open again), and no other payer's receipt pays it.
    std::optional<Broken> rentalsHold()
    {
        // An account is accepted when it is empty, equals the occupant's number, or equals that
        // number without its first and last character: for X1234Y the accounts X1234Y and 1234
        // both pass. Case is levelled on both sides.
        const QString q = QStringLiteral(
            "Select V.LineID, V.RefNum, V.RevenueID, V.HospNum, V.ORNumber, V.Paid, R.Status, R.AccountNum From Billing..vwVelkRentalLines V "
            "Join Billing..tbCashORMaster R On R.RefNum = V.ORNumber Where V.Paid <> 0 And (R.Status = 'C' Or "
            "upper(isnull(R.AccountNum, '')) Not In ('', upper(V.HospNum), upper(substring(V.HospNum, 2, len(V.HospNum) - 2)))) "
            "Order By V.LineID");
        for (const auto& x : rows(q)) {
            // Such a line is either in the demo or not, with no figure that could grow worse, so
            // the line's number is enough.
            if (rentalsPaidWrong.has(x[0].text()))
                continue;
            const bool cancelled = x[6].text().compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0;
            return Broken{QStringLiteral("6 a rental is paid only by a live receipt of its occupant"),
                          cancelled ? QStringLiteral("rental %1's %2 of %3 reads %4 paid by receipt %5, which was cancelled")
                                          .arg(x[1].text(), x[2].text(), x[3].text(), money(x[5]), x[4].text())
                                    : QStringLiteral("rental %1's %2 of %3 reads %4 paid by receipt %5, issued to %6")
                                          .arg(x[1].text(), x[2].text(), x[3].text(), money(x[5]), x[4].text(), x[7].text()),
                          q};
        }
        return std::nullopt;
    }

    // ---- the rules ----
    static QString money(const db::Value& v) { return v.toCurrency().grouped(); }

    // 1. Every admission's balance is the sum of its signed lines, its line in the balances
    // view and its statement of account's total.
    std::optional<Broken> balancesTie()
    {
        // Three sums of the same admission are held against each other with half a cent of room.
        // An admission without lines counts as zero on that side, so a balance with nothing behind
        // it is found as well.
        const QString q = QStringLiteral(
            "Select V.IDNum, V.Balance, isnull((Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum), 0) "
            "As Lines, isnull((Select sum(L.SignedAmount) From Billing..vwVelkStatementLines L Where L.IDNum = V.IDNum), 0) As Statement "
            "From Billing..vwVelkAccountBalances V Where abs(V.Balance - isnull((Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S "
            "Where S.IDNum = V.IDNum), 0)) > 0.005 Or abs(V.Balance - isnull((Select sum(L.SignedAmount) From Billing..vwVelkStatementLines L "
            "Where L.IDNum = V.IDNum), 0)) > 0.005");
        // No baseline here: the demo has to tie from the start, so the first row found is a broken
        // rule. The first is reported; the query goes along to list the others.
        const auto r = rows(q);
        if (r.empty())
            return std::nullopt;
        const auto& x = r.front();
        return Broken{QStringLiteral("1 an admission's balance ties"),
                      QStringLiteral("%1: balances view %2, signed lines %3, statement of account %4").arg(x[0].text(), money(x[1]), money(x[2]),
                                                                                                         money(x[3])),
                      q};
    }

    // 1 (split). A split admission is its account's: the stored primary is the admission's
    // account, so that the ledger and every company report put the shares on the same payers.
    std::optional<Broken> sharesTie()
    {
        // Only splits that name at least one other company count. Where the five other slots are
        // empty, a differing primary account shares nothing out.
        const QString q = QStringLiteral(
            "Select M.IDNum, M.PrimaryAccount, V.AccountNum From Billing..tbVelkMultipleCompanyMaster M Join Billing..tbVelkMaster V "
            "On V.IDNum = M.IDNum Where isnull(M.PrimaryAccount, '') <> V.AccountNum And (isnull(M.Account1, '') <> '' "
            "Or isnull(M.Account2, '') <> '' Or isnull(M.Account3, '') <> '' Or isnull(M.Account4, '') <> '' Or isnull(M.Account5, '') <> '')");
        for (const auto& x : rows(q)) {
            // A split that was already apart in the demo stays excused for the whole walk,
            // whatever its account becomes later.
            if (splitAccounts.has(x[0].text()))
                continue;
            return Broken{QStringLiteral("1 a split admission's shares add to its balance"),
                          QStringLiteral("%1 is split with %2 as its primary account, but its account is now %3: the shares and the "
                                         "company reports no longer add to the ledger")
                              .arg(x[0].text(), x[1].text(), x[2].text()),
                          q};
        }
        const QString left = QStringLiteral("Select IDNum, Slot, AccountNum, HospitalAmount, FeeAmount From Billing..vwVelkCompanySharesLeft "
                                            "Where HospitalAmount < -0.005 Or FeeAmount < -0.005 Order By IDNum, Slot");
        for (const auto& x : rows(left)) {
            const QString key = x[0].text() + QLatin1Char('/') + x[2].text();
            const db::Currency worst = std::min(x[3].toCurrency(), x[4].toCurrency());
            // A share below zero in the demo is excused while it gets no lower. If it began at
            // -50.00, then -50.00 and -20.00 pass and -50.01 is reported. The lower of the two
            // sides stands for the share.
            if (negativeShares.has(key) && worst >= negativeShares.worst.value(key))
                continue;
            return Broken{QStringLiteral("3 no company share is paid beyond that share"),
                          QStringLiteral("%1's share of %2 holds %3 of the hospital bill and %4 of the fees").arg(x[2].text(), x[0].text(),
                                                                                                              money(x[3]), money(x[4])),
                          left};
        }
        return std::nullopt;
    }

    // 7. The company statements agree with the ledger: every admission's lines and shares on
    // the company statements add up to its balance.
    std::optional<Broken> companyStatementsTie()
    {
        // Ties like the balances above, and like them with no allowance for the demo's own states.
        const QString q = QStringLiteral(
            "Select B.IDNum, B.Balance, isnull((Select sum(L.SignedAmount) From Billing..vwVelkCompanyStatementLines L Where L.IDNum = B.IDNum), 0) "
            "As OnStatements From Billing..vwVelkAccountBalances B Where abs(B.Balance - isnull((Select sum(L.SignedAmount) From "
            "Billing..vwVelkCompanyStatementLines L Where L.IDNum = B.IDNum), 0)) > 0.005");
        const auto r = rows(q);
        if (r.empty())
            return std::nullopt;
        const auto& x = r.front();
        return Broken{QStringLiteral("7 the company statements agree with the ledger"),
                      QStringLiteral("%1: ledger balance %2, company statements %3").arg(x[0].text(), money(x[1]), money(x[2])), q};
    }

    // 2. No receipt is allocated beyond its amount, none gives back more than it paid a payee,
    // and a cancelled receipt pays nothing more after it was cancelled.
    std::optional<Broken> receiptsHold()
    {
        {
            const QString q = QStringLiteral("Select RefNum, Amount, Allocated, Remainder From Billing..vwVelkReceiptRemainder "
                                             "Where Remainder < -0.005 Order By RefNum");
            for (const auto& x : rows(q)) {
                const QString key = x[0].text();
                // The same measure as for shares: an overdraft the demo began with may stay or
                // shrink, but not grow.
                if (overdrawnReceipts.has(key) && x[3].toCurrency() >= overdrawnReceipts.worst.value(key))
                    continue;
                return Broken{QStringLiteral("2 no receipt is allocated beyond its amount"),
                              QStringLiteral("receipt %1 of %2 has %3 allocated").arg(key, money(x[1]), money(x[2])), q};
            }
        }
        {
            // Sums payments and their corrections per receipt, admission, code and payee. If
            // 200.00 was paid and 250.00 given back, the sum is -50.00; the same excess hidden by
            // a payment to another payee still shows, since payees are not added together.
            const QString q = QStringLiteral(
                "Select RefNum, IDNum, RevenueID, isnull(ItemID, '') As Payee, sum(Amount) As Paid From Billing..tbVelkTransactions "
                "Where RevenueID In ('CP', 'FP') And RefNum In (Select RefNum From Billing..tbCashORMaster) "
                "Group By RefNum, IDNum, RevenueID, isnull(ItemID, '') Having sum(Amount) < -0.005");
            for (const auto& x : rows(q)) {
                const QString key = QStringList{x[0].text(), x[1].text(), x[2].text(), x[3].text()}.join(QLatin1Char('/'));
                if (negativeGiveBacks.has(key) && x[4].toCurrency() >= negativeGiveBacks.worst.value(key))
                    continue;
                return Broken{QStringLiteral("2 no receipt gives back more than it paid"),
                              QStringLiteral("receipt %1 on %2, %3 to '%4': %5 paid in all").arg(x[0].text(), x[1].text(), x[2].text(),
                                                                                                x[3].text(), money(x[4])),
                              q};
            }
        }
        // Asks about each receipt cancelled in this walk. Its allocation may fall, as corrections
        // give money back, but not rise above the figure noted when it was cancelled.
        for (auto it = allocatedAtCancel.cbegin(); it != allocatedAtCancel.cend(); ++it) {
            const QString q = QStringLiteral("Select RefNum, Status, Allocated From Billing..vwVelkReceiptRemainder Where RefNum = %1")
                                  .arg(db::quoted(it.key()));
            const auto r = rows(q);
            if (r.empty())
                continue;
            if (r.front()[2].toCurrency() > it.value() + db::Currency::fromTenThousandths(50))
                return Broken{QStringLiteral("2 a cancelled receipt pays nothing"),
                              QStringLiteral("receipt %1 was cancelled with %2 allocated; it now has %3 allocated")
                                  .arg(it.key(), it.value().grouped(), money(r.front()[2])),
                              q};
        }
        return std::nullopt;
    }

    // 3. No doctor's fee on an admission is paid beyond the fee.
    std::optional<Broken> feesHold()
    {
        // Deductions count as payment here: a fee of 500.00 with 300.00 paid and 250.00 deducted
        // has a balance of -50.00 and breaks the rule.
        const QString q = QStringLiteral("Select IDNum, DoctorID, Fees, Deductions, Balance From Billing..vwVelkDoctorFees "
                                         "Where Balance < -0.005 Order By IDNum, DoctorID");
        for (const auto& x : rows(q)) {
            const QString key = x[0].text() + QLatin1Char('/') + x[1].text();
            if (negativeFees.has(key) && x[4].toCurrency() >= negativeFees.worst.value(key))
                continue;
            return Broken{QStringLiteral("3 no doctor's fee is paid beyond the fee"),
                          QStringLiteral("doctor %1 on %2: fees %3, paid and deducted %4, balance %5").arg(x[1].text(), x[0].text(), money(x[2]),
                                                                                                           money(x[3]), money(x[4])),
                          q};
        }
        return std::nullopt;
    }

    // 4. Every paid fee line belongs to one standing posting or to none yet.
    std::optional<Broken> feesPostedOnce()
    {
        // Counts the different document numbers marked on one fee line. A mark without a number
        // counts as an empty one, so a line marked once without and once with a number also reads
        // as two.
        const QString q = QStringLiteral("Select D.LineID, T.IDNum, T.ItemID, T.Amount, count(Distinct isnull(D.DocNumber, '')) As Postings "
                                         "From Billing..tbVelkFeeDisbursement D Join Billing..tbVelkTransactions T On T.LineID = D.LineID "
                                         "Group By D.LineID, T.IDNum, T.ItemID, T.Amount Having count(Distinct isnull(D.DocNumber, '')) > 1 "
                                         "Order By D.LineID");
        for (const auto& x : rows(q)) {
            if (postedTwice.has(x[0].text()))
                continue;
            return Broken{QStringLiteral("4 every paid fee belongs to one posting"),
                          QStringLiteral("the fee line %1 (doctor %2 on %3, %4) is marked by %5 postings").arg(x[0].text(), x[2].text(), x[1].text(),
                                                                                                           money(x[3]), x[4].text()),
                          QStringLiteral("Select * From Billing..tbVelkFeeDisbursement Where LineID = %1").arg(x[0].text())};
        }
        return std::nullopt;
    }

    // 4. What a posting pays never changes after it: each posted period's bank file and local
    // copy, and the shortfalls its postings carried on or took, read again after every later
    // step as the desk reads them, say what they said when the period was posted.
    struct PostedReading {
        // The set of postings is part of the reading: when it differs from the last one, the
        // period was posted again and the old texts no longer bind.
        QSet<qint64> postings;     // the period's standing postings
        QStringList bank, local, carried;
    };
    // Filled by takeBaseline() for the demo's own postings and by postingsHold() for later ones.
    // It changes only when a period is posted or unposted.
    QMap<QString, PostedReading> postedReadings; // kind/type/start/end -> what it said when posted

    static QString figure(const db::Recordset& r, const std::vector<db::Value>& row, const char* column)
    {
        // Numbers are put into one money format and texts are trimmed, so that a reading differs
        // when a figure does and not when its spelling does. A missing column and a NULL both give
        // an empty text.
        const int i = r.fieldIndex(QLatin1String(column));
        if (i < 0)
            return QString();
        const db::Value& v = row[size_t(i)];
        return v.isNull() ? QString() : (v.isNumber() ? v.toCurrency().plain() : v.text().trimmed());
    }

    PostedReading readPosted(const QString& kind, const QString& type, const QDate& start, const QDate& end, const QSet<qint64>& ids)
    {
        // Reads a posted period three ways, the bank file, the local copy and the shortfalls
        // carried, each as lines of plain text that firstDifference() can compare. It runs on
        // clerk 1's connection between steps, after the step's own texts were copied from the
        // recorder.
        PostedReading out;
        out.postings = ids;
        db::Connection& cn = *clerk[0];
        // The bank file: the tab that writes the kind and type, prepared and read as the desk does.
        doctors::ExportTab tab = doctors::ExportTab::Detailed;
        doctors::PatientChoice patient = doctors::PatientChoice::InPatient;
        if (type == QLatin1String("O"))
            patient = doctors::PatientChoice::OutPatient;
        else if (kind == QLatin1String("CA"))
            patient = doctors::PatientChoice::Cash;
        else if (kind == QLatin1String("AR"))
            patient = doctors::PatientChoice::AR;
        else if (kind == QLatin1String("CD"))
            tab = doctors::ExportTab::Card;
        else if (kind == QLatin1String("CH"))
            tab = doctors::ExportTab::Check;
        // A refusal is recorded as a line of the reading and not thrown. A file that could be
        // written at posting and is refused later then shows as a change, while one refused from
        // the start stays equal to itself.
        try {
            cn.execute(doctors::bankDiskette(tab, patient, start, end).statement);
            const db::Recordset records = cn.execute(QLatin1String(doctors::kBankRecordsStatement));
            for (const auto& r : records.rows())
                out.bank << QStringLiteral("doctor %1, account '%2', net %3")
                                .arg(figure(records, r, "DoctorID"), figure(records, r, "BankAccount"), figure(records, r, "NetAmount"));
            const doctors::BankRecords total = doctors::bankRecords(cn);
            out.bank << QStringLiteral("%1 records, total %2").arg(total.count).arg(total.total.plain());
        } catch (const db::Error& e) {
            out.bank << QStringLiteral("refused: ") + e.description().simplified();
        }
        // The local copy: the fee report with the local copy's code, every doctor, the lines of
        // the period's postings and the shortfalls they moved.
        const bool byTender = type == QLatin1String("I") && (kind == QLatin1String("CD") || kind == QLatin1String("CH"));
        // The last two arguments are added only for in-patient card and check postings, where the
        // report is narrowed to that kind. The other postings are asked for by patient type alone.
        const QString local = QStringLiteral("Billing..sp_Bill_DoctorsFeeReport %1, %2, '', 1, %3%4")
                                  .arg(db::quoted(doctors::postingDate(start)), db::quoted(doctors::postingDate(end)), db::quoted(type),
                                       byTender ? QStringLiteral(", '', %1").arg(db::quoted(kind)) : QString());
        try {
            const db::Recordset r = cn.execute(local);
            // The report covers the whole period, so lines are kept only when they belong to the
            // postings being read. Fees posted afterwards in another posting would otherwise count
            // as a change to this one.
            const int posting = r.fieldIndex(QStringLiteral("PostingID"));
            for (const auto& row : r.rows())
                if (posting >= 0 && !row[size_t(posting)].isNull() && ids.contains(row[size_t(posting)].toLong()))
                    out.local << QStringLiteral("doctor %1, %2 %3 '%4', amount %5, tax %6, net %7, document %8")
                                     .arg(figure(r, row, "ItemID"), figure(r, row, "IDNum"), figure(r, row, "RefNum"),
                                          figure(r, row, "PxName").startsWith(QLatin1String("SHORTFALL")) ? figure(r, row, "PxName")
                                                                                                          : QString(),
                                          figure(r, row, "Amount"), figure(r, row, "WTax"), figure(r, row, "NetAmount"),
                                          figure(r, row, "DocNumber"));
        } catch (const db::Error& e) {
            out.local << QStringLiteral("refused: ") + e.description().simplified();
        }
        QStringList in;
        for (const qint64 id : ids)
            in << QString::number(id);
        // A set has no fixed order, so the numbers are sorted before they go into the query text.
        // The sort is by text, which is enough to make the list the same each time.
        std::sort(in.begin(), in.end());
        for (const auto& x : rows(QStringLiteral("Select 'carried on', DoctorID, FromAccount, Amount, FromPostingID From Billing..tbVelkDoctorCarry "
                                                 "Where FromPostingID In (%1) Union All Select 'taken', DoctorID, IntoAccount, Amount, "
                                                 "FromPostingID From Billing..tbVelkDoctorCarry Where IntoPostingID In (%1) Order By 1, 2, 3, 5")
                                      .arg(in.join(QLatin1Char(',')))))
            out.carried << QStringLiteral("%1: doctor %2, account '%3', %4 (of posting %5)")
                               .arg(x[0].text(), x[1].text(), x[2].text(), x[3].toCurrency().plain(), x[4].text());
        return out;
    }

    static QString firstDifference(const QStringList& was, const QStringList& now)
    {
        // Goes on to the end of the longer list, so a line added or lost is a difference too and
        // shows as "(nothing)" on one side. An empty result means the two are equal.
        for (int i = 0; i < std::max(was.size(), now.size()); ++i) {
            const QString a = i < was.size() ? was[i] : QStringLiteral("(nothing)");
            const QString b = i < now.size() ? now[i] : QStringLiteral("(nothing)");
            if (a != b)
                return QStringLiteral("line %1 was \"%2\", now \"%3\"").arg(i + 1).arg(a, b);
        }
        return QString();
    }

    std::optional<Broken> postingsHold()
    {
        // Postings are gathered per kind, patient type and period. A period posted in several
        // parts is one entry with all their numbers.
        QMap<QString, std::tuple<QString, QString, QDate, QDate, QSet<qint64>>> standing;
        for (const auto& x : rows(QStringLiteral("Select PostingID, Kind, PatientType, StartDate, EndDate From "
                                                 "Billing..tbVelkPostedDisbursement Order By PostingID"))) {
            const QDate start = x[3].toDate().date(), end = x[4].toDate().date();
            const QString key = QStringLiteral("%1/%2 %3 to %4").arg(x[1].text().trimmed(), x[2].text().trimmed(), dateText(start), dateText(end));
            auto& s = standing[key];
            // The right side is built in full before it is assigned, so the numbers gathered so
            // far are still there to add to.
            s = {x[1].text().trimmed(), x[2].text().trimmed(), start, end, std::get<4>(s) + QSet<qint64>{x[0].toLong()}};
        }
        // Forgets periods no longer posted. If one is posted again later, that reading starts
        // afresh and is not held to what the undone posting said.
        for (auto it = postedReadings.begin(); it != postedReadings.end();)
            it = standing.contains(it.key()) ? std::next(it) : postedReadings.erase(it);
        for (auto it = standing.cbegin(); it != standing.cend(); ++it) {
            const auto& [kind, type, start, end, ids] = it.value();
            const PostedReading now = readPosted(kind, type, start, end, ids);
            auto was = postedReadings.find(it.key());
            // New to the map or with another set of postings: what it says now becomes the
            // measure. A posting is therefore first judged at the next committed step, not at the
            // one that made it.
            if (was == postedReadings.end() || was->postings != ids) {
                postedReadings.insert(it.key(), now); // posted (again) by this step: what it says from now on
                continue;
            }
            // With the same postings all three texts must be unchanged. The first part that
            // differs is reported, with the line where it begins to.
            const std::pair<const char*, QString> parts[] = {{"bank file", firstDifference(was->bank, now.bank)},
                                                             {"local copy", firstDifference(was->local, now.local)},
                                                             {"shortfalls", firstDifference(was->carried, now.carried)}};
            for (const auto& [what, difference] : parts)
                if (!difference.isEmpty())
                    return Broken{QStringLiteral("4 what a posting pays never changes after it"),
                                  QStringLiteral("the %1 of the posting %2 changed: %3").arg(QLatin1String(what), it.key(), difference),
                                  QStringLiteral("Select * From Billing..vwVelkDoctorFeeLines Where PostingID In (Select PostingID From "
                                                 "Billing..tbVelkPostedDisbursement Where Kind = %1 And PatientType = %2 And StartDate = %3)")
                                      .arg(db::quoted(kind), db::quoted(type), db::quoted(dateText(start)))};
        }
        return std::nullopt;
    }

    // 5. Interest is charged at most once per account per month. What the interest run charged
    // is what it marked beside its lines (tbVelkInterestCharges); an interest line a clerk enters
    // or corrects by hand is no run's charge, and is held by the correction's bounds instead.
    static QString interestByMonth(const char* month)
    {
        // The date column's name is put into the text four times. Only groups with more than one
        // charge come back, so a month with a single run never appears.
        return QStringLiteral("Select C.IDNum, C.AccountNum, Year(%1) As Y, Month(%1) As M, count(*) As Lines, sum(T.Amount) As Interest "
                              "From Billing..tbVelkInterestCharges C Join Billing..tbVelkTransactions T On T.LineID = C.LineID "
                              "Where T.RevenueID = 'IR' Group By C.IDNum, C.AccountNum, Year(%1), Month(%1) Having count(*) > 1")
            .arg(QLatin1String(month));
    }
    // The column's name is part of the key, since the same account and month can stand in both
    // lists, once by the date of the interest and once by that of the run.
    static QString interestKey(const std::vector<db::Value>& x, const char* by)
    {
        return QStringList{x[0].text(), x[1].text(), x[2].text(), x[3].text(), QLatin1String(by)}.join(QLatin1Char('/'));
    }
    std::optional<Broken> interestOnce()
    {
        // Once for the month the interest is dated in, and once in the month the run is made.
        for (const char* by : {"T.TransDate", "C.PostedDate"}) {
            // Both dates are needed. Two runs made in one month for different months share no
            // dated month, and two runs for the same month made at different times share no run
            // month.
            const QString q = interestByMonth(by);
            for (const auto& x : rows(q)) {
                const QString key = interestKey(x, by);
                // Here the baseline holds the count of charges, not money. If the demo began with
                // 2 in a month, 2 passes and 3 is reported.
                if (interestTwice.has(key) && x[4].toCurrency() <= interestTwice.worst.value(key))
                    continue;
                return Broken{QStringLiteral("5 interest is charged at most once a month"),
                              QStringLiteral("%1 (account %2) was charged interest by %3 runs %4 %5/%6 (%7 in all)")
                                  .arg(x[0].text(), x[1].text(), x[4].text(),
                                       QLatin1String(by) == QLatin1String("T.TransDate") ? QStringLiteral("dated in")
                                                                                           : QStringLiteral("made in"),
                                       x[3].text(), x[2].text(), money(x[5])),
                              q};
            }
        }
        return std::nullopt;
    }

    std::optional<Broken> checkAll()
    {
        // Stops at the first broken rule, in this order. postingsHold() comes last: it reads most
        // and also records new postings, which happens only when the rules before it held.
        for (auto rule : {&Impl::balancesTie, &Impl::sharesTie, &Impl::receiptsHold, &Impl::feesHold, &Impl::interestOnce,
                          &Impl::companyStatementsTie, &Impl::feesPostedOnce, &Impl::rentalsHold, &Impl::postingsHold})
            if (auto b = (this->*rule)())
                return b;
        return std::nullopt;
    }

    // The demo's own states, taken as the start of each rule that compares.
    void takeBaseline()
    {
        // Called for its side effect: with no readings yet, each posting of the demo is new and
        // its reading is stored, so there is no difference to report.
        postingsHold(); // what the demo's postings pay
        // These queries must select at least what the matching rules do, with the same keys. A
        // state missed here is reported as broken at the first check, though no step caused it.
        for (const auto& x : rows(QStringLiteral("Select IDNum, AccountNum, HospitalAmount, FeeAmount From Billing..vwVelkCompanySharesLeft "
                                                 "Where HospitalAmount < -0.005 Or FeeAmount < -0.005")))
            negativeShares.worst.insert(x[0].text() + QLatin1Char('/') + x[1].text(), std::min(x[2].toCurrency(), x[3].toCurrency()));
        // A little wider than the rule's query: admissions whose split names no other company are
        // taken in too, and stay excused if they are split later.
        for (const auto& x : rows(QStringLiteral("Select M.IDNum From Billing..tbVelkMultipleCompanyMaster M Join Billing..tbVelkMaster V "
                                                 "On V.IDNum = M.IDNum Where isnull(M.PrimaryAccount, '') <> V.AccountNum")))
            splitAccounts.worst.insert(x[0].text(), db::Currency());
        for (const auto& x : rows(QStringLiteral(
                 "Select V.LineID From Billing..vwVelkRentalLines V Join Billing..tbCashORMaster R On R.RefNum = V.ORNumber Where V.Paid <> 0 "
                 "And (R.Status = 'C' Or upper(isnull(R.AccountNum, '')) Not In ('', upper(V.HospNum), "
                 "upper(substring(V.HospNum, 2, len(V.HospNum) - 2))))")))
            rentalsPaidWrong.worst.insert(x[0].text(), db::Currency());
        for (const auto& x : rows(QStringLiteral("Select LineID From Billing..tbVelkFeeDisbursement Group By LineID Having count(Distinct isnull(DocNumber, '')) > 1")))
            postedTwice.worst.insert(x[0].text(), db::Currency());
        for (const auto& x : rows(QStringLiteral("Select IDNum, DoctorID, Balance From Billing..vwVelkDoctorFees Where Balance < -0.005")))
            negativeFees.worst.insert(x[0].text() + QLatin1Char('/') + x[1].text(), x[2].toCurrency());
        for (const auto& x : rows(QStringLiteral("Select RefNum, Remainder From Billing..vwVelkReceiptRemainder Where Remainder < -0.005")))
            overdrawnReceipts.worst.insert(x[0].text(), x[1].toCurrency());
        for (const auto& x : rows(QStringLiteral(
                 "Select RefNum, IDNum, RevenueID, isnull(ItemID, ''), sum(Amount) From Billing..tbVelkTransactions "
                 "Where RevenueID In ('CP', 'FP') And RefNum In (Select RefNum From Billing..tbCashORMaster) "
                 "Group By RefNum, IDNum, RevenueID, isnull(ItemID, '') Having sum(Amount) < -0.005")))
            negativeGiveBacks.worst.insert(QStringList{x[0].text(), x[1].text(), x[2].text(), x[3].text()}.join(QLatin1Char('/')),
                                           x[4].toCurrency());
        for (const char* by : {"T.TransDate", "C.PostedDate"})
            for (const auto& x : rows(interestByMonth(by)))
                interestTwice.worst.insert(interestKey(x, by), db::Currency::fromWhole(x[4].toLong()));
    }
};

// The office as the kinds of more_steps.cpp see it.
std::optional<Broken> Office::Impl::runMore(const Step& s)
{
    // Lends the steps defined elsewhere what they need of the office through the Desk interface,
    // without showing them its members. It holds a reference and lives for one step; counters, log
    // and pending rule are the office's own, so both groups of kinds share them.
    struct AsDesk final : Desk {
        Impl& d;
        explicit AsDesk(Impl& impl) : d(impl) {}
        std::vector<std::vector<db::Value>> rows(const QString& sql) override { return d.rows(sql); }
        db::Value scalar(const QString& sql) override { return d.scalar(sql); }
        const Options& options() const override { return d.options; }
        QDate today() const override { return d.today; }
        QString user(int clerk) const override { return clerk == 0 ? kUser : kClerk; }
        db::Connection& connection(int clerk) override { return *d.clerk[clerk]; }
        QString nextDoc(const char* prefix) override { return d.nextDoc(prefix); }
        db::Currency amountOf(db::Currency open, const Step& st) override { return d.amountOf(open, st); }
        QString typed(db::Currency amount) const override { return Impl::amountText(amount); }
        bool save(int clerk, const std::function<void(db::Connection&)>& body, QString* error) override
        {
            return d.save(clerk, body, error);
        }
        std::optional<Broken> perform(const Step& st, const QString& what, const std::function<bool(int, QString*)>& act) override
        {
            return d.perform(st, what, act);
        }
        void refusedByWindow(const Step& st, const QString& what, const QString& message) override
        {
            // The same bookkeeping as for the kinds above: the rule waiting for a commit is
            // dropped, and the step counts both as run and as refused.
            d.afterCommit = nullptr;
            ++d.steps;
            ++d.refused;
            d.log.push_back({QStringLiteral("step %1: %2 [%3]").arg(d.steps).arg(what, boundName(st.bound)),
                             {QStringLiteral("# refused by the window: ") + message.simplified()}, false});
        }
        void afterCommit(std::function<std::optional<Broken>()> rule) override { d.afterCommit = std::move(rule); }
        void billNotOverpaid(const QString& idNum, const QString& what) override { d.billNotOverpaid(idNum, what); }
    } desk(*this);
    return runMoreStep(desk, s);
}

Office::Office(const Options& options) : d(std::make_unique<Impl>())
{
    d->options = options;
    // Must come before the next line: it is the call that makes g_folder, which holds the walk's
    // file as well as the template.
    const QString source = templateFile(options);
    d->path = g_folder->filePath(QStringLiteral("walk-%1.sqlite").arg(++g_walkNumber));
    // QFile::copy does not overwrite, so an old file of this name has to go first. SQLite's side
    // files go with it, since a leftover write-ahead log beside a new file could be taken for its
    // own.
    QFile::remove(d->path);
    QFile::remove(d->path + QStringLiteral("-wal"));
    QFile::remove(d->path + QStringLiteral("-shm"));
    if (!QFile::copy(source, d->path))
        throw db::Error(QStringLiteral("money walk: cannot copy the demo to %1").arg(d->path));
    // Per clerk a server on the shared file, a connection to it and a recorder on that
    // connection's trace, in the order in which each needs the one before.
    for (int c = 0; c < 2; ++c) {
        d->server[c] = server::openOffice(d->path);
        d->clerk[c] = std::make_unique<server::EmbeddedConnection>(d->server[c]);
        d->trace[c] = std::make_unique<db::TraceRecorder>(d->clerk[c]->trace());
    }
    d->today = d->server[0]->now().date();
    // Last, because it reads through clerk 1's connection and the server, and before any step, so
    // that what it finds is the demo's doing.
    d->takeBaseline();
}

Office::~Office()
{
    // Taken down in the reverse order of the constructor: the recorder before the connection it
    // listens to, the connection before its server. The files are removed only when both servers
    // have been let go.
    for (int c = 1; c >= 0; --c) {
        d->trace[c].reset();
        d->clerk[c].reset();
        d->server[c].reset();
    }
    QFile::remove(d->path);
    QFile::remove(d->path + QStringLiteral("-wal"));
    QFile::remove(d->path + QStringLiteral("-shm"));
}

std::optional<Broken> Office::step(const Step& s) { return d->run(s); }
std::optional<Broken> Office::checkAll() { return d->checkAll(); }
int Office::stepsRun() const { return d->steps; }
int Office::stepsRefused() const { return d->refused; }
QString Office::path() const { return d->path; }

QString Office::repro(const Broken& b) const
{
    // Writes a script that makes the same demo and replays the logged texts in order. The demo's
    // dates count from today, so the script is good only on the day it was written, which its
    // heading gives.
    QStringList out;
    out << QStringLiteral("The money walk broke rule %1.").arg(b.rule);
    out << QStringLiteral("  %1").arg(b.figures);
    out << QString();
    out << QStringLiteral("Repro (paste into a shell; the demo's dates count from today, %1):").arg(dateText(d->today));
    out << QStringLiteral("  S=build/tools/talmeron-sql; F=/tmp/money-walk.sqlite; rm -f $F");
    out << QStringLiteral("  $S --create $F --demo=%1 --site %2 --seed %3").arg(d->options.patients).arg(d->options.site).arg(d->options.seed);
    for (const auto& e : d->log) {
        out << QStringLiteral("  # %1").arg(e.header);
        QStringList words[2];
        for (const QString& t : e.texts) {
            // Remarks are printed at once and commands are held back, so within a step the
            // refusals stand above the commands of the clerks who got through.
            if (t.startsWith(QLatin1String("# "))) {
                out << QStringLiteral("  ") + t;
                continue;
            }
            const bool second = t.startsWith(QLatin1String("#2 "));
            words[second ? 1 : 0] << shellWord(second ? t.mid(3) : t);
        }
        // Clerk 1's command comes first, as in the walk. All texts of one clerk are arguments of a
        // single call; a clerk whose save was refused has none and gets no line.
        for (int c = 0; c < 2; ++c)
            if (!words[c].isEmpty())
                out << QStringLiteral("  $S $F %1%2").arg(words[c].join(QLatin1Char(' ')), c == 1 ? QStringLiteral("   # clerk 2") : QString());
    }
    if (!b.query.isEmpty())
        out << QStringLiteral("  # the broken rule's figures:") << QStringLiteral("  $S $F %1").arg(shellWord(b.query));
    return out.join(QLatin1Char('\n'));
}

// ---- RapidCheck: the commands and the walk ---------------------------------------------------

namespace {

// RapidCheck asks for a model of the state. This one is empty: the rules are checked on the file
// itself, and no step has a precondition, so shrinking may drop any step from a walk.
struct Model {};

struct StepCommand : rc::state::Command<Model, Office> {
    Step step;
    explicit StepCommand(Step s) : step(s) {}
    void run(const Model&, Office& office) const override
    {
        // A broken rule fails the property with the whole repro as its message. While shrinking,
        // each failing run writes its own, so the report ends with that of the shortened walk.
        if (const auto broken = office.step(step))
            RC_FAIL(office.repro(*broken).toStdString());
    }
    void show(std::ostream& os) const override { os << step; }
};

rc::Gen<Step> stepGen(const std::vector<Kind>& without)
{
    // Money moves most often through charges, receipts and allocations; the rest less often.
    std::vector<std::pair<std::size_t, Kind>> kinds({{6, Kind::HospitalCharge}, {6, Kind::DoctorFee}, {4, Kind::ChargeCorrection},
                                                      {2, Kind::DeleteDoctor}, {5, Kind::NewReceipt}, {6, Kind::CompanyPayment},
                                                      {6, Kind::DoctorPayment}, {4, Kind::AllocationCorrection}, {2, Kind::CancelReceipt},
                                                      {2, Kind::ReceiptData}, {2, Kind::AccountNumber}, {3, Kind::RefundVoucher},
                                                      {3, Kind::Deposit}, {4, Kind::ApplyDeposit}, {2, Kind::Partition},
                                                      {2, Kind::Interest}, {3, Kind::SalaryDeduction}, {2, Kind::Notice},
                                                      {3, Kind::Disbursement}, {1, Kind::Unposting}, {3, Kind::RentalPayment},
                                                      {1, Kind::RentalRevocation}});
    addMoreKinds(kinds);
    // Kinds the options leave out are removed before the weights are added up, so the others keep
    // their proportions. At least one must remain, since the draw below needs a non-empty list.
    std::erase_if(kinds, [&](const auto& k) { return std::find(without.begin(), without.end(), k.second) != without.end(); });
    std::size_t total = 0;
    for (const auto& k : kinds)
        total += k.first;
    // Draws a number below the sum of weights and walks the list to find its kind. A 7 passes the
    // hospital charge's 6, leaves 1, and falls within the 6 of the doctor's fee.
    const auto kind = rc::gen::map(rc::gen::inRange<std::size_t>(0, total), [kinds](std::size_t x) {
        for (const auto& k : kinds) {
            if (x < k.first)
                return k.second;
            x -= k.first;
        }
        return kinds.back().second;
    });
    // More than half of the weight, 12 of 23, is on sound steps. Walks need many that commit, or
    // the file would hold little for the odd bounds to go wrong on.
    const auto bound = rc::gen::weightedElement<Bound>({{12, Bound::Sound}, {4, Bound::Whole}, {2, Bound::MoreThanLeft}, {1, Bound::Zero},
                                                        {1, Bound::Negative}, {1, Bound::ThreeDecimals}, {1, Bound::CancelledReceipt},
                                                        {1, Bound::UnknownCode}});
    return rc::gen::apply(
        [](Kind k, Bound b, quint32 pick, quint32 pick2, quint32 part, int two) {
            Step s;
            s.kind = k;
            s.bound = b;
            s.pick = pick;
            s.pick2 = pick2;
            s.part = part;
            // One value in six brings in the second clerk. The draws are taken for every step,
            // also where the kind ignores them, so the make-up of a step does not depend on its
            // kind.
            s.twoClerks = two == 0;
            return s;
        },
        kind, bound, rc::gen::inRange<quint32>(0, 1u << 20), rc::gen::inRange<quint32>(0, 1u << 20), rc::gen::inRange<quint32>(1, 101),
        rc::gen::inRange(0, 6));
}

} // namespace

WalkResult walk(const Options& options, quint64 seed, long steps, int walkLength, bool shrink, std::ostream* progress)
{
    // A refused step is the walk's daily bread: the data layer's warning for each failed
    // statement would bury the report.
    static const bool quiet = [] {
        // The rule is set once per process. Setting the variable to any text keeps the warnings,
        // for looking into why a statement failed.
        if (qEnvironmentVariableIsEmpty("TALMERON_WALK_LOG"))
            QLoggingCategory::setFilterRules(QStringLiteral("talmeron.db.warning=false"));
        return true;
    }();
    Q_UNUSED(quiet);
    WalkResult result;
    long total = 0, refused = 0;
    // One walk per seed, going up by one, until the steps run reach the number asked for. The last
    // walk is finished, so the total may pass it: with 100 asked and 95 done, a walk of 20 ends at
    // 115.
    for (quint64 s = seed; total < steps; ++s) {
        rc::detail::TestParams params;
        params.seed = s;
        // One success ends the check, so a seed is one walk. The seed given in the report can then
        // be passed back in as the first seed to repeat just that walk.
        params.maxSuccess = 1;
        params.maxSize = walkLength;
        params.disableShrinking = !shrink;
        rc::detail::TestMetadata metadata;
        metadata.id = "money-walk";
        metadata.description = "money walk";
        bool counted = false;
        const auto property = [&] {
            using Base = rc::state::Command<Model, Office>;
            // The size steers how long the list of commands grows. The generator takes no notice
            // of the model, since each kind may come at any point and picks its target when it
            // runs.
            const auto commands = *rc::gen::resize(walkLength - 1, rc::state::gen::commands(Model{}, [&](const Model&) {
                return rc::gen::map(stepGen(options.without),
                                    [](Step st) { return std::shared_ptr<const Base>(std::make_shared<const StepCommand>(st)); });
            }));
            // A new office, and so a new copy of the demo, for each run of the property. Shrinking
            // relies on it: a shorter list must start from the same state as the full one.
            Office office(options);
            // The first run counts; shrinking runs the walk again on fewer steps.
            struct Count {
                Office& o;
                bool& counted;
                long &total, &refused;
                // Counting in a destructor covers both ways out, the normal end and the failure
                // thrown by RC_FAIL. It is declared after the office and so destroyed before it,
                // while the counters can still be read.
                ~Count()
                {
                    if (!counted) {
                        counted = true;
                        total += o.stepsRun();
                        refused += o.stepsRefused();
                    }
                }
            } count{office, counted, total, refused};
            rc::state::runAll(commands, Model{}, office);
            // perform() runs the rules only after a commit. This last call covers a walk in which
            // nothing was committed, and so a rule that the demo itself breaks.
            if (const auto broken = office.checkAll())
                RC_FAIL(office.repro(*broken).toStdString());
        };
        const auto r = rc::detail::checkTestable(property, metadata, params);
        ++result.walks;
        if (progress)
            *progress << "walk " << result.walks << " (seed " << s << "): " << total << " steps so far, " << refused << " refused"
                      << std::endl;
        // Anything but success ends the run, so a failure report belongs to one seed. The report
        // opens with the seed, site and demo seed, which are needed to repeat the walk.
        if (!r.template is<rc::detail::SuccessResult>()) {
            std::ostringstream ss;
            rc::detail::printResultMessage(r, ss);
            result.passed = false;
            result.report = QStringLiteral("Seed %1, site %2, demo seed %3.\n").arg(s).arg(options.site).arg(options.seed) +
                            QString::fromStdString(ss.str());
            break;
        }
    }
    result.steps = total;
    result.refused = refused;
    return result;
}

} // namespace moneywalk
