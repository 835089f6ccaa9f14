#pragma once
#include <QString>

namespace suite {

// Passwords are kept only as salted, deliberately slow hashes (Argon2id, in the encoded form
// that carries its own salt and limits); the plain text is compared nowhere.
QString hashPassword(const QString& password);
// False for a wrong password and for a stored text that is not a hash at all.
bool verifyPassword(const QString& storedHash, const QString& password);

} // namespace suite
