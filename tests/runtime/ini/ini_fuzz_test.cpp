// Generated files and writes (fixed seed): a refused write changes nothing, a successful one reads
// back, and every other entry keeps its value.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"
#include "support/temp_folder.h"

namespace {

// Pieces that trouble an INI reader: brackets, "=", comment marks, line ends of every kind,
// GBK characters whose trail byte is "]" or "\", a lone lead byte, full-width blanks.
const char* const kPieces[] = {"a",  "B",  "k",  "1",        " ",        "=",  "[",  "]",
                               ";",  "#",  "\r", "\n",       "\r\n",     "癩", "表", "\xB0",
                               "\t", "值", "\\", "\xA1\xA1", "\x95\x5C", "段"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string Text(int max_pieces) {
    std::string s;
    for (int n = Below(max_pieces + 1); n > 0; --n) s += kPieces[Below(std::size(kPieces))];
    return s;
  }

  // Mostly plain names, so that writes hit existing sections and keys.
  std::string Name() { return Below(3) == 0 ? Text(3) : std::string(1, static_cast<char>('a' + Below(4))); }

  std::string File() {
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
      file += ends[Below(4)];
    }
    return file;
  }

 private:
  std::mt19937 random_;
};

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// Every entry a reader can reach, by upper-cased section and key.
Entries ReadAll(const std::string& file) {
  Entries entries;
  for (const std::string& section : rt::ReadIniSections(file))
    for (const std::string& key : rt::ReadIniKeys(file, section))
      entries[{rt::ToUpper(section), rt::ToUpper(key)}] = rt::ReadIniItem(file, section, key);
  return entries;
}

TEST(IniFuzz, WritesKeepTheirPromisesOnGeneratedFiles) {
  testing_support::TempFolder dir;
  const std::string file = dir.File("fuzz.ini");
  Generator generate(20240501);
  int written = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::string before = generate.File();
    dir.Put("fuzz.ini", before);
    const Entries entries = ReadAll(file);
    const std::string section = generate.Name();
    const std::string key = generate.Name();
    const std::string value = generate.Text(3);
    const bool ok = rt::WriteIniItem(file, section, key, value);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (!ok) {
      ASSERT_EQ(dir.Read("fuzz.ini"), before);
      continue;
    }
    ++written;
    ASSERT_EQ(value.find_first_of("\r\n"), std::string::npos);
    ASSERT_EQ(rt::ReadIniItem(file, section, key, "<none>"), rt::Trim(value));
    const auto written_key = std::make_pair(rt::ToUpper(rt::Trim(section)), rt::ToUpper(rt::Trim(key)));
    for (const auto& [name, old_value] : entries) {
      if (name == written_key) continue;
      ASSERT_EQ(rt::ReadIniItem(file, name.first, name.second, "<none>"), old_value);
    }
  }
  EXPECT_GT(written, 500) << written;
}

}  // namespace
