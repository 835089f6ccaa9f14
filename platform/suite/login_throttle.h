#pragma once
#include <QHash>
#include <QString>

namespace suite {

// Slows down the guessing of a password. After three wrong passwords in a row for one user ID,
// each further try of that ID is answered only after a delay that doubles with every failure
// (1 s, 2 s, 4 s, ... at most 30 s); a log-in that succeeds clears the count. The count lives
// as long as the program.
class LoginThrottle {
public:
    static constexpr int kFreeTries = 3;
    static constexpr int kMaxDelaySeconds = 30;

    // The delay before the next try is answered, given the failures in a row so far.
    static int delayAfter(int failures);

    int failures(const QString& userId) const;
    int delayFor(const QString& userId) const { return delayAfter(failures(userId)); }
    void failed(const QString& userId);
    void succeeded(const QString& userId);
    void clear() { m_failures.clear(); }

private:
    static QString key(const QString& userId) { return userId.trimmed().toUpper(); }
    QHash<QString, int> m_failures;
};

// The program's one throttle, shared by every log-in.
LoginThrottle& loginThrottle();

} // namespace suite
