/*
 * Chooses the text a plain item is scanned by, counting a stored text of only blanks as none, and
 * pairs such text with its field for writing.
 */
#include "goods/article_code.h"

#include "runtime/text/text.h"

namespace tarvin {

rt::FieldValue ArticleCodeValue(std::string text) { return {"总条码", rt::Value(std::move(text))}; }

std::string PlainArticleCode(std::string_view stored, std::string_view old_code, std::string_view code) {
  if (rt::Trim(stored).empty() || stored == old_code) return std::string(code);
  return std::string(stored);
}

std::string PlainScanCode(std::string_view stored, std::string_view code) {
  return rt::Trim(stored).empty() ? std::string(code) : std::string(stored);
}

}  // namespace tarvin
