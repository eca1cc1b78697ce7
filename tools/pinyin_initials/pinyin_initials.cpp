// Generates the pinyin initials table of runtime/text: for every GBK double-byte code, the
// lower-case first letter of the character's first Mandarin reading (kMandarin in the Unicode
// readings data), or 0 for a code without one. Codes are decoded by the run time's own converter,
// so the table answers for exactly the characters the program reads as text.
//
// Usage: pinyin_initials <Unihan_Readings.txt> <output.cpp>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "embed/embedded_source.h"
#include "runtime/text/gbk.h"
#include "runtime/text/pinyin_table.h"

namespace {

namespace table = rt::pinyin_table;

// Letters with a tone mark that readings start with (vowels, and the syllabic nasals of 嗯 and
// 呣). UTF-8 literals: narrow literals are GB18030 in this build.
struct MarkedLetter {
  std::u8string_view marked;
  char letter;
};
constexpr MarkedLetter kMarkedLetters[] = {
    {u8"ā", 'a'}, {u8"á", 'a'}, {u8"ǎ", 'a'}, {u8"à", 'a'}, {u8"ē", 'e'}, {u8"é", 'e'},
    {u8"ě", 'e'}, {u8"è", 'e'}, {u8"ê", 'e'}, {u8"ī", 'i'}, {u8"í", 'i'}, {u8"ǐ", 'i'},
    {u8"ì", 'i'}, {u8"ō", 'o'}, {u8"ó", 'o'}, {u8"ǒ", 'o'}, {u8"ò", 'o'}, {u8"ū", 'u'},
    {u8"ú", 'u'}, {u8"ǔ", 'u'}, {u8"ù", 'u'}, {u8"ü", 'u'}, {u8"ǖ", 'u'}, {u8"ǘ", 'u'},
    {u8"ǚ", 'u'}, {u8"ǜ", 'u'}, {u8"ń", 'n'}, {u8"ň", 'n'}, {u8"ǹ", 'n'}, {u8"ḿ", 'm'},
};

// The first letter of a reading without its tone mark; 0 when it starts with anything else. A
// combining mark after a plain letter (m̀) does not matter: the plain letter comes first.
char FirstLetter(std::string_view reading) {
  if (reading.empty()) return 0;
  const char c = reading.front();
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const std::u8string_view utf8(reinterpret_cast<const char8_t*>(reading.data()), reading.size());
  for (const MarkedLetter& m : kMarkedLetters)
    if (utf8.starts_with(m.marked)) return m.letter;
  return 0;
}

// Reads "U+XXXX<tab>kMandarin<tab>reading [reading…]" lines into code point → initial letter.
// Other fields and comments are skipped; an unknown first letter stops the build.
bool ReadInitials(const std::string& path, std::unordered_map<char32_t, char>& initials) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "pinyin_initials: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("U+", 0) != 0) continue;
    const std::string_view view(line);
    const auto tab1 = view.find('\t');
    const auto tab2 = tab1 == view.npos ? tab1 : view.find('\t', tab1 + 1);
    if (tab2 == view.npos || view.substr(tab1 + 1, tab2 - tab1 - 1) != "kMandarin") continue;
    std::uint32_t cp = 0;
    if (std::from_chars(view.data() + 2, view.data() + tab1, cp, 16).ec != std::errc{}) continue;
    std::string_view reading = view.substr(tab2 + 1);
    reading = reading.substr(0, reading.find_first_of(" \r"));
    const char letter = FirstLetter(reading);
    if (letter == 0) {
      std::cerr << "pinyin_initials: unknown first letter in: " << line << "\n";
      return false;
    }
    initials[cp] = letter;
  }
  return true;
}

// One byte per code in the table's layout. GBK has only characters of the basic plane, so a
// character is one UTF-16 unit.
std::string BuildTable(const std::unordered_map<char32_t, char>& initials) {
  std::string bytes(table::kSize, '\0');
  for (unsigned lead = table::kFirstLead; lead <= table::kLastLead; ++lead) {
    for (unsigned trail = table::kFirstTrail; trail <= table::kLastTrail; ++trail) {
      if (!table::IsDoubleByteCode(lead, trail)) continue;
      const char gbk[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string utf16 = rt::GbkToUtf16(std::string_view(gbk, 2));
      if (utf16.size() != 1) continue;
      const auto found = initials.find(utf16.front());
      if (found != initials.end()) bytes[table::IndexOf(lead, trail)] = found->second;
    }
  }
  return bytes;
}

// Written beside the target and renamed, so a failed run never leaves half a source.
bool WriteSource(const std::string& path, const std::string& source) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << source) || !out.flush()) {
      std::cerr << "pinyin_initials: cannot write " << temporary << "\n";
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::cerr << "pinyin_initials: cannot replace " << path << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pinyin_initials <Unihan_Readings.txt> <output.cpp>\n";
    return 2;
  }
  std::unordered_map<char32_t, char> initials;
  if (!ReadInitials(argv[1], initials)) return 1;
  if (initials.empty()) {
    std::cerr << "pinyin_initials: no kMandarin readings in " << argv[1] << "\n";
    return 1;
  }
  const std::string source = tools::EmbeddedSource("runtime/text/pinyin_table.h", "rt::pinyin_table",
                                                   {{"InitialsBytes", BuildTable(initials)}});
  return WriteSource(argv[2], source) ? 0 : 1;
}
