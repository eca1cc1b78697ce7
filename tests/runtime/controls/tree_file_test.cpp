// Tree files: the bytes of a tree box's item list, and damaged files refused whole.
#include "runtime/controls/tree_file.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using rt::TreeFileItem;

// Levels run 1, 2, 3, 2, 1: a step down goes one level at a time, while a step back up may skip
// levels, as from 3 to 1. The position codes are left at 0 because the encoder works them out from
// each item's place in the list. The value -5 has numbers below zero make the trip too.
std::vector<TreeFileItem> Categories() {
  return {{"服装", 0, 2, 1, 0, 1},
          {"男士服装", 0, 2, 2, 0, 2},
          {"衬衫", 1, 3, 3, 0, 3},
          {"女士服装", 0, 2, 4, 0, 2},
          {"鞋帽", 0, 2, -5, 0, 1}};
}

TEST(TreeFile, AnItemIsItsTitleAZeroByteAndFiveLittleEndianNumbers) {
  // The item is given position code 0, yet 3 is expected in the bytes: the encoder ignores the
  // field and writes the code of a first item.
  const std::string bytes = rt::EncodeTreeFile({{"ab", 1, 2, -1, 0, 1}});
  // The length has to be given, since the bytes hold zeros and a plain C string would end after
  // "ab". It is 3 bytes of title and zero byte plus 5 numbers of 4 bytes, 23.
  const std::string expected(
      "ab\0"
      "\x01\0\0\0"
      "\x02\0\0\0"
      "\xFF\xFF\xFF\xFF"
      "\x03\0\0\0"
      "\x01\0\0\0",
      23);
  EXPECT_EQ(bytes, expected);
}

TEST(TreeFile, PositionCodesMarkTheFirstAndLastItems) {
  // A lone item is both first and last; being first wins, so it gets 3 and not 0.
  EXPECT_EQ(rt::TreeFilePositionCode(0, 1), 3);
  const int expected[] = {3, 2, 2, 0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(rt::TreeFilePositionCode(i, 4), expected[i]) << i;
  std::vector<TreeFileItem> read;
  ASSERT_TRUE(rt::DecodeTreeFile(rt::EncodeTreeFile(Categories()), &read));
  std::vector<int> codes;
  for (const TreeFileItem& item : read) codes.push_back(item.position_code);
  EXPECT_EQ(codes, (std::vector<int>{3, 2, 2, 2, 0}));
}

TEST(TreeFile, TheDeepestLevelReadersTakeIsRead) {
  std::vector<TreeFileItem> chain;
  // Each item is the child of the one before, so the depth limit is the only rule this chain could
  // break. The limit itself is still allowed.
  for (int level = 1; level <= rt::kMaxTreeFileLevel; ++level) chain.push_back({"层", 0, 0, 0, 0, level});
  std::vector<TreeFileItem> read;
  ASSERT_TRUE(rt::DecodeTreeFile(rt::EncodeTreeFile(chain), &read));
  EXPECT_EQ(read.back().level, rt::kMaxTreeFileLevel);
}

TEST(TreeFile, ItemsComeBackAsTheyWent) {
  std::vector<TreeFileItem> read;
  ASSERT_TRUE(rt::DecodeTreeFile(rt::EncodeTreeFile(Categories()), &read));
  ASSERT_EQ(read.size(), 5u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].title, Categories()[i].title);
    EXPECT_EQ(read[i].picture, Categories()[i].picture);
    EXPECT_EQ(read[i].selected_picture, Categories()[i].selected_picture);
    EXPECT_EQ(read[i].value, Categories()[i].value);
    EXPECT_EQ(read[i].level, Categories()[i].level);
  }
  // An empty file is a valid empty list. The five items read above must be gone, so a successful
  // read replaces the list and does not add to it.
  EXPECT_TRUE(rt::DecodeTreeFile("", &read));
  EXPECT_TRUE(read.empty());
}

TEST(TreeFile, DamagedFilesAreRefusedAndTheListIsUntouched) {
  const std::string good = rt::EncodeTreeFile(Categories());
  std::vector<TreeFileItem> bad_levels = Categories();
  bad_levels[2].level = 4;  // two levels below its parent
  std::vector<TreeFileItem> first_deep = Categories();
  // The first item has no parent, so any level but 1 is a jump.
  first_deep[0].level = 2;
  std::vector<TreeFileItem> zero_level = Categories();
  zero_level[4].level = 0;
  // A chain one level deeper than the readers take (the tree control walks levels recursively).
  std::vector<TreeFileItem> too_deep;
  for (int level = 1; level <= rt::kMaxTreeFileLevel + 1; ++level)
    too_deep.push_back({"层", 0, 0, 0, 0, level});
  const std::string cases[] = {
      good.substr(0, good.size() - 1),  // the last number cut short
      good.substr(0, 5),                // a title without its zero byte
      good + "残",                      // a trailing title without numbers
      rt::EncodeTreeFile(bad_levels),
      rt::EncodeTreeFile(first_deep),
      rt::EncodeTreeFile(zero_level),
      rt::EncodeTreeFile(too_deep),
  };
  for (const std::string& bytes : cases) {
    // An item already in the list shows whether a refused read wrote to it: the list may change
    // only once the whole file has proved good.
    std::vector<TreeFileItem> kept = {{"原有", 0, 0, 0, 3, 1}};
    EXPECT_FALSE(rt::DecodeTreeFile(bytes, &kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, "原有");
  }
}

// Random damage either is refused or reads as a well-formed list: never a level jump.
TEST(TreeFile, RandomDamageNeverReadsAsABrokenTree) {
  // The fixed seed and the bare generator, with no library distribution, repeat the same damage on
  // each run, so a failure can be reproduced.
  const std::string good = rt::EncodeTreeFile(Categories());
  std::mt19937 random(20240501);
  int refused = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = static_cast<char>(random());
          break;
        case 1:
          // The count may run past the end; erase then stops at the last byte.
          bytes.erase(at, 1 + random() % 6);
          break;
        default:
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(random()));
          break;
      }
      // The next change takes a remainder by the size, which must not be zero.
      if (bytes.empty()) bytes.push_back(static_cast<char>(random()));
    }
    std::vector<TreeFileItem> read;
    if (!rt::DecodeTreeFile(bytes, &read)) {
      ++refused;
      continue;
    }
    // Starting from 0 makes the first item's level 1; after that 2 may follow 1, but 4 may not
    // follow 2.
    int previous = 0;
    for (const TreeFileItem& item : read) {
      ASSERT_GE(item.level, 1);
      ASSERT_LE(item.level, previous + 1);
      previous = item.level;
    }
  }
  // Guards against a reader that accepts nearly everything: over half of the 2000 rounds must be
  // refused.
  EXPECT_GT(refused, 1000);
}

}  // namespace
