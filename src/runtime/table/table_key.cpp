#include "runtime/table/table_key.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <map>

namespace rt::table_detail {
namespace {

// PBKDF2-HMAC-SHA512 with the iteration count OWASP gives for it. The salt is one fixed value of
// the application rather than one per file: a per-file salt would make every new file (scratch
// tables are written all the time) pay the full derivation again, and opening would have to read
// the salt first. Each file still gets its own random SQLCipher salt for its page keys (HMAC),
// so equal passwords never give equal pages.
constexpr int kIterations = 210000;
constexpr unsigned char kSalt[16] = {'T', 'a', 'r', 'v', 'i', 'n', ' ', 't',
                                     'a', 'b', 'l', 'e', ' ', 'k', 'e', 'y'};

std::string Hex(const unsigned char* bytes, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace

const std::string& KeyForPassword(std::string_view password) {
  static const std::string none;
  // Keyed by a digest, so the cache holds no password.
  static std::map<std::string, std::string> cache;
  if (password.empty()) return none;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest);
  std::string id(reinterpret_cast<const char*>(digest), sizeof digest);
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  unsigned char key[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), kSalt, sizeof kSalt, kIterations,
                    EVP_sha512(), sizeof key, key);
  return cache.emplace(std::move(id), "x'" + Hex(key, sizeof key) + "'").first->second;
}

}  // namespace rt::table_detail
