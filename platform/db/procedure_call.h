#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace db {

// A call of a stored procedure that takes many values by position, written with each value
// named: the text is the statement's head (the procedure's name and the blank after it, written
// as every statement head of the tree is), then every parameter's value in the declared order,
// joined by the separator. A parameter not set sends its filler ("0", "''"),
// so a call reads as what it sets and the text stays the one the procedure has always had.

class ProcedureCall {
public:
    struct Parameter {
        QString name;
        QString filler; // sent when the parameter is not set
    };
    ProcedureCall(QString procedure, std::vector<Parameter> parameters, QString separator = QStringLiteral(","));

    // Sets the text sent for `parameter` (already quoted or written as the procedure reads it).
    // An unknown name is a programming error: std::invalid_argument.
    ProcedureCall& set(const QString& parameter, const QString& text);
    QString text() const;

private:
    QString m_procedure;
    QString m_separator;
    std::vector<Parameter> m_parameters;
    QStringList m_values;
};

} // namespace db
