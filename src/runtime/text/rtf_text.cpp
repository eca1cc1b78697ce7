#include "runtime/text/rtf_text.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "runtime/text/gbk.h"

namespace rt {
namespace {

// Destinations whose content is not text.
bool SkippedDestination(std::string_view word) {
  return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
         word == "pict" || word == "listtable" || word == "listoverridetable" || word == "rsidtbl" ||
         word == "generator" || word == "themedata" || word == "latentstyles";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Settings that last until the group closes.
struct GroupState {
  bool skip = false;
  int unicode_skip = 1;  // \ucN: fallback characters after each \uN
};

class RtfReader {
 public:
  explicit RtfReader(std::string_view text) : text_(text) {}

  std::string Read() {
    std::vector<GroupState> groups{GroupState{}};
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '{') {
        // A new group starts with its parent's settings, so everything nested in a skipped group
        // is skipped too; popping restores the parent's.
        groups.push_back(groups.back());
        ++pos_;
        // "{\*" marks a destination a reader may skip whole.
        if (text_.substr(pos_, 2) == "\\*") {
          groups.back().skip = true;
          pos_ += 2;
        }
      } else if (c == '}') {
        // The outermost state stays even when there are too many closing braces, so groups.back()
        // is valid throughout.
        if (groups.size() > 1) groups.pop_back();
        ++pos_;
        // Fallback characters do not reach past the end of the group.
        pending_fallback_ = 0;
      } else if (c == '\\') {
        ControlWord(groups.back());
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks only wrap the RTF source; breaks in the text come from \par and \line.
        ++pos_;
      } else {
        ++pos_;
        Emit(groups.back(), std::string(1, c));
      }
    }
    return out_;
  }

 private:
  // One call counts as one fallback character, whatever number of bytes it carries.
  void Emit(const GroupState& group, const std::string& bytes) {
    if (group.skip) return;
    if (pending_fallback_ > 0) {
      --pending_fallback_;
      return;
    }
    out_ += bytes;
  }

  void ControlWord(GroupState& group) {
    ++pos_;  // the backslash
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (c == '\\' || c == '{' || c == '}') {
      ++pos_;
      Emit(group, std::string(1, c));
      return;
    }
    if (c == '\'') {
      const int high = pos_ + 1 < text_.size() ? HexValue(text_[pos_ + 1]) : -1;
      const int low = pos_ + 2 < text_.size() ? HexValue(text_[pos_ + 2]) : -1;
      if (high < 0 || low < 0) {
        // Without two hex digits only the apostrophe is dropped, and what follows is read as
        // ordinary input.
        ++pos_;
        return;
      }
      pos_ += 3;
      // \'c4 gives 12 * 16 + 4 = 196. A double-byte character arrives as two such escapes, whose
      // bytes join up in the output.
      Emit(group, std::string(1, static_cast<char>(high * 16 + low)));
      return;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;  // a control symbol such as \~ or \-: nothing of it is text but the non-breaking space
      if (c == '~') Emit(group, " ");
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    const std::string_view word = text_.substr(start, pos_ - start);
    bool has_number = false;
    long number = 0;
    if (pos_ < text_.size() &&
        (text_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(text_[pos_])))) {
      const std::size_t number_start = pos_;
      ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      number = std::strtol(std::string(text_.substr(number_start, pos_ - number_start)).c_str(), nullptr, 10);
      has_number = true;
    }
    if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    if (SkippedDestination(word)) {
      group.skip = true;
    } else if (word == "par" || word == "line") {
      Emit(group, "\r\n");
    } else if (word == "tab") {
      Emit(group, "\t");
    } else if (word == "uc" && has_number) {
      group.unicode_skip = static_cast<int>(number);
    } else if (word == "u" && has_number) {
      // RTF writes N as a signed 16-bit number, so values above 32767 appear negative: -3913
      // stands for 61623.
      const long code = number < 0 ? number + 65536 : number;
      std::u16string unit(1, static_cast<char16_t>(code));
      Emit(group, Utf16ToGbk(unit));
      pending_fallback_ = group.skip ? 0 : group.unicode_skip;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string out_;
  int pending_fallback_ = 0;
};

}  // namespace

bool IsRtfText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // substr limits itself to what remains, so a text shorter than the mark simply compares unequal.
  return first != std::string_view::npos && text.substr(first, 5) == "{\\rtf";
}

std::string RtfToText(std::string_view text) {
  if (!IsRtfText(text)) return std::string(text);
  std::string out = RtfReader(text).Read();
  // RichEdit ends a document with \par; the box's text has no line break after its last line.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

}  // namespace rt
