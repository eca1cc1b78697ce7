// A text is stored whole or not at all, in every Text field; refusals say their own reason and name
// no file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::TableFile;
using rt::Value;

// A key the engine indexes (商品编号), an operator (审核), a plain remark and a one-byte mark, with a
// number beside them; widths odd and even.
const std::vector<rt::FieldDesc> kFields = {{"商品编号", FieldType::Text, 7},
                                            {"审核", FieldType::Text, 20},
                                            {"备注", FieldType::Text, 10},
                                            {"标记", FieldType::Text, 1},
                                            {"数量", FieldType::Double, 8}};
// Loops run over field indexes 0 to 3, so the Text fields must stay first in kFields. A new one
// goes before 数量 and raises this count.
constexpr int kTextFields = 4;

// The exact refusal expected for a field, built from its declared width in bytes, not characters:
// for 审核 it is “审核”最多20个字节.
std::string Said(const rt::FieldDesc& field) {
  return "“" + field.name + "”最多" + std::to_string(field.length) + "个字节";
}

// Texts of `width` bytes that fit, and of more that do not: ASCII one over, and a two-byte
// character that crosses the width (an odd width), or starts at it (an even one).
struct Texts {
  std::vector<std::string> fit;
  std::vector<std::string> over;
};
// Width 7 gives six a's and 王 (8 bytes, the character straddling the limit) and seven a's and 王 (9
// bytes). Width 1 gives 王 alone as the straddling case. The width must be at least 1, since width
// - 1 is computed unsigned.
Texts TextsFor(int width) {
  Texts t;
  t.fit.push_back(std::string(static_cast<std::size_t>(width), 'a'));
  // Two-byte characters can fill only an even width exactly: five of them for width 10.
  if (width % 2 == 0) t.fit.push_back(rt::Repeat("审", width / 2));
  t.over.push_back(std::string(static_cast<std::size_t>(width) + 1, 'a'));
  t.over.push_back(std::string(static_cast<std::size_t>(width) - 1, 'a') + "王");
  t.over.push_back(std::string(static_cast<std::size_t>(width), 'a') + "王");
  return t;
}

// lines.edb in the folder, made anew with kFields.
std::string MadeTable(const testing_support::TempFolder& folder) {
  const std::string path = folder.File("lines.edb");
  // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function
  // returns a string.
  EXPECT_TRUE(rt::CreateTable(path, kFields)) << table_test::ErrorText();
  return path;
}

// Flattens the table into one list, five strings a record with the number read as text, so a
// single comparison shows a changed value as well as an added or lost record. It moves the current
// record, so a caller that needs a certain record must go to it again.
std::vector<std::string> Contents(TableFile& t) {
  std::vector<std::string> out;
  for (bool more = t.First(); more; more = t.Next())
    for (const rt::FieldDesc& f : kFields) out.push_back(t.ReadText(f.name));
  return out;
}

// Every way a text reaches a field: each gives true when it wrote.
using WriteKind = std::function<bool(TableFile&, int field, const std::string& text)>;
// The name only labels a failing case in the trace; the test treats each kind alike and judges it
// by its result, the last error and the table's contents.
struct Kind {
  const char* name;
  WriteKind write;
};

// A row as long as kFields, with a default Value everywhere but in the field under test, so a
// refusal can only come from that field.
std::vector<Value> RowWith(int field, const std::string& text) {
  std::vector<Value> row(kFields.size());
  row[static_cast<std::size_t>(field)] = text;
  return row;
}

std::vector<Kind> WriteKinds(const testing_support::TempFolder& folder) {
  // The folder is captured by reference and this lambda is copied into two of the kinds, so the
  // folder must outlive the returned list.
  const auto wide_source = [&folder](int field, const std::string& text) {
    // The same field, twice as wide, so the append converts and measures the text.
    std::vector<rt::FieldDesc> wide = kFields;
    // Ten spare bytes are enough because the longest text from TextsFor is two bytes over: 22
    // bytes for 审核, whose wide column takes 30. With less room the source itself would refuse the
    // text.
    for (rt::FieldDesc& f : wide)
      if (f.type == FieldType::Text) f.length += 10;
    const std::string path = folder.File("wide.edb");
    // The handle is local, so it is gone before the path is handed to AppendFrom.
    TableFile source;
    const bool made =
        rt::CreateTable(path, wide) && source.Open(path, "") && source.Append(RowWith(field, text));
    EXPECT_TRUE(made) << table_test::ErrorText();
    return path;
  };
  const auto name = [](int field) { return kFields[static_cast<std::size_t>(field)].name; };
  return {
      {"append",
       [](TableFile& t, int field, const std::string& text) { return t.Append(RowWith(field, text)); }},
      {"write one field",
       [name](TableFile& t, int field, const std::string& text) {
         // Record 1 is the one the test appends first. Were Goto to fail, a refusal case would
         // still be caught, because the last error would not be the width message.
         return t.Goto(1) && t.Write(name(field), Value(text));
       }},
      {"write with another field",
       [name](TableFile& t, int field, const std::string& text) {
         // The number comes first and would change from 1 to 5, so a refusal that had already
         // stored it shows up when the contents are compared.
         return t.Goto(1) && t.Write({{"数量", Value(5)}, {name(field), Value(text)}});
       }},
      {"write by a routine",
       [name](TableFile& t, int field, const std::string& text) {
         // The text is known only once the routine has run, so its width cannot be judged from the
         // arguments alone. The routine holds its own copy of the text.
         return t.Goto(1) && t.Write(name(field), [text](const TableFile&) { return Value(text); });
       }},
      {"write every record",
       [name](TableFile& t, int field, const std::string& text) {
         return t.WriteAll({{name(field), Value(text)}});
       }},
      {"write every record by a routine",
       [name](TableFile& t, int field, const std::string& text) {
         return t.WriteAll({{name(field), [text](const TableFile&) { return Value(text); }}});
       }},
      {"append from a wider table",
       [wide_source](TableFile& t, int field, const std::string& text) {
         return t.AppendFrom(wide_source(field, text), "");
       }},
      {"append from a wider table in a write group",
       [wide_source](TableFile& t, int field, const std::string& text) {
         const std::string source = wide_source(field, text);
         if (!t.Begin()) return false;
         // Commit is reached only when the append worked; otherwise the group is still open and
         // has to be rolled back below.
         if (t.AppendFrom(source, "") && t.Commit()) return true;
         // Copied before the rollback, which is itself a table operation and could replace the
         // reason. The test then compares the same reason with Said.
         const std::string reason = rt::TableLastError();
         t.Rollback();
         EXPECT_EQ(rt::TableLastError(), reason) << "a rollback keeps the failure's reason";
         return false;
       }},
  };
}

// Each case starts from a new table. The odd widths give four texts and the even ones five, 18
// over the four fields, so eight kinds of write make 144 cases.
TEST(TextWidth, EveryTextFieldTakesAFittingTextWholeAndRefusesALongerOneByEveryWrite) {
  testing_support::TempFolder folder;
  for (const Kind& kind : WriteKinds(folder)) {
    for (int field = 0; field < kTextFields; ++field) {
      const rt::FieldDesc& desc = kFields[static_cast<std::size_t>(field)];
      const Texts texts = TextsFor(desc.length);
      for (const std::string& text : texts.over) {
        // Field names and texts are GBK bytes, so they are converted to UTF-8 for the trace.
        SCOPED_TRACE(std::string(kind.name) + " " + rt::GbkToUtf8(desc.name) + " " + rt::GbkToUtf8(text));
        TableFile t;
        ASSERT_TRUE(t.Open(MadeTable(folder), "") && t.Append({"K1", "张三", "x", "y", 1}));
        const std::vector<std::string> before = Contents(t);
        EXPECT_FALSE(kind.write(t, field, text));
        EXPECT_EQ(rt::TableLastError(), Said(desc)) << table_test::ErrorText();
        EXPECT_EQ(Contents(t), before);
        // The first comparison reads through the handle that refused the write; reopening shows
        // what the file itself holds.
        t.Close();
        ASSERT_TRUE(t.Open(folder.File("lines.edb"), ""));
        EXPECT_EQ(Contents(t), before) << "nothing reached the file";
      }
      for (const std::string& text : texts.fit) {
        SCOPED_TRACE(std::string(kind.name) + " " + rt::GbkToUtf8(desc.name) + " " + rt::GbkToUtf8(text));
        TableFile t;
        ASSERT_TRUE(t.Open(MadeTable(folder), "") && t.Append({"K1", "张三", "x", "y", 1}));
        ASSERT_TRUE(kind.write(t, field, text)) << table_test::ErrorText();
        // The last record suits both sorts of kind: an append puts the text in record 2, while a
        // write leaves record 1 as the only one.
        ASSERT_TRUE(t.Goto(t.RecordCount()));
        EXPECT_EQ(t.ReadText(desc.name), text);
      }
    }
  }
}

TEST(TextWidth, ANumberIsMeasuredAsTheTextItBecomesAndAChangeGoesOnAfterARefusal) {
  testing_support::TempFolder folder;
  const std::string path = MadeTable(folder);
  {
    TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    // Seven digits exactly fill 商品编号, and 12.5 lands in 备注, a Text field, as the third value. The
    // next append has eight digits and is refused. Rows may be shorter than the field list.
    ASSERT_TRUE(t.Append({1234567, "", 12.5}));
    EXPECT_FALSE(t.Append({12345678}));
    EXPECT_EQ(rt::TableLastError(), "“商品编号”最多7个字节");
    EXPECT_EQ(t.RecordCount(), 1);
  }
  rt::TableChange change;
  ASSERT_TRUE(change.Open({{path, ""}}));
  TableFile& in_change = change.Table(path);
  // One byte over is refused inside the change, yet the change stays usable: the 20-byte row after
  // it is accepted and committed.
  EXPECT_FALSE(in_change.Append({"", std::string(21, 'a')}));
  EXPECT_EQ(rt::TableLastError(), "“审核”最多20个字节");
  EXPECT_TRUE(in_change.Append({"K2", std::string(20, 'a')})) << table_test::ErrorText();
  ASSERT_TRUE(change.Commit()) << table_test::ErrorText();
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  // One record from the block above and K2 from the change; neither refused row was counted.
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST(TextWidth, TheLastErrorIsAlwaysTheLastFailedOperationsOwn) {
  testing_support::TempFolder folder;
  const std::string path = MadeTable(folder);
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Append({"K1"}));
  // An earlier, different failure, then a refusal: the refusal's own reason.
  EXPECT_FALSE(t.Goto(9));
  EXPECT_EQ(rt::TableLastError(), "记录号超出范围：9");
  EXPECT_FALSE(t.Write("审核", Value(std::string(21, 'a'))));
  EXPECT_EQ(rt::TableLastError(), "“审核”最多20个字节");
  // A failure's reason stays through the reads and writes a window makes before it shows it...
  const std::vector<std::pair<const char*, std::function<bool()>>> succeeding = {
      {"write", [&] { return t.Write("审核", Value("李四")); }},
      {"append", [&] { return t.Append({"K2"}); }},
      {"count", [&] { return t.Count() == 2; }},
      {"find", [&] { return t.First() && t.Find(rt::TableFilter().Equals("商品编号", "K2")); }},
      {"read fields", [&] { return t.ReadFields({"审核"}).has_value(); }},
      {"sum", [&] { return t.Sum("数量").has_value(); }},
      {"begin and commit", [&] { return t.Begin() && t.Commit(); }},
      {"copy", [&] { return t.CopyTo(folder.File("copy.edb")); }},
  };
  // The list's order matters: "append" adds the K2 that "count" and "find" expect, and "copy"
  // makes the copy.edb that the change further down opens.
  for (const auto& [name, operation] : succeeding) {
    SCOPED_TRACE(name);
    // A new refusal in every round, so that each operation is tested against a reason that is
    // certainly set.
    EXPECT_FALSE(t.Write("审核", Value(std::string(21, 'a'))));
    ASSERT_EQ(rt::TableLastError(), "“审核”最多20个字节");
    EXPECT_TRUE(operation());
    EXPECT_EQ(rt::TableLastError(), "“审核”最多20个字节");
    // The table's reason goes in front of the caller's message, joined by a full-width comma.
    EXPECT_EQ(rt::WithTableReason("保存失败"), "“审核”最多20个字节，保存失败");
  }
  // ...and new work, opening a table or a change, starts without it.
  const std::vector<std::pair<const char*, std::function<bool()>>> opening = {
      {"another open", [&] { return TableFile().Open(path, ""); }},
      {"a change",
       [&] {
         // The copy made by the "copy" step above; without that step there would be no table here
         // to open.
         return rt::TableChange().Open({{folder.File("copy.edb"), ""}});
       }},
  };
  for (const auto& [name, operation] : opening) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(t.Write("审核", Value(std::string(21, 'a'))));
    ASSERT_FALSE(rt::TableLastError().empty());
    EXPECT_TRUE(operation());
    EXPECT_EQ(rt::TableLastError(), "");
    // With no reason held, the caller's message comes back alone, without a leading comma.
    EXPECT_EQ(rt::WithTableReason("保存失败"), "保存失败");
  }
  // A failure whose own reason differs replaces the earlier one.
  EXPECT_FALSE(t.Write("审核", Value(std::string(21, 'a'))));
  EXPECT_FALSE(t.Write("没有的字段", Value("x")));
  EXPECT_EQ(rt::TableLastError(), "字段不存在：没有的字段");
}

TEST(TextWidth, NoRefusalNamesAFilesPath) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spk\\spkc.edb");
  folder.Write("spk\\junk.edb", std::string(4096, 'z'));
  ASSERT_TRUE(rt::CreateTable(path, kFields));
  TableFile held;
  ASSERT_TRUE(held.Open(path, ""));
  // The open write group is what several operations below run into: the second Begin, the backup
  // and the change. It must last until the loop is over.
  ASSERT_TRUE(held.Begin());
  const std::vector<std::pair<const char*, std::function<bool()>>> failing = {
      {"open a missing file", [&] { return TableFile().Open(folder.File("spk\\none.edb"), ""); }},
      {"open a plain file with a password", [&] { return TableFile().Open(path, "pw"); }},
      {"open a file that is no table", [&] { return TableFile().Open(folder.File("spk\\junk.edb"), ""); }},
      {"copy onto an open table", [&] { return held.CopyTo(path); }},
      {"back up a table being written", [&] { return rt::CopyTableFiles(path, folder.File("bak.edb")); }},
      {"a change of a table being written",
       [&] {
         return rt::TableChange().Open({{path, ""}});
       }},
      {"begin twice", [&] { return held.Begin(); }},
      {"append from a missing file", [&] { return held.AppendFrom(folder.File("spk\\none.edb"), ""); }},
      {"append a table to itself", [&] { return held.AppendFrom(path, ""); }},
  };
  for (const auto& [name, operation] : failing) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(operation());
    // Copied at once, so the checks below all look at the reason of this operation.
    const std::string error = rt::TableLastError();
    EXPECT_FALSE(error.empty());
    // Pieces of the path and not the whole, so a bare file name, an extension or a separator in
    // the message fails too.
    for (const char* part : {"spk", ".edb", "\\", "/"})
      EXPECT_EQ(error.find(part), std::string::npos) << rt::GbkToUtf8(error);
  }
  held.Rollback();
}

}  // namespace
