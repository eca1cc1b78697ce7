// Generated archives (fixed seed), some damaged on purpose: unpacking never crashes, a refused
// archive leaves the destination exactly as it was, and an accepted one puts every entry's
// content in place and leaves the other files alone.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "runtime/archive/entry_name.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/temp_folder.h"
#include "zip_test_support.h"

namespace {

using zip_test::RawEntry;
using zip_test::Snapshot;
using zip_test::Tree;

// Name pieces: parts that exist in the destination in another case, separators of both kinds,
// unsafe parts, GBK characters (one with a "\" trail byte) and broken GBK.
const char* const kPieces[] = {"a",  "A",  "b", "spk", "SPK",      "商品", "x.edb", "/", "/",   "/",
                               "\\", "..", ".", ":",   "\x95\x5C", "\x81", "\x81/", " ", "\x7F"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::vector<RawEntry> Entries() {
    std::vector<RawEntry> entries;
    for (int n = 1 + Below(5); n > 0; --n) {
      std::string name;
      for (int k = 1 + Below(5); k > 0; --k) name += kPieces[Below(std::size(kPieces))];
      entries.push_back({name, name.back() == '/' ? "" : "data" + std::to_string(Below(1000)), 0});
    }
    return entries;
  }

  // Flips or cuts bytes of a good archive now and then.
  std::string Damage(std::string zip) {
    if (Below(4) != 0) return zip;
    if (Below(2) == 0) return zip.substr(0, Below(static_cast<int>(zip.size())));
    for (int n = 1 + Below(3); n > 0; --n)
      zip[Below(static_cast<int>(zip.size()))] ^= static_cast<char>(1 + Below(255));
    return zip;
  }

 private:
  std::mt19937 random_;
};

// What the destination must hold after an accepted archive: the content of the last entry of
// each file name (letter case ignored, as names are matched), by upper-cased relative path.
std::map<std::string, std::string> ExpectedFiles(const std::vector<RawEntry>& entries) {
  std::map<std::string, std::string> expected;
  for (const RawEntry& e : entries) {
    rt::EntryPath path;
    if (!rt::SplitEntryName(e.name, path) || path.parts.empty() || path.is_folder) continue;
    expected[rt::ToUpper(rt::JoinEntryParts(path.parts))] = e.data;
  }
  return expected;
}

TEST(ExtractFuzz, UnpackingKeepsItsPromisesOnGeneratedArchives) {
  testing_support::TempFolder tmp;
  Generator generate(19991230);
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const std::string name = std::to_string(round);
    const std::string dest = tmp.File(name);
    const bool dest_existed = generate.Below(4) != 0;
    if (dest_existed) {
      tmp.Put(rt::JoinPath(name, "spk\\a"), "old a");
      tmp.Put(rt::JoinPath(name, "b"), "old b");
    }
    const Tree before = Snapshot(dest);
    const std::vector<RawEntry> entries = generate.Entries();
    const std::string good = zip_test::MakeStoredZip(entries);
    const std::string bytes = generate.Damage(good);
    tmp.Put("case.zip", bytes);

    rt::ZipArchive zip;
    if (!zip.ExtractTo(tmp.File("case.zip"), dest)) {
      ASSERT_FALSE(zip.LastError().empty());
      ASSERT_EQ(rt::FileExists(dest), dest_existed);
      ASSERT_EQ(Snapshot(dest), before);
      continue;
    }
    ++accepted;
    const Tree after = Snapshot(dest);
    for (const auto& [path, content] : after) ASSERT_FALSE(rt::StartsWith(path, ".unzip-")) << path;
    if (bytes != good) continue;  // a damaged archive that still reads: only the leftovers count
    const std::map<std::string, std::string> expected = ExpectedFiles(entries);
    for (const auto& [path, content] : expected) {
      std::string found;
      ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(dest, path), found)) << path;
      ASSERT_EQ(found, content) << path;
    }
    for (const auto& [path, content] : before) {
      if (content == "<folder>" || expected.count(rt::ToUpper(path)) != 0) continue;
      ASSERT_EQ(after.at(path), content) << path;
    }
  }
  EXPECT_GT(accepted, 200);  // the generator must keep reaching the unpacking paths
}

}  // namespace
