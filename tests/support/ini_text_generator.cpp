/*
 * Builds random INI-like text from one seeded sequence: File assembles lines out of Name and Text,
 * which draw through Below, so adding or reordering a draw changes what follows for a given seed.
 */
#include "support/ini_text_generator.h"

#include <iterator>

namespace testing_support {
namespace {

const char* const kPieces[] = {"a",  "B",  "k",  "1",        " ",        "=",  "[",  "]",
                               ";",  "#",  "\r", "\n",       "\r\n",     "癩", "表", "\xB0",
                               "\t", "值", "\\", "\xA1\xA1", "\x95\x5C", "段"};

}  // namespace

std::string IniTextGenerator::Text(int max_pieces) {
  std::string s;
  // The count runs from 0 to max_pieces inclusive, so the text may be empty.
  for (int n = Below(max_pieces + 1); n > 0; --n) s += kPieces[Below(static_cast<int>(std::size(kPieces)))];
  return s;
}

std::string IniTextGenerator::Name() {
  return Below(3) == 0 ? Text(3) : std::string(1, static_cast<char>('a' + Below(4)));
}

std::string IniTextGenerator::File() {
  static const char* const ends[] = {"\r\n", "\n", "\r", ""};
  std::string file;
  for (int n = Below(8); n > 0; --n) {
    switch (Below(4)) {
      case 0:
        file += '[';
        file += Name();
        file += ']';
        break;
      case 1:
        file += Text(4);
        break;
      default:
        file += Name();
        file += '=';
        file += Text(3);
    }
    // An empty end runs the next line into this one.
    file += ends[Below(4)];
  }
  return file;
}

}  // namespace testing_support
