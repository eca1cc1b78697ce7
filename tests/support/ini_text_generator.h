#pragma once
// Generated INI-style text for bounded fuzz tests of the INI readers and writers: a fixed seed
// gives the same inputs on every run.
#include <random>
#include <string>

namespace testing_support {

class IniTextGenerator {
 public:
  explicit IniTextGenerator(unsigned seed) : random_(seed) {}

  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  // Up to `max_pieces` pieces that trouble an INI reader: brackets, "=", comment marks, line ends
  // of every kind, GBK characters whose trail byte is "]" or "\", a lone lead byte, blanks.
  std::string Text(int max_pieces);
  // Mostly one of "a" to "d", so that writes hit existing sections and keys.
  std::string Name();
  // Headers, entries and other lines with mixed line ends.
  std::string File();

 private:
  std::mt19937 random_;
};

}  // namespace testing_support
