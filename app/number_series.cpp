#include "app/number_series.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/db/transaction.h"

namespace {

QString siteCode()
{
    return ModVELK::HospitalInfo.ClientName.trimmed().toUpper();
}

// A counter read back as digits, padded with leading zeros to `width`; more digits stay.
QString padded(const QString& digits, int width)
{
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char('0')) + digits;
}

// Advances a server counter and reads it back: the field `field` of `read`'s first row, or
// an empty text when there is none.
QString drawCounter(db::Connection& connection, const QString& advance, const QString& read, const QString& field,
                    int width)
{
    return db::inTransaction(connection, [&] {
        connection.execute(advance);
        db::Recordset rs = connection.open(read, db::CursorType::Dynamic, db::LockType::Pessimistic);
        if (rs.eof())
            return QString();
        return padded(rs.field(field).text().trimmed(), width);
    });
}

// A procedure of the patient database with one varchar output parameter.
QString outputNumber(db::Connection& connection, const QString& procedure, const QString& parameter, int size,
                     const QString& failure)
{
    try {
        db::Command cmd;
        cmd.setActiveConnection(&connection);
        cmd.commandType = db::CommandType::StoredProcedure;
        cmd.commandText = procedure;
        cmd.parameters.push_back(
            db::Parameter{parameter, db::DataType::VarChar, db::ParameterDirection::Output, size, db::Value(QString())});
        cmd.execute();
        return cmd.parameters.at(0).value.text();
    } catch (const db::Error&) {
        ui::msgBox(failure, ui::Critical, QStringLiteral("Error"));
        return QString();
    }
}

} // namespace

namespace ModAR {

QString GetNewChargeSlipNum(db::Connection& connection, bool package)
{
    const QString n = inTransaction(connection, [&] {
        db::Recordset rs = connection.open(QStringLiteral("select * from BILLING..tbBillChargeSlip"),
                                           db::CursorType::Dynamic, db::LockType::Optimistic);
        qint64 next = 1;
        const bool insert = rs.eof();
        if (!insert && !rs.field(QStringLiteral("LastChargeSlipNumber")).isNull())
            next = rs.field(QStringLiteral("LastChargeSlipNumber")).toLong() + 1;
        rs.close();
        const QString number = QString::number(next);
        if (insert)
            connection.execute(QStringLiteral("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( ") +
                               number + QStringLiteral(" )"));
        else
            connection.execute(QStringLiteral("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = ") + number +
                               QLatin1Char(' '));
        return number;
    });
    if (siteCode() == QLatin1String("WENFIK"))
        return (package ? QStringLiteral("PK") : QStringLiteral("B")) + n;
    return QLatin1Char('C') + n + QStringLiteral("AR");
}

QString GetNewHospNum(db::Connection& connection)
{
    return outputNumber(connection, QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), QStringLiteral("@HospNum"), 8,
                        QStringLiteral("Unable to assign a new hospnum"));
}

QString GetNewOPDNum(db::Connection& connection)
{
    const QString digits = outputNumber(connection, QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"),
                                        QStringLiteral("@IdNum"), 10, QStringLiteral("Unable to assign a new OPD Number"));
    // No digits is no number: a bare "P" would be saved as a visit number.
    return digits.trimmed().isEmpty() ? QString() : QLatin1Char('P') + digits;
}

QString GetNewAdmissionNum(db::Connection& connection)
{
    return outputNumber(connection, QStringLiteral("Patient_Data..sp_adm_GetTempIDNum"), QStringLiteral("@IdNum"), 10,
                        QStringLiteral("Unable to assign a new Admission Number"));
}

} // namespace ModAR

namespace ModVELK {

QString GetNewBSNum(db::Connection& connection)
{
    return drawCounter(connection, QStringLiteral("Billing..sp_VELK_GetNewBSNum"),
                       QStringLiteral("Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbVelkBSNum"),
                       QStringLiteral("BSNum"), siteCode() == QLatin1String("TARQ") ? 6 : 8);
}

QString GetNewBSNumByType(db::Connection& connection, const QString& patientType)
{
    return db::inTransaction(connection, [&] {
        connection.execute(QStringLiteral("Billing..sp_VELK_GetNewBSNum ") + db::quoted(patientType));
        db::Recordset rs = connection.open(
            QStringLiteral("Select top 1 cast(isnull(BSIPDNum,0) as varchar) as BSIPDNum, cast(isnull(BSOPDNum,0) as "
                           "varchar) as BSOPDNum from Billing..tbVelkBSNum"),
            db::CursorType::Dynamic, db::LockType::Pessimistic);
        if (rs.eof())
            return QString();
        const QString field = patientType == QLatin1String("IPD") ? QStringLiteral("BSIPDNum") : QStringLiteral("BSOPDNum");
        return padded(rs.field(field).text().trimmed(), 8);
    });
}

QString GetNewOBShareNum(db::Connection& connection)
{
    return drawCounter(connection, QStringLiteral("Billing..sp_VELK_GetNewOBShareNum"),
                       QStringLiteral("Select top 1 cast(isnull(OBShareNum,0) as varchar) as OBShare from "
                                      "Billing..tbVelkLastNumber"),
                       QStringLiteral("OBShare"), 8);
}

QString GetNewDiscountControlNum(db::Connection& connection)
{
    const QString n = drawCounter(connection, QStringLiteral("Billing..sp_BILLING_GetNewControlNum"),
                                  QStringLiteral("Select ControlNum from Billing..tbVelkLastNumber"), QStringLiteral("ControlNum"), 0);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

QString GetNewERShareNum(db::Connection& connection)
{
    return drawCounter(connection, QStringLiteral("Billing..sp_VELK_GetNewERShareNum"),
                       QStringLiteral("Select top 1 cast(isnull(ERShareNum,0) as varchar) as ERShare from "
                                      "Billing..tbVelkLastNumber"),
                       QStringLiteral("ERShare"), 8);
}

QString RefundVoucherCounterStatement()
{
    return QStringLiteral("SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber");
}

std::optional<qint64> NextRefundVoucherCounter(db::Connection& connection)
{
    db::Recordset rs = connection.open(RefundVoucherCounterStatement());
    if (rs.eof())
        return std::nullopt;
    return qint64(rs.field(QStringLiteral("RVNum")).toDouble());
}

void SetRefundVoucherCounter(db::Connection& connection, qint64 value)
{
    connection.execute(QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = ") + QString::number(value));
}

QString RefundVoucherNumber(qint64 value)
{
    return QLatin1Char('R') + padded(QString::number(value), 8);
}

} // namespace ModVELK
