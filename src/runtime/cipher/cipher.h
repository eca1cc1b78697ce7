#pragma once
// The data cipher of the run time, password hashes and random bytes.
// Enciphered data is authenticated (AES-256-GCM, key derived from the key text with PBKDF2):
// deciphering with another key text, or altered bytes, fails instead of returning garbage.
// Neither key texts nor passwords are ever logged or put in an error text.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

std::string EncipherData(std::string_view plain, std::string_view key_text);
// False, with `plain` unchanged, when the key text is wrong or the data is not ours or damaged.
bool DecipherData(std::string_view enciphered, std::string_view key_text, std::string& plain);
// True when the bytes carry the whole enciphered-data header, its check included (whatever the
// key); a plain text that merely begins with the tag does not.
bool LooksEnciphered(std::string_view bytes);

// A salted one-way hash of a password, as printable text without "|", "&" or "!" so it can sit
// in the system's list texts. Every check goes through VerifyPassword, which accepts only the
// round count this program writes, so a damaged stored hash cannot stall a login.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view stored_hash);
bool IsPasswordHash(std::string_view text);

std::string RandomBytes(std::size_t count);
// Lower-case hexadecimal.
std::string ToHex(std::string_view bytes);
bool FromHex(std::string_view hex, std::string& bytes);

// A 32-byte key from a passphrase and salt (PBKDF2-HMAC-SHA256); cached per process so the same
// pair costs the derivation once.
std::string DeriveKey(std::string_view passphrase, std::string_view salt);

}  // namespace rt
