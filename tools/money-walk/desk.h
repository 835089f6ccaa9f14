#pragma once
// What a kind of step needs of the office under walk: reading the file as it stands, the clerks'
// connections and the one way a step is run, logged and checked. The office (walk.cpp) gives it
// to the kinds kept apart (more_steps.cpp), so that each file grows on its own.
#include "walk.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include <QDate>
#include <functional>
#include <utility>

namespace db {
class Connection;
}

namespace moneywalk {

class Desk {
public:
    virtual ~Desk() = default;

    virtual std::vector<std::vector<db::Value>> rows(const QString& sql) = 0;
    virtual db::Value scalar(const QString& sql) = 0;
    virtual const Options& options() const = 0;
    virtual QDate today() const = 0;
    // The clerk's user code (clerk 0 the office's, clerk 1 the second clerk's).
    virtual QString user(int clerk) const = 0;
    virtual db::Connection& connection(int clerk) = 0;
    // A document number of its own, under the prefix.
    virtual QString nextDoc(const char* prefix) = 0;
    // An amount of the step's part of `open`, shaped by its bound.
    virtual db::Currency amountOf(db::Currency open, const Step& s) = 0;
    // An amount as a clerk types it (three decimals stay three).
    virtual QString typed(db::Currency amount) const = 0;

    // Runs `body` as the clerk in the one transaction guard: committed, or refused with the
    // server's text.
    virtual bool save(int clerk, const std::function<void(db::Connection&)>& body, QString* error) = 0;
    // Runs the save `act` for clerk 1 and (two clerks) for clerk 2, logs what each sent, checks
    // that a refused save left every table as it was and, after a commit, the rules.
    virtual std::optional<Broken> perform(const Step& s, const QString& what, const std::function<bool(int, QString*)>& act) = 0;
    // A step the window refuses before anything is sent: logged and counted as refused.
    virtual void refusedByWindow(const Step& s, const QString& what, const QString& message) = 0;
    // A rule of the step itself, read once after it committed.
    virtual void afterCommit(std::function<std::optional<Broken>()> rule) = 0;
    // Rule 3: a payment on the hospital bill of `idNum` takes no more than the bill owes.
    virtual void billNotOverpaid(const QString& idNum, const QString& what) = 0;
};

// The kinds of step kept in more_steps.cpp: whether `k` is one of them, its name, the weights it
// is drawn with, and the step itself.
bool isMoreKind(Kind k);
QString moreKindName(Kind k);
void addMoreKinds(std::vector<std::pair<std::size_t, Kind>>& kinds);
std::optional<Broken> runMoreStep(Desk& desk, const Step& s);

} // namespace moneywalk
