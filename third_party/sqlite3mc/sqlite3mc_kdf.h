/* PBKDF2-HMAC-SHA256 of the vendored amalgamation. iterations and outLength must not be 0. */
#ifndef SQLITE3MC_KDF_H
#define SQLITE3MC_KDF_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void sqlite3mc_pbkdf2_sha256(const unsigned char* password, size_t passwordLength, const unsigned char* salt,
                             size_t saltLength, unsigned int iterations, unsigned char* out, size_t outLength);

#ifdef __cplusplus
}
#endif

#endif
