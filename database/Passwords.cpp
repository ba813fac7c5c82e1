/*
 * Hashes and checks operators' passwords in libsodium's crypto_pwhash string form, initialising
 * libsodium once on first use; hash and verify both fail if that initialisation failed.
 */
#include "Passwords.h"

#include <sodium.h>

namespace Db::Passwords {

namespace {
bool ready()
{
    // The static keeps the first result, so a failed sodium_init is never retried.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

bool longEnough(const QString &password)
{
    return password.trimmed().size() >= MinLength;
}

QString hash(const QString &password)
{
    if (!ready())
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, const QString &password)
{
    if (!ready() || storedHash.isEmpty())
        return false;
    const QByteArray h = storedHash.toLatin1();
    // A string of STRBYTES or more would not fit the terminated buffer libsodium reads, so it is
    // refused.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

} // namespace Db::Passwords
