/*
 * Turns text into authenticated AES-256-GCM data and back, and makes and checks salted password
 * hashes; both rest on one PBKDF2 helper. Data keys go through DeriveKey and its mutex-guarded
 * cache, while password hashes call Pbkdf2 directly and are not cached. Enciphering builds header,
 * cipher text and tag in one string; deciphering first checks that layout with LooksEnciphered,
 * then lets the GCM tag decide. Functions that fill an output argument assign it only on success.
 */
#include "runtime/cipher/cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "runtime/text/text.h"

namespace rt {
namespace {

// Enciphered data: tag, nonce and a check of both (the header, authenticated with the data), then
// the cipher text and the GCM tag. The check tells enciphered data from a plain text that
// happens to begin with the tag.
constexpr std::string_view kMagic = "TVC2";
// 12 bytes is OpenSSL's default nonce length for GCM, so no call sets the length; another size
// here would need one.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kCheckSize = 4;
// 4 + 12 + 4 = 20 bytes, so with the 16-byte GCM tag the shortest enciphered data, that of an
// empty text, is 36 bytes.
constexpr std::size_t kHeaderSize = kMagic.size() + kNonceSize + kCheckSize;
constexpr std::size_t kTagSize = 16;
// The data cipher's key depends on the key text alone (callers hold no salt), so the salt is fixed
// per application; the random nonce keeps equal plain texts apart.
constexpr std::string_view kDataSalt = "Tarvin data cipher v1";
// The count is not stored in the enciphered data, so changing it makes existing data
// undecipherable.
constexpr int kDataIterations = 20000;
// The same number must stand as text in kAcceptedIterations, or VerifyPassword rejects the hashes
// HashPassword makes.
constexpr int kPasswordIterations = 60000;
// The round counts a stored hash may name: those this program writes. Any other (a damaged or
// planted count could ask for hours of work) does not match.
constexpr std::string_view kAcceptedIterations[] = {"60000"};
constexpr std::string_view kHashPrefix = "pbkdf2-sha256$";

// The 32 bytes serve both as an AES-256 key and as the stored password hash, whose length
// VerifyPassword checks.
std::string Pbkdf2(std::string_view passphrase, std::string_view salt, int iterations) {
  std::string key(32, '\0');
  PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), static_cast<int>(key.size()),
                    reinterpret_cast<unsigned char*>(key.data()));
  return key;
}

std::string DataKey(std::string_view key_text) { return DeriveKey(key_text, kDataSalt); }

// The digest uses no key, so LooksEnciphered can answer without one; proof against changes comes
// from the GCM tag alone.
std::string HeaderCheck(std::string_view magic_and_nonce) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(magic_and_nonce.data(), magic_and_nonce.size(), digest, &length, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<const char*>(digest), kCheckSize);
}

// Frees the context on every way out, including the early return in DecipherData. Do not copy it:
// both destructors would free the same context.
struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

std::string DeriveKey(std::string_view passphrase, std::string_view salt) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::string> cache;
  // Held during the derivation too, so two threads asking for the same new pair derive it once;
  // callers with other pairs wait meanwhile.
  std::lock_guard<std::mutex> lock(mutex);
  // A pair, not joined text, keeps "ab" with "c" apart from "a" with "bc".
  auto key = std::make_pair(std::string(passphrase), std::string(salt));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::string derived = Pbkdf2(passphrase, salt, kDataIterations);
  cache.emplace(std::move(key), derived);
  return derived;
}

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (count > 0) RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count));
  return bytes;
}

std::string EncipherData(std::string_view plain, std::string_view key_text) {
  const std::string key = DataKey(key_text);
  const std::string nonce = RandomBytes(kNonceSize);
  std::string out(kMagic);
  out += nonce;
  // The check covers the 16 bytes written so far, tag and nonce, so it must be added after the
  // nonce.
  out += HeaderCheck(out);
  const std::size_t body = out.size();
  // The full size is set before dst is taken, since a later resize could move the buffer. "hello"
  // gives 20 + 5 + 16 = 41 bytes.
  out.resize(body + plain.size() + kTagSize);
  CipherContext c;
  int len = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + body);
  EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(nonce.data()));
  // A null output passes the header as authenticated but unenciphered data; GCM wants this before
  // the text itself.
  EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(out.data()),
                    static_cast<int>(kHeaderSize));
  EVP_EncryptUpdate(c.ctx, dst, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<int>(plain.size()));
  int tail = 0;
  EVP_EncryptFinal_ex(c.ctx, dst + len, &tail);
  // The tag exists only after the final call, and fills the last 16 bytes.
  EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), dst + plain.size());
  return out;
}

bool LooksEnciphered(std::string_view bytes) {
  // The length test comes first, so the substr calls here and the subtractions in DecipherData
  // stay in range.
  if (bytes.size() < kHeaderSize + kTagSize || bytes.substr(0, kMagic.size()) != kMagic) return false;
  const std::string check = HeaderCheck(bytes.substr(0, kMagic.size() + kNonceSize));
  return bytes.substr(kMagic.size() + kNonceSize, kCheckSize) == check;
}

bool DecipherData(std::string_view enciphered, std::string_view key_text, std::string& plain) {
  if (!LooksEnciphered(enciphered)) return false;
  const std::string key = DataKey(key_text);
  const std::string_view nonce = enciphered.substr(kMagic.size(), kNonceSize);
  // For 41 bytes the body is 41 - 20 - 16 = 5 bytes.
  const std::string_view body = enciphered.substr(kHeaderSize, enciphered.size() - kHeaderSize - kTagSize);
  std::string tag(enciphered.substr(enciphered.size() - kTagSize));
  std::string out(body.size(), '\0');
  CipherContext c;
  int len = 0;
  EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(nonce.data()));
  EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(enciphered.data()),
                    static_cast<int>(kHeaderSize));
  EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                    reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
  EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data());
  int tail = 0;
  // The tag is compared here, so a wrong key or a changed header or body shows only now; until
  // then out holds unverified bytes and plain is left alone.
  if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &tail) <= 0)
    return false;
  plain = std::move(out);
  return true;
}

std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so bytes from 0x80 up do not give a negative index; 0xaf becomes "af".
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Takes both letter cases: "aF" is 10 * 16 + 15 = 175. Empty text succeeds with empty bytes.
bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]);
    const int lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  bytes = std::move(out);
  return true;
}

std::string HashPassword(std::string_view password) {
  const std::string salt = RandomBytes(16);
  const std::string hash = Pbkdf2(password, salt, kPasswordIterations);
  return std::string(kHashPrefix) + std::to_string(kPasswordIterations) + "$" + ToHex(salt) + "$" +
         ToHex(hash);
}

bool IsPasswordHash(std::string_view text) { return StartsWith(text, kHashPrefix); }

bool VerifyPassword(std::string_view password, std::string_view stored_hash) {
  if (!IsPasswordHash(stored_hash)) return false;
  const std::vector<std::string> parts = Split(stored_hash.substr(kHashPrefix.size()), "$");
  if (parts.size() != 3) return false;
  bool accepted = false;
  // Compared as text, so "060000" fails although its number would match.
  for (std::string_view count : kAcceptedIterations) accepted = accepted || parts[0] == count;
  std::string salt, expected;
  if (!accepted || !FromHex(parts[1], salt) || !FromHex(parts[2], expected) || expected.size() != 32)
    return false;
  const int iterations = std::atoi(parts[0].c_str());
  const std::string actual = Pbkdf2(password, salt, iterations);
  // Takes the same time wherever the bytes differ; both sides are 32 bytes by now.
  return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace rt
