#include "runtime/table/table_key.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <map>

namespace rt::table_detail {
namespace {

// One fixed application salt rather than one per file: a per-file salt would make opening read
// the salt first. Each file still gets its own random SQLCipher salt for its page keys (HMAC), so
// equal passwords never give equal pages.
constexpr unsigned char kSalt[16] = {'T', 'a', 'r', 'v', 'i', 'n', ' ', 't',
                                     'a', 'b', 'l', 'e', ' ', 'k', 'e', 'y'};
constexpr int kLegacyIterations = 210000;
constexpr char kInfo[] = "table page key v2";

std::string Hex(const unsigned char* bytes, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

using Derive = void (*)(std::string_view password, unsigned char (&key)[32]);

void Hkdf(std::string_view password, unsigned char (&key)[32]) {
  // HKDF-SHA256 (RFC 5869): extract with the salt, then one expand block of 32 bytes.
  unsigned char prk[SHA256_DIGEST_LENGTH];
  unsigned int n = 0;
  HMAC(EVP_sha256(), kSalt, sizeof kSalt, reinterpret_cast<const unsigned char*>(password.data()),
       password.size(), prk, &n);
  unsigned char block[sizeof kInfo];
  std::copy(kInfo, kInfo + sizeof kInfo - 1, block);
  block[sizeof kInfo - 1] = 1;
  HMAC(EVP_sha256(), prk, static_cast<int>(n), block, sizeof block, key, &n);
}

void Pbkdf2(std::string_view password, unsigned char (&key)[32]) {
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), kSalt, sizeof kSalt,
                    kLegacyIterations, EVP_sha512(), sizeof key, key);
}

const std::string& CachedKey(std::map<std::string, std::string>& cache, std::string_view password,
                             Derive derive) {
  static const std::string none;
  if (password.empty()) return none;
  // Keyed by a digest, so the cache holds no password.
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest);
  std::string id(reinterpret_cast<const char*>(digest), sizeof digest);
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  unsigned char key[32];
  derive(password, key);
  return cache.emplace(std::move(id), "x'" + Hex(key, sizeof key) + "'").first->second;
}

}  // namespace

const std::string& KeyForPassword(std::string_view password) {
  static std::map<std::string, std::string> cache;
  return CachedKey(cache, password, Hkdf);
}

const std::string& LegacyKeyForPassword(std::string_view password) {
  static std::map<std::string, std::string> cache;
  return CachedKey(cache, password, Pbkdf2);
}

}  // namespace rt::table_detail
