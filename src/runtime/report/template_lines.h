#pragma once
// Run-time internal: the lines of a template text split into a keyword and its settings, and the
// checked reading of those settings. Tokens are read from UTF-8 and handed out as GBK.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/report_model.h"

namespace rt::report {

struct TemplateToken {
  std::string key;    // "height" of height=1; empty for a plain word or a quoted text
  std::string value;  // GBK
  bool quoted = false;
  bool used = false;
};

// The largest font size a template may give (larger ones are refused, not drawn).
inline constexpr double kMaxTemplateFontSize = 400;

// One statement: its keyword and settings, read one by one; whatever is left unread is an error.
class TemplateLine {
 public:
  int number = 0;
  std::string keyword;
  std::vector<TemplateToken> tokens;

  // The first plain word or quoted text not read yet (a name), or nullopt.
  std::optional<std::string> TakeWord();
  std::optional<std::string> TakeQuoted();
  std::optional<double> TakeNumber();  // a plain word that is a number
  bool TakeFlag(std::string_view flag);
  std::optional<std::string> Take(std::string_view key);
  // A number setting within [low, high]; a bad one records an error.
  std::optional<double> TakeNumber(std::string_view key, double low, double high);
  std::optional<std::pair<double, double>> TakePair(std::string_view key, double low, double high);
  std::optional<Color> TakeColor(std::string_view key);
  std::optional<bool> TakeSwitch(std::string_view key);  // yes/no, true/false, 1/0

  // The first error met while reading, or empty; then every setting left unread.
  std::string Error() const;
  void Fail(const std::string& reason) {
    if (error_.empty()) error_ = reason;
  }

 private:
  std::string error_;
};

// Splits UTF-8 template text (an optional byte-order mark first) into statements; false with
// "第n行：…" in *error for a line that is no valid UTF-8 or has an unclosed quote.
bool SplitTemplateLines(std::string_view utf8, std::vector<TemplateLine>* lines, std::string* error);

}  // namespace rt::report
