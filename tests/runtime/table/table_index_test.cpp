/*
 * Exercises index files kept beside a table: OpenIndex creates or reads one, and SeekIndex then
 * moves the table's cursor to a key. The tests share three starting records and an index path.
 */
#include <gtest/gtest.h>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace {

using table_test::Day;
using table_test::Line;

class IndexFiles : public table_test::LineTableTest {
 protected:
  void SetUp() override {
    // Records 2 and 3 share 800002, so a seek that lands on the wrong duplicate shows up as number
    // 3 and 重复.
    OpenLines({{Day(2024, 3, 1), "800001", "衬衫", 1, 1},
               {Day(2024, 3, 2), "800002", "长裤", 1, 1},
               {Day(2024, 3, 3), "800002", "重复", 1, 1}});
    index_ = folder_.File("dwbh.enx");
  }
  std::string index_;
};

TEST_F(IndexFiles, SeekFindsTheFirstRecordWithTheKeyOrGoesPastTheEnd) {
  ASSERT_TRUE(t_.OpenIndex(index_, "单据号")) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_TRUE(rt::FileExists(index_));
  ASSERT_TRUE(t_.SeekIndex(index_, rt::Value(std::string("800002"))));
  EXPECT_EQ(t_.RecordNumber(), 2);
  EXPECT_EQ(t_.ReadText("名称"), "长裤");
  EXPECT_FALSE(t_.SeekIndex(index_, rt::Value(std::string("899999"))));
  EXPECT_TRUE(t_.AtEnd());
  // Records appended later are found through the same index.
  ASSERT_TRUE(t_.Append({Day(2024, 3, 4), "800004", "帽子"}));
  ASSERT_TRUE(t_.SeekIndex(index_, rt::Value(std::string("800004"))));
  EXPECT_EQ(t_.RecordNumber(), 4);
}

TEST_F(IndexFiles, AnExistingIndexFileKeepsItsOwnKeyField) {
  ASSERT_TRUE(t_.OpenIndex(index_, "单据号"));
  t_.Close();
  ASSERT_TRUE(t_.Open(path_, "pw"));
  // The field given now is ignored: the file says which field it indexes.
  ASSERT_TRUE(t_.OpenIndex(index_, "名称"));
  // 800001 is a 单据号 and no record's 名称, so this seek succeeds only if the file's own key field was
  // used.
  ASSERT_TRUE(t_.SeekIndex(index_, rt::Value(std::string("800001"))));
  EXPECT_EQ(t_.RecordNumber(), 1);
}

TEST_F(IndexFiles, DamagedForeignOrUnopenedIndexesFail) {
  // SetUp only builds the path, so no index is open under it yet.
  EXPECT_FALSE(t_.SeekIndex(index_, rt::Value(std::string("800001"))));
  folder_.Write("bad.enx", "garbage");
  EXPECT_FALSE(t_.OpenIndex(folder_.File("bad.enx"), "单据号"));
  folder_.Write("other.enx", "EDX1\n单位名称\n");
  EXPECT_FALSE(t_.OpenIndex(folder_.File("other.enx"), "单据号"));
  EXPECT_FALSE(t_.OpenIndex(folder_.File("new.enx"), "没有的字段"));
  // A refused key field must not leave a new index file behind.
  EXPECT_FALSE(rt::FileExists(folder_.File("new.enx")));
}

}  // namespace
