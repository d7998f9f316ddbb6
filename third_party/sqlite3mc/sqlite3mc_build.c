/* The amalgamation as it is, and an entry point to its PBKDF2-HMAC-SHA256, which the engine uses to
 * derive keys: the same code the cipher runs for a password, without a second copy of SHA-256. */
#include "sqlite3.c"

#include "sqlite3mc_kdf.h"

void sqlite3mc_pbkdf2_sha256(const unsigned char* password, size_t passwordLength, const unsigned char* salt,
                             size_t saltLength, unsigned int iterations, unsigned char* out, size_t outLength)
{
    fastpbkdf2_hmac_sha256(password, passwordLength, salt, saltLength, iterations, out, outLength);
}
