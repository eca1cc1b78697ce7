// Windows file-name patterns, not shell globs: the cases where the two read a pattern differently.
#include "runtime/files/name_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_folder.h"

namespace {

TEST(WindowsNameMatches, ReadsPatternsAsTheWindowsFileFunctionsDo) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"gz1.a", "*.?", true},           {"gz1", "*.?", true},           {"gz1.", "*.?", true},
      {"gz1.ab", "*.?", false},         {"a.b.c", "*.?", true},         {"a.b.cd", "*.?", false},
      {"readme", "*.*", true},          {"a.b.c", "*.*", true},         {"GZK.EDB", "*.edb", true},
      {"gzk.edb", "*.ed", false},       {"1001.edb", "????.edb", true}, {"101.edb", "????.edb", true},
      {"10011.edb", "????.edb", false}, {"工资.txt", "??.txt", true},   {"工资表.txt", "??.txt", false},
      {"[a].txt", "[a].txt", true},     {"a.txt", "[a].txt", false},    {"abc", "a*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::WindowsNameMatches(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

TEST(MatchingFiles, ListsOnlyFilesThatMatch) {
  testing_support::TempFolder folder;
  folder.Write("gz.1", "x");
  folder.Write("gz.edb", "x");
  folder.Write("gz", "x");
  // The folder sub.a fits the pattern by name, so its absence from the result shows that folders
  // are skipped.
  folder.Write("sub.a\\inner", "x");
  std::vector<std::string> files = rt::MatchingFiles(folder.path(), "*.?");
  // Sorted here so that the test doesn't depend on the order in which files are found.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"gz", "gz.1"}));
}

}  // namespace
