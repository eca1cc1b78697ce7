// What the INI commands promise for awkward text and for several writers at once: a write that
// cannot be stored is refused and changes nothing, and no write loses another's entries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

TEST(IniText, SectionNamesWhoseTrailBytesLookLikeABracketAreFound) {
  TempFolder dir;
  const std::string name = "癩子";  // 癩 is B0 5D: its second byte is "]"
  // This checks the encoding of the literal itself. With other bytes the name would hold no "]"
  // and the test would prove nothing.
  ASSERT_EQ(name[1], ']');
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), name, "k", "1"));
  // The second and third writes must find the section made by the first. A search that stopped at
  // the wrong "]" would add another header, and the expected file has just one.
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), name, "k", "2"));
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), name, "j", "3"));
  EXPECT_EQ(dir.Read("a.ini"), "[" + name + "]\r\nk=2\r\nj=3\r\n");
  EXPECT_EQ(rt::ReadIniItem(dir.File("a.ini"), name, "k"), "2");
  EXPECT_EQ(rt::ReadIniSections(dir.File("a.ini")), std::vector<std::string>{name});
}

TEST(IniText, WritesOfTextTheFileCannotHoldAreRefusedAndChangeNothing) {
  // In a section header the closing bracket would follow this byte, and B0 5D together read as one
  // character, leaving the header without its end.
  const std::string lone_lead = "名\xB0";  // ends in the first byte of a character
  // Each case would change the structure of the file if it were stored as given. A line feed in a
  // value, for instance, would turn "evil=2" into an entry of its own.
  const struct {
    const char* what;
    std::string section, key, value;
  } cases[] = {
      {"LF in a value", "s", "k", "1\nevil=2"},
      {"CR in a value", "s", "k", "1\revil=2"},
      {"LF in a key", "s", "k\nx", "1"},
      {"CR in a section", "s\rx", "k", "1"},
      {"equals sign in a key", "s", "a=b", "1"},
      {"key starting with ;", "s", ";k", "1"},
      {"key starting with #", "s", "#k", "1"},
      {"key starting with [", "s", "[k", "1"},
      {"bracket in a section", "a]b", "k", "1"},
      {"section ending in a lead byte", lone_lead, "k", "1"},
      {"key ending in a lead byte", "s", lone_lead, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that new.ini cannot be left over from the one before.
    TempFolder dir;
    dir.Write("a.ini", "[s]\r\nk=old\r\n");
    EXPECT_FALSE(rt::WriteIniItem(dir.File("a.ini"), c.section, c.key, c.value));
    EXPECT_FALSE(rt::IniLastError().empty());
    EXPECT_EQ(dir.Read("a.ini"), "[s]\r\nk=old\r\n");
    // The same write is tried where no file exists yet: a refusal must not leave an empty new file
    // behind.
    EXPECT_FALSE(rt::WriteIniItem(dir.File("new.ini"), c.section, c.key, c.value));
    EXPECT_FALSE(rt::FileExists(dir.File("new.ini")));
  }
}

// A page's items go in as one change: one item the file cannot hold keeps every item out and says
// which; the file is written once with all of them otherwise.
TEST(IniText, AWriteOfSeveralItemsIsWholeOrNothing) {
  TempFolder dir;
  const std::string before = "[用户信息]\r\n用户有=a|a\r\n用户名=旧店\r\n";
  dir.Write("zovo.ini", before);
  // In both lists the first item is fine and the second is not. A writer that stored items as it
  // went would already have changed 用户有 when it met the bad one.
  const std::vector<rt::IniItem> refused[] = {
      {{"用户信息", "用户有", "b|b"}, {"用户信息", "用户名", "本店\r\n"}},
      {{"用户信息", "用户有", "b|b"}, {"新节", "a=b", "1"}},
  };
  for (const std::vector<rt::IniItem>& items : refused) {
    EXPECT_FALSE(rt::WriteIniItems(dir.File("zovo.ini"), items));
    EXPECT_EQ(dir.Read("zovo.ini"), before);
  }
  // This is the message of the second list, the last to fail in the loop. The first list is then
  // written again to get its own message.
  EXPECT_EQ(rt::IniLastError(), "设置名称无法保存：[新节] a=b");
  EXPECT_FALSE(rt::WriteIniItems(dir.File("zovo.ini"), refused[0]));
  EXPECT_EQ(rt::IniLastError(), "设置内容含有换行，无法保存：用户名");

  // 用户有 appears twice and the last value wins. 用户名 comes after an item for a new section, yet
  // still replaces the line in its old section, and the new section goes to the end.
  ASSERT_TRUE(rt::WriteIniItems(dir.File("zovo.ini"), {{"用户信息", "用户有", "b|b"},
                                                       {"新节", "k", "1"},
                                                       {"用户信息", "用户名", "本店"},
                                                       {"用户信息", "用户有", "a|b"}}));
  EXPECT_EQ(dir.Read("zovo.ini"), "[用户信息]\r\n用户有=a|b\r\n用户名=本店\r\n[新节]\r\nk=1\r\n");
}

TEST(IniText, AFailedWriteSaysWhyAndNamesTheFile) {
  TempFolder dir;
  dir.Write("zovo.ini", "[库存总表]\r\n设置列宽=1,2\r\n");
  // chmod needs the system's form of the path, so the runtime's path is converted first.
  ASSERT_EQ(::chmod(rt::ToOsPath(dir.File("zovo.ini")).c_str(), 0444), 0);
  EXPECT_FALSE(rt::WriteIniItem(dir.File("zovo.ini"), "库存总表", "设置列宽", "3,4"));
  EXPECT_EQ(dir.Read("zovo.ini"), "[库存总表]\r\n设置列宽=1,2\r\n");
  EXPECT_EQ(rt::IniLastError(), "无法写入文件：" + dir.File("zovo.ini") + "（文件是只读的）");

  // The folder in this path does not exist and the write does not create it. Only the part of the
  // message that gives the reason is compared.
  EXPECT_FALSE(rt::WriteIniItem(dir.File("没有\\zovo.ini"), "s", "k", "1"));
  EXPECT_NE(rt::IniLastError().find("文件夹不存在"), std::string::npos) << rt::IniLastError();
  EXPECT_FALSE(rt::WriteIniItem("", "s", "k", "1"));
  EXPECT_NE(rt::IniLastError().find("设置文件名为空"), std::string::npos);
  // A later success leaves the last failure's text.
  ASSERT_TRUE(rt::WriteIniItem(dir.File("b.ini"), "s", "k", "1"));
  // The text describes the last failure and not the last call, so a caller must go by the returned
  // bool and read the text only after false.
  EXPECT_NE(rt::IniLastError().find("设置文件名为空"), std::string::npos);
}

TEST(IniText, FilesWithLoneCrLineEndsKeepEveryEntryAndTheirLineEnds) {
  TempFolder dir;
  dir.Write("a.ini", "[a]\rk=1\rx=2\r[b]\ry=3\r");
  EXPECT_EQ(rt::ReadIniItem(dir.File("a.ini"), "a", "x"), "2");
  EXPECT_EQ(rt::ReadIniItem(dir.File("a.ini"), "b", "y"), "3");
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), "a", "k", "9"));
  // The added line takes the file's lone CR as its end and goes to the end of section b. Reading
  // the file as one long line would have lost the entries after the first.
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), "b", "z", "4"));
  EXPECT_EQ(dir.Read("a.ini"), "[a]\rk=9\rx=2\r[b]\ry=3\rz=4\r");
  // Mixed line ends: each line keeps its own.
  dir.Write("m.ini", "[a]\r\nk=1\rx=2\n");
  // Only the line of x is rewritten, and it keeps its LF while its neighbours keep CRLF and CR.
  ASSERT_TRUE(rt::WriteIniItem(dir.File("m.ini"), "a", "x", "5"));
  EXPECT_EQ(dir.Read("m.ini"), "[a]\r\nk=1\rx=5\n");
}

TEST(IniText, AFolderOfTheFileNameReadsAsAMissingFileAndIsNotWritten) {
  TempFolder dir;
  ASSERT_TRUE(rt::CreateFolder(dir.File("a.ini")));
  EXPECT_EQ(rt::ReadIniItem(dir.File("a.ini"), "s", "k", "fallback"), "fallback");
  EXPECT_TRUE(rt::ReadIniSections(dir.File("a.ini")).empty());
  EXPECT_FALSE(rt::WriteIniItem(dir.File("a.ini"), "s", "k", "v"));
  // The refused write must not have replaced the folder with a file.
  EXPECT_TRUE(rt::IsDirectoryPath(dir.File("a.ini")));
}

// The child's number is part of the key, as in p0k5 and p1k5, so the two processes have no key in
// common.
std::string KeyOf(int child, int i) {
  std::string key = "p";
  key += std::to_string(child);
  key += 'k';
  key += std::to_string(i);
  return key;
}

// Each write has to read the file, change it and store it again. If two processes did that at once
// without waiting for each other, the later one would store a file lacking the other's newest key.
TEST(IniWriters, TwoProcessesWritingDifferentKeysLoseNothing) {
  TempFolder dir;
  const std::string path = dir.File("zovo.ini");
  constexpr int kWrites = 100;
  // A child stops with 1 at its first refused write, so two zeros mean that all 200 writes
  // reported success.
  const std::vector<int> results = testing_support::RunChildrenTogether(2, [&](int child) {
    for (int i = 0; i < kWrites; ++i)
      if (!rt::WriteIniItem(path, "打印", KeyOf(child, i), std::to_string(i))) return 1;
    return 0;
  });
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  EXPECT_EQ(rt::ReadIniKeys(path, "打印").size(), 2u * kWrites);
  // The count would not notice a key that holds the wrong value, so each one is read back as well.
  for (int child = 0; child < 2; ++child)
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(rt::ReadIniItem(path, "打印", KeyOf(child, i)), std::to_string(i));
}

}  // namespace
