#pragma once
// A deciphered password that lives for one scope: the code that opens a table or a settings file
// asks for it at that moment and lets it go right after. Its bytes are wiped when it is destroyed
// or moved from, and it cannot be copied, so no object keeps a plain password by accident.
#include <string>
#include <string_view>

namespace rt {

class ScopedSecret {
 public:
  ScopedSecret() = default;
  // Takes the bytes of `plain` and wipes the string it took them from.
  explicit ScopedSecret(std::string&& plain);
  ~ScopedSecret();
  ScopedSecret(ScopedSecret&& other) noexcept;
  ScopedSecret& operator=(ScopedSecret&& other) noexcept;
  ScopedSecret(const ScopedSecret&) = delete;
  ScopedSecret& operator=(const ScopedSecret&) = delete;

  // The plain bytes, valid while the secret lives.
  std::string_view View() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }

 private:
  void Wipe();
  std::string bytes_;
};

// The plain text of enciphered bytes (see DecipherData); empty when they do not decipher with the
// key text.
ScopedSecret DecipherSecret(std::string_view enciphered, std::string_view key_text);

}  // namespace rt
