/*
 * Searches text for forbidden separators one whole character at a time and words the refusal when
 * one is found.
 */
#include "personnel/separators.h"

namespace tarvin {

char FindSeparator(std::string_view text, std::string_view separators) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    // 0x81 0x5C is skipped as a pair; a lead byte ending the text has no trail and is tested
    // itself.
    if (byte >= 0x81 && k + 1 < text.size()) {
      ++k;  // a double-byte character
      continue;
    }
    if (separators.find(static_cast<char>(byte)) != std::string_view::npos) return static_cast<char>(byte);
  }
  return 0;
}

std::string SeparatorMessage(std::string_view what, std::string_view text, std::string_view separators) {
  const char found = FindSeparator(text, separators);
  if (found == 0) return {};
  return std::string(what) + "中不能有字符“" + std::string(1, found) + "”，请修改";
}

}  // namespace tarvin
