// Generated files and writes (fixed seed): a refused write changes nothing, a successful one reads
// back, and every other entry keeps its value.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"
#include "support/ini_text_generator.h"
#include "support/temp_folder.h"

namespace {

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// Every entry a reader can reach, by upper-cased section and key.
Entries ReadAll(const std::string& file) {
  // Names that differ only in case fall together under one upper-cased key. The later reads use
  // those upper-cased names, so they rely on lookups ignoring case.
  Entries entries;
  for (const std::string& section : rt::ReadIniSections(file))
    for (const std::string& key : rt::ReadIniKeys(file, section))
      entries[{rt::ToUpper(section), rt::ToUpper(key)}] = rt::ReadIniItem(file, section, key);
  return entries;
}

TEST(IniFuzz, WritesKeepTheirPromisesOnGeneratedFiles) {
  testing_support::TempFolder dir;
  const std::string file = dir.File("fuzz.ini");
  // The fixed seed gives the same sequence on each run, so the round number in a failure is enough
  // to find the case again.
  testing_support::IniTextGenerator generate(20240501);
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
    // A value with a line break cannot be kept on one line, so a write that reports success must
    // not have been given one.
    ASSERT_EQ(value.find_first_of("\r\n"), std::string::npos);
    ASSERT_EQ(rt::ReadIniItem(file, section, key, "<none>"), rt::Trim(value));
    // The entry just written is left out of the comparison, under the trimmed and upper-cased name
    // by which ReadAll would have listed it.
    const auto written_key = std::make_pair(rt::ToUpper(rt::Trim(section)), rt::ToUpper(rt::Trim(key)));
    for (const auto& [name, old_value] : entries) {
      if (name == written_key) continue;
      ASSERT_EQ(rt::ReadIniItem(file, name.first, name.second, "<none>"), old_value);
    }
  }
  // If nearly all writes were refused, the loop would prove little; more than a quarter of the
  // 2000 rounds must store something.
  EXPECT_GT(written, 500) << written;
}

}  // namespace
