/*
 * Counts failed log-ins per user ID, trimmed and in upper case so that " a" and "A" share one
 * count, and turns the count into a wait.
 */
#include "platform/suite/login_throttle.h"
#include <algorithm>

namespace suite {

int LoginThrottle::delayAfter(int failures)
{
    if (failures < kFreeTries)
        return 0;
    const int doublings = failures - kFreeTries;
    // Five doublings would give 32 s, so the cap applies: 7 failures wait 16 s, 8 wait 30 s.
    return doublings >= 5 ? kMaxDelaySeconds : std::min(1 << doublings, kMaxDelaySeconds);
}

int LoginThrottle::failures(const QString& userId) const { return m_failures.value(key(userId)); }

void LoginThrottle::failed(const QString& userId) { ++m_failures[key(userId)]; }

void LoginThrottle::succeeded(const QString& userId) { m_failures.remove(key(userId)); }

LoginThrottle& loginThrottle()
{
    static LoginThrottle throttle;
    return throttle;
}

} // namespace suite
