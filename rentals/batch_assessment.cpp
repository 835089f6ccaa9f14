#include "rentals/batch_assessment.h"
#include "app/database_error.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QLoggingCategory>

namespace rentals {

namespace {

Q_LOGGING_CATEGORY(lcBatchAssessment, "talmeron.rentals")

QString logText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

} // namespace

QString BatchAssessStatements::logOfMonth(const QDate& date)
{
    return QStringLiteral("Select * from Billing..tbBillRentalAssessLog where convert(varchar(7), ReportDate, 120) = "
                          "convert(varchar(7), '%1', 120)")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString BatchAssessStatements::run(const QDate& date, const QString& user)
{
    return QStringLiteral("Billing..sp_Cash_RentalCharging '%1','%2'")
        .arg(date.toString(QStringLiteral("MM/dd/yyyy")), db::escape(user));
}

QString BatchAssessOutcome(const db::Recordset& done)
{
    const long long lines = done.eof() ? 0 : done.field(QStringLiteral("Lines")).toLong();
    if (lines == 0)
        return QStringLiteral("Nothing was charged: every renting doctor's month is assessed already.");
    return QStringLiteral("Assessment successfully executed... \n\n%1 doctor(s) charged in %2 line(s), %3 in all.")
        .arg(done.field(QStringLiteral("Doctors")).toLong())
        .arg(lines)
        .arg(done.field(QStringLiteral("Amount")).toCurrency().grouped());
}

bool BatchAssessRentals(db::Connection& connection, const QDate& date, const QString& user)
{
    db::Recordset log;
    try {
        log = connection.open(BatchAssessStatements::logOfMonth(date));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The assessment log could not be read."), e, QString(), u"rentals");
        return false;
    }
    if (log.eof()) {
        if (ui::msgBox(QStringLiteral("Are you sure you want to batch assess Doctor Rentals?"), ui::YesNo,
                       QStringLiteral("IMPORTANT"))
            != ui::Answer::Yes)
            return false;
    } else {
        const QString warning = QStringLiteral("An assessment has been posted by user: ") + logText(log.field(QStringLiteral("UserId")))
                              + QStringLiteral(" last ") + logText(log.field(QStringLiteral("AssessDate")))
                              + QStringLiteral(" with report date ") + logText(log.field(QStringLiteral("ReportDate")))
                              + QStringLiteral(". Do you still want to continue? ");
        // Yes repeats money work: Enter must not be the way to it.
        if (ui::msgBox(warning, ui::YesNo | ui::DefaultButton2, QStringLiteral("WARNING")) != ui::Answer::Yes)
            return false;
    }
    db::Recordset done;
    try {
        ui::BusyPointer busy;
        done = connection.open(BatchAssessStatements::run(date, user));
    } catch (const std::exception& e) {
        // The run is one procedure call: the server has undone whatever it began.
        qCWarning(lcBatchAssessment) << "batch assessment failed:" << app::errorText(e);
        ui::msgBox(QStringLiteral("There was a problem while saving the data... "), ui::Information | ui::OKCancel);
        return false;
    }
    ui::msgBox(BatchAssessOutcome(done), ui::Information | ui::OKCancel);
    return true;
}

} // namespace rentals
