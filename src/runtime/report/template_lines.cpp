/*
 * Splits template text into numbered statements and hands out their settings as checked values.
 * SplitTemplateLines cuts the text at line feeds, refuses a line that fails the UTF-8 check and
 * has Tokenize fill a TemplateLine for what is neither blank nor a comment. The Take methods then
 * mark tokens as used while reading them, and a bad value is stored through Fail. Error has to be
 * called after the last Take, because it reports a token still unused as an unknown setting.
 */
#include "runtime/report/template_lines.h"

#include <charconv>
#include <cmath>

#include "runtime/text/gbk.h"

namespace rt::report {
namespace {

// The lead byte gives the sequence length: 0xE7 shifted right by 4 is 14, so two continuation
// bytes must follow. A stray continuation byte gets length 0 and is refused.
bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Lead bytes 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids. The size
    // test keeps the loop below from reading past the end of a cut-off sequence.
    if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::string LineLabel(int number) { return "第" + std::to_string(number) + "行："; }

bool ParseDouble(std::string_view text, double* value) {
  if (text.empty()) return false;
  // std::from_chars accepts a minus sign but no leading plus, so the plus is dropped first.
  if (text[0] == '+') text.remove_prefix(1);
  auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  // The pointer test refuses trailing characters, as in "12cm", and isfinite refuses the "inf" and
  // "nan" that from_chars accepts.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(*value);
}

// Splits one line into tokens: words, "quoted texts" (with \" \\ \n \r \t) and key=value.
bool Tokenize(std::string_view line, std::vector<TemplateToken>* tokens, std::string* keyword) {
  std::size_t i = 0;
  bool first = true;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    TemplateToken token;
    std::string text;
    bool quoted = false;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      // The first '=' after an unquoted name ends the key; later ones belong to the value, so
      // a=b=c gives key "a" and value "b=c". A token that starts with '=' has no key and keeps the
      // sign as text.
      if (line[i] == '=' && !quoted && token.key.empty() && !text.empty() && !token.quoted) {
        token.key = text;
        text.clear();
        ++i;
        continue;
      }
      // Quotes may open in the middle of a token, so title="a b" stays one token with its space.
      // The quoted part is appended to what was collected before it.
      if (line[i] == '"') {
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          const char c = line[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\' && i < line.size()) {
            const char e = line[i++];
            // An escaped character other than n, r or t stands for itself, which covers \" and \\.
            text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            continue;
          }
          text += c;
        }
        if (!closed) return false;
        continue;
      }
      text += line[i++];
    }
    // Conversion waits until the token is scanned: the second byte of a GBK character can equal
    // the backslash, while bytes of a multi-byte UTF-8 character are 0x80 or higher.
    token.value = Utf8ToGbk(text);
    token.key = Utf8ToGbk(token.key);
    if (first) {
      // The keyword must be a plain word; a line that opens with key=value or a quoted text is
      // refused.
      if (!token.key.empty() || token.quoted) return false;
      *keyword = token.value;
      first = false;
    } else {
      tokens->push_back(std::move(token));
    }
  }
  return true;
}

}  // namespace

// Quoted texts count as words here, so the order of calls matters: a TakeWord before TakeQuoted
// can use up the quoted text.
std::optional<std::string> TemplateLine::TakeWord() {
  for (TemplateToken& token : tokens) {
    if (token.used || !token.key.empty()) continue;
    token.used = true;
    return token.value;
  }
  return std::nullopt;
}

// Plain words are passed over and stay unread, so a quoted text is found even when a number stands
// before it.
std::optional<std::string> TemplateLine::TakeQuoted() {
  for (TemplateToken& token : tokens) {
    if (token.used || !token.key.empty() || !token.quoted) continue;
    token.used = true;
    return token.value;
  }
  return std::nullopt;
}

// A quoted "12" is text and is skipped, as is a word that does not parse; both remain for other
// Take calls.
std::optional<double> TemplateLine::TakeNumber() {
  for (TemplateToken& token : tokens) {
    double value = 0;
    if (token.used || !token.key.empty() || token.quoted || !ParseDouble(token.value, &value)) continue;
    token.used = true;
    return value;
  }
  return std::nullopt;
}

bool TemplateLine::TakeFlag(std::string_view flag) {
  for (TemplateToken& token : tokens) {
    if (token.used || !token.key.empty() || token.quoted || token.value != flag) continue;
    token.used = true;
    return true;
  }
  return false;
}

// Takes the first unread token with this key. In height=1 height=2 the second stays unused after
// one call, and Error then reports it.
std::optional<std::string> TemplateLine::Take(std::string_view key) {
  for (TemplateToken& token : tokens) {
    if (token.used || token.key != key) continue;
    token.used = true;
    return token.value;
  }
  return std::nullopt;
}

// Both limits are allowed. nullopt means absent or refused, so a caller can keep its default
// either way; the refusal shows up later in Error.
std::optional<double> TemplateLine::TakeNumber(std::string_view key, double low, double high) {
  const std::optional<std::string> text = Take(key);
  if (!text) return std::nullopt;
  double value = 0;
  if (!ParseDouble(*text, &value) || value < low || value > high) {
    Fail(std::string(key) + " 应为 " + std::to_string(static_cast<long long>(low)) + " 到 " +
         std::to_string(static_cast<long long>(high)) + " 之间的数");
    return std::nullopt;
  }
  return value;
}

std::optional<std::pair<double, double>> TemplateLine::TakePair(std::string_view key, double low,
                                                                double high) {
  const std::optional<std::string> text = Take(key);
  if (!text) return std::nullopt;
  const std::size_t comma = text->find(',');
  double a = 0, b = 0;
  // The split is at the first comma, so in "1,2,3" the second part is "2,3", which ParseDouble
  // refuses.
  if (comma == std::string::npos || !ParseDouble(std::string_view(*text).substr(0, comma), &a) ||
      !ParseDouble(std::string_view(*text).substr(comma + 1), &b) || a < low || a > high || b < low ||
      b > high) {
    Fail(std::string(key) + " 应为两个以逗号分开的数");
    return std::nullopt;
  }
  return std::make_pair(a, b);
}

std::optional<Color> TemplateLine::TakeColor(std::string_view key) {
  const std::optional<std::string> text = Take(key);
  if (!text) return std::nullopt;
  unsigned int rgb = 0;
  const bool hex = text->size() == 7 && (*text)[0] == '#' &&
                   std::from_chars(text->data() + 1, text->data() + 7, rgb, 16).ptr == text->data() + 7;
  if (!hex) {
    Fail(std::string(key) + " 应为 #RRGGBB 形式的颜色");
    return std::nullopt;
  }
  // Swaps red and blue, as Color holds red in the lowest byte: #112233 is read as 0x112233 and
  // returned as 0x332211.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::optional<bool> TemplateLine::TakeSwitch(std::string_view key) {
  const std::optional<std::string> text = Take(key);
  if (!text) return std::nullopt;
  if (*text == "yes" || *text == "true" || *text == "1") return true;
  if (*text == "no" || *text == "false" || *text == "0") return false;
  Fail(std::string(key) + " 应为 yes 或 no");
  return std::nullopt;
}

// A recorded failure goes before unread tokens, since it names the actual reason. Of several
// unread tokens the first is reported.
std::string TemplateLine::Error() const {
  if (!error_.empty()) return LineLabel(number) + error_;
  for (const TemplateToken& token : tokens) {
    if (token.used) continue;
    const std::string shown = token.key.empty() ? token.value : token.key;
    return LineLabel(number) + "“" + keyword + "”不认识设置“" + shown + "”";
  }
  return std::string();
}

bool SplitTemplateLines(std::string_view utf8, std::vector<TemplateLine>* lines, std::string* error) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int number = 0;
  std::size_t pos = 0;
  while (pos <= utf8.size()) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // text.
    ++number;
    // Accepts CRLF line ends; otherwise the carriage return would become part of the last token.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!ValidUtf8(line)) {
      *error = LineLabel(number) + "不是有效的UTF-8文本";
      return false;
    }
    std::size_t start = line.find_first_not_of(" \t");
    // '#' starts a comment only as the first visible character of a line, so a colour such as
    // back=#112233 is not cut off.
    if (start == std::string_view::npos || line[start] == '#') {
      if (end == utf8.size()) break;
      continue;
    }
    TemplateLine parsed;
    parsed.number = number;
    if (!Tokenize(line.substr(start), &parsed.tokens, &parsed.keyword)) {
      *error = LineLabel(number) + "引号没有配对，或写法有误";
      return false;
    }
    lines->push_back(std::move(parsed));
    if (end == utf8.size()) break;
  }
  return true;
}

}  // namespace rt::report
