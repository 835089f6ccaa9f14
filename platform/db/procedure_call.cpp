/*
 * Builds a positional call from named values: the slots start as the fillers, set() overwrites the
 * slot declared under that name, and text() joins all slots behind the head.
 */
#include "platform/db/procedure_call.h"
#include <stdexcept>

namespace db {

ProcedureCall::ProcedureCall(QString procedure, std::vector<Parameter> parameters, QString separator)
    : m_procedure(std::move(procedure)), m_separator(std::move(separator)), m_parameters(std::move(parameters))
{
    // Keeps m_values index for index with m_parameters, which set() relies on.
    for (const Parameter& p : m_parameters)
        m_values << p.filler;
}

ProcedureCall& ProcedureCall::set(const QString& parameter, const QString& text)
{
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == parameter) {
            m_values[qsizetype(i)] = text;
            return *this;
        }
    throw std::invalid_argument("no parameter " + parameter.toStdString() + " in " + m_procedure.toStdString());
}

QString ProcedureCall::text() const { return m_procedure + m_values.join(m_separator); }

} // namespace db
