#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The one error type of the data access layer. `description` is what the windows show
// ("the error's description"): the server's message text, unchanged.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description, int number = -1)
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number) {}
    const QString& description() const { return m_description; }
    int number() const { return m_number; }

private:
    QString m_description;
    int m_number;
};

// Errors of value conversion carry the classic run-time error numbers.
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kTimeout = -2147217871;

} // namespace db
