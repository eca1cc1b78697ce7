/*
 * Checks reading and writing ini settings files, plain or enciphered, and the copying of folder
 * trees. Most settings tests put exact text in a temporary file, make a call and compare the whole
 * file, so that line ends and neighbouring lines count as well. A refused write must leave the
 * file as it was. Two broader tests let two processes write to one file and compare the entries of
 * generated files before and after a write. The CopyFolderTree tests cover what is copied, what is
 * left out and what makes the copy report failure.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "support/child_process.h"
#include "support/ini_text_generator.h"
#include "support/temp_folder.h"

namespace {

using tarvin::ReadIniValue;
using tarvin::WriteIniValue;

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.File("tzrb.ini"); }
  void Given(std::string_view bytes) const { dir.Write("tzrb.ini", bytes); }
  std::string Content() const { return dir.Read("tzrb.ini"); }
  testing_support::TempFolder dir;
};

TEST_F(SettingsFileTest, MissingFileGivesEmptyTextButMissingSectionGivesTheDefault) {
  // The default "1" is not used while the file is missing; it counts once the file is there but
  // the section or the key is not.
  EXPECT_EQ(ReadIniValue(Path(), "", "是否开机备份", "1", "1"), "");
  Given("[其他]\r\na=1\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "是否开机备份", "1", "1"), "1");
  EXPECT_EQ(ReadIniValue(Path(), "", "其他", "b", "默认"), "默认");
}

TEST_F(SettingsFileTest, WritingToAMissingFileCreatesHeaderAndEntry) {
  ASSERT_TRUE(WriteIniValue(Path(), "", "标题控制", "纵向", "颜色"));
  EXPECT_EQ(Content(), "[标题控制]\r\n纵向=颜色\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "标题控制", "纵向"), "颜色");
}

TEST_F(SettingsFileTest, HeadersMatchIgnoringCaseButNotWithBlanksAroundThem) {
  // The search for "a" ignores case and takes [A]. The second header has a blank before it, so its
  // k=blank is not reached.
  Given("[A]\r\nk=upper\r\n [a]\r\nk=blank\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "a", "k"), "upper");
  Given(" [b]\r\nk=1\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "b", "k", "none"), "none");
  // The blank-led header is never found, but it still ends the section above it.
  Given("[a]\r\nx=1\r\n [b]\r\nk=2\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "a", "k", "none"), "none");
  ASSERT_TRUE(WriteIniValue(Path(), "", "a", "k", "3"));
  // The new key goes in as the last line of [a], before the blank-led header, and the k below that
  // header stays as it is.
  EXPECT_EQ(Content(), "[a]\r\nx=1\r\nk=3\r\n [b]\r\nk=2\r\n");
}

TEST_F(SettingsFileTest, KeyWithBlanksIsFoundAndRewrittenKeepingItsKeyPart) {
  Given("[s]\r\n  路径  = C:\\bak\r\n");
  // Blanks around the key are ignored in the search, but the value begins right after "=", so the
  // blank before C: belongs to it.
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "路径"), " C:\\bak");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "路径", "D:\\x"));
  // The text before "=" stays as it was, blanks included; what follows is replaced, with no blank
  // added.
  EXPECT_EQ(Content(), "[s]\r\n  路径  =D:\\x\r\n");
}

TEST_F(SettingsFileTest, ValuesHoldingEqualsSignsReadBackAsWritten) {
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "a=b"));
  // The first "=" ends the key: the line k=a=b has the key k and the value a=b, and a rewrite
  // replaces all of that value.
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "k"), "a=b");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "c"));
  EXPECT_EQ(Content(), "[s]\r\nk=c\r\n");
}

TEST_F(SettingsFileTest, EmptyOrBlankArgumentsAreRefusedAndTheFileIsUntouched) {
  Given("[s]\r\nk=1\r\n");
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", "k", ""));
  // Blanks alone count as empty, so a setting cannot be cleared by writing an empty or blank
  // value.
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", "k", "   "));
  EXPECT_FALSE(WriteIniValue(Path(), "", "", "k", "1"));
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", " ", "1"));
  EXPECT_FALSE(WriteIniValue("", "", "s", "k", "1"));
  EXPECT_EQ(Content(), "[s]\r\nk=1\r\n");
}

TEST_F(SettingsFileTest, NewKeysBecomeTheLastLineOfTheirSection) {
  Given("[a]\r\nx=1\r\n[b]\r\n");
  ASSERT_TRUE(WriteIniValue(Path(), "", "a", "y", "2"));
  // [b] is the last line and has no entries, so the new one goes directly below the header.
  ASSERT_TRUE(WriteIniValue(Path(), "", "b", "z", "3"));
  EXPECT_EQ(Content(), "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "b", "z"), "3");
}

TEST_F(SettingsFileTest, OnlyTheFirstOfTwoEqualSectionsCounts) {
  Given("[s]\r\nk=1\r\n[s]\r\nk=2\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "k"), "1");
  // The write must pick the same section as the read; changing the second one would leave the old
  // value in force.
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "9"));
  EXPECT_EQ(Content(), "[s]\r\nk=9\r\n[s]\r\nk=2\r\n");
}

TEST_F(SettingsFileTest, LfFilesAndUnterminatedLastLinesLoseNothing) {
  Given("[s]\nk=1\nnext=2\n[t]\nlast=3");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "10"));
  // The replaced line ends in CR LF while the others keep their LF, and the last line stays
  // without an end.
  EXPECT_EQ(Content(), "[s]\nk=10\r\nnext=2\n[t]\nlast=3");
  ASSERT_TRUE(WriteIniValue(Path(), "", "t", "new", "4"));
  // The unterminated last line is given its line end before the new entry; otherwise the two would
  // run together as last=3new=4.
  EXPECT_EQ(Content(), "[s]\nk=10\r\nnext=2\n[t]\nlast=3\r\nnew=4\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "t", "last"), "3");
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "next"), "2");
}

TEST_F(SettingsFileTest, EncipheredFileIsReadableOnlyWithThePassword) {
  ASSERT_TRUE(WriteIniValue(Path(), "口令", "备份目录", "路径", "D:\\备份"));
  // The section name cannot be found in the bytes on disk, so names are enciphered along with the
  // values.
  EXPECT_EQ(Content().find("备份目录"), std::string::npos);
  EXPECT_EQ(ReadIniValue(Path(), "口令", "备份目录", "路径"), "D:\\备份");
  // A file that cannot be deciphered reads like a missing one: empty text, not the default "x".
  EXPECT_EQ(ReadIniValue(Path(), "", "备份目录", "路径", "x"), "");
  // Writing with the wrong password must fail instead of starting a new file over the old one,
  // which the next read confirms.
  EXPECT_FALSE(WriteIniValue(Path(), "", "备份目录", "路径", "E:\\"));
  EXPECT_EQ(ReadIniValue(Path(), "口令", "备份目录", "路径"), "D:\\备份");
}

TEST_F(SettingsFileTest, BareFileNamesLiveInTheSystemFolder) {
  rt::SetSystemFolder(dir.path());
  ASSERT_TRUE(WriteIniValue("bare.ini", "", "s", "k", "v"));
  EXPECT_EQ(ReadIniValue(dir.File("bare.ini"), "", "s", "k"), "v");
  // The system folder is set for the whole process, so it is emptied again for the tests that
  // follow.
  rt::SetSystemFolder("");
}

TEST(SettingsFileText, WritesOfTextTheFileCannotHoldAreRefusedAndChangeNothing) {
  // As a header this name would end in the bytes B0 5D, which together are the character 癩, so the
  // closing bracket would be lost in it.
  const std::string lone_lead = "名\xB0";  // ends in the first byte of a character
  const struct {
    const char* what;
    std::string section, key, value;
  } cases[] = {
      {"LF in a value", "s", "k", "1\nk2=evil"},
      {"CR in a value", "s", "k", "1\r[t]"},
      {"line end in a key", "s", "k\r\nx", "1"},
      {"line end in a section", "s\n", "k", "1"},
      {"equals sign in a key", "s", "a=b", "1"},
      {"key starting with [", "s", "[k", "1]"},
      {"blank before a key", "s", " k", "1"},
      {"blank after a key", "s", "k\t", "1"},
      {"full-width blank after a key", "s", "k　", "1"},
      {"section ending in a lead byte", lone_lead, "k", "1"},
      {"key ending in a lead byte", "s", lone_lead, "1"},
  };
  // Each case is tried twice: on an existing plain file, which must keep its bytes, and on a
  // missing enciphered one, which must not come into being.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder dir;
    dir.Write("tzrb.ini", "[s]\r\nk=old\r\n");
    EXPECT_FALSE(WriteIniValue(dir.File("tzrb.ini"), "", c.section, c.key, c.value));
    EXPECT_EQ(dir.Read("tzrb.ini"), "[s]\r\nk=old\r\n");
    EXPECT_FALSE(WriteIniValue(dir.File("new.ini"), "口令", c.section, c.key, c.value));
    EXPECT_FALSE(rt::FileExists(dir.File("new.ini")));
  }
}

// The items of a page go in as one change of the enciphered file: all of them, or none with the
// reason of the first that cannot be stored or of the file.
TEST(SettingsFileText, AWriteOfSeveralItemsIsWholeOrNothingAndSaysWhy) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("tzrb.ini");
  ASSERT_TRUE(WriteIniValue(path, "口令", "标题控制", "横向", "尺码"));
  const std::string before = dir.Read("tzrb.ini");
  // In each case the first item could be stored by itself and the second could not, so unchanged
  // bytes show that the first was not written alone.
  const struct {
    std::vector<tarvin::SettingsItem> items;
    const char* reason;
  } refused[] = {
      {{{"标题控制", "横向", "号型"}, {"标题控制", "纵向", "颜色\r\n"}}, "设置内容含有换行，无法保存：纵向"},
      {{{"标题控制", "横向", "号型"}, {"标题控制", "纵向", " "}}, "设置内容不能为空：纵向"},
      {{{"标题控制", "横向", "号型"}, {"标题控制", "a=b", "1"}}, "设置名称无法保存：[标题控制] a=b"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.reason);
    std::string reason;
    EXPECT_FALSE(tarvin::WriteIniValues(path, "口令", c.items, &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(dir.Read("tzrb.ini"), before);
  }
  std::string reason;
  // The items are fine here and the password is wrong, so the reason speaks of the file instead of
  // an item.
  EXPECT_FALSE(tarvin::WriteIniValues(path, "别的口令", {{"标题控制", "横向", "号型"}}, &reason));
  EXPECT_EQ(reason, "无法读取设置文件：tzrb.ini") << "the file's name, never its path";
  EXPECT_EQ(dir.Read("tzrb.ini"), before);

  ASSERT_TRUE(
      tarvin::WriteIniValues(path, "口令", {{"标题控制", "横向", "号型"}, {"标题控制", "纵向", "颜色"}}));
  EXPECT_EQ(ReadIniValue(path, "口令", "标题控制", "横向"), "号型");
  EXPECT_EQ(ReadIniValue(path, "口令", "标题控制", "纵向"), "颜色");
}

TEST(SettingsFileText, FilesWithLoneCrLineEndsLoseNoEntry) {
  testing_support::TempFolder dir;
  dir.Write("tzrb.ini", "[s]\rk=1\rnext=2\r[t]\rlast=3\r");
  // If a lone CR did not end a line, the whole file would be a single line and no entry would be
  // found.
  EXPECT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", "s", "next"), "2");
  ASSERT_TRUE(WriteIniValue(dir.File("tzrb.ini"), "", "s", "k", "10"));
  EXPECT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", "s", "k"), "10");
  EXPECT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", "s", "next"), "2");
  EXPECT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", "t", "last"), "3");
  // The replaced line is written as every line of the writer is, with CR LF.
  EXPECT_EQ(dir.Read("tzrb.ini"), "[s]\rk=10\r\nnext=2\r[t]\rlast=3\r");
}

TEST(SettingsFileText, ALineOnlyEndingInATrailByteLikeABracketEndsNoSection) {
  testing_support::TempFolder dir;
  dir.Write("tzrb.ini", "[s]\r\n[癩\r\nk=1\r\n");  // 癩 is B0 5D: its second byte is "]"
  // Judged by its last byte the line would be a header, and k would then belong to it instead of
  // to [s].
  EXPECT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", "s", "k"), "1");
}

TEST(SettingsFileWriters, TwoProcessesWritingDifferentKeysLoseNothing) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("tzrb.ini");
  constexpr int kWrites = 60;
  // Child 1 with i = 7 gives "p1k7", so the two processes never write the same key and a missing
  // one can only be a lost write.
  auto key_of = [](int child, int i) {
    std::string key = "p";
    key += std::to_string(child);
    key += 'k';
    key += std::to_string(i);
    return key;
  };
  // Both children change the same section of one file. A write based on content read before the
  // other's write would drop that entry, so reading and writing back must be one step between
  // processes.
  const std::vector<int> results = testing_support::RunChildrenTogether(2, [&](int child) {
    for (int i = 0; i < kWrites; ++i)
      if (!WriteIniValue(path, "口令", "自动备份", key_of(child, i), std::to_string(i))) return 1;
    return 0;
  });
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  // All 2 x 60 = 120 keys must be there; "lost" is the default that shows up for one that is not.
  for (int child = 0; child < 2; ++child)
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(ReadIniValue(path, "口令", "自动备份", key_of(child, i), "lost"), std::to_string(i));
}

TEST(SettingsFileFuzz, WritesKeepTheirPromisesOnGeneratedFiles) {
  testing_support::TempFolder dir;
  // The start value is fixed in the code, not drawn anew for each run, and the trace below names
  // the round that failed.
  testing_support::IniTextGenerator generate(18991230);
  const std::string names[] = {"a", "b", "c", "d"};
  int written = 0;
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const std::string before = generate.File();
    dir.Put("tzrb.ini", before);
    std::map<std::pair<std::string, std::string>, std::string> entries;
    for (const std::string& s : names)
      for (const std::string& k : names)
        entries[{s, k}] = ReadIniValue(dir.File("tzrb.ini"), "", s, k, "<none>");
    const std::string section = generate.Name();
    const std::string key = generate.Name();
    const std::string value = generate.Text(3);
    if (!WriteIniValue(dir.File("tzrb.ini"), "", section, key, value)) {
      // A refusal is allowed for generated names and values, provided that the file keeps its
      // bytes.
      ASSERT_EQ(dir.Read("tzrb.ini"), before);
      continue;
    }
    ++written;
    ASSERT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", section, key, "<none>"), value);
    for (const auto& [name, old_value] : entries) {
      // Sections match ignoring case, keys byte for byte.
      if (rt::ToUpper(name.first) == rt::ToUpper(section) && name.second == key) continue;
      ASSERT_EQ(ReadIniValue(dir.File("tzrb.ini"), "", name.first, name.second, "<none>"), old_value);
    }
  }
  EXPECT_GT(written, 300);  // the generator must keep reaching the writing paths
}

TEST(CopyFolderTree, CopiesEverythingIncludingHiddenEntries) {
  testing_support::TempFolder dir;
  dir.Write("src\\a.edb", "A");
  dir.Write("src\\sub\\b.edt", "B");
  dir.Write("src\\.hidden\\c", "C");
  dir.Write("src\\.dot", "D");
  // The destination does not exist yet; the copy makes it along with its subfolders.
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  EXPECT_EQ(dir.Read("dst\\a.edb"), "A");
  EXPECT_EQ(dir.Read("dst\\sub\\b.edt"), "B");
  EXPECT_EQ(dir.Read("dst\\.hidden\\c"), "C");
  EXPECT_EQ(dir.Read("dst\\.dot"), "D");
  // An empty source still makes the destination.
  ASSERT_TRUE(rt::CreateFolder(dir.File("empty")));
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("empty"), dir.File("empty2")));
  EXPECT_TRUE(tarvin::IsDirectory(dir.File("empty2")));
  // The path exists but is a file, which must not count as a folder.
  EXPECT_FALSE(tarvin::IsDirectory(dir.File("dst\\a.edb")));
}

// The engine's work files belong to the writes of their folder: a journal beside a copy would roll
// it back to pages it never had, and a super-journal copied along names journals that are not the
// copy's, so nothing ever removes it.
TEST(CopyFolderTree, JournalsAndTheFilesOfChangesAreNotCopied) {
  testing_support::TempFolder dir;
  dir.Write("src\\khjb.edb-journal", "an old journal");
  dir.Write("src\\KHSZ.EDB-journal", "an old journal");
  dir.Write("src\\.tarvin-change", "");
  dir.Write("src\\.tarvin-change-mj18B699927", "/data/khk/khsz.edb-journal");
  dir.Write("src\\journal-notes.txt", "N");
  dir.Write("src\\notes-journal", "a file of the shop's that is no table's");
  // A journal with no table beside it is simply left out and the copy still succeeds. One beside
  // its table makes the copy report failure, as the last test shows.
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  // The two that stay resemble work files without being any: one merely begins with "journal", the
  // other ends in "-journal" but has no .edb before it. KHSZ.EDB-journal is left out although its
  // ending is in capitals.
  EXPECT_EQ(rt::ListFiles(dir.File("dst")), (std::vector<std::string>{"journal-notes.txt", "notes-journal"}));
}

TEST(CopyFolderTree, ReportsFailureWhenSomethingCannotBeCopied) {
  testing_support::TempFolder dir;
  dir.Write("src\\a", "A");
  // The name of the destination is taken by a file, so the folder cannot be made.
  dir.Write("dst", "a file where the folder should go");
  EXPECT_FALSE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  EXPECT_FALSE(tarvin::CopyFolderTree(dir.File("src\\a"), dir.File("dst2"))) << "a file is no folder";
}

TEST(CopyFolderTree, AMissingSourceGivesAnEmptyDestinationFolder) {
  testing_support::TempFolder dir;
  // Unlike a source that is a file, a missing one counts as an empty folder. The parent folder
  // staging is not there either and has to be made.
  EXPECT_TRUE(tarvin::CopyFolderTree(dir.File("missing"), dir.File("staging\\gyk")));
  EXPECT_TRUE(tarvin::IsDirectory(dir.File("staging\\gyk")));
  EXPECT_TRUE(rt::ListFiles(dir.File("staging\\gyk")).empty());
}

TEST(CopyFolderTree, TablesAreCopiedWholeAndOneWithAnUnfinishedWriteIsRefused) {
  testing_support::TempFolder dir;
  ASSERT_TRUE(rt::CreateFolder(dir.File("src")));
  ASSERT_TRUE(rt::CreateTable(dir.File("src\\pz.edb"), {{"摘要", rt::FieldType::Text, 20}}));
  {
    // The inner block ends the life of this handle, so the table is no longer open here when it is
    // copied.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(dir.File("src\\pz.edb"), ""));
    ASSERT_TRUE(table.ChangePassword("钥匙"));
    ASSERT_TRUE(table.Append({"收款"}));
  }
  dir.Write("src\\notes.txt", "N");
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  rt::TableFile copy;
  // The copy opens with the password of the original, so the password travels with the table.
  ASSERT_TRUE(copy.Open(dir.File("dst\\pz.edb"), "钥匙"));
  EXPECT_EQ(copy.ReadText("摘要"), "收款");
  copy.Close();
  // The test never writes pz.edt itself, yet it must stand beside the copied table.
  EXPECT_TRUE(rt::FileExists(dir.File("dst\\pz.edt")));
  EXPECT_EQ(dir.Read("dst\\notes.txt"), "N");

  // A table whose write a killed process left half done is not copied; the rest still is.
  dir.Write("src\\pz.edb-journal", "the journal of a write that never finished");
  // The new text shows that dst2 got its file from this copy, made in spite of the refused table.
  dir.Write("src\\notes.txt", "newer");
  // A false answer does not mean that nothing was copied: the destination holds the other files
  // and lacks the refused table, so a caller must not take it for complete.
  EXPECT_FALSE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst2")));
  EXPECT_FALSE(rt::FileExists(dir.File("dst2\\pz.edb")));
  EXPECT_EQ(dir.Read("dst2\\notes.txt"), "newer");
}

}  // namespace
