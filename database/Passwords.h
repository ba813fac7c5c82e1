#pragma once

#include <QString>

// Operators' passwords are kept as Argon2id hashes (libsodium), never as typed.
namespace Db::Passwords {

// The shortest password an operator may choose: this many characters without the blanks around
// them (the password itself is kept as typed, blanks included).
inline constexpr int MinLength = 5;
bool longEnough(const QString &password);

QString hash(const QString &password); // empty on failure (out of memory)
bool verify(const QString &storedHash, const QString &password);

} // namespace Db::Passwords
