#pragma once

#include <QString>

// Operators' passwords are kept as Argon2id hashes (libsodium), never as typed.
namespace Db::Passwords {

QString hash(const QString &password); // empty on failure (out of memory)
bool verify(const QString &storedHash, const QString &password);

} // namespace Db::Passwords
