/*
 * Turns passwords into self-contained hash texts with libsodium and checks typed passwords against
 * them, starting the library first on both paths.
 */
#include "platform/suite/password.h"
#include "platform/db/error.h"
#include <sodium.h>

namespace suite {

namespace {

void ensureSodium()
{
    // The static runs sodium_init() once; it returns 1 when already started, so only a negative
    // result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw db::Error(QStringLiteral("The password library could not be started."));
}

} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::Error(QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& storedHash, const QString& password)
{
    ensureSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    // A text that leaves no room for the terminating zero cannot come from crypto_pwhash_str, so
    // it is refused unverified.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace suite
