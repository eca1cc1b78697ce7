#include <gtest/gtest.h>

#include <cstdio>

#include "core/data_directory.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

TEST(ProgramFolder, FirstStartCopiesWhatShipsAndNeverOverwritesTheShopsFiles) {
  testing_support::TempFolder dir;
  dir.Write("share\\cspz.ini", "[打印]\r\n");
  dir.Write("share\\ys\\spkc.edb", "template");
  dir.Write("share\\skin\\bl.ini", "shipped");
  dir.Write("shop\\skin\\bl.ini", "the shop's own");
  ASSERT_TRUE(tarvin::PrepareProgramFolder(dir.File("shop"), dir.File("share")));
  EXPECT_EQ(dir.Read("shop\\cspz.ini"), "[打印]\r\n");
  EXPECT_EQ(dir.Read("shop\\ys\\spkc.edb"), "template");
  EXPECT_EQ(dir.Read("shop\\skin\\bl.ini"), "the shop's own");
}

// A file that is there is the shop's, whatever it holds: shorter than the shipped one and its
// beginning (a line removed at the end), emptied, or changed at the same size, it stays; only a
// missing file is copied in.
TEST(ProgramFolder, AShippedFileTheShopShortenedOrEmptiedStays) {
  testing_support::TempFolder dir;
  std::string voucher;
  for (int line = 0; voucher.size() < 408890; ++line) voucher += "[行" + std::to_string(line) + "]\r\n";
  const std::string settings = "[科目]\r\n现金=1001\r\n银行=1002\r\n";
  const struct {
    const char* file;
    std::string shipped;
    std::string shop;
  } cases[] = {
      {"cspz.ini", settings, settings.substr(0, settings.rfind("银行"))},
      {"grf\\凭证.grf", voucher, voucher.substr(0, 225280)},
      {"软件说明\\Tarvin软件说明书\\index.htm", "<html>说明</html>", ""},
      {"skin\\bl.ini", "[底图路径]\r\n记录=1\r\n", "[底图路径]\r\n记录=6\r\n"},
  };
  for (const auto& c : cases) {
    dir.Write(std::string("share\\") + c.file, c.shipped);
    dir.Write(std::string("shop\\") + c.file, c.shop);
  }
  dir.Write("share\\grf\\new.grf", "shipped later");
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(tarvin::PrepareProgramFolder(dir.File("shop"), dir.File("share")));
    for (const auto& c : cases) EXPECT_EQ(dir.Read(std::string("shop\\") + c.file), c.shop) << c.file;
    EXPECT_EQ(dir.Read("shop\\grf\\new.grf"), "shipped later");
  }
}

// A start on a disk that fills up while it copies the shipped files fails and leaves no file cut
// short nor any temporary; the next start with room copies every file whole.
TEST(ProgramFolder, AStartOnAFullDiskLeavesNoCutFileAndTheNextStartWithRoomCopiesAll) {
  testing_support::TempFolder dir;
  const std::string voucher(408890, 'v');
  dir.Write("share\\grf\\凭证.grf", voucher);
  dir.Write("share\\cspz.ini", "[科目]\r\n");
  ASSERT_TRUE(rt::CreateFolder(dir.File("shop")));
  const std::string shop = rt::ToOsPath(dir.File("shop"));
  const int result = testing_support::RunOnSmallDisk(shop, 256 << 10, [&] {
    std::string wrong;
    if (tarvin::PrepareProgramFolder(dir.File("shop"), dir.File("share"))) wrong += "the start went on; ";
    if (rt::FileLastError().find("磁盘空间不足") == std::string::npos)
      wrong += "reason: " + rt::FileLastError();
    for (const std::string& name : rt::ListFiles(dir.File("shop\\grf"))) wrong += "left: " + name + "; ";
    if (!testing_support::GrowSmallDisk(shop, 4 << 20)) wrong += "no room made; ";
    if (!tarvin::PrepareProgramFolder(dir.File("shop"), dir.File("share"))) wrong += "no start with room; ";
    if (dir.Read("shop\\grf\\凭证.grf") != voucher || dir.Read("shop\\cspz.ini") != "[科目]\r\n")
      wrong += "not whole; ";
    if (rt::ListFiles(dir.File("shop\\grf")).size() != 1) wrong += "a temporary stayed; ";
    if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
    return wrong.empty() ? 0 : 1;
  });
  if (result == testing_support::kNoSmallDisk) GTEST_SKIP() << "no file system can be mounted here";
  EXPECT_EQ(result, 0);
}

TEST(ProgramFolder, ANewFolderIsMadeEvenWithNothingShipped) {
  testing_support::TempFolder dir;
  ASSERT_TRUE(tarvin::PrepareProgramFolder(dir.File("a\\b"), dir.File("missing")));
  EXPECT_TRUE(rt::IsDirectoryPath(dir.File("a\\b")));
  dir.Write("file", "x");
  EXPECT_FALSE(tarvin::PrepareProgramFolder(dir.File("file\\sub"), ""));
}

}  // namespace
