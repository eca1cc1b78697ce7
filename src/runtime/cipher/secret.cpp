#include "runtime/cipher/secret.h"

#include <openssl/crypto.h>

#include "runtime/cipher/cipher.h"

namespace rt {
namespace {

void Cleanse(std::string& bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}

}  // namespace

// The bytes are copied, not moved, so that the string they came from can be wiped in place (a
// moved short string may keep its characters in its own buffer).
ScopedSecret::ScopedSecret(std::string&& plain) : bytes_(plain.data(), plain.size()) { Cleanse(plain); }

ScopedSecret::~ScopedSecret() { Wipe(); }

ScopedSecret::ScopedSecret(ScopedSecret&& other) noexcept : bytes_(other.bytes_.data(), other.bytes_.size()) {
  other.Wipe();
}

ScopedSecret& ScopedSecret::operator=(ScopedSecret&& other) noexcept {
  if (this != &other) {
    Wipe();
    bytes_.assign(other.bytes_.data(), other.bytes_.size());
    other.Wipe();
  }
  return *this;
}

void ScopedSecret::Wipe() { Cleanse(bytes_); }

ScopedSecret DecipherSecret(std::string_view enciphered, std::string_view key_text) {
  std::string plain;
  if (!DecipherData(enciphered, key_text, plain)) return {};
  return ScopedSecret(std::move(plain));
}

}  // namespace rt
