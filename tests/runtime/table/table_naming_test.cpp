// Fields that name something are never cut: a longer text is refused as for a key's field, in the
// tables the marking names only.
#include "runtime/table/table_naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refused_writes.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::TableFile;

const std::vector<rt::FieldDesc> kFields = {
    {"一", FieldType::Text, 6}, {"制单", FieldType::Text, 6}, {"备注", FieldType::Text, 6}};

std::vector<std::string> Contents(TableFile& t) {
  std::vector<std::string> texts;
  for (bool more = t.First(); more; more = t.Next())
    for (const char* field : {"一", "制单", "备注"}) texts.push_back(t.ReadText(field));
  return texts;
}

// The default marking: 一 of spcm (any folder, any case), 制单 of every table.
TEST(NamingFields, ATextLongerThanANamingFieldIsRefusedAndTheTableStaysAsItWas) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("SPCM.edb");
  ASSERT_TRUE(rt::CreateTable(path, kFields));
  const std::string wide = folder.File("wide.edb");
  table_test::MakeWideSource(wide, {{"一", FieldType::Text, 8}, {"制单", FieldType::Text, 8}},
                             {{"a/b", "甲"}, {"a/b/c/d", "乙"}});
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Append({"a/b/cd", "张三丰", "x"})) << "six bytes fit six";
  const std::string seven = "衬衫/XY";  // cut to 6 bytes, "衬衫/X": another class
  table_test::ExpectWritesRefused(
      {
          {"append",
           [&] {
             return t.Append({seven, "", ""});
           },
           "一"},
          {"write", [&] { return t.Goto(1) && t.Write("制单", rt::Value("张三丰a")); }, "制单"},
          {"write two fields",
           [&] {
             return t.Goto(1) && t.Write({{"备注", rt::Value("y")}, {"一", seven}});
           },
           "一"},
          {"write every record",
           [&] {
             return t.WriteAll({{"制单", rt::Value("张三丰a")}});
           },
           "制单"},
          {"append from a wider table", [&] { return t.AppendFrom(wide, ""); }, "一"},
      },
      6, [&] { return Contents(t); });
  t.Close();
  // Inside a change across files the same: the write is refused and the change goes on.
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}}));
    TableFile& in_change = change.Table(path);
    EXPECT_FALSE(in_change.Append({"", "张三丰a", ""}));
    EXPECT_TRUE(in_change.Append({"a", "李四", ""}));
    ASSERT_TRUE(change.Commit());
  }
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.RecordCount(), 2);
  // A field that names nothing is cut at a character boundary, as before.
  ASSERT_TRUE(t.Goto(1) && t.Write("备注", rt::Value(seven)));
  EXPECT_EQ(t.ReadText("备注"), "衬衫/X");
}

TEST(NamingFields, AFieldIsMarkedOnlyInTheTablesItsMarkingNames) {
  testing_support::TempFolder folder;
  const std::string seven = "衬衫/XY";
  const struct {
    const char* file;
    const char* field;
    bool refused;
  } cases[] = {
      {"24spcm.edb", "一", true},   // the name ends with spcm
      {"spcmx.edb", "一", false},   // it does not
      {"lines.edb", "一", false},   // 一 is marked in spcm only
      {"lines.edb", "制单", true},  // 制单 everywhere
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + rt::GbkToUtf8(c.field));
    const std::string path = folder.File(c.file);
    if (!rt::FileExists(path)) ASSERT_TRUE(rt::CreateTable(path, kFields));
    TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    ASSERT_TRUE(t.Append({"", "", ""}));
    EXPECT_EQ(t.Write(c.field, rt::Value(seven)), !c.refused);
    EXPECT_EQ(t.ReadText(c.field), c.refused ? "" : "衬衫/X");
  }
  // A caller's own marking replaces the default one.
  struct Restore {
    std::vector<rt::NamingField> before;
    ~Restore() { rt::SetNamingFields(before); }
  } restore{rt::SetNamingFields({{"lines", "备注"}})};
  TableFile t;
  ASSERT_TRUE(t.Open(folder.File("lines.edb"), ""));
  ASSERT_TRUE(t.Goto(1));
  EXPECT_FALSE(t.Write("备注", rt::Value(seven)));
  EXPECT_TRUE(t.Write("制单", rt::Value(seven)));
  EXPECT_EQ(t.ReadText("制单"), "衬衫/X");
}

}  // namespace
